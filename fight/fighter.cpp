/*
 * Holds the two fighters and the shared fight record, resets them, and stands a fighter ready for
 * a round. Its trace writer uses the same X-macro field lists that give ResetFightState its
 * start-up values. The round set-up routines act on fighter currentPlayer: they pick its skin,
 * roll its computer personality and choose its computer options.
 */
#include "fight/fighter.h"

#include <cmath>

#include "engine/json.h"
#include "engine/random.h"
#include "fight/fight_settings.h"
#include "fight/roster_tables.h"

Fighter fighter[3];
FightState fight;

// Any number other than 1..5, including 0 and 7, gives button 6.
int16_t& CommandButton(int button) {
  switch (button) {
    case 1: return fight.cmdButton1;
    case 2: return fight.cmdButton2;
    case 3: return fight.cmdButton3;
    case 4: return fight.cmdButton4;
    case 5: return fight.cmdButton5;
    default: return fight.cmdButton6;
  }
}

void ResetFightState() {
  for (Fighter& f : fighter) f = Fighter{};
  fight = FightState{};
}

// Leaves health, characterId, controller, the motion-input logs, the item fields and the computer
// fields as they were.
void StandFighterAt(Fighter& f, double x, bool facingRight) {
  f.x = x;
  f.y = kGroundY;
  f.vx = 0;
  f.vy = 0;
  f.facing = facingRight ? 1 : 0;
  f.airborne = 0;
  f.pushMode = 0;
  f.wallContact = 0;
  f.knockedDown = 0;
  f.step = 1;
  f.stepTimer = 100;
  f.state = "STAND";
  f.pose = 0;
  f.grabState = 0;
  f.attackStrength = 0;
  f.hitsLanded = 0;
  f.multiHitDelay = 0;
  f.attackStarted = 0;
  f.drawAngle = 0;
  f.balance = 0;
  f.airHits = 0;
  f.airComboTimer = 0;
  f.comboHits = 0;
  f.chainHits = 0;
  f.chainTimer = 0;
  f.invulnerable = 0;
  f.throwLockout = 0;
  f.projectileThreat = 0;
}

// ---- Trace ------------------------------------------------------------------

namespace {

// The FixedText overload is more specialized, so text fields are written through View() and all
// other fields as plain values.
template <int N>
void TraceValue(JsonOut& out, const char* name, const FixedText<N>& text) {
  out.Field(name, text.View());
}
template <typename T>
void TraceValue(JsonOut& out, const char* name, T value) {
  out.Field(name, value);
}

// Expands to one call per field using the names out and record, which is why each section binds a
// local record.
#define KVO_TRACE_FIELD(type, name, init) TraceValue(out, #name, record.name);

void TraceFighter(JsonOut& out, const char* name, const Fighter& record) {
  out.BeginObject(name);
  KVO_FIGHTER_FIELDS(KVO_TRACE_FIELD)
  out.EndObject();
}

} // namespace

void TraceFightSection(JsonOut& out) {
  TraceFighter(out, "fighter1", fighter[1]);
  TraceFighter(out, "fighter2", fighter[2]);
  {
    const FightState& record = fight;
    KVO_FIGHT_FIELDS(KVO_TRACE_FIELD)
  }
  out.BeginArray("projectile");
  for (const Projectile& record : fight.projectile) {
    out.BeginElement();
    KVO_PROJECTILE_FIELDS(KVO_TRACE_FIELD)
    out.EndElement();
  }
  out.EndArray();
  int live = 0;
  out.BeginArray("blood");
  // Only slots with a dropFrame above 0 are written, each with its slot number; bloodLive is the
  // count of them.
  for (int slot = 0; slot < kBloodCount; ++slot) {
    const BloodDrop& record = fight.blood[slot];
    if (record.dropFrame <= 0) continue;
    ++live;
    out.BeginElement();
    out.Field("slot", static_cast<int16_t>(slot));
    KVO_BLOOD_FIELDS(KVO_TRACE_FIELD)
    out.EndElement();
  }
  out.EndArray();
  out.Field("bloodLive", static_cast<int16_t>(live));
  out.BeginArray("optionTable");
  // Writes entries 0 to optionCount inclusive, capped at entry 50. A negative count writes none.
  for (int i = 0; i <= fight.optionCount && i < kOptionCount; ++i) {
    const ComputerOption& record = fight.optionTable[i];
    out.BeginElement();
    KVO_OPTION_FIELDS(KVO_TRACE_FIELD)
    out.EndElement();
  }
  out.EndArray();
}

