// DAZIDI: a monkey brawler with long arms and a fez. Close in and holding
// toward the opponent, button 6 grabs and lifts them overhead; held there,
// crouch and press 6 to fling them away. A forward quarter circle flips him
// heel first onto the opponent, and an uppercut motion in the air pounds
// their head seven times.
#include "engine/engine.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::dazidi;

constexpr int16_t kFlipEntry = 300;
constexpr int16_t kBrainEntry = 400;
constexpr int16_t kGrabEntry = 450;
constexpr int16_t kHoldStep = 453;    // the hold loops 453, 454
constexpr int16_t kHoldCrouch = 455;  // crouched with the opponent overhead
constexpr int16_t kFlingEntry = 500;
constexpr int16_t kFlingRelease = 504;

// The seven blows of the brain damage, all on the head.
constexpr StrikeDef kBrainBlow = ByStrength(Hit(pose::kBrainSmash, 0, 480, 80, 40, 20, 6), 9, 8, 7);

double Dt() { return engine.frameDelta; }

void LetGo(Fighter& them) {
  Fighter& me = Current();
  me.grabState = 0;
  them.grabState = 0;
  them.state = "HIT";
}

// Entering the fling's release: the opponent leaves his hands, flies off
// ahead of him and comes down hard (the heavy landing of a knock-down).
void Release(MoveRun& run) {
  Fighter& them = run.them;
  if (run.me.grabState != 1) return;
  LetGo(them);
  them.knockedDown = 1;
  them.airborne = 1;
  them.y -= 10;
  them.vx = run.me.facing == 1 ? 0.45 : -0.45;
  them.vy = -0.6;
}

void FlipForward(MoveRun& run) { MoveForward(run, 0.3 * Dt()); }

