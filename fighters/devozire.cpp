// DEVOZIRE: the great bird. A long-legged crane stylist with an iron war
// fan. Her cobra coils low and darts the fan out three times as she glides
// in; her whizz winds the fan behind her and whirls it through the opponent,
// cutting again every time the fan comes round.
#include "engine/engine.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::devozire;

// Each cobra note keys on an absolute step, so the cobra runs steps 300 to 314 (entry plus 15
// steps, less one). Every normal move in the table ends below 300, the highest being jump 4 at 250
// to 253. That is why ComputerSpecials can treat an ATTACK with step below kCobraEntry as a normal
// attack. PerFrame derives the hop window 306 to 308 from this value, so moving it moves the hop
// too.
constexpr int16_t kCobraEntry = 300;
// The whizz runs steps 400 to 403. It sits above the cobra, so the one test step < kCobraEntry
// leaves out both specials.
constexpr int16_t kWhizzEntry = 400;
// This is the entry of the "crouch 3" move, steps 150 to 155. Specials also starts that move early
// from step 20 of the duck. Sharing the constant keeps both starts on the same steps and on the
// strike note at 152.
constexpr int16_t kCrouchFanEntry = 150;

// Her specials carry her: the cobra's rising dart lifts her off her feet for
// a moment and sets her down again, the whizz spins her forward.
double Dt() { return engine.frameDelta; }
// Each movement hook scales its speed by the frame delta, so the distance covered depends on time
// passed, not on how many frames are drawn. Lift runs during step 306 and SetDown during 308, both
// at 0.15, so the rise and the fall only match as far as those two steps last equally long. Any
// height still left when the hop window closes is caught by PerFrame.
void Lift(MoveRun& run) { MoveUp(run, 0.15 * Dt()); }
void SetDown(MoveRun& run) { MoveDown(run, 0.15 * Dt()); }
// The whizz moves her 0.12 forward during the spin at 401. She moves 0.06 during the multi-hit cut
// at 402, which keeps the fan on the opponent while it hits again, then 0.05 back at 403.
void SpinIn(MoveRun& run) { MoveForward(run, 0.12 * Dt()); }
void CutIn(MoveRun& run) { MoveForward(run, 0.06 * Dt()); }
void SpinOut(MoveRun& run) { MoveBack(run, 0.05 * Dt()); }