// ---- Set-up of a round ---------------------------------------------------------

void ChooseSkin(int player) {
  // A colourSet of 1 picks skin1 and any other value picks skin2. A characterId out of roster
  // range leaves skinPose unchanged.
  if (player < 1 || player > 2) return;
  Fighter& f = fighter[player];
  int id = RosterIndex(f.characterId);
  if (id == 0) return;
  f.skinPose = f.colourSet == 1 ? rosterTables.skin1[id] : rosterTables.skin2[id];
}

void RollComputerPersonality() {
  ReseedFromClock();
  // The three draws are made once and shared by all seven weights. Each weight is its base plus
  // the draw named by its term code 2, 3 or 4; any other code adds 0. For example, base 3 with
  // code 4 and a draw of 2 gives 5.
  const int r2 = static_cast<int>(std::floor(2 * Rnd()));
  const int r3 = static_cast<int>(std::floor(3 * Rnd()));
  const int r4 = static_cast<int>(std::floor(4 * Rnd()));
  Fighter& f = Current();
  f.aiLevel = fightSettings.difficulty;
  const ComputerPersonality& w = rosterTables.personality[RosterIndex(f.characterId)];
  int16_t value[7];
  for (int i = 0; i < 7; ++i) {
    int term = w.term[i] == 2 ? r2 : w.term[i] == 3 ? r3 : w.term[i] == 4 ? r4 : 0;
    value[i] = static_cast<int16_t>(w.base[i] + term);
  }
  f.aiWeightAttack = value[0];
  f.aiWeightBlock = value[1];
  f.aiWeightJump = value[2];
  f.aiWeightDuck = value[3];
  f.aiWeightSpecial = value[4];
  f.aiWeightWalkTo = value[5];
  f.aiWeightWalkAway = value[6];
}

void PickComputerOption() {
  ReseedFromClock();
  Fighter& f = Current();
  const int busy = f.aiOption.length > 0 ? 1 : 0;
  int count = fight.optionCount;
  if (count < 0) count = 0;
  if (count > kOptionCount - 1) count = kOptionCount - 1;
  // Starts at a random position and walks forward for up to 50 tries, wrapping to 0 once the
  // rounded index exceeds count. The first named entry is taken, but while an option is running
  // only interruptible entries count. With count 3 and a start of 2.6, entry 3 is tried first;
  // then 3.6 rounds to 4 and wraps to 0.
  double index = count == 0 ? 0 : Rnd() * (count + 1);
  int chosen = -1;
  for (int stepsLeft = 50; stepsLeft > 0; --stepsLeft) {
    // Entries past the last one in use are free, like empty ones.
    const int at = static_cast<int>(std::nearbyint(index));
    if (at >= 0 && at <= count) {
      const ComputerOption& entry = fight.optionTable[at];
      if (entry.name.length > 0 && (busy == 0 || entry.interruptible == 1)) {
        chosen = at;
        break;
      }
    }
    index = index + 1;
    if (std::nearbyint(index) > count) index = 0;
  }
  if (chosen < 0) return;
  const ComputerOption& entry = fight.optionTable[chosen];
  f.aiOption = entry.name;
  f.aiButton = entry.button;
  f.aiTimer = entry.duration;
}