const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 11,
     .sound = "swipe5.wav",
     .poses = {pose::kSmashRaise, pose::kSmashRaise, pose::kSmashRaise, pose::kSmash, pose::kSmash,
               pose::kSwingRaise, pose::kSwingRaise, pose::kBackhand, pose::kBackhand, pose::kJabReady,
               pose::kStand},
     .times = {50, 60, 70, 120, 60, 50, 60, 110, 80, 70},
     .notes = {{.step = 53, .strike = Hit(pose::kSmash, 35, 320, 80, 45, 40, 5), .flags = kAttackFlag},
               {.step = 57, .strike = Hit(pose::kBackhand, 20, 220, 90, 24, 20, 3)}},
     .open = 58, .end = {kStand, 1, 90}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 70, .steps = 6,
     .sound = "swipe5.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kHaymaker, pose::kHaymaker, pose::kJabReady, pose::kStand},
     .times = {60, 70, 130, 90, 80},
     .notes = {{.step = 72, .strike = Hit(pose::kHaymaker, 30, 300, 90, 38, 30, 5), .flags = kAttackFlag}},
     .open = 74, .end = {kStand, 1, 100}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 90, .steps = 5,
     .sound = "swipe3.wav",
     .poses = {pose::kStompKnee, pose::kStompKnee, pose::kStompKick, pose::kStompKick, pose::kStompKnee},
     .times = {50, 90, 90, 80},
     .notes = {{.step = 92, .strike = Hit(pose::kStompKick, 20, 200, 60, 20, 40, 3), .flags = kAttackFlag}},
     .open = 94, .end = {kStand, 1, 110}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 100, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kHaymaker, pose::kHaymaker, pose::kElbow, pose::kElbow,
               pose::kJabReady, pose::kStand},
     .times = {60, 70, 110, 60, 90, 80, 80},
     .notes = {{.step = 102, .strike = Hit(pose::kHaymaker, 35, 280, 60, 40, 30, 5), .flags = kAttackFlag},
               {.step = 104, .strike = Hit(pose::kElbow, 15, 200, 70, 18, 20, 2)}},
     .open = 105, .end = {kStand, 1, 110}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 120, .steps = 6,
     .sound = "swipe4.wav",
     .poses = {pose::kSwingRaise, pose::kSwingRaise, pose::kBackhand, pose::kBackhand, pose::kJabReady,
               pose::kStand},
     .times = {60, 70, 110, 80, 70},
     .notes = {{.step = 122, .strike = Hit(pose::kBackhand, 32, 260, 70, 36, 25, 4), .flags = kAttackFlag}},
     .open = 124, .end = {kStand, 1, 100}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 140, .steps = 5,
     .sound = "swipe2.wav", .poses = {pose::kJabReady, pose::kJabReady, pose::kJab, pose::kJab, pose::kJabReady},
     .times = {45, 55, 70, 60},
     .notes = {{.step = 142, .strike = Hit(pose::kJab, 20, 160, 40, 20, 15, 2), .flags = kAttackFlag}},
     .open = 143, .end = {kStand, 1, 90}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 160, .steps = 6,
     .sound = "swipe6.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kRisingFists, pose::kRisingFists, pose::kLowReady,
               pose::kCrouch},
     .times = {50, 70, 150, 90, 80},
     .notes = {{.step = 162, .strike = Hit(pose::kRisingFists, 37, 400, 100, 45, 110, 5), .flags = kAttackFlag}},
     .open = 164, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 170, .steps = 5,
     .sound = "swipe4.wav", .poses = {pose::kCrouch, pose::kLowKick, pose::kSweep, pose::kSweep, pose::kLowKick},
     .times = {50, 70, 150, 80},
     .notes = {{.step = 172, .strike = Hit(pose::kSweep, 27, 280, 70, 30, 110, 4), .flags = kAttackFlag}},
     .open = 174, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 180, .steps = 5,
     .sound = "swipe3.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowKick, pose::kLowKick, pose::kLowReady},
     .times = {40, 60, 90, 70},
     .notes = {{.step = 182, .strike = Hit(pose::kLowKick, 17, 200, 30, 18, 20, 3), .flags = kAttackFlag}},
     .open = 184, .end = {kDuck, 21, 110}},
    {.name = "crouch 3", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 200, .steps = 5,
     .sound = "swipe5.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kKnuckleDrag, pose::kKnuckleDrag, pose::kLowReady},
     .times = {60, 80, 130, 90},
     .notes = {{.step = 202, .strike = Hit(pose::kKnuckleDrag, 30, 280, 80, 34, 40, 4), .flags = kAttackFlag}},
     .open = 204, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 210, .steps = 5,
     .sound = "swipe3.wav", .poses = {pose::kCrouch, pose::kCrouch, pose::kLowKick, pose::kLowKick, pose::kCrouch},
     .times = {50, 60, 100, 80},
     .notes = {{.step = 212, .strike = Hit(pose::kLowKick, 23, 240, 50, 24, 30, 3), .flags = kAttackFlag}},
     .open = 214, .end = {kDuck, 21, 110}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 220, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kLowReady, pose::kLowReady, pose::kLowJab, pose::kLowReady},
     .times = {40, 55, 70},
     .notes = {{.step = 222, .strike = Hit(pose::kLowJab, 14, 170, 20, 14, 10, 2), .flags = kAttackFlag}},
     .open = 223, .end = {kDuck, 21, 90}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 230, .steps = 4,
     .sound = "swipe5.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kDiveFists, pose::kAirReady},
     .times = {90, 160, 120},
     .notes = {{.step = 232, .strike = Hit(pose::kDiveFists, 32, 300, 80, 40, 25, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 240, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirPunch, pose::kAirReady},
     .times = {70, 120, 100},
     .notes = {{.step = 242, .strike = Hit(pose::kAirPunch, 24, 250, 60, 30, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 250, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady},
     .times = {50, 90, 90},
     .notes = {{.step = 252, .strike = Hit(pose::kAirKnee, 15, 200, 40, 16, 8, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 260, .steps = 5,
     .sound = "swipe5.wav",
     .poses = {pose::kAirReady, pose::kAirReady, pose::kTwoFootStomp, pose::kTwoFootStomp, pose::kAirReady},
     .times = {70, 80, 180, 120},
     .notes = {{.step = 262, .strike = Hit(pose::kTwoFootStomp, 35, 350, 90, 42, 30, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 270, .steps = 4,
     .sound = "swipe4.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKick, pose::kAirReady},
     .times = {60, 130, 100},
     .notes = {{.step = 272, .strike = Hit(pose::kAirKick, 26, 280, 60, 30, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 280, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirLowKick, pose::kAirReady},
     .times = {40, 80, 100},
     .notes = {{.step = 282, .strike = Hit(pose::kAirLowKick, 18, 200, 40, 18, 12, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- the grab: seize, lift overhead, then hold and shake (453, 454 repeating)
    {.name = "grab", .notation = "close, toward + 6", .option = "THROW", .entry = kGrabEntry, .steps = 5,
     .sound = "swipe5.wav",
     .poses = {pose::kGrabReach, pose::kGrabReach, pose::kGrabLift, pose::kHoldHigh, pose::kHoldShake},
     .times = {60, 90, 200, 200},
     .notes = {{.step = 451, .sound = "khorgigrunt.wav"}},
     .end = {kKeep, kHoldStep, 200}},
    {.name = "hold crouched", .notation = "down while holding", .entry = kHoldCrouch, .steps = 1,
     .poses = {pose::kHoldLow}, .end = {kKeep, kHoldCrouch, 300}},
    // ---- the fling, out of the crouched hold
    {.name = "monkey fling", .notation = "holding, down + 6", .option = "SPECIAL MONKEYFLING", .entry = kFlingEntry,
     .steps = 8, .sound = "khorgigrunt.wav",
     .poses = {pose::kHoldLow, pose::kFlingWind, pose::kFlingWind, pose::kFlingThrow, pose::kFlingThrow,
               pose::kJabReady, pose::kStand, pose::kStand},
     .times = {80, 90, 70, 600, 80, 70, 60},
     .notes = {{.step = kFlingRelease, .flags = kReleases | kAttackFlag, .onEnter = Release}},
     .end = {kJump, 12, 100}},
    // ---- the monkey flip: forward somersault, heel first
    {.name = "monkey flip", .notation = "236 + 3/2/1", .option = "SPECIAL MONKEYFLIP", .entry = kFlipEntry,
     .steps = 14,
     .poses = {pose::kCrouch, pose::kFlipTuck, pose::kFlipRoll1, pose::kFlipRoll2, pose::kFlipRoll3, pose::kFlipTuck,
               pose::kFlipKick, pose::kHeelDrop, pose::kHeelDrop, pose::kLowReady, pose::kCrouch, pose::kCrouch,
               pose::kStandBounce, pose::kStand},
     .times = {40, 50, 50, 50, 50, 60, 120, 80, 70, 60, 50, 50, 50},
     .notes = {{.step = 301, .sound = "khorgigrunt.wav", .during = FlipForward},
               {.step = 302, .during = FlipForward},
               {.step = 303, .during = FlipForward},
               {.step = 304, .during = FlipForward},
               {.step = 305, .during = FlipForward},
               {.step = 307, .strike = ByStrength(Hit(pose::kHeelDrop, 0, 300, 80, 35, 40, 5), 30, 26, 22),
                .flags = kAttackFlag}},
     .open = 309, .end = {kJump, 12, 100}},
    // ---- brain damage: fists hammered down on the head seven times
    {.name = "brain damage", .notation = "623 + 6/5/4, in the air", .option = "SPECIAL BRAINDAMAGE",
     .entry = kBrainEntry, .steps = 18, .sound = "sbdamage.wav",
     .poses = {pose::kBrainRaise, pose::kBrainRaise, pose::kBrainSmash, pose::kBrainRaise, pose::kBrainRaise,
               pose::kBrainRaise, pose::kBrainSmash, pose::kBrainSmash, pose::kBrainRaise, pose::kBrainRaise,
               pose::kBrainRaise, pose::kBrainSmash, pose::kBrainSmash, pose::kBrainRaise, pose::kBrainRaise,
               pose::kBrainRaise, pose::kBrainSmash, pose::kBrainSmash},
     .times = {50, 60, 40, 40, 40, 50, 60, 40, 40, 40, 50, 60, 40, 40, 40, 50, 60},
     .notes = {{.step = 402, .strike = kBrainBlow, .flags = kAttackFlag},
               {.step = 406, .strike = kBrainBlow},
               {.step = 407, .strike = kBrainBlow},
               {.step = 411, .strike = kBrainBlow},
               {.step = 412, .strike = kBrainBlow},
               {.step = 416, .strike = kBrainBlow},
               {.step = 417, .strike = kBrainBlow}},
     .end = {kJump, 12, 300}},
};

bool Holding(const MoveRun& run) { return run.me.grabState == 1; }

// The grab: standing, button 6 while holding toward the opponent, who is not
// knocked down or held, with his hand already on them.
bool CanGrab(const MoveRun& run) {
  const Fighter& me = run.me;
  const Fighter& them = run.them;
  return WordIs(run, kStand) && Pressed(6) && HoldingToward(run) && them.pushMode == 0 && me.grabState == 0 &&
         them.grabState == 0 && me.strikeX >= them.bodyLeft && me.strikeX <= them.bodyRight &&
         me.strikeY >= them.bodyTop && me.strikeY <= them.bodyBottom;
}

void Specials(MoveRun& run) {
  Fighter& me = run.me;
  if (CanGrab(run)) {
    StartMove(run, kGrabEntry, kMonkey);
    me.grabState = 1;
    run.them.grabState = 2;
    run.them.state = "MONKEY_GRABBED";
    return;
  }
  if (Holding(run)) {
    // Held overhead: crouch with the opponent, stand up again, or fling.
    if (WordIs(run, kDuck) && run.step == kHoldCrouch && me.y >= kGroundY && fight.cmdY >= 1 && Pressed(6)) {
      StartMove(run, kFlingEntry, kAttack);
      return;
    }
    if (WordIs(run, kMonkey) && run.step >= kHoldStep && run.step <= kHoldStep + 1 && fight.cmdY > 0)
      StartMove(run, kHoldCrouch, kDuck);
    else if (WordIs(run, kDuck) && run.step == kHoldCrouch && fight.cmdY <= 0)
      StartMove(run, kHoldStep, kMonkey);
    return;
  }
  if ((WordIs(run, kDuck) || WordIs(run, kAttack) || WordIs(run, kStand)) && ForwardQuarter(run)) {
    if (const int strength = StrengthFrom(3, 2, 1)) {
      StartMove(run, kFlipEntry, kAttack);
      me.attackStrength = static_cast<int16_t>(strength);
      return;
    }
  }
  if (me.airborne == 1 && run.step < kBrainEntry &&
      (WordIs(run, kAirAttack) || WordIs(run, kJump) || WordIs(run, kAttack)) && UppercutMotion(run)) {
    if (const int strength = StrengthFrom(6, 5, 4)) {
      StartMove(run, kBrainEntry, kAirAttack);
      me.attackStrength = static_cast<int16_t>(strength);
    }
  }
}

bool HoldStep(int step) {
  return (step >= kGrabEntry && step <= kHoldCrouch) || (step >= kFlingEntry && step < kFlingRelease);
}

void PerFrame(MoveRun& run) {
  Fighter& me = run.me;
  // The hold: the opponent hangs from his hand. Anything else he does (hit,
  // jumping) lets go, and so does the end of the round, even a draw that
  // leaves him standing: a hold never outlives its moves or the round.
  if (Holding(run)) {
    if (HoldStep(run.step) && HoldStep(run.next) && run.them.grabState == 2 && me.controlsLive == 1) {
      run.them.x = me.strikeX;
      run.them.state = "MONKEY_GRABBED";
    } else {
      LetGo(run.them);
    }
  }
  // Let go by the fight itself (struggled free, knocked out): no longer held.
  if (run.them.grabState == 0 && run.them.state == "MONKEY_GRABBED") run.them.state = "HIT";
  // Pounding a head: he hangs in the air, sinking slowly.
  if (run.step >= kBrainEntry && run.step < kBrainEntry + 17 && me.vy > 0.05) me.vy = 0.05;
}

// The computer's specials. Holding the opponent overhead he carries him
// about, shakes him and flings him (the fling comes soon: ten copies of each
// and nothing else on offer). The monkey flip rolls him about 80 px in
// before the heel comes down, so it is offered from 60 to 180 px, now and
// then; the brain damage pounds a head
// straight below him, so it is offered in the air right above the opponent.
void ComputerSpecials(const ComputerView& view) {
  const Fighter& me = view.me;
  if (me.grabState == 1) {
    AddComputerOption("WALK TO", 0, 1, 200, 10);
    AddComputerOption("ATTACK GROUND", 0, 1, 100, 10);
    AddComputerOption("SPECIAL MONKEYFLING", 6, 1, 400, 10);
    return;
  }
  const int16_t copies = me.aiWeightSpecial;
  if (view.myClass == 1) {
    if (me.step < kBrainEntry && view.InState("JUMP", "AIR_ATTACK") && view.distance <= 80 && view.height < -30)
      AddComputerOption("SPECIAL BRAINDAMAGE", view.StrengthButton(4, 5, 6, 30, 60), 1, 250, copies);
    return;
  }
  // Out of a normal attack, but never out of a flip: flip after flip would
  // keep the opponent blocking for the whole round.
  const bool ready = view.InState("STAND", "DUCK") || (view.InState("ATTACK") && me.step < kFlipEntry);
  // Only now and then: its heel comes down too late to punish an opening (a
  // flip answering the other's flip is blocked, and answered again).
  if (view.distance >= 60 && view.distance <= 180 && view.FacingThem() && ready && view.Now(0.003))
    AddComputerOption("SPECIAL MONKEYFLIP", view.StrengthButton(1, 2, 3, 90, 140), 1, 280, copies);
}

} // namespace

const FighterDef kDazidiFighter = {
    .characterId = 2,
    .physics = {0.18, 0.0009, 1.2, 0.001, 0, 0.0023, 0.43},
    .caps = {0.21, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = {.stand = {pose::kStand, pose::kStandBounce, pose::kStandShift, pose::kStandBounce, pose::kCrouch},
              .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
              .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
              .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
              .down = pose::kDown, .rising = pose::kGettingUp,
              .block = pose::kBlock, .blockLow = pose::kBlockLow,
              .win = {pose::kWinChest, pose::kWinChest, pose::kWinFists, pose::kWinChest, pose::kWinFists},
              .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 125, .button = 3, .counter = {4, 4}, .throws = true},
};
