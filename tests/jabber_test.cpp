// JABBER: his three charge specials against their near misses, the knife
// leaving his hand by strength, the overhead's two chops both landing, and a
// scripted match in which every special is thrown.
#include <gtest/gtest.h>

#include <vector>

#include "fight/physics.h"
#include "fighters/roster.h"
#include "poses_gen.h"
#include "tests/special_fixture.h"

namespace {

constexpr int kJabber = 3;

class Jabber : public SpecialTest {};

TEST_F(Jabber, EachSpecialStartsFromItsChargeAndNotFromTheNearMiss) {
  const Case cases[] = {
      {"uppercut, strong", "2 UP+D\n", 1000, 0, 300, 14, 3},
      {"uppercut, middle", "2 UP+S\n", 1000, 0, 300, 14, 2},
      {"uppercut, light", "2 UP+A\n", 1500, 0, 300, 14, 1},
      {"uppercut, charge 999 ms", "2 UP+D\n", 999, 0, 0},
      {"charge without up: the standing kick", "2 D\n", 1000, 0, 0},
      {"overhead, strong", "2 UP+C\n", 1000, 0, 500, 7, 3},
      {"overhead, light", "2 UP+Z\n", 1000, 0, 500, 7, 1},
      {"overhead, charge 999 ms", "2 UP+C\n", 999, 0, 0},
      {"knife, strong", "2 RIGHT+D\n", 0, 1000, 400, 5, 3},
      {"knife, middle", "2 RIGHT+S\n", 0, 1000, 400, 5, 2},
      {"knife, charge 999 ms", "2 RIGHT+D\n", 0, 999, 0},
      {"knife, still holding back", "2 LEFT+D\n", 0, 1000, 0},
      {"knife buttons are 6/5/4, not 3", "2 RIGHT+C\n", 0, 1000, 0},
  };
  for (const Case& c : cases) Check(kJabber, c);
  Open("");
}

// A strong throw leaves from the fist at 0.5, a middle one from the elbow at
// 0.5, a light one from the fist at 0.25; one knife per throw.
TEST_F(Jabber, TheKnifeLeavesFromTheThrowingArmWithTheStrengthsSpeed) {
  struct Throw {
    const char* keys;
    bool fromElbow;
    double speed;
  } throws[] = {{"RIGHT+D", false, 0.5}, {"RIGHT+S", true, 0.5}, {"RIGHT+A", false, 0.25}};
  for (const Throw& t : throws) {
    SCOPED_TRACE(t.keys);
    Open(std::string("2 ") + t.keys + "\n", 16);
    StartFight(kJabber, 9);
    Fighter& me = fighter[1];
    me.x = 300, fighter[2].x = 700, me.facing = 1;
    Frames(1);
    me.holdLeft = 1000, me.releaseLeft = 200;
    ASSERT_TRUE(RunUntil([] { return fight.projectile[1].type != 0; }, 60));
    const Projectile knife = fight.projectile[1];
    EXPECT_EQ(knife.type, 1);
    EXPECT_EQ(knife.dir, 1);
    EXPECT_DOUBLE_EQ(knife.vx, t.speed);
    EXPECT_EQ(me.step, 403) << "thrown by the row entering the throw step";
    ComputeBoxes(pose_gen::jabber::kKnifeThrow, 1);
    const double fromX = t.fromElbow ? me.reachX : me.strikeX, fromY = t.fromElbow ? me.reachY : me.strikeY;
    EXPECT_NEAR(knife.x - knife.vx * 16, fromX, 1.0);
    EXPECT_NEAR(knife.y, fromY, 1.0);
    Frames(30);
    for (int i = 2; i < kProjectileCount; ++i) { EXPECT_EQ(fight.projectile[i].type, 0) << "a second knife"; }
    CloseHeadless();
  }
  Open("");
}

// The two chops of the overhead linger in back-to-back steps: when the first
// connects, the second still lands once, and the first does not hit twice.
TEST_F(Jabber, BothChopsOfTheOverheadLand) {
  Open("2 UP+C\n", 16);
  StartFight(kJabber, 9);
  Fighter& me = fighter[1];
  me.x = 400, fighter[2].x = 470, me.facing = 1;
  Frames(1);
  me.holdDown = 1000, me.releaseDown = 200;
  std::vector<double> damage;
  double last = fighter[2].health;
  for (int i = 0; i < 60; ++i) {  // the whole move and its recovery
    Frames(1);
    if (fighter[2].health < last) damage.push_back(last - fighter[2].health);
    last = fighter[2].health;
  }
  EXPECT_EQ(damage, (std::vector<double>{16, 28}));
}

// The real program, JABBER against a GEN who stands still: charge and throw
// every special in turn, walking back in between, until the match is decided.
TEST(JabberMatch, EverySpecialIsThrownInAScriptedMatchToItsEnd) {
  std::string script;
  auto hold = [&](int& f, int n, const char* keys) {
    script += std::to_string(f) + "-" + std::to_string(f + n - 1) + " " + keys + "\n";
    f += n;
  };
  // Leaving a held direction for its opposite takes the stick word two frames.
  auto release = [&](int& f, const char* turn, const char* keys, int wait) {
    hold(f, 2, turn);
    hold(f, 1, keys);
    f += wait;
  };
  for (int f = 300; f < 6000;) {
    hold(f, 40, "RIGHT");
    hold(f, 70, "DOWN");
    release(f, "UP", "UP+D", 57);  // uppercut
    hold(f, 70, "LEFT");
    release(f, "RIGHT", "RIGHT+D", 37);  // knife
    hold(f, 80, "RIGHT");
    hold(f, 70, "DOWN");
    release(f, "UP", "UP+C", 57);  // overhead
    hold(f, 30, "RIGHT");
    hold(f, 1, "D");
    f += 39;
  }
  int matchEnd = 0;
  const std::set<int> steps = StepsOfScriptedMatch("JABBER:GEN", script, 6000, matchEnd);
  for (int entry : {300, 400, 500}) { EXPECT_TRUE(steps.count(entry + 1)) << "special " << entry << " never ran"; }
  EXPECT_GT(matchEnd, 0) << "the match did not end";
}

}  // namespace
