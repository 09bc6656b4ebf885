// MAKO and SHADOW: their specials start from their inputs and not from the
// near misses, the suplex turns the held fighter and always lets go, the
// titoo jump rebounds off a wall, the stamp lingers until it lands once, and
// a scripted fight of each against GEN reaches every special.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fight/physics.h"
#include "fighters/moveset.h"
#include "fighters/roster.h"
#include "game/settings.h"
#include "tests/fight_fixture.h"

namespace {

class MakoShadow : public FightTest {
 protected:
  // A fresh fight of `id` (side 1, human) against GEN standing close by.
  void Fight(int id, const std::string& script) {
    Open(script, 16);
    StartFight(id, 9, false);
    fighter[1].x = 400;
    fighter[2].x = 460;
    fighter[2].controller = 0;
  }
};

// Each special against its near miss: a charge one millisecond short, a throw
// from too far or while the throw lockout runs, a stamp button outside the
// titoo jump.
TEST_F(MakoShadow, SpecialsStartFromTheirInputsOnly) {
  struct Case {
    const char* what;
    const char* keys;
    double charge;   // ms of down charge
    double gap;      // distance between the fighters
    double lockout;  // own throwLockout
    int startStep;   // set before the press (0: standing)
    int step;        // the step the press leads to
    const char* state;
  } cases[] = {
      {"titoo jump", "UP+C", 1000, 200, 0, 0, 400, "AIR_ATTACK"},
      {"titoo jump, charge short", "UP+C", 999, 200, 0, 0, 0, nullptr},
      {"loonga", "UP+D", 1000, 200, 0, 0, 500, "AIR_ATTACK"},
      {"loonga, charge short", "UP+D", 999, 200, 0, 0, 0, nullptr},
      {"throw", "RIGHT+D", 0, 58, 0, 0, 300, "ATTACK"},
      {"throw from too far", "RIGHT+D", 0, 160, 0, 0, 50, "ATTACK"},
      {"throw in the lockout", "RIGHT+D", 0, 58, 500, 0, 50, "ATTACK"},
      {"throw without holding toward", "D", 0, 58, 0, 0, 50, "ATTACK"},
      {"stamp", "C", 0, 200, 0, 403, 450, "AIR_ATTACK"},
      {"stamp outside the titoo jump", "C", 0, 200, 0, 12, 200, "AIR_ATTACK"},
  };
  for (int id : {7, 8})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (id == 7 ? "MAKO " : "SHADOW ") << c.what);
      Fight(id, std::string("2 ") + c.keys + "\n");
      Fighter& me = fighter[1];
      fighter[2].x = me.x + c.gap;
      me.holdDown = c.charge;
      me.releaseDown = c.charge > 0 ? 200 : 0;
      me.throwLockout = c.lockout;
      Frames(1);  // the boxes of the standing pose
      if (c.startStep == 12) {
        me.state = "JUMP", me.step = 12, me.stepTimer = 300, me.airborne = 1, me.y = 250, me.vy = 0;
      } else if (c.startStep != 0) {
        me.state = "AIR_ATTACK", me.step = static_cast<int16_t>(c.startStep), me.stepTimer = 40;
        me.airborne = 1, me.y = 250, me.vy = 0, me.attackStrength = 2;
      }
      fighter[2].holdDown = 0;
      Frames(1);
      if (c.step == 0) {
        EXPECT_TRUE(me.step < 400 || me.step > 515) << "step " << me.step;
        continue;
      }
      // The row of the entry step has run: the fighter is one step in.
      EXPECT_EQ(me.step, c.step + 1);
      EXPECT_STREQ(me.state.CStr(), c.state);
      if (c.step == 300) {
        EXPECT_EQ(me.grabState, 1);
        EXPECT_EQ(fighter[2].grabState, 2);
      }
      if (c.step == 400 || c.step == 500) { EXPECT_EQ(me.holdDown, 0) << "the charge is spent"; }
    }
}

