// SNAKEY and PYTHON: each special starts from its input and not from the
// near miss, the neck bite's strength and timing, the slither's end at a wall
// or on up and its chain, and a scripted fight of each against GEN to the
// match end with every special reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "fighters/serpent.h"
#include "tests/fight_fixture.h"

namespace {

class Serpent : public FightTest {
 protected:
  // Plays the key script as player 1 (fighter `id` against a still GEN) and
  // gathers the steps fighter 1 passes through.
  std::set<int> StepsOf(int id, const std::string& script, int frames) {
    Open(script, 16);
    StartFight(id, 9);
    fighter[2].x = fighter[1].x + 300;
    std::set<int> seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      seen.insert(fighter[1].step);
    }
    return seen;
  }
};

// A move's entry row runs on the frame of its input, so the step written back
// is already one of its next steps.
bool Reached(const std::set<int>& steps, int entry) {
  auto it = steps.lower_bound(entry);
  return it != steps.end() && *it < entry + 8;
}

// Player 1's keys: buttons 4, 5, 6 are A, S, D; the fighter faces right.
TEST_F(Serpent, EachSpecialStartsFromItsInputAndNotFromTheNearMiss) {
  struct Case {
    const char* what;
    const char* script;
    int entry;
    bool starts;
  } cases[] = {
      {"neck bite: back, back, forward, 6", "2 LEFT\n4 LEFT\n6 RIGHT\n8 D\n", kNeckBiteEntry, true},
      {"neck bite near miss: back, forward, forward, 6", "2 LEFT\n4 RIGHT\n6 RIGHT\n8 D\n", kNeckBiteEntry, false},
      {"neck bite near miss: a punch button", "2 LEFT\n4 LEFT\n6 RIGHT\n8 C\n", kNeckBiteEntry, false},
      {"slither: down, down, forward", "2 DOWN\n4 DOWN\n6 RIGHT\n", kSlitherEntry, true},
      {"slither near miss: down, forward, forward", "2 DOWN\n4 RIGHT\n6 RIGHT\n", kSlitherEntry, false},
      {"flying bite: jump, forward, forward, 6", "2-4 UP\n14 RIGHT\n16 RIGHT\n18 D\n", kFlyingBiteEntry, true},
      {"flying bite near miss: back, forward, 6", "2-4 UP\n14 LEFT\n16 RIGHT\n18 D\n", kFlyingBiteEntry, false},
      {"flying bite near miss: on the ground", "14 RIGHT\n16 RIGHT\n18 D\n", kFlyingBiteEntry, false},
  };
  for (int id : {10, 11})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(id == 10 ? "SNAKEY " : "PYTHON ") + c.what);
      const std::set<int> steps = StepsOf(id, c.script, 40);
      EXPECT_EQ(Reached(steps, c.entry), c.starts);
      CloseHeadless();
    }
  Open("");
}

// A log input is taken once: the bite does not start again on its own when the
// fighter stands again with the same symbols at the end of the log.
TEST_F(Serpent, NeckBiteStrengthSetsItsTimingAndItIsNotRepeated) {
  struct Case {
    int id;
    const char* button;
    int strength;
    double step;  // D: the strike step lasts 1.5 D
  } cases[] = {{10, "D", 3, 80}, {10, "S", 2, 60}, {10, "A", 1, 40}, {11, "D", 3, 100}, {11, "A", 1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.button);
    Open(std::string("2 LEFT\n4 LEFT\n6 RIGHT\n8 ") + c.button + "\n", 16);
    StartFight(c.id, 9);
    fighter[2].x = fighter[1].x + 300;
    Frames(8);
    ASSERT_EQ(fighter[1].step, kNeckBiteEntry + 1);
    EXPECT_EQ(fighter[1].attackStrength, c.strength);
    EXPECT_DOUBLE_EQ(fighter[1].stepTimer, c.step);
    ASSERT_TRUE(RunUntil([] { return fighter[1].step == kNeckBiteEntry + 3; }, 100));
    EXPECT_NEAR(fighter[1].stepTimer, 1.5 * c.step, 16.0);
    ASSERT_TRUE(RunUntil([] { return fighter[1].step >= 1 && fighter[1].step <= 4; }, 200));
    int bites = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      bites += fighter[1].step == kNeckBiteEntry;
    }
    EXPECT_EQ(bites, 0);
    CloseHeadless();
  }
  Open("");
}

