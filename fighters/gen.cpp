// GEN: a temple fighter with fast hands and a rising charge flurry. Hold
// down, then up with a punch button: he springs up and hangs in the air
// hammering out six alternating fists.
#include "engine/input.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::gen;

// Entry step of the charge flurry, whose 24 steps run 400 to 423. Specials starts the move here,
// and PerFrame holds the fighter aloft only on steps 400 to 418. The last strike sits on 418, so
// the spin-out, roll and landing steps 419 to 423 are no longer held by PerFrame. No other move in
// kMoves uses steps in the 400s, so PerFrame's step test only ever matches this move.
constexpr int16_t kFlurryEntry = 400;

// Flurry strikes, alternating push: the first (out of the spring) carries no
// damage, the other five 35 / 30 / 26 by strength.
constexpr StrikeDef FlurryHit(int16_t pose, double push, bool first = false) {
  // The base damage is 0. ReadFrameData's StrikeDamage uses it only when byStrength[0] is also 0,
  // so the opening hit (first = true) keeps all three strengths at 0 and adds nothing to the
  // move's damage. The later arguments follow the order hyker.cpp's Strike passes them: stun 300,
  // the given push, blood 34, balance 20, impact 5.
  StrikeDef s = Hit(pose, 0, 300, push, 34, 20, 5);
  // ReadFrameData sums byStrength[0] as the damage, which the header reads as strength 3. So the
  // five damaging hits at steps 406, 409, 412, 415 and 418 count as 5 × 35 = 175 there. Their push
  // alternates: -70 on hooks and 70 on palms.
  if (!first) s.byStrength[0] = 35, s.byStrength[1] = 30, s.byStrength[2] = 26;
  return s;
}