// The suplex: the held fighter hangs at MAKO's hands and turns with the lift
// (0, -30, -60, -135, -185 degrees), the slam always connects, and both holds
// end. A throw that is interrupted still lets the opponent go.
TEST_F(MakoShadow, TheSuplexTurnsTheHeldFighterAndAlwaysLetsGo) {
  for (int id : {7, 8}) {
    SCOPED_TRACE(id == 7 ? "MAKO" : "SHADOW");
    Fight(id, "2 RIGHT+D\n");
    fighter[2].x = fighter[1].x + 58;
    Frames(2);
    ASSERT_EQ(fighter[1].grabState, 1);
    std::string angles;
    double last = 1;
    const double health = fighter[2].health;
    ASSERT_TRUE(RunUntil([&] {
      if (fighter[2].grabState == 2 && std::string(fighter[2].state.CStr()) == "SUPLEX_GRABBED" &&
          fighter[2].drawAngle != last) {
        last = fighter[2].drawAngle;
        angles += std::to_string(static_cast<int>(last)) + " ";
      }
      return fighter[1].grabState == 0;
    }, 200));
    // The slam itself knocks the held fighter out of the hold (a hit, not held).
    EXPECT_EQ(angles, id == 7 ? "0 -30 -60 -135 " : "0 -60 -135 ");
    EXPECT_EQ(fighter[2].grabState, 0);
    EXPECT_DOUBLE_EQ(health - fighter[2].health, id == 7 ? 43 : 53) << "the slam lands whatever the boxes say";
    // Then the somersault away: a jump that lands.
    EXPECT_TRUE(RunUntil([&] { return fighter[1].step == 602; }, 100));
    EXPECT_TRUE(RunUntil([&] { return fighter[1].y >= 400 && fighter[1].airborne == 0; }, 200));
  }
  // The round ends during the lift: the winner's pose lets go of the held fighter.
  Fight(7, "2 RIGHT+D\n");
  fighter[2].x = fighter[1].x + 58;
  Frames(4);
  ASSERT_EQ(fighter[2].grabState, 2);
  fighter[1].step = 1000, fighter[1].stepTimer = 0, fighter[1].state = "STAND";
  Frames(2);
  EXPECT_EQ(fighter[1].grabState, 0);
  EXPECT_EQ(fighter[2].grabState, 0);
}

// The titoo jump springs off a wall when the stick pushes away from it, with
// the strength's rise, and carries on somersaulting until the landing.
TEST_F(MakoShadow, TheTitooJumpReboundsOffAWallAndLoopsUntilItLands) {
  struct Case {
    int id;
    const char* stick;
    int wall;  // 1 left, 2 right
    bool rebounds;
    double rise;
  } cases[] = {
      {7, "RIGHT", 1, true, 0.8}, {7, "LEFT", 2, true, 0.8},   {8, "RIGHT", 1, true, 1.0},
      {7, "LEFT", 1, false, 0},   {7, "RIGHT", 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.stick << " at wall " << c.wall);
    Fight(c.id, std::string("1-6 ") + c.stick + "\n");
    Fighter& me = fighter[1];
    me.x = c.wall == 1 ? fight.wallLeft + 30 : fight.wallRight - 30;
    fighter[2].x = c.wall == 1 ? me.x + 300 : me.x - 300;
    me.state = "AIR_ATTACK", me.step = 403, me.stepTimer = 40, me.airborne = 1, me.y = 300, me.vy = 0.2;
    me.attackStrength = 3;
    me.vx = c.wall == 1 ? -0.3 : 0.3;  // flying into the wall
    TakeEvents();
    Frames(4);
    const std::string events = TakeEvents();
    if (c.rebounds) {
      EXPECT_NE(events.find(Sound("swipe2.wav")), std::string::npos) << events;
      EXPECT_LT(me.vy, -c.rise + 0.1);
      EXPECT_EQ(me.vx > 0, c.wall == 1) << "away from the wall";
    } else {
      EXPECT_EQ(events.find(Sound("swipe2.wav")), std::string::npos) << events;
      EXPECT_GT(me.vy, 0);
    }
  }
  // Without a wall: 408 leads back to 401 while in the air, the landing ends it.
  Fight(7, "");
  Fighter& me = fighter[1];
  me.state = "AIR_ATTACK", me.step = 408, me.stepTimer = 0, me.airborne = 1, me.y = 100, me.vy = 0;
  me.attackStrength = 1;
  Frames(1);
  EXPECT_EQ(me.step, 401);
  ASSERT_TRUE(RunUntil([&] { return me.y >= 400; }, 300));
  Frames(2);
  EXPECT_STREQ(me.state.CStr(), "STAND");
}

