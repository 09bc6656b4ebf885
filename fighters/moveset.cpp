/*
 * Expands each built fighter's moves into a step table once at start-up, then runs one shared
 * per-frame step machine over those tables. InitMoveSets calls BuildTable for each roster fighter,
 * which turns every move into rows (pose, next step, time, word, sounds, strikes, hooks) and
 * rejects inconsistent ones. RunMoveSet copies the current fighter into a MoveRun and sets its
 * physics for the frame. It then handles blocking, landing and controls, runs the common or table
 * row when the timer is 0, and applies the current step's own effects before writing the run back.
 * The tables, tablesBuilt and easyChargeReady are shared file state, and the helpers after the
 * runner serve the fighters' own code.
 */
#include "fighters/moveset.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pinman.h"
#include "engine/roster_size.h"
#include "engine/sound.h"
#include "fight/hits.h"
#include "fight/motions.h"
#include "fight/physics.h"
#include "fight/roster_tables.h"
#include "fighters/roster.h"

namespace {

// Set while a player's charge special may take an early button (see
// PressedForCharge below); only within one run's controls.
bool easyChargeReady = false;

// Indexed by Word, so its order must follow the enum; WordIs, WordIn and SetWord compare and store
// these texts.
constexpr const char* kWordText[kWordCount] = {
    "",     "STAND",      "DUCK", "PREJUMP", "JUMP",    "ATTACK",         "LOW_ATTACK",
    "AIR_ATTACK", "OPEN", "HIT",  "BLOCK",   "BLOCK_LOW", "MONKEY", "MONKEY_GRABBED", "SUPLEX_GRABBED"};

// Step numbers a table can hold.
constexpr int kLowestStep = -16;
// With the lowest step at -16 this gives 1111 + 16 + 1 = 1128 rows per fighter.
constexpr int kHighestStep = 1111;
constexpr int kStepSlots = kHighestStep - kLowestStep + 1;

// One step of a fighter's table: its pose and the row run when its time is
// up, expanded from the fighter's moves.
struct Row {
  // Only rows a move filled are present; an absent row is never applied and may not be led to.
  bool present = false;
  int16_t pose = 0;
  // next and time are what ApplyRow writes into the run: the step to move to and how long the
  // current step lasts before the next row runs.
  int16_t next = 0;
  int16_t time = 0;
  Word word = kKeep;
  const char* sounds[2] = {};
  const StrikeDef* strike = nullptr;  // issued by the row
  const StrikeDef* linger = nullptr;  // re-issued in the step until one connects
  const StrikeDef* multi = nullptr;   // re-issued in the step whenever multiHitDelay has run out
  // Set on the row entering a lingering step, so hitsLanded is reset and that step's strike can
  // connect again.
  bool clearsHits = false;
  bool setsAttack = false;
  bool forceHit = false;
  // Forward speed given to vx every frame in the step, mirrored by facing.
  float drive = 0;
  MoveAction onRow = nullptr;
  MoveAction during = nullptr;
};

struct StepTable {
  Row rows[kStepSlots];
};

// Indexed by RosterIndex; index 0 is never built, and FighterDefinition rejects it.
StepTable tables[kRosterSize + 1];
bool tablesBuilt[kRosterSize + 1] = {};

bool InTable(int step) { return step >= kLowestStep && step <= kHighestStep; }
// Null outside -16..1111; for example step -16 maps to rows[0] and step -17 to nullptr.
Row* RowOf(int id, int step) { return InTable(step) ? &tables[id].rows[step - kLowestStep] : nullptr; }

// Steps every fighter shares; their rows are the runner's own.
bool IsCommonStep(int step) {
  // Standing 1..5, jumping 10..13, ducking 20..22, reeling -6..-1, blocking -10 and -11, winning
  // 1000..1004; CommonRow and CommonPose handle these, and BuildTable forbids moves from using
  // them.
  return (step >= 1 && step <= 5) || (step >= 10 && step <= 13) || (step >= 20 && step <= 22) ||
         (step >= -6 && step <= -1) || step == -10 || step == -11 || (step >= 1000 && step <= 1004);
}

// Unused note slots keep step 0, so a note at step 0 never matches.
const StepNote* NoteOf(const MoveDef& m, int step) {
  for (const StepNote& n : m.notes)
    if (n.step == step && n.step != 0) return &n;
  return nullptr;
}

// Returns false so a failing check can return the call directly.
bool Fail(char* error, int size, const char* what, int fighterId, int step) {
  std::snprintf(error, static_cast<size_t>(size), "move table of fighter %d: %s (step %d)", fighterId, what, step);
  return false;
}

// For step entry+i the row shows poses[i], and when its time is up it leads to the next step with
// times[i]. For example, entry 200 with 3 steps gives row 200 leading to 201 with times[0], row
// 201 leading to 202 with times[1], and row 202 leading to end.step with end.time.
bool BuildTable(const FighterDef& def, char* error, int errorSize) {
  const int id = RosterIndex(def.characterId);
  // Clears every row first so a rebuild never sees a present flag left over from before.
  for (Row& r : tables[id].rows) r = Row{};
  for (int m = 0; m < def.moveCount; ++m) {
    const MoveDef& move = def.moves[m];
    if (move.steps < 1 || move.steps > kMaxMoveSteps) return Fail(error, errorSize, "bad step count", id, move.entry);
    for (int i = 0; i < move.steps; ++i) {
      const int step = move.entry + i;
      Row* row = RowOf(id, step);
      if (!row || IsCommonStep(step)) return Fail(error, errorSize, "step outside the move range", id, step);
      if (row->present) return Fail(error, errorSize, "step used twice", id, step);
      const int pose = move.poses[i];
      if (pose <= 0 || pose >= kPoseCount) return Fail(error, errorSize, "step without a pose", id, step);
      const bool last = i == move.steps - 1;
      row->present = true;
      row->pose = static_cast<int16_t>(pose);
      row->next = last ? move.end.step : static_cast<int16_t>(step + 1);
      row->time = last ? move.end.time : move.times[i];
      // Reported at step+1 because the time is the duration of the step being entered.
      if (!last && row->time <= 0) return Fail(error, errorSize, "step without a time", id, step + 1);
      if (last) row->word = move.end.word;
      if (i == 0) row->sounds[0] = move.sound;
      // The word for an "OPEN" step is set by the row leading into it; a note word on that step
      // still overrides it below.
      if (!last && move.open == step + 1) row->word = kOpen;
      // What the step being entered asks of this row. The last row of a move
      // that loops back into itself enters that step again, with its effects.
      const bool loops = move.end.step > move.entry && move.end.step < move.entry + move.steps;
      const StepNote* entering = !last ? NoteOf(move, step + 1) : loops ? NoteOf(move, move.end.step) : nullptr;
      if (entering) {
        if (entering->word != kKeep) row->word = entering->word;
        // The entry sound keeps slot 0, so a note sound on the entry row goes into slot 1.
        if (entering->sound) row->sounds[row->sounds[0] ? 1 : 0] = entering->sound;
        // A lingering strike is issued by the step itself, so the row only clears hits; a
        // multi-hit strike is also issued by the step; any other strike is issued once by this
        // row.
        if (entering->strike.hitPose != 0) {
          if (entering->flags & kLinger) row->clearsHits = true;
          else if (!(entering->flags & kMultiHit)) row->strike = &entering->strike;
        }
        if (entering->flags & kAttackFlag) row->setsAttack = true;
        if (entering->flags & kForceHit) row->forceHit = true;
        row->onRow = entering->onEnter;
      }
      // What the step does while it lasts.
      if (const StepNote* own = NoteOf(move, step)) {
        // These effects belong to the step while it lasts, not to the row leading into it.
        if ((own->flags & kLinger) && own->strike.hitPose != 0) row->linger = &own->strike;
        if ((own->flags & kMultiHit) && own->strike.hitPose != 0) row->multi = &own->strike;
        row->drive = own->drive;
        row->during = own->during;
      }
    }
  }
  // Every row must lead somewhere that exists.
  for (int step = kLowestStep; step <= kHighestStep; ++step) {
    const Row* row = RowOf(id, step);
    if (!row->present) continue;
    if (!IsCommonStep(row->next) && !(RowOf(id, row->next) && RowOf(id, row->next)->present))
      return Fail(error, errorSize, "row leads to a step without a row", id, step);
  }
  // Set only after the whole table passes, so a fighter with a bad table is never run.
  tablesBuilt[id] = true;
  return true;
}

// ---- Run steps -------------------------------------------------------------------

bool WordIn(const MoveRun& run, std::initializer_list<Word> words) {
  // Compares the state word text against each listed word.
  for (Word w : words)
    if (run.word == kWordText[w]) return true;
  return false;
}

// Facing 1 means facing toward larger x; equal x keeps the current facing.
void Turn(MoveRun& run) {
  if (run.me.facing == 1 && run.them.x < run.me.x) run.me.facing = 0;
  else if (run.me.facing == 0 && run.them.x > run.me.x) run.me.facing = 1;
}

bool ThreatSeen(const MoveRun& run) { return ThreatensBlock(run.me, run.them); }

void SetWord(MoveRun& run, Word word) {
  if (word != kKeep) run.word = kWordText[word];
}

// Entering a block needs a threat, STAND or DUCK, and the stick held away. Both block words use
// step -10 with timer 0, and the word then picks the row and pose. Letting go of the stick or
// losing the threat returns to step 1 or 21.
void BlockEntryAndHold(MoveRun& run) {
  if (ThreatSeen(run) && WordIn(run, {kStand, kDuck}) && HoldingAway(run)) {
    SetWord(run, WordIs(run, kStand) ? kBlock : kBlockLow);
    run.step = run.next = -10;
    run.timer = 0;
  }
  const bool release = !HoldingAway(run) || !ThreatSeen(run);
  if (WordIs(run, kBlock) && release) {
    SetWord(run, kStand);
    run.step = run.next = 1;
    run.timer = 0;
  } else if (WordIs(run, kBlockLow) && release) {
    SetWord(run, kDuck);
    run.step = run.next = 21;
    run.timer = 0;
  }
}

// y grows downward, so y >= kGroundY means on or below the ground.
void LandingAndFalling(MoveRun& run) {
  Fighter& me = run.me;
  if (me.y >= kGroundY && (me.airborne == 1 || WordIs(run, kJump))) {
    me.airborne = 0;
    if (WordIn(run, {kAirAttack, kJump})) {
      SetWord(run, kStand);
      // The landing step 13 lasts 80 ms before CommonRow picks standing or crouching.
      run.next = 13;
      run.timer = 80;
    }
  }
  // A fall ending on the ground zeroes the timer, so step -4's row leads on to -5 this frame.
  if (me.y >= kGroundY && run.step == -4) {
    me.airborne = 0;
    run.timer = 0;
    me.balance = 0;
  }
  // A fighter down with no health stays at step -5 for 5000 ms.
  if (me.health <= 0 && run.step == -5) run.timer = 5000;
  // Once vy is no longer negative the launch is past its top, and the fighter moves to falling at
  // once.
  if (me.vy >= 0 && run.step == -3) {
    run.next = -4;
    run.timer = 0;
  }
}

// The normal attacks in the order they are tested: standing and crouching
// 6, 5, 4, then 3, 2, 1; in the air 3, 2, 1, 6, 5, 4.
void NormalAttacks(MoveRun& run) {
  // Crouching attacks are ready only at step 21, fully down, not while going down or rising.
  struct Test {
    Stance stance;
    int button;
  };
  static const Test kOrder[] = {
      {Stance::kStanding, 6},  {Stance::kStanding, 5},  {Stance::kStanding, 4},  {Stance::kCrouching, 6},
      {Stance::kCrouching, 5}, {Stance::kCrouching, 4}, {Stance::kStanding, 3},  {Stance::kStanding, 2},
      {Stance::kStanding, 1},  {Stance::kCrouching, 3}, {Stance::kCrouching, 2}, {Stance::kCrouching, 1},
      {Stance::kJumping, 3},   {Stance::kJumping, 2},   {Stance::kJumping, 1},   {Stance::kJumping, 6},
      {Stance::kJumping, 5},   {Stance::kJumping, 4},
  };
  for (const Test& t : kOrder) {
    const bool ready = (t.stance == Stance::kStanding && WordIs(run, kStand)) ||
                       (t.stance == Stance::kCrouching && WordIs(run, kDuck) && run.step == 21) ||
                       (t.stance == Stance::kJumping && WordIs(run, kJump));
    // A pressed button with no matching move falls through to the next test; the first match
    // starts its move and ends the search.
    if (!ready || !Pressed(t.button)) continue;
    for (int m = 0; m < run.def.moveCount; ++m) {
      const MoveDef& move = run.def.moves[m];
      if (move.input.stance != t.stance || move.input.button != t.button) continue;
      const Word word = t.stance == Stance::kStanding ? kAttack : t.stance == Stance::kCrouching ? kLowAttack : kAirAttack;
      StartMove(run, move.entry, word);
      return;
    }
  }
}

// Does not stop at the first match. A later chain is tested against the step the previous one just
// started, so chains can follow each other in one frame.
void Chains(MoveRun& run) {
  for (int m = 0; m < run.def.moveCount; ++m) {
    const MoveDef& move = run.def.moves[m];
    const MoveInput& in = move.input;
    if (in.stance != Stance::kChain) continue;
    if (run.step < in.from || run.step > in.to || !Pressed(in.button)) continue;
    if (in.need != kKeep && !WordIs(run, in.need)) continue;
    StartMove(run, move.entry, in.word);
  }
}

// Specials run first, so a special that starts a move changes the word and step that ducking,
// chains and normal attacks then test.
void Controls(MoveRun& run) {
  Fighter& me = run.me;
  // The flag is true only during the specials hook, so PressedForCharge widens presses for special
  // inputs only.
  easyChargeReady = kvo.easyCharge == 1 && (DownCharge(run) || BackCharge(run));
  if (run.def.specials) run.def.specials(run);
  easyChargeReady = false;
  if (WordIn(run, {kAttack, kAirAttack, kLowAttack, kOpen, kJump})) {
    const bool behind = (me.facing == 1 && run.them.x < me.x) || (me.facing == 0 && run.them.x > me.x);
    if (behind) {
      me.facing = static_cast<int16_t>(1 - me.facing);
      PlaySample("swipe1.wav");
    }
  }
  // The stand row leads to step 20 after 10 ms; step 21 released leads to 22 the same way.
  if (WordIs(run, kStand) && run.step >= 1 && run.step <= 5 && fight.cmdY > 0) {
    SetWord(run, kDuck);
    run.next = 20;
    run.timer = 10;
  }
  if (run.step == 21 && fight.cmdY < 1) {
    run.next = 22;
    run.timer = 10;
  }
  Chains(run);
  NormalAttacks(run);
}

// ---- The common steps -------------------------------------------------------------

void TakeOff(MoveRun& run) {
  Fighter& me = run.me;
  me.vy = -fight.jumpSpeed;
  me.airborne = 1;
  if (fight.cmdX < 0) me.vx = -fight.maxSpeedX;
  if (fight.cmdX > 0) me.vx = fight.maxSpeedX;
  // Lifting one unit off the ground keeps the next frame's landing test, which needs y at or below
  // the ground, from ending the jump at once.
  me.y -= 1;
}

// The row of a common step. False when the step has none (crouching).
bool CommonRow(MoveRun& run) {
  // Any horizontal speed speeds the stand cycle from about 400 ms a step to 150 ms.
  const bool walking = run.me.vx != 0;
  auto lead = [&](int next, double time, Word word = kKeep) {
    run.next = static_cast<int16_t>(next);
    run.timer = time;
    SetWord(run, word);
  };
  // The block words win over the step number, which is how BLOCK_LOW on step -10 still leads to
  // -11.
  if (WordIs(run, kBlock)) { lead(-10, 300); return true; }
  if (WordIs(run, kBlockLow)) { lead(-11, 300); return true; }
  switch (run.step) {
    case 1: lead(2, walking ? 150 : 400); return true;
    case 2: lead(3, walking ? 150 : 420); return true;
    case 3: lead(4, walking ? 150 : 410); return true;
    case 4: lead(1, walking ? 150 : 400); return true;
    case 5: lead(1, 150); return true;
    case 10: lead(11, 80, kPrejump); return true;
    case 11: lead(12, 300, kJump); TakeOff(run); return true;
    // Step 12 repeats until LandingAndFalling switches it to 13.
    case 12: lead(12, 300); return true;
    case 13:
      if (fight.cmdY > 0) lead(21, 80, kDuck);
      else lead(1, 80, kStand);
      return true;
    case 20:
      // Held down, step 21 lasts 5000 ms; releasing the stick is handled by Controls, which leads
      // to 22.
      if (fight.cmdY > 0) lead(21, 5000);
      else lead(22, 90);
      return true;
    case 22: lead(1, 100, kStand); return true;
    case -1: lead(1, 300, kStand); return true;
    case -2: lead(20, 300, kDuck); return true;
    // The 5000 ms is only an upper bound; LandingAndFalling moves on to -4 as soon as vy stops
    // being negative.
    case -3: lead(-4, 5000); run.me.airborne = 1; return true;
    case -4: lead(-5, 1000); return true;
    case -5: lead(-6, 400, kStand); return true;
    case -6: lead(1, 300, kStand); return true;
    case 1000:
      lead(1001, 50);
      PlaySample(rosterTables.winSample[RosterIndex(run.me.characterId)].View());
      return true;
    // Step 1004 leads to itself, so the last win pose holds.
    case 1001: case 1002: case 1003: case 1004: lead(run.step == 1004 ? 1004 : run.step + 1, 250); return true;
    default: return false;
  }
}

// The word is checked first, as in CommonRow. 0 means the step has no common pose, and RunMoveSet
// then keeps the pose it had.
int16_t CommonPose(const CommonPoses& p, const MoveRun& run) {
  if (WordIs(run, kBlock)) return p.block;
  if (WordIs(run, kBlockLow)) return p.blockLow;
  const int s = run.step;
  if (s >= 1 && s <= 5) return p.stand[s - 1];
  if (s >= 1000 && s <= 1004) return p.win[s - 1000];
  if (s >= 20 && s <= 22) return p.duck[s - 20];
  switch (s) {
    case 10: return p.prejump;
    case 11: return p.takeoff;
    case 12: return p.jump;
    case 13: return p.land;
    case -1: return p.hit;
    case -2: return p.hitLow;
    case -3: return p.launched;
    case -4: return p.falling;
    case -5: return p.down;
    case -6: return p.rising;
    case -10: return p.block;
    case -11: return p.blockLow;
    default: return 0;
  }
}

// Hits are cleared and forceHit is set before the strike is issued, so both are in place for it;
// the fighter's onRow code runs last and sees every other effect.
void ApplyRow(MoveRun& run, const Row& row) {
  run.next = row.next;
  run.timer = row.time;
  SetWord(run, row.word);
  for (const char* sound : row.sounds)
    if (sound) PlaySample(sound);
  if (row.clearsHits) run.me.hitsLanded = 0;
  if (row.forceHit) fight.forceHit = 1;
  if (row.strike) IssueStrike(run, *row.strike);
  if (row.setsAttack) run.attack = 1;
  if (row.onRow) row.onRow(run);
}

// Held in a grab: the fighter hangs at the holder's strike point.
void BeingHeld(MoveRun& run) {
  Fighter& me = run.me;
  const bool monkey = WordIs(run, kMonkeyGrabbed);
  if (!(monkey || WordIs(run, kSuplexGrabbed)) || me.grabState != 2) return;
  me.x = run.them.strikeX;
  me.y = run.them.strikeY;
  run.next = -3;
  run.timer = 200;
  run.pose = monkey ? run.def.poses.heldMonkey : run.def.poses.heldSuplex;
  me.pushMode = -1;
  me.facing = static_cast<int16_t>(run.them.facing == 1 ? 0 : 1);
  me.vx = me.vy = 0;
  fight.gravity = 0;
  // For the suplex, the drawn tilt follows the holder's pose number, and any other pose draws it
  // upright.
  if (!monkey) {
    switch (run.them.pose) {
      case 557: me.drawAngle = -30; break;
      case 558: case 383: me.drawAngle = -60; break;
      case 559: case 384: me.drawAngle = -135; break;
      case 560: case 385: me.drawAngle = -185; break;
      default: me.drawAngle = 0; break;
    }
  }
}

} // namespace

