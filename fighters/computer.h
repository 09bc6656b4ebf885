#pragma once
// The computer opponent: fills the command words of a computer-controlled
// fighter as a player would press stick and buttons. Every frame it rebuilds
// one table of weighted options from the situation (distance, heights, what
// the opponent is doing), carries out its current option for the frame,
// counts the option's time down and, when allowed, draws a new option from
// the table. The more copies an option has, the likelier it is drawn.
//
// ---- Giving a fighter its special options ---------------------------------
//
// The generic options (walking, jumping, ducking, attacking, blocking,
// throwing) are the same for every fighter. A fighter's own specials come
// from one function in its own file, set in its FighterDef:
//
//     void OfferMyComputerSpecials(const ComputerView& view) {
//       if (view.myClass != 1 && view.distance >= 150 && view.distance <= 500 && view.Now(0.004))
//         AddComputerOption("SPECIAL FIREBALL", view.StrengthButton(4, 5, 6, 250, 380), 1, 280,
//                           view.me.aiWeightSpecial);
//     }
//     const FighterDef kSkatoFighter = { ..., .computerSpecials = OfferMyComputerSpecials };
//
// The function only decides WHEN an option is offered, with which button
// (the strength) and duration, and how many copies (normally
// me.aiWeightSpecial; all specials are interruptible, so pass 1). An
// interruptible option on offer cuts into whatever runs, so a special that
// fits most of the time is offered only now and then (view.Now), and at once
// when the opponent lies open. A charge is released 100 ms before its time
// is up; in its crouch it is cut short by any attack or block the table
// offers, so a charge special from standing comes out where none is on
// offer, and from a crouch (view.ChargeTime) at once. HOW an option is
// carried out follows from its name alone, in computer.cpp:
//
//   charge-and-release (crouch, then up + the option's button in the last
//   100 ms): "SPECIAL COBRA", "SPECIAL JABBERUPPERCUT", "SPECIAL LOONGA",
//   "SPECIAL JABBEROVERHEAD", "SPECIAL ROLL MIDDLE",
//   "SPECIAL ROLL LEFT" (stick left), "SPECIAL ROLL RIGHT" (stick right),
//   "SPECIAL TITOOJUMP INTO" / "SPECIAL TITOOJUMP AWAY" (stick toward /
//   away; no button while the step is 400..449)
//   stick toward + button: "SPECIAL WHIZZ", "SPECIAL KNIFE"
//   motion written into directionLog + button, then done:
//   "SPECIAL MONKEYFLIP", "SPECIAL OVERHEAD", "SPECIAL FIREBALL" (236 toward),
//   "SPECIAL BRAINDAMAGE", "SPECIAL SKATOUPPERCUT" (623 toward; the motion
//   is not read for a computer, so the button starts its normal attack),
//   "SPECIAL BACKFLIP" (214 toward, i.e. a quarter circle away)
//   "SPECIAL MONKEYFLING" (hold down, button 6 in the last 50 ms),
//   "SPECIAL TITOO STAMP" (the button), "NECK BITE", "FLYING BITE",
//   "SLITHER", "UNSLITHER" (input-log words), "CHARGE", "HORNS",
//   "SUPERJUMP", "DOWNWARD STRIKE" (SANOPEK, with the raw stick words).
//
// A fighter that needs a new kind of input adds a row to the carrying-out
// table in computer.cpp. A fighter without the hook still plays: it walks,
// jumps, ducks, blocks, attacks and (if it is a thrower) throws.
#include <cstdint>

#include "fight/fighter.h"

// What the option builder knows about the situation of this frame.
struct ComputerView {
  const Fighter& me;     // the computer-controlled fighter (currentPlayer)
  const Fighter& them;   // its opponent
  double distance;       // abs(x1 - x2)
  double height;         // own y - opponent's y (negative: higher than the opponent)
  int myClass;           // height class: 2 low (ducking, low attack), 1 in the air, 0 on the ground
  int theirClass;
  double spaceBehind;    // px between the fighter's back and the wall behind it
  int level;             // aiLevel

