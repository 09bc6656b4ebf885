// The fight's rules on hand-made fighters: boxes, walls and the push-apart,
// what a strike does (blocks, juggles, scores, combos), thrown knives, blood
// and the stick motions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input.h"
#include "fight/fight_settings.h"
#include "fight/hits.h"
#include "fight/motions.h"
#include "fight/physics.h"
#include "tests/fight_fixture.h"

namespace {

constexpr int kTestPose = 899;  // a pose the tests draw their own points into

class FightRules : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    Reset();
  }

  // Two GEN records facing each other at 300 and 340, the victim's box around the strike.
  void Reset() {
    engine.frameDelta = 16;
    engine.rawFrameDelta = 16;
    for (int s = 1; s <= 2; ++s) {
      Fighter& f = fighter[s];
      f = Fighter{};
      f.characterId = 9;
      f.controller = static_cast<int16_t>(s);
      f.facing = static_cast<int16_t>(s == 1 ? 1 : 0);
      f.state = "STAND";
      f.airComboTimer = fyr.maxNumbTime;
    }
    fighter[1].x = 300;
    fighter[2].x = 340;
    fight.currentPlayer = 1;
    fight.opponent = 2;
    fight.forceHit = 0;
    fight.wallLeft = 30;
    fight.wallRight = 1000;
    // The attacker's strike point lands at (328, 330), its reach point at (333.6, 330).
    BoxPose(kTestPose, -10, -140, 10, 0, 50, -100, 60, -100);
    SetVictimBox(320, 250, 360, 400);
  }

  static void SetVictimBox(double left, double top, double right, double bottom) {
    fighter[2].bodyLeft = left;
    fighter[2].bodyTop = top;
    fighter[2].bodyRight = right;
    fighter[2].bodyBottom = bottom;
  }

  // One strike of fighter 1 with the test pose: damage 10, stun 300, push 40.
  static void Hit(int kind = 4, double damage = 10, double push = 40, double balanceAdd = 20, int blood = 0) {
    ResolveAttack(kTestPose, kind, damage, 300, push, blood, balanceAdd, 3);
  }
};

TEST_F(FightRules, ComputeBoxesMirrorsScalesAndOrdersTheHurtBox) {
  struct Case {
    int characterId;
    int facing;
    double left, right, top, bottom, strikeX;
  } cases[] = {
      // facing +x: x * 0.8 * 0.7 = 0.56 per unit, y * 0.7
      {9, 1, 294.4, 311.2, 330, 400, 328},
      // facing -x: x values negated, then the edges swapped
      {9, 0, 288.8, 305.6, 330, 400, 272},
      // HYKER is drawn and collided at 0.805
      {5, 1, 293.56, 312.88, 319.5, 400, 332.2},
  };
  BoxPose(kTestPose, -10, -100, 20, 0, 50, -100, 60, -100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.characterId << " facing " << c.facing);
    Fighter& f = fighter[1];
    f.characterId = static_cast<int16_t>(c.characterId);
    f.facing = static_cast<int16_t>(c.facing);
    f.x = 300;
    f.y = 400;
    ComputeBoxes(kTestPose, 1);
    EXPECT_NEAR(f.bodyLeft, c.left, 1e-9);
    EXPECT_NEAR(f.bodyRight, c.right, 1e-9);
    EXPECT_NEAR(f.bodyTop, c.top, 1e-9);
    EXPECT_NEAR(f.bodyBottom, c.bottom, 1e-9);
    EXPECT_NEAR(f.strikeX, c.strikeX, 1e-9);
  }
}

TEST_F(FightRules, WallsStopTheBoxEdgeAndSayWhichWall) {
  struct Case {
    double left, right, vx;
    int16_t pushMode;
    int wallContact;
    double x, vxAfter;
  } cases[] = {
      {30, 60, -0.2, 0, 1, 300, 0},      // an edge exactly on the left wall touches it
      {20, 50, -0.2, 0, 1, 310, 0},      // past it: the box edge is put on the wall
      {980, 1000, 0.2, 0, 2, 300, 0},    // exactly on the right wall
      {31, 999, 0.2, 0, 0, 300, 0.2},    // inside: nothing happens
      {20, 50, -0.2, -1, 0, 300, -0.2},  // pushMode -1 passes walls
  };
  fight.groundFriction = 0;
  fight.maxSpeedX = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.left << ".." << c.right);
    Fighter& f = fighter[1];
    f.x = 300;
    f.vx = c.vx;
    f.pushMode = c.pushMode;
    f.bodyLeft = c.left;
    f.bodyRight = c.right;
    engine.frameDelta = 0;
    StepPhysics();
    EXPECT_EQ(f.wallContact, c.wallContact);
    EXPECT_DOUBLE_EQ(f.x, c.x);
    EXPECT_DOUBLE_EQ(f.vx, c.vxAfter);
  }
}

