// SKATO: his motion specials against their near misses, the fireball's speed
// by strength and its end at the wall, the backflip carrying him away, and a
// scripted match in which every special is thrown.
#include <gtest/gtest.h>

#include "fighters/roster.h"
#include "tests/special_fixture.h"

namespace {

constexpr int kSkato = 4;

class Skato : public SpecialTest {};

// Facing +x: 236 is down, down-forward, forward; 623 forward, down,
// down-forward; 214 down, down-back, back. The motion is read after the
// move set, so the button comes a frame after the last direction. A
// direction held 200 ms clears the log: a 250 ms gap makes no motion.
TEST_F(Skato, EachSpecialStartsFromItsMotionAndNotFromTheNearMiss) {
  const Case cases[] = {
      {"fireball, strong", "2 DOWN\n3 DOWN+RIGHT\n4 RIGHT\n5 RIGHT+D\n", 0, 0, 400, 4, 3},
      {"fireball, light", "2 DOWN\n3 DOWN+RIGHT\n4 RIGHT\n5 RIGHT+A\n", 0, 0, 400, 4, 1},
      {"fireball, 250 ms gap", "2 DOWN\n3-18 DOWN+RIGHT\n19 RIGHT\n20 RIGHT+D\n", 0, 0, 0},
      {"fireball, motion backwards", "2 DOWN\n3 DOWN+LEFT\n4 LEFT\n5 LEFT+D\n", 0, 0, 0},
      {"overhead, strong", "2 DOWN\n3 DOWN+RIGHT\n4 RIGHT\n5 RIGHT+C\n", 0, 0, 550, 12, 3},
      {"overhead, middle", "2 DOWN\n3 DOWN+RIGHT\n4 RIGHT\n5 RIGHT+X\n", 0, 0, 550, 12, 2},
      {"overhead, 250 ms gap", "2 DOWN\n3-18 DOWN+RIGHT\n19 RIGHT\n20 RIGHT+C\n", 0, 0, 0},
      {"backflip, strong", "2 DOWN\n3 DOWN+LEFT\n4 LEFT\n5 LEFT+C\n", 0, 0, 500, 10, 3},
      {"backflip, light", "2 DOWN\n3 DOWN+LEFT\n4 LEFT\n5 LEFT+Z\n", 0, 0, 500, 10, 1},
      {"backflip, buttons are 3/2/1", "2 DOWN\n3 DOWN+LEFT\n4 LEFT\n5 LEFT+D\n", 0, 0, 0},
      {"uppercut, strong", "2 RIGHT\n3 DOWN\n4 DOWN+RIGHT\n5 DOWN+RIGHT+D\n", 0, 0, 300, 12, 3},
      {"uppercut, light", "2 RIGHT\n3 DOWN\n4 DOWN+RIGHT\n5 DOWN+RIGHT+A\n", 0, 0, 300, 12, 1},
      {"uppercut, 250 ms gap", "2 RIGHT\n3-18 DOWN\n19 DOWN+RIGHT\n20 DOWN+RIGHT+D\n", 0, 0, 0},
  };
  for (const Case& c : cases) Check(kSkato, c);
  Open("");
}

// The fireball leaves the thrusting hands at 0.32 / 0.24 / 0.16 by strength
// and flies on until it vanishes at the wall, without turning back.
TEST_F(Skato, TheFireballFliesAtItsStrengthsSpeedAndVanishesAtTheWall) {
  struct Throw {
    const char* button;
    double speed;
  } throws[] = {{"D", 0.32}, {"S", 0.24}, {"A", 0.16}};
  for (const Throw& t : throws) {
    SCOPED_TRACE(t.button);
    Open(std::string("2 DOWN\n3 DOWN+RIGHT\n4 RIGHT\n5 RIGHT+") + t.button + "\n", 16);
    StartFight(kSkato, 9);
    fighter[1].x = 300, fighter[2].x = 900, fighter[1].facing = 1;
    ASSERT_TRUE(RunUntil([] { return fight.projectile[1].type != 0; }, 30));
    fighter[2].x = fighter[1].x - 150;  // out of its way: nothing stops it before the wall
    const Projectile& ball = fight.projectile[1];
    EXPECT_EQ(ball.type, 2);
    EXPECT_DOUBLE_EQ(ball.vx, t.speed);
    double lastX = ball.x;
    ASSERT_TRUE(RunUntil([&] {
      if (ball.type != 0) {
        EXPECT_GE(ball.x, lastX);
        EXPECT_LE(ball.x, fight.wallRight + t.speed * 16);
        lastX = ball.x;
      }
      return ball.type == 0;
    }, 600));
    EXPECT_GE(lastX, fight.wallRight - t.speed * 16) << "it vanished before the wall";
    CloseHeadless();
  }
  Open("");
}

// The backflip leaves the ground and carries him away from the opponent; he
// lands and stands again.
TEST_F(Skato, TheBackflipCarriesHimAwayAndHeLands) {
  Open("2 DOWN\n3 DOWN+LEFT\n4 LEFT\n5 LEFT+C\n", 16);
  StartFight(kSkato, 9);
  Fighter& me = fighter[1];
  me.x = 500, fighter[2].x = 560, me.facing = 1;
  Frames(5);
  ASSERT_GE(me.step, 500);
  const double startX = me.x;
  double highest = me.y;
  ASSERT_TRUE(RunUntil([&] {
    highest = std::min(highest, me.y);
    return me.step == 1 || me.step == 2;
  }, 200));
  EXPECT_LT(highest, 400 - 40) << "he never left the ground";
  EXPECT_LT(me.x, startX - 100) << "he did not flip away";
  EXPECT_EQ(me.y, 400);
  EXPECT_STREQ(me.state.CStr(), "STAND");
}

// The real program, SKATO against a GEN who stands still: every special in
// turn, walking in between, until the match is decided.
TEST(SkatoMatch, EverySpecialIsThrownInAScriptedMatchToItsEnd) {
  std::string script;
  auto at = [&](int& f, int n, const char* keys) {
    script += std::to_string(f) + (n > 1 ? "-" + std::to_string(f + n - 1) : "") + " " + keys + "\n";
    f += n;
  };
  auto motion = [&](int& f, const char* a, const char* b, const char* c, const char* press, int wait) {
    at(f, 1, a);
    at(f, 1, b);
    at(f, 1, c);
    at(f, 1, (std::string(c) + "+" + press).c_str());
    f += wait;
  };
  for (int f = 300; f < 6000;) {
    at(f, 30, "RIGHT");
    motion(f, "RIGHT", "DOWN", "DOWN+RIGHT", "D", 80);  // uppercut
    motion(f, "DOWN", "DOWN+RIGHT", "RIGHT", "D", 50);  // fireball
    at(f, 40, "RIGHT");
    motion(f, "DOWN", "DOWN+RIGHT", "RIGHT", "C", 70);  // overhead
    motion(f, "DOWN", "DOWN+LEFT", "LEFT", "C", 70);    // backflip
    at(f, 50, "RIGHT");
    at(f, 1, "S");
    f += 30;
  }
  int matchEnd = 0;
  const std::set<int> steps = StepsOfScriptedMatch("SKATO:GEN", script, 6000, matchEnd);
  for (int entry : {300, 400, 500, 550}) { EXPECT_TRUE(steps.count(entry + 1)) << "special " << entry << " never ran"; }
  EXPECT_GT(matchEnd, 0) << "the match did not end";
}

}  // namespace