  // A button of a group picked by distance: the weak button up close, the
  // strong one far off, with a random neighbour now and then (one Rnd draw).
  // near / far are the distance bounds of the weak and strong band.
  int16_t StrengthButton(int weak, int middle, int strong, double nearBound, double farBound) const;
  // True when the own state word is one of the words (nullptr-terminated).
  bool InState(const char* a, const char* b = nullptr, const char* c = nullptr, const char* d = nullptr) const;
  // Low: ducking or in a low attack.
  bool Low() const { return InState("DUCK", "LOW_ATTACK"); }

  // Helpers the fighters' offers share.
  // The level, kept to 1..9.
  int Level() const { return level < 1 ? 1 : level > 9 ? 9 : level; }
  // A special that would cut into every walk is only offered now and then:
  // true with a chance of perLevel x Level() per run (one Rnd draw), always
  // when `opening`.
  bool Now(double perLevel, bool opening = false) const;
  // The opponent is there to be punished: open after its attack, getting up,
  // or in the air within `airReach`.
  bool Opening(double airReach) const;
  // The opponent is attacking within `reach`.
  bool Threatened(double reach) const;
  // The opponent presses in without attacking yet: within `close`, or
  // jumping in within `airReach`. (Once he attacks, a stick held away
  // blocks, so a special that goes away must start before.)
  bool PressedBy(double close, double airReach) const;
  // A down charge is full (the computer's hold times always grow, so it is
  // full again a second after a charge special spent it).
  bool Charged() const { return me.holdDown >= 1000; }
  // Held away from the opponent long enough for a back charge.
  bool BackCharged() const { return (me.facing == 1 ? me.holdLeft : me.holdRight) >= 1000; }
  // Facing the opponent (a motion or a lunge goes the way the fighter faces).
  bool FacingThem() const { return me.facing == 1 ? me.x <= them.x : me.x >= them.x; }
  // A projectile of the fighter's own is still flying.
  bool OwnProjectileFlying() const;
  // Duration of a charge-and-release special: the standing time, or 50 ms
  // when already crouched (the release comes at once).
  double ChargeTime(double standing) const { return Low() ? 50 : standing; }
};

using OfferComputerSpecials = void (*)(const ComputerView& view);

// How far the computer attacks from and how it answers an attack, for one
// fighter (set in its FighterDef; these values for a fighter without one).
// Beyond 70 units and up to `range` its long attack is button `button`;
// where `farRange` is set, beyond `range` it reaches up to `farRange` with
// `farButton`. Blocking, it counters with button counter[0], or at even odds
// counter[1] when the two differ. A fighter whose button 6 throws (`throws`)
// is offered throws within reach, and at high levels throws out of a block.
struct ComputerReach {
  int16_t range = 70;
  int8_t button = 6;
  int8_t counter[2] = {4, 4};
  int16_t farRange = 0;
  int8_t farButton = 0;
  bool throws = false;
};

// Fills the command words of fighter currentPlayer for this frame (only
// for a computer-controlled side; called by the controls step).
void RunComputerOpponent();

// Appends `copies` entries into the lowest free entries 0..49 of the option
// table (entry 50 stays free; copies that find no room are dropped) and
// sets optionCount to the highest entry in use. Nothing is added for MAKO
// and SHADOW during their steps 400..449 except "SPECIAL TITOO STAMP", nor
// for SANOPEK's attacks during his steps 300..309.
void AddComputerOption(const char* name, int button, int interruptible, double duration, int copies);

// True when the computer knows how to carry out an option of this name (a
// generic one or a row of the carrying-out table): a move naming any other
// option would never be done.
bool ComputerCarriesOut(const char* option);

// Height class of a fighter: 2 low, 1 in the air, 0 standing.
int ComputerHeightClass(const Fighter& f);

// The table as the developer overlay shows it: the option list of side
// `side` as it was last built for that side.
const ComputerOption* ShownOptionTable(int side, int16_t& count);