TEST_F(FightRules, PushApartMovesTheRightFighter) {
  // Fighters 1 and 2 each with a box 40 wide around x; 1 at 300, 2 at 330.
  BoxPose(kTestPose, -35.7142857142857, -140, 35.7142857142857, 0);
  struct Case {
    const char* what;
    double vx1, vx2;
    int wall1, wall2;
    double x1, x2;
  } cases[] = {
      {"equal speeds closing: both slide half the frame", 0.2, -0.2, 0, 0, 292, 338},
      {"1 walks into a standing 2: 2 is put against 1's box", 0.2, 0, 0, 0, 300, 340},
      {"2 walks into a standing 1: 1 is put against 2's box", 0, -0.2, 0, 0, 290, 330},
      {"the faster pushes", 0.3, -0.1, 0, 0, 300, 340},
      {"1 at the left wall: 2 moves away though it pushes", 0, -0.3, 1, 0, 300, 340},
      {"2 at the right wall: 1 moves away though it pushes", 0.3, 0, 0, 2, 290, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 1; s <= 2; ++s) {
      fighter[s].pose = kTestPose;
      fighter[s].y = 400;
      fighter[s].pushMode = 0;
    }
    fighter[1].x = 300;
    fighter[2].x = 330;
    fighter[1].vx = c.vx1;
    fighter[2].vx = c.vx2;
    ComputeBoxes(kTestPose, 1);
    ComputeBoxes(kTestPose, 2);
    fighter[1].wallContact = static_cast<int16_t>(c.wall1);
    fighter[2].wallContact = static_cast<int16_t>(c.wall2);
    SeparateFighters();
    EXPECT_NEAR(fighter[1].x, c.x1, 1e-6);
    EXPECT_NEAR(fighter[2].x, c.x2, 1e-6);
  }
  // While either fighter's pushMode is 1 the boxes may overlap.
  fighter[1].x = 300;
  fighter[2].x = 330;
  fighter[1].pushMode = 1;
  ComputeBoxes(kTestPose, 1);
  ComputeBoxes(kTestPose, 2);
  SeparateFighters();
  EXPECT_EQ(fighter[1].x, 300);
  EXPECT_EQ(fighter[2].x, 330);
}

TEST_F(FightRules, BlocksStopOnlyTheAttacksTheyCover) {
  struct Case {
    const char* attack;
    const char* defence;
    bool blocked;
  } cases[] = {
      {"ATTACK", "BLOCK", true},         {"ATTACK", "BLOCK_LOW", true},  {"LOW_ATTACK", "BLOCK", false},
      {"LOW_ATTACK", "BLOCK_LOW", true}, {"AIR_ATTACK", "BLOCK", true},  {"AIR_ATTACK", "BLOCK_LOW", false},
      {"ATTACK", "STAND", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attack << " against " << c.defence);
    Reset();
    fighter[1].state = c.attack;
    fighter[2].state = c.defence;
    fighter[2].step = -10;
    TakeEvents();
    Hit();
    const std::string events = TakeEvents();
    EXPECT_EQ(fighter[1].hitsLanded, 1);
    if (c.blocked) {
      EXPECT_EQ(fighter[2].health, 280);
      EXPECT_EQ(fighter[2].score, 100);
      EXPECT_EQ(fighter[1].score, 0);
      EXPECT_NE(events.find(Sound("block.wav")), std::string::npos);
      EXPECT_DOUBLE_EQ(fight.hitFreeze, 0);  // block defence 1.0 leaves no blocked damage
      EXPECT_DOUBLE_EQ(fighter[2].vx, 0.12);  // pushed away from the attacker on its left
    } else {
      EXPECT_EQ(fighter[2].health, 270);
      EXPECT_STREQ(fighter[2].state.CStr(), "HIT");
      EXPECT_EQ(fighter[1].score, 200);
      EXPECT_DOUBLE_EQ(fight.hitFreeze, 60);
      EXPECT_DOUBLE_EQ(engine.timeScale, 0.002);
      EXPECT_NE(events.find(Sound("smack3.wav")), std::string::npos);
    }
  }
}

