// Whole frames of a fight: the announcer, how rounds are decided, hit stop,
// the camera and the distance limit, GEN's charge flurry, and a scripted
// match of the real program from the first frame to the match end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fight/fight_update.h"
#include "game/round.h"
#include "tests/fight_fixture.h"

namespace {

class FightMatch : public FightTest {
 protected:
  // The time in ms at which each of these sounds first plays, frames of 10 ms.
  std::vector<int> SoundTimes(const std::vector<const char*>& names, int limitMs) {
    std::vector<int> at(names.size(), -1);
    for (int t = 10; t <= limitMs; t += 10) {
      Frames(1);
      const std::string events = TakeEvents();
      for (size_t i = 0; i < names.size(); ++i)
        if (at[i] < 0 && events.find(Sound(names[i])) != std::string::npos) at[i] = t;
    }
    return at;
  }
};

TEST_F(FightMatch, TheAnnouncerCallsTheRoundOnTime) {
  struct Case {
    int round;
    std::vector<const char*> sounds;
    std::vector<int> times;
  } cases[] = {
      {1, {"round.wav", "1.wav", "fight.wav"}, {800, 2000, 3400}},
      {6, {"final.wav", "round.wav", "fight.wav"}, {800, 2000, 3400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    Open("", 10);
    StartFight(9, 9, false, 3, false);
    fight.roundNumber = static_cast<int16_t>(c.round);
    // (The first frame of a run has no time: every call comes one frame late.)
    const std::vector<int> at = SoundTimes(c.sounds, 3600);
    for (size_t i = 0; i < at.size(); ++i) { EXPECT_EQ(at[i] - 10, c.times[i]) << c.sounds[i]; }
    EXPECT_STREQ(game.phase.CStr(), "FIGHT");
    Frames(50);
    EXPECT_STREQ(game.phase.CStr(), "PLAY");
    EXPECT_EQ(fighter[1].controlsLive, 1);
    CloseHeadless();
  }
  Open("");
}

TEST_F(FightMatch, TimeOutsAndDoubleKnockOutsAreDraws) {
  struct Case {
    const char* what;
    double health1, health2;
    bool timeOut;
    int winner;
    const char* sample;
  } cases[] = {
      {"time out, side 1 untouched", 280, 280, true, 3, "draw.wav"},
      {"time out, equal but hurt", 100, 100, true, 3, "holyshitdraw.wav"},
      {"time out, side 2 ahead", 100, 120, true, 2, "wins.wav"},
      {"double knock-out", 0, 0, false, 3, "holyshitdraw.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open("", 10);
    StartFight(9, 9);
    fighter[1].health = fighter[1].healthShown = c.health1;
    fighter[2].health = fighter[2].healthShown = c.health2;
    if (c.timeOut) {
      fight.roundTimer = 1;
      fight.timeUnitLeft = 20;
    }
    Frames(3);
    EXPECT_EQ(fight.roundWinner, c.winner);
    EXPECT_STREQ(game.phase.CStr(), "PREWIN");
    EXPECT_EQ(SoundTimes({c.sample}, 3100)[0] > 0, true);
    EXPECT_EQ(game.side[1].roundsWon + game.side[2].roundsWon, c.winner == 3 ? 0 : 1);
    CloseHeadless();
  }
  Open("");
}

TEST_F(FightMatch, AKnockOutWaitsUntilBothAreOnTheGround) {
  StartFight(9, 9);
  fighter[2].health = 0;
  fighter[2].y = 300;
  fighter[2].vy = 0.1;
  fighter[2].airborne = 1;
  fighter[2].step = -4;
  fighter[2].stepTimer = 5000;
  Frames(1);
  EXPECT_EQ(fight.roundWinner, 0);
  EXPECT_TRUE(RunUntil([] { return fight.roundWinner != 0; }, 300));
  EXPECT_GE(fighter[2].y, 400);
  EXPECT_EQ(fight.roundWinner, 1);
  EXPECT_EQ(fighter[1].step, 1000);  // the winner strikes its victory pose
}

TEST_F(FightMatch, APerfectRoundIsCalledAndPaid) {
  Open("", 10);
  StartFight(9, 9);
  fighter[2].health = 0;
  const int32_t before = fighter[1].score;
  const std::vector<int> at = SoundTimes({"gen.wav", "wins.wav", "perfect.wav"}, 4200);
  EXPECT_EQ(fighter[1].score - before, 10000);
  ASSERT_GT(at[0], 0);
  EXPECT_EQ(at[1] - at[0], 1000);
  EXPECT_EQ(at[2] - at[1], 1000);
}

TEST_F(FightMatch, HitStopFreezesTheFightThenItSpeedsUpAgain) {
  StartFight(9, 9);
  fighter[2].vx = 0.3;  // sliding: it must stand still while the fight is frozen
  engine.timeScale = 0.002;
  fight.hitFreeze = 160;
  const double x = fighter[2].x;
  Frames(5);
  EXPECT_DOUBLE_EQ(fighter[2].x, x);
  EXPECT_DOUBLE_EQ(engine.timeScale, 0.002);
  Frames(6);  // the freeze (counted in real time) is over: the speed comes back
  EXPECT_DOUBLE_EQ(fight.hitFreeze, 0);
  EXPECT_GT(engine.timeScale, 0.002);
  EXPECT_LT(engine.timeScale, 1);
  Frames(26);  // full speed within 400 ms of real time
  EXPECT_DOUBLE_EQ(engine.timeScale, 1);
  EXPECT_GT(fighter[2].x, x);
}

TEST_F(FightMatch, TheCameraAndTheDistanceLimit) {
  StartFight(9, 9);
  engine.frameDelta = 16;
  struct Case {
    const char* what;
    double x1, x2;
    int step1, step2;
    double after1, after2;
  } cases[] = {
      {"too far apart: both pulled to their midpoint", 100, 800, 1, 1, 175, 725},
      {"side 2 crouching stays put", 100, 800, 1, 21, 250, 800},
      {"side 1 lying stays put", 100, 800, -5, 1, 100, 650},
      {"mirrored: 2 on the left", 800, 100, 1, 1, 725, 175},
      {"within reach: untouched", 300, 700, 1, 1, 300, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fighter[1].x = c.x1;
    fighter[2].x = c.x2;
    fighter[1].step = static_cast<int16_t>(c.step1);
    fighter[2].step = static_cast<int16_t>(c.step2);
    fighter[1].vx = -0.2;
    fighter[2].vx = 0.2;
    UpdateCamera();
    EXPECT_DOUBLE_EQ(fighter[1].x, c.after1);
    EXPECT_DOUBLE_EQ(fighter[2].x, c.after2);
  }
  // The camera eases toward the midpoint at 0.4 per ms, never closer than the wall limit.
  fighter[1].x = 40;
  fighter[2].x = 60;
  fight.cameraX = 500;
  UpdateCamera();
  EXPECT_DOUBLE_EQ(fight.cameraX, 500 - 0.4 * 16);
  for (int i = 0; i < 100; ++i) UpdateCamera();
  EXPECT_DOUBLE_EQ(fight.cameraX, fight.wallLeft + fyr.cameraWallLimit);
  EXPECT_DOUBLE_EQ(fight.cameraY, 225);
}

// A reeling fighter has no controls: its move set sees no command words,
// not the ones player 2 just pressed for the other fighter.
TEST_F(FightMatch, AFighterWithoutControlsSeesNoCommandWords) {
  Open("1-3 V+J\n");
  StartFight(9, 9);
  fighter[1].step = -1;
  fighter[1].stepTimer = 1000;
  fighter[1].state = "HIT";
  fight.firstMover = 1;  // this frame fighter 2 goes first, fighter 1 second
  Frames(1);
  EXPECT_EQ(fighter[1].controlsLive, 0);
  EXPECT_EQ(fight.cmdButton1, 0);
  EXPECT_EQ(fight.cmdX, 0);
}

// GEN's flurry: a down charge of a full second, then up with button 3, 2 or 1.
TEST_F(FightMatch, GensChargeFlurryNeedsAFullSecondAndTakesItsStrength) {
  struct Case {
    const char* button;
    double charge;
    int strength;
    double speed, rise, damage;
  } cases[] = {
      {"C", 1000, 3, 0.45, 0.7, 35}, {"X", 1000, 2, 0.35, 0.5, 30}, {"Z", 1000, 1, 0.25, 0.3, 26},
      {"C", 999, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " after " << c.charge << " ms");
    Open(std::string("2 UP+") + c.button + "\n", 16);
    StartFight(9, 9);
    fighter[2].x = fighter[1].x + 60;
    fighter[1].holdDown = c.charge;
    fighter[1].releaseDown = 200;
    Frames(1);
    Frames(1);
    if (c.strength == 0) {
      EXPECT_NE(fighter[1].step, 400);
      EXPECT_STRNE(fighter[1].state.CStr(), "AIR_ATTACK");
      CloseHeadless();
      continue;
    }
    EXPECT_STREQ(fighter[1].state.CStr(), "AIR_ATTACK");
    EXPECT_EQ(fighter[1].attackStrength, c.strength);
    EXPECT_NEAR(fighter[1].vy, -c.rise + 0.0026 * 16, 1e-9);  // took off, one frame of gravity
    EXPECT_DOUBLE_EQ(fighter[1].holdDown, 0);
    Frames(4);
    // The air speed cap of 0.31 holds the two stronger flights to the same speed.
    EXPECT_DOUBLE_EQ(fighter[1].vx, std::min(c.speed, 0.31));
    // The first strike only stuns; the next ones take the strength's damage.
    double last = fighter[2].health, firstDamage = 0;
    for (int i = 0; i < 120 && firstDamage == 0; ++i) {
      Frames(1);
      if (fighter[2].health < last) firstDamage = last - fighter[2].health;
      last = fighter[2].health;
    }
    EXPECT_DOUBLE_EQ(firstDamage, c.damage);
    CloseHeadless();
  }
  Open("");
}

// The real program: two players, one of them attacking, to the end of the match.
TEST(WholeMatch, ScriptedGenAgainstGenPlaysToTheMatchEnd) {
  std::string script;
  // Player 1 walks in and kicks every 80 frames; player 2 stands.
  for (int f = 300; f < 7000; f += 80) {
    script += std::to_string(f) + "-" + std::to_string(f + 14) + " RIGHT\n";
    script += std::to_string(f + 15) + " D\n";
  }
  std::vector<std::string> trace;
  ASSERT_TRUE(RunProgram("--frames 7000 --fight GEN:GEN", script, trace));
  std::string sounds;
  int firstDamageFrame = 0, knockOutFrame = 0, matchEndFrame = 0, frame = 0;
  for (const std::string& line : trace) {
    ++frame;
    for (const char* name : {"round.wav", "1.wav", "2.wav", "fight.wav", "gen.wav", "wins.wav", "perfect.wav"})
      if (line.find(std::string("{\"sound\":\"") + name + "\"}") != std::string::npos) sounds += name + std::string(" ");
    if (!firstDamageFrame && line.find("\"fighter2\":{") != std::string::npos &&
        line.find("\"health\":280,\"healthShown\"", line.find("\"fighter2\":{")) == std::string::npos)
      firstDamageFrame = frame;
    if (!knockOutFrame && line.find("\"roundWinner\":1") != std::string::npos) knockOutFrame = frame;
    if (!matchEndFrame && line.find("\"roundsWon\":2") != std::string::npos) matchEndFrame = frame;
  }
  EXPECT_EQ(sounds.find("round.wav 1.wav fight.wav"), 0u) << sounds;
  EXPECT_NE(sounds.find("gen.wav wins.wav perfect.wav"), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("2.wav"), std::string::npos) << sounds;
  EXPECT_GT(firstDamageFrame, 0);
  EXPECT_GT(knockOutFrame, firstDamageFrame);
  EXPECT_GT(matchEndFrame, knockOutFrame);
}

} // namespace