// A word outside the enum gives an empty text instead of reading past the table.
const char* WordText(Word word) { return word < kWordCount ? kWordText[word] : ""; }

// Fighters without a definition are skipped. The first failing table stops the loop with its
// message in error.
bool InitMoveSets(char* error, int errorSize) {
  for (int id = 1; id <= kRosterSize; ++id) {
    tablesBuilt[id] = false;
    const FighterDef* def = BuiltFighter(id);
    if (def && !BuildTable(*def, error, errorSize)) return false;
  }
  return true;
}

bool ThreatensBlock(const Fighter& me, const Fighter& them) {
  std::string_view theirs = them.state.View();
  // The suffix test covers ATTACK, LOW_ATTACK and AIR_ATTACK.
  return (theirs.size() >= 6 && theirs.substr(theirs.size() - 6) == "ATTACK") || me.projectileThreat == 1;
}

const FighterDef* FighterDefinition(int characterId) {
  const int id = RosterIndex(characterId);
  return id != 0 && tablesBuilt[id] ? BuiltFighter(id) : nullptr;
}

void RunMoveSet() {
  Fighter& me = Current();
  const FighterDef* def = FighterDefinition(me.characterId);
  if (!def) return;
  const int id = def->characterId;
  // Step and next both start at the fighter's step; the attack flag starts at 0 each frame.
  MoveRun run{me, Other(), *def, me.step, me.step, me.stepTimer, me.state, me.pose, 0};

  me.drawAngle = 0;
  me.pushMode = 0;
  // Counts down by the frame time and stops at 0 instead of going negative.
  me.multiHitDelay = me.multiHitDelay > engine.frameDelta ? me.multiHitDelay - engine.frameDelta : 0;
  // Physics values are reset from the definition every frame, so the grab, knockdown and rise
  // changes below last only this frame.
  const FighterPhysics& ph = def->physics;
  fight.maxSpeedX = ph.maxSpeedX;
  fight.gravity = ph.gravity;
  fight.maxFallSpeed = ph.maxFallSpeed;
  fight.groundFriction = ph.groundFriction;
  fight.airFriction = ph.airFriction;
  fight.walkAcceleration = ph.walkAcceleration;
  fight.jumpSpeed = ph.jumpSpeed;
  me.defence = 0;
  me.blockDefence = 0.9;

  if (me.grabState == 2) {
    fight.maxFallSpeed = 1.5;
    me.vy = 0;
  }
  if (me.knockedDown == 1) {
    fight.gravity = 0.0015;
    fight.maxFallSpeed = 1.5;
  }
  const int side = fight.currentPlayer == 2 ? 2 : 1;
  if (def->slowRiseWhileUpHeld && player[side].stickY < 0 && me.vy < 0) fight.gravity = 0.0015;

  // A negative cap keeps the ground value.
  if (me.airborne == 1 && def->caps.air >= 0) fight.maxSpeedX = def->caps.air;
  if (WordIs(run, kHit)) {
    const double cap = me.airborne == 1 ? def->caps.hitAir : def->caps.hitGround;
    if (cap >= 0) fight.maxSpeedX = cap;
  }
  if (def->adjust) def->adjust(run);

  // Standing resets the hit count and attack strength; pose 0 falls back to the first stand pose.
  if (WordIs(run, kStand)) {
    me.hitsLanded = 0;
    me.attackStrength = 0;
    if (run.pose == 0) run.pose = def->poses.stand[0];
  }
  BlockEntryAndHold(run);
  LandingAndFalling(run);
  if (WordIn(run, {kStand, kDuck})) Turn(run);
  if (me.controlsLive == 1) Controls(run);

  ComputeBoxes(run.pose, fight.currentPlayer);

  // A row handing on to a lingering step clears hitsLanded for that step's
  // strike; the step it leaves must not spend the cleared count on its own
  // lingering strike on this last frame, or a second lingering step right
  // after a first one that connected could never land.
  bool handedToLinger = false;
  // A row runs only when the step's time is up. CommonRow handles common steps; for table steps it
  // returns false, and the table row is used unless the fighter blocks. Step 21 has neither, so
  // crouching holds until Controls moves it on.
  if (run.timer == 0) {
    if (!CommonRow(run)) {
      if (const Row* row = WordIs(run, kBlock) || WordIs(run, kBlockLow) ? nullptr : RowOf(id, run.step))
        if (row->present) {
          ApplyRow(run, *row);
          handedToLinger = row->clearsHits;
        }
    }
  }

  // The current step's own effects.
  const bool common = IsCommonStep(run.step) || WordIs(run, kBlock) || WordIs(run, kBlockLow);
  // run.step is still the step the fighter is in; next is only written back at the end.
  if (common) {
    if (int16_t pose = CommonPose(def->poses, run)) run.pose = pose;
    // Push mode 1 applies while reeling, from rising (-6) to launched (-3).
    if (run.step >= -6 && run.step <= -3) me.pushMode = 1;
  } else if (const Row* row = RowOf(id, run.step); row && row->present) {
    run.pose = row->pose;
    if (row->linger && me.hitsLanded == 0 && !handedToLinger) IssueStrike(run, *row->linger);
    if (row->multi && me.multiHitDelay <= 0) IssueStrike(run, *row->multi);
    if (row->drive != 0) me.vx = me.facing == 1 ? row->drive : -row->drive;
    if (row->during) row->during(run);
  }
  BeingHeld(run);
  if (def->perFrame) def->perFrame(run);

  // These write-backs are the only way the frame's changes reach the fighter.
  me.step = run.next;
  me.stepTimer = run.timer;
  me.pose = run.pose;
  me.state = run.word;
  me.attackStarted = run.attack;
}

