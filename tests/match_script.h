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
  TempDir dir;
  dir.Write("match.txt", script.text);
  const std::string trace = (dir.Path() / "trace.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + CopyOfGame(dir) + " --frames " +
                              std::to_string(frames) + " --fight " + fight + " --input " +
                              (dir.Path() / "match.txt").string() + " --trace " + trace + " > /dev/null 2>&1";
  MatchTrace out;
  out.ran = std::system(command.c_str()) == 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("\"fighter1\":{");
    if (at == std::string::npos) continue;
    const size_t step = line.find("\"step\":", at);
    if (step != std::string::npos) out.steps1.insert(std::stoi(line.substr(step + 7)));
    const size_t side = line.find("\"side1\":{");
    if (side != std::string::npos && line.find("\"roundsWon\":2", side) < line.find('}', side)) out.side1Won = true;
  }
  return out;
}
