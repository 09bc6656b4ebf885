// SKATO: a short acrobat who throws fire. A forward quarter circle with
// 6 / 5 / 4 throws a fireball, with 3 / 2 / 1 a somersault into a heel drop;
// the uppercut motion with 6 / 5 / 4 is a burning uppercut that carries him
// up; a back quarter circle with 3 / 2 / 1 is a backflip out of reach.
#include "engine/engine.h"
#include "fight/hits.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::skato;

// These entry steps also mark the step bands the special input code tests: the uppercut runs
// 300..311, the fireball 400..403, the backflip 500..509 and the overhead 550..561. Each must
// equal the .entry of its row in kMoves.
constexpr int16_t kUppercutEntry = 300;
constexpr int16_t kFireballEntry = 400;
constexpr int16_t kBackflipEntry = 500;
constexpr int16_t kOverheadEntry = 550;

// Clamps to 1..3 so the result can index the four-slot speed tables below, whose slot 0 is never
// read. An unset or stray strength such as 0 or 5 falls back to 1 and gets that strength's value.
int Strength(const MoveRun& run) {
  return run.me.attackStrength >= 1 && run.me.attackStrength <= 3 ? run.me.attackStrength : 1;
}

// Leaves the ground with the strength's upward speed.
void TakeOff(MoveRun& run, const double (&rise)[4]) {
  // Setting the flag and raising y together make OnTheGround false at once, so no ground-only
  // special can start while he rises.
  run.me.airborne = 1;
  // y grows downward (OnTheGround tests y >= kGroundY), so the upward speed is stored negated. For
  // example, strength 2 in the uppercut gives vy = -0.75.
  run.me.vy = -rise[Strength(run)];
  // Horizontal speed is zeroed because the flips move him sideways through their per-step movers
  // (FlipAway, VaultIn), not through velocity.
  run.me.vx = 0;
  // The 5-unit lift puts him above the ground line, so he no longer satisfies y >= kGroundY on the
  // first airborne frame.
  run.me.y -= 5;
}

void UppercutTakeOff(MoveRun& run) {
  // Strength 1 rises at 0.65 and strength 3 at 0.85.
  static const double kRise[4] = {0, 0.65, 0.75, 0.85};
  TakeOff(run, kRise);
}

void FlipTakeOff(MoveRun& run) {
  // The backflip's rise spans only 0.6..0.7, because most of its travel is the backward FlipAway
  // motion.
  static const double kRise[4] = {0, 0.6, 0.65, 0.7};
  TakeOff(run, kRise);
}

void VaultTakeOff(MoveRun& run) {
  // The overhead's vault rises at 0.55..0.75 by strength, while VaultIn carries him forward.
  static const double kRise[4] = {0, 0.55, 0.65, 0.75};
  TakeOff(run, kRise);
}

void ThrowFireball(MoveRun& run) {
  // Projectile speed by strength, read at step 402 through onEnter. For example, strength 3 sends
  // the fireball at 0.32.
  static const double kSpeed[4] = {0, 0.16, 0.24, 0.32};
  SpawnProjectile(pose::kFireThrust, 1, kSpeed[Strength(run)], 2);
}

// Positional travel of the flips, per ms of the frame.
void StepIn(MoveRun& run) { MoveForward(run, 0.08 * engine.frameDelta); }
// The distance scales with the frame's length in ms, so travel does not depend on frame rate. A 20
// ms frame moves him back 6, while StepIn moves him forward 1.6.
void FlipAway(MoveRun& run) { MoveBack(run, 0.3 * engine.frameDelta); }
// At 0.24 per ms, a 20 ms frame carries him 4.8 toward the opponent during the vault steps
// 552..556.
void VaultIn(MoveRun& run) { MoveForward(run, 0.24 * engine.frameDelta); }

