// MAKO and SHADOW: two fighters on one body and one set of step tables. MAKO
// is a wrestler, SHADOW a ninja; they differ in their numbers (damage, the
// lengths of their special steps, their jumps) and in their poses: each has
// his own stance, crouch, win, suplex and the poses of every attack and
// special (the jump, the reels, the blocks and the falls they share). Their specials:
//   - the throw: button 6 close in while holding toward the opponent lifts him
//     overhead and slams him down, then a somersault back into a jump;
//   - the titoo jump: a down charge, then up with 3 / 2 / 1, is a high
//     somersaulting jump that rebounds off a wall when the stick pushes away
//     from it; 3 / 2 / 1 again during it stamps down and carries on jumping;
//   - the loonga: a down charge, then up with 6 / 5 / 4, winds up on the
//     ground, launches with an uppercut and hammers four strikes in the air.
#include <array>

#include "engine/sound.h"
#include "fight/fight_settings.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::mako;

constexpr int16_t kThrowEntry = 300;
constexpr int16_t kThrowSlam = 306;
constexpr int16_t kSomersault = 602;
constexpr int16_t kTitooEntry = 400;
constexpr int16_t kStampEntry = 450;
constexpr int16_t kLoongaEntry = 500;

// Values by strength are written for strength 3, 2, 1.
struct ByStrength {
  double v[3];
  constexpr double operator[](int strength) const { return v[strength >= 1 && strength <= 3 ? 3 - strength : 2]; }
};

// Step lengths the loonga shortens for a weaker strength.
struct Shortened {
  int16_t step;
  int16_t ms[3];  // strength 3, 2, 1
};

// The poses a fighter's moves show: MAKO's wrestling and SHADOW's ninja
// techniques, each strike reaching as far as the other's of the same button.
struct Look {
  int16_t guard, jab, cross, hayWind, haymaker, kneeUp, kneeStrike, sideKick, roundChamber, roundhouse;
  int16_t crouch, lowJab, lowKickReady, lowKick, sweep, upperLoad, uppercut, uppercutB, risingPalm;
  int16_t jump, airKnee, airPunch, airHammer, airKick, dropkick;
  int16_t stampTuck, stampRaise, stampStomp, titooSpring, flip[7];
  int16_t loongaCoil, loongaWind[5], loongaLaunch, loongaKnee, loongaKick, loongaHammer, loongaSpin, loongaTuck,
      loongaAxe;
  int16_t grab, release, hop, flipOff;
};

constexpr Look kMakoLook = {
    .guard = pose::kGuard, .jab = pose::kJab, .cross = pose::kCross, .hayWind = pose::kHayWind,
    .haymaker = pose::kHaymaker, .kneeUp = pose::kKneeUp, .kneeStrike = pose::kKneeStrike,
    .sideKick = pose::kSideKick, .roundChamber = pose::kRoundChamber, .roundhouse = pose::kRoundhouse,
    .crouch = pose::kCrouch, .lowJab = pose::kLowJab, .lowKickReady = pose::kLowKickReady, .lowKick = pose::kLowKick,
    .sweep = pose::kSweep, .upperLoad = pose::kUpperLoad, .uppercut = pose::kUppercut, .uppercutB = pose::kUppercutB,
    .risingPalm = pose::kRisingPalm,
    .jump = pose::kJump, .airKnee = pose::kAirKnee, .airPunch = pose::kAirPunch, .airHammer = pose::kAirHammer,
    .airKick = pose::kAirKick, .dropkick = pose::kDropkick,
    .stampTuck = pose::kStampTuck, .stampRaise = pose::kStampRaise, .stampStomp = pose::kStampStomp,
    .titooSpring = pose::kTitooSpring,
    .flip = {pose::kFlip1, pose::kFlip2, pose::kFlip3, pose::kFlip4, pose::kFlip5, pose::kFlip6, pose::kFlip7},
    .loongaCoil = pose::kLoongaCoil,
    .loongaWind = {pose::kLoongaWind1, pose::kLoongaWind2, pose::kLoongaWind3, pose::kLoongaWind4, pose::kLoongaWind5},
    .loongaLaunch = pose::kLoongaLaunch, .loongaKnee = pose::kLoongaKnee, .loongaKick = pose::kLoongaKick,
    .loongaHammer = pose::kLoongaHammer, .loongaSpin = pose::kLoongaSpin, .loongaTuck = pose::kLoongaTuck,
    .loongaAxe = pose::kLoongaAxe,
    .grab = pose::kGrab, .release = pose::kRelease, .hop = pose::kHop, .flipOff = pose::kFlipOff,
};