// ---- Helpers ------------------------------------------------------------------------

bool WordIs(const MoveRun& run, Word word) { return run.word == kWordText[word]; }

// Buttons outside 1..6 never count as pressed.
bool Pressed(int button) { return button >= 1 && button <= 6 && CommandButton(button) == 1; }

namespace {

// "easy charge 1": while a player's charge is ready this run, a button still
// held that was pressed up to 3 polls ago counts as pressed for the special's
// strength (the stick steps through the middle on its way from down to up, so
// a button pressed with the stick lands a frame or two early).
constexpr int kEasyChargeFrames = 3;

bool PressedForCharge(int button) {
  if (Pressed(button)) return true;
  // The button must still be held; only controllers 1 and 2 have press ages to check.
  if (!easyChargeReady || button < 1 || button > 6 || CommandButton(button) == 0) return false;
  const int c = Current().controller;
  return (c == 1 || c == 2) && player[c].pressAge[button] <= kEasyChargeFrames;
}

} // namespace

// Later checks override earlier ones. For example, high and low pressed together give 1.
int StrengthFrom(int high, int middle, int low) {
  int strength = 0;
  if (PressedForCharge(high)) strength = 3;
  if (PressedForCharge(middle)) strength = 2;
  if (PressedForCharge(low)) strength = 1;
  return strength;
}

