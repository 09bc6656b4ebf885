// JABBER: a lanky knife fighter. Three specials, all from charges: hold down,
// then up with 6 / 5 / 4 for the rising uppercut, or with 3 / 2 / 1 for the
// leaping overhead chop; hold back, then forward with 6 / 5 / 4 to throw a
// knife that bounces once off the wall.
#include "fight/hits.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::jabber;

// Entry step of the uppercut; Specials starts it from here and the table's uppercut row begins
// here. Its note steps (303, 304, 306) and open step (310) are this number plus an offset, so
// changing it means renumbering them too.
constexpr int16_t kUppercutEntry = 300;
// Entry step of the knife throw. The ThrowKnife note sits at 403 and the open step at 404, both
// offsets from this entry.
constexpr int16_t kKnifeEntry = 400;
// Entry step of the overhead chop; its notes at 502 to 504 and open step 505 count from here.
constexpr int16_t kOverheadEntry = 500;

// The knife leaves the throwing hand: a strong throw from the fist at full
// speed, a middle one from the elbow end of the arm, a light one slowly.
void ThrowKnife(MoveRun& run) {
  // One row per strength: where the projectile leaves the body and how fast it flies.
  struct Throw {
    // A point number for SpawnProjectile, read with the knife-throw pose.
    int point;
    // Speed handed to SpawnProjectile as it stands.
    double speed;
  };
  // Indexed by strength 1 to 3 after the clamp below, so row 0 is never read. Rows 1 and 3 share
  // point 1 but differ in speed (0.25 against 0.5), and row 2 uses point 2 at 0.5.
  static const Throw kThrows[4] = {{1, 0.25}, {1, 0.25}, {2, 0.5}, {1, 0.5}};
  // Any strength outside 1 to 3, such as 0 when no strength was set, falls back to row 1. This
  // keeps the index inside the four-row table.
  const int s = run.me.attackStrength >= 1 && run.me.attackStrength <= 3 ? run.me.attackStrength : 1;
  // Called on entering step 403, after Specials has stored attackStrength, so the strength chosen
  // at the button press picks the row.
  SpawnProjectile(pose::kKnifeThrow, kThrows[s].point, kThrows[s].speed, 1);
}

