/*
 * Runs one fight frame. The two fighters take turns, and the first mover alternates from frame to
 * frame; each fighter reads its controls and then runs its move set, physics and motions on its
 * own frameDelta. After both turns, the shared passes run in a fixed order. Every routine acts on
 * the fighter named by fight.currentPlayer and its opponent, so those fields and the command words
 * carry state between them. Knock-outs and the round timer both report through roundDecided.
 */
#include "fight/fight_update.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "fight/blood.h"
#include "fight/fight_hooks.h"
#include "fight/fight_settings.h"
#include "fight/fighter.h"
#include "fight/hits.h"
#include "fight/motions.h"
#include "fight/physics.h"

namespace {

// Zeroes buttons 1..6 and both stick words, so the next fighter read starts with no input.
void ClearCommandWords() {
  for (int b = 1; b <= 6; ++b) CommandButton(b) = 0;
  fight.cmdX = fight.cmdY = 0;
}


void CountDownTo0(double& value, double by) {
  value -= by;
  if (value < 0) value = 0;
}

bool Reeling(int step) { return step >= -6 && step <= -1; }

// One fighter's part of the frame.
void UpdateOneFighter(double fighterStep) {
  Fighter& f = Current();
  Fighter& other = Other();
  // frameDelta is rewritten for each fighter, so everything below reads this fighter's time. Only
  // a computer-controlled fighter with characterId 12 gets the boss multiplier; a speed of 2.0
  // turns a 17 ms step into 34 ms.
  engine.frameDelta = fighterStep;
  // A boss speed of 0 or below (or no number) would freeze or rewind him: he
  // keeps the frame's own time then.
  const double boss = fightSettings.sanopekBossSpeed;
  if (f.controller == 0 && f.characterId == 12 && boss != 1 && std::isfinite(boss) && boss > 0)
    engine.frameDelta *= boss;
  const double dt = engine.frameDelta;
  if (f.grabState == 2 && other.step < 13) {
    PlaySample("insane.wav");
    f.grabState = 0;
    other.grabState = 0;
  }
  CountDownTo0(f.stepTimer, dt);
  f.controlsLive = 1;
  if (f.grabState == 2 || !fightHooks.roundInPlay() || Reeling(f.step)) f.controlsLive = 0;
  if (f.controlsLive == 1) ReadFighterControls();
  // A fighter without controls sees no command words, not the ones the
  // other fighter's update left behind.
  else ClearCommandWords();
  fightHooks.runMoveSet();
  // After the move set, holding the stick down switches block step -10 to low block -11, and
  // releasing it switches back, within the same frame.
  if (f.step == -10 && fight.cmdY > 0) {
    f.step = -11;
    f.state = "BLOCK_LOW";
  }
  if (f.step == -11 && fight.cmdY <= 0) {
    f.step = -10;
    f.state = "BLOCK";
  }
  StepPhysics();
  ReadMotions();
  // When this fighter's balance reaches 100 while held by character 2, it breaks free. It rises 10
  // units and becomes airborne in step -3 for 5000 ms, with vy no higher than -0.45, and the
  // holder returns to STAND.
  if (f.balance >= 100 && f.grabState == 2 && other.characterId == 2 && other.grabState == 1) {
    f.y -= 10;
    f.airborne = 1;
    f.step = -3;
    f.stepTimer = 5000;
    if (!(f.vy < -0.45)) f.vy = -0.45;
    f.grabState = 0;
    other.grabState = 0;
    other.state = "STAND";
    other.step = 3;
  }
  if (f.knockedDown == 1 && f.y >= kGroundY) LandFromKnockdown();
  if (f.health <= 0) HandleDefeat();
  if (fightSettings.balanceStun == 1 && (f.step == -2 || f.step == -1) &&
      (other.state == "JUMP" || other.state == "STAND" || other.state == "DUCK"))
    f.stepTimer = 0;
  if (f.characterId == 1 && f.holdsItem == 0 && f.itemFlying == 1) UpdateLostItem();
  CountDownTo0(f.throwLockout, dt);
  // The opponent's lockout is refilled to 1000 ms on every frame of step -6. It only runs down in
  // the opponent's own update.
  if (fightSettings.balanceGrab == 1 && f.step == -6) other.throwLockout = 1000;
  if (fightSettings.recoverTime > 0) {
    CountDownTo0(f.invulnerable, dt);
    if (f.step == -6) f.invulnerable = fightSettings.recoverTime;
  }
  if (f.controller == 0) fightHooks.countDuelTime(f.characterId, other.characterId, 0.001 * dt);
  // Balance builds while held. At aiLevel 4 it grows by (4*8+30)*0.0013 = 0.0806 per ms, so it
  // goes from 0 to 100 in about 1241 ms.
  if (f.controller == 0 && f.grabState == 2 && other.grabState == 1 && other.characterId == 2)
    f.balance += (f.aiLevel * 8 + 30) * 0.0013 * dt;
}

void DecideKnockOut() {
  // Acts only once both fighters are at or below the ground line and no winner is set yet. A
  // winner of 3 means both fighters are down.
  if (!(fighter[1].y >= kGroundY && fighter[2].y >= kGroundY) || fight.roundWinner != 0) return;
  const bool down1 = fighter[1].health <= 0;
  const bool down2 = fighter[2].health <= 0;
  if (down1 && !down2) fight.roundWinner = 2;
  if (down2 && !down1) fight.roundWinner = 1;
  if (down1 && down2) fight.roundWinner = 3;
  if (fight.roundWinner == 0) return;
  fightHooks.roundDecided();
  if (fight.roundWinner == 1 || fight.roundWinner == 2) {
    Fighter& w = fighter[fight.roundWinner];
    w.step = 1000;
    w.stepTimer = 0;
    w.state = "STAND";
  }
}

void RecoverFromSlowMotion() {
  const double raw = engine.rawFrameDelta;
  if (engine.timeScale > 1) engine.timeScale = 1;
  if (fight.hitFreeze >= 0) {
    fight.hitFreeze -= raw;
    if (!(fight.hitFreeze > 0)) fight.hitFreeze = 0;
  }
  // Slow motion eases back only after the hit freeze is over, at 0.0025 per raw ms. A timeScale of
  // 0.5 therefore takes 200 ms to return to 1.
  if (engine.timeScale < 1 && fight.hitFreeze == 0) {
    engine.timeScale += 0.0025 * raw;
    if (engine.timeScale > 1) engine.timeScale = 1;
  }
}

void RunRoundTimer() {
  if (!fightHooks.roundInPlay() || fightSettings.maxGameTimer == 0) return;
  fight.timeUnitLeft -= engine.rawFrameDelta;
  // The overshoot carries into the next unit, and at most one unit is taken per frame. With 1000
  // ms units, a remainder of -5 becomes 995.
  if (!(fight.timeUnitLeft > 0)) {
    fight.timeUnitLeft += fightSettings.maxTimeUnitLength;
    fight.roundTimer = static_cast<int16_t>(fight.roundTimer - 1);
  }
  if (fight.roundTimer < 1) {
    fight.roundTimer = 0;
    fight.roundWinner = 3;
    if (fighter[1].health > fighter[2].health) fight.roundWinner = 1;
    if (fighter[2].health > fighter[1].health) fight.roundWinner = 2;
    fightHooks.roundDecided();
  }
}

} // namespace

