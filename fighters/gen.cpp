// GEN: a temple fighter with fast hands and a rising charge flurry. Hold
// down, then up with a punch button: he springs up and hangs in the air
// hammering out six alternating fists.
#include "engine/input.h"
#include "engine/random.h"
#include "fighters/roster.h"

namespace {

constexpr int16_t kFlurryEntry = 400;

// Flurry strikes: damage by strength from the run, alternating push.
constexpr StrikeDef FlurryHit(int16_t pose, double push) {
  StrikeDef s = Hit(pose, 0, 300, push, 34, 20, 5);
  s.useRunDamage = true;
  return s;
}

const MoveDef kMoves[] = {
    // ---- standing
    {.name = "stand 6", .notation = "6", .input = {Stance::kStanding, 6}, .entry = 50, .steps = 12,
     .sound = "swipe5.wav",
     .poses = {692, 692, 693, 694, 695, 696, 697, 696, 695, 694, 693, 692},
     .times = {30, 30, 30, 80, 90, 190, 90, 85, 80, 75, 70},
     .notes = {{.step = 56, .strike = Hit(697, 33, 290, 70, 45, 20, 5), .flags = kAttackFlag}},
     .open = 59, .end = {kStand, 1, 65}},
    {.name = "stand 5", .notation = "5", .input = {Stance::kStanding, 5}, .entry = 63, .steps = 6,
     .sound = "swipe3.wav",
     .poses = {700, 700, 701, 702, 701, 700},
     .times = {45, 45, 60, 70, 120},
     .notes = {{.step = 66, .strike = Hit(702, 21, 280, 2, 28, 5, 3), .flags = kAttackFlag}},
     .open = 67, .end = {kStand, 1, 120}},
    {.name = "stand 4", .notation = "4", .input = {Stance::kStanding, 4}, .entry = 70, .steps = 4,
     .sound = "swipe2.wav",
     .poses = {707, 707, 708, 707},
     .times = {70, 115, 100},
     .notes = {{.step = 72, .strike = Hit(708, 18, 130, 60, 15, 50, 2), .flags = kAttackFlag}},
     .open = 73, .end = {kStand, 1, 120}},
    {.name = "stand 3", .notation = "3", .input = {Stance::kStanding, 3}, .entry = 110, .steps = 10,
     .sound = "swipe5.wav",
     .poses = {709, 709, 710, 711, 711, 714, 711, 711, 710, 709},
     .times = {50, 45, 40, 40, 80, 70, 60, 50, 120},
     .notes = {{.step = 115, .strike = Hit(714, 29, 160, 80, 41, 30, 5), .flags = kAttackFlag}},
     .open = 116, .end = {kStand, 1, 120}},
    {.name = "stand 2", .notation = "2", .input = {Stance::kStanding, 2}, .entry = 100, .steps = 10,
     .sound = "swipe5.wav",
     .poses = {709, 709, 710, 711, 712, 713, 712, 711, 710, 709},
     .times = {40, 45, 50, 50, 60, 60, 50, 45, 40},
     .notes = {{.step = 105, .strike = Hit(713, 25, 140, 40, 25, 16, 3), .flags = kAttackFlag}},
     .open = 106, .end = {kStand, 1, 110}},
    {.name = "stand 1", .notation = "1", .input = {Stance::kStanding, 1}, .entry = 90, .steps = 8,
     .sound = "swipe5.wav",
     .poses = {709, 709, 710, 711, 712, 711, 710, 709},
     .times = {40, 40, 40, 50, 40, 40, 40},
     .notes = {{.step = 94, .strike = Hit(712, 22, 120, 50, 21, 15, 2), .flags = kAttackFlag}},
     .open = 95, .end = {kStand, 1, 90}},
    // ---- chains: stand 5 into a palm strike, and that into a spinning hook kick
    {.name = "palm chain", .notation = "5 during stand 5", .input = {Stance::kChain, 5, 66, 67, kKeep, kAttack},
     .entry = 80, .steps = 8, .sound = "swipe5.wav",
     .poses = {703, 703, 704, 705, 706, 705, 704, 703},
     .times = {35, 35, 35, 60, 40, 45, 280},
     .notes = {{.step = 84, .strike = Hit(706, 25, 490, 1, 38, 15, 4), .flags = kAttackFlag}},
     .open = 85, .end = {kStand, 1, 120}},
    {.name = "hook chain", .notation = "6 during the palm chain", .input = {Stance::kChain, 6, 86, 87, kKeep, kAttack},
     .entry = 300, .steps = 18, .sound = "swipe6.wav",
     .poses = {683, 683, 684, 685, 686, 687, 688, 689, 690, 691, 690, 689, 688, 687, 686, 685, 684, 683},
     .times = {30, 30, 30, 30, 30, 30, 40, 40, 50, 60, 70, 80, 70, 60, 50, 40, 30},
     .notes = {{.step = 307, .strike = Hit(689, 12, 190, 70, 25, 10, 1)},
               {.step = 309, .strike = Hit(691, 35, 250, 180, 45, 90, 5), .flags = kAttackFlag}},
     .end = {kStand, 1, 80}},
    // ---- crouching
    {.name = "crouch 6", .notation = "down + 6", .input = {Stance::kCrouching, 6}, .entry = 120, .steps = 17,
     .sound = "swipe6.wav",
     .poses = {721, 721, 722, 723, 724, 725, 726, 727, 728, 729, 728, 727, 726, 725, 724, 723, 722},
     .times = {30, 30, 30, 30, 30, 30, 30, 50, 30, 35, 40, 40, 40, 40, 50, 60},
     .notes = {{.step = 128, .strike = Hit(728, 42, 400, 100, 45, 120, 5), .flags = kAttackFlag}},
     .open = 130, .end = {kDuck, 21, 120}},
    {.name = "crouch 5", .notation = "down + 5", .input = {Stance::kCrouching, 5}, .entry = 140, .steps = 11,
     .sound = "swipe4.wav",
     .poses = {722, 723, 724, 725, 726, 727, 726, 725, 724, 723, 722},
     .times = {40, 40, 40, 40, 40, 40, 40, 40, 40, 40},
     .notes = {{.step = 145, .strike = Hit(727, 29, 240, 30, 23, 14, 4)}},
     .open = 147, .end = {kDuck, 21, 120}},
    {.name = "crouch 4", .notation = "down + 4", .input = {Stance::kCrouching, 4}, .entry = 151, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {722, 722, 723, 724, 725, 724, 723, 722},
     .times = {30, 30, 30, 30, 30, 35, 40},
     .notes = {{.step = 155, .strike = Hit(725, 20, 180, 20, 17, 7, 3), .flags = kAttackFlag}},
     .open = 156, .end = {kDuck, 21, 120}},
    {.name = "sliding sweep", .notation = "down + 3", .input = {Stance::kCrouching, 3}, .entry = 160, .steps = 8,
     .sound = "swipe4.wav",
     .poses = {730, 730, 731, 732, 733, 732, 731, 730},
     .times = {50, 60, 80, 350, 120, 70, 60},
     .notes = {{.step = 163, .drive = 0.21f},
               {.step = 164, .strike = Hit(733, 25, 250, 80, 25, 110, 4), .flags = kLinger, .drive = 0.21f},
               {.step = 165, .flags = kAttackFlag}},
     .open = 166, .end = {kDuck, 21, 120}},
    {.name = "crouch 2", .notation = "down + 2", .input = {Stance::kCrouching, 2}, .entry = 170, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {730, 730, 731, 732, 733, 732, 731, 730},
     .times = {50, 55, 60, 120, 110, 90, 70},
     .notes = {{.step = 174, .strike = Hit(733, 22, 275, 60, 21, 110, 3), .flags = kAttackFlag}},
     .open = 176, .end = {kDuck, 21, 120}},
    {.name = "crouch 1", .notation = "down + 1", .input = {Stance::kCrouching, 1}, .entry = 180, .steps = 6,
     .sound = "swipe2.wav",
     .poses = {730, 730, 731, 732, 731, 730},
     .times = {40, 40, 90, 60, 60},
     .notes = {{.step = 183, .strike = Hit(732, 15, 210, 35, 14, 30, 2), .flags = kAttackFlag}},
     .open = 184, .end = {kDuck, 21, 120}},
    // ---- in the air
    {.name = "jump 3", .notation = "jump + 3", .input = {Stance::kJumping, 3}, .entry = 200, .steps = 4,
     .sound = "swipe4.wav", .poses = {741, 741, 744, 741}, .times = {105, 140, 130},
     .notes = {{.step = 202, .strike = Hit(744, 29, 300, 90, 40, 25, 5), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 2", .notation = "jump + 2", .input = {Stance::kJumping, 2}, .entry = 210, .steps = 4,
     .sound = "swipe3.wav", .poses = {741, 741, 743, 741}, .times = {80, 110, 100},
     .notes = {{.step = 212, .strike = Hit(743, 27, 250, 65, 34, 15, 4), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 1", .notation = "jump + 1", .input = {Stance::kJumping, 1}, .entry = 220, .steps = 4,
     .sound = "swipe2.wav", .poses = {741, 741, 742, 741}, .times = {50, 80, 90},
     .notes = {{.step = 222, .strike = Hit(742, 18, 200, 40, 17, 7, 3), .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 6", .notation = "jump + 6", .input = {Stance::kJumping, 6}, .entry = 230, .steps = 12,
     .sound = "swipe5.wav",
     .poses = {735, 735, 736, 737, 738, 739, 740, 739, 738, 737, 736, 735},
     .times = {70, 65, 60, 55, 50, 200, 130, 100, 70, 100, 130},
     .notes = {{.step = 236, .strike = Hit(740, 37, 350, 70, 40, 25, 5), .flags = kLinger},
               {.step = 237, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 5", .notation = "jump + 5", .input = {Stance::kJumping, 5}, .entry = 242, .steps = 10,
     .sound = "swipe4.wav",
     .poses = {735, 735, 736, 737, 738, 739, 738, 737, 736, 735},
     .times = {60, 60, 50, 50, 120, 70, 70, 70, 70},
     .notes = {{.step = 247, .strike = Hit(739, 31, 280, 60, 30, 15, 4), .flags = kLinger},
               {.step = 248, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    {.name = "jump 4", .notation = "jump + 4", .input = {Stance::kJumping, 4}, .entry = 252, .steps = 8,
     .sound = "swipe3.wav",
     .poses = {736, 736, 737, 738, 739, 738, 737, 736},
     .times = {40, 40, 40, 70, 40, 40, 40},
     .notes = {{.step = 256, .strike = Hit(739, 24, 190, 40, 17, 12, 3), .flags = kLinger},
               {.step = 257, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
    // ---- the charge flurry
    {.name = "charge flurry", .notation = "down-charge, up + 3/2/1", .option = "SPECIAL FLURRY", .entry = kFlurryEntry, .steps = 24,
     .poses = {758, 758, 757, 753, 754, 755, 756, 755, 754, 753, 754, 755,
               756, 755, 754, 753, 754, 755, 756, 755, 754, 759, 760, 761},
     .times = {70, 70, 60, 50, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 50, 50, 60, 70, 80},
     .notes = {{.step = 402, .sound = "swipe1.wav"},
               {.step = 403, .strike = FlurryHit(753, -70)},
               {.step = 404, .sound = "swipe2.wav"},
               {.step = 406, .strike = FlurryHit(756, 70)},
               {.step = 407, .sound = "swipe1.wav"},
               {.step = 409, .strike = FlurryHit(753, -70)},
               {.step = 410, .sound = "swipe2.wav"},
               {.step = 412, .strike = FlurryHit(756, 70)},
               {.step = 413, .sound = "swipe1.wav"},
               {.step = 415, .strike = FlurryHit(753, -70)},
               {.step = 416, .sound = "swipe2.wav"},
               {.step = 418, .strike = FlurryHit(756, 70)},
               {.step = 419, .sound = "swipe3.wav"},
               {.step = 420, .flags = kAttackFlag}},
     .end = {kJump, 12, 300}},
};

// The flurry's strikes carry damage by strength, except the first.
void Adjust(MoveRun& run) {
  run.damage = 0;
  if (run.step >= 403 && run.step <= 420) {
    static const double kDamage[4] = {0, 26, 30, 35};
    const int s = run.me.attackStrength;
    run.damage = s >= 1 && s <= 3 ? kDamage[s] : 0;
  }
}

// Down charge, then up with button 3 / 2 / 1.
void Specials(MoveRun& run) {
  Fighter& me = run.me;
  if (!(WordIs(run, kStand) || WordIs(run, kDuck) || WordIs(run, kLowAttack) || WordIs(run, kJump) ||
        WordIs(run, kPrejump)))
    return;
  if (me.holdDown < 1000 || fight.cmdY >= 0) return;
  static const double kRise[4] = {0, 0.3, 0.5, 0.7};
  const int strength = StrengthFrom(3, 2, 1);
  if (strength == 0) return;
  StartMove(run, kFlurryEntry, kAirAttack);
  me.holdDown = 0;
  me.attackStrength = static_cast<int16_t>(strength);
  fight.jumpSpeed = kRise[strength];
  me.airborne = 1;
  me.vy = -fight.jumpSpeed;
  me.y -= 5;
  me.travelDir = me.facing == 1 ? 1 : -1;
  if (fight.cmdX < 0) me.travelDir = -1;
  if (fight.cmdX > 0) me.travelDir = 1;
}

// While the flurry hovers: fly along and hang at the top of the rise.
void PerFrame(MoveRun& run) {
  Fighter& me = run.me;
  if (run.step < 400 || run.step > 418) return;
  static const double kSpeed[4] = {0, 0.25, 0.35, 0.45};
  const int s = me.attackStrength >= 1 && me.attackStrength <= 3 ? me.attackStrength : 1;
  me.airborne = 1;
  me.vx = me.travelDir * kSpeed[s];
  if (me.vy >= 0) me.vy = 0;
}

// The computer's flurry: charged from standing or crouching, on the ground,
// from as far as the strongest flurry flies (about 370 px). The weak one
// drifts slowly and suits a close opponent, the strong one covers distance.
// It is offered to punish an opponent who is open, getting up or jumping
// in, and otherwise now and then (more often at higher levels): a special
// that can cut into any walk would otherwise come every time the charge is
// full.
void ComputerSpecials(const ComputerView& view) {
  if (view.myClass == 1 || view.me.holdDown < 1000 || view.distance > 340) return;
  if (!view.InState("STAND", "DUCK", "LOW_ATTACK")) return;
  const Fighter& them = view.them;
  const bool opening = them.state == "OPEN" || them.step == -6 || (view.theirClass == 1 && view.distance <= 220);
  const int level = view.level < 1 ? 1 : view.level > 9 ? 9 : view.level;
  if (!opening && !(Rnd() < 0.003 * level)) return;
  const int16_t button = view.StrengthButton(1, 2, 3, 120, 240);
  AddComputerOption("SPECIAL FLURRY", button, 1, view.Low() ? 50 : 190, view.me.aiWeightSpecial);
}

} // namespace

const FighterDef kGenFighter = {
    .characterId = 9,
    .physics = {0.31, 0.0026, 2.3, 0.0004, 0, 0.007, 0.96},
    .caps = {0.31, 0.2, 0.5},
    .slowRiseWhileUpHeld = true,
    .poses = {.stand = {680, 681, 682, 681, 720},
              .prejump = 720, .takeoff = 720, .jump = 734, .land = 720,
              .duck = {720, 720, 720},
              .hit = 716, .hitLow = 715, .launched = 717, .falling = 718, .down = 719, .rising = 750,
              .block = 751, .blockLow = 752,
              .win = {745, 745, 745, 745, 745},
              .heldMonkey = 845, .heldSuplex = 838},
    .moves = kMoves,
    .moveCount = static_cast<int>(sizeof(kMoves) / sizeof(kMoves[0])),
    .adjust = Adjust,
    .specials = Specials,
    .perFrame = PerFrame,
    .computerSpecials = ComputerSpecials,
};
