// SANOPEK: each special from its input and not from its near miss, the
// superjump's drift and the steering in the air, the dive ending at the
// landing, the boss speed of a computer-controlled SANOPEK only, his
// computer special options, and a scripted match against GEN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "fighters/roster.h"
#include "tests/fight_fixture.h"
#include "tests/match_script.h"

namespace {

constexpr int kSanopek = 12, kGen = 9;

class Sanopek : public FightTest {
 protected:
  // SANOPEK (side 1, facing +x) plays the key script against a GEN standing
  // still 300 units ahead; the steps he passes through.
  std::set<int> StepsOf(const std::string& script, int frames) {
    Open(script, 16);
    StartFight(kSanopek, kGen);
    fighter[1].x = 300, fighter[2].x = 600, fighter[1].facing = 1;
    std::set<int> seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      seen.insert(fighter[1].step);
    }
    return seen;
  }
};

bool Reached(const std::set<int>& steps, int entry, int last) {
  auto it = steps.lower_bound(entry);
  return it != steps.end() && *it <= last;
}

// Player 1's keys: D is button 6. Forward is RIGHT.
TEST_F(Sanopek, EachSpecialStartsFromItsInputAndNotFromTheNearMiss) {
  struct Case {
    const char* what;
    const char* script;
    int first, last;  // the steps of the move
    bool starts;
  } cases[] = {
      {"charge: forward, forward and held", "2 RIGHT\n4-40 RIGHT\n", 300, 303, true},
      {"charge near miss: forward held once", "2-40 RIGHT\n", 300, 303, false},
      {"charge near miss: back, then forward", "2 LEFT\n4-40 RIGHT\n", 300, 303, false},
      {"horns: 6 while charging", "2 RIGHT\n4-20 RIGHT\n14 D\n", 310, 312, true},
      {"horns near miss: 6 standing", "14 D\n", 310, 312, false},
      {"superjump: up while charging", "2 RIGHT\n4-20 RIGHT\n12-20 UP\n", 12, 12, true},
      {"downward strike: down and 6 in a superjump", "2 RIGHT\n4-20 RIGHT\n12-14 UP\n40 DOWN+D\n", 400, 408, true},
      {"downward strike near miss: down and 6 in a plain jump", "2-4 UP\n30 DOWN+D\n", 400, 408, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::set<int> steps = StepsOf(c.script, 60);
    EXPECT_EQ(Reached(steps, c.first, c.last), c.starts);
    CloseHeadless();
  }
  Open("");
}

// The charge runs while forward is held and ends when it is let go; a
// plain jump is no superjump.
TEST_F(Sanopek, ChargeRunsWhileForwardIsHeldAndOnlyItsJumpIsASuperjump) {
  Open("2 RIGHT\n4-30 RIGHT\n", 16);
  StartFight(kSanopek, kGen);
  fighter[1].x = 300, fighter[2].x = 800;
  Frames(20);
  EXPECT_TRUE(fighter[1].step >= 300 && fighter[1].step <= 303) << fighter[1].step;
  EXPECT_GT(fighter[1].vx, 0.3) << "faster than he walks (0.19)";
  Frames(15);
  EXPECT_TRUE(fighter[1].step >= 1 && fighter[1].step <= 4) << fighter[1].step;
  EXPECT_STREQ(fighter[1].state.CStr(), "STAND");

  Open("2-6 UP\n30 DOWN+D\n", 16);
  StartFight(kSanopek, kGen);
  Frames(10);
  EXPECT_EQ(fighter[1].airborne, 1);
  EXPECT_LT(fighter[1].travelDir, 10) << "a plain jump";
}

// In the air he steers like walking; a superjump drifts up to 0.33, a jump
// up to 0.24.
TEST_F(Sanopek, SuperjumpDriftsFurtherAndHeSteersInTheAir) {
  struct Case {
    const char* what;
    const char* script;
    double fastest;  // largest |vx| in the air
    double lowestVx; // smallest vx in the air (steering back goes below 0)
  } cases[] = {
      {"superjump held forward", "2 RIGHT\n4-12 RIGHT\n12-14 UP+RIGHT\n15-60 RIGHT\n", 0.33, 0.0},
      {"jump held forward", "2-60 RIGHT\n4-6 UP\n", 0.24, 0.0},
      {"straight jump steered back", "2-4 UP\n12-60 LEFT\n", 0.24, -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.script, 16);
    StartFight(kSanopek, kGen);
    fighter[1].x = 400, fighter[2].x = 650;  // well within the distance the camera allows
    double fastest = 0, lowest = 1;
    bool flew = false;
    for (int i = 0; i < 70; ++i) {
      Frames(1);
      if (fighter[1].airborne != 1 || fighter[1].y >= 400) continue;
      flew = true;
      fastest = std::max(fastest, std::fabs(fighter[1].vx));
      lowest = std::min(lowest, fighter[1].vx);
    }
    ASSERT_TRUE(flew);
    EXPECT_NEAR(fastest, c.fastest, 1e-9);
    if (c.lowestVx < 0) { EXPECT_LT(lowest, c.lowestVx) << "steered back"; }
    else EXPECT_GE(lowest, 0);
    CloseHeadless();
  }
  Open("");
}

// The dive's open moment in the air still ends at the landing.
TEST_F(Sanopek, DownwardStrikeEndsWhenHeLands) {
  StartFight(kSanopek, kGen);
  Fighter& me = fighter[1];
  me.x = 300, fighter[2].x = 700;
  me.step = 408, me.stepTimer = 100, me.state = "OPEN", me.y = 330, me.vy = 0.5, me.airborne = 1, me.travelDir = 11;
  ASSERT_TRUE(RunUntil([] { return fighter[1].y >= 400; }, 100));
  Frames(8);
  EXPECT_STREQ(me.state.CStr(), "STAND");
  EXPECT_TRUE(me.step == 13 || (me.step >= 1 && me.step <= 4)) << me.step;
  EXPECT_EQ(me.travelDir, me.facing) << "back on the ground the superjump is over";
}

// The boss speed runs a computer-controlled SANOPEK's own update on more
// milliseconds; nobody else, and nothing after the fighters' updates.
TEST_F(Sanopek, BossSpeedOnlyForAComputerControlledSanopek) {
  struct Case {
    int id;
    bool computer;
    double speed;
    double lockoutDrop;
  } cases[] = {
      {kSanopek, true, 2, 32},  {kSanopek, false, 2, 16}, {kGen, true, 2, 16},
      {kSanopek, true, 1.5, 24},
      // Speeds that would freeze or rewind him leave him on the frame's time.
      {kSanopek, true, 0, 16}, {kSanopek, true, -1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.computer ? " computer" : " player") << " speed " << c.speed);
    Open("", 16);
    fyr.sanopekBossSpeed = c.speed;
    StartFight(kGen, c.id, c.computer);
    Frames(1);  // the first frame measures no time
    fighter[2].throwLockout = 1000;
    fighter[1].chainTimer = fighter[2].chainTimer = 1000;
    Frames(2);  // each side moves last once
    EXPECT_DOUBLE_EQ(1000 - fighter[2].throwLockout, 2 * c.lockoutDrop);
    EXPECT_DOUBLE_EQ(1000 - fighter[2].chainTimer, 32) << "the frame after the fighters runs on its own time";
    EXPECT_DOUBLE_EQ(1000 - fighter[1].chainTimer, 32);
    CloseHeadless();
  }
  Open("");
}