TEST_F(FightRules, JuggleLimitsDecideWhetherAFallingFighterCanBeHit) {
  struct Case {
    int airDamageOn;
    int victimStep;
    double airHits, airComboTimer;
    bool counts;
  } cases[] = {
      {1, -3, 0, 500, true},   // launched, within the limits
      {1, -4, 7, 1, true},     // falling, last hit allowed
      {1, -4, 8, 500, false},  // max air hits reached
      {1, -3, 2, 0, false},    // air combo time ran out
      {1, -2, 0, 500, false},  // reeling low: never juggled
      {1, -5, 0, 500, false},  // lying
      {1, -1, 0, 500, true},   // reeling standing, within the limits
      {1, -10, 9, 0, true},    // blocking steps are never affected (a standing block is not raised here)
      {0, -3, 0, 500, false},  // no air damage at all
      {0, -1, 0, 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "air damage " << c.airDamageOn << " step " << c.victimStep << " hits "
                                    << c.airHits << " timer " << c.airComboTimer);
    Reset();
    fightSettings.airDamageOn = static_cast<int16_t>(c.airDamageOn);
    fighter[2].step = static_cast<int16_t>(c.victimStep);
    fighter[1].airHits = c.airHits;
    fighter[1].airComboTimer = c.airComboTimer;
    Hit();
    EXPECT_EQ(fighter[2].health < 280, c.counts);
    EXPECT_EQ(fighter[1].hitsLanded, c.counts ? 1 : 0);
  }
}

TEST_F(FightRules, StrikeGeometryAndItsLimits) {
  // An invulnerable victim: nothing at all, forceHit stays.
  fighter[2].invulnerable = 10;
  fight.forceHit = 1;
  Hit();
  EXPECT_EQ(fighter[1].hitsLanded, 0);
  EXPECT_EQ(fight.forceHit, 1);
  EXPECT_EQ(fighter[2].health, 280);

  // Kind 2 tests the reach point only: a box around the strike point alone is missed.
  Reset();
  SetVictimBox(320, 250, 330, 400);
  Hit(2);
  EXPECT_EQ(fighter[1].hitsLanded, 0);
  Hit(1);
  EXPECT_EQ(fighter[1].hitsLanded, 1);
  SetVictimBox(333, 250, 334, 400);  // only the reach point inside
  Hit(1);
  EXPECT_EQ(fighter[1].hitsLanded, 1);
  Hit(2);
  EXPECT_EQ(fighter[1].hitsLanded, 2);

  // A small balance gain is raised to 15 and a big push held at 150, both written back.
  Reset();
  int kind = 4;
  double push = 400, balanceAdd = 5;
  ResolveAttack(kTestPose, kind, 10, 300, push, 0, balanceAdd, 0);
  EXPECT_EQ(push, 150);
  EXPECT_EQ(balanceAdd, 15);
  EXPECT_DOUBLE_EQ(fighter[2].balance, 15);
  EXPECT_DOUBLE_EQ(fighter[2].vx, 0.75);  // faces -x: knocked toward +x
}

TEST_F(FightRules, AFatalHitLaunchesTheVictimForExtraPoints) {
  fighter[2].health = 5;
  Hit();
  EXPECT_EQ(fighter[2].health, 0);
  EXPECT_EQ(fighter[2].step, -3);
  EXPECT_EQ(fighter[2].stepTimer, 5000);
  EXPECT_EQ(fighter[2].airborne, 1);
  EXPECT_DOUBLE_EQ(fighter[2].vy, -0.45);
  EXPECT_DOUBLE_EQ(fighter[2].y, 380);
  EXPECT_EQ(fighter[1].score, 200 + 250);
}

