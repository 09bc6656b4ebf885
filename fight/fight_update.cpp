#include "fight/fight_update.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "fight/blood.h"
#include "fight/fighter.h"
#include "fight/hits.h"
#include "fight/motions.h"
#include "fight/physics.h"
#include "fighters/computer.h"
#include "fighters/moveset.h"
#include "game/duelstats.h"
#include "game/gameflow.h"
#include "game/round.h"
#include "game/screens.h"
#include "game/settings.h"
#include "platform/platform.h"

namespace {

void ClearCommandWords() {
  for (int b = 1; b <= 6; ++b) CommandButton(b) = 0;
  fight.cmdX = fight.cmdY = 0;
}


void CountDownTo0(double& value, double by) {
  value -= by;
  if (value < 0) value = 0;
}

bool Reeling(int step) { return step >= -6 && step <= -1; }

// Roster number one up or down, wrapping within 1..12.
int16_t CycleRoster(int id, int by) {
  int n = id + by;
  if (n > 12) n = 1;
  if (n < 1) n = 12;
  return static_cast<int16_t>(n);
}

// One fighter's part of the frame.
void UpdateOneFighter(double fighterStep) {
  Fighter& f = Current();
  Fighter& other = Other();
  engine.frameDelta = fighterStep;
  // A boss speed of 0 or below (or no number) would freeze or rewind him: he
  // keeps the frame's own time then.
  const double boss = fyr.sanopekBossSpeed;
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
  if (f.grabState == 2 || !(game.phase == "PLAY") || Reeling(f.step)) f.controlsLive = 0;
  if (f.controlsLive == 1) ReadFighterControls();
  // A fighter without controls sees no command words, not the ones the
  // other fighter's update left behind.
  else ClearCommandWords();
  RunMoveSet();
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
  if (fyr.balanceStun == 1 && (f.step == -2 || f.step == -1) &&
      (other.state == "JUMP" || other.state == "STAND" || other.state == "DUCK"))
    f.stepTimer = 0;
  if (f.characterId == 1 && f.holdsItem == 0 && f.itemFlying == 1) UpdateLostItem();
  CountDownTo0(f.throwLockout, dt);
  if (fyr.balanceGrab == 1 && f.step == -6) other.throwLockout = 1000;
  if (fyr.recoverTime > 0) {
    CountDownTo0(f.invulnerable, dt);
    if (f.step == -6) f.invulnerable = fyr.recoverTime;
  }
  if (f.controller == 0) CountDuelTime(f.characterId, other.characterId, 0.001 * dt);
  if (f.controller == 0 && f.grabState == 2 && other.grabState == 1 && other.characterId == 2)
    f.balance += (f.aiLevel * 8 + 30) * 0.0013 * dt;
}

void DecideKnockOut() {
  if (!(fighter[1].y >= kGroundY && fighter[2].y >= kGroundY) || fight.roundWinner != 0) return;
  const bool down1 = fighter[1].health <= 0;
  const bool down2 = fighter[2].health <= 0;
  if (down1 && !down2) fight.roundWinner = 2;
  if (down2 && !down1) fight.roundWinner = 1;
  if (down1 && down2) fight.roundWinner = 3;
  if (fight.roundWinner == 0) return;
  game.phase = "PREWIN";
  game.phaseTimer = 0;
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
  if (engine.timeScale < 1 && fight.hitFreeze == 0) {
    engine.timeScale += 0.0025 * raw;
    if (engine.timeScale > 1) engine.timeScale = 1;
  }
}

void RunRoundTimer() {
  if (!(game.phase == "PLAY") || fyr.maxGameTimer == 0) return;
  fight.timeUnitLeft -= engine.rawFrameDelta;
  if (!(fight.timeUnitLeft > 0)) {
    fight.timeUnitLeft += fyr.maxTimeUnitLength;
    fight.roundTimer = static_cast<int16_t>(fight.roundTimer - 1);
  }
  if (fight.roundTimer < 1) {
    fight.roundTimer = 0;
    fight.roundWinner = 3;
    if (fighter[1].health > fighter[2].health) fight.roundWinner = 1;
    if (fighter[2].health > fighter[1].health) fight.roundWinner = 2;
    game.phase = "PREWIN";
    game.phaseTimer = 0;
  }
}

void AttractBookkeeping() {
  if (game.demoMode == 1) game.phase = "PLAY";
  if (game.phaseTimer >= 40000 && game.demoMode == 1) {
    game.gameState = kStateNone;
    game.phase = "TITLE";
    game.phaseTimer = 0;
    game.demoCount = static_cast<int16_t>(game.demoCount + 1);
    if (game.demoCount > 1) {
      game.demoCount = 0;
      game.phase = "HIGHSCORES";
    }
  }
  if (fighter[1].controller == 0 && fighter[2].controller == 0 && game.demoMode == 0 && game.quickWatch == 0) {
    game.phase = "HIGHSCORES";
    game.phaseTimer = 0;
    game.attractMode = 1;
    SetDemoMode(1);
    game.gameState = kStateNone;
  }
}

void DeveloperKeys() {
  if (engine.debugMode != 1 || !PlatformKeyDown(VK_SHIFT_KEY)) return;
  if (PlatformKeyDown('P')) fighter[2].health = 0;
  if (PlatformKeyDown('O')) fighter[1].health = 0;
}

} // namespace

