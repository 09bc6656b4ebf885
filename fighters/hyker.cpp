// HYKER and BEAKER: two brawlers of one school. They share their moves'
// shapes - a lift-and-slam throw from a standing grab, a rolling ball that
// keeps striking until it lands (hold down, then up with a punch button), and
// a rising strike out of a back charge (hold away, then toward with a kick
// button) - and differ in their physics, their damages, which of their
// strikes linger, and their own stance, jump, guard and lift poses.
#include <array>
#include <initializer_list>

#include "fight/fight_settings.h"
#include "fighters/roster.h"
#include "poses_gen.h"

namespace {

namespace hyk = pose_gen::hyker;

constexpr int16_t kThrowEntry = 300, kThrowSlam = 305, kThrowLast = 308;
constexpr int16_t kRollEntry = 400, kRollFirst = 401, kRollLast = 408;
constexpr int16_t kChargeEntry = 500;

// One strike of a normal attack: its damage (0: the move has no such
// strike) and whether it lingers.
struct Blow {
  double damage = 0;
  bool linger = false;
};
constexpr Blow L(double damage) { return {damage, true}; }

// What differs between the two fighters' moves.
struct Style {
  int16_t stand, guard, jump, lift;  // their own poses the moves show
  Blow stand1, stand2, stand3a, stand3b, stand4, stand5, stand6, chain;
  Blow crouch1, crouch2, crouch3, crouch4, crouch5, crouch6a, crouch6b;
  Blow jump1, jump2, jump3a, jump3b, jump4, jump5, jump6;
};

constexpr StepNote Strike(int16_t step, int16_t pose, Blow blow, double stun, double push, int16_t blood,
                          double balance, int8_t impact) {
  StepNote n;
  n.step = step;
  if (blow.damage <= 0) return n;
  n.strike = Hit(pose, blow.damage, stun, push, blood, balance, impact);
  n.flags = static_cast<uint8_t>(kAttackFlag | (blow.linger ? kLinger : 0));
  return n;
}

constexpr MoveDef Move(const char* name, const char* notation, MoveInput input, int16_t entry, const char* sound,
                       std::initializer_list<int16_t> poses, std::initializer_list<int16_t> times,
                       std::initializer_list<StepNote> notes, int16_t open, MoveEnd end) {
  MoveDef m;
  m.name = name;
  m.notation = notation;
  m.input = input;
  m.entry = entry;
  m.sound = sound;
  m.steps = static_cast<int16_t>(poses.size());
  int i = 0;
  for (int16_t p : poses) m.poses[i++] = p;
  i = 0;
  for (int16_t t : times) m.times[i++] = t;
  i = 0;
  for (const StepNote& n : notes) m.notes[i++] = n;
  m.open = open;
  m.end = end;
  return m;
}

// The computer opponent's name for a move.
constexpr MoveDef Named(const char* option, MoveDef m) {
  m.option = option;
  return m;
}

constexpr MoveInput Standing(int8_t button) { return {Stance::kStanding, button}; }
constexpr MoveInput Crouching(int8_t button) { return {Stance::kCrouching, button}; }
constexpr MoveInput Jumping(int8_t button) { return {Stance::kJumping, button}; }

constexpr MoveEnd kToStand{kStand, 1, 110};
constexpr MoveEnd kToDuck{kDuck, 21, 120};
constexpr MoveEnd kToJump{kJump, 12, 300};

// Roll strikes: damage by strength, the same for both.
constexpr StrikeDef RollHit(int16_t pose) {
  StrikeDef s = Hit(pose, 0, 300, 70, 25, 25, 3);
  s.byStrength[0] = 9, s.byStrength[1] = 7, s.byStrength[2] = 5;
  return s;
}
constexpr StepNote RollStep(int16_t step, int16_t pose) {
  StepNote n;
  n.step = step;
  n.strike = RollHit(pose);
  n.flags = kAttackFlag;
  return n;
}

void ReleaseHold(MoveRun& run);

constexpr int kMoveCount = 22;

constexpr std::array<MoveDef, kMoveCount> Moves(const Style& s) {
  const int16_t crouch = hyk::kCrouch, punch = hyk::kPunch, kick = hyk::kKick, sweep = hyk::kSweep,
                lowPunch = hyk::kLowPunch, airKick = hyk::kAirKick, airPunch = hyk::kAirPunch,
                rising = hyk::kRisingStrike;
  StepNote slam = Strike(kThrowSlam, hyk::kSlam, {60}, 300, 60, 50, 150, 6);
  slam.sound = "backdrop.wav";
  slam.onEnter = ReleaseHold;
  StrikeDef charge = Hit(rising, 0, 400, 80, 45, 35, 5);
  charge.byStrength[0] = 34, charge.byStrength[1] = 30, charge.byStrength[2] = 26;
  StepNote chargeStrike;
  chargeStrike.step = 507;
  chargeStrike.strike = charge;
  chargeStrike.flags = kAttackFlag;
  StepNote lunge;
  lunge.step = 505;
  lunge.drive = 0.25f;
  StepNote lunge2 = lunge;
  lunge2.step = 506;
  return {{
      // ---- standing: kicks on 6 / 5, a quick punch on 4 that the chain follows, punches on 3 / 2 / 1
      Move("stand 6", "6", Standing(6), 50, "swipe5.wav",
           {s.stand, s.guard, s.guard, crouch, kick, kick, s.guard, s.guard, s.stand},
           {40, 60, 70, 60, 130, 90, 80, 70}, {Strike(54, kick, s.stand6, 300, 80, 40, 30, 5)}, 56,
           {kStand, 1, 90}),
      Move("stand 5", "5", Standing(5), 60, "swipe3.wav", {s.stand, s.guard, s.guard, kick, kick, s.guard, s.stand},
           {40, 50, 60, 100, 80, 70}, {Strike(63, kick, s.stand5, 260, 60, 30, 20, 4)}, 64, {kStand, 1, 100}),
      Move("stand 4", "4", Standing(4), 70, "swipe2.wav", {s.stand, s.guard, punch, punch, s.guard, s.stand},
           {60, 70, 110, 90, 60}, {Strike(72, punch, s.stand4, 150, 40, 15, 15, 2)}, 74, {kStand, 1, 90}),
      Move("uppercut chain", "6 during stand 4", {Stance::kChain, 6, 72, 73, kAttack, kAttack}, 80, "swipe6.wav",
           {crouch, crouch, crouch, rising, rising, crouch}, {40, 50, 60, 120, 90},
           {Strike(83, rising, s.chain, 350, 90, 40, 90, 5)}, 84, kToStand),
      Move("stand 3", "3", Standing(3), 90, "swipe5.wav",
           {s.stand, s.guard, s.guard, punch, punch, s.guard, kick, kick, s.guard, s.stand},
           {50, 45, 50, 80, 60, 60, 90, 70, 60}, {Strike(93, punch, s.stand3a, 160, 20, 25, 15, 3),
                                                 Strike(96, kick, s.stand3b, 240, 70, 30, 25, 4)},
           98, kToStand),
      Move("stand 2", "2", Standing(2), 100, "swipe5.wav", {s.stand, s.guard, s.guard, punch, punch, s.guard},
           {40, 45, 50, 80, 70}, {Strike(103, punch, s.stand2, 150, 40, 25, 16, 3)}, 104, kToStand),
      Move("stand 1", "1", Standing(1), 110, "swipe5.wav", {s.stand, s.stand, s.guard, punch, punch, s.stand},
           {40, 40, 40, 70, 60}, {Strike(113, punch, s.stand1, 120, 40, 20, 15, 2)}, 114, {kStand, 1, 90}),
      // ---- crouching: punches on 6 / 5 / 4 (6 follows with a sweep), sweeps on 3 / 2 / 1
      Move("crouch 6", "down + 6", Crouching(6), 120, "swipe6.wav",
           {crouch, crouch, crouch, lowPunch, lowPunch, crouch, sweep, sweep, crouch, crouch},
           {30, 40, 40, 80, 50, 50, 110, 80, 70},
           {Strike(123, lowPunch, s.crouch6a, 200, 20, 25, 20, 4), Strike(126, sweep, s.crouch6b, 380, 100, 30, 110, 5)},
           128, kToDuck),
      Move("crouch 5", "down + 5", Crouching(5), 140, "swipe4.wav",
           {crouch, crouch, crouch, lowPunch, lowPunch, crouch}, {40, 40, 40, 90, 70},
           {Strike(143, lowPunch, s.crouch5, 240, 30, 20, 14, 4)}, 144, kToDuck),
      Move("crouch 4", "down + 4", Crouching(4), 150, "swipe3.wav", {crouch, crouch, crouch, lowPunch, crouch},
           {30, 30, 70, 60}, {Strike(153, lowPunch, s.crouch4, 180, 20, 12, 7, 3)}, 154, kToDuck),
      Move("crouch 3", "down + 3", Crouching(3), 160, "swipe4.wav", {crouch, crouch, crouch, sweep, sweep, crouch},
           {50, 60, 60, 120, 90}, {Strike(163, sweep, s.crouch3, 280, 80, 30, 110, 5)}, 164, kToDuck),
      Move("crouch 2", "down + 2", Crouching(2), 170, "swipe3.wav", {crouch, crouch, crouch, sweep, sweep, crouch},
           {50, 55, 60, 100, 80}, {Strike(173, sweep, s.crouch2, 260, 60, 22, 100, 3)}, 174, kToDuck),
      Move("crouch 1", "down + 1", Crouching(1), 180, "swipe2.wav", {crouch, crouch, crouch, sweep, crouch},
           {40, 40, 70, 60}, {Strike(183, sweep, s.crouch1, 210, 35, 12, 30, 2)}, 184, kToDuck),
      // ---- in the air: punches on 3 / 2 / 1 (3 ends in a kick), kicks on 6 / 5 / 4
      Move("jump 3", "jump + 3", Jumping(3), 200, "swipe4.wav",
           {s.jump, s.jump, airPunch, airPunch, s.jump, airKick, airKick, s.jump}, {70, 60, 100, 60, 50, 110, 100},
           {Strike(202, airPunch, s.jump3a, 200, 30, 20, 10, 3), Strike(205, airKick, s.jump3b, 300, 90, 40, 25, 5)}, 0,
           kToJump),
      Move("jump 2", "jump + 2", Jumping(2), 210, "swipe3.wav", {s.jump, s.jump, airPunch, airPunch, s.jump},
           {80, 60, 110, 100}, {Strike(212, airPunch, s.jump2, 250, 65, 30, 15, 4)}, 0, kToJump),
      Move("jump 1", "jump + 1", Jumping(1), 220, "swipe2.wav", {s.jump, s.jump, airPunch, s.jump}, {50, 80, 90},
           {Strike(222, airPunch, s.jump1, 200, 40, 17, 7, 3)}, 0, kToJump),
      Move("jump 6", "jump + 6", Jumping(6), 230, "swipe5.wav",
           {s.jump, s.jump, s.jump, airKick, airKick, airKick, s.jump}, {70, 65, 60, 120, 100, 80},
           {Strike(233, airKick, s.jump6, 350, 70, 40, 25, 5)}, 0, kToJump),
      Move("jump 5", "jump + 5", Jumping(5), 240, "swipe4.wav", {s.jump, s.jump, airKick, airKick, s.jump},
           {60, 60, 110, 90}, {Strike(242, airKick, s.jump5, 280, 60, 30, 15, 4)}, 0, kToJump),
      Move("jump 4", "jump + 4", Jumping(4), 250, "swipe3.wav", {s.jump, s.jump, airKick, s.jump}, {40, 70, 90},
           {Strike(252, airKick, s.jump4, 190, 40, 17, 12, 3)}, 0, kToJump),
      // ---- the throw: grab, lift overhead, slam; the slam releases the hold
      Named("THROW", Move("throw", "toward + 6, close", {}, kThrowEntry, "swipe5.wav",
           {hyk::kGrab, hyk::kGrab, s.lift, s.lift, hyk::kSlam, hyk::kSlam, crouch, crouch, s.stand},
           {80, 100, 120, 150, 120, 100, 90, 80}, {slam}, 0, kToStand)),
      // ---- the roll: 408 leads back to 401, so it strikes on until it lands
      Named("SPECIAL ROLL MIDDLE", Move("roll", "down-charge, up + 3/2/1", {}, kRollEntry, "swipe3.wav",
           {crouch, hyk::kRoll1, hyk::kRoll2, hyk::kRoll3, hyk::kRoll4, hyk::kRoll5, hyk::kRoll6, hyk::kRoll7,
            hyk::kRoll8},
           {40, 50, 50, 50, 50, 50, 50, 50},
           {RollStep(401, hyk::kRoll1), RollStep(402, hyk::kRoll2), RollStep(403, hyk::kRoll3),
            RollStep(404, hyk::kRoll4), RollStep(405, hyk::kRoll5), RollStep(406, hyk::kRoll6),
            RollStep(407, hyk::kRoll7), RollStep(408, hyk::kRoll8)},
           0, {kKeep, kRollFirst, 50})),
      // ---- the back charge: coil low, lunge, a rising strike
      Move("rising strike", "back-charge, toward + 6/5/4", {}, kChargeEntry, "swipe7.wav",
           {s.guard, crouch, crouch, crouch, crouch, crouch, crouch, rising, rising, rising, s.lift, s.lift, crouch,
            crouch, crouch, crouch},
           {40, 40, 40, 40, 40, 60, 120, 90, 80, 70, 60, 60, 60, 60, 60}, {lunge, lunge2, chargeStrike}, 510, kToDuck),
  }};
}

constexpr Style kHykerStyle = {
    .stand = hyk::kStand, .guard = hyk::kBlock, .jump = hyk::kJump, .lift = hyk::kWinArms,
    .stand1 = {18}, .stand2 = {25}, .stand3a = {28}, .stand3b = {27}, .stand4 = {15}, .stand5 = {23},
    .stand6 = {29}, .chain = {26},
    .crouch1 = {12}, .crouch2 = {24}, .crouch3 = {31}, .crouch4 = {12}, .crouch5 = {20}, .crouch6a = {30},
    .crouch6b = {16},
    .jump1 = {19}, .jump2 = {25}, .jump3a = {}, .jump3b = {31}, .jump4 = {21}, .jump5 = {28}, .jump6 = {35},
};

constexpr Style kBeakerStyle = {
    .stand = hyk::kBeakerStand, .guard = hyk::kBeakerBlock, .jump = hyk::kBeakerJump, .lift = hyk::kBeakerWinFlap,
    .stand1 = {17}, .stand2 = {22}, .stand3a = L(23), .stand3b = {24}, .stand4 = {11}, .stand5 = {21},
    .stand6 = {25}, .chain = {24},
    .crouch1 = {11}, .crouch2 = L(21), .crouch3 = {28}, .crouch4 = {11}, .crouch5 = {18}, .crouch6a = {27},
    .crouch6b = {12},
    .jump1 = {18}, .jump2 = {23}, .jump3a = {15}, .jump3b = {28}, .jump4 = L(20), .jump5 = L(24), .jump6 = L(29),
};

constexpr std::array<MoveDef, kMoveCount> kHykerMoves = Moves(kHykerStyle);
constexpr std::array<MoveDef, kMoveCount> kBeakerMoves = Moves(kBeakerStyle);

// The slam releases the opponent: both holds end.
void ReleaseHold(MoveRun& run) {
  run.me.grabState = 0;
  run.them.grabState = 0;
}

bool StrikePointInside(const Fighter& me, const Fighter& them) {
  return me.strikeX >= them.bodyLeft && me.strikeX <= them.bodyRight && me.strikeY >= them.bodyTop &&
         me.strikeY <= them.bodyBottom;
}

// Standing, button 6 toward the opponent with the own strike point inside
// its hurt box: the grab. Not while a throw lockout runs.
bool StartThrow(MoveRun& run) {
  Fighter& me = run.me;
  Fighter& them = run.them;
  if (!WordIs(run, kStand) || !Pressed(6) || !HoldingToward(run)) return false;
  if (them.pushMode != 0 || me.grabState != 0 || them.grabState != 0 || !StrikePointInside(me, them)) return false;
  if (fightSettings.balanceGrab == 1 && me.throwLockout > 0) return false;
  StartMove(run, kThrowEntry, kAttack);
  me.grabState = 1;
  them.grabState = 2;
  them.state = WordText(kSuplexGrabbed);
  return true;
}

// Down charge, then up with button 3 / 2 / 1: the roll springs up and goes
// the way the stick holds (straight up when it holds neither way).
bool StartRoll(MoveRun& run) {
  Fighter& me = run.me;
  if (!(WordIs(run, kStand) || WordIs(run, kDuck) || WordIs(run, kLowAttack) || WordIs(run, kJump) ||
        WordIs(run, kPrejump)))
    return false;
  if (!DownCharge(run)) return false;
  const int strength = StrengthFrom(3, 2, 1);
  if (strength == 0) return false;
  static const double kRise[4] = {0, 0.6, 0.7, 0.8};  // a low hop, longer for stronger buttons
  StartMove(run, kRollEntry, kAirAttack);
  me.holdDown = 0;
  me.attackStrength = static_cast<int16_t>(strength);
  me.airborne = 1;
  me.vy = -fight.jumpSpeed * kRise[strength];
  me.y -= 5;
  if (fight.cmdX < 0) me.vx = -fight.maxSpeedX;
  if (fight.cmdX > 0) me.vx = fight.maxSpeedX;
  me.travelDir = static_cast<int16_t>(fight.cmdX < 0 ? -1 : fight.cmdX > 0 ? 1 : 0);
  return true;
}

// Back charge, then toward with button 6 / 5 / 4, on the ground.
bool StartRisingStrike(MoveRun& run) {
  Fighter& me = run.me;
  if (!(WordIs(run, kStand) || WordIs(run, kDuck)) || me.y < kGroundY || !BackCharge(run)) return false;
  const int strength = StrengthFrom(6, 5, 4);
  if (strength == 0) return false;
  StartMove(run, kChargeEntry, kAttack);
  me.holdLeft = 0;
  me.holdRight = 0;
  me.attackStrength = static_cast<int16_t>(strength);
  return true;
}

void Specials(MoveRun& run) {
  if (StartThrow(run)) return;
  if (StartRoll(run)) return;
  StartRisingStrike(run);
}

// While the throw holds, the opponent stays in the slam's grip; a hold never
// outlives the throw (a hit, the round's end or the win pose end it too).
void PerFrame(MoveRun& run) {
  Fighter& me = run.me;
  // The ball rolls on the way it set out: bounced off a body (an opponent
  // held by the wall) it comes back at once, so its strikes land again and
  // again instead of the ball hanging in the air out of reach.
  if (run.next >= kRollFirst && run.next <= kRollLast && me.airborne == 1) {
    if (me.travelDir != 0) me.vx = me.travelDir * fight.maxSpeedX;
  } else if (me.travelDir == 0) {
    me.travelDir = static_cast<int16_t>(me.facing == 1 ? 1 : -1);
  }
  if (me.grabState != 1) return;
  if (run.step >= kThrowEntry && run.step < kThrowSlam && run.them.grabState == 2) {
    run.them.state = WordText(kSuplexGrabbed);
    return;
  }
  ReleaseHold(run);
}

// The computer's rolls, all from a down charge. Away from the opponent, out
// of reach, when he presses in and there is room behind; straight up when he
// is close (within 90 px: closer the two are pushed apart); toward him from
// farther off (a strong roll carries some 160 px). Now and then, and
// whenever the opponent lies open.
void ComputerSpecials(const ComputerView& view) {
  if (view.myClass == 1 || !view.Charged() || !view.InState("STAND", "DUCK", "LOW_ATTACK", "PREJUMP")) return;
  const int16_t copies = view.me.aiWeightSpecial;
  const double time = view.ChargeTime(160);
  const bool opponentOnTheRight = view.me.x < view.them.x;
  const bool pressed = view.PressedBy(100, 250);
  if (pressed && view.spaceBehind >= 180 && view.Now(0.004))
    AddComputerOption(opponentOnTheRight ? "SPECIAL ROLL LEFT" : "SPECIAL ROLL RIGHT", 3, 1, time, copies);
  if (view.distance <= 90 && view.Now(0.003, view.Opening(90))) {
    AddComputerOption("SPECIAL ROLL MIDDLE", view.StrengthButton(1, 2, 3, 60, 80), 1, time, copies);
  } else if (!pressed && view.distance <= 220 && view.Now(0.003, view.Opening(220))) {
    AddComputerOption(opponentOnTheRight ? "SPECIAL ROLL RIGHT" : "SPECIAL ROLL LEFT",
                      view.StrengthButton(1, 2, 3, 120, 170), 1, time, copies);
  }
}

constexpr CommonPoses Common(int16_t stand, int16_t jump, int16_t hit, int16_t block, int16_t blockLow,
                             std::array<int16_t, 5> win) {
  return {.stand = {stand, stand, stand, stand, hyk::kCrouch},
          .prejump = hyk::kCrouch, .takeoff = hyk::kCrouch, .jump = jump, .land = hyk::kCrouch,
          .duck = {hyk::kCrouch, hyk::kCrouch, hyk::kCrouch},
          .hit = hit, .hitLow = hyk::kCrouch, .launched = hyk::kLaunched, .falling = hyk::kFalling,
          .down = hyk::kDown, .rising = hyk::kGettingUp,
          .block = block, .blockLow = blockLow,
          .win = {win[0], win[1], win[2], win[3], win[4]},
          .heldMonkey = hyk::kMonkeyGrabbed, .heldSuplex = hyk::kSuplexGrabbed};
}

} // namespace

