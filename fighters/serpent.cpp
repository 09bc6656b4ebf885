// The serpents' move set: fang hands, whipping kicks, a lunging bite, and
// three specials. The neck bite (back, back, forward and a kick button) rears
// up and strikes with the head; the slither (down, down, forward) drops flat
// and shoots along the floor until up is pressed or a wall is reached, and
// chains into a crouching attack; the flying bite (forward, forward and
// button 6 in a jump) is a long flat lunge through the air.
#include "fighters/serpent.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/input.h"
#include "fight/fighter.h"
#include "poses_gen.h"

namespace {

namespace pose = pose_gen::snakey;

// The neck bite's steps last D, the strike step 1.5 D, D by strength.
void BiteTiming(MoveRun& run) {
  // Looked up by the fighter's id, so one function serves both serpents.
  const SerpentNumbers& n = SerpentNumbersOf(run.me.characterId);
  // Any strength outside 1..3 is treated as 3.
  const int s = run.me.attackStrength >= 1 && run.me.attackStrength <= 3 ? run.me.attackStrength : 3;
  // biteStep is read in reverse order of strength: strength 3 reads biteStep[0] and strength 1
  // reads biteStep[2]. With the python's {100, 70, 40}, strength 3 gives d = 100 and strength 1
  // gives d = 40.
  const double d = n.biteStep[3 - s];
  // Called on entry to each of steps 401..405, replacing run.timer. When next is the entry + 3, it
  // gets 1.5 d (150 for d = 100); every other step gets d. The table's times give the same
  // pattern, but only from biteStep[0].
  run.timer = run.next == kNeckBiteEntry + 3 ? 1.5 * d : d;
}

// Passes bite[0], biteStun and bitePush to Hit, copies all three bite values into byStrength and
// sets bloodIsDamage. Being constexpr, it can go straight into the move table.
constexpr StrikeDef BiteStrike(const SerpentNumbers& n) {
  StrikeDef s = Hit(pose::kNeckBite, n.bite[0], n.biteStun, n.bitePush, 0, 50, 5);
  for (int i = 0; i < 3; ++i) s.byStrength[i] = n.bite[i];
  s.bloodIsDamage = true;
  return s;
}

// +speed with facing 1, -speed with any other facing value.
double Forward(const Fighter& me, double speed) { return me.facing == 1 ? speed : -speed; }

// Spans kSlitherEntry through 509. SerpentPerFrame drives and ends the slither within this range,
// and the computer's rise check uses it too.
bool Slithering(int step) { return step >= kSlitherEntry && step <= 509; }

} // namespace