TEST_F(FightRules, CombosAndChainsScoreAndCallOut) {
  // Four hits on a reeling victim: combo steps 50, 400, 1350 and 2000 with "fuck.wav"
  // on the fourth; chain steps 50, 100, 150 but no chain call-out during a combo.
  for (int i = 0; i < 4; ++i) Hit();
  std::string events = TakeEvents();
  EXPECT_EQ(fighter[1].comboHits, 4);
  EXPECT_EQ(fighter[1].chainHits, 4);
  EXPECT_EQ(fighter[1].score, 4 * 200 + 50 + 400 + 1350 + 2000 + 50 + 100 + 150);
  EXPECT_EQ(Count(events, Sound("fuck.wav")), 1);
  EXPECT_EQ(Count(events, Sound("insanecombo.wav")), 0);
  EXPECT_DOUBLE_EQ(fighter[1].chainTimer, 1200);

  // A chain of separate hits (the combo broken between them) calls out at four.
  Reset();
  for (int i = 0; i < 4; ++i) {
    fighter[1].comboHits = 0;
    fighter[2].balance = 0;
    Hit();
  }
  events = TakeEvents();
  EXPECT_EQ(Count(events, Sound("insanecombo.wav")), 1);
  EXPECT_EQ(fighter[1].score, 4 * 200 + 50 + 100 + 150 + 500);
}

TEST_F(FightRules, AKnifeBouncesOffAWallOnceThenFalls) {
  fighter[1].x = 900;
  fighter[2].x = 100;  // the knife flies away from the target
  fighter[2].facing = 1;
  ComputeBoxes(kTestPose, 2);
  SpawnProjectile(kTestPose, 1, 0.5, 1);
  Projectile& knife = fight.projectile[1];
  ASSERT_EQ(knife.type, 1);
  EXPECT_DOUBLE_EQ(knife.x, 928);
  TakeEvents();
  int frames = 0;
  while (knife.bounced == 0 && frames++ < 100) UpdateProjectiles();
  ASSERT_EQ(knife.bounced, 1);
  EXPECT_DOUBLE_EQ(knife.vx, 0.125);  // still flying +x at a quarter of its speed
  EXPECT_DOUBLE_EQ(knife.vy, -0.6);
  EXPECT_DOUBLE_EQ(knife.life, 2000);
  while (knife.type != 0 && frames++ < 400) UpdateProjectiles();
  EXPECT_EQ(knife.type, 0);
  const std::string events = TakeEvents();
  EXPECT_EQ(Count(events, Sound("knifewall.wav")), 1);
  for (const char* flight : {"swipe3.wav", "swipe2.wav", "swipe1.wav"}) { EXPECT_EQ(Count(events, Sound(flight)), 1); }

  // Any other projectile vanishes at the wall.
  SpawnProjectile(kTestPose, 1, 0.5, 2);
  frames = 0;
  while (fight.projectile[1].type != 0 && frames++ < 100) UpdateProjectiles();
  EXPECT_LE(fight.projectile[1].x, 1000 + 8);
  EXPECT_EQ(TakeEvents().find("knifewall"), std::string::npos);
}

TEST_F(FightRules, AnyBlockStopsAProjectile) {
  for (const char* state : {"BLOCK", "BLOCK_LOW", "STAND"}) {
    SCOPED_TRACE(state);
    Reset();
    fighter[2].state = state;
    SpawnProjectile(kTestPose, 1, 0.5, 2);
    TakeEvents();
    for (int i = 0; i < 10 && fight.projectile[1].type != 0; ++i) UpdateProjectiles();
    EXPECT_EQ(fight.projectile[1].type, 0);
    const bool blocked = std::string(state) != "STAND";
    EXPECT_EQ(fighter[2].health, blocked ? 280 : 250);
    EXPECT_EQ(TakeEvents().find(Sound("block.wav")) != std::string::npos, blocked);
  }
}

