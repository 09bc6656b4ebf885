/*
 * Resolves the attacks and their effects. ResolveAttack runs the attacker's strike against the
 * opponent's hurt box. It sorts the outcome into a miss, a hit or a block, then applies damage,
 * knock-back, scoring, combo and chain counting and blood. UpdateProjectiles does the same for
 * each thrown object, once per frame. Both read and write the shared fight, fighter and engine
 * state. Both rely on fight.currentPlayer naming the attacker, because ComputeBoxes, Current(),
 * Other() and SpawnBlood read it.
 */
#include "fight/hits.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/sound_names.h"
#include "fight/fight_hooks.h"
#include "fight/fight_settings.h"
#include "fight/fighter.h"
#include "fight/physics.h"

namespace {

// All four edges count as inside, so a point lying exactly on the hurt box border is a touch.
bool InBox(const Fighter& f, double px, double py) {
  return f.bodyLeft <= px && px <= f.bodyRight && f.bodyTop <= py && py <= f.bodyBottom;
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

void PlayImpact(int impactSound) {
  if (const char* name = ImpactSample(impactSound)) PlaySample(name);
}

// A fighter knocked back away from where it looks.
void KnockBack(Fighter& victim, double push) {
  // Facing 1 pushes toward -x. For example, push 100 gives vx -0.5; a push of 0 or less leaves the
  // speed unchanged.
  if (push > 0) victim.vx = victim.facing == 1 ? -0.005 * push : 0.005 * push;
}

// A blocked strike still pushes the blocker away from the attacker.
void BlockPush(Fighter& blocker, const Fighter& attacker, double push) {
  // The direction comes from the two positions, not from facing, and the factor is 0.003 rather
  // than the 0.005 of a hit.
  if (push > 0) blocker.vx = attacker.x >= blocker.x ? -0.003 * push : 0.003 * push;
}

// The victim reels from the hit; a fighter in the air, off balance or out
// of health is thrown into the air. True when it was launched.
bool React(Fighter& victim, double stun) {
  // A ducking victim reels in step -2 and a standing one in step -1. The juggle rules in
  // ResolveAttack tell these two apart.
  victim.step = StartsWith(victim.state.View(), "DUCK") ? -2 : -1;
  victim.state = "HIT";
  victim.stepTimer = stun;
  // The launch overrides the reel set just above: the victim is lifted 20 units, goes to step -3
  // and its step timer becomes 5000.
  if (victim.airborne == 1 || victim.balance >= 100 || victim.health <= 0) {
    victim.y -= 20;
    victim.airborne = 1;
    victim.step = -3;
    victim.stepTimer = 5000;
    // The upward speed is raised to at least 0.45, and a faster upward speed is kept.
    if (!(victim.vy < -0.45)) victim.vy = -0.45;
    return true;
  }
  return false;
}

struct Bonus {
  int count;
  double points;
  const char* sample;
  int below;  // the bonus counts only while comboHits is below this (0: always)
};

void Announce(Fighter& f, const Bonus* bonuses, int n, int count) {
  for (int i = 0; i < n; ++i) {
    const Bonus& b = bonuses[i];
    // A bonus fires only on the exact count. With a nonzero below, it also needs comboHits under
    // that limit. For example, the chain bonus at 4 with below 3 pays only while the combo is 0 to
    // 2.
    if (count != b.count || (b.below > 0 && f.comboHits >= b.below)) continue;
    AddScore(f.score, b.points);
    PlaySample(b.sample);
  }
}

const Bonus kComboBonuses[] = {{4, 2000, "fuck.wav", 0}, {7, 7000, "holyfuck.wav", 0},
                               {10, 25000, "howdidhedothat.wav", 0}};
// The below limits read comboHits after CountCombo has already added this hit, because
// ResolveAttack counts the combo before the chain.
const Bonus kChainBonuses[] = {{4, 500, "insanecombo.wav", 3},       {7, 1000, "ridiclious.wav", 6},
                               {12, 3000, "whatacunt.wav", 11},      {15, 7000, "howdidhedothat.wav", 14},
                               {25, 10000, "tovlaugh.wav", 0}};
const Bonus kProjectileComboBonuses[] = {{5, 2000, "fuck.wav", 0}, {8, 5000, "holyfuck.wav", 0},
                                         {10, 20000, "howdidhedothat.wav", 0}};
const Bonus kProjectileChainBonuses[] = {{5, 500, "insanecombo.wav", 0}, {10, 1000, "ridiclious.wav", 0},
                                         {15, 3000, "whatacunt.wav", 0}};

template <int N>
constexpr int Count(const Bonus (&)[N]) {
  return N;
}

// Combo and chain counting of a counted hit: the combo points grow with the
// cube of the combo, the chain points with the chain.
void CountCombo(Fighter& f, int cap, const Bonus* bonuses, int n) {
  // The cap 0 means no cap. For example, with cap 30 the count stays at 30 however many more hits
  // land.
  f.comboHits += 1;
  if (cap > 0 && f.comboHits > cap) f.comboHits = cap;
  if (f.comboHits > 1) {
    // A combo of 4 gives c = 3 and 50 * 27 = 1350 points, and the bonus table adds its points for
    // 4 on top. The first hit of a combo earns nothing here.
    double c = f.comboHits - 1;
    AddScore(f.score, 50 * c * c * c);
  }
  Announce(f, bonuses, n, f.comboHits);
}

void CountChain(Fighter& f, int cap, double window, const Bonus* bonuses, int n) {
  f.chainHits += 1;
  if (cap > 0 && f.chainHits > cap) f.chainHits = cap;
  // A chain of 5 earns 200 points. Each counted hit restarts chainTimer at the given window.
  if (f.chainHits > 1) AddScore(f.score, 50.0 * (f.chainHits - 1));
  f.chainTimer = window;
  Announce(f, bonuses, n, f.chainHits);
}

// Takes the first drop whose dropFrame is 0, meaning unused. With the pool full, it overwrites a
// random slot below bloodAmount, clamped into the pool.
int BloodSlot() {
  for (int i = 0; i < kBloodCount; ++i)
    if (fight.blood[i].dropFrame == 0) return i;
  int slot = static_cast<int>(std::floor(EffectRnd() * fightSettings.bloodAmount));
  return slot < 0 ? 0 : slot >= kBloodCount ? kBloodCount - 1 : slot;
}

int Int(double v) { return static_cast<int>(std::floor(v)); }

} // namespace

// Rounds the sum to the nearest whole number, then clamps it. For example, 2147483000 + 1000 ends
// at INT32_MAX instead of wrapping.
void AddScore(int32_t& score, double points) {
  double total = std::nearbyint(static_cast<double>(score) + points);
  if (total > INT32_MAX) total = INT32_MAX;
  if (total < INT32_MIN) total = INT32_MIN;
  score = static_cast<int32_t>(total);
}

// The result is 0 for a miss, 1 for a hit and 2 for a block. Later steps can only lower it, except
// the grab overrides and forceHit, which raise it to 1. fight.forceHit is cleared at the end, so a
// forced hit lasts one call.
void ResolveAttack(int hitPose, int& kind, double damage, double stun, double& push, int blood, double& balanceAdd,
                   int impactSound) {
  Fighter& me = Current();
  Fighter& them = Other();
  // Character 1 without its item always strikes with the reach point only.
  if (me.characterId == 1 && me.holdsItem == 0) kind = 2;
  if (them.invulnerable > 0) return;
  // balanceAdd gets a floor of 15 and push a ceiling of 150. Both are written back to the caller.
  if (balanceAdd <= 15) balanceAdd = 15;
  if (push >= 150) push = 150;
  enum { kNormal, kLow, kAir } attackClass = kNormal;
  if (me.state == "LOW_ATTACK") attackClass = kLow;
  if (me.state == "AIR_ATTACK") attackClass = kAir;

  ComputeBoxes(hitPose, fight.currentPlayer);
  const double sx = me.strikeX, sy = me.strikeY, rx = me.reachX, ry = me.reachY;
  // The two inner test points lie a third and two thirds of the way across the box spanned by the
  // strike and reach points.
  const double minX = std::fmin(sx, rx), minY = std::fmin(sy, ry);
  const double w = std::fabs(sx - rx), h = std::fabs(sy - ry);
  double hitX = sx, hitY = sy;
  int result = 0;
  if (kind == 1 || kind >= 3) {
    if (InBox(them, sx, sy) || InBox(them, minX + 0.34 * w, minY + 0.34 * h) ||
        InBox(them, minX + 0.66 * w, minY + 0.66 * h))
      result = 1;
  }
  // A reach point touch also moves the hit point, and so the blood, to the reach point.
  if (kind >= 2 && InBox(them, rx, ry)) {
    result = 1;
    hitX = rx;
    hitY = ry;
  }
  if (fight.forceHit == 1) result = 1;

  const bool meComputer = me.controller == 0;
  const bool themComputer = them.controller == 0;
  if (result == 1) {
    fightHooks.countDuelTouch(me.characterId, them.characterId, meComputer);
    // BLOCK stops everything but low attacks, and BLOCK_LOW stops everything but air attacks.
    if ((them.state == "BLOCK" && attackClass != kLow) || (them.state == "BLOCK_LOW" && attackClass != kAir))
      result = 2;
  }
  if (result == 2) {
    PlaySample("block.wav");
    // The blocked damage only sets the hit freeze; health is not touched. For example, damage 40
    // with blockDefence 0.75 gives a freeze of 30.
    double blocked = damage - damage * them.blockDefence;
    if (blocked < 0) blocked = 0;
    if (fightSettings.balanceGrab == 1) them.throwLockout = 0;
    BlockPush(them, me, push);
    engine.timeScale = 0.003;
    fight.hitFreeze = blocked * 3;
  }

  // touch keeps the raw contact result, so the grab rules below still see a contact that the
  // juggle rules cancelled.
  const int touch = result;
  if (fightSettings.airDamageOn == 0) {
    // With air damage off, a victim in steps -6 to -2 cannot be hurt.
    if (them.step >= -6 && them.step <= -2) result = 0;
  } else if (them.step >= -6) {
    // With air damage on, a reeling victim in step -2 is immune. A victim in steps -4 to -1 can be
    // juggled only while the attacker still has air hits left and time on its air combo timer.
    // Steps -6 and -5 are always immune.
    const bool juggleAllowed = them.step >= -4 && them.step != -2 && me.airHits < fightSettings.maxAirHits &&
                               me.airComboTimer > 0;
    if (!juggleAllowed) result = 0;
  }
  // During a hold, character 2 lands the hit when the held fighter touches a wall or the ground.
  // Characters 5 to 8 always land it.
  if (me.grabState == 1 && them.grabState == 2 && touch != 0) {
    if (me.characterId == 2 && (them.bodyRight >= fight.wallRight || them.bodyLeft <= fight.wallLeft ||
                                them.bodyTop >= kGroundY))
      result = 1;
    if (me.characterId >= 5 && me.characterId <= 8) result = 1;
  }

  if (result == 1) {
    me.airHits += 1;
    me.airComboTimer = fightSettings.maxNumbTime;
    fightHooks.countDuelDamage(me.characterId, them.characterId, meComputer, themComputer, damage);
    PlayImpact(impactSound);
    // The damage is reduced by defence and then scaled by attackPower. For example, damage 40 with
    // defence 0.25 gives dealt 30. That adds 300 + 100 points and a freeze of 180.
    const double dealt = damage - damage * them.defence;
    them.health -= dealt * me.attackPower;
    if (them.health <= 0) them.health = 0;
    AddScore(me.score, dealt * 10);
    AddScore(me.score, 100);
    engine.timeScale = 0.002;
    fight.hitFreeze = dealt * 6;
    if (fightSettings.bloodOn == 1) SpawnBlood(blood, hitX, hitY);
    them.balance += balanceAdd;
    KnockBack(them, push);
    // A launch is worth 250 more points.
    if (React(them, stun)) AddScore(me.score, 250);
    // The combo must be counted before the chain, because the chain bonuses test the updated
    // comboHits.
    CountCombo(me, 30, kComboBonuses, Count(kComboBonuses));
    CountChain(me, 30, 1200, kChainBonuses, Count(kChainBonuses));
    if (fightSettings.balanceGrab == 1) me.throwLockout = 1000;
    const int side = fight.currentPlayer == 2 ? 2 : 1;
    // The victim drops its item only after the attacker's side has won a round and the attacker is
    // on a long chain or combo. The item then flies up and away from where the victim faces.
    if (them.characterId == 1 && them.holdsItem == 1 && fightHooks.roundsWon(side) > 0 &&
        (me.chainHits > 8 || me.comboHits > 4)) {
      them.holdsItem = 0;
      them.itemFlying = 1;
      them.itemVy = -0.55;
      them.itemVx = them.facing == 1 ? -0.33 : 0.33;
      them.itemDir = them.facing;
      them.itemX = them.x;
      them.itemY = them.y - 80;
      them.itemAngle = 0;
    }
  }
  // Both hits and blocks count as landed, and a block gives the defender 100 points.
  if (result == 1 || result == 2) {
    me.hitsLanded += 1;
    if (me.characterId == 1 && me.step == 402) me.multiHitDelay = 150;
  }
  if (result == 2) AddScore(them.score, 100);
  fight.forceHit = 0;
}

// Takes copies, so callers can pass literals and nothing is written back.
void Strike(int hitPose, int kind, double damage, double stun, double push, int blood, double balanceAdd,
            int impactSound) {
  ResolveAttack(hitPose, kind, damage, stun, push, blood, balanceAdd, impactSound);
}

void SpawnProjectile(int hitPose, int point, double speed, int type) {
  int slot = -1;
  // Slots 1 to 6 are searched. When all six are busy, nothing is launched.
  for (int i = 1; i <= 6; ++i) {
    if (fight.projectile[i].type == 0) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return;
  ComputeBoxes(hitPose, fight.currentPlayer);
  const Fighter& me = Current();
  Projectile& p = fight.projectile[slot];
  // Clearing the slot resets bounce, age and sound stage from any earlier projectile.
  p = Projectile{};
  p.x = point == 2 ? me.reachX : me.strikeX;
  p.y = point == 2 ? me.reachY : me.strikeY;
  p.dir = me.facing;
  p.vx = p.dir == 1 ? speed : -speed;
  p.vy = 0;
  p.owner = fight.currentPlayer == 2 ? 2 : 1;
  p.angle = 0;
  p.life = 8000;
  p.type = static_cast<int16_t>(type);
}

// Each projectile resolves against the fighter who did not throw it. Any touch removes the
// projectile, whether it hits, is blocked or is ignored.
void UpdateProjectiles() {
  fighter[1].projectileThreat = 0;
  fighter[2].projectileThreat = 0;
  double damageValue = 0;
  const double dt = engine.frameDelta;
  for (Projectile& p : fight.projectile) {
    if (p.type <= 0) continue;
    const int owner = p.owner == 2 ? 2 : 1;
    const int target = 3 - owner;
    Fighter& them = fighter[target];
    Fighter& thrower = fighter[owner];
    // The threat zone runs 210 units ahead of the target and 40 behind it, by its facing.
    if ((them.facing == 1 && them.x - 40 < p.x && p.x < them.x + 210) ||
        (them.facing != 1 && them.x - 210 < p.x && p.x < them.x + 40))
      them.projectileThreat = 1;
    // attackStrength 2 gives a push of 50, 1 gives 30, and anything else gives 70.
    double push = thrower.attackStrength == 2 ? 50 : thrower.attackStrength == 1 ? 30 : 70;

    p.life -= dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    // Only a bounced knife falls; before the bounce it flies straight.
    if (p.type == 1 && p.bounced == 1) p.vy += 0.0012 * dt;
    p.angle += dt;
    const double wrap = p.type == 1 ? 360 : 180;
    while (p.angle >= wrap) p.angle -= wrap;

    // Another projectile vanishes at a wall. A knife bounces once: it gets 2000 more life, a
    // quarter of its speed and an upward kick, then falls until it hits the ground.
    if ((p.vx > 0 && p.x >= fight.wallRight) || (p.vx < 0 && p.x <= fight.wallLeft)) {
      if (p.type == 2) {
        p.type = 0;
        p.life = 0;
      } else if (p.bounced == 0) {
        p.bounced = 1;
        p.life = 2000;
        p.vx *= 0.25;
        p.vy = -0.6;
        PlaySample("knifewall.wav");
      }
    }
    if (p.y >= kGroundY || p.life <= 0) {
      p.type = 0;
      continue;
    }
    p.age += dt;
    // The knife plays its three flight sounds in order as its age passes 1, 200 and 400.
    if (p.type == 1) {
      static const struct { double age; const char* sample; } kFlight[3] = {
          {1, "swipe3.wav"}, {200, "swipe2.wav"}, {400, "swipe1.wav"}};
      for (int stage = 0; stage < 3; ++stage) {
        if (p.soundStage == stage && p.age >= kFlight[stage].age) {
          p.soundStage = static_cast<int16_t>(stage + 1);
          PlaySample(kFlight[stage].sample);
        }
      }
    }

    // Sets the thrower and target as current player and opponent, so that SpawnBlood's Other()
    // refers to the target.
    fight.currentPlayer = static_cast<int16_t>(owner);
    fight.opponent = static_cast<int16_t>(target);
    if (!InBox(them, p.x, p.y)) continue;
    int result = them.state == "BLOCK" || them.state == "BLOCK_LOW" ? 2 : 1;
    fightHooks.countDuelTouch(thrower.characterId, them.characterId, thrower.controller == 0);
    // A target in push mode 1 takes nothing, but the projectile is still used up.
    if (them.pushMode == 1) result = 0;
    if (result == 2) {
      PlaySample("block.wav");
      damageValue -= damageValue * them.blockDefence;
      if (damageValue < 0) damageValue = 0;
      BlockPush(them, thrower, push);
      engine.timeScale = 0.003;
      fight.hitFreeze = damageValue * 3;
    } else if (result == 1) {
      // A hit always deals 30, less the target's defence, without attackPower.
      damageValue = 30 - 30 * them.defence;
      fightHooks.countDuelDamage(thrower.characterId, them.characterId, thrower.controller == 0,
                                 them.controller == 0, damageValue);
      PlaySample("smack5.wav");
      them.health -= damageValue;
      fight.hitFreeze = damageValue * 6;
      engine.timeScale = 0.002;
      if (fightSettings.bloodOn == 1) SpawnBlood(static_cast<int>(std::nearbyint(damageValue)), p.x, p.y);
      them.balance += 60;
      // The knock-back follows the projectile's travel direction, not the victim's facing.
      if (push > 0) them.vx = p.vx > 0 ? 0.005 * push : -0.005 * push;
      React(them, 300);
      // Cap 0 leaves the thrower's combo and chain uncapped, and its chain window is 1500.
      CountCombo(thrower, 0, kProjectileComboBonuses, Count(kProjectileComboBonuses));
      CountChain(thrower, 0, 1500, kProjectileChainBonuses, Count(kProjectileChainBonuses));
    }
    p.type = 0;
    p.life = 0;
  }
}

void SpawnBlood(int amount, double hitX, double hitY) {
  const int victimFacing = Other().facing;
  // Chunks appear only from amount 50. For example, amount 60 gives 6 chunks, 24 drops and 10
  // splats.
  int chunks = amount >= 50 ? Int(0.2 * (amount - 30)) : 0;
  if (chunks < 1) chunks = 0;
  if (chunks > 11) chunks = 12;
  struct Burst {
    int count;
    int kind;  // 0 drops, 1 chunks, 2 splats
  };
  const Burst bursts[3] = {{Int(0.4 * amount), 0}, {chunks, 1}, {Int(0.15 * amount) + 1, 2}};
  for (const Burst& burst : bursts) {
    for (int n = 0; n < burst.count; ++n) {
      // Each particle is reset and then marked in use by its nonzero dropFrame.
      BloodDrop& d = fight.blood[BloodSlot()];
      d = BloodDrop{};
      d.dropX = hitX + Int(EffectRnd() * 10) - 5;
      d.dropY = hitY + Int(EffectRnd() * 10) - 5;
      d.dropFlip = static_cast<int16_t>(victimFacing);
      switch (burst.kind) {
        case 0:
          d.dropFrame = 1;
          d.dropVx = (Int(EffectRnd() * 100) + 30) * 0.0025;
          d.dropVy = -0.1 - Int(EffectRnd() * 200) * 0.002;
          d.dropLife = 8000;
          d.dropFrameTimer = Int(EffectRnd() * 250) + 100;
          break;
        case 1:
          d.dropFrame = static_cast<int16_t>(Int(EffectRnd() * 4) + 20);
          d.dropVx = (Int(EffectRnd() * 100) + 30) * 0.0015;
          d.dropVy = -0.1 - Int(EffectRnd() * 300) * 0.002;
          d.dropLife = Int(EffectRnd() * 1500) + 1500;
          d.dropFrameTimer = 40;
          break;
        default:
          d.dropFrame = 10;
          d.dropVx = (Int(EffectRnd() * 100) + 100) * 0.0018;
          d.dropVy = -0.1 - Int(EffectRnd() * 200) * 0.002;
          d.dropLife = 2000;
          d.dropFrameTimer = Int(EffectRnd() * 50) + 30;
          break;
      }
      // The splash flies away from where the victim faces.
      if (d.dropFlip == 1) d.dropVx = -d.dropVx;
    }
  }
}