// One row per move. A row with .steps = n lists n poses and n - 1 step times, and its steps are
// numbered entry to entry + n - 1. For example, stand 6 runs steps 50 to 59 with its strike note
// at 53 and open at 55. Note steps are absolute numbers, not indexes. The air moves set no .open.
// The specials carry an .option string that is the same text ComputerSpecials offers. Their
// strikes pass 0 as the Hit damage and give ByStrength three values instead.
const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 10,
     .sound = "swipe5.wav",
     .poses = {pose::kJabReady, pose::kHighChamber, pose::kHighChamber, pose::kHighKick, pose::kHighKick,
               pose::kHighChamber, pose::kHighChamber, pose::kJabReady, pose::kJabReady, pose::kStandShift},
     .times = {40, 60, 80, 90, 120, 90, 80, 70, 60},
     .notes = {{.step = 53, .strike = Hit(pose::kHighKick, 32, 300, 80, 44, 30, 5), .flags = kAttackFlag}},
     .open = 55, .end = {kStand, 1, 80}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 60, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {pose::kJabReady, pose::kSideChamber, pose::kSideChamber, pose::kSideKick, pose::kSideKick,
               pose::kSideChamber, pose::kJabReady, pose::kStandShift},
     .times = {40, 50, 60, 80, 90, 70, 60},
     .notes = {{.step = 63, .strike = Hit(pose::kSideKick, 22, 240, 90, 28, 25, 4), .flags = kAttackFlag}},
     .open = 65, .end = {kStand, 1, 100}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {pose::kKneeUp, pose::kKneeUp, pose::kKnee, pose::kKnee, pose::kKneeUp, pose::kStandShift},
     .times = {40, 50, 70, 60, 60},
     .notes = {{.step = 72, .strike = Hit(pose::kKnee, 12, 150, 30, 14, 20, 2), .flags = kAttackFlag}},
     .open = 73, .end = {kStand, 1, 90}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 110, .steps = 10,
     .sound = "swipe6.wav",
     .poses = {pose::kJabReady, pose::kStabDraw, pose::kStabDraw, pose::kJab, pose::kLungeStab, pose::kLungeStab,
               pose::kJab, pose::kJabReady, pose::kJabReady, pose::kStandShift},
     .times = {50, 60, 50, 40, 90, 80, 60, 50, 100},
     .notes = {{.step = 113, .drive = 0.15f},
               {.step = 114, .strike = Hit(pose::kLungeStab, 30, 180, 80, 46, 30, 5), .flags = kAttackFlag},
               {.step = 115, .drive = 0.08f}},
     .open = 116, .end = {kStand, 1, 120}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 120, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kHookDraw, pose::kHook, pose::kHook, pose::kHookDraw,
               pose::kJabReady, pose::kStandShift},
     .times = {40, 45, 50, 60, 60, 50, 45},
     .notes = {{.step = 123, .strike = Hit(pose::kHook, 24, 150, 40, 24, 16, 3), .flags = kAttackFlag}},
     .open = 124, .end = {kStand, 1, 100}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 130, .steps = 7,
     .sound = "swipe1.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kJab, pose::kJab, pose::kJabReady, pose::kJabReady,
               pose::kStandShift},
     .times = {35, 40, 50, 40, 40, 40},
     .notes = {{.step = 132, .strike = Hit(pose::kJab, 18, 120, 45, 22, 15, 2), .flags = kAttackFlag}},
     .open = 133, .end = {kStand, 1, 80}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 80, .steps = 10,
     .sound = "swipe6.wav",
     .poses = {pose::kRiseCoil, pose::kRiseCoil, pose::kRiseCoil, pose::kLowJab, pose::kRiseSlash, pose::kRiseSlash,
               pose::kLowJab, pose::kRiseCoil, pose::kLowReady, pose::kCrouch},
     .times = {30, 40, 40, 40, 60, 80, 70, 60, 60},
     .notes = {{.step = 84, .strike = Hit(pose::kRiseSlash, 30, 380, 100, 42, 110, 5), .flags = kAttackFlag}},
     .open = 86, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 90, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kRiseCoil, pose::kLowCut, pose::kLowCut, pose::kLowJab,
               pose::kLowReady, pose::kCrouch},
     .times = {40, 40, 50, 70, 60, 50, 50},
     .notes = {{.step = 93, .strike = Hit(pose::kLowCut, 21, 230, 30, 26, 14, 4), .flags = kAttackFlag}},
     .open = 95, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 100, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowJab, pose::kLowJab, pose::kLowReady, pose::kCrouch},
     .times = {30, 35, 50, 40, 40},
     .notes = {{.step = 102, .strike = Hit(pose::kLowJab, 11, 160, 20, 14, 7, 2), .flags = kAttackFlag}},
     .open = 103, .end = {kDuck, 21, 110}},
    {.name = "crouch 3", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 140, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kSweep, pose::kSweep, pose::kLowKick,
               pose::kLowKickDraw, pose::kCrouch},
     .times = {50, 60, 60, 120, 100, 70, 60},
     .notes = {{.step = 143, .strike = Hit(pose::kSweep, 30, 280, 70, 30, 110, 4), .flags = kAttackFlag}},
     .open = 145, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 150, .steps = 7,
     .sound = "swipe3.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowCut, pose::kLowCut, pose::kLowJab, pose::kLowReady,
               pose::kCrouch},
     .times = {40, 50, 60, 70, 50, 50},
     .notes = {{.step = 152, .strike = Hit(pose::kLowCut, 24, 240, 40, 30, 20, 3), .flags = kAttackFlag}},
     .open = 154, .end = {kDuck, 21, 120}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 160, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kLowKick, pose::kLowKickDraw,
               pose::kCrouch},
     .times = {40, 60, 60, 60, 50},
     .notes = {{.step = 162, .strike = Hit(pose::kLowKick, 17, 210, 35, 16, 30, 2), .flags = kAttackFlag}},
     .open = 163, .end = {kDuck, 21, 110}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 170, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirKnee, pose::kAirTuck, pose::kAirKickHigh,
               pose::kAirKickHigh, pose::kAirTuck, pose::kAirReady},
     .times = {50, 70, 60, 60, 100, 80, 80},
     .notes = {{.step = 172, .strike = Hit(pose::kAirKnee, 12, 200, 20, 14, 10, 2)},
               {.step = 174, .strike = Hit(pose::kAirKickHigh, 32, 300, 90, 42, 25, 5), .flags = kAttackFlag,
                .sound = "swipe4.wav"}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 180, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirStab, pose::kAirReady},
     .times = {80, 110, 100},
     .notes = {{.step = 182, .strike = Hit(pose::kAirStab, 25, 250, 60, 36, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 190, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady},
     .times = {50, 90, 90},
     .notes = {{.step = 192, .strike = Hit(pose::kAirKnee, 17, 200, 40, 17, 7, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 200, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirStomp, pose::kAirStomp, pose::kAirTuck, pose::kAirKick,
               pose::kAirTuck, pose::kAirReady},
     .times = {60, 70, 150, 60, 50, 90, 100},
     .notes = {{.step = 202, .strike = Hit(pose::kAirStomp, 32, 340, 70, 40, 25, 5), .flags = kLinger},
               {.step = 203, .flags = kAttackFlag},
               {.step = 205, .strike = Hit(pose::kAirKick, 10, 150, 40, 12, 10, 2)}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 210, .steps = 6,
     .sound = "swipe4.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirKick, pose::kAirKick, pose::kAirTuck, pose::kAirReady},
     .times = {60, 60, 120, 80, 70},
     .notes = {{.step = 212, .strike = Hit(pose::kAirKick, 25, 280, 60, 30, 15, 4), .flags = kLinger},
               {.step = 213, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 220, .steps = 5,
     .sound = "swipe3.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirKickHigh, pose::kAirTuck, pose::kAirReady},
     .times = {40, 50, 80, 60},
     .notes = {{.step = 222, .strike = Hit(pose::kAirKickHigh, 16, 190, 40, 17, 12, 3), .flags = kLinger},
               {.step = 223, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- specials
    {.name = "jabber uppercut", .notation = "down-charge, up + 6/5/4", .option = "SPECIAL JABBERUPPERCUT",
     .entry = kUppercutEntry, .steps = 14, .sound = "swipe7.wav",
     .poses = {pose::kUpCoil, pose::kUpCoil, pose::kUpCoil, pose::kUpDrive, pose::kUpDrive, pose::kUppercut,
               pose::kUppercut, pose::kUpFollow, pose::kUpFollow, pose::kUppercut, pose::kUpDrive, pose::kUpCoil,
               pose::kCrouch, pose::kStandSway},
     .times = {40, 40, 30, 30, 30, 200, 90, 80, 70, 60, 60, 60, 60},
     .notes = {{.step = 303, .sound = "jabbergensha.wav"},
               {.step = 304, .strike = ByStrength(Hit(pose::kUpDrive, 0, 200, 30, 20, 20, 3), 10, 8, 6)},
               {.step = 306, .strike = ByStrength(Hit(pose::kUppercut, 0, 420, 110, 48, 120, 6), 38, 33, 28),
                .flags = kLinger | kAttackFlag}},
     .open = 310, .end = {kStand, 3, 100}},
    {.name = "knife", .notation = "back-charge, forward + 6/5/4", .option = "SPECIAL KNIFE", .entry = kKnifeEntry,
     .steps = 5, .sound = "swipe5.wav",
     .poses = {pose::kKnifeDraw, pose::kKnifeDraw, pose::kStabDraw, pose::kKnifeThrow, pose::kKnifeFollow},
     .times = {90, 110, 60, 180},
     .notes = {{.step = 403, .flags = kReleases | kAttackFlag, .onEnter = ThrowKnife}},
     .open = 404, .end = {kStand, 1, 150}},
    {.name = "jabber overhead", .notation = "down-charge, up + 3/2/1", .option = "SPECIAL JABBEROVERHEAD",
     .entry = kOverheadEntry, .steps = 7, .sound = "jabbergrunt.wav",
     .poses = {pose::kChopRaise, pose::kChopRaise, pose::kChopHigh, pose::kChopHigh, pose::kChop, pose::kChop,
               pose::kCrouch},
     .times = {60, 90, 110, 160, 120, 100},
     .notes = {{.step = 502, .sound = "swipe4.wav", .drive = 0.22f},
               {.step = 503, .strike = ByStrength(Hit(pose::kChopHigh, 0, 220, 30, 24, 20, 3), 16, 14, 12),
                .flags = kLinger, .drive = 0.18f},
               {.step = 504, .strike = ByStrength(Hit(pose::kChop, 0, 360, 90, 44, 60, 6), 28, 24, 20),
                .flags = kLinger | kAttackFlag}},
     .open = 505, .end = {kStand, 1, 120}},
};

// Charges: down then up, or back then forward, with a button group. The
// charge is spent when the move starts.
void Specials(MoveRun& run) {
  // Specials writes the charge counters and attackStrength on this fighter directly.
  Fighter& me = run.me;
  // Specials start only from standing, ducking or the crouch before a jump. In any other word,
  // such as during an attack or in the air, charges are kept but nothing fires.
  if (!(WordIs(run, kStand) || WordIs(run, kDuck) || WordIs(run, kPrejump))) return;
  // The down charge is tested first. While it holds, the back charge is never looked at, even if
  // no button was pressed.
  if (DownCharge(run)) {
    // The 6/5/4 group is tried before 3/2/1, so pressing buttons from both groups gives the
    // uppercut.
    if (int strength = StrengthFrom(6, 5, 4)) {
      // StartMove comes first and the strength is stored after it. Notes that read attackStrength
      // only run on later steps, so they see the new value.
      StartMove(run, kUppercutEntry, kAttack);
      // Clearing the hold counter spends the charge, so the same down charge cannot fire a second
      // special.
      me.holdDown = 0;
      // Stored as int16_t; StrengthFrom's nonzero result becomes the strength that the ByStrength
      // strikes use.
      me.attackStrength = static_cast<int16_t>(strength);
    } else if (int low = StrengthFrom(3, 2, 1)) {
      // Same charge, lower button group: the overhead starts at its own entry step.
      StartMove(run, kOverheadEntry, kAttack);
      // Spends the down charge as the uppercut does.
      me.holdDown = 0;
      // The overhead's ByStrength strikes read this strength.
      me.attackStrength = static_cast<int16_t>(low);
    }
    // Returning here means a down charge blocks the knife for this frame.
    return;
  }
  // Back charge alone, with no down charge held.
  if (BackCharge(run)) {
    // Only the 6/5/4 group throws; 3/2/1 after a back charge does nothing here.
    if (int strength = StrengthFrom(6, 5, 4)) {
      // The knife leaves the hand at step 403, where ThrowKnife reads the strength set just below.
      StartMove(run, kKnifeEntry, kAttack);
      // Both sideways counters are cleared, since which of the two was the back charge is not
      // checked here.
      me.holdLeft = me.holdRight = 0;
      // ThrowKnife clamps this value to 1 to 3 when it picks the throw row.
      me.attackStrength = static_cast<int16_t>(strength);
    }
  }
}

// The computer's specials. The knife is thrown from afar (the strong one
// flies fastest, so the farther the opponent the stronger the throw), one
// at a time. The uppercut is offered close in and against an opponent
// jumping in; the overhead close in, and at once against a crouching
// opponent, whom it hits from above.
void ComputerSpecials(const ComputerView& view) {
  // No offers at all while the fighter's own class is 1, or outside STAND, DUCK and PREJUMP. This
  // mirrors the words Specials accepts for a human.
  if (view.myClass == 1 || !view.InState("STAND", "DUCK", "PREJUMP")) return;
  // Passed unchanged as the last argument of every option offered here.
  const int16_t copies = view.me.aiWeightSpecial;
  // The knife is weighed on its own, before the down-charge test. Within 150 to 500 px, facing,
  // with no own knife in flight, it can be offered in the same frame as an uppercut or overhead.
  // Its button comes from the 4/5/6 group, with 250 and 380 given to StrengthButton.
  if (view.BackCharged() && view.distance >= 150 && view.distance <= 500 && view.FacingThem() &&
      !view.OwnProjectileFlying() && view.Now(0.004))
    AddComputerOption("SPECIAL KNIFE", view.StrengthButton(4, 5, 6, 250, 380), 1, 280, copies);
  // The uppercut and overhead both need the charge that Charged reports; without it only the knife
  // could have been offered.
  if (!view.Charged()) return;
  // Example: at distance 140 against an opponent of class 1, antiAir is true and the uppercut is
  // allowed past its usual 110 px limit. At 140 against class 0 or 2 it is not.
  const bool antiAir = view.theirClass == 1 && view.distance <= 150;
  // Offered within 110 px, or within 150 when antiAir holds. Now receives antiAir or Opening(110)
  // as its second argument, and ChargeTime(190) sets the option's time.
  if ((view.distance <= 110 || antiAir) && view.Now(0.003, antiAir || view.Opening(110)))
    AddComputerOption("SPECIAL JABBERUPPERCUT", view.StrengthButton(4, 5, 6, 60, 100), 1, view.ChargeTime(190),
                      copies);
  // Never against class 1. Class 2 is passed as Now's second argument, and the 1/2/3 group picks
  // the button.
  if (view.distance <= 120 && view.theirClass != 1 && view.Now(0.003, view.theirClass == 2))
    AddComputerOption("SPECIAL JABBEROVERHEAD", view.StrengthButton(1, 2, 3, 60, 100), 1, view.ChargeTime(190),
                      copies);
}

} // namespace

// The only definition outside the anonymous namespace. moveCount is computed from the size of
// kMoves, so adding or removing a row keeps it right with no other edit.
const FighterDef kJabberFighter = {
    .characterId = 3,
    .physics = {0.2, 0.0014, 1.5, 0.001, 0, 0.005, 0.64},
    .caps = {-1, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = {.stand = {pose::kStand, pose::kStandSway, pose::kStandShift, pose::kStandSway, pose::kCrouch},
              .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
              .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
              .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
              .down = pose::kDown, .rising = pose::kGettingUp,
              .block = pose::kBlock, .blockLow = pose::kBlockLow,
              .win = {pose::kVictory, pose::kVictory, pose::kVictory, pose::kVictory, pose::kVictory},
              .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .specials = Specials,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 130, .button = 6, .counter = {4, 4}},
};