void UpdateFight() {
  fight.viewX = fight.cameraX + fight.shakeX;
  fight.viewY = fight.cameraY + fight.shakeY;
  DeveloperKeys();
  fight.firstMover = fight.firstMover == 1 ? 2 : 1;
  fight.currentPlayer = fight.firstMover;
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
  if (fyr.bloodOn == 1) UpdateBlood();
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
  AttractBookkeeping();
  if (game.side[1].entryMode > 0 || game.side[2].entryMode > 0) UpdateContinueAndEntry();
  if (game.demoMode == 0) {
    game.promptBlinkTimer += engine.rawFrameDelta;
    if (game.promptBlinkTimer >= 1000) game.promptBlinkTimer = 0;
    for (int s = 1; s <= 2; ++s) {
      if (fighter[s].controller == 0 && game.side[s].entryMode == 0 && game.humanCount >= 1 &&
          player[s].startButton == 1)
        JoinGame(s);
    }
  }
  game.phaseTimer += engine.rawFrameDelta;
  if (game.phaseTimer > 200000) game.phaseTimer = 200000;
  if (!(game.phase == "PLAY")) UpdateRoundFlow();
}

void ReadFighterControls() {
  Fighter& f = Current();
  ClearCommandWords();
  const int c = f.controller;
  if (c == 0) {
    RunComputerOpponent();
  } else if (c == 1 || c == 2) {
    for (int b = 1; b <= 6; ++b) CommandButton(b) = player[c].button[b];
    fight.cmdX = player[c].stickX;
    fight.cmdY = player[c].stickY;
  }
  if (f.state == "STAND" || f.state == "MONKEY") {
    if (fight.cmdX == -2) f.vx -= fight.walkAcceleration * engine.frameDelta;
    if (fight.cmdX == 2) f.vx += fight.walkAcceleration * engine.frameDelta;
    if (f.airborne == 0 && fight.cmdY == -2) {
      f.step = 10;
      f.stepTimer = 0;
      f.state = "PREJUMP";
    }
  }
  // Developer keys on fighter 1's controls: change either fighter or the stage.
  if (engine.debugMode != 1 || fight.currentPlayer != 1) return;
  const bool shift = PlatformKeyDown(VK_SHIFT_KEY);
  const bool ctrl = PlatformKeyDown(VK_CONTROL_KEY);
  auto change = [](int p, int by) {
    fighter[p].characterId = CycleRoster(fighter[p].characterId, by);
    ChooseSkin(p);
    PlaySample("select.wav");
  };
  if (shift && fight.cmdX == 1) change(1, 1);
  if (shift && fight.cmdX == -1) change(1, -1);
  if (shift && fight.cmdY == -1) change(2, 1);
  if (shift && fight.cmdY == 1) change(2, -1);
  if (ctrl && (fight.cmdY == -1 || fight.cmdY == 1)) {
    game.stageNumber = CycleRoster(game.stageNumber, fight.cmdY == -1 ? 1 : -1);
    PlaySample("select.wav");
  }
}

void UpdateCamera() {
  const double limit = fyr.cameraWallLimit;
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

  const double d = fyr.playerDistance;
  auto anchored = [](const Fighter& f) { return f.step == 21 || f.step == -5; };
  // l is the fighter on the left, r the one on the right.
  auto limitDistance = [&](Fighter& l, Fighter& r) {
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
