// DAZIDI: his specials' inputs against their near misses, the hold (it
// follows his hand, the held fighter can struggle free, and it always ends
// with both fighters let go), the fling's hard landing, and a scripted match
// against GEN to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "fighters/roster.h"
#include "tests/fight_fixture.h"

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

bool InMove(int step, int entry) {
  const MoveDef* move = FindMove(*BuiltFighter(2), static_cast<int16_t>(entry));
  return move && step >= entry && step < entry + move->steps;
}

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
      {"grab", "2 RIGHT+D\n", 90, "STAND", 450, 0},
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
  TempDir dir;
  std::string script;
  int f = 240;
  auto hold = [&](int frames, const char* keys) {
    script += std::to_string(f) + "-" + std::to_string(f + frames - 1) + " " + keys + "\n";
    f += frames;
  };
  hold(100, "RIGHT");
  hold(1, "RIGHT+D");  // the grab
  f += 30;
  hold(60, "LEFT");    // carried back towards the middle
  hold(4, "DOWN");
  hold(1, "DOWN+D");   // the fling
  f += 150;
  hold(80, "RIGHT");
  hold(2, "DOWN");
  hold(2, "DOWN+RIGHT");
  hold(2, "RIGHT");
  hold(1, "RIGHT+Z");  // the flip
  f += 90;
  hold(20, "RIGHT");
  hold(3, "UP");
  f += 15;
  hold(1, "RIGHT");
  hold(1, "DOWN");
  hold(1, "DOWN+RIGHT");
  hold(1, "DOWN+RIGHT+D");  // brain damage
  f += 90;
  while (f < 4600) {
    hold(25, "RIGHT");
    hold(1, "D");
    f += 55;
    hold(1, "C");
    f += 50;
    hold(1, "S");
    f += 40;
  }
  dir.Write("match.txt", script);
  const std::string trace = (dir.Path() / "trace.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + KVO_GAME_DIR +
                              " --frames 4600 --fight DAZIDI:GEN --input " + (dir.Path() / "match.txt").string() +
                              " --trace " + trace + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(trace);
  std::set<int> steps;
  bool matchWon = false;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("\"fighter1\":{");
    if (at == std::string::npos) continue;
    const size_t step = line.find("\"step\":", at);
    if (step != std::string::npos) steps.insert(std::stoi(line.substr(step + 7)));
    const size_t side = line.find("\"side1\":{");
    matchWon = matchWon || (side != std::string::npos && line.find("\"roundsWon\":2", side) < line.find('}', side));
  }
  for (int entry : {450, 500, 300, 400}) {
    bool reached = false;
    for (int s : steps) reached = reached || InMove(s, entry);
    EXPECT_TRUE(reached) << "the special at step " << entry;
  }
  EXPECT_TRUE(matchWon);
}

} // namespace