// Each row's steps are numbered from its .entry upward, and its notes name steps absolutely: step
// 53 is the fourth step of the row entered at 50. In every row, poses has one entry per step and
// times has one fewer. Ground moves give .open and end in kStand at step 1 or kDuck at step 21.
// Air moves and the specials that leave the ground end in kJump at step 12. The .option strings
// are the same names ComputerSpecials passes, so a rename must change both places.
const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 9,
     .sound = "swipe5.wav",
     .poses = {pose::kSpin, pose::kSpin, pose::kRoundChamber, pose::kSpinKick, pose::kSpinKick, pose::kRoundChamber,
               pose::kSpin, pose::kJabReady, pose::kStandShift},
     .times = {40, 50, 60, 90, 120, 80, 70, 60},
     .notes = {{.step = 53, .strike = Hit(pose::kSpinKick, 27, 290, 70, 40, 20, 5), .flags = kAttackFlag}},
     .open = 55, .end = {kStand, 1, 80}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 60, .steps = 7,
     .sound = "swipe3.wav",
     .poses = {pose::kRoundChamber, pose::kRoundChamber, pose::kRoundKick, pose::kRoundKick, pose::kRoundChamber,
               pose::kJabReady, pose::kStandShift},
     .times = {40, 50, 70, 70, 60, 60},
     .notes = {{.step = 62, .strike = Hit(pose::kRoundKick, 18, 260, 40, 25, 10, 3), .flags = kAttackFlag}},
     .open = 64, .end = {kStand, 1, 100}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 5,
     .sound = "swipe2.wav",
     .poses = {pose::kKneeUp, pose::kKneeUp, pose::kSnapKick, pose::kKneeUp, pose::kStandShift},
     .times = {40, 60, 80, 60},
     .notes = {{.step = 72, .strike = Hit(pose::kSnapKick, 11, 130, 50, 12, 40, 2), .flags = kAttackFlag}},
     .open = 73, .end = {kStand, 1, 90}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 80, .steps = 9,
     .sound = "swipe4.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kElbow, pose::kElbow, pose::kBackfistTurn, pose::kBackfist,
               pose::kBackfist, pose::kJabReady, pose::kStandShift},
     .times = {40, 50, 70, 50, 50, 80, 60, 60},
     .notes = {{.step = 82, .strike = Hit(pose::kElbow, 17, 150, 30, 20, 15, 3)},
               {.step = 84, .sound = "swipe5.wav"},
               {.step = 85, .strike = Hit(pose::kBackfist, 20, 180, 70, 30, 25, 4), .flags = kAttackFlag}},
     .open = 87, .end = {kStand, 1, 110}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 90, .steps = 7,
     .sound = "swipe5.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kJab, pose::kCross, pose::kCross, pose::kJab,
               pose::kJabReady},
     .times = {40, 45, 50, 60, 50, 45},
     .notes = {{.step = 93, .strike = Hit(pose::kCross, 22, 140, 40, 24, 16, 3), .flags = kAttackFlag}},
     .open = 94, .end = {kStand, 1, 100}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 100, .steps = 6,
     .sound = "swipe1.wav",
     .poses = {pose::kJabReady, pose::kJabReady, pose::kJab, pose::kJab, pose::kJabReady, pose::kStandShift},
     .times = {35, 35, 45, 40, 40},
     .notes = {{.step = 102, .strike = Hit(pose::kJab, 15, 120, 45, 18, 15, 2), .flags = kAttackFlag}},
     .open = 103, .end = {kStand, 1, 80}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 110, .steps = 11,
     .sound = "swipe6.wav",
     .poses = {pose::kUpCoil, pose::kUpCoil, pose::kLowJab, pose::kLowUpper, pose::kLowUpper, pose::kUpperTop,
               pose::kUpperTop, pose::kLowUpper, pose::kLowJab, pose::kUpCoil, pose::kCrouch},
     .times = {30, 30, 40, 60, 40, 70, 70, 60, 50, 50},
     .notes = {{.step = 113, .strike = Hit(pose::kLowUpper, 22, 240, 30, 24, 20, 3)},
               {.step = 115, .strike = Hit(pose::kUpperTop, 25, 380, 90, 40, 110, 5), .flags = kAttackFlag}},
     .open = 117, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 130, .steps = 7,
     .sound = "swipe4.wav",
     .poses = {pose::kCrouch, pose::kCrouch, pose::kLowJab, pose::kLowCross, pose::kLowCross, pose::kLowJab,
               pose::kCrouch},
     .times = {40, 40, 50, 70, 50, 50},
     .notes = {{.step = 133, .strike = Hit(pose::kLowCross, 25, 240, 40, 28, 16, 4), .flags = kAttackFlag}},
     .open = 135, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 140, .steps = 5,
     .sound = "swipe2.wav",
     .poses = {pose::kCrouch, pose::kCrouch, pose::kLowJab, pose::kLowJab, pose::kCrouch},
     .times = {30, 35, 45, 40},
     .notes = {{.step = 142, .strike = Hit(pose::kLowJab, 11, 160, 20, 12, 7, 2), .flags = kAttackFlag}},
     .open = 143, .end = {kDuck, 21, 110}},
    {.name = "sliding kick", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 150, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kSlide, pose::kSlide, pose::kLowKick,
               pose::kLowKickDraw, pose::kCrouch},
     .times = {50, 60, 80, 250, 100, 70, 60},
     .notes = {{.step = 152, .drive = 0.24f},
               {.step = 153, .strike = Hit(pose::kSlide, 34, 280, 80, 36, 110, 5), .flags = kLinger | kAttackFlag,
                .drive = 0.24f}},
     .open = 155, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 160, .steps = 7,
     .sound = "swipe3.wav",
     .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kSweep, pose::kSweep, pose::kLowKick,
               pose::kLowKickDraw, pose::kCrouch},
     .times = {50, 60, 110, 90, 70, 60},
     .notes = {{.step = 162, .strike = Hit(pose::kSweep, 25, 275, 60, 25, 110, 3), .flags = kAttackFlag}},
     .open = 164, .end = {kDuck, 21, 120}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 170, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kLowKick, pose::kLowKickDraw,
               pose::kCrouch},
     .times = {40, 40, 70, 60, 50},
     .notes = {{.step = 172, .strike = Hit(pose::kLowKick, 17, 210, 35, 16, 30, 2), .flags = kAttackFlag}},
     .open = 173, .end = {kDuck, 21, 110}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 180, .steps = 7,
     .sound = "swipe3.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirKickHigh, pose::kAirTuck, pose::kAirKick, pose::kAirKick,
               pose::kAirReady},
     .times = {50, 70, 60, 60, 100, 80},
     .notes = {{.step = 182, .strike = Hit(pose::kAirKickHigh, 15, 200, 20, 16, 10, 2)},
               {.step = 184, .strike = Hit(pose::kAirKick, 22, 280, 70, 30, 20, 4), .flags = kAttackFlag,
                .sound = "swipe4.wav"}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 190, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirPunch, pose::kAirReady},
     .times = {70, 110, 100},
     .notes = {{.step = 192, .strike = Hit(pose::kAirPunch, 21, 250, 60, 28, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 200, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady},
     .times = {50, 80, 90},
     .notes = {{.step = 202, .strike = Hit(pose::kAirKnee, 16, 200, 40, 16, 7, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 210, .steps = 7,
     .sound = "swipe5.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirAxe, pose::kAirAxe, pose::kAirAxe, pose::kAirTuck,
               pose::kAirReady},
     .times = {60, 70, 160, 80, 80, 100},
     .notes = {{.step = 212, .strike = Hit(pose::kAirAxe, 29, 340, 70, 40, 25, 5), .flags = kLinger},
               {.step = 213, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 220, .steps = 6,
     .sound = "swipe4.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirKick, pose::kAirKick, pose::kAirTuck, pose::kAirReady},
     .times = {60, 60, 120, 80, 70},
     .notes = {{.step = 222, .strike = Hit(pose::kAirKick, 20, 270, 60, 26, 15, 4), .flags = kLinger},
               {.step = 223, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 230, .steps = 5,
     .sound = "swipe3.wav",
     .poses = {pose::kAirTuck, pose::kAirTuck, pose::kAirKickHigh, pose::kAirTuck, pose::kAirReady},
     .times = {40, 50, 80, 60},
     .notes = {{.step = 232, .strike = Hit(pose::kAirKickHigh, 14, 190, 40, 15, 12, 3), .flags = kLinger},
               {.step = 233, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- specials
    {.name = "skato uppercut", .notation = "623 + 6/5/4", .option = "SPECIAL SKATOUPPERCUT",
     .entry = kUppercutEntry, .steps = 12, .sound = "swipe5.wav",
     .poses = {pose::kUpCoil, pose::kUpCoil, pose::kUpDrive, pose::kUpDrive, pose::kUpDrive, pose::kUpDrive,
               pose::kUpDrive, pose::kUpDrive, pose::kUpFlame, pose::kUpTop, pose::kUpTop, pose::kJump},
     .times = {30, 30, 30, 40, 40, 40, 40, 220, 150, 150, 150},
     .notes = {{.step = 305, .strike = ByStrength(Hit(pose::kUpDrive, 0, 200, 30, 20, 20, 3), 10, 8, 6)},
               {.step = 306, .sound = "sha.wav"},
               {.step = 308, .strike = ByStrength(Hit(pose::kUpFlame, 0, 420, 110, 45, 120, 6), 32, 28, 24),
                .flags = kLinger | kAttackFlag, .onEnter = UppercutTakeOff}},
     .end = {kJump, 12, 300}},
    {.name = "fireball", .notation = "236 + 6/5/4", .option = "SPECIAL FIREBALL", .entry = kFireballEntry,
     .steps = 4, .sound = "swipe5.wav",
     .poses = {pose::kFireGather, pose::kFireGather, pose::kFireThrust, pose::kFireRecover},
     .times = {120, 400, 120},
     .notes = {{.step = 402, .flags = kReleases | kAttackFlag, .sound = "flame.wav", .onEnter = ThrowFireball}},
     .open = 403, .end = {kStand, 1, 100}},
    {.name = "backflip", .notation = "214 + 3/2/1", .option = "SPECIAL BACKFLIP", .entry = kBackflipEntry,
     .steps = 10, .sound = "skatoflip.wav",
     .poses = {pose::kFlipCrouch, pose::kFlipCrouch, pose::kFlipTuck1, pose::kFlipTuck2, pose::kFlipTuck3,
               pose::kFlipTuck4, pose::kFlipTuck1, pose::kFlipTuck2, pose::kFlipTuck3, pose::kJump},
     .times = {60, 70, 70, 70, 70, 70, 70, 80, 100},
     .notes = {{.step = 501, .during = StepIn},
               {.step = 502, .sound = "swipe1.wav", .onEnter = FlipTakeOff, .during = FlipAway},
               {.step = 503, .during = FlipAway},
               {.step = 504, .during = FlipAway},
               {.step = 505, .sound = "swipe2.wav", .during = FlipAway},
               {.step = 506, .during = FlipAway},
               {.step = 507, .during = FlipAway},
               {.step = 508, .during = FlipAway}},
     .end = {kJump, 12, 300}},
    {.name = "overhead", .notation = "236 + 3/2/1", .option = "SPECIAL OVERHEAD", .entry = kOverheadEntry,
     .steps = 12, .sound = "skatoflip.wav",
     .poses = {pose::kCrouch, pose::kCrouch, pose::kVaultTuck1, pose::kVaultTuck2, pose::kVaultTuck3, pose::kAirTuck,
               pose::kHeelRaise, pose::kHeelRaise, pose::kHeelRaise, pose::kHeelDrop, pose::kHeelDrop,
               pose::kAirTuck},
     .times = {50, 60, 60, 60, 50, 40, 40, 40, 250, 100, 100},
     .notes = {{.step = 552, .sound = "swipe1.wav", .onEnter = VaultTakeOff, .during = VaultIn},
               {.step = 553, .during = VaultIn},
               {.step = 554, .during = VaultIn},
               {.step = 555, .during = VaultIn},
               {.step = 556, .during = VaultIn},
               {.step = 559, .strike = ByStrength(Hit(pose::kHeelDrop, 0, 380, 60, 44, 60, 6), 30, 26, 22),
                .flags = kLinger | kAttackFlag}},
     .end = {kJump, 12, 300}},
};

// Both conditions are needed: TakeOff sets airborne and raises y in one go, and a fighter counts
// as grounded only once the flag is cleared and y is back at or below the ground line.
bool OnTheGround(const MoveRun& run) { return run.me.airborne == 0 && run.me.y >= kGroundY; }

// The move starts under the word kAttack, so while it runs WordIs(kStand/kDuck) is false and only
// the overhead's cancel path in Specials can interrupt it. The strength is stored after StartMove,
// and Strength() reads it later in the onEnter callbacks at steps 308, 402, 502 and 552.
void Start(MoveRun& run, int16_t entry, int strength) {
  StartMove(run, entry, kAttack);
  run.me.attackStrength = static_cast<int16_t>(strength);
}

// Motions with a button group; the uppercut is tested first, so its motion
// (which passes through "23") is not read as a quarter circle.
void Specials(MoveRun& run) {
  // The first three specials start only from a standing or ducking word, never mid-attack or in a
  // jump.
  const bool ready = WordIs(run, kStand) || WordIs(run, kDuck);
  // Only the uppercut and the overhead test OnTheGround. The fireball and backflip rely on the
  // ready words alone.
  if (ready && OnTheGround(run) && UppercutMotion(run)) {
    // StrengthFrom yields 0 when none of its buttons is pressed. The uppercut motion with a 3/2/1
    // button therefore falls through to the later tests instead of returning.
    if (int s = StrengthFrom(6, 5, 4)) return Start(run, kUppercutEntry, s);
  }
  // The fireball and the overhead share the forward quarter circle; only the button group
  // separates them (6/5/4 here, 3/2/1 below).
  if (ready && ForwardQuarter(run)) {
    if (int s = StrengthFrom(6, 5, 4)) return Start(run, kFireballEntry, s);
  }
  if (ready && BackQuarter(run)) {
    if (int s = StrengthFrom(3, 2, 1)) return Start(run, kBackflipEntry, s);
  }
  // The heel drop also cuts a standing attack short, but not the uppercut or a flip.
  const bool cancel = WordIs(run, kAttack) && !(run.step >= 300 && run.step <= 399) && run.step < 500;
  // The cancel path admits an attack whose step is below 500 and outside 300..399, which covers
  // the normal moves and the fireball at 400..403. For example, stand 3 at step 85 with 236 + 2
  // starts the overhead. Jump attacks (180..232) pass the step test, but OnTheGround stops them,
  // and a running overhead (550+) cannot restart itself.
  if ((ready || cancel) && OnTheGround(run) && ForwardQuarter(run)) {
    if (int s = StrengthFrom(3, 2, 1)) return Start(run, kOverheadEntry, s);
  }
}

// The computer's specials, all motions (they fire on the frame they are
// written, facing the opponent). The fireball is thrown from afar, one at a
// time, the strong and fast one the farther the opponent. The uppercut is
// offered close in and against an opponent jumping in; the overhead vaults
// some 65 px in, so it is offered from 60 to 160 px, at once against a
// crouching opponent. The backflip takes him out of the way of an attack
// when there is room behind him, as often as he would walk away.
void ComputerSpecials(const ComputerView& view) {
  // The computer gets the same preconditions as the ready words in Specials (STAND or DUCK), and
  // it must also face the opponent and not be in class 1.
  if (view.myClass == 1 || !view.InState("STAND", "DUCK") || !view.FacingThem()) return;
  // The special weight sets how many copies of each option are added. The backflip uses the
  // walk-away weight instead, so it is offered as often as walking away.
  const int16_t copies = view.me.aiWeightSpecial;
  // The fireball's own-projectile check keeps only one in flight, and it is offered only between
  // 150 and 500 px.
  if (view.distance >= 150 && view.distance <= 500 && !view.OwnProjectileFlying() && view.Now(0.004))
    AddComputerOption("SPECIAL FIREBALL", view.StrengthButton(4, 5, 6, 250, 380), 1, 280, copies);
  // An opponent in class 1 within 150 px widens the uppercut's range from 100 to 150 px.
  const bool antiAir = view.theirClass == 1 && view.distance <= 150;
  // The second argument to Now is true for the anti-air case or when Opening(100) holds.
  if ((view.distance <= 100 || antiAir) && view.Now(0.003, antiAir || view.Opening(100)))
    AddComputerOption("SPECIAL SKATOUPPERCUT", view.StrengthButton(4, 5, 6, 50, 80), 1, 220, copies);
  // The overhead is never offered against a class 1 opponent. Against class 2 the second argument
  // to Now is true.
  if (view.distance >= 60 && view.distance <= 160 && view.theirClass != 1 && view.Now(0.003, view.theirClass == 2))
    AddComputerOption("SPECIAL OVERHEAD", view.StrengthButton(1, 2, 3, 80, 130), 1, 220, copies);
  // The backflip is offered only when threatened within 160 px and with at least 150 px of room
  // behind.
  if (view.Threatened(160) && view.spaceBehind >= 150 && view.Now(0.01))
    AddComputerOption("SPECIAL BACKFLIP", view.StrengthButton(1, 2, 3, 80, 130), 1, 220, view.me.aiWeightWalkAway);
}

} // namespace

// moveCount is taken from the array's size, so adding or removing a row in kMoves needs no other
// change. Unlike the serpents, SKATO has no perFrame hook: all his travel comes from the notes'
// during and onEnter callbacks.
const FighterDef kSkatoFighter = {
    .characterId = 4,
    .physics = {0.25, 0.0021, 1.7, 0.0007, 0, 0.005, 0.81},
    .caps = {-1, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = {.stand = {pose::kStand, pose::kStandBounce, pose::kStandShift, pose::kStandBounce, pose::kCrouch},
              .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
              .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
              .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
              .down = pose::kDown, .rising = pose::kGettingUp,
              .block = pose::kBlock, .blockLow = pose::kBlockLow,
              .win = {pose::kVictory, pose::kVictory, pose::kVictoryPump, pose::kVictory, pose::kVictoryPump},
              .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .specials = Specials,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 90, .button = 3, .counter = {4, 4}},
};
