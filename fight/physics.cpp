/*
 * Moves the fighters through the world. ComputeBoxes turns a pinman pose into world-space hurt
 * box, strike and reach points, and hits and separation read those points. StepPhysics advances
 * whichever fighter Current() names: it integrates speed, then applies walls, friction, gravity,
 * balance drain and speed limits. SeparateFighters runs on both fighters, pushes overlapping hurt
 * boxes apart and then recomputes their boxes. The remaining functions handle the knock-down
 * landing, the defeat slow motion and the flight of a lost item.
 */
#include "fight/physics.h"

#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/pinman.h"
#include "engine/sound.h"
#include "fight/fighter.h"
#include "fight/fight_settings.h"
#include "fight/roster_tables.h"

namespace {

// Friction: speed falls toward 0 and stops there.
void Brake(double& v, double by) {
  // Steps that would cross zero stop at zero. For example, v 0.3 braked by 0.5 becomes 0, not
  // -0.2.
  if (v > 0) {
    v -= by;
    if (v <= 0) v = 0;
  } else if (v < 0) {
    v += by;
    if (v >= 0) v = 0;
  }
}

// Puts a fighter back inside the walls by its hurt box.
void ClampToWalls(Fighter& f) {
  // A fighter in push mode -1 may leave the stage.
  if (f.pushMode == -1) return;
  if (f.bodyLeft <= fight.wallLeft) {
    // Shifts x by the box's offset from x, so the box edge lands on the wall. The right wall is
    // tested last and wins if both apply.
    f.x = fight.wallLeft - (f.bodyLeft - f.x);
    f.wallContact = 1;
    if (f.vx < 0) f.vx = 0;
  }
  if (f.bodyRight >= fight.wallRight) {
    f.x = fight.wallRight - (f.bodyRight - f.x);
    f.wallContact = 2;
    if (f.vx > 0) f.vx = 0;
  }
}

bool Within(double v, double lo, double hi) { return lo <= v && v <= hi; }

} // namespace

// With figureSize 1 the scale is 0.7.
double FigureScale(int characterId) { return 0.7 * rosterTables.figureSize[RosterIndex(characterId)]; }

void ComputeBoxes(int pose, int player) {
  // An out-of-range player or pose leaves the fighter's previous boxes in place.
  if (player < 1 || player > 2 || pose < 0 || pose >= kPoseCount) return;
  Fighter& f = fighter[player];
  const PinmanPose& p = pinmanPose[pose];
  const double s = FigureScale(f.characterId);
  const double mirror = f.facing == 0 ? -1.0 : 1.0;
  // X is also scaled by 0.8 and mirrored when facing 0. The swap below keeps bodyLeft at or below
  // bodyRight after mirroring.
  auto worldX = [&](int point) { return p.pointX[point] * mirror * 0.8 * s + f.x; };
  auto worldY = [&](int point) { return p.pointY[point] * s + f.y; };
  f.bodyLeft = worldX(38);
  f.bodyRight = worldX(39);
  f.bodyTop = worldY(38);
  f.bodyBottom = worldY(39);
  f.strikeX = worldX(40);
  f.strikeY = worldY(40);
  f.reachX = worldX(37);
  f.reachY = worldY(37);
  if (f.bodyLeft >= f.bodyRight) std::swap(f.bodyLeft, f.bodyRight);
}

void StepPhysics() {
  Fighter& f = Current();
  Fighter& other = Other();
  const double dt = engine.frameDelta;
  f.x += f.vx * dt;
  f.y += f.vy * dt;
  // Landing on the ground ends the opponent's air combo.
  if (f.y >= kGroundY) {
    f.y = kGroundY;
    // Landing ends the opponent's air combo.
    other.airHits = 0;
    other.airComboTimer = fightSettings.maxNumbTime;
  }
  f.airComboTimer -= dt;
  if (f.airComboTimer < 0) f.airComboTimer = 0;
  // Cleared before clamping, so wallContact reflects only this frame. SeparateFighters reads it
  // later.
  f.wallContact = 0;
  ClampToWalls(f);
  if (f.airborne == 0) Brake(f.vx, fight.groundFriction * dt);
  if (f.airborne == 1) {
    Brake(f.vx, fight.airFriction * dt);
    f.vy += fight.gravity * dt;
    if (f.vy >= fight.maxFallSpeed) f.vy = fight.maxFallSpeed;
  }
  // The balance drains 0.04 per time unit. For example, dt 16 takes off 0.64.
  f.balance -= 0.04 * dt;
  if (f.balance < 0) f.balance = 0;
  // Knock-back of a reeling fighter is not capped.
  if (f.step == -2 || f.step == -1) fight.maxSpeedX = 100;
  if (f.vx > fight.maxSpeedX) f.vx = fight.maxSpeedX;
  if (f.vx < -fight.maxSpeedX) f.vx = -fight.maxSpeedX;
}