bool HoldingAway(const MoveRun& run) {
  // At equal x the opponent counts as being to the right, so away is a negative cmdX.
  return run.me.x <= run.them.x ? fight.cmdX < 0 : fight.cmdX > 0;
}

bool HoldingToward(const MoveRun& run) {
  // Needs both the facing and the opponent's side to agree with the stick.
  return (fight.cmdX >= 1 && run.me.facing == 1 && run.them.x > run.me.x) ||
         (fight.cmdX < 0 && run.me.facing == 0 && run.them.x < run.me.x);
}

// cmdY below 0 is up, the opposite of ducking's cmdY above 0.
bool DownCharge(const MoveRun& run) { return run.me.holdDown >= 1000 && fight.cmdY < 0; }

bool BackCharge(const MoveRun& run) {
  return (run.me.holdLeft >= 1000 && run.me.facing == 1 && fight.cmdX >= 1) ||
         (run.me.holdRight >= 1000 && run.me.facing == 0 && fight.cmdX < 0);
}

bool ForwardQuarter(const MoveRun& run) {
  // The motion string is mirrored by facing, and BackQuarter uses the reverse pair.
  return DirectionLogEndsWith(run.me.facing == 1 ? "236" : "214");
}

bool BackQuarter(const MoveRun& run) {
  return DirectionLogEndsWith(run.me.facing == 1 ? "214" : "236");
}