// His computer options: charge from afar, gore when close out of the
// charge, leap over a low or open opponent.
TEST_F(Sanopek, ComputerOffersHisSpecialsWhereTheyFit) {
  struct Case {
    const char* what;
    int step;
    const char* state;
    double y;
    double ahead;            // opponent's x minus his (he faces +x)
    const char* theirState;
    const char* option;      // nullptr: none of his specials
    int button, copies;
    double duration;
  } cases[] = {
      {"far from an open opponent: charge", 1, "STAND", 400, 400, "OPEN", "CHARGE", 0, 3, 4000},
      {"opponent behind him", 1, "STAND", 400, -400, "OPEN", nullptr, 0, 0, 0},
      {"too close to charge", 1, "STAND", 400, 150, "OPEN", nullptr, 0, 0, 0},
      {"in the air", 12, "JUMP", 300, 400, "OPEN", nullptr, 0, 0, 0},
      {"charging, within horn reach", 302, "ATTACK", 400, 120, "STAND", "HORNS", 6, 30, 150},
      {"charging at a crouching opponent", 302, "ATTACK", 400, 260, "DUCK", "SUPERJUMP", 0, 30, 200},
      {"charging, standing opponent at mid range", 302, "ATTACK", 400, 260, "STAND", nullptr, 0, 0, 0},
  };
  const FighterDef* def = BuiltFighter(kSanopek);
  ASSERT_TRUE(def && def->computerSpecials);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartFight(kSanopek, kGen);
    fight.currentPlayer = 1, fight.opponent = 2;
    Fighter& me = fighter[1];
    Fighter& them = fighter[2];
    me.step = static_cast<int16_t>(c.step), me.state = c.state, me.y = c.y, me.facing = 1, me.x = 500;
    me.aiWeightSpecial = 3, me.aiLevel = 5;
    them.x = 500 + c.ahead, them.state = c.theirState, them.step = 1;
    for (ComputerOption& o : fight.optionTable) o = ComputerOption{};
    fight.optionCount = 0;
    const double distance = std::fabs(c.ahead);
    const int myClass = c.y < 400 ? 1 : 0;
    const int theirClass = them.state == "DUCK" ? 2 : 0;
    def->computerSpecials(ComputerView{me, them, distance, c.y - them.y, myClass, theirClass, 300, me.aiLevel});
    int copies = 0;
    for (const ComputerOption& o : fight.optionTable) {
      if (o.name.length == 0) continue;
      ASSERT_TRUE(c.option && o.name == c.option) << "offered " << o.name.CStr();
      EXPECT_EQ(o.button, c.button);
      EXPECT_EQ(o.interruptible, 1);
      EXPECT_DOUBLE_EQ(o.duration, c.duration);
      ++copies;
    }
    EXPECT_EQ(copies, c.copies);
  }
}