void SeparateFighters() {
  Fighter& a = fighter[1];
  Fighter& b = fighter[2];
  const bool overlapX = Within(a.bodyRight, b.bodyLeft, b.bodyRight) || Within(a.bodyLeft, b.bodyLeft, b.bodyRight) ||
                        Within(b.bodyLeft, a.bodyLeft, a.bodyRight) || Within(b.bodyRight, a.bodyLeft, a.bodyRight);
  if (!overlapX) return;
  const bool overlapY = Within(a.bodyBottom, b.bodyTop, b.bodyBottom) || Within(a.bodyTop, b.bodyTop, b.bodyBottom) ||
                        Within(b.bodyTop, a.bodyTop, a.bodyBottom) || Within(b.bodyBottom, a.bodyTop, a.bodyBottom);
  if (!overlapY) return;
  // Fighters in push mode 1 or -1 pass through each other.
  if (a.pushMode == 1 || a.pushMode == -1 || b.pushMode == 1 || b.pushMode == -1) return;

  // Who moves (0 undecided, 1, 2 or 3 for both) and which way (+1 / -1).
  int mover = 0;
  int dir = 0;
  // The slower of two approaching fighters gives way, and a fighter walking into a still one
  // pushes it. Equal speeds or no motion leave the mover at 0, which becomes 3, so both step
  // apart.
  if (a.x <= b.x) {
    if (a.vx > 0 && b.vx >= 0) { mover = 2; dir = 1; }
    if (a.vx <= 0 && b.vx < 0) { mover = 1; dir = -1; }
    if (a.vx > 0 && b.vx < 0) {
      if (std::fabs(b.vx) < a.vx) { mover = 2; dir = 1; }
      if (std::fabs(b.vx) > a.vx) { mover = 1; dir = -1; }
    }
  }
  if (b.x <= a.x) {
    if (b.vx > 0 && a.vx >= 0) { mover = 1; dir = 1; }
    if (b.vx <= 0 && a.vx < 0) { mover = 2; dir = -1; }
    if (b.vx > 0 && a.vx < 0) {
      if (std::fabs(a.vx) < b.vx) { mover = 1; dir = 1; }
      if (std::fabs(a.vx) > b.vx) { mover = 2; dir = -1; }
    }
  }
  if (mover == 0) mover = 3;
  // A fighter touching a wall cannot give way, so the other one is pushed off. The later checks
  // win.
  if (a.wallContact == 1) { mover = 2; dir = 1; }
  if (b.wallContact == 1) { mover = 1; dir = 1; }
  if (a.wallContact == 2) { mover = 2; dir = -1; }
  if (b.wallContact == 2) { mover = 1; dir = -1; }

  const double dt = engine.frameDelta;
  if (mover == 3) {
    Fighter& left = a.x <= b.x ? a : b;
    Fighter& right = a.x <= b.x ? b : a;
    left.x -= 0.5 * dt;
    right.x += 0.5 * dt;
  } else {
    Fighter& m = fighter[mover];
    const Fighter& still = fighter[3 - mover];
    // A grounded mover snaps flush against the other box. A mover in the air drifts one unit per
    // time unit and loses any speed toward the other fighter.
    if (m.y >= kGroundY) {
      if (dir > 0) m.x = still.bodyRight + (m.x - m.bodyLeft);
      else m.x = still.bodyLeft - (m.bodyRight - m.x);
    } else {
      m.x += dir * dt;
      if ((dir > 0 && m.vx < 0) || (dir < 0 && m.vx > 0)) m.vx = 0;
    }
  }
  // Moving can push a fighter into a wall, so both boxes are rebuilt from their poses and clamped
  // again.
  for (int p = 1; p <= 2; ++p) {
    Fighter& f = fighter[p];
    ComputeBoxes(f.pose, p);
    f.wallContact = 0;
    ClampToWalls(f);
  }
  fight.currentPlayer = 3;  // as the loop leaves it; the next frame sets it again
}

void LandFromKnockdown() {
  Fighter& f = Current();
  f.knockedDown = 0;
  PlaySample("smack7.wav");
  // The landing costs 50 health, floored at 0, with a 400 freeze.
  f.health -= 50;
  if (f.health < 0) f.health = 0;
  fight.hitFreeze = 400;
  engine.timeScale = 0.001;
}

void HandleDefeat() {
  Fighter& f = Current();
  f.deathTimer += engine.rawFrameDelta;
  // The defeat sample plays once, after 120 raw time units. Slow motion lasts until 2000.
  if (f.deathTimer >= 120 && f.deathCried == 0) {
    f.deathCried = 1;
    if (RosterIndex(f.characterId) != 0) PlaySample(rosterTables.defeatSample[f.characterId].View());
  }
  if (f.deathTimer < 2000) {
    engine.timeScale = 0.22;
    fight.hitFreeze = 1000;
  }
  if (f.grabState == 2) f.balance = 2000;
}

void UpdateLostItem() {
  Fighter& f = Current();
  const double dt = engine.frameDelta;
  f.itemX += f.itemVx * dt;
  f.itemY += f.itemVy * dt;
  // The item falls with a speed capped at 1.2 and stops flying once it passes y 550. It spins at
  // 0.4 per time unit in the direction of itemDir.
  f.itemVy += 0.0011 * dt;
  if (f.itemVy >= 1.2) f.itemVy = 1.2;
  if (f.itemY >= 550) f.itemFlying = 0;
  if (f.itemDir == 1) {
    f.itemAngle += 0.4 * dt;
    if (f.itemAngle >= 360) f.itemAngle -= 360;
  } else {
    f.itemAngle -= 0.4 * dt;
    if (f.itemAngle < 0) f.itemAngle += 360;
  }
}