const FighterDef kHykerFighter = {
    .characterId = 5,
    .physics = {0.23, 0.0018, 1.9, 0.0004, 0, 0.004, 0.78},
    .caps = {0.23, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = Common(hyk::kStand, hyk::kJump, hyk::kHit, hyk::kBlock, hyk::kBlockLow,
                    {hyk::kWinArms, hyk::kWinArms, hyk::kWinArms, hyk::kWinPump, hyk::kWinPump}),
    .moves = kHykerMoves.data(),
    .moveCount = kMoveCount,
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 80, .button = 6, .counter = {6, 4}, .throws = true},
};

const FighterDef kBeakerFighter = {
    .characterId = 6,
    .physics = {0.32, 0.0021, 1.9, 0.00032, 0, 0.0032, 0.9},
    .caps = {0.32, -1, -1},
    .slowRiseWhileUpHeld = false,
    .poses = Common(hyk::kBeakerStand, hyk::kBeakerJump, hyk::kBeakerHit, hyk::kBeakerBlock, hyk::kBeakerBlockLow,
                    {hyk::kBeakerWinFlap, hyk::kBeakerWinFlap, hyk::kBeakerWinFlap, hyk::kBeakerWinCrow, hyk::kBeakerWinCrow}),
    .moves = kBeakerMoves.data(),
    .moveCount = kMoveCount,
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
    .computerReach = {.range = 95, .button = 1, .counter = {3, 4}, .throws = true},
};
