// DAZIDI: his specials' inputs against their near misses, the hold (it
// follows his hand, the held fighter can struggle free, and it always ends
// with both fighters let go), the fling's hard landing, and a scripted match
// against GEN to its end.
#include <gtest/gtest.h>

#include <string>

#include "fighters/roster.h"
#include "tests/fight_fixture.h"
#include "tests/match_script.h"

namespace {

class Dazidi : public FightTest {
 protected:
  // DAZIDI (side 1) against a standing GEN (side 2, a player who does nothing).
  void Start(const std::string& script, int frameMs = 16) {
    Open(script, frameMs);
    StartFight(2, 9, false);
  }
  // GEN just close enough for DAZIDI's hanging hand to be on him.
  void Close() { fighter[2].x = fighter[1].x + 90; }
  // DAZIDI holding GEN overhead.
  void Holding() {
    Close();
    fighter[1].state = "MONKEY";
    fighter[1].step = 453;
    fighter[1].stepTimer = 200;
    fighter[1].grabState = 1;
    fighter[2].state = "MONKEY_GRABBED";
    fighter[2].grabState = 2;
  }
  static bool Held() { return fighter[1].grabState == 1 && fighter[2].grabState == 2; }
  static bool LetGo() { return fighter[1].grabState == 0 && fighter[2].grabState == 0; }
};

bool InMove(int step, int entry) { return InMoveOf(2, step, entry); }

// Grab: standing, 6 while holding toward, the hand on the opponent. Flip: a
// forward quarter circle with 3 / 2 / 1. Brain damage: an uppercut motion in
// the air with 6 / 5 / 4.
TEST_F(Dazidi, SpecialsStartFromTheirInputsAndNotFromTheNearMiss) {
  struct Case {
    const char* what;
    std::string script;  // 10 ms frames
    double gap;          // distance to GEN
    const char* state;   // DAZIDI's state word before the frame of the button
    int entry, strength; // entry 0: none of his specials
    int instead = 0;     // the normal attack that starts instead (0: not checked)
  } cases[] = {
      {"grab", "2 RIGHT+D\n", 80, "STAND", 450, 0},
      {"grab without holding toward: the standing 6", "2 D\n", 90, "STAND", 0, 0, 50},
      {"grab from too far: the standing 6", "2 RIGHT+D\n", 200, "STAND", 0, 0, 50},
      {"grab while crouching", "2 RIGHT+D\n", 90, "DUCK", 0, 0, 160},
      {"grab of a fighter lying on the ground", "2 RIGHT+D\n", 90, "STAND", 0, 0},
      {"flip, 3", "1-3 DOWN\n4-6 DOWN+RIGHT\n7-9 RIGHT\n9 C\n", 300, "STAND", 300, 3},
      {"flip, 1", "1-3 DOWN\n4-6 DOWN+RIGHT\n7-9 RIGHT\n9 Z\n", 300, "STAND", 300, 1},
      {"flip with a 250 ms pause in the motion", "1-3 DOWN\n4-30 DOWN+RIGHT\n31-33 RIGHT\n33 C\n", 300, "STAND", 0, 0},
      {"brain damage, 6", "1 D\n", 200, "JUMP", 400, 3},
      {"brain damage, 4", "1 A\n", 200, "JUMP", 400, 1},
      {"brain damage on the ground", "1 D\n", 200, "STAND", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.script, 10);
    Fighter& daz = fighter[1];
    fighter[2].x = daz.x + c.gap;
    const std::string state = c.state;
    const int lastFrame = std::stoi(c.script.substr(c.script.rfind('\n', c.script.size() - 2) + 1));
    if (lastFrame > 1) Frames(lastFrame - 1);
    daz.state = c.state;
    daz.step = state == "DUCK" ? 21 : state == "JUMP" ? 12 : 1;
    daz.stepTimer = 100;
    if (state == "JUMP") {
      daz.y = 300;
      daz.airborne = 1;
      daz.specialMotion = 1;  // an uppercut motion toward +x
    } else if (state == "STAND" && c.entry == 0) {
      daz.specialMotion = 1;  // the motion alone does nothing on the ground
    }
    if (std::string(c.what).find("lying") != std::string::npos) {
      fighter[2].step = -5;  // knocked down: no push-apart, no grab
      fighter[2].stepTimer = 1000;
      fighter[2].pushMode = 1;
    }
    Frames(1);
    for (int entry : {300, 400, 450}) {
      if (entry == c.entry) {
        EXPECT_TRUE(InMove(daz.step, entry)) << "step " << daz.step;
      } else {
        EXPECT_FALSE(InMove(daz.step, entry)) << "step " << daz.step;
      }
    }
    if (c.entry == 450) {
      EXPECT_TRUE(Held());
      EXPECT_STREQ(daz.state.CStr(), "MONKEY");
    } else {
      EXPECT_EQ(daz.grabState, 0);
      EXPECT_EQ(fighter[2].grabState, 0);
    }
    if (c.instead != 0) {
      EXPECT_TRUE(InMove(daz.step, c.instead)) << "step " << daz.step;
    }
    if (c.entry == 300 || c.entry == 400) {
      EXPECT_EQ(daz.attackStrength, c.strength);
    }
    CloseHeadless();
  }
  Open("");
}

// Held overhead, the opponent hangs from DAZIDI's hand wherever he walks; he
// can crouch with them and stand up again without letting go.
TEST_F(Dazidi, TheHeldFighterHangsFromHisHandAsHeWalksAndCrouches) {
  Start("1-40 LEFT\n41-60 DOWN\n");
  Holding();
  const double startX = fighter[1].x;
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    ASSERT_TRUE(Held()) << "frame " << i;
    EXPECT_DOUBLE_EQ(fighter[2].x, fighter[1].strikeX);
    EXPECT_STREQ(fighter[2].state.CStr(), "MONKEY_GRABBED");
    EXPECT_LT(fighter[2].y, 400 - 40) << "lifted off the ground";
    if (i == 50) {
      EXPECT_STREQ(fighter[1].state.CStr(), "DUCK");
    }
  }
  EXPECT_LT(fighter[1].x, startX - 20) << "he walked back carrying GEN";
  EXPECT_STREQ(fighter[1].state.CStr(), "MONKEY") << "stood up again, still holding";
}

