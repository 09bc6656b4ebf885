/*
 * Drives a computer-controlled fighter once per frame by writing the same command words a player's
 * stick and buttons would set. RunComputerOpponent empties the shared option table, measures a
 * Situation, lets OfferGenericOptions and the fighter's own computerSpecials hook append weighted
 * entries, and carries out the option chosen on an earlier frame through a name dispatch that ends
 * in the kCarryRows table. It then counts that option's timer down, may overlay a crouch guard,
 * and draws a new option with PickComputerOption unless a block, throw or monkey fling is running.
 * The table must be complete before the draw, and Doze runs last so a sleeping low-level fighter
 * overrides that draw.
 */
#include "fighters/computer.h"

#include <cmath>
#include <string_view>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/random.h"
#include "fight/fight_settings.h"
#include "fight/motions.h"
#include "fighters/moveset.h"
#include "fighters/roster.h"

namespace {

// Floors rather than truncates, so Int(-0.5) is -1 where a plain cast would give 0.
int Int(double v) { return static_cast<int>(std::floor(v)); }

// When head is longer than text, substr returns all of text, so the compare fails instead of
// reading past the end.
bool Begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }
bool Ends(std::string_view text, std::string_view tail) {
  // The size test comes first because substr with a start beyond the size throws.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The option list as side 1 and side 2 last built it, for the overlay.
struct ShownTable {
  // Mirrors optionCount: the highest index in use, not a number of entries, so entries 0..count
  // are valid.
  int16_t count = 0;
  ComputerOption entry[kOptionCount];
};
// Indexed by side 1 or 2; every writer and reader maps the side to one of those, so entry 0 stays
// unused.
ShownTable shown[3];

// The fighter's button 6 throws.
bool Thrower(int characterId) {
  // A character with no built definition counts as a non-thrower.
  const FighterDef* def = BuiltFighter(characterId);
  return def && def->computerReach.throws;
}

// The values of one run.
struct Situation {
  // Measured between the global fighter slots 1 and 2, not between me and them.
  double distance;
  double height;
  int myClass;
  int theirClass;
  double spaceBehind;
  // Long-attack reach and its button, after the far-range and airborne overrides in
  // ComputeSituation.
  double range;
  int16_t button;
  // Counter button for a block, drawn once per run.
  int16_t counter;
};

// Inclusive on all four edges, so a strike point exactly on the body box's border counts as
// inside.
bool StrikePointInside(const Fighter& me, const Fighter& them) {
  return them.bodyLeft <= me.strikeX && me.strikeX <= them.bodyRight && them.bodyTop <= me.strikeY &&
         me.strikeY <= them.bodyBottom;
}

bool ThrowWithinReach(const Fighter& me, const Fighter& them) {
  // Throws need level 3 or more, no grab in progress and a standing fighter, besides the reach
  // test.
  return Thrower(me.characterId) && me.aiLevel > 2 && me.grabState == 0 && me.state == "STAND" &&
         StrikePointInside(me, them);
}

// Exact state words only; CarryOutBlock instead tests any state word ending in "ATTACK".
bool Attacking(const Fighter& f) { return f.state == "AIR_ATTACK" || f.state == "ATTACK" || f.state == "LOW_ATTACK"; }

// Hits in a row after which a level 6 and up computer floods its table with blocks.
int ComboGuardLimit(int level) {
  // Only called above level 5, so the default 4 applies to level 9 and up. Example: level 8 floods
  // after a single hit.
  switch (level) {
    case 6: return 3;
    case 7: return 2;
    case 8: return 1;
    default: return 4;
  }
}

void ComputeSituation(const Fighter& me, const Fighter& them, Situation& s) {
  s.distance = std::fabs(fighter[1].x - fighter[2].x);
  s.height = me.y - them.y;
  s.myClass = ComputerHeightClass(me);
  s.theirClass = ComputerHeightClass(them);
  // Facing +x puts the back toward wallLeft: me.x 300 with wallLeft 100 gives 200, just enough for
  // JUMP AWAY.
  s.spaceBehind = me.facing == 1 ? me.x - fight.wallLeft : fight.wallRight - me.x;
  fight.aiDistance = s.distance;
  fight.aiHeight = s.height;

  const FighterDef* def = BuiltFighter(me.characterId);
  // No definition falls back to the defaults: range 70, button 6, counter 4 and 4, no far range.
  const ComputerReach c = def ? def->computerReach : ComputerReach{};
  s.range = c.range;
  s.button = c.button;
  // Example: range 200, farRange 350, distance 250 switches to reach 350 with farButton.
  if (c.farRange > 0 && s.distance > c.range) {
    s.range = c.farRange;
    s.button = c.farButton;
  }
  // In the air or low, the long attack shrinks to close range with button 6, overriding any far
  // range.
  if (s.myClass != 0) {
    s.range = 70;
    s.button = 6;
  }
  s.counter = c.counter[0];
  // The coin is drawn only when the two counters differ, so the number of Rnd draws per run
  // varies.
  if (c.counter[0] != c.counter[1] && Int(2 * Rnd()) != 0) s.counter = c.counter[1];
}

// With Rnd in [0,1) this yields 1..6.
int16_t RandomButton() { return static_cast<int16_t>(Int(6 * Rnd()) + 1); }

// optionCount ends up as the highest named index; an empty table and a single entry at 0 both give
// 0.
void RecountOptions() {
  int highest = 0;
  for (int i = 0; i < kOptionCount; ++i)
    if (fight.optionTable[i].name.length > 0) highest = i;
  fight.optionCount = static_cast<int16_t>(highest);
}

// ---- Building the table ---------------------------------------------------------

bool SpecialUnderWay(const Fighter& me);

// Each test is independent, so one option can be added several times in a run; every copy raises
// its odds in the draw.
void OfferGenericOptions(Fighter& me, const Fighter& them, const Situation& s) {
  const double d = s.distance;
  const double h = s.height;
  if (-40 < h && h < 40 && d <= s.range && s.myClass == 2 && s.theirClass == 2)
    AddComputerOption("ATTACK GROUND", RandomButton(), 1, 40, me.aiWeightAttack);
  // The close attack ignores height classes, so it also comes when the first test already added
  // one.
  if (-40 < h && h < 40 && d <= 70) AddComputerOption("ATTACK GROUND", RandomButton(), 1, 40, me.aiWeightAttack);
  // Offered with a single copy; with the default range of 70 it fires only at distance exactly 70.
  if (-30 < h && h < 30 && 70 <= d && d <= s.range) AddComputerOption("ATTACK LONG", s.button, 1, 120, 1);
  // Walk durations run from 100 to 1499 ms.
  if (d > 70 && s.myClass != 1 && s.theirClass != 1)
    AddComputerOption("WALK TO", 0, 0, Int(Rnd() * 1400) + 100, me.aiWeightWalkTo);
  if (d < 400 && s.myClass != 1 && (them.step < -4 || them.state == "ATTACK" || them.state == "LOW_ATTACK"))
    AddComputerOption("WALK AWAY", 0, 0, Int(Rnd() * 1400) + 100, me.aiWeightWalkAway);
  if (150 <= d && d <= 800 && s.myClass != 1) AddComputerOption("JUMP INTO", 0, 0, 50, me.aiWeightJump);
  if (d >= 150 && s.myClass != 1 && s.spaceBehind >= 200) AddComputerOption("JUMP AWAY", 0, 0, 50, me.aiWeightJump);
  // Ducking is offered only from the ground class.
  if (d <= 500 && s.myClass == 0) AddComputerOption("DUCK", 0, 0, Int(Rnd() * 1400) + 250, me.aiWeightDuck);

  // A threat is any listed attack state within 310 units, regardless of height.
  const bool threat = d < 310 && Attacking(them);
  if (threat) AddComputerOption("BLOCK", 0, 1, 2000, me.aiWeightBlock);
  if (me.aiLevel > 5 && threat) {
    const int limit = ComboGuardLimit(me.aiLevel);
    // The 25 extra BLOCK copies swamp the table so the draw almost surely blocks.
    if (them.comboHits >= limit || them.chainHits >= limit) AddComputerOption("BLOCK", 0, 1, 2000, 25);
  }

  // Projectiles flying at the fighter: block, and (above level 1) never jump.
  const int other = fight.currentPlayer == 2 ? 1 : 2;
  // Each nearby enemy projectile adds its own 500 ms BLOCK, so two projectiles double the copies.
  for (const Projectile& p : fight.projectile) {
    if (p.type <= 0 || p.owner != other) continue;
    // The window reaches 210 ahead of the facing and 40 behind: facing +x at x 500 it spans
    // 460..710.
    const bool near = me.facing == 1 ? me.x - 40 < p.x && p.x < me.x + 210 : me.x - 210 < p.x && p.x < me.x + 40;
    if (!near) continue;
    AddComputerOption("BLOCK", 0, 1, 500, me.aiWeightBlock);
    if (me.aiLevel > 1) {
      // Removing JUMP entries leaves holes; AddComputerOption fills the lowest free entries, so
      // later adds reuse them.
      for (ComputerOption& o : fight.optionTable)
        if (Begins(o.name.View(), "JUMP")) o = ComputerOption{};
      RecountOptions();
    }
  }

  if (ThrowWithinReach(me, them)) {
    // Three adds plus one more above level 3, each with aiWeightAttack copies, heavily favour the
    // throw.
    for (int group = 0; group < 3; ++group) AddComputerOption("THROW", 6, 1, 150, me.aiWeightAttack);
    if (me.aiLevel > 3) AddComputerOption("THROW", 6, 1, 100, me.aiWeightAttack);
    // Occupies the option slot only; the pick of this run may replace it.
    // A throw or a special under way is not dropped for it: else the throw
    // picked last frame (or a charge crouched for) would never be carried out.
    if (me.aiLevel > 5 && !(me.aiOption == "THROW") && !SpecialUnderWay(me)) {
      me.aiOption = "HACKED THROW";
      me.aiTimer = 30;
    }
  }
}

// ---- Carrying out the current option ----------------------------------------

void Press(int button) {
  // Buttons outside 1..6 are ignored, so an aiButton of 0 presses nothing.
  if (button >= 1 && button <= 6) CommandButton(button) = 1;
}
void ReleaseButtons() {
  for (int b = 1; b <= 6; ++b) CommandButton(b) = 0;
}

// A zero timer also makes the timer check in RunComputerOpponent clear the button this frame.
void EndOption(Fighter& me) {
  me.aiOption.Clear();
  me.aiTimer = 0;
}

// How a special option's name is carried out.
enum class Carry : uint8_t {
  kChargeRelease,   // crouch; in the last 100 ms up and the button
  kTowardButton,    // stick toward and the button
  kMotion,          // digits into the direction log, the button, done
  kMonkeyFling,
  kButton,
  kInputWord,       // before step 300: an input-log word, stick forward (and a fixed button)
  kUnslither,
  kCharge,
  kHorns,
  kSuperJump,
  kDownwardStrike,
};

enum class Stick : uint8_t { kNone, kLeft, kRight, kToward, kAway };

// One row per special option name; FindCarryRow matches the name exactly and takes the first hit.
struct CarryRow {
  const char* name;
  Carry how;
  Stick stick = Stick::kNone;
  // Motion digits when the opponent is to the right / to the left; for an
  // input word, the word when facing +x / facing -x.
  const char* plusX = nullptr;
  const char* minusX = nullptr;
  bool quietInTitooJump = false;       // no button during steps 400..449
  int8_t button = 0;                   // input words: the button pressed with the word
};

// Names must be spelled as the fighters' offers spell them; an unmatched name is carried out as
// nothing.
const CarryRow kCarryRows[] = {
    {"SPECIAL COBRA", Carry::kChargeRelease},
    {"SPECIAL JABBERUPPERCUT", Carry::kChargeRelease},
    {"SPECIAL LOONGA", Carry::kChargeRelease},
    {"SPECIAL JABBEROVERHEAD", Carry::kChargeRelease},
    {"SPECIAL ROLL MIDDLE", Carry::kChargeRelease},
    {"SPECIAL ROLL LEFT", Carry::kChargeRelease, Stick::kLeft},
    {"SPECIAL ROLL RIGHT", Carry::kChargeRelease, Stick::kRight},
    {"SPECIAL TITOOJUMP INTO", Carry::kChargeRelease, Stick::kToward, nullptr, nullptr, true},
    {"SPECIAL TITOOJUMP AWAY", Carry::kChargeRelease, Stick::kAway, nullptr, nullptr, true},
    {"SPECIAL WHIZZ", Carry::kTowardButton},
    {"SPECIAL KNIFE", Carry::kTowardButton},
    {"SPECIAL MONKEYFLIP", Carry::kMotion, Stick::kNone, "236", "214"},
    {"SPECIAL OVERHEAD", Carry::kMotion, Stick::kNone, "236", "214"},
    {"SPECIAL FIREBALL", Carry::kMotion, Stick::kNone, "236", "214"},
    {"SPECIAL BRAINDAMAGE", Carry::kMotion, Stick::kNone, "623", "421"},
    {"SPECIAL SKATOUPPERCUT", Carry::kMotion, Stick::kNone, "623", "421"},
    {"SPECIAL BACKFLIP", Carry::kMotion, Stick::kNone, "214", "236"},
    {"SPECIAL MONKEYFLING", Carry::kMonkeyFling},
    {"SPECIAL TITOO STAMP", Carry::kButton},
    {"NECK BITE", Carry::kInputWord, Stick::kNone, "LLR6", "RRL6"},
    {"FLYING BITE", Carry::kInputWord, Stick::kNone, "RR6", "LL6", false, 6},
    {"SLITHER", Carry::kInputWord, Stick::kNone, "DDR", "DDL"},
    {"UNSLITHER", Carry::kUnslither},
    {"CHARGE", Carry::kCharge},
    {"HORNS", Carry::kHorns},
    {"SUPERJUMP", Carry::kSuperJump},
    {"DOWNWARD STRIKE", Carry::kDownwardStrike},
};

// Linear scan; generic names such as "WALK TO" are not in the table and return nullptr.
const CarryRow* FindCarryRow(std::string_view name) {
  for (const CarryRow& row : kCarryRows)
    if (name == row.name) return &row;
  return nullptr;
}

// The current option is one of the fighters' specials.
bool SpecialUnderWay(const Fighter& me) { return FindCarryRow(me.aiOption.View()) != nullptr; }

// Stick words: toward / away from the opponent, forward / back by facing.
int16_t Toward(const Fighter& me, const Fighter& them) { return me.x < them.x ? 2 : -2; }
// Goes by facing only, unlike Toward, which compares positions.
int16_t Forward(const Fighter& me) { return me.facing == 1 ? 2 : -2; }

// Writes fight.cmdX/cmdY and the pressed buttons; the input-word, charge and jump kinds also
// overwrite the side's raw input.
void CarryOutSpecial(Fighter& me, const Fighter& them, const CarryRow& row, PlayerInput& raw) {
  const int16_t toward = Toward(me, them);
  const bool facingPlus = me.facing == 1;
  switch (row.how) {
    case Carry::kChargeRelease: {
      // Only the TITOOJUMP rows can be quiet, and only while the step is 400..449.
      const bool quiet = row.quietInTitooJump && me.step >= 400 && me.step <= 449;
      // Example: with a duration of 280 the fighter crouches while the timer is above 100 and
      // releases up with the button in the last 100 ms.
      if (me.aiTimer > 100) {
        fight.cmdY = 2;
      } else {
        fight.cmdY = -1;
        if (!quiet) Press(me.aiButton);
      }
      if (row.stick == Stick::kLeft) fight.cmdX = -2;
      if (row.stick == Stick::kRight) fight.cmdX = 2;
      if (row.stick == Stick::kToward) fight.cmdX = toward;
      if (row.stick == Stick::kAway) fight.cmdX = static_cast<int16_t>(-toward);
      break;
    }
    case Carry::kTowardButton:
      fight.cmdX = toward;
      Press(me.aiButton);
      break;
    case Carry::kMotion: {
      // Chosen by position rather than facing, so a fighter facing away still gets the motion
      // toward the opponent.
      const std::string_view digits = me.x < them.x ? row.plusX : row.minusX;
      me.directionLog.Append(digits);
      me.directionLog.KeepLast(kDirectionLogLength);
      // The uppercut motions are read from a player's stick only: the
      // computer's "623" / "421" stays in the log and its button starts the
      // normal attack of that button.
      Press(me.aiButton);
      // A zero timer makes this a one-frame option: the timer check clears it right after.
      me.aiTimer = 0;
      break;
    }
    case Carry::kMonkeyFling:
      // Crouch, and in the option's last 50 ms fling. The last frame flings
      // whatever the frame's length: with frames of 50 ms or more the
      // timer may never be seen below 50, and he would crouch for ever.
      fight.cmdY = 2;
      if (me.aiTimer < 50 || me.aiTimer <= engine.frameDelta) Press(6);
      break;
    case Carry::kButton:
      Press(me.aiButton);
      break;
    case Carry::kInputWord:
      // Only before step 300; the word replaces the whole raw input log each frame until then.
      if (me.step < 300) {
        raw.inputLog = facingPlus ? row.plusX : row.minusX;
        fight.cmdX = facingPlus ? 2 : -2;
        fight.cmdY = 0;
        ReleaseButtons();
        // Rows without a button keep 0, which Press ignores; only FLYING BITE presses here.
        Press(row.button);
      }
      break;
    case Carry::kUnslither:
      // Acts only during steps 500..599; outside them the option presses nothing.
      if (me.step >= 500 && me.step <= 599) {
        raw.inputLog = "U";
        fight.cmdY = -1;
        // The slither ends on the raw stick held up, so hold it up too.
        raw.stickY = -1;
        fight.cmdX = 0;
        ReleaseButtons();
      }
      break;
    case Carry::kCharge: {
      fight.cmdY = 0;
      ReleaseButtons();
      raw.inputLog = facingPlus ? "RRR" : "LLL";
      fight.cmdX = raw.stickX = facingPlus ? 2 : -2;
      // Charge until the opponent is within 100 px (or behind).
      const double ahead = facingPlus ? them.x - me.x : me.x - them.x;
      // The negated test also ends the charge when the opponent is behind, where ahead is
      // negative.
      if (!(ahead > 100)) me.aiTimer = 0;
      break;
    }
    case Carry::kHorns:
      ReleaseButtons();
      Press(6);
      fight.cmdX = raw.stickX = Forward(me);
      break;
    case Carry::kSuperJump:
      ReleaseButtons();
      fight.cmdX = raw.stickX = toward;
      fight.cmdY = raw.stickY = -2;
      // Smaller y is higher here, since ComputerHeightClass calls y below kGroundY airborne; above
      // 300 the jump turns into a 500 ms DOWNWARD STRIKE.
      if (me.y < 300) {
        me.aiOption = "DOWNWARD STRIKE";
        me.aiTimer = 500;
        fight.cmdY = raw.stickY = 2;
        Press(6);
      }
      break;
    case Carry::kDownwardStrike: {
      fight.cmdY = raw.stickY = 2;
      Press(6);
      int16_t steer = 0;
      // A 35-unit dead zone on each side keeps the stick neutral while roughly above the opponent.
      if (me.x < them.x - 35) steer = 2;
      if (me.x > them.x + 35) steer = -2;
      fight.cmdX = raw.stickX = steer;
      break;
    }
  }
}

// Holds away from the facing to guard, and ends the block once the opponent's state word no longer
// ends in "ATTACK" and no projectile threatens.
void CarryOutBlock(Fighter& me, const Fighter& them, const Situation& s) {
  fight.cmdX = static_cast<int16_t>(-Forward(me));
  if (!Ends(them.state.View(), "ATTACK") && me.projectileThreat != 1) {
    EndOption(me);
    return;
  }
  // Above level 1 a low attack is met with a crouching block.
  if (me.aiLevel > 1 && them.state == "LOW_ATTACK") fight.cmdY = 2;
  // Above level 4 the block answers the first frame of an attack and ends the option.
  if (me.aiLevel > 4 && them.attackStarted == 1) {
    ReleaseButtons();
    if (me.aiLevel > 5 && Thrower(me.characterId) && me.state == "BLOCK" && me.grabState == 0 &&
        StrikePointInside(me, them)) {
      Press(6);
      // Holds only 1 toward the opponent, a softer word than the 2 used for walking.
      fight.cmdX = me.x < them.x ? 1 : -1;
      fight.cmdY = 0;
    } else {
      Press(s.counter);
      fight.cmdX = 0;
    }
    EndOption(me);
  }
}

// Exact names are tested before prefixes; "DO NOTHING!" and "HACKED THROW" fall through every
// branch.
void CarryOutOption(Fighter& me, const Fighter& them, const Situation& s, PlayerInput& raw) {
  const std::string_view option = me.aiOption.View();
  if (option.empty()) return;
  if (option == "THROW") {
    fight.cmdX = Forward(me);
    Press(6);
  } else if (option == "WALK TO") {
    fight.cmdX = Forward(me);
  } else if (option == "WALK AWAY") {
    fight.cmdX = static_cast<int16_t>(-Forward(me));
  } else if (option == "BLOCK") {
    CarryOutBlock(me, them, s);
  } else if (Begins(option, "ATTACK")) {
    // Clears the direction log before the button, so this press is read against an empty log.
    me.directionLog.Clear();
    fight.cmdX = 0;
    Press(me.aiButton);
  } else if (Begins(option, "DUCK")) {
    fight.cmdY = 2;
  } else if (option == "JUMP INTO") {
    fight.cmdY = -2;
    fight.cmdX = Toward(me, them);
  } else if (option == "JUMP AWAY") {
    fight.cmdY = -2;
    fight.cmdX = static_cast<int16_t>(-Toward(me, them));
  } else if (const CarryRow* row = FindCarryRow(option)) {
    CarryOutSpecial(me, them, *row, raw);
  }
  // "DO NOTHING!", "HACKED THROW" and unknown names leave every word at 0.
}

// ---- After the option ---------------------------------------------------------

void CrouchGuard(const Fighter& me, const Situation& s) {
  // Runs after the timer check, so it overrides words CarryOutOption set this frame.
  const std::string_view option = me.aiOption.View();
  if (me.aiLevel > 4 && s.theirClass == 2 && s.distance <= 200 &&
      (option == "BLOCK" || option == "WALK TO" || Begins(option, "ATTACK"))) {
    // Crouches with a word of 1, not the 2 used elsewhere, holding away from the opponent.
    fight.cmdY = 1;
    ReleaseButtons();
    fight.cmdX = me.x >= Other().x ? 1 : -1;
  }
}

// Only levels 3 and below doze; a level below 1 uses the level 1 times.
void Doze(Fighter& me) {
  if (me.aiLevel > 3) return;
  const double dt = engine.frameDelta;
  // Level 1 stays awake up to 500 ms and sleeps up to 750 ms; level 3 stays awake up to 2000 ms
  // and sleeps up to 250 ms.
  static const double kAwake[4] = {0, 500, 1000, 2000};
  static const double kAsleep[4] = {0, 750, 500, 250};
  const int level = me.aiLevel < 1 ? 1 : me.aiLevel;
  if (me.dozeState == 1) {
    me.dozeTimer -= dt;
    if (!(me.dozeTimer > 0)) {
      me.dozeState = 0;
      me.dozeTimer = Int(Rnd() * kAwake[level]);
    }
  }
  // Runs right after the wake block, so a freshly drawn awake time shorter than one frame flips
  // back to sleep in the same call.
  if (me.dozeState == 0) {
    me.dozeTimer -= dt;
    if (!(me.dozeTimer > 0)) {
      me.dozeState = 1;
      me.dozeTimer = Int(Rnd() * kAsleep[level]);
    }
  }
  if (me.dozeState == 1) {
    // CarryOutOption ignores this name, so next frame the fighter does nothing; waking clears it.
    me.aiOption = "DO NOTHING!";
    ReleaseButtons();
  } else if (me.aiOption == "DO NOTHING!") {
    me.aiOption.Clear();
  }
}

} // namespace