void UpdateFight() {
  fight.viewX = fight.cameraX + fight.shakeX;
  fight.viewY = fight.cameraY + fight.shakeY;
  fightHooks.developerKeys();
  fight.firstMover = fight.firstMover == 1 ? 2 : 1;
  fight.currentPlayer = fight.firstMover;
  // Fighter time is in whole ms: 16.7 becomes 17, while 16.5 rounds to 16 in the default rounding
  // mode.
  const double fighterStep = std::nearbyint(engine.frameDelta);
  for (int turn = 0; turn < 2; ++turn) {
    fight.opponent = static_cast<int16_t>(3 - fight.currentPlayer);
    UpdateOneFighter(fighterStep);
    fight.currentPlayer = fight.opponent;
  }
  // A boss-speeded fighter's time ends with his own update.
  engine.frameDelta = fighterStep;
  SeparateFighters();
  UpdateProjectiles();
  if (fightSettings.bloodOn == 1) UpdateBlood();
  DecideKnockOut();
  RecoverFromSlowMotion();
  for (int p = 1; p <= 2; ++p) {
    Fighter& f = fighter[p];
    const Fighter& other = fighter[3 - p];
    if (f.health < f.healthShown) {
      f.healthShown -= 0.05 * engine.rawFrameDelta;
      if (!(f.healthShown > f.health)) f.healthShown = f.health;
    }
    f.chainTimer -= engine.frameDelta;
    if (!(f.chainTimer > 0)) {
      f.chainTimer = 0;
      f.chainHits = 0;
    }
    if (!Reeling(other.step)) f.comboHits = 0;
  }
  UpdateCamera();
  RunRoundTimer();
  fightHooks.fightFrameDone();
}

