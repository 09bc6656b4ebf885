// HYKER and BEAKER: their specials start from their inputs and not from the
// near misses, the throw holds and slams and never leaves a hold behind, the
// roll strikes on until it lands, their normal attacks deal the damages of
// their tables, and a scripted fight of each against GEN runs to the match end
// through every special.
#include <cstdlib>
#include <fstream>
#include <string>

#include "fighters/roster.h"
#include "tests/fight_fixture.h"

namespace {

constexpr int kHyker = 5, kBeaker = 6, kGen = 9;

class HykerBeaker : public FightTest {
 protected:
  // Fighter 1 (HYKER or BEAKER) on the left facing GEN, keys for frame 2,
  // then two frames: the first lets the fighters settle, the second presses.
  void Press(int who, const std::string& keys, double gap, void (*prepare)()) {
    Open("2 " + keys + "\n", 16);
    StartFight(who, kGen);
    fighter[2].x = fighter[1].x + gap;
    Frames(1);
    if (prepare) prepare();
    Frames(1);
  }
};

// Each special from its input, and the near miss that must not start it.
TEST_F(HykerBeaker, SpecialsStartFromTheirInputsAndNotFromTheNearMiss) {
  struct Case {
    const char* what;
    const char* keys;
    double gap;
    void (*prepare)();
    int step;  // the step fighter 1 is in after the press
  } cases[] = {
      {"throw close, toward + 6", "RIGHT+D", 60, nullptr, 301},
      {"throw from too far: the kick", "RIGHT+D", 200, nullptr, 51},
      {"throw during the lockout: the kick", "RIGHT+D", 60, [] { fighter[1].throwLockout = 300; }, 51},
      {"roll after a full down charge", "UP+C", 200, [] { fighter[1].holdDown = 1000; }, 401},
      {"roll after 999 ms: the punch", "UP+C", 200, [] { fighter[1].holdDown = 999; }, 91},
      {"rising strike after a full back charge", "RIGHT+D", 200,
       [] { fighter[1].holdLeft = 1000, fighter[1].releaseLeft = 200; }, 501},
      {"back charge of 999 ms: the kick", "RIGHT+D", 200,
       [] { fighter[1].holdLeft = 999, fighter[1].releaseLeft = 200; }, 51},
  };
  for (int who : {kHyker, kBeaker})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (who == kHyker ? "HYKER " : "BEAKER ") << c.what);
      Press(who, c.keys, c.gap, c.prepare);
      EXPECT_EQ(fighter[1].step, c.step) << fighter[1].state.CStr();
      CloseHeadless();
    }
  Open("");
}

// The throw lifts the opponent overhead, slams it for 60 and lets go; a hit
// counts, so the thrower may not throw again for a second.
TEST_F(HykerBeaker, TheThrowHoldsSlamsAndReleases) {
  for (int who : {kHyker, kBeaker}) {
    SCOPED_TRACE(who == kHyker ? "HYKER" : "BEAKER");
    Press(who, "RIGHT+D", 60, nullptr);
    ASSERT_EQ(fighter[1].grabState, 1);
    Frames(3);
    EXPECT_EQ(fighter[2].grabState, 2);
    EXPECT_STREQ(fighter[2].state.CStr(), "SUPLEX_GRABBED");
    EXPECT_LT(fighter[2].y, 400) << "held up off the ground";
    const double before = fighter[2].health;
    ASSERT_TRUE(RunUntil([] { return fighter[1].grabState == 0; }, 120));
    EXPECT_EQ(fighter[2].grabState, 0);
    EXPECT_DOUBLE_EQ(before - fighter[2].health, 60);
    EXPECT_GT(fighter[1].throwLockout, 900);
    CloseHeadless();
  }
  Open("");
}

