// SANOPEK: the horned giant at the top of the ladder. Slow on his feet, he
// closes the distance with a charge: tap forward twice and keep holding it.
// Out of the charge, button 6 gores with the horns; holding up leaps into a
// superjump that he can steer in the air, and from its height down with
// button 6 drops both heels on the opponent.
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/random.h"
#include "fight/physics.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::sanopek;

// Step numbers of his specials: the charge runs 300..303, the horns 310..312 and the dive
// 400..408. Charging, ChargeWindow and InOwnSpecial test these ranges, so the move table's entries
// and step counts must keep to them.
constexpr int16_t kChargeEntry = 300;
constexpr int16_t kChargeLast = 303;
constexpr int16_t kHornsEntry = 310;
constexpr int16_t kDiveEntry = 400;
constexpr int16_t kDiveLast = 408;

// Adjust raises the speed cap to kChargeSpeed while charging and to kSuperJumpDrift while a
// superjump flies. These match the vx that PerFrame and SuperJump set.
constexpr double kChargeSpeed = 0.32;   // px/ms along the floor while charging
constexpr double kSuperJumpSpeed = 0.66; // upward take-off: well above a jump, below the health bars
constexpr double kSuperJumpDrift = 0.33; // sideways cap while a superjump flies
constexpr double kDiveSpeed = 0.9;      // downward speed the heels drop with

// travelDir holds the charge's direction as his facing (1 or 0); a superjump
// adds 10 to it.
constexpr int16_t kSuperJumped = 10;

// Charging is only the charge's own steps 300..303, where PerFrame drives him. ChargeWindow spans
// 300..308 and gates the horns and the superjump, both in Specials and in ComputerSpecials.
bool Charging(int step) { return step >= kChargeEntry && step <= kChargeLast; }
bool ChargeWindow(int step) { return step >= kChargeEntry && step <= 308; }
// Covers the charge, the horns (310..312) and the dive (400..408). Specials starts no new charge
// inside these steps, and Adjust leaves travelDir alone there.
bool InOwnSpecial(int step) {
  return (step >= kChargeEntry && step <= kHornsEntry + 2) || (step >= kDiveEntry && step <= kDiveLast);
}
// Accepts a facing or a travelDir. The remainder mod 10 strips a superjump's +10, so 1 and 11 give
// +speed while 0 and 10 give -speed.
double Along(int16_t facing, double speed) { return facing % kSuperJumped == 1 ? speed : -speed; }

// The dive: the heels drive down from wherever the jump is.
void Drop(MoveRun& run) { run.me.vy = kDiveSpeed; }