// Each move owns steps entry to entry + steps - 1, and none of the ranges here overlap (for
// example stand 6 is 50–61, stand 5 is 63–68, the palm chain is 80–87). This matters because
// framedata.cpp's MoveOfStep returns the first move holding a step. Each times list has one entry
// fewer than its poses. The chain windows 66–67 and 86–87 lie inside stand 5 and the palm chain.
// Jumps and the flurry end in kJump, which makes ReadFrameData leave their advantage unknown.
const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 12,
     .sound = "swipe5.wav",
     .poses = {pose::kHookReady, pose::kHookReady, pose::kHookLift, pose::kHookRise, pose::kHookHigh, pose::kHookSwing,
               pose::kHighHook, pose::kHookSwing, pose::kHookHigh, pose::kHookRise, pose::kHookLift,
               pose::kHookReady},
     .times = {30, 30, 30, 80, 90, 190, 90, 85, 80, 75, 70},
     .notes = {{.step = 56, .strike = Hit(pose::kHighHook, 33, 290, 70, 45, 20, 5), .flags = kAttackFlag}},
     .open = 59, .end = {kStand, 1, 65}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 63, .steps = 6,
     .sound = "swipe3.wav",
     .poses = {pose::kRoundChamber, pose::kRoundChamber, pose::kRoundSwing, pose::kRoundhouse, pose::kRoundSwing,
               pose::kRoundChamber},
     .times = {45, 45, 60, 70, 120},
     .notes = {{.step = 66, .strike = Hit(pose::kRoundhouse, 21, 280, 2, 28, 5, 3), .flags = kAttackFlag}},
     .open = 67, .end = {kStand, 1, 120}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 4,
     .sound = "swipe2.wav",
     .poses = {pose::kKneeUp, pose::kKneeUp, pose::kPushKick, pose::kKneeUp},
     .times = {70, 115, 100},
     .notes = {{.step = 72, .strike = Hit(pose::kPushKick, 18, 130, 60, 15, 50, 2), .flags = kAttackFlag}},
     .open = 73, .end = {kStand, 1, 120}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 110, .steps = 10,
     .sound = "swipe5.wav",
     .poses = {pose::kPunchReady, pose::kPunchReady, pose::kPunchDraw, pose::kPunchThrow, pose::kPunchThrow,
               pose::kLungePunch, pose::kPunchThrow, pose::kPunchThrow, pose::kPunchDraw, pose::kPunchReady},
     .times = {50, 45, 40, 40, 80, 70, 60, 50, 120},
     .notes = {{.step = 115, .strike = Hit(pose::kLungePunch, 29, 160, 80, 41, 30, 5), .flags = kAttackFlag}},
     .open = 116, .end = {kStand, 1, 120}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 100, .steps = 10,
     .sound = "swipe5.wav",
     .poses = {pose::kPunchReady, pose::kPunchReady, pose::kPunchDraw, pose::kPunchThrow, pose::kJab, pose::kCross,
               pose::kJab, pose::kPunchThrow, pose::kPunchDraw, pose::kPunchReady},
     .times = {40, 45, 50, 50, 60, 60, 50, 45, 40},
     .notes = {{.step = 105, .strike = Hit(pose::kCross, 25, 140, 40, 25, 16, 3), .flags = kAttackFlag}},
     .open = 106, .end = {kStand, 1, 110}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 90, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {pose::kPunchReady, pose::kPunchReady, pose::kPunchDraw, pose::kPunchThrow, pose::kJab,
               pose::kPunchThrow, pose::kPunchDraw, pose::kPunchReady},
     .times = {40, 40, 40, 50, 40, 40, 40},
     .notes = {{.step = 94, .strike = Hit(pose::kJab, 22, 120, 50, 21, 15, 2), .flags = kAttackFlag}},
     .open = 95, .end = {kStand, 1, 90}},
    // ---- chains: stand 5 into a palm strike, and that into a spinning hook kick
    {.name = "palm chain", .notation = "5 during stand 5", .input = {Stance::kChain, 5, 66, 67, kKeep, kAttack},
     .entry = 80, .steps = 8, .sound = "swipe5.wav",
     .poses = {pose::kSpin, pose::kSpin, pose::kSpinChamber, pose::kBackKickOut, pose::kBackKick, pose::kBackKickOut,
               pose::kSpinChamber, pose::kSpin},
     .times = {35, 35, 35, 60, 40, 45, 280},
     .notes = {{.step = 84, .strike = Hit(pose::kBackKick, 25, 490, 1, 38, 15, 4), .flags = kAttackFlag}},
     .open = 85, .end = {kStand, 1, 120}},
    {.name = "hook chain", .notation = "6 during the palm chain", .input = {Stance::kChain, 6, 86, 87, kKeep, kAttack},
     .entry = 300, .steps = 18, .sound = "swipe6.wav",
     .poses = {pose::kDragonGather, pose::kDragonGather, pose::kDragonCoil, pose::kDragonTwist, pose::kDragonStep,
               pose::kDragonElbowLoad, pose::kDragonRise, pose::kRisingBackfist, pose::kDragonRecoil,
               pose::kDragonPalms, pose::kDragonRecoil, pose::kRisingBackfist, pose::kDragonRise,
               pose::kDragonElbowLoad, pose::kDragonStep, pose::kDragonTwist, pose::kDragonCoil, pose::kDragonGather},
     .times = {30, 30, 30, 30, 30, 30, 40, 40, 50, 60, 70, 80, 70, 60, 50, 40, 30},
     .notes = {{.step = 307, .strike = Hit(pose::kRisingBackfist, 12, 190, 70, 25, 10, 1)},
               {.step = 309, .strike = Hit(pose::kDragonPalms, 35, 250, 180, 45, 90, 5), .flags = kAttackFlag}},
     .end = {kStand, 1, 80}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 120, .steps = 17,
     .sound = "swipe6.wav",
     .poses = {pose::kLowCoil, pose::kLowCoil, pose::kLowCoilDeep, pose::kLowDraw, pose::kLowThrow, pose::kLowPunch,
               pose::kUpperSweep, pose::kUpperRise, pose::kUppercut, pose::kUppercutTop, pose::kUppercut,
               pose::kUpperRise, pose::kUpperSweep, pose::kLowPunch, pose::kLowThrow, pose::kLowDraw,
               pose::kLowCoilDeep},
     .times = {30, 30, 30, 30, 30, 30, 30, 50, 30, 35, 40, 40, 40, 40, 50, 60},
     .notes = {{.step = 128, .strike = Hit(pose::kUppercut, 42, 400, 100, 45, 120, 5), .flags = kAttackFlag}},
     .open = 130, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 140, .steps = 11,
     .sound = "swipe4.wav",
     .poses = {pose::kLowCoilDeep, pose::kLowDraw, pose::kLowThrow, pose::kLowPunch, pose::kUpperSweep,
               pose::kUpperRise, pose::kUpperSweep, pose::kLowPunch, pose::kLowThrow, pose::kLowDraw,
               pose::kLowCoilDeep},
     .times = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40},
     .notes = {{.step = 145, .strike = Hit(pose::kUpperRise, 29, 240, 30, 23, 14, 4)}},
     .open = 147, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 151, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {pose::kLowCoilDeep, pose::kLowCoilDeep, pose::kLowDraw, pose::kLowThrow, pose::kLowPunch,
               pose::kLowThrow, pose::kLowDraw, pose::kLowCoilDeep},
     .times = {30, 30, 30, 30, 30, 35, 40},
     .notes = {{.step = 155, .strike = Hit(pose::kLowPunch, 20, 180, 20, 17, 7, 3), .flags = kAttackFlag}},
     .open = 156, .end = {kDuck, 21, 120}},
    {.name = "sliding sweep", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 160, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {pose::kLowKickReady, pose::kLowKickReady, pose::kLowKickDraw, pose::kLowKick, pose::kSlide,
               pose::kLowKick, pose::kLowKickDraw, pose::kLowKickReady},
     .times = {50, 60, 80, 350, 120, 70, 60},
     .notes = {{.step = 163, .drive = 0.21f},
               {.step = 164, .strike = Hit(pose::kSlide, 25, 250, 80, 25, 110, 4), .flags = kLinger, .drive = 0.21f},
               {.step = 165, .flags = kAttackFlag}},
     .open = 166, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 170, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {pose::kLowKickReady, pose::kLowKickReady, pose::kLowKickDraw, pose::kLowKick, pose::kSlide,
               pose::kLowKick, pose::kLowKickDraw, pose::kLowKickReady},
     .times = {50, 55, 60, 120, 110, 90, 70},
     .notes = {{.step = 174, .strike = Hit(pose::kSlide, 22, 275, 60, 21, 110, 3), .flags = kAttackFlag}},
     .open = 176, .end = {kDuck, 21, 120}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 180, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {pose::kLowKickReady, pose::kLowKickReady, pose::kLowKickDraw, pose::kLowKick, pose::kLowKickDraw,
               pose::kLowKickReady},
     .times = {40, 40, 90, 60, 60},
     .notes = {{.step = 183, .strike = Hit(pose::kLowKick, 15, 210, 35, 14, 30, 2), .flags = kAttackFlag}},
     .open = 184, .end = {kDuck, 21, 120}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 200, .steps = 4,
     .sound = "swipe4.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kFlyingSideKick, pose::kAirReady},
                                      .times = {105, 140, 130},
     .notes = {{.step = 202, .strike = Hit(pose::kFlyingSideKick, 29, 300, 90, 40, 25, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 210, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirPunch, pose::kAirReady},
                                      .times = {80, 110, 100},
     .notes = {{.step = 212, .strike = Hit(pose::kAirPunch, 27, 250, 65, 34, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 220, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady}, .times = {50,
                                      80, 90},
     .notes = {{.step = 222, .strike = Hit(pose::kAirKnee, 18, 200, 40, 17, 7, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 230, .steps = 12,
     .sound = "swipe5.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirTwist, pose::kAirChamber, pose::kAirOpen, pose::kFlyingKick,
               pose::kDragonDrop, pose::kFlyingKick, pose::kAirOpen, pose::kAirChamber, pose::kAirTwist,
               pose::kAirTuck},
     .times = {70, 65, 60, 55, 50, 200, 130, 100, 70, 100, 130},
     .notes = {{.step = 236, .strike = Hit(pose::kDragonDrop, 37, 350, 70, 40, 25, 5), .flags = kLinger},
               {.step = 237, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 242, .steps = 10,
     .sound = "swipe4.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirTwist, pose::kAirChamber, pose::kAirOpen, pose::kFlyingKick,
               pose::kAirOpen, pose::kAirChamber, pose::kAirTwist, pose::kAirTuck},
     .times = {60, 60, 50, 50, 120, 70, 70, 70, 70},
     .notes = {{.step = 247, .strike = Hit(pose::kFlyingKick, 31, 280, 60, 30, 15, 4), .flags = kLinger},
               {.step = 248, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 252, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {pose::kAirTwist, pose::kAirTwist, pose::kAirChamber, pose::kAirOpen, pose::kFlyingKick, pose::kAirOpen,
               pose::kAirChamber, pose::kAirTwist},
     .times = {40, 40, 40, 70, 40, 40, 40},
     .notes = {{.step = 256, .strike = Hit(pose::kFlyingKick, 24, 190, 40, 17, 12, 3), .flags = kLinger},
               {.step = 257, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- the charge flurry
    // (a player's move only: the computer's GEN has no special option)
    {.name = "charge flurry", .notation = "down-charge, up + 3/2/1",
     .entry = kFlurryEntry, .steps = 24,
     .poses = {pose::kFlurryCoil, pose::kFlurryCoil, pose::kFlurrySpring, pose::kFlurryHook, pose::kFlurrySwap,
               pose::kFlurryCross, pose::kFlurryPalm, pose::kFlurryCross, pose::kFlurrySwap, pose::kFlurryHook,
               pose::kFlurrySwap, pose::kFlurryCross, pose::kFlurryPalm, pose::kFlurryCross, pose::kFlurrySwap,
               pose::kFlurryHook, pose::kFlurrySwap, pose::kFlurryCross, pose::kFlurryPalm, pose::kFlurryCross,
               pose::kFlurrySwap, pose::kFlurrySpinOut, pose::kFlurryRoll, pose::kFlurryLand},
     .times = {70, 70, 60, 50, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 50, 50, 60, 70, 80},
     .notes = {{.step = 402, .sound = "swipe1.wav"},
               {.step = 403, .strike = FlurryHit(pose::kFlurryHook, -70, true)},
               {.step = 404, .sound = "swipe2.wav"},
               {.step = 406, .strike = FlurryHit(pose::kFlurryPalm, 70)},
               {.step = 407, .sound = "swipe1.wav"},
               {.step = 409, .strike = FlurryHit(pose::kFlurryHook, -70)},
               {.step = 410, .sound = "swipe2.wav"},
               {.step = 412, .strike = FlurryHit(pose::kFlurryPalm, 70)},
               {.step = 413, .sound = "swipe1.wav"},
               {.step = 415, .strike = FlurryHit(pose::kFlurryHook, -70)},
               {.step = 416, .sound = "swipe2.wav"},
               {.step = 418, .strike = FlurryHit(pose::kFlurryPalm, 70)},
               {.step = 419, .sound = "swipe3.wav"},
               {.step = 420, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
};

// Down charge, then up with button 3 / 2 / 1.
void Specials(MoveRun& run) {
  // Works on the fighter's own run and reads the shared fight state for the stick. It also writes
  // fight.jumpSpeed, which the rise below is taken from.
  Fighter& me = run.me;
  // The flurry can begin only from these words: standing, ducking, a low attack, a jump or the
  // crouch before one.
  if (!(WordIs(run, kStand) || WordIs(run, kDuck) || WordIs(run, kLowAttack) || WordIs(run, kJump) ||
        WordIs(run, kPrejump)))
    return;
  // Needs a down charge of at least 1000 in holdDown and a cmdY below zero (the up that the
  // comments here describe). A stick at rest, with cmdY at 0, does not fire.
  if (me.holdDown < 1000 || fight.cmdY >= 0) return;
  // Rise speed by strength. Index 0 is never read, since strength 0 returns below. For example,
  // strength 2 starts the climb at vy = -0.5.
  static const double kRise[4] = {0, 0.3, 0.5, 0.7};
  // Returns 0 when none of the three buttons is pressed. Any other value indexes kRise and,
  // through attackStrength, kSpeed, so it must stay within 1 to 3.
  const int strength = StrengthFrom(3, 2, 1);
  if (strength == 0) return;
  // Moves the fighter onto step kFlurryEntry with the kAirAttack word. The charge, strength and
  // motion are set after it on the same frame.
  StartMove(run, kFlurryEntry, kAirAttack);
  // Spends the charge, so a new one must build back up to 1000 before the next flurry.
  me.holdDown = 0;
  // Kept on the fighter so that PerFrame can pick the hover speed from it on every later frame.
  me.attackStrength = static_cast<int16_t>(strength);
  // Written into the shared fight state and then copied into vy. Strength 3 gives 0.7.
  fight.jumpSpeed = kRise[strength];
  me.airborne = 1;
  // A negative vy rises. PerFrame leaves it alone while it stays negative and pins it at 0 once it
  // no longer is, which makes the hang at the top.
  me.vy = -fight.jumpSpeed;
  // Lifts the fighter 5 units at once, in the same decreasing-y direction as the negative vy.
  me.y -= 5;
  // The default direction follows the facing: facing 1 flies toward +1 and any other facing toward
  // -1. PerFrame multiplies this direction by the hover speed.
  me.travelDir = me.facing == 1 ? 1 : -1;
  // The stick overrides the facing on either side. With cmdX at 0 the facing choice stands, so
  // travelDir is never 0 here.
  if (fight.cmdX < 0) me.travelDir = -1;
  if (fight.cmdX > 0) me.travelDir = 1;
}

// While the flurry hovers: fly along and hang at the top of the rise.
void PerFrame(MoveRun& run) {
  Fighter& me = run.me;
  // Acts only from the coil at step 400 to the last strike at 418. Outside that window this
  // function changes nothing.
  if (run.step < 400 || run.step > 418) return;
  // Horizontal speed by strength. For example, strength 3 with travelDir -1 gives vx = -0.45 on
  // every hover frame.
  static const double kSpeed[4] = {0, 0.25, 0.35, 0.45};
  // An attackStrength outside 1–3 falls back to 1 (speed 0.25), so kSpeed is never indexed out of
  // range.
  const int s = me.attackStrength >= 1 && me.attackStrength <= 3 ? me.attackStrength : 1;
  me.airborne = 1;
  // vx is set outright each frame rather than added to, so the flight keeps one constant speed
  // along travelDir.
  me.vx = me.travelDir * kSpeed[s];
  // Only a stopped or falling vy is clamped. The rise started by Specials runs its course, then vy
  // stays at 0, so the fighter hangs until the window ends after step 418.
  if (me.vy >= 0) me.vy = 0;
}

} // namespace

// characterId 9 is the id that PhaseOfFighter hands to FighterDefinition for this fighter.
// moveCount is taken from the array's size, so it follows kMoves when moves are added or removed.
// specials and perFrame are the two functions above, and no computerSpecials is set.
const FighterDef kGenFighter = {
    .characterId = 9,
    .physics = {0.31, 0.0026, 2.3, 0.0004, 0, 0.007, 0.96},
    .caps = {0.31, 0.2, 0.5},
    .slowRiseWhileUpHeld = true,
    .poses = {.stand = {pose::kStand, pose::kStandBounce, pose::kStandShift, pose::kStandBounce, pose::kCrouch},
              .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
              .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
              .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
              .down = pose::kDown, .rising = pose::kGettingUp,
              .block = pose::kBlock, .blockLow = pose::kBlockLow,
              .win = {pose::kSalute, pose::kSalute, pose::kSalute, pose::kSalute, pose::kSalute},
              .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .specials = Specials,
    .perFrame = PerFrame,
    // No computer specials: a computer-controlled GEN walks, jumps, ducks,
    // blocks and attacks; his flurry is a player's move.
    .computerReach = {.range = 90, .button = 3, .counter = {5, 5}},
};