TEST_F(FightRules, BloodBurstsHaveTheirCounts) {
  struct Case {
    int amount, drops, chunks, splats;
  } cases[] = {{0, 0, 0, 1}, {40, 16, 0, 7}, {55, 22, 5, 9}, {100, 40, 12, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    for (BloodDrop& d : fight.blood) d = BloodDrop{};
    fighter[2].facing = 1;
    SpawnBlood(c.amount, 500, 300);
    int drops = 0, chunks = 0, splats = 0;
    for (const BloodDrop& d : fight.blood) {
      drops += d.dropFrame == 1;
      chunks += d.dropFrame >= 20 && d.dropFrame <= 23;
      splats += d.dropFrame == 10;
      if (d.dropFrame != 0) {
        EXPECT_LE(d.dropVx, 0);  // the victim faces +x: blood flies -x
        EXPECT_NEAR(d.dropX, 500, 5);
        EXPECT_EQ(d.dropFlip, 1);
      }
    }
    EXPECT_EQ(drops, c.drops);
    EXPECT_EQ(chunks, c.chunks);
    EXPECT_EQ(splats, c.splats);
  }
  // A full pool overwrites records among the first "blood amount" ones.
  for (BloodDrop& d : fight.blood) d = BloodDrop{1, 1, 0, 100, 1};
  fightSettings.bloodAmount = 20;
  SpawnBlood(100, 700, 300);
  for (int i = 20; i < kBloodCount; ++i) { EXPECT_EQ(fight.blood[i].dropX, 1) << i; }
}

// The stick of player 1 moved through a list of (digit, ms) holds.
class Motions : public FightRules {
 protected:
  void Hold(int x, int y, int ms) {
    for (int t = 0; t < ms; t += 10) {
      player[1].stickX = static_cast<int16_t>(x * (t == 0 ? 1 : 2));
      player[1].stickY = static_cast<int16_t>(y * (t == 0 ? 1 : 2));
      ReadMotions();
    }
  }
  void SetUp() override {
    FightRules::SetUp();
    engine.frameDelta = 10;
    engine.rawFrameDelta = 10;
    fighter[1].directionLog = kClearedDirectionLog;
  }
};

TEST_F(Motions, PatternsNeedEveryStepWithinTheirTime) {
  // 2 = down, 3 = down-right, 6 = right: the quarter circle and the uppercut motions.
  Hold(0, 1, 50);
  Hold(1, 1, 50);
  Hold(1, 0, 50);
  EXPECT_TRUE(DirectionLogEndsWith("236"));
  EXPECT_EQ(fighter[1].specialMotion, -1);

  // Lingering 250 ms on the middle step wipes the log: only "36" is left.
  fighter[1].directionLog = kClearedDirectionLog;
  Hold(0, 1, 50);
  Hold(1, 1, 250);
  Hold(1, 0, 50);
  EXPECT_FALSE(DirectionLogEndsWith("236"));
  EXPECT_TRUE(DirectionLogEndsWith("_36"));

  fighter[1].directionLog = kClearedDirectionLog;
  Hold(1, 0, 30);
  Hold(0, 1, 30);
  Hold(1, 1, 30);
  EXPECT_EQ(fighter[1].specialMotion, 1);  // "623" toward +x
  Hold(1, 0, 10);
  EXPECT_EQ(fighter[1].specialMotion, -1);  // "6236" matches nothing

  fighter[1].directionLog = kClearedDirectionLog;
  Hold(-1, 0, 30);
  Hold(0, 1, 30);
  Hold(-1, 1, 30);
  EXPECT_EQ(fighter[1].specialMotion, 0);  // "421" toward -x

  fighter[1].directionLog = kClearedDirectionLog;
  Hold(1, 0, 30);
  Hold(0, 0, 10);  // through neutral: no motion
  Hold(0, 1, 30);
  Hold(1, 1, 30);
  EXPECT_EQ(fighter[1].specialMotion, -1);
}

TEST_F(Motions, AChargeSurvivesAShortRelease) {
  Hold(0, 1, 2000);
  EXPECT_DOUBLE_EQ(fighter[1].holdDown, 2000);
  Hold(0, 0, 150);
  EXPECT_DOUBLE_EQ(fighter[1].holdDown, 2000);
  Hold(0, 1, 10);
  EXPECT_DOUBLE_EQ(fighter[1].holdDown, 2010);
  Hold(0, 0, 250);
  EXPECT_DOUBLE_EQ(fighter[1].holdDown, 0);
  Hold(0, 1, 6000);
  EXPECT_DOUBLE_EQ(fighter[1].holdDown, 5000);
  // A computer-controlled fighter's log is left alone.
  fighter[1].controller = 0;
  fighter[1].directionLog = "236";
  Hold(-1, 0, 30);
  EXPECT_STREQ(fighter[1].directionLog.CStr(), "236");
}

} // namespace