bool UppercutMotion(const MoveRun& run) {
  // specialMotion 1 counts when facing 1 and 0 counts when facing 0.
  return (run.me.specialMotion == 1 && run.me.facing == 1) || (run.me.specialMotion == 0 && run.me.facing == 0);
}

PlayerInput& OwnInput() { return player[fight.currentPlayer == 2 ? 2 : 1]; }

bool InputLogEndsWith(const MoveRun& run, std::string_view symbols) {
  char want[8] = {};
  // want holds at most 7 symbols; longer requests always fail.
  if (symbols.size() >= sizeof want) return false;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const char c = symbols[i];
    // For example, "FB" while facing 0 becomes "LR".
    want[i] = c == 'F' ? (run.me.facing == 1 ? 'R' : 'L') : c == 'B' ? (run.me.facing == 1 ? 'L' : 'R') : c;
  }
  const std::string_view log = OwnInput().inputLog.View();
  return log.size() >= symbols.size() && log.substr(log.size() - symbols.size()) == std::string_view(want, symbols.size());
}

// The appended mark means the log no longer ends with the motion just read.
void TakeInputLog() { OwnInput().inputLog.Append("*"); }

void StartMove(MoveRun& run, int16_t entry, Word word) {
  SetWord(run, word);
  run.step = run.next = entry;
  // Timer 0 makes the entry row run later in the same frame, since RunMoveSet checks rows after
  // Controls.
  run.timer = 0;
}