// The computer carries his options out through his own inputs: the charge
// from standing, the horns and the superjump out of the charge, and the
// superjump turning into the downward strike at its height.
TEST_F(Sanopek, ComputerCarriesOutHisOptionsThroughHisInputs) {
  struct Case {
    const char* option;
    bool charging;  // already in the charge when the option starts
    int first, last;
  } cases[] = {
      {"CHARGE", false, 300, 303},
      {"HORNS", true, 310, 312},
      {"SUPERJUMP", true, 400, 408},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Open("", 16);
    StartFight(kGen, kSanopek, true);
    Fighter& me = fighter[2];
    me.x = 700, fighter[1].x = 400, me.facing = 0;
    me.aiLevel = 9, me.personalityTimer = 1e9;
    if (c.charging) me.step = 301, me.stepTimer = 80, me.state = "ATTACK", me.travelDir = 0;
    me.aiOption = c.option, me.aiTimer = c.charging ? 200 : 4000;
    std::set<int> steps;
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      steps.insert(me.step);
    }
    EXPECT_TRUE(Reached(steps, c.first, c.last));
    CloseHeadless();
  }
  Open("");
}

// The real program: SANOPEK charges GEN, gores him, superjumps and drops on
// him, again and again, to the end of the match.
TEST(WholeMatch, ScriptedSanopekAgainstGenUsesEverySpecialAndWins) {
  KeyScript keys;
  keys.Wait(239);  // the announcer
  for (int cycle = 0; cycle < 28; ++cycle) {
    // He may have landed beyond GEN: forward is RIGHT and LEFT by turns.
    const std::string f = cycle % 2 ? "LEFT" : "RIGHT";
    keys.Hold(1, f.c_str());
    keys.Wait(2);
    keys.Hold(24, f.c_str());
    keys.Hold(1, (f + "+D").c_str());  // the horns out of the charge
    keys.Wait(40);
    keys.Hold(1, f.c_str());
    keys.Wait(2);
    keys.Hold(6, f.c_str());
    keys.Hold(3, (f + "+UP").c_str());  // the superjump
    keys.Hold(14, f.c_str());
    keys.Hold(1, "DOWN+D");             // the downward strike
    keys.Wait(70);
  }
  const MatchTrace match = RunScriptedMatch("SANOPEK:GEN", 5200, keys);
  ASSERT_TRUE(match.ran);
  for (int entry : {300, 310, 400}) {
    const auto at = match.steps1.lower_bound(entry);
    EXPECT_TRUE(at != match.steps1.end() && InMoveOf(kSanopek, *at, entry)) << "step " << entry;
  }
  EXPECT_TRUE(match.side1Won);
}

}  // namespace
