#pragma once
// A scripted match of the real program: a key script built hold by hold, run
// headless with --fight, and what its trace says about side 1.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "fighters/roster.h"
#include "tests/test_support.h"

// True when the step lies in the fighter's move that starts at `entry`.
inline bool InMoveOf(int characterId, int step, int entry) {
  const FighterDef* def = BuiltFighter(characterId);
  const MoveDef* move = def ? FindMove(*def, static_cast<int16_t>(entry)) : nullptr;
  return move && step >= entry && step < entry + move->steps;
}

// Player keys held over runs of frames, in the --input form.
struct KeyScript {
  std::string text;
  int frame = 1;
  // Hold the keys for this many frames from the current one.
  void Hold(int frames, const char* keys) {
    text += std::to_string(frame) + "-" + std::to_string(frame + frames - 1) + " " + keys + "\n";
    frame += frames;
  }
  void Wait(int frames) { frame += frames; }
};

struct MatchTrace {
  bool ran = false;
  std::set<int> steps1;  // every step fighter 1 was in at the end of a frame
  bool side1Won = false; // side 1 won its second round
};

// Runs `kvo_system --fight FIGHT` for `frames` frames with the script for
// player 1 and reads the trace.
inline MatchTrace RunScriptedMatch(const std::string& fight, int frames, const KeyScript& script) {
  std::vector<std::string> trace;
  MatchTrace out;
  out.ran = RunProgram("--frames " + std::to_string(frames) + " --fight " + fight, script.text, trace);
  for (const std::string& line : trace) {
    int step = 0;
    if (!Fighter1Step(line, step)) continue;
    out.steps1.insert(step);
    const size_t side = line.find("\"side1\":{");
    if (side != std::string::npos && line.find("\"roundsWon\":2", side) < line.find('}', side)) out.side1Won = true;
  }
  return out;
}