// ---- The view the fighters' own offers see ---------------------------------------

int16_t ComputerView::StrengthButton(int weak, int middle, int strong, double nearBound, double farBound) const {
  const int buttons[3] = {weak, middle, strong};
  // Example: distance 300 with bounds 250 and 380 is band 1; r 0.1 steps down to the weak button,
  // r 0.8 up to the strong one.
  int band = distance < nearBound ? 0 : distance > farBound ? 2 : 1;
  const double r = Rnd();
  if (r < 0.25 && band > 0) --band;
  if (r >= 0.75 && band < 2) ++band;
  return static_cast<int16_t>(buttons[band]);
}

bool ComputerView::InState(const char* a, const char* b, const char* c, const char* d) const {
  // Null words are skipped, so unused defaults never match.
  for (const char* word : {a, b, c, d})
    if (word && me.state == word) return true;
  return false;
}

// Short-circuits: no Rnd draw when opening. Example: perLevel 0.004 at level 5 gives a 2% chance
// per run.
bool ComputerView::Now(double perLevel, bool opening) const { return opening || Rnd() < perLevel * Level(); }

bool ComputerView::Opening(double airReach) const {
  return them.state == "OPEN" || them.step == -6 || (theirClass == 1 && distance <= airReach);
}

bool ComputerView::Threatened(double reach) const { return distance <= reach && Attacking(them); }

