#pragma once
// Shared checks for a fighter's special moves: a short key script after a
// charge set up by hand, and a whole scripted match of
// the real program whose trace tells which steps the fighter reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/fight_fixture.h"

class SpecialTest : public FightTest {
 protected:
  // One case: a key script from frame 2 on (frame 1 sets the charges up),
  // the charges the fighter carries into it, and the move it must start by
  // the script's last frame (entry step 0: no special at all) with its strength.
  struct Case {
    const char* label;
    const char* script;
    double holdDown = 0, holdLeft = 0;
    int entry = 0, steps = 0, strength = 0;
  };

  // Side 1 plays `characterId` against GEN, standing 60 units apart facing
  // +x, and plays the case's script; checks the move that starts.
  void Check(int characterId, const Case& c) {
    SCOPED_TRACE(c.label);
    Open(c.script, 16);
    StartFight(characterId, 9);
    Fighter& me = fighter[1];
    me.x = 400, fighter[2].x = 460, me.facing = 1;
    Frames(1);
    me.holdDown = c.holdDown, me.releaseDown = c.holdDown > 0 ? 200 : 0;
    me.holdLeft = c.holdLeft, me.releaseLeft = c.holdLeft > 0 ? 200 : 0;
    int last = 2;
    for (const char* line = c.script; *line; ++line) {
      if (line != c.script && line[-1] != '\n') continue;
      char* end = nullptr;
      long frame = std::strtol(line, &end, 10);
      if (*end == '-') frame = std::strtol(end + 1, nullptr, 10);  // FROM-TO: the last frame held
      last = std::max(last, static_cast<int>(frame));
    }
    Frames(last - 1);
    if (c.entry == 0) {
      EXPECT_TRUE(me.step < 300 || me.step > 599) << "a special started: step " << me.step;
    } else {
      EXPECT_GT(me.step, c.entry) << "the entry row runs on the frame of the input";
      EXPECT_LT(me.step, c.entry + c.steps);
      EXPECT_EQ(me.attackStrength, c.strength);
      if (c.holdDown > 0) { EXPECT_DOUBLE_EQ(me.holdDown, 0) << "the charge is spent"; }
      if (c.holdLeft > 0) { EXPECT_DOUBLE_EQ(me.holdLeft, 0) << "the charge is spent"; }
    }
    CloseHeadless();
  }
};

// Runs the real program headless on `script` with `fight` (e.g. "JABBER:GEN")
// for `frames` frames; returns the steps side 1 reached and, in matchEndFrame,
// the first frame on which a side had won two rounds (0: never).
inline std::set<int> StepsOfScriptedMatch(const std::string& fight, const std::string& script, int frames,
                                          int& matchEndFrame) {
  std::vector<std::string> trace;
  std::set<int> steps;
  matchEndFrame = 0;
  if (!RunProgram("--frames " + std::to_string(frames) + " --fight " + fight, script, trace)) return steps;
  for (size_t i = 0; i < trace.size(); ++i) {
    int step = 0;
    if (!Fighter1Step(trace[i], step)) continue;
    steps.insert(step);
    if (!matchEndFrame && trace[i].find("\"roundsWon\":2") != std::string::npos) matchEndFrame = static_cast<int>(i) + 1;
  }
  return steps;
}