// The bite's blood is as large as its damage, and its damage is by strength.
TEST_F(Serpent, NeckBiteConnectsWithTheDamageOfItsStrength) {
  Open("2 LEFT\n4 LEFT\n6 RIGHT\n8 S\n", 16);
  StartFight(11, 9);
  fighter[2].x = fighter[1].x + 75;
  ASSERT_TRUE(RunUntil([] { return fighter[2].health < 280; }, 60));
  EXPECT_DOUBLE_EQ(280 - fighter[2].health, 35);
}

// The slither shoots along the floor without pushing and ends at a wall or
// when up is pressed; out of it SNAKEY chains into his low kick.
TEST_F(Serpent, SlitherEndsAtTheWallOrOnUpAndChainsLow) {
  struct Case {
    int id;
    const char* extra;  // keys after the slither began
    int endsBy;         // frames until the unslither, at most
    int chainStep;      // 0: no chain pressed
  } cases[] = {
      {10, "", 200, 0},          // far from the wall: it runs until it touches the right wall
      {10, "14 UP\n", 10, 0},    // up ends it at once
      {11, "14 UP\n", 10, 0},
      {10, "14 C\n", 10, 162},   // SNAKEY: button 3 into the low kick
      {11, "14 D\n", 10, 121},   // PYTHON: button 6 into the rising fang
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.extra);
    Open(std::string("2 DOWN\n4 DOWN\n6 RIGHT\n") + c.extra, 16);
    StartFight(c.id, 9);
    fighter[1].x = 200;
    fighter[2].x = 300;
    Frames(7);
    ASSERT_GE(fighter[1].step, kSlitherEntry);
    EXPECT_EQ(fighter[1].pushMode, 1);
    Frames(6);
    if (c.chainStep) {
      Frames(1);
      EXPECT_EQ(fighter[1].step, c.chainStep + 1);
      EXPECT_STREQ(fighter[1].state.CStr(), "LOW_ATTACK");
      CloseHeadless();
      continue;
    }
    const bool ended = RunUntil([] { return fighter[1].step >= kUnslitherEntry && fighter[1].step <= 515; }, c.endsBy);
    EXPECT_TRUE(ended);
    if (c.extra[0] == 0) { EXPECT_GE(fighter[1].bodyRight, fight.wallRight - 20); }
    ASSERT_TRUE(RunUntil([] { return fighter[1].step == 1 || fighter[1].step == 2; }, 100));
    EXPECT_STREQ(fighter[1].state.CStr(), "STAND");
    CloseHeadless();
  }
  Open("");
}

// The real program: each serpent against a standing GEN, every special once
// and then attacks until the match is won; the trace shows each special's
// first step and the match end.
TEST(SerpentMatch, ScriptedFightReachesEverySpecialAndTheMatchEnd) {
  for (const char* name : {"SNAKEY", "PYTHON"}) {
    SCOPED_TRACE(name);
    // The round is in play from about frame 200 (20 ms frames). The flying
    // bite comes first and carries the serpent over the opponent: from then on
    // it faces left, and forward is LEFT.
    std::string script = "230-232 UP\n242 RIGHT\n244 RIGHT\n246 D\n"  // flying bite
                         "330 RIGHT\n332 RIGHT\n334 LEFT\n336 D\n"    // neck bite
                         "400 DOWN\n402 DOWN\n404 LEFT\n408 UP\n";    // slither, ended by up
    // Then attacks in blocks of eight, walking left and right by turns, so
    // some of them find the opponent on whichever side it stands.
    for (int f = 520, block = 0; f < 6000; ++block)
      for (int k = 0; k < 8; ++k, f += 40) {
        script += std::to_string(f) + "-" + std::to_string(f + 10) + (block % 2 ? " RIGHT\n" : " LEFT\n");
        script += std::to_string(f + 12) + " C\n";
      }
    std::vector<std::string> trace;
    ASSERT_TRUE(RunProgram("--frames 6000 --frame-ms 20 --fight " + std::string(name) + ":GEN:3", script, trace));
    std::set<int> steps;
    bool matchEnd = false;
    for (const std::string& line : trace) {
      if (int step = 0; Fighter1Step(line, step)) steps.insert(step);
      matchEnd = matchEnd || line.find("\"roundsWon\":2") != std::string::npos;
    }
    for (int entry : {kNeckBiteEntry, kSlitherEntry, kUnslitherEntry, kFlyingBiteEntry})
      EXPECT_TRUE(Reached(steps, entry)) << "step " << entry;
    EXPECT_TRUE(matchEnd);
  }
}

}  // namespace