// True only while the opponent is not yet in an attack state.
bool ComputerView::PressedBy(double close, double airReach) const {
  return !Attacking(them) && (distance <= close || (theirClass == 1 && distance <= airReach));
}

bool ComputerView::OwnProjectileFlying() const {
  // The own side is the current player, 2 or else 1.
  const int16_t mine = fight.currentPlayer == 2 ? 2 : 1;
  for (const Projectile& p : fight.projectile)
    if (p.type > 0 && p.owner == mine) return true;
  return false;
}

// Mirrors CarryOutOption's branches, but DUCK is matched exactly here while CarryOutOption accepts
// any name starting with it.
bool ComputerCarriesOut(const char* option) {
  const std::string_view name = option;
  for (const char* generic : {"THROW", "WALK TO", "WALK AWAY", "BLOCK", "DUCK", "JUMP INTO", "JUMP AWAY"})
    if (name == generic) return true;
  return Begins(name, "ATTACK") || FindCarryRow(name) != nullptr;
}

int ComputerHeightClass(const Fighter& f) {
  // The low tests come first, so a fighter in the air in a low attack still counts as low.
  if (f.state == "LOW_ATTACK" || f.state == "DUCK" || f.step == 21 || f.step == -11) return 2;
  return f.y < kGroundY ? 1 : 0;
}