// A hold never outlives its throw: it ends when the thrower is hit, and when
// the round is decided in the middle of it (the winner's pose).
TEST_F(HykerBeaker, AHoldEndsWhenTheThrowIsCutShort) {
  struct Case {
    const char* what;
    void (*cut)();
  } cases[] = {
      {"the thrower is hit", [] { fighter[1].step = -1, fighter[1].state = "HIT", fighter[1].stepTimer = 300; }},
      {"the thrower wins the round",
       [] { fighter[1].step = 1000, fighter[1].state = "STAND", fighter[1].stepTimer = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(kHyker, "RIGHT+D", 60, nullptr);
    ASSERT_EQ(fighter[1].grabState, 1);
    Frames(2);
    c.cut();
    Frames(2);
    EXPECT_EQ(fighter[1].grabState, 0);
    EXPECT_EQ(fighter[2].grabState, 0);
    CloseHeadless();
  }
  Open("");
}

// The roll turns through its eight steps again and again, striking on every
// one, until the landing ends it.
TEST_F(HykerBeaker, TheRollStrikesOnUntilItLands) {
  for (int who : {kHyker, kBeaker}) {
    SCOPED_TRACE(who == kHyker ? "HYKER" : "BEAKER");
    Press(who, "UP+C", 200, [] { fighter[1].holdDown = 1000; });
    ASSERT_EQ(fighter[1].step, 401);
    int laps = 0, last = fighter[1].step, frames = 0;
    while (fighter[1].airborne == 1 && frames++ < 200) {
      Frames(1);
      if (last == 408 && fighter[1].step == 401) ++laps;
      last = fighter[1].step;
    }
    EXPECT_GE(laps, 1) << "the roll went round at least once more";
    EXPECT_EQ(fighter[1].airborne, 0);
    EXPECT_STREQ(fighter[1].state.CStr(), "STAND");
    CloseHeadless();
  }
  Open("");
}

// Rolling at an opponent held by the wall: the ball is bounced off his body
// but rolls on the way it set out, so it reaches him and lands from any
// distance it can cover, instead of hanging in the air out of reach.
TEST_F(HykerBeaker, TheRollReachesAnOpponentAtTheWall) {
  for (int who : {kHyker, kBeaker})
    for (double gap : {70.0, 85.0, 100.0, 115.0}) {
      SCOPED_TRACE(testing::Message() << (who == kHyker ? "HYKER" : "BEAKER") << " from " << gap << " px");
      static double start;
      start = gap;
      Press(who, "UP+RIGHT+C\n3-80 RIGHT", 70, [] {
        fighter[1].holdDown = 1000;
        fighter[2].x = fight.wallRight - 45;
        fighter[1].x = fighter[2].x - start;
      });
      ASSERT_EQ(fighter[1].step, 401);
      for (int i = 0; i < 80 && fighter[1].airborne == 1 && fighter[2].health == 280; ++i) Frames(1);
      EXPECT_LT(fighter[2].health, 280) << "the roll never touched him";
      CloseHeadless();
    }
  Open("");
}

// Rolling at a standing opponent in the open: every frame of the ball throws
// a limb out ahead of it, past the front of its own hurt box, so the strike
// point reaches into the opponent's box even when the two are pushed apart
// box to box, and the ball lands strike after strike, not one at most.
TEST_F(HykerBeaker, TheRollLandsItsRepeatedStrikesOnAStandingOpponent) {
  for (int who : {kHyker, kBeaker})
    for (const char* keys : {"UP+RIGHT+C", "UP+RIGHT+X", "UP+RIGHT+Z"})
      for (double gap : {60.0, 100.0, 140.0}) {
        SCOPED_TRACE(testing::Message() << (who == kHyker ? "HYKER " : "BEAKER ") << keys << " from " << gap << " px");
        static double start;
        start = gap;
        Press(who, std::string(keys) + "\n3-80 RIGHT", 70, [] {
          fighter[1].holdDown = 1000;
          fighter[1].x = 300;
          fighter[2].x = fighter[1].x + start;
        });
        ASSERT_EQ(fighter[1].step, 401);
        int landed = 0, frames = 0;
        double health = fighter[2].health;
        while (fighter[1].airborne == 1 && frames++ < 120) {
          Frames(1);
          if (fighter[2].health < health) ++landed;
          health = fighter[2].health;
        }
        EXPECT_GE(landed, 2) << "strikes of one roll that landed";
        EXPECT_GT(fight.wallRight - fighter[2].x, 60) << "met in the open, not pinned at the wall";
        CloseHeadless();
      }
  Open("");
}

// The first strike of every normal attack carries the damage of the table.
TEST(HykerBeakerMoves, FirstStrikesCarryTheTablesDamages) {
  struct Row {
    int entry;
    double hyker, beaker;
  } rows[] = {
      {110, 18, 17}, {100, 25, 22}, {90, 28, 23},  {70, 15, 11},  {60, 23, 21},  {50, 29, 25},
      {180, 12, 11}, {170, 24, 21}, {160, 31, 28}, {150, 12, 11}, {140, 20, 18}, {120, 30, 27},
      {220, 19, 18}, {210, 25, 23}, {200, 31, 15}, {250, 21, 20}, {240, 28, 24}, {230, 35, 29},
  };
  for (int who : {kHyker, kBeaker}) {
    const FighterDef* def = BuiltFighter(who);
    ASSERT_NE(def, nullptr);
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << who << " move at " << r.entry);
      const MoveDef* move = FindMove(*def, static_cast<int16_t>(r.entry));
      ASSERT_NE(move, nullptr);
      const int first = FirstStrikeStep(*move);
      const StepNote* note = nullptr;
      for (const StepNote& n : move->notes)
        if (n.step == first) note = &n;
      ASSERT_NE(note, nullptr);
      EXPECT_DOUBLE_EQ(note->strike.damage, who == kHyker ? r.hyker : r.beaker);
    }
  }
}

// The real program: each of them against a standing GEN (a player who
// presses nothing), throwing, rolling
// and charging in turn until the match is won.
TEST(HykerBeakerMatch, ScriptedFightsAgainstGenReachEverySpecialAndTheMatchEnd) {
  std::string script;
  for (int f = 200; f < 9000; f += 320) {
    script += std::to_string(f) + "-" + std::to_string(f + 80) + " RIGHT\n";  // walk in
    script += std::to_string(f + 81) + " RIGHT+D\n";                           // throw
    script += std::to_string(f + 140) + "-" + std::to_string(f + 202) + " DOWN\n";
    script += std::to_string(f + 206) + " UP+C\n";                             // roll
    script += std::to_string(f + 250) + "-" + std::to_string(f + 312) + " DOWN+LEFT\n";
    script += std::to_string(f + 316) + " RIGHT+D\n";                          // rising strike
  }
  for (const char* name : {"HYKER", "BEAKER"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> trace;
    ASSERT_TRUE(RunProgram("--frame-ms 24 --frames 10000 --fight " + std::string(name) + ":GEN", script, trace));
    bool throwSeen = false, rollSeen = false, chargeSeen = false, won = false;
    for (size_t i = 0; i < trace.size() && !won; ++i) {
      const std::string& line = trace[i];
      int s = 0;
      if (!Fighter1Step(line, s)) continue;
      throwSeen = throwSeen || s == 300 || s == 301;
      rollSeen = rollSeen || s == 400 || s == 401;
      chargeSeen = chargeSeen || s == 500 || s == 501;
      won = line.find("\"roundsWon\":2") != std::string::npos;
    }
    EXPECT_TRUE(throwSeen);
    EXPECT_TRUE(rollSeen);
    EXPECT_TRUE(chargeSeen);
    EXPECT_TRUE(won) << "the match did not end";
  }
}

} // namespace