// The stamp's stomp lingers through its step but lands only once, with the
// strength's damage.
TEST_F(MakoShadow, TheStampLandsOnceWithTheStrengthsDamage) {
  struct Case {
    int id, strength;
    double damage;
  } cases[] = {{7, 3, 44}, {7, 1, 32}, {8, 2, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " strength " << c.strength);
    Fight(c.id, "");
    Fighter& me = fighter[1];
    fighter[2].x = me.x + 50;
    me.state = "AIR_ATTACK", me.step = 452, me.stepTimer = 0, me.airborne = 1, me.y = 330, me.vy = 0;
    me.attackStrength = static_cast<int16_t>(c.strength);
    fighter[2].health = 280;
    int hits = 0;
    double last = fighter[2].health, lastHit = 0;
    for (int i = 0; i < 40 && (me.step == 452 || me.step == 453 || me.step == 454); ++i) {
      me.vy = 0, me.y = 330;  // hang over the opponent
      fighter[2].invulnerable = 0;
      Frames(1);
      if (fighter[2].health < last) ++hits, lastHit = last - fighter[2].health;
      last = fighter[2].health;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_DOUBLE_EQ(lastHit, c.damage);
  }
}

// SHADOW fights with poses of his own: every step of his attacks and specials
// shows, and every strike of them is tested with, a pose labelled SHADOW,
// never one of MAKO's; only the jump pose both share may appear (a move that
// ends in the air hands back to it), and the slam that always connects.
TEST(MakoShadowPoses, ShadowsMovesUseHisOwnPoses) {
  const FighterDef* mako = BuiltFighter(7);
  const FighterDef* shadow = BuiltFighter(8);
  ASSERT_NE(mako, nullptr);
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(mako->moveCount, shadow->moveCount);
  std::string error;
  ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
  auto label = [](int n) { return std::string(pinmanPose[n].poseName.CStr()); };
  const int shared = shadow->poses.jump;
  ASSERT_EQ(shared, mako->poses.jump);
  int own = 0;
  for (int m = 0; m < shadow->moveCount; ++m) {
    const MoveDef& his = shadow->moves[m];
    const MoveDef& theirs = mako->moves[m];
    SCOPED_TRACE(his.name);
    ASSERT_STREQ(his.name, theirs.name);
    std::vector<int> shown(his.poses, his.poses + his.steps);
    for (const StepNote& n : his.notes)
      if (n.strike.hitPose != 0 && (n.flags & kForceHit) == 0) shown.push_back(n.strike.hitPose);
    std::vector<int> makos(theirs.poses, theirs.poses + theirs.steps);
    for (int n : shown) {
      if (n == shared) continue;
      EXPECT_EQ(label(n).rfind("SHADOW ", 0), 0u) << "pose " << n << " '" << label(n) << "'";
      EXPECT_EQ(std::find(makos.begin(), makos.end(), n), makos.end()) << "pose " << n << " is MAKO's too";
      ++own;
    }
  }
  EXPECT_GE(own, 100) << "steps showing SHADOW's own poses";
  // His crouch is his own too.
  EXPECT_NE(shadow->poses.duck[1], mako->poses.duck[1]);
  EXPECT_EQ(label(shadow->poses.duck[1]).rfind("SHADOW ", 0), 0u);
}

// The strongest titoo jump is the highest jump of the two: at the top of its
// flight the whole figure, every line the skin draws, stays inside the 480
// canvas lines of the screen (the camera at its resting height).
TEST_F(MakoShadow, TheStrongestTitooJumpStaysOnTheScreen) {
  for (int id : {7, 8}) {
    SCOPED_TRACE(id == 7 ? "MAKO" : "SHADOW");
    Fight(id, "2 UP+C\n");
    Fighter& me = fighter[1];
    fighter[2].x = me.x + 300;
    me.holdDown = 1000;
    me.releaseDown = 200;
    Frames(1);
    fighter[2].holdDown = 0;
    Frames(1);
    ASSERT_EQ(me.step, 401);
    ASSERT_EQ(me.attackStrength, 3);
    double top = 1e9, highestAnchor = 1e9;
    const double scale = FigureScale(id);
    for (int i = 0; i < 400 && (i < 3 || me.airborne == 1); ++i) {
      Frames(1);
      const PinmanPose& p = pinmanPose[me.pose];
      const PinmanPose& skin = pinmanPose[me.skinPose];
      const double viewTop = fight.cameraY + fight.shakeY - 240;  // world y drawn at canvas y 0
      for (int j = 1; j <= p.lineCount; ++j) {
        if (skin.lineColour[j] == 0) continue;
        for (int k : {p.lineFrom[j], p.lineTo[j]}) top = std::min(top, me.y + p.pointY[k] * scale - viewTop);
      }
      highestAnchor = std::min(highestAnchor, me.y);
    }
    EXPECT_LT(highestAnchor, 160) << "the strong jump flies high";
    EXPECT_GE(top, 0) << "the figure leaves the top of the screen";
  }
}

// The real program: each of the two against GEN, a script that charges and
// fires every special, to the end of the match; every special's first step
// shows in the trace.
TEST(MakoShadowMatch, ScriptedFightsReachEverySpecialAndTheMatchEnd) {
  for (const char* name : {"MAKO", "SHADOW"}) {
    SCOPED_TRACE(name);
    std::string script;
    // A round of specials, repeated: walk in and throw, the titoo jump and
    // its stamp, the loonga, another throw; every other round walks the other
    // way, as the jumps may have carried the fighter past the opponent. The
    // stick passes through the middle on its way from down to up, so the
    // button comes on the third frame of up.
    auto at = [](int f) { return std::to_string(f); };
    for (int f = 300, k = 0; f < 7000; f += 500, ++k) {
      const std::string toward = k % 2 == 0 ? "RIGHT" : "LEFT";
      for (int walk : {f, f + 400}) script += at(walk) + "-" + at(walk + 79) + " " + toward + "\n" + at(walk + 80) + " " + toward + "+D\n";
      script += at(f + 110) + "-" + at(f + 180) + " DOWN\n" + at(f + 181) + "-" + at(f + 182) + " UP\n" + at(f + 183) +
                " UP+C\n" + at(f + 205) + " X\n";
      script += at(f + 240) + "-" + at(f + 310) + " DOWN\n" + at(f + 311) + "-" + at(f + 312) + " UP\n" + at(f + 313) +
                " UP+D\n";
    }
    std::vector<std::string> trace;
    ASSERT_TRUE(RunProgram("--frames 7000 --fight " + std::string(name) + ":GEN", script, trace));
    bool titoo = false, stamp = false, loonga = false, grab = false, matchEnd = false;
    for (const std::string& line : trace) {
      const size_t f1 = line.find("\"fighter1\":{");
      if (f1 == std::string::npos) continue;
      const std::string steps = line.substr(f1, line.find("\"fighter2\":{") - f1);
      titoo = titoo || steps.find("\"step\":401,") != std::string::npos;
      stamp = stamp || steps.find("\"step\":451,") != std::string::npos;
      loonga = loonga || steps.find("\"step\":501,") != std::string::npos;
      grab = grab || steps.find("\"step\":301,") != std::string::npos;
      matchEnd = matchEnd || line.find("\"roundsWon\":2") != std::string::npos;
    }
    EXPECT_TRUE(titoo);
    EXPECT_TRUE(stamp);
    EXPECT_TRUE(loonga);
    EXPECT_TRUE(grab);
    EXPECT_TRUE(matchEnd);
  }
}

} // namespace