// SHADOW: knife hands, palm heels and spinning kicks; his titoo jump rolls in
// a tight ball; his loonga draws from a kneel and rises in a slash.
constexpr Look kShadowLook = {
    .guard = pose::kShadowGuard, .jab = pose::kShadowJab, .cross = pose::kShadowCross,
    .hayWind = pose::kShadowSpinChamber, .haymaker = pose::kShadowBackhand, .kneeUp = pose::kShadowChamber,
    .kneeStrike = pose::kShadowKnee, .sideKick = pose::kShadowSideKick, .roundChamber = pose::kShadowSpinChamber,
    .roundhouse = pose::kShadowHook,
    .crouch = pose::kShadowCrouch, .lowJab = pose::kShadowLowJab, .lowKickReady = pose::kShadowCrouch,
    .lowKick = pose::kShadowLowKick, .sweep = pose::kShadowSlide, .upperLoad = pose::kShadowCrouch,
    .uppercut = pose::kShadowUppercut, .uppercutB = pose::kShadowUppercutB, .risingPalm = pose::kShadowThrust,
    .jump = pose::kJump, .airKnee = pose::kShadowAirKnee, .airPunch = pose::kShadowAirPunch,
    .airHammer = pose::kShadowAirHammer, .airKick = pose::kShadowAirKick, .dropkick = pose::kShadowSplitKick,
    .stampTuck = pose::kShadowTuck, .stampRaise = pose::kShadowStampRaise, .stampStomp = pose::kShadowStampStomp,
    .titooSpring = pose::kShadowSpring,
    .flip = {pose::kShadowBall1, pose::kShadowBall2, pose::kShadowBall3, pose::kShadowBall4, pose::kShadowBall1,
             pose::kShadowBall2, pose::kShadowBall3},
    .loongaCoil = pose::kShadowCrouch,
    .loongaWind = {pose::kShadowDraw1, pose::kShadowDraw1, pose::kShadowDraw2, pose::kShadowDraw2,
                   pose::kShadowDraw2},
    .loongaLaunch = pose::kShadowRise, .loongaKnee = pose::kShadowAirKnee, .loongaKick = pose::kShadowAirKick,
    .loongaHammer = pose::kShadowAirHammer, .loongaSpin = pose::kShadowAirSpin, .loongaTuck = pose::kShadowTuck,
    .loongaAxe = pose::kShadowAxe,
    .grab = pose::kShadowGrab, .release = pose::kShadowGuard, .hop = pose::kShadowCrouch,
    .flipOff = pose::kShadowBall2,
};

// Everything in which the two differ.
struct Tuning {
  const Look* look;
  // Normal attacks: damage of each strike.
  double stand1, stand2, stand3a, stand3b, stand4, stand5, stand6;
  double crouch1, crouch2, crouch3, crouch4, crouch5, crouch6a, crouch6b, crouch6c;
  double jump1, jump2, jump3, jump4, jump5, jump6;
  // The throw: the poses of the lift (steps 302..306), the lengths of steps
  // 301..309 and of the somersault's first step, the slam, the hop's rise.
  int16_t lift[5];
  int16_t throwTimes[9];
  int16_t somersaultFirst;
  double slamDamage, slamStun, slamPush;
  double throwRise;
  // The titoo jump: the length of its somersault steps, its rise in the
  // jump (and off a wall).
  int16_t titooStep;
  ByStrength titooRise;
  // The stamp: lengths of 451..455 and of the jump step it hands back to,
  // the stamp's first strike and its lingering one.
  int16_t stampTimes[5];
  int16_t stampBack;
  double stampFirst;
  ByStrength stampDamage;
  // The loonga: lengths of 501..507 and 514 (at full strength, the others
  // below), damage and rise by strength.
  int16_t loongaWind[7];
  int16_t loongaRecover;
  Shortened loongaShort[6];
  ByStrength loongaDamage;
  ByStrength loongaRise;
};