std::array<MoveDef, kSerpentMoveCount> SerpentMoves(const SerpentNumbers& n) {
  // st, cr and jp are indexed by button minus one: button 1 reads [0] and button 6 reads [5]. For
  // example, crouch 3 reads cr[2].
  const auto& st = n.stand;
  const auto& cr = n.crouch;
  const auto& jp = n.jump;
  // The tail lash takes entry 80, and its chain input names step 95, inside stand 3's 90..99. The
  // neck bite's third time is biteStep[0] * 3 / 2 in integer math: 100 gives 150, while 75 would
  // give 112.
  const MoveDef moves[kSerpentMoveCount] = {
      // ---- standing
      {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 9,
       .sound = "swipe5.wav",
       .poses = {pose::kKneeUp, pose::kKneeUp, pose::kHighLift, pose::kHighWhip, pose::kHighWhip, pose::kHighLift,
                 pose::kKneeUp, pose::kKneeUp, pose::kSway},
       .times = {40, 50, 60, 120, 80, 70, 60, 50},
       .notes = {{.step = 53, .strike = Hit(pose::kHighWhip, st[5], 280, 70, 40, 20, 5), .flags = kAttackFlag}},
       .open = 55, .end = {kStand, 1, 80}},
      {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 60, .steps = 7,
       .sound = "swipe3.wav",
       .poses = {pose::kWhipChamber, pose::kWhipChamber, pose::kWhipKick, pose::kWhipKick, pose::kWhipChamber,
                 pose::kWhipChamber, pose::kSway},
       .times = {40, 50, 90, 60, 50, 40},
       .notes = {{.step = 62, .strike = Hit(pose::kWhipKick, st[4], 260, 40, 28, 10, 4), .flags = kAttackFlag}},
       .open = 64, .end = {kStand, 1, 100}},
      {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 5,
       .sound = "swipe2.wav", .poses = {pose::kKneeUp, pose::kKneeUp, pose::kSnapKick, pose::kSnapKick, pose::kKneeUp},
       .times = {50, 70, 60, 80},
       .notes = {{.step = 72, .strike = Hit(pose::kSnapKick, st[3], 130, 60, 15, 40, 2), .flags = kAttackFlag}},
       .open = 73, .end = {kStand, 1, 100}},
      {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 90, .steps = 10,
       .sound = "swipe5.wav",
       .poses = {pose::kBiteDraw, pose::kBiteDraw, pose::kBiteDraw, pose::kLungeBite, pose::kLungeBite,
                 pose::kLungeBite, pose::kBiteDraw, pose::kBiteDraw, pose::kSway, pose::kSway},
       .times = {50, 60, 50, 60, 90, 70, 60, 50, 60},
       .notes = {{.step = 93, .strike = Hit(pose::kLungeBite, st[2], 200, 80, 45, 30, 5), .flags = kAttackFlag}},
       .open = 96, .end = {kStand, 1, 120}},
      {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 100, .steps = 8,
       .sound = "swipe5.wav",
       .poses = {pose::kFangReady, pose::kFangReady, pose::kFangJab, pose::kFangPair, pose::kFangPair, pose::kFangJab,
                 pose::kFangReady, pose::kSway},
       .times = {40, 40, 50, 70, 50, 40, 40},
       .notes = {{.step = 103, .strike = Hit(pose::kFangPair, st[1], 140, 40, 25, 16, 3), .flags = kAttackFlag}},
       .open = 105, .end = {kStand, 1, 100}},
      {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 110, .steps = 6,
       .sound = "swipe5.wav",
       .poses = {pose::kFangReady, pose::kFangReady, pose::kFangJab, pose::kFangJab, pose::kFangReady, pose::kSway},
       .times = {40, 40, 60, 40, 40},
       .notes = {{.step = 112, .strike = Hit(pose::kFangJab, st[0], 120, 50, 20, 15, 2), .flags = kAttackFlag}},
       .open = 113, .end = {kStand, 1, 90}},
      // ---- the lunging bite chains into a spinning tail lash
      {.name = "tail lash", .notation = "6 during stand 3", .input = {Stance::kChain, 6, 95, 95, kKeep, kAttack},
       .entry = 80, .steps = 9, .sound = "swipe6.wav",
       .poses = {pose::kCoilSpin, pose::kCoilSpin, pose::kCoilSpin, pose::kTailLash, pose::kTailLash,
                 pose::kCoilSpin, pose::kCoilSpin, pose::kSway, pose::kSway},
       .times = {35, 35, 60, 80, 60, 60, 60, 60},
       .notes = {{.step = 83, .strike = Hit(pose::kTailLash, n.tailLash, 400, 90, 35, 30, 4), .flags = kAttackFlag}},
       .open = 85, .end = {kStand, 1, 120}},
      // ---- crouching
      {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 120, .steps = 12,
       .sound = "swipe6.wav",
       .poses = {pose::kLowCoil, pose::kLowCoil, pose::kLowCoil, pose::kLowFang, pose::kRisingFang, pose::kRisingFang,
                 pose::kRisingFang, pose::kLowFang, pose::kLowCoil, pose::kLowCoil, pose::kCrouch, pose::kCrouch},
       .times = {40, 40, 40, 40, 80, 60, 50, 50, 50, 40, 40},
       .notes = {{.step = 124, .strike = Hit(pose::kRisingFang, cr[5], 350, 100, 45, 100, 5), .flags = kAttackFlag}},
       .open = 127, .end = {kDuck, 21, 120}},
      {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 140, .steps = 9,
       .sound = "swipe4.wav",
       .poses = {pose::kLowCoil, pose::kLowCoil, pose::kLowBite, pose::kLowBite, pose::kLowBite, pose::kLowCoil,
                 pose::kLowCoil, pose::kCrouch, pose::kCrouch},
       .times = {40, 50, 70, 60, 50, 40, 40, 40},
       .notes = {{.step = 142, .strike = Hit(pose::kLowBite, cr[4], 240, 30, 23, 14, 4), .flags = kAttackFlag}},
       .open = 145, .end = {kDuck, 21, 120}},
      {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 150, .steps = 7,
       .sound = "swipe3.wav",
       .poses = {pose::kLowCoil, pose::kLowCoil, pose::kLowFang, pose::kLowFang, pose::kLowCoil, pose::kCrouch,
                 pose::kCrouch},
       .times = {40, 40, 60, 40, 40, 40},
       .notes = {{.step = 152, .strike = Hit(pose::kLowFang, cr[3], 180, 20, 17, 7, 3), .flags = kAttackFlag}},
       .open = 154, .end = {kDuck, 21, 120}},
      {.name = "crouch 3", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 160, .steps = 10,
       .sound = "swipe4.wav",
       .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kLowKickDraw,
                 pose::kSweep, pose::kSweep, pose::kLowKickDraw, pose::kCrouch, pose::kCrouch},
       .times = {40, 40, 50, 60, 50, 80, 60, 50, 40},
       .notes = {{.step = 163, .strike = Hit(pose::kLowKick, cr[2], 200, 20, 15, 20, 3)},
                 {.step = 165, .strike = Hit(pose::kSweep, n.crouch3Second, 250, 60, 20, 110, 4), .flags = kAttackFlag}},
       .open = 167, .end = {kDuck, 21, 120}},
      {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 170, .steps = 8,
       .sound = "swipe3.wav",
       .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kSweep, pose::kSweep, pose::kLowKick,
                 pose::kLowKickDraw, pose::kCrouch},
       .times = {50, 60, 250, 80, 60, 60, 50},
       .notes = {{.step = 172, .drive = 0.2f},
                 {.step = 173, .strike = Hit(pose::kSweep, cr[1], 250, 70, 20, 110, 4), .flags = kLinger, .drive = 0.2f},
                 {.step = 174, .flags = kAttackFlag}},
       .open = 175, .end = {kDuck, 21, 120}},
      {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 180, .steps = 6,
       .sound = "swipe2.wav",
       .poses = {pose::kLowKickDraw, pose::kLowKickDraw, pose::kLowKick, pose::kLowKick, pose::kLowKickDraw,
                 pose::kCrouch},
       .times = {40, 40, 70, 50, 50},
       .notes = {{.step = 182, .strike = Hit(pose::kLowKick, cr[0], 200, 35, 14, 30, 2), .flags = kAttackFlag}},
       .open = 184, .end = {kDuck, 21, 120}},
      // ---- in the air
      {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 200, .steps = 6,
       .sound = "swipe4.wav",
       .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKnee, pose::kAirReady, pose::kAirKick, pose::kAirReady},
       .times = {60, 90, 60, 110, 100},
       .notes = {{.step = 202, .strike = Hit(pose::kAirKnee, jp[2], 200, 30, 17, 10, 3)},
                 {.step = 204, .strike = Hit(pose::kAirKick, n.jump3Second, 280, 80, 30, 20, 4), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 210, .steps = 4,
       .sound = "swipe3.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirBite, pose::kAirReady},
       .times = {60, 160, 100},
       .notes = {{.step = 212, .strike = Hit(pose::kAirBite, jp[1], 250, 60, 30, 15, 4), .flags = kLinger},
                 {.step = 213, .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 220, .steps = 4,
       .sound = "swipe2.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirFang, pose::kAirReady},
       .times = {40, 140, 80},
       .notes = {{.step = 222, .strike = Hit(pose::kAirFang, jp[0], 200, 40, 17, 7, 3), .flags = kLinger},
                 {.step = 223, .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 230, .steps = 6,
       .sound = "swipe5.wav",
       .poses = {pose::kFlyCoil, pose::kFlyCoil, pose::kAirDive, pose::kAirDive, pose::kAirReady, pose::kAirReady},
       .times = {70, 80, 200, 80, 100},
       .notes = {{.step = 232, .strike = Hit(pose::kAirDive, jp[5], 350, 70, 45, 25, 5), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 240, .steps = 5,
       .sound = "swipe4.wav", .poses = {pose::kAirReady, pose::kAirReady, pose::kAirKick, pose::kAirKick, pose::kAirReady},
       .times = {50, 60, 120, 80},
       .notes = {{.step = 242, .strike = Hit(pose::kAirKick, jp[4], 280, 60, 30, 15, 4), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 250, .steps = 5,
       .sound = "swipe3.wav",
       .poses = {pose::kAirReady, pose::kAirReady, pose::kAirStomp, pose::kAirStomp, pose::kAirReady},
       .times = {40, 50, 100, 70},
       .notes = {{.step = 252, .strike = Hit(pose::kAirStomp, jp[3], 190, 40, 17, 12, 3), .flags = kAttackFlag}},
       .end = {kJump, 12, 300}},
      // ---- specials
      {.name = "flying bite", .notation = "jump, 6 6 + 6", .option = "FLYING BITE", .entry = kFlyingBiteEntry,
       .steps = 8, .sound = n.flyingSound,
       .poses = {pose::kFlyCoil, pose::kFlyCoil, pose::kFlyCoil, pose::kFlyLunge, pose::kFlyLunge, pose::kFlyRecover,
                 pose::kFlyRecover, pose::kAirReady},
       .times = {n.lungeStep, n.lungeStep, n.lungeStep, 150, 80, 95, 100},
       .notes = {{.step = 304, .strike = Hit(pose::kFlyLunge, n.flyingBite, 320, 90, 40, 30, 5), .flags = kLinger},
                 {.step = 305, .flags = kAttackFlag}},
       .open = 305, .end = {kJump, 12, 300}},
      {.name = "neck bite", .notation = "4 4 6 + 6/5/4", .option = "NECK BITE", .entry = kNeckBiteEntry, .steps = 6,
       .poses = {pose::kNeckDraw, pose::kNeckDraw, pose::kNeckRear, pose::kNeckBite, pose::kNeckHold, pose::kNeckDraw},
       .times = {n.biteStep[0], n.biteStep[0], static_cast<int16_t>(n.biteStep[0] * 3 / 2), n.biteStep[0],
                 n.biteStep[0]},
       .notes = {{.step = 401, .onEnter = BiteTiming},
                 {.step = 402, .sound = n.biteSound, .onEnter = BiteTiming},
                 {.step = 403, .strike = BiteStrike(n), .flags = kAttackFlag, .onEnter = BiteTiming},
                 {.step = 404, .onEnter = BiteTiming},
                 {.step = 405, .onEnter = BiteTiming}},
       .open = 404, .end = {kStand, 1, 120}},
      {.name = "slither", .notation = "2 2 6", .option = "SLITHER", .entry = kSlitherEntry, .steps = 7,
       .sound = n.slitherSound,
       .poses = {pose::kSlitherDrop, pose::kSlitherDrop, pose::kSlitherA, pose::kSlitherB, pose::kSlitherA,
                 pose::kSlitherB, pose::kSlitherC},
       .times = {n.slitherStart, n.slitherStart, n.slitherStart, n.slitherLoop, n.slitherLoop, n.slitherLoop},
       .end = {kKeep, 504, n.slitherLoop}},
      {.name = "unslither", .notation = "up during the slither", .option = "UNSLITHER", .entry = kUnslitherEntry,
       .steps = 6,
       .poses = {pose::kSlitherA, pose::kSlitherDrop, pose::kGettingUp, pose::kGettingUp, pose::kCrouch, pose::kSway},
       .times = {n.unslitherStep, n.unslitherStep, n.unslitherStep, n.unslitherStep, n.unslitherStep},
       .end = {kStand, 1, 50}},
  };
  // The plain array is copied element by element into the returned std::array, which the caller
  // keeps.
  std::array<MoveDef, kSerpentMoveCount> out;
  std::copy(std::begin(moves), std::end(moves), out.begin());
  return out;
}

CommonPoses SerpentPoses(int16_t stand, int16_t sway, int16_t shift) {
  // The stand cycle is stand, sway, shift, sway, crouch. Only these three poses are passed in;
  // every other pose is the shared snakey one.
  return {.stand = {stand, sway, shift, sway, pose::kCrouch},
          .prejump = pose::kCrouch, .takeoff = pose::kCrouch, .jump = pose::kJump, .land = pose::kCrouch,
          .duck = {pose::kCrouch, pose::kCrouch, pose::kCrouch},
          .hit = pose::kHit, .hitLow = pose::kHitLow, .launched = pose::kLaunched, .falling = pose::kFalling,
          .down = pose::kDown, .rising = pose::kGettingUp, .block = pose::kBlock, .blockLow = pose::kBlockLow,
          .win = {pose::kRearUp, pose::kRearUp, pose::kHiss, pose::kCoilA, pose::kCoilB},
          .heldMonkey = pose::kMonkeyGrabbed, .heldSuplex = pose::kSuplexGrabbed};
}

void SerpentSpecials(MoveRun& run) {
  Fighter& me = run.me;
  const SerpentNumbers& n = SerpentNumbersOf(me.characterId);
  // Flying bite: forward, forward and button 6 in a jump, instead of the jump attack.
  if (WordIs(run, kJump) && Pressed(6) && InputLogEndsWith(run, "FF6")) {
    TakeInputLog();
    StartMove(run, kFlyingBiteEntry, kAirAttack);
    return;
  }
  // Neck bite: back, back, forward and 4 / 5 / 6 (strength 1 / 2 / 3).
  if (WordIs(run, kDuck) || WordIs(run, kLowAttack) || WordIs(run, kStand) || WordIs(run, kOpen)) {
    // Buttons 4, 5 and 6 are tried in that order, and the first logged match wins. The strength is
    // the button minus 3, so 6 gives 3, which BiteTiming turns into biteStep[0].
    for (int button = 4; button <= 6; ++button) {
      // Built as a NUL-terminated pattern; button 5, for example, gives BBF5.
      const char bite[] = {'B', 'B', 'F', static_cast<char>('0' + button), 0};
      if (!InputLogEndsWith(run, bite)) continue;
      TakeInputLog();
      me.attackStrength = static_cast<int16_t>(button - 3);
      StartMove(run, kNeckBiteEntry, kAttack);
      return;
    }
  }
  // Slither: down, down, forward.
  if ((WordIs(run, kStand) || WordIs(run, kDuck)) && InputLogEndsWith(run, "DDF")) {
    TakeInputLog();
    StartMove(run, kSlitherEntry, kAttack);
    // Stored as +1 or -1, because SerpentPerFrame multiplies it straight into vx. Any facing other
    // than 1 gives -1.
    me.travelDir = me.facing == 1 ? 1 : -1;
    return;
  }
  // Out of the slither (or its unslither) into a crouching attack.
  if (run.step >= kSlitherEntry && run.step <= 530 && WordIs(run, kAttack) && Pressed(n.slitherChainButton))
    StartMove(run, n.slitherChainStep, kLowAttack);
}

void SerpentPerFrame(MoveRun& run) {
  Fighter& me = run.me;
  const SerpentNumbers& n = SerpentNumbersOf(me.characterId);
  // Each slithering frame sets pushMode to 1 and vx to travelDir × slitherSpeed. For the python
  // moving left that is -1 × 0.8 = -0.8.
  if (Slithering(run.step)) {
    // Under the opponent and on: it turns to face him but keeps its way.
    me.pushMode = 1;
    me.vx = me.travelDir * n.slitherSpeed;
    // Up ends it, as does the hurt box touching a wall.
    const bool up = OwnInput().stickY < 0 || (me.controlsLive == 1 && fight.cmdY < 0);
    // The wall test is inclusive on both sides: touching a wall edge counts.
    const bool wall = me.bodyLeft <= fight.wallLeft || me.bodyRight >= fight.wallRight;
    // The check on run.next keeps the unslither from being started again while it is already next.
    if ((up || wall) && run.next != kUnslitherEntry) StartMove(run, kUnslitherEntry, kKeep);
  }
  // Steps entry..entry+4 are the three coil poses and the two lunge poses. On each of these frames
  // vx is set to lungeSpeed forward and gravity to 0.001, giving the flat flight.
  if (run.step >= kFlyingBiteEntry && run.step <= kFlyingBiteEntry + 4) {
    me.vx = Forward(me, n.lungeSpeed);
    fight.gravity = 0.001;
  }
}

// The computer's specials. Slithering, it rises once it is under the
// opponent or past him, and right after rising it chains into its crouching
// attack if he is still close. In a jump toward the opponent, from the top
// on, the flying bite lunges at him from 100 to 320 px. On the ground the
// neck bite close in (at once when he lies open), and now and then the
// slither from farther off.
void SerpentComputerSpecials(const ComputerView& view) {
  const Fighter& me = view.me;
  // Passed as the last argument of every option offered here.
  const int16_t copies = me.aiWeightSpecial;
  if (Slithering(me.step)) {
    // Uses travelDir rather than facing, since the slither keeps its way after turning. An ahead
    // below 40, including a negative one once past him, offers the rise.
    const double ahead = me.travelDir == 1 ? view.them.x - me.x : me.x - view.them.x;
    if (ahead < 40) AddComputerOption("UNSLITHER", 0, 1, 200, copies);
    return;
  }
  // Right after the rise (kUnslitherEntry..530, state ATTACK), with the opponent within 80, it
  // offers slitherChainButton, the same button the player uses.
  if (me.step >= kUnslitherEntry && me.step <= 530 && view.InState("ATTACK") && view.distance <= 80)
    AddComputerOption("ATTACK GROUND", SerpentNumbersOf(me.characterId).slitherChainButton, 1, 40, copies);
  // With myClass 1 only the flying bite is considered, and the function returns. It is offered in
  // JUMP, facing them, at 100..320 px, and with vy at or above -0.1.
  if (view.myClass == 1) {
    if (view.InState("JUMP") && view.FacingThem() && view.distance >= 100 && view.distance <= 320 && me.vy >= -0.1)
      AddComputerOption("FLYING BITE", 6, 1, 400, copies);
    return;
  }
  // The neck bite is offered within 110 px and in the same four states that SerpentSpecials
  // accepts for the player's neck bite.
  if (view.distance <= 110 && view.InState("DUCK", "LOW_ATTACK", "STAND", "OPEN") &&
      view.Now(0.004, view.Opening(110)))
    AddComputerOption("NECK BITE", 0, 1, 600, copies);
  // The slither is offered from 150..400 px away and only in STAND or DUCK, the words
  // SerpentSpecials requires for it.
  if (view.distance >= 150 && view.distance <= 400 && view.InState("STAND", "DUCK") && view.Now(0.003))
    AddComputerOption("SLITHER", 0, 1, 500, copies);
}

const SerpentNumbers& SerpentNumbersOf(int characterId) {
  // Any id other than the python's 11 gets kSnakeyNumbers, so another serpent would read the
  // snakey's numbers unless given its own case here.
  return characterId == kPythonNumbers.characterId ? kPythonNumbers : kSnakeyNumbers;
}