void MoveForward(MoveRun& run, double d) { run.me.x += run.me.facing == 1 ? d : -d; }
void MoveBack(MoveRun& run, double d) { run.me.x -= run.me.facing == 1 ? d : -d; }
// y grows downward, so up subtracts.
void MoveUp(MoveRun& run, double d) { run.me.y -= d; }
void MoveDown(MoveRun& run, double d) { run.me.y += d; }

void IssueStrike(MoveRun& run, const StrikeDef& s) {
  double damage = s.damage;
  const int strength = run.me.attackStrength;
  // Strength 3 reads byStrength[0], 2 reads [1] and 1 reads [2]. A zero entry or no strength keeps
  // the plain damage.
  if (strength >= 1 && strength <= 3 && s.byStrength[3 - strength] != 0) damage = s.byStrength[3 - strength];
  // Blood from damage is truncated; for example, 12.7 damage gives 12.
  const int blood = s.bloodIsDamage ? static_cast<int>(damage) : s.blood;
  Strike(s.hitPose, s.kind, damage, s.stun, s.push, blood, s.balance, s.impact);
}

const MoveDef* FindMove(const FighterDef& def, int16_t entry) {
  for (int m = 0; m < def.moveCount; ++m)
    if (def.moves[m].entry == entry) return &def.moves[m];
  return nullptr;
}

int StepDuration(const MoveDef& move, int index) {
  // Step entry+k lasts times[k-1]; for example, index 2 gives times[1]. The entry and out-of-range
  // indexes give 0.
  if (index <= 0 || index >= move.steps || index > kMaxMoveSteps) return 0;
  return move.times[index - 1];
}

int MsToStep(const MoveDef& move, int step) {
  int ms = 0;
  // Sums the steps before the target. For example, entry 200 to step 203 adds times[0] and
  // times[1], with the entry lasting nothing.
  for (int i = 1; i < step - move.entry && i < move.steps; ++i) ms += StepDuration(move, i);
  return ms;
}

int FirstStrikeStep(const MoveDef& move) {
  int first = 0;
  for (const StepNote& n : move.notes)
    if (IsStrikeNote(n) && (first == 0 || n.step < first)) first = n.step;
  return first;
}