constexpr Tuning kMako = {
    .look = &kMakoLook,
    .stand1 = 10, .stand2 = 20, .stand3a = 7, .stand3b = 26, .stand4 = 10, .stand5 = 22, .stand6 = 27,
    .crouch1 = 12, .crouch2 = 20, .crouch3 = 27, .crouch4 = 12, .crouch5 = 22,
    .crouch6a = 34, .crouch6b = 32, .crouch6c = 30,
    .jump1 = 14, .jump2 = 25, .jump3 = 30, .jump4 = 14, .jump5 = 22, .jump6 = 30,
    .lift = {pose::kLift1, pose::kLift2, pose::kLift3, pose::kLift4, pose::kSlam},
    .throwTimes = {70, 110, 110, 120, 135, 150, 130, 120, 90},
    .somersaultFirst = 80,
    .slamDamage = 43, .slamStun = 300, .slamPush = 50,
    .throwRise = 0.9,
    .titooStep = 40,
    .titooRise = {{0.8, 0.7, 0.6}},
    .stampTimes = {40, 40, 370, 250, 40},
    .stampBack = 30,
    .stampFirst = 18,
    .stampDamage = {{44, 38, 32}},
    .loongaWind = {30, 40, 40, 40, 40, 40, 90},
    .loongaRecover = 50,
    .loongaShort = {{508, {80, 60, 40}}, {509, {170, 120, 70}}, {510, {90, 70, 50}}, {511, {50, 45, 35}},
                    {512, {50, 45, 35}}, {513, {140, 100, 60}}},
    .loongaDamage = {{45, 40, 35}},
    .loongaRise = {{0.91, 0.725, 0.55}},
};

constexpr Tuning kShadow = {
    .look = &kShadowLook,
    .stand1 = 13, .stand2 = 22, .stand3a = 12, .stand3b = 33, .stand4 = 13, .stand5 = 25, .stand6 = 30,
    .crouch1 = 15, .crouch2 = 23, .crouch3 = 30, .crouch4 = 15, .crouch5 = 23,
    .crouch6a = 37, .crouch6b = 35, .crouch6c = 33,
    .jump1 = 15, .jump2 = 27, .jump3 = 32, .jump4 = 16, .jump5 = 24, .jump6 = 32,
    .lift = {pose::kShadowLift, pose::kShadowLift, pose::kShadowHeave, pose::kShadowTop, pose::kShadowSlam},
    .throwTimes = {90, 140, 140, 150, 165, 220, 150, 130, 100},
    .somersaultFirst = 90,
    .slamDamage = 53, .slamStun = 350, .slamPush = 80,
    .throwRise = 0.7,
    .titooStep = 60,
    .titooRise = {{1.0, 0.8, 0.65}},
    .stampTimes = {50, 50, 380, 250, 60},
    .stampBack = 40,
    .stampFirst = 23,
    .stampDamage = {{55, 49, 45}},
    .loongaWind = {40, 50, 50, 50, 60, 70, 100},
    .loongaRecover = 70,
    .loongaShort = {{508, {100, 70, 50}}, {509, {180, 130, 80}}, {510, {100, 80, 55}}, {511, {70, 55, 45}},
                    {512, {60, 55, 45}}, {513, {140, 110, 65}}},
    .loongaDamage = {{36, 32, 28}},
    .loongaRise = {{1.01, 0.84, 0.63}},
};

const Tuning& TuningOf(const MoveRun& run) { return run.def.characterId == 8 ? kShadow : kMako; }

constexpr StrikeDef ByStrengthHit(StrikeDef s, const ByStrength& d) {
  s.damage = d.v[0];
  for (int i = 0; i < 3; ++i) s.byStrength[i] = d.v[i];
  return s;
}

// ---- Code of the special steps ----------------------------------------------------------

// Both sides' hold ends.
void Release(MoveRun& run) {
  if (run.me.grabState == 1 && run.them.grabState == 2) run.them.grabState = 0;
  run.me.grabState = 0;
}

void TakeOff(MoveRun& run, double rise) {
  fight.jumpSpeed = rise;
  run.me.vy = -rise;
  run.me.airborne = 1;
  run.me.y -= 5;
}

void ThrowHop(MoveRun& run) { TakeOff(run, fight.jumpSpeed); }
void SomersaultBack(MoveRun& run) { run.me.travelDir = 1; }
void HalveSpeed(MoveRun& run) { run.me.vx *= 0.5; }
void LoongaLaunch(MoveRun& run) { TakeOff(run, TuningOf(run).loongaRise[run.me.attackStrength]); }