// In every move here the times list has one entry fewer than steps, and each note names a step
// inside its move. The dive's strike note at 407 calls Drop on entry, sending him down at
// kDiveSpeed, and step 408 marks the word kOpen.
const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 9,
     .sound = "swipe5.wav",
     .poses = {pose::kClawWind, pose::kClawWind, pose::kClawWind, pose::kClawRake, pose::kClawRake, pose::kClawWind,
               pose::kPunchReady, pose::kPunchReady, pose::kStand},
     .times = {50, 60, 70, 120, 90, 80, 70, 60},
     .notes = {{.step = 53, .strike = Hit(pose::kClawRake, 42, 320, 80, 48, 40, 5), .flags = kAttackFlag}},
     .open = 55, .end = {kStand, 1, 80}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 60, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {pose::kSideChamber, pose::kSideChamber, pose::kSideChamber, pose::kSideKick, pose::kSideKick,
               pose::kSideChamber, pose::kSideChamber, pose::kStand},
     .times = {50, 60, 100, 90, 70, 60, 50},
     .notes = {{.step = 63, .strike = Hit(pose::kSideKick, 34, 280, 90, 35, 20, 5), .flags = kAttackFlag}},
     .open = 65, .end = {kStand, 1, 100}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {pose::kKneeUp, pose::kKneeUp, pose::kStompKick, pose::kStompKick, pose::kKneeUp, pose::kStand},
     .times = {70, 90, 80, 90, 70},
     .notes = {{.step = 72, .strike = Hit(pose::kStompKick, 27, 200, 110, 25, 60, 4), .flags = kAttackFlag}},
     .open = 74, .end = {kStand, 1, 100}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 90, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {pose::kHammerRaise, pose::kHammerRaise, pose::kHammerRaise, pose::kHammer, pose::kHammer,
               pose::kPunchReady, pose::kPunchReady, pose::kStand},
     .times = {60, 80, 70, 100, 80, 60, 60},
     .notes = {{.step = 93, .strike = Hit(pose::kHammer, 31, 260, 50, 35, 40, 5), .flags = kAttackFlag}},
     .open = 95, .end = {kStand, 1, 110}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 100, .steps = 7,
     .sound = "swipe5.wav",
     .poses = {pose::kPunchReady, pose::kPunchReady, pose::kJab, pose::kCross, pose::kCross, pose::kPunchReady,
               pose::kStand},
     .times = {50, 50, 60, 80, 60, 50},
     .notes = {{.step = 103, .strike = Hit(pose::kCross, 26, 160, 50, 25, 16, 3), .flags = kAttackFlag}},
     .open = 104, .end = {kStand, 1, 100}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 110, .steps = 6,
     .sound = "swipe5.wav",
     .poses = {pose::kPunchReady, pose::kPunchReady, pose::kJab, pose::kJab, pose::kPunchReady, pose::kStand},
     .times = {45, 50, 70, 50, 45},
     .notes = {{.step = 112, .strike = Hit(pose::kJab, 21, 130, 50, 21, 15, 2), .flags = kAttackFlag}},
     .open = 113, .end = {kStand, 1, 90}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 120, .steps = 12,
     .sound = "swipe6.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowPunch, pose::kLowPunch, pose::kLowReady, pose::kUppercut,
               pose::kUppercut, pose::kUppercut, pose::kLowReady, pose::kLowReady, pose::kCrouch, pose::kCrouch},
     .times = {40, 50, 80, 50, 60, 100, 70, 60, 50, 40, 40},
     .notes = {{.step = 122, .strike = Hit(pose::kLowPunch, 40, 200, 30, 35, 20, 4)},
               {.step = 125, .strike = Hit(pose::kUppercut, 40, 400, 110, 45, 120, 5), .flags = kAttackFlag}},
     .open = 127, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 140, .steps = 7,
     .sound = "swipe4.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowClaw, pose::kLowClaw, pose::kLowReady, pose::kCrouch,
               pose::kCrouch},
     .times = {50, 60, 90, 60, 50, 40},
     .notes = {{.step = 142, .strike = Hit(pose::kLowClaw, 28, 240, 40, 25, 20, 4), .flags = kAttackFlag}},
     .open = 144, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 150, .steps = 6,
     .sound = "swipe3.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowPunch, pose::kLowPunch, pose::kLowReady, pose::kCrouch},
     .times = {40, 50, 70, 50, 40},
     .notes = {{.step = 152, .strike = Hit(pose::kLowPunch, 20, 180, 20, 17, 7, 3), .flags = kAttackFlag}},
     .open = 153, .end = {kDuck, 21, 120}},
    {.name = "crouch 3", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 160, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {pose::kLowKickReady, pose::kLowKickReady, pose::kLowKick, pose::kSweep, pose::kSweep, pose::kLowKick,
               pose::kLowKickReady, pose::kCrouch},
     .times = {60, 70, 60, 120, 80, 60, 60},
     .notes = {{.step = 163, .strike = Hit(pose::kSweep, 32, 300, 70, 30, 120, 5), .flags = kAttackFlag}},
     .open = 165, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 170, .steps = 6,
     .sound = "swipe3.wav",
     .poses = {pose::kLowKickReady, pose::kLowKickReady, pose::kLowKick, pose::kLowKick, pose::kLowKickReady,
               pose::kCrouch},
     .times = {55, 60, 120, 70, 60},
     .notes = {{.step = 172, .strike = Hit(pose::kLowKick, 24, 260, 60, 22, 90, 3), .flags = kAttackFlag}},
     .open = 174, .end = {kDuck, 21, 120}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 180, .steps = 5,
     .sound = "swipe2.wav", .poses = {pose::kLowReady, pose::kLowReady, pose::kLowPunch, pose::kLowReady, pose::kCrouch},
     .times = {40, 50, 60, 50},
     .notes = {{.step = 182, .strike = Hit(pose::kLowPunch, 18, 200, 30, 14, 30, 2), .flags = kAttackFlag}},
     .open = 183, .end = {kDuck, 21, 120}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 200, .steps = 4,
     .sound = "swipe4.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKick, pose::kAirReady},
     .times = {100, 140, 130},
     .notes = {{.step = 202, .strike = Hit(pose::kAirKick, 30, 300, 90, 40, 25, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 210, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirPunch, pose::kAirReady},
     .times = {80, 110, 100},
     .notes = {{.step = 212, .strike = Hit(pose::kAirPunch, 25, 250, 65, 30, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 220, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady},
     .times = {50, 90, 90},
     .notes = {{.step = 222, .strike = Hit(pose::kAirKnee, 20, 200, 40, 18, 7, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 230, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {pose::kAirReady, pose::kAirReady, pose::kAirPunch, pose::kAirReady, pose::kAirHammer, pose::kAirHammer,
               pose::kAirReady, pose::kAirReady},
     .times = {60, 80, 70, 60, 150, 90, 80},
     .notes = {{.step = 232, .strike = Hit(pose::kAirPunch, 42, 250, 40, 40, 20, 5)},
               {.step = 234, .strike = Hit(pose::kAirHammer, 38, 350, 80, 40, 30, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 240, .steps = 5,
     .sound = "swipe4.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKick, pose::kAirKick, pose::kAirReady},
     .times = {60, 70, 120, 80},
     .notes = {{.step = 242, .strike = Hit(pose::kAirKick, 32, 280, 60, 32, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 250, .steps = 5,
     .sound = "swipe3.wav",
     .poses = {pose::kAirReady, pose::kAirReady, pose::kAirStomp, pose::kAirStomp, pose::kAirReady},
     .times = {40, 60, 100, 70},
     .notes = {{.step = 252, .strike = Hit(pose::kAirStomp, 23, 190, 40, 20, 12, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- specials
    // The charge runs its stride (301..303) for as long as forward is held.
    {.name = "charge", .notation = "6 6, hold 6", .option = "CHARGE", .entry = kChargeEntry, .steps = 4,
     .poses = {pose::kChargeLow, pose::kChargeStrideA, pose::kChargeLow, pose::kChargeStrideB},
     .times = {20, 80, 80}, .end = {kKeep, kChargeEntry + 1, 80}},
    {.name = "horns", .notation = "6 during the charge", .option = "HORNS", .entry = kHornsEntry, .steps = 3,
     .sound = "sanopek_horns.wav", .poses = {pose::kGoreDip, pose::kGore, pose::kGoreRecover},
     .times = {330, 10},
     .notes = {{.step = kHornsEntry + 1, .strike = Hit(pose::kGore, 43, 550, 95, 50, 99, 5),
                .flags = kLinger | kAttackFlag, .drive = 0.2f}},
     .open = kHornsEntry + 2, .end = {kStand, 1, 80}},
    {.name = "downward strike", .notation = "superjump, down + 6", .option = "DOWNWARD STRIKE", .entry = kDiveEntry,
     .steps = 9, .sound = "sanopek_downward.wav",
     .poses = {pose::kDiveTuck, pose::kDiveTuck, pose::kDiveRaise, pose::kDiveRaise, pose::kDiveRaise, pose::kDiveTuck,
               pose::kDiveTuck, pose::kDiveStrike, pose::kDiveStrike},
     .times = {50, 55, 55, 60, 60, 60, 800, 90},
     .notes = {{.step = kDiveLast - 1, .strike = Hit(pose::kDiveStrike, 130, 700, 90, 80, 150, 6),
                .flags = kLinger | kAttackFlag, .onEnter = Drop},
               {.step = kDiveLast, .word = kOpen}},
     .end = {kKeep, kDiveLast, 100}},
};

// After the physics values: the charge runs faster than he walks, a
// superjump drifts further than a jump, and on the ground the superjump is
// over (a later plain jump cannot dive).
void Adjust(MoveRun& run) {
  Fighter& me = run.me;
  // Charging stops at 303, so the horns out of the charge get no raised cap from here.
  if (Charging(run.step)) fight.maxSpeedX = kChargeSpeed;
  // A travelDir of 10 or more marks a flight started by SuperJump. The drift cap is skipped once
  // the word is kHit.
  if (me.airborne == 1 && me.travelDir >= kSuperJumped && !WordIs(run, kHit)) fight.maxSpeedX = kSuperJumpDrift;
  // Only on the ground and outside his specials is travelDir reset to facing, which drops a
  // superjump's +10. For example, 11 becomes 1 on landing, so a later plain jump fails the
  // travelDir >= 10 test in Specials and cannot dive. A dive keeps 11 until it is over.
  if (me.airborne == 0 && me.y >= kGroundY && !InOwnSpecial(run.step)) me.travelDir = me.facing;
  // The dive's open moment still ends at the landing like the rest of it.
  if (run.step >= kDiveEntry && run.step <= kDiveLast && me.y >= kGroundY && WordIs(run, kOpen))
    run.word = WordText(kAirAttack);
}

// Takes either the raw stick or fight.cmdX, with a facing or a travelDir. Like Along, it reduces
// dir mod 10, so during a superjump's 11 a positive stick is still forward. A stick of 0 is never
// forward.
bool ForwardHeld(int16_t stick, int16_t dir) { return dir % kSuperJumped == 1 ? stick > 0 : stick < 0; }

// Switches the run straight into a jump without StartMove: word kJump, step and next 12, timer
// 300, the same end the jump moves use. It then marks travelDir with +10 and launches him at
// -kSuperJumpSpeed, with kSuperJumpDrift along his facing.
void SuperJump(MoveRun& run) {
  Fighter& me = run.me;
  run.word = WordText(kJump);
  run.step = run.next = 12;
  run.timer = 300;
  me.travelDir = static_cast<int16_t>(me.facing + kSuperJumped);
  me.airborne = 1;
  me.vy = -kSuperJumpSpeed;
  me.vx = Along(me.facing, kSuperJumpDrift);
  // Starts him 1 px above the floor, so tests of y >= kGroundY, such as the one in Adjust, see him
  // off the ground from the first frame.
  me.y -= 1;
}

void Specials(MoveRun& run) {
  Fighter& me = run.me;
  // raw is read where a particular stick direction matters (down for the dive, up for the
  // superjump, forward to keep charging). fight.cmdX drives steering and the charge's start.
  const PlayerInput& raw = OwnInput();
  // Steering in the air, as walking does on the ground.
  if (me.airborne == 1) {
    // Any airborne state steers, jumps and the dive included. A cmdX of -1..1 does nothing, and
    // scaling by frameDelta keeps the pull per millisecond rather than per frame.
    if (fight.cmdX < -1) me.vx -= fight.walkAcceleration * engine.frameDelta;
    if (fight.cmdX > 1) me.vx += fight.walkAcceleration * engine.frameDelta;
  }
  // Downward strike: from a superjump, down and button 6.
  if (WordIs(run, kJump) && me.travelDir >= kSuperJumped && raw.stickY > 0 && Pressed(6)) {
    // Passes only with word kJump and a travelDir of 10 or more, as SuperJump leaves them. stickY
    // > 0 is down, the opposite sign of the superjump's up.
    StartMove(run, kDiveEntry, kAirAttack);
    return;
  }
  // While the charge window is open the word is kAttack, and this branch always returns, so a
  // running charge never reaches the charge start below. The horns on 6 are tried first, then up
  // for the superjump, then the release of forward.
  if (ChargeWindow(run.step) && WordIs(run, kAttack)) {
    if (Pressed(6)) {
      StartMove(run, kHornsEntry, kAttack);
      return;
    }
    // Up needs a stickY below -1. A stick of exactly -1 leaves the charge going.
    if (raw.stickY < -1) {
      SuperJump(run);
      return;
    }
    // Let go of forward and the charge is over.
    if (Charging(run.step) && !ForwardHeld(raw.stickX, me.travelDir)) StartMove(run, 1, kStand);
    // On steps 304..308, which are in the window but not Charging, only 6 or up are acted on.
    return;
  }
  // The charge: forward, forward and held.
  if ((WordIs(run, kStand) || WordIs(run, kDuck) || WordIs(run, kLowAttack) || WordIs(run, kAttack)) &&
      !InOwnSpecial(run.step) && InputLogEndsWith(run, "FF") && ForwardHeld(fight.cmdX, me.facing)) {
    // A charge may begin from a stand, duck, low-attack or attack word, but never inside his own
    // specials. It also needs the log to end in FF and cmdX to point forward.
    TakeInputLog();
    StartMove(run, kChargeEntry, kAttack);
    // Set after StartMove to his facing at the start. PerFrame then drives the charge that way
    // even if he turns, since Adjust does not reset it while InOwnSpecial.
    me.travelDir = me.facing;
  }
}

void PerFrame(MoveRun& run) {
  // Each frame of 300..303 sets vx outright rather than adding to it. With travelDir 0, for
  // example, vx becomes -0.32.
  if (Charging(run.step)) run.me.vx = Along(run.me.travelDir, kChargeSpeed);
}

// The computer's boss tactics. Standing well away from an opponent in front
// of him he charges, at once when the opponent is open or getting up,
// otherwise now and then (more often at higher levels). Out of the charge he
// gores when the opponent is within reach of the horns, and leaps over a
// crouching or open opponent or a projectile in his way: the superjump turns
// into the downward strike at its height.
void ComputerSpecials(const ComputerView& view) {
  const Fighter& me = view.me;
  const Fighter& them = view.them;
  // The opponent's distance measured along his facing, positive when they are in front. For
  // example, with me.x 100, facing 1 and them.x 300, ahead is 200.
  const double ahead = me.facing == 1 ? them.x - me.x : me.x - them.x;
  // Besides the OPEN state, an opponent on step -6 or -5 also counts as open.
  const bool open = them.state == "OPEN" || them.step == -6 || them.step == -5;
  // Inside the charge window he offers the horns at 1..170 px ahead unless theirClass is 1.
  // Otherwise he offers the superjump at 171..340 px when theirClass is 2, they are open, or
  // projectileThreat is 1. Either way nothing else is offered.
  if (ChargeWindow(me.step) && me.state == "ATTACK") {
    if (ahead > 0 && ahead <= 170 && view.theirClass != 1) {
      AddComputerOption("HORNS", 6, 1, 150, 30);
    } else if (ahead > 170 && ahead <= 340 && (view.theirClass == 2 || open || me.projectileThreat == 1)) {
      AddComputerOption("SUPERJUMP", 0, 1, 200, 30);
    }
    return;
  }
  // Outside the charge he only considers charging with myClass 0, in STAND, and 160..700 px ahead.
  if (view.myClass != 0 || !view.InState("STAND") || ahead < 160 || ahead > 700) return;
  // The level is clamped to 1..9, so without an opening Rnd() must fall below 0.004 to 0.036. At
  // level 5 that is below 0.02.
  const int level = view.level < 1 ? 1 : view.level > 9 ? 9 : view.level;
  // An open opponent skips the roll, so the charge is offered at once.
  if (!open && !(Rnd() < 0.004 * level)) return;
  AddComputerOption("CHARGE", 0, 1, 4000, me.aiWeightSpecial);
}

} // namespace

// Roster number 12, the same slot BuiltFighter gives him. Unlike the serpents he has an adjust
// hook. moveCount is taken from the table's size, so it follows any move added to kMoves.
const FighterDef kSanopekFighter = {
    .characterId = 12,
    .physics = {0.19, 0.0012, 1.7, 0.00028, 0, 0.004, 0.55},
    .caps = {0.24, 0.25, 0.5},
    .slowRiseWhileUpHeld = false,
    .poses = {.stand = {pose::kStand, pose::kBreathe, pose::kShift, pose::kBreathe, pose::kCrouch},
              .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
              .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
              .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
              .down = pose::kDown, .rising = pose::kGettingUp,
              .block = pose::kBlock, .blockLow = pose::kBlockLow,
              .win = {pose::kRoar, pose::kRoar, pose::kRoar, pose::kRoar, pose::kRoar},
              .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .adjust = Adjust,
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 250, .button = 6, .counter = {1, 2}},
};