// Every way a hold can end leaves both fighters let go.
TEST_F(Dazidi, AHoldAlwaysEndsWithBothLetGo) {
  struct Case {
    const char* what;
    const char* script;
    void (*event)();
  } cases[] = {
      {"DAZIDI is hit", "", [] {
         fighter[1].step = -1;
         fighter[1].state = "HIT";
         fighter[1].stepTimer = 300;
       }},
      {"DAZIDI jumps", "1-10 UP\n", [] {}},
      {"the round runs out of time", "", [] {
         fight.roundTimer = 1;
         fight.timeUnitLeft = 1;
       }},
      {"the held fighter is knocked out", "", [] { fighter[2].health = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.script);
    Holding();
    Frames(1);
    ASSERT_TRUE(Held());
    c.event();
    Frames(12);
    EXPECT_TRUE(LetGo()) << "grabState " << fighter[1].grabState << " / " << fighter[2].grabState;
    EXPECT_STRNE(fighter[2].state.CStr(), "MONKEY_GRABBED");
    CloseHeadless();
  }
  Open("");
}

// Rotating the stick fills the held fighter's escape meter; at 100 it breaks
// free, flying up out of the hold. Without rotating it stays held.
TEST_F(Dazidi, RotatingTheStickBreaksTheHold) {
  // Player 2's stick: down, down-right, right, up-right, up, up-left, left,
  // down-left, one a frame, over and over.
  static const char* const kRound[] = {"M", "M+K", "K", "K+I", "I", "I+J", "J", "J+M"};
  std::string rotate;
  for (int f = 1; f <= 150; ++f) rotate += std::to_string(f) + " " + kRound[f % 8] + "\n";
  for (bool rotating : {true, false}) {
    SCOPED_TRACE(rotating ? "rotating" : "still");
    Start(rotating ? rotate : "");
    Holding();
    bool freed = false;
    for (int i = 0; i < 150 && !freed; ++i) {
      Frames(1);
      freed = LetGo();
    }
    EXPECT_EQ(freed, rotating);
    if (rotating) {
      EXPECT_EQ(fighter[2].step, -3) << "thrown up out of the hold";
      EXPECT_STREQ(fighter[1].state.CStr(), "STAND");
    }
    CloseHeadless();
  }
  Open("");
}

// Crouched with the opponent overhead, 6 flings them: they leave his hands
// on entering step 504, fly off ahead of him and land hard.
TEST_F(Dazidi, TheFlingThrowsTheOpponentToAHardLanding) {
  Start("1-4 DOWN\n5 DOWN+D\n");
  Holding();
  fighter[1].x = 600;
  fighter[2].x = 690;
  ASSERT_TRUE(RunUntil([] { return InMove(fighter[1].step, 500); }, 10));
  EXPECT_TRUE(RunUntil([] { return fighter[1].step == 503; }, 100));
  EXPECT_TRUE(Held()) << "held until the release";
  EXPECT_TRUE(RunUntil([] { return fighter[1].step >= 504; }, 100));
  EXPECT_TRUE(LetGo());
  EXPECT_STREQ(fighter[2].state.CStr(), "HIT");
  const double health = fighter[2].health;
  EXPECT_TRUE(RunUntil([] { return fighter[2].knockedDown == 0; }, 400)) << "it lands";
  EXPECT_GT(fighter[2].x, fighter[1].x + 60) << "flung ahead of him";
  EXPECT_DOUBLE_EQ(fighter[2].health, health - 50);
}

// The real program: DAZIDI against a standing GEN; every special in the first
// round, then plain attacks until the match is won.
TEST(WholeMatch, ScriptedDazidiAgainstGenUsesEverySpecialAndWins) {
  KeyScript keys;
  keys.Wait(239);  // the announcer
  keys.Hold(100, "RIGHT");
  keys.Hold(1, "RIGHT+D");  // the grab
  keys.Wait(30);
  keys.Hold(60, "LEFT");    // carried back towards the middle
  keys.Hold(4, "DOWN");
  keys.Hold(1, "DOWN+D");   // the fling
  keys.Wait(150);
  keys.Hold(80, "RIGHT");
  keys.Hold(2, "DOWN");
  keys.Hold(2, "DOWN+RIGHT");
  keys.Hold(2, "RIGHT");
  keys.Hold(1, "RIGHT+Z");  // the flip
  keys.Wait(90);
  keys.Hold(20, "RIGHT");
  keys.Hold(3, "UP");
  keys.Wait(15);
  keys.Hold(1, "RIGHT");
  keys.Hold(1, "DOWN");
  keys.Hold(1, "DOWN+RIGHT");
  keys.Hold(1, "DOWN+RIGHT+D");  // brain damage
  keys.Wait(90);
  while (keys.frame < 4600) {    // then plain attacks till the match is won
    keys.Hold(25, "RIGHT");
    keys.Hold(1, "D");
    keys.Wait(55);
    keys.Hold(1, "C");
    keys.Wait(50);
    keys.Hold(1, "S");
    keys.Wait(40);
  }
  const MatchTrace match = RunScriptedMatch("DAZIDI:GEN", 4600, keys);
  ASSERT_TRUE(match.ran);
  for (int entry : {450, 500, 300, 400}) {
    bool reached = false;
    for (int s : match.steps1) reached = reached || InMove(s, entry);
    EXPECT_TRUE(reached) << "the special at step " << entry;
  }
  EXPECT_TRUE(match.side1Won);
}

} // namespace