// A weaker loonga runs its air strikes faster.
void LoongaPace(MoveRun& run) {
  for (const Shortened& s : TuningOf(run).loongaShort)
    if (s.step == run.next) {
      const int strength = run.me.attackStrength;
      run.timer = s.ms[strength >= 1 && strength <= 3 ? 3 - strength : 2];
    }
}

// ---- The tables -----------------------------------------------------------------------

constexpr int kMoveCount = 23;

constexpr std::array<MoveDef, kMoveCount> Moves(const Tuning& t) {
  const Look& p = *t.look;
  const int16_t* l = t.lift;
  const int16_t* tt = t.throwTimes;
  const int16_t ts = t.titooStep;
  const int16_t* st = t.stampTimes;
  const int16_t* lw = t.loongaWind;
  // The loonga's strikes after the launch, each with the strength's damage.
  const StrikeDef air1 = ByStrengthHit(Hit(p.loongaKnee, 0, 120, 50, 19, 10, 5), t.loongaDamage);
  const StrikeDef air2 = ByStrengthHit(Hit(p.loongaKick, 0, 120, 50, 19, 10, 5), t.loongaDamage);
  const StrikeDef air3 = ByStrengthHit(Hit(p.loongaHammer, 0, 120, 40, 19, 20, 5), t.loongaDamage);
  const StrikeDef air4 = ByStrengthHit(Hit(p.loongaSpin, 0, 120, 30, 19, 60, 5), t.loongaDamage);
  StrikeDef slam = Hit(pose::kSlam, t.slamDamage, t.slamStun, t.slamPush, 50, 130, 6);
  return {{
      // ---- standing
      {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 7,
       .sound = "swipe5.wav",
       .poses = {p.guard, p.roundChamber, p.roundChamber, p.roundhouse, p.roundhouse,
                 p.roundChamber, p.guard},
       .times = {40, 60, 90, 120, 90, 80},
       .notes = {{.step = 53, .strike = Hit(p.roundhouse, t.stand6, 290, 70, 40, 20, 5), .flags = kAttackFlag}},
       .open = 55, .end = {kStand, 1, 65}},
      {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 60, .steps = 5,
       .sound = "swipe3.wav", .poses = {p.guard, p.kneeUp, p.kneeUp, p.sideKick, p.kneeUp},
       .times = {45, 50, 80, 100},
       .notes = {{.step = 63, .strike = Hit(p.sideKick, t.stand5, 280, 40, 28, 10, 3), .flags = kAttackFlag}},
       .open = 64, .end = {kStand, 1, 120}},
      {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 4,
       .sound = "swipe2.wav", .poses = {p.guard, p.kneeUp, p.kneeStrike, p.kneeUp},
       .times = {60, 110, 100},
       .notes = {{.step = 72, .strike = Hit(p.kneeStrike, t.stand4, 130, 60, 15, 50, 2), .flags = kAttackFlag}},
       .open = 73, .end = {kStand, 1, 120}},
      {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 80, .steps = 8,
       .sound = "swipe5.wav",
       .poses = {p.guard, p.guard, p.jab, p.hayWind, p.hayWind, p.haymaker,
                 p.haymaker, p.guard},
       .times = {40, 50, 70, 60, 90, 80, 90},
       .notes = {{.step = 82, .strike = Hit(p.jab, t.stand3a, 110, 20, 10, 10, 1)},
                 {.step = 85, .strike = Hit(p.haymaker, t.stand3b, 200, 90, 38, 40, 5), .flags = kAttackFlag}},
       .open = 87, .end = {kStand, 1, 120}},
      {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 90, .steps = 6,
       .sound = "swipe5.wav",
       .poses = {p.guard, p.guard, p.jab, p.cross, p.cross, p.guard},
       .times = {40, 45, 60, 60, 60},
       .notes = {{.step = 93, .strike = Hit(p.cross, t.stand2, 140, 40, 25, 16, 3), .flags = kAttackFlag}},
       .open = 95, .end = {kStand, 1, 110}},
      {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 100, .steps = 4,
       .sound = "swipe5.wav", .poses = {p.guard, p.guard, p.jab, p.guard},
       .times = {40, 50, 60},
       .notes = {{.step = 102, .strike = Hit(p.jab, t.stand1, 120, 30, 14, 10, 2), .flags = kAttackFlag}},
       .open = 103, .end = {kStand, 1, 90}},
      // ---- crouching
      {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 140, .steps = 9,
       .sound = "swipe6.wav",
       .poses = {p.upperLoad, p.upperLoad, p.uppercut, p.upperLoad, p.uppercutB,
                 p.upperLoad, p.uppercut, p.uppercut, p.upperLoad},
       .times = {40, 50, 60, 50, 60, 60, 120, 100},
       .notes = {{.step = 142, .strike = Hit(p.uppercut, t.crouch6a, 200, 40, 30, 30, 4)},
                 {.step = 144, .strike = Hit(p.uppercutB, t.crouch6b, 200, 40, 30, 30, 4)},
                 {.step = 146, .strike = Hit(p.uppercut, t.crouch6c, 400, 100, 45, 120, 5),
                  .flags = kAttackFlag}},
       .open = 148, .end = {kDuck, 21, 120}},
      {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 160, .steps = 5,
       .sound = "swipe4.wav",
       .poses = {p.upperLoad, p.upperLoad, p.risingPalm, p.risingPalm, p.upperLoad},
       .times = {50, 80, 90, 80},
       .notes = {{.step = 162, .strike = Hit(p.risingPalm, t.crouch5, 240, 30, 23, 14, 4), .flags = kAttackFlag}},
       .open = 164, .end = {kDuck, 21, 120}},
      {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 170, .steps = 4,
       .sound = "swipe3.wav", .poses = {p.crouch, p.crouch, p.lowJab, p.crouch},
       .times = {30, 50, 70},
       .notes = {{.step = 172, .strike = Hit(p.lowJab, t.crouch4, 150, 20, 12, 7, 2), .flags = kAttackFlag}},
       .open = 173, .end = {kDuck, 21, 120}},
      {.name = "crouch 3", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 110, .steps = 6,
       .sound = "swipe4.wav",
       .poses = {p.lowKickReady, p.lowKickReady, p.lowKick, p.sweep, p.sweep,
                 p.lowKickReady},
       .times = {50, 60, 120, 110, 90},
       .notes = {{.step = 113, .strike = Hit(p.sweep, t.crouch3, 275, 60, 24, 110, 4), .flags = kAttackFlag}},
       .open = 115, .end = {kDuck, 21, 120}},
      {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 120, .steps = 5,
       .sound = "swipe3.wav",
       .poses = {p.lowKickReady, p.lowKickReady, p.lowKick, p.lowKick, p.lowKickReady},
       .times = {50, 80, 80, 80},
       .notes = {{.step = 122, .strike = Hit(p.lowKick, t.crouch2, 210, 35, 18, 30, 3), .flags = kAttackFlag}},
       .open = 124, .end = {kDuck, 21, 120}},
      {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 130, .steps = 5,
       .sound = "swipe2.wav", .poses = {p.crouch, p.crouch, p.lowJab, p.lowJab, p.crouch},
       .times = {40, 50, 60, 80},
       .notes = {{.step = 132, .strike = Hit(p.lowJab, t.crouch1, 180, 20, 12, 7, 2), .flags = kAttackFlag}},
       .open = 134, .end = {kDuck, 21, 120}},
      // ---- in the air
      {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 200, .steps = 4,
       .sound = "swipe4.wav", .poses = {p.jump, p.jump, p.airHammer, p.jump},
       .times = {100, 140, 130},
       .notes = {{.step = 202, .strike = Hit(p.airHammer, t.jump3, 300, 90, 40, 25, 5), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 210, .steps = 4,
       .sound = "swipe3.wav", .poses = {p.jump, p.jump, p.airPunch, p.jump},
       .times = {80, 110, 100},
       .notes = {{.step = 212, .strike = Hit(p.airPunch, t.jump2, 250, 65, 34, 15, 4), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 220, .steps = 4,
       .sound = "swipe2.wav", .poses = {p.jump, p.jump, p.airKnee, p.jump},
       .times = {50, 80, 90},
       .notes = {{.step = 222, .strike = Hit(p.airKnee, t.jump1, 200, 40, 17, 7, 3), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 230, .steps = 6,
       .sound = "swipe5.wav",
       .poses = {p.jump, p.stampTuck, p.stampTuck, p.dropkick, p.dropkick, p.stampTuck},
       .times = {70, 60, 200, 130, 100},
       .notes = {{.step = 233, .strike = Hit(p.dropkick, t.jump6, 350, 70, 40, 25, 5), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 240, .steps = 4,
       .sound = "swipe4.wav", .poses = {p.jump, p.stampTuck, p.airKick, p.jump},
       .times = {60, 120, 100},
       .notes = {{.step = 242, .strike = Hit(p.airKick, t.jump5, 280, 60, 30, 15, 4), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 250, .steps = 4,
       .sound = "swipe3.wav", .poses = {p.jump, p.jump, p.airKick, p.jump},
       .times = {40, 100, 80},
       .notes = {{.step = 252, .strike = Hit(p.airKick, t.jump4, 190, 40, 17, 12, 3), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      // ---- the throw: grab, lift overhead, slam, let go and somersault away
      {.name = "throw", .notation = "toward + 6, close", .option = "THROW", .entry = kThrowEntry, .steps = 10,
       .sound = "swipe5.wav",
       .poses = {p.grab, p.grab, l[0], l[1], l[2], l[3], l[4], p.release, p.hop, p.flipOff},
       .times = {tt[0], tt[1], tt[2], tt[3], tt[4], tt[5], tt[6], tt[7], tt[8]},
       .notes = {{.step = 301, .sound = "makosuplex.wav"},
                 {.step = kThrowSlam, .strike = slam, .flags = uint8_t{kAttackFlag + kForceHit}},
                 {.step = 307, .onEnter = Release},
                 {.step = 308, .onEnter = ThrowHop},
                 {.step = 309, .word = kAirAttack}},
       .end = {kJump, kSomersault, t.somersaultFirst}},
      {.name = "throw somersault", .notation = "(after the throw)", .entry = kSomersault, .steps = 8,
       .poses = {p.flip[0], p.flip[1], p.flip[2], p.flip[3], p.flip[4], p.flip[5], p.flip[6],
                 p.jump},
       .times = {40, 40, 40, 40, 40, 40, 40},
       .notes = {{.step = kSomersault, .during = SomersaultBack}},
       .end = {kJump, 12, 40}},
      // ---- the titoo jump, its somersault repeating until the landing
      {.name = "titoo jump", .notation = "down-charge, up + 3/2/1", .option = "SPECIAL TITOOJUMP INTO",
       .entry = kTitooEntry, .steps = 9, .sound = "swipe3.wav",
       .poses = {p.titooSpring, p.titooSpring, p.flip[0], p.flip[1], p.flip[2], p.flip[3],
                 p.flip[4], p.flip[5], p.flip[6]},
       .times = {20, ts, ts, ts, ts, ts, ts, ts},
       .notes = {},
       .end = {kKeep, 401, ts}},
      {.name = "titoo stamp", .notation = "3/2/1 in the titoo jump", .option = "SPECIAL TITOO STAMP",
       .entry = kStampEntry, .steps = 6, .sound = "swipe5.wav",
       .poses = {p.stampTuck, p.stampTuck, p.stampRaise, p.stampStomp, p.stampRaise,
                 p.stampTuck},
       .times = {st[0], st[1], st[2], st[3], st[4]},
       .notes = {{.step = 451, .onEnter = HalveSpeed},
                 {.step = 452, .strike = Hit(p.stampRaise, t.stampFirst, 300, 20, 30, 15, 6)},
                 {.step = 453, .strike = ByStrengthHit(Hit(p.stampStomp, 0, 450, 30, 50, 30, 6), t.stampDamage),
                  .flags = uint8_t{kLinger + kAttackFlag}}},
       .end = {kJump, 401, t.stampBack}},
      // ---- the loonga: wind-up on the ground, launch, four strikes in the air
      {.name = "loonga", .notation = "down-charge, up + 6/5/4", .option = "SPECIAL LOONGA", .entry = kLoongaEntry,
       .steps = 16, .sound = "swipe3.wav",
       .poses = {p.loongaCoil, p.loongaCoil, p.loongaWind[0], p.loongaWind[1], p.loongaWind[2],
                 p.loongaWind[3], p.loongaWind[4], p.loongaLaunch, p.loongaKnee, p.loongaKick,
                 p.loongaHammer, p.loongaSpin, p.loongaTuck, p.loongaAxe, p.loongaTuck,
                 p.jump},
       .times = {lw[0], lw[1], lw[2], lw[3], lw[4], lw[5], lw[6], t.loongaShort[0].ms[0], t.loongaShort[1].ms[0],
                 t.loongaShort[2].ms[0], t.loongaShort[3].ms[0], t.loongaShort[4].ms[0], t.loongaShort[5].ms[0],
                 t.loongaRecover, 300},
       .notes = {{.step = 507,
                  .strike = ByStrengthHit(Hit(p.loongaLaunch, 0, 150, 510, 19, 20, 5), t.loongaDamage),
                  .onEnter = LoongaLaunch},
                 {.step = 508, .strike = air1, .onEnter = LoongaPace},
                 {.step = 509, .strike = air2, .onEnter = LoongaPace},
                 {.step = 510, .strike = air3, .onEnter = LoongaPace},
                 {.step = 511, .strike = air4, .onEnter = LoongaPace},
                 {.step = 512, .onEnter = LoongaPace},
                 {.step = 513,
                  .strike = ByStrengthHit(Hit(p.loongaAxe, 0, 350, 120, 43, 40, 5), t.loongaDamage),
                  .flags = kLinger, .onEnter = LoongaPace},
                 {.step = 514, .flags = kAttackFlag, .word = kJump}},
       .end = {kJump, 12, 90}},
  }};
}

constexpr std::array<MoveDef, kMoveCount> kMakoMoves = Moves(kMako);
constexpr std::array<MoveDef, kMoveCount> kShadowMoves = Moves(kShadow);

// ---- Inputs and per-frame rules -------------------------------------------------------

bool InTitoo(int step) { return step >= kTitooEntry && step <= 408; }

// Jumps within the specials rise at the special's own speed.
void Adjust(MoveRun& run) {
  const int step = run.me.step;
  if (step >= 300 && step <= 349) fight.jumpSpeed = TuningOf(run).throwRise;
  if (step >= 400 && step <= 499) fight.jumpSpeed = TuningOf(run).titooRise[run.me.attackStrength];
}

// The throw starts standing, button 6 pressed while holding toward the
// opponent, with the own strike point inside its hurt box, the opponent free
// to be pushed (not held, not knocked down) and no throw lockout running.
bool CanThrow(const MoveRun& run) {
  const Fighter& me = run.me;
  const Fighter& them = run.them;
  return WordIs(run, kStand) && Pressed(6) && HoldingToward(run) && them.pushMode == 0 && me.grabState == 0 &&
         them.grabState == 0 && !(fightSettings.balanceGrab == 1 && me.throwLockout > 0) && me.strikeX >= them.bodyLeft &&
         me.strikeX <= them.bodyRight && me.strikeY >= them.bodyTop && me.strikeY <= them.bodyBottom;
}

void StartThrow(MoveRun& run) {
  StartMove(run, kThrowEntry, kAttack);
  run.me.grabState = 1;
  run.them.grabState = 2;
  run.them.state = WordText(kSuplexGrabbed);
  run.them.vx = run.them.vy = 0;
}

void StartTitoo(MoveRun& run, int strength) {
  Fighter& me = run.me;
  StartMove(run, kTitooEntry, kAirAttack);
  me.attackStrength = static_cast<int16_t>(strength);
  me.holdDown = 0;
  static const ByStrength kRise = {{1.15, 1.0, 0.85}};
  TakeOff(run, kRise[strength]);
  me.travelDir = 1;
  if (me.x <= run.them.x && fight.cmdX < 0) me.facing = 0;
  if (me.x >= run.them.x && fight.cmdX > 0) me.facing = 1;
  // The jump carries the fighter the way it now faces: toward the opponent,
  // or away when the stick held away.
  me.vx = me.facing == 1 ? fight.maxSpeedX : -fight.maxSpeedX;
}

void Specials(MoveRun& run) {
  Fighter& me = run.me;
  if (InTitoo(run.step)) {
    if (const int strength = StrengthFrom(3, 2, 1)) {
      StartMove(run, kStampEntry, kAirAttack);
      me.attackStrength = static_cast<int16_t>(strength);
      return;
    }
  }
  const bool charged = DownCharge(run);
  if (charged && (WordIs(run, kLowAttack) || WordIs(run, kDuck) || WordIs(run, kJump) || WordIs(run, kStand) ||
                  WordIs(run, kPrejump))) {
    if (const int strength = StrengthFrom(3, 2, 1)) {
      StartTitoo(run, strength);
      return;
    }
  }
  if (charged && (WordIs(run, kLowAttack) || WordIs(run, kDuck) || WordIs(run, kStand) || WordIs(run, kPrejump))) {
    if (const int strength = StrengthFrom(6, 5, 4)) {
      StartMove(run, kLoongaEntry, kAirAttack);
      me.attackStrength = static_cast<int16_t>(strength);
      me.holdDown = 0;
      return;
    }
  }
  if (CanThrow(run)) StartThrow(run);
}

void PerFrame(MoveRun& run) {
  Fighter& me = run.me;
  // A wall jump: in the titoo jump, touching a wall with the stick pushed away
  // from it springs off it again.
  if (InTitoo(run.step) && fight.cmdX != 0) {
    const int away = me.wallContact == 1 && fight.cmdX >= 2 ? 1 : me.wallContact == 2 && fight.cmdX < -1 ? -1 : 0;
    if (away != 0) {
      me.facing = away == 1 ? 1 : 0;
      me.vy = -fight.jumpSpeed;
      me.vx = away * fight.maxSpeedX;
      PlaySample("swipe2.wav");
    }
  }
  // A hold lasts only while the lift runs: whatever else stops it (a hit, the
  // round's end, the winner's pose) lets the opponent go.
  if (me.grabState == 1 && !(run.next >= kThrowEntry && run.next <= kThrowSlam)) Release(run);
}

// The computer's specials. In the titoo jump nothing else is on offer: the
// stamp, once the opponent is right below. From a down charge on the ground:
// the titoo jump away when the opponent presses in and there is room
// behind, else toward an opponent 120 to 400 px off (the strong jump flies
// farthest); and the loonga close in. Now and then, and whenever the opponent lies open.
void ComputerSpecials(const ComputerView& view) {
  const int16_t copies = view.me.aiWeightSpecial;
  if (InTitoo(view.me.step)) {
    if (view.distance <= 60 && view.height < -50)
      AddComputerOption("SPECIAL TITOO STAMP", view.StrengthButton(1, 2, 3, 20, 40), 1, 100, copies);
    return;
  }
  if (view.myClass == 1 || !view.Charged() || !view.InState("STAND", "DUCK", "LOW_ATTACK", "PREJUMP")) return;
  const double time = view.ChargeTime(160);
  if (view.PressedBy(130, 250)) {
    if (view.spaceBehind >= 200 && view.Now(0.004)) AddComputerOption("SPECIAL TITOOJUMP AWAY", 3, 1, time, copies);
  } else if (view.distance >= 120 && view.distance <= 400 && view.Now(0.003, view.Opening(400))) {
    AddComputerOption("SPECIAL TITOOJUMP INTO", view.StrengthButton(1, 2, 3, 200, 300), 1, time, copies);
  }
  if (view.distance <= 110 && view.theirClass != 1 && view.Now(0.003, view.Opening(110)))
    AddComputerOption("SPECIAL LOONGA", view.StrengthButton(4, 5, 6, 60, 90), 1, time, copies);
}

// The jump, the reels, the blocks and the falls are the same numbers for
// both; the stance, the crouch and the win are each one's own.
constexpr CommonPoses SharedPoses(int16_t stand, int16_t breath, int16_t win, int16_t crouch) {
  return {.stand = {stand, breath, stand, breath, crouch},
          .prejump = crouch, .takeoff = crouch, .jump = pose::kJump, .land = crouch,
          .duck = {crouch, crouch, crouch},
          .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
          .down = pose::kDown, .rising = pose::kGettingUp,
          .block = pose::kBlock, .blockLow = pose::kBlockLow,
          .win = {stand, win, stand, pose::kWinRoar, pose::kWinRoar},
          .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed};
}

} // namespace

const FighterDef kMakoFighter = {
    .characterId = 7,
    .physics = {0.3, 0.0025, 2.3, 0.0007, 0, 0.006, 0.97},
    .caps = {-1, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = SharedPoses(pose::kMakoStand, pose::kMakoBreath, pose::kMakoWin, pose::kCrouch),
    .moves = kMakoMoves.data(),
    .moveCount = kMoveCount,
    .adjust = Adjust,
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 110, .button = 3, .counter = {1, 4}, .throws = true},
};

const FighterDef kShadowFighter = {
    .characterId = 8,
    .physics = {0.35, 0.0025, 2.3, 0.00055, 0, 0.008, 0.92},
    .caps = {-1, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = SharedPoses(pose::kShadowStand, pose::kShadowBreath, pose::kShadowWin, pose::kShadowCrouch),
    .moves = kShadowMoves.data(),
    .moveCount = kMoveCount,
    .adjust = Adjust,
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 110, .button = 3, .counter = {1, 4}, .throws = true},
};