void ReadFighterControls() {
  Fighter& f = Current();
  // Cleared first, so a controller other than 0, 1 or 2, or a computer opponent that writes
  // nothing, leaves no input.
  ClearCommandWords();
  const int c = f.controller;
  if (c == 0) {
    fightHooks.runComputerOpponent();
  } else if (c == 1 || c == 2) {
    for (int b = 1; b <= 6; ++b) CommandButton(b) = player[c].button[b];
    fight.cmdX = player[c].stickX;
    fight.cmdY = player[c].stickY;
  }
  // Walking needs a full stick value of -2 or 2, and a jump needs cmdY -2 while airborne is 0;
  // both work only from STAND or MONKEY.
  if (f.state == "STAND" || f.state == "MONKEY") {
    if (fight.cmdX == -2) f.vx -= fight.walkAcceleration * engine.frameDelta;
    if (fight.cmdX == 2) f.vx += fight.walkAcceleration * engine.frameDelta;
    if (f.airborne == 0 && fight.cmdY == -2) {
      f.step = 10;
      f.stepTimer = 0;
      f.state = "PREJUMP";
    }
  }
  fightHooks.developerControls();
}

void UpdateCamera() {
  const double limit = fightSettings.cameraWallLimit;
  double target = 0.5 * (fighter[1].x + fighter[2].x);
  if (target <= fight.wallLeft + limit) target = fight.wallLeft + limit;
  if (target >= fight.wallRight - limit) target = fight.wallRight - limit;
  const double step = 0.4 * engine.frameDelta;
  auto approach = [step](double& value, double goal) {
    if (value > goal) {
      value -= step;
      if (value <= goal) value = goal;
    } else if (value < goal) {
      value += step;
      if (value >= goal) value = goal;
    }
  };
  approach(fight.cameraX, target);
  approach(fight.cameraY, 225);

  const double d = fightSettings.playerDistance;
  auto anchored = [](const Fighter& f) { return f.step == 21 || f.step == -5; };
  // l is the fighter on the left, r the one on the right.
  auto limitDistance = [&](Fighter& l, Fighter& r) {
    // Acts only when r is more than d to the right of l, and then stops any motion apart. A
    // fighter in step 21 or -5 holds its place and the other is pulled in; otherwise both close in
    // on the old midpoint. For example, with d 550, positions 100 and 700 become 125 and 675.
    if (!(r.x - d > l.x)) return;
    if (!(l.vx > 0)) l.vx = 0;
    if (!(r.vx < 0)) r.vx = 0;
    const double m = 0.5 * (l.x + r.x);
    if (anchored(r) && !anchored(l)) l.x = r.x - d;
    else if (anchored(l) && !anchored(r)) r.x = l.x + d;
    else {
      l.x = m - 0.5 * d;
      r.x = m + 0.5 * d;
    }
  };
  limitDistance(fighter[1], fighter[2]);
  limitDistance(fighter[2], fighter[1]);
}