// Reads Current(), so it fills the table of whichever fighter is running this frame.
void AddComputerOption(const char* name, int button, int interruptible, double duration, int copies) {
  const Fighter& me = Current();
  const std::string_view text = name;
  if ((me.characterId == 7 || me.characterId == 8) && me.step >= 400 && me.step <= 449 &&
      text != "SPECIAL TITOO STAMP")
    return;
  if (me.characterId == 12 && me.step >= 300 && me.step <= 309 && Begins(text, "ATTACK")) return;
  // free is kept across copies, so the search resumes where the last copy went: with 0..2 and 4
  // used, five copies take 3, 5, 6, 7 and 8.
  int free = 0;
  for (int copy = 0; copy < copies; ++copy) {
    while (free < kOptionCount - 1 && fight.optionTable[free].name.length > 0) ++free;
    if (free >= kOptionCount - 1) break;  // full: the rest of the copies are dropped
    ComputerOption& o = fight.optionTable[free];
    o.name = text;
    o.button = static_cast<int16_t>(button);
    o.interruptible = static_cast<int16_t>(interruptible);
    o.duration = duration;
    // Extra fields are reset so a reused slot carries nothing over.
    o.extraWhole = 0;
    o.extraValue = 0;
  }
  RecountOptions();
}

void RunComputerOpponent() {
  Fighter& me = Current();
  const Fighter& them = Other();
  const int side = fight.currentPlayer == 2 ? 2 : 1;
  PlayerInput& raw = player[side];

  // Reseeded every run before any Rnd draw.
  ReseedFromClock();
  me.specialMotion = -1;  // never an uppercut motion: see the motion options
  // Every entry in use lies at or below optionCount: emptying those empties all.
  const int used = fight.optionCount >= 0 && fight.optionCount < kOptionCount ? fight.optionCount : kOptionCount - 1;
  for (int i = 0; i <= used; ++i) fight.optionTable[i] = ComputerOption{};
  fight.optionCount = 0;
  // Reset each frame; only the raw-stick specials set it again.
  raw.stickY = 0;

  Situation s;
  ComputeSituation(me, them, s);

  OfferGenericOptions(me, them, s);
  if (const FighterDef* def = FighterDefinition(me.characterId); def && def->computerSpecials) {
    // Built after the generic options, so a fighter's offer is appended behind them; level is
    // passed raw and Level() clamps it.
    const ComputerView view{me, them, s.distance, s.height, s.myClass, s.theirClass, s.spaceBehind, me.aiLevel};
    def->computerSpecials(view);
  }
  if (fightSettings.duelrec >= 1) {  // kept for the developer overlay only
    ShownTable& table = shown[side];
    table.count = fight.optionCount;
    for (int i = 0; i <= fight.optionCount && i < kOptionCount; ++i) table.entry[i] = fight.optionTable[i];
  }

  // Runs the option left from the previous frame's draw, before its timer is counted down.
  CarryOutOption(me, them, s, raw);

  me.aiTimer -= engine.frameDelta;
  // The negated test also catches a NaN timer.
  if (!(me.aiTimer > 0)) {
    me.aiTimer = 0;
    me.aiOption.Clear();
    me.aiButton = 0;
  }

  CrouchGuard(me, s);

  const std::string_view option = me.aiOption.View();
  // No new draw once the opponent's health is 0, so the current option runs out.
  if (option != "BLOCK" && option != "THROW" && option != "SPECIAL MONKEYFLING" && them.health > 0) {
    // The option already running, drawn again, runs on with the time it has
    // left: a charge drawn anew every frame would crouch for ever and never
    // release.
    const auto running = me.aiOption;
    const double left = me.aiTimer;
    PickComputerOption();
    if (running.length > 0 && me.aiOption == running) me.aiTimer = left;
  }

  me.personalityTimer -= engine.frameDelta;
  if (!(me.personalityTimer > 0)) {
    // The personality is rolled again every 4000 to 9999 ms.
    me.personalityTimer = Int(Rnd() * 6000) + 4000;
    RollComputerPersonality();
  }

  // Nothing here resets these, so Charged and BackCharged become true again after a second.
  me.holdLeft += engine.frameDelta;
  me.holdRight += engine.frameDelta;
  me.holdDown += engine.frameDelta;

  Doze(me);
}

// Any side other than 2 reads side 1; count is the highest index, so entries 0..count are filled.
const ComputerOption* ShownOptionTable(int side, int16_t& count) {
  const ShownTable& table = shown[side == 2 ? 2 : 1];
  count = table.count;
  return table.entry;
}