// In every entry the steps run from entry to entry + steps - 1, and times has one entry fewer than
// steps. For example, stand 6 has 7 steps (50 to 56) and 6 times. Note step numbers are absolute,
// and the entry ranges here do not overlap. A new move needs a range that overlaps none of these,
// and a special must stay above 253 for the ComputerSpecials step tests to hold.
const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 7,
     .sound = "swipe5.wav",
     .poses = {pose::kKneeReady, pose::kKneeReady, pose::kSnapChamber, pose::kHighKick, pose::kHighKick,
               pose::kSnapChamber, pose::kKneeReady},
     .times = {40, 60, 70, 120, 80, 70},
     .notes = {{.step = 53, .strike = Hit(pose::kHighKick, 28, 280, 70, 40, 20, 5), .flags = kAttackFlag}},
     .open = 55, .end = {kStand, 1, 80}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 100, .steps = 6,
     .sound = "swipe3.wav",
     .poses = {pose::kSnapChamber, pose::kSnapChamber, pose::kSnapKick, pose::kSnapKick, pose::kSnapChamber,
               pose::kKneeReady},
     .times = {45, 55, 90, 70, 80},
     .notes = {{.step = 102, .strike = Hit(pose::kSnapKick, 19, 240, 40, 26, 10, 3), .flags = kAttackFlag}},
     .open = 104, .end = {kStand, 1, 100}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 90, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kKneeReady, pose::kKneeReady, pose::kCraneKnee, pose::kKneeReady},
     .times = {50, 100, 90},
     .notes = {{.step = 92, .strike = Hit(pose::kCraneKnee, 12, 150, 50, 12, 40, 2), .flags = kAttackFlag}},
     .open = 93, .end = {kStand, 1, 110}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 110, .steps = 7,
     .sound = "swipe5.wav",
     .poses = {pose::kFlickReady, pose::kFlickReady, pose::kBackJab, pose::kFlickReady, pose::kFanThrust,
               pose::kFanThrust, pose::kFlickReady},
     .times = {40, 50, 60, 60, 100, 90},
     .notes = {{.step = 112, .strike = Hit(pose::kBackJab, 10, 120, 20, 12, 8, 2)},
               {.step = 114, .strike = Hit(pose::kFanThrust, 22, 180, 70, 30, 25, 4), .flags = kAttackFlag}},
     .open = 115, .end = {kStand, 1, 110}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 120, .steps = 5,
     .sound = "swipe4.wav",
     .poses = {pose::kSlashRaise, pose::kSlashRaise, pose::kSlash, pose::kSlash, pose::kFlickReady},
     .times = {50, 70, 90, 80},
     .notes = {{.step = 122, .strike = Hit(pose::kSlash, 20, 160, 40, 24, 15, 3), .flags = kAttackFlag}},
     .open = 123, .end = {kStand, 1, 100}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 130, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kFlickReady, pose::kFlickReady, pose::kFlick, pose::kFlickReady},
     .times = {35, 45, 60},
     .notes = {{.step = 132, .strike = Hit(pose::kFlick, 10, 110, 20, 12, 10, 1), .flags = kAttackFlag}},
     .open = 133, .end = {kStand, 1, 80}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 60, .steps = 5,
     .sound = "swipe6.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kRisingKick, pose::kRisingKick, pose::kLowReady},
     .times = {40, 60, 140, 90},
     .notes = {{.step = 62, .strike = Hit(pose::kRisingKick, 27, 300, 90, 36, 60, 5), .flags = kAttackFlag}},
     .open = 64, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 70, .steps = 5,
     .sound = "swipe4.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kRisingFan, pose::kRisingFan, pose::kLowReady},
     .times = {40, 70, 110, 80},
     .notes = {{.step = 72, .strike = Hit(pose::kRisingFan, 21, 260, 60, 26, 40, 4), .flags = kAttackFlag}},
     .open = 73, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 80, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kLowReady, pose::kLowReady, pose::kLowJab, pose::kLowReady},
     .times = {35, 60, 80},
     .notes = {{.step = 82, .strike = Hit(pose::kLowJab, 14, 170, 20, 14, 8, 2), .flags = kAttackFlag}},
     .open = 83, .end = {kDuck, 21, 110}},
    {.name = "crouch 3", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = kCrouchFanEntry,
     .steps = 6, .sound = "swipe4.wav",
     .poses = {pose::kLowReady, pose::kLowKick, pose::kSweep, pose::kSweep, pose::kLowKick, pose::kLowReady},
     .times = {50, 70, 180, 90, 70},
     .notes = {{.step = 152, .strike = Hit(pose::kSweep, 28, 280, 80, 28, 110, 4), .flags = kAttackFlag}},
     .open = 154, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 160, .steps = 5,
     .sound = "swipe3.wav",
     .poses = {pose::kLowReady, pose::kLowReady, pose::kLowKick, pose::kLowKick, pose::kLowReady},
     .times = {45, 60, 100, 80},
     .notes = {{.step = 162, .strike = Hit(pose::kLowKick, 18, 220, 40, 20, 30, 3), .flags = kAttackFlag}},
     .open = 163, .end = {kDuck, 21, 110}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 170, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kLowReady, pose::kLowReady, pose::kLowFlick, pose::kLowReady},
     .times = {35, 50, 70},
     .notes = {{.step = 172, .strike = Hit(pose::kLowFlick, 12, 160, 20, 12, 10, 2), .flags = kAttackFlag}},
     .open = 173, .end = {kDuck, 21, 90}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 200, .steps = 4,
     .sound = "swipe4.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kFlyingKick, pose::kAirReady},
     .times = {90, 150, 120},
     .notes = {{.step = 202, .strike = Hit(pose::kFlyingKick, 33, 300, 90, 40, 25, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 210, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirSlash, pose::kAirReady},
     .times = {70, 110, 100},
     .notes = {{.step = 212, .strike = Hit(pose::kAirSlash, 24, 240, 60, 30, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 220, .steps = 4,
     .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady},
     .times = {50, 90, 90},
     .notes = {{.step = 222, .strike = Hit(pose::kAirKnee, 14, 200, 40, 16, 8, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 230, .steps = 7,
     .sound = "swipe5.wav",
     .poses = {pose::kAirReady, pose::kAirReady, pose::kTalonKick, pose::kTalonKick, pose::kTalonKick2,
               pose::kTalonKick2, pose::kAirReady},
     .times = {60, 70, 80, 60, 90, 100},
     .notes = {{.step = 232, .strike = Hit(pose::kTalonKick, 25, 250, 50, 30, 15, 4)},
               {.step = 234, .strike = Hit(pose::kTalonKick2, 25, 300, 80, 30, 20, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 240, .steps = 5,
     .sound = "swipe4.wav",
     .poses = {pose::kAirReady, pose::kAirReady, pose::kAirThrust, pose::kAirThrust, pose::kAirReady},
     .times = {60, 60, 100, 80},
     .notes = {{.step = 242, .strike = Hit(pose::kAirThrust, 24, 260, 60, 28, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 250, .steps = 4,
     .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirFrontKick, pose::kAirReady},
     .times = {40, 70, 100},
     .notes = {{.step = 252, .strike = Hit(pose::kAirFrontKick, 18, 200, 40, 18, 12, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- the cobra: she glides in, speeding up to 305 and slowing after it
    {.name = "cobra", .notation = "down-charge, up + 6/5/4", .option = "SPECIAL COBRA", .entry = kCobraEntry,
     .steps = 15, .sound = "swipe5.wav",
     .poses = {pose::kCobraCoil, pose::kCobraCoil, pose::kCobraCoil, pose::kCobraCoil, pose::kCobraCoil,
               pose::kCobraDart, pose::kCobraRise, pose::kCobraFang, pose::kCobraFang, pose::kCobraDart,
               pose::kCobraCoil, pose::kCobraCoil, pose::kCrouch, pose::kCrouch, pose::kCrouch},
     .times = {40, 40, 40, 40, 60, 60, 120, 90, 70, 60, 50, 50, 50, 40},
     .notes = {{.step = 300, .drive = 0.1f},
               {.step = 301, .drive = 0.2f},
               {.step = 302, .drive = 0.3f},
               {.step = 303, .drive = 0.4f},
               {.step = 304, .drive = 0.5f},
               {.step = 305, .strike = ByStrength(Hit(pose::kCobraDart, 0, 200, 30, 20, 15, 3), 14, 12, 10),
                .sound = "cobrastrike.wav", .drive = 0.4f},
               {.step = 306, .strike = ByStrength(Hit(pose::kCobraRise, 0, 220, 30, 20, 15, 3), 16, 14, 12),
                .flags = kLinger, .drive = 0.36f, .during = Lift},
               {.step = 307, .strike = ByStrength(Hit(pose::kCobraFang, 0, 320, 120, 36, 40, 5), 22, 18, 15),
                .flags = kAttackFlag, .drive = 0.32f},
               {.step = 308, .drive = 0.28f, .during = SetDown},
               {.step = 309, .drive = 0.25f},
               {.step = 310, .drive = 0.22f},
               {.step = 311, .drive = 0.19f},
               {.step = 312, .drive = 0.16f},
               {.step = 313, .drive = 0.14f},
               {.step = 314, .drive = 0.12f}},
     .end = {kJump, 12, 100}},
    // ---- the whizz: a long wind-up, then the fan cuts every time it comes round
    {.name = "whizz", .notation = "back-charge, fwd + 3/2/1", .option = "SPECIAL WHIZZ", .entry = kWhizzEntry,
     .steps = 4, .sound = "swipe6.wav",
     .poses = {pose::kWhizzWind, pose::kWhizzSpin, pose::kWhizzCut, pose::kWhizzCutLow},
     .times = {500, 450, 150},
     .notes = {{.step = 401, .sound = "vultiriagrunt.wav", .during = SpinIn},
               {.step = 402, .strike = ByStrength(Hit(pose::kWhizzCut, 0, 200, 20, 16, 12, 3), 12, 10, 8),
                .flags = kMultiHit | kAttackFlag, .during = CutIn},
               {.step = 403, .during = SpinOut}},
     .end = {kStand, 1, 100}},
};

// Cobra: a down charge, then up with a kick button, crouching or just landed.
// Whizz: a back charge, then toward with a punch button, standing, crouching
// or out of a standing attack. Both only on the ground.
void Specials(MoveRun& run) {
  // Smaller y is higher, so while she is above the ground neither special nor the early sweep can
  // start. kJump is accepted only because a jump word with y at ground level means she has just
  // landed.
  Fighter& me = run.me;
  if (me.y < kGroundY) return;
  // The cobra is tested before the whizz. Their buttons differ (6/5/4 against 3/2/1), so an input
  // with both charges built still picks only one of them.
  if ((WordIs(run, kDuck) || WordIs(run, kLowAttack) || WordIs(run, kJump)) && DownCharge(run)) {
    // A zero from StrengthFrom means none of 6, 5 or 4 was pressed, and nothing starts. Otherwise
    // the value goes into attackStrength, where the cobra's ByStrength strikes choose their damage
    // from it.
    if (const int strength = StrengthFrom(6, 5, 4)) {
      StartMove(run, kCobraEntry, kAttack);
      // The down hold is reset as the cobra starts, so starting another cobra takes a new down
      // charge.
      me.holdDown = 0;
      me.attackStrength = static_cast<int16_t>(strength);
      return;
    }
  }
  // The whizz is also allowed out of kAttack, which the cobra is not. The AI limits that case to
  // normal attacks, but this player path does not check the step.
  if ((WordIs(run, kAttack) || WordIs(run, kStand) || WordIs(run, kDuck) || WordIs(run, kLowAttack)) &&
      BackCharge(run)) {
    if (const int strength = StrengthFrom(3, 2, 1)) {
      // The hold cleared on the next line is the one pointing away from the opponent. With facing
      // 1 that is holdLeft, otherwise holdRight, so the back charge is used up like the cobra's
      // down charge.
      StartMove(run, kWhizzEntry, kAttack);
      (me.facing == 1 ? me.holdLeft : me.holdRight) = 0;
      me.attackStrength = static_cast<int16_t>(strength);
      // Returning here also skips the early-sweep check below, so one frame never starts two
      // moves.
      return;
    }
  }
  // Still going down into the crouch: button 3 already starts her sweep.
  if (run.step == 20 && WordIs(run, kDuck) && Pressed(3)) StartMove(run, kCrouchFanEntry, kLowAttack);
}

// The cobra's hop never outlasts the cobra: stopped in the middle of it
// (hit, or the round over), she is back on her feet at once.
void PerFrame(MoveRun& run) {
  // This runs every frame, whatever move is in progress.
  Fighter& me = run.me;
  // The window is steps 306 to 308: Lift at 306, the fang at 307 and SetDown at 308. Inside it her
  // height is left alone so the hop can show.
  const bool hopping = run.step >= kCobraEntry + 6 && run.step <= kCobraEntry + 8;
  // Outside the hop she snaps to the ground only when she is not airborne, not grabbed, and less
  // than 20 above it. For example, a cobra cut off at 307 with her lifted 12 puts her straight
  // back on kGroundY. A jump (airborne) or any height of 20 or more is left to the physics.
  if (!hopping && me.grabState == 0 && me.airborne == 0 && me.y < kGroundY && me.y > kGroundY - 20) me.y = kGroundY;
}

// The computer's specials. The cobra glides some 70 px in before its first
// dart and 140 px by its last, so it is offered from close in to 220 px;
// the whizz spins her only 50 px in before the fan cuts, so it wants the
// opponent close. Both come now and then, and whenever the opponent lies
// open; the cobra also rises to meet an opponent coming down on her.
void ComputerSpecials(const ComputerView& view) {
  // With myClass 1 she offers no special at all.
  if (view.myClass == 1) return;
  // The opening test is made once and feeds both Now calls, so the cobra and the whizz follow the
  // same read of the opponent.
  const bool opening = view.Opening(200);
  // aiWeightSpecial sets how many copies of each special go into the option pool. More copies make
  // the pick likelier.
  const int16_t copies = view.me.aiWeightSpecial;
  // Out of a low attack the cobra is offered only above level 3, matching the player path that
  // allows kLowAttack.
  const bool cobraStance = view.InState("STAND", "DUCK") || (view.level > 3 && view.InState("LOW_ATTACK"));
  // The fourth argument here comes from ChargeTime(150), where the whizz passes a fixed 280. The
  // range is 220, against the whizz's 150.
  if (view.Charged() && cobraStance && view.distance <= 220 && view.Now(0.003, opening))
    AddComputerOption("SPECIAL COBRA", view.StrengthButton(4, 5, 6, 100, 170), 1, view.ChargeTime(150), copies);
  // The whizz cuts a normal attack short, not her own specials.
  const bool whizzStance =
      view.InState("STAND", "DUCK", "LOW_ATTACK") || (view.InState("ATTACK") && view.me.step < kCobraEntry);
  // An opening forces the whizz only while theirClass is not 1. Otherwise it comes only through
  // the ordinary chance.
  if (view.BackCharged() && view.distance <= 150 && whizzStance && view.Now(0.003, opening && view.theirClass != 1))
    AddComputerOption("SPECIAL WHIZZ", view.StrengthButton(1, 2, 3, 80, 120), 1, 280, copies);
}

} // namespace

// This is the one symbol the file exports. It ties the move table and the three hooks into the
// roster entry. moveCount is taken from the array size, so it follows kMoves as moves are added.
// The computer's ordinary reach is 140 with button 6, and out to 180 with button 5.
const FighterDef kDevozireFighter = {
    .characterId = 1,
    .physics = {0.25, 0.0015, 1.5, 0.001, 0, 0.003, 0.7},
    .caps = {0.25, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = {.stand = {pose::kStand, pose::kStandBounce, pose::kStandShift, pose::kStandBounce, pose::kCrouch},
              .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
              .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
              .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
              .down = pose::kDown, .rising = pose::kGettingUp,
              .block = pose::kBlock, .blockLow = pose::kBlockLow,
              .win = {pose::kStand, pose::kStand, pose::kWinFan, pose::kWinWings, pose::kWinWings},
              .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 140, .button = 6, .counter = {4, 4}, .farRange = 180, .farButton = 5},
};
