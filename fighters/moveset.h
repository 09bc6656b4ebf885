#pragma once
// The step machine every fighter runs on. A fighter is data: its physics,
// the poses of the steps all fighters share (standing, jumping, crouching,
// reeling, falling, blocking, winning), and its moves, each a run of timed
// steps with a pose per step, the strikes issued on entering steps or
// lingering in one, sounds, state words and the step it hands back to.
// What a table cannot say (a special's input, a throw's hold, a flying
// lunge) is a little code of the fighter's own, hooked in at fixed points of
// the one shared runner.
#include <cstdint>
#include <string_view>

#include "engine/input.h"
#include "fight/fighter.h"
#include "fighters/computer.h"

// State words the moves set. kKeep leaves the word as it is.
enum Word : uint8_t {
  kKeep,
  kStand,
  kDuck,
  kPrejump,
  kJump,
  kAttack,
  kLowAttack,
  kAirAttack,
  kOpen,
  kHit,
  kBlock,
  kBlockLow,
  kMonkey,
  kMonkeyGrabbed,
  kSuplexGrabbed,
  kWordCount
};
const char* WordText(Word word);

// One strike: the values handed to the hit resolution. Damage comes from
// `damage`, or by the strength of the special in progress (3, 2, 1) when
// byStrength has values. Damage lives only here, so the move list printed
// from these tables is the damage the fight deals.
struct StrikeDef {
  int16_t hitPose = 0;  // 0: no strike
  double damage = 0;
  double stun = 0;
  double push = 0;
  int16_t blood = 0;
  double balance = 0;
  int8_t impact = 0;
  int8_t kind = 4;
  double byStrength[3] = {};  // damage for strength 3, 2, 1
  bool bloodIsDamage = false; // blood as large as the damage dealt (a bite)
};

struct MoveRun;
using MoveAction = void (*)(MoveRun& run);

// Step flags.
enum : uint8_t {
  kLinger = 1,       // the step's strike is issued every frame in the step until one connects
  kAttackFlag = 2,   // the row entering the step sets the attack flag
  kReleases = 4,     // the row entering the step strikes through the fighter's code (a thrown
                     // knife, a fireball): the move list counts it as the move's strike
  kForceHit = 8,     // the row entering the step makes its strike connect whatever the boxes say
                     // (a throw's slam)
  kMultiHit = 16,     // the step's strike is issued every frame in the step once the fighter's
                     // multiHitDelay has run out, so it connects again and again
};

// What one step of a move does besides showing its pose for its time. All
// "entering" effects are carried out by the row that leads into the step.
struct StepNote {
  int16_t step = 0;
  StrikeDef strike;             // issued on entering (or lingering, with kLinger)
  uint8_t flags = 0;
  Word word = kKeep;            // state word set on entering
  const char* sound = nullptr;  // played on entering
  float drive = 0;              // while in the step: vx forward (0 leaves vx alone)
  MoveAction onEnter = nullptr; // code of the row entering the step
  MoveAction during = nullptr;  // code of every frame in the step
};

// How a move is started.
enum class Stance : uint8_t {
  kNone,       // only by the fighter's own code (specials) or another move
  kStanding,   // "STAND" and the button
  kCrouching,  // "DUCK" at step 21 and the button
  kJumping,    // "JUMP" and the button
  kChain,      // the button pressed while the current step is from..to
};

struct MoveInput {
  Stance stance = Stance::kNone;
  int8_t button = 0;
  int16_t from = 0, to = 0;  // chains: the steps it may be pressed in
  Word need = kKeep;         // chains: the state word the fighter must be in (kKeep: any)
  Word word = kKeep;         // chains: the state word the move starts with
};

constexpr int kMaxMoveSteps = 32;
constexpr int kMaxMoveNotes = 16;

struct MoveEnd {
  Word word = kKeep;
  int16_t step = 1;
  int16_t time = 0;
};

struct MoveDef {
  const char* name = "";         // "stand 6", "charge flurry"
  const char* notation = "";     // the input as players read it, for the move list
  const char* option = "";       // the computer opponent's name for it, if any
  MoveInput input;
  int16_t entry = 0;             // first step
  int16_t steps = 0;             // steps entry .. entry + steps - 1
  const char* sound = nullptr;   // played by the entry row
  int16_t poses[kMaxMoveSteps] = {};
  int16_t times[kMaxMoveSteps] = {};  // ms of the steps after the entry, in order
  StepNote notes[kMaxMoveNotes] = {};
  int16_t open = 0;              // "OPEN" from this step on (0: never)
  MoveEnd end;                   // where the last step's row leads
};

// Poses of the steps every fighter shares.
struct CommonPoses {
  int16_t stand[5];     // steps 1..5 (walk / idle cycle)
  int16_t prejump;      // 10
  int16_t takeoff;      // 11
  int16_t jump;         // 12
  int16_t land;         // 13
  int16_t duck[3];      // 20 going down, 21 crouching, 22 rising
  int16_t hit;          // -1
  int16_t hitLow;       // -2
  int16_t launched;     // -3
  int16_t falling;      // -4
  int16_t down;         // -5
  int16_t rising;       // -6
  int16_t block;        // -10
  int16_t blockLow;     // -11
  int16_t win[5];       // 1000..1004
  int16_t heldMonkey;   // held in DAZIDI's grab
  int16_t heldSuplex;   // held in a suplex
};

struct FighterPhysics {
  double maxSpeedX, gravity, maxFallSpeed, groundFriction, airFriction, walkAcceleration, jumpSpeed;
};

// Horizontal speed caps in the air and while reeling; a negative value keeps
// the ground value.
struct SpeedCaps {
  double air, hitAir, hitGround;
};

struct FighterDef {
  int16_t characterId;
  FighterPhysics physics;
  SpeedCaps caps;
  bool slowRiseWhileUpHeld;        // gravity 0.0015 while the raw stick holds up in a rise
  CommonPoses poses;
  const MoveDef* moves;
  int moveCount;
  // The fighter's own code, each optional:
  MoveAction adjust;               // after the physics values are set (run step 5)
  MoveAction specials;             // special-move inputs, before ducking and the normal attacks
  MoveAction perFrame;             // after the step's own effects, every frame
  // The special options the computer opponent may pick for this fighter
  // (see fighters/computer.h); none: it plays with the generic options only.
  OfferComputerSpecials computerSpecials;
  // Its long attack's reach and its counter (see fighters/computer.h).
  ComputerReach computerReach;
};

// The working values of one run of the step machine.
struct MoveRun {
  Fighter& me;
  Fighter& them;
  const FighterDef& def;
  int16_t step;       // current step (an input may replace it)
  int16_t next;       // step written back at the end
  double timer;       // written back to stepTimer
  StateWord word;     // state word written back
  int16_t pose;
  int16_t attack;     // attack flag written back to attackStarted
};

// ---- The runner ----------------------------------------------------------

// Expands every fighter's moves into its step table (once, at start-up).
// False (with a reason) when a table is inconsistent.
bool InitMoveSets(char* error, int errorSize);
// The move set of fighter currentPlayer's characterId; nothing for a
// fighter whose moves are not built.
void RunMoveSet();
// The definition of a roster number, or nullptr when its moves are not built.
const FighterDef* FighterDefinition(int characterId);
// What the block test calls a threat to `me`: `them` in an attack (a state
// word ending in "ATTACK") or a projectile on its way.
bool ThreatensBlock(const Fighter& me, const Fighter& them);

// ---- Helpers for the fighters' own code ------------------------------------

bool Pressed(int button);
// Strength from three buttons (highest first): each pressed one overrides the
// one before, so the lowest pressed decides. 0 when none is pressed.
int StrengthFrom(int high, int middle, int low);
// Stick held toward / away from the opponent (command words).
bool HoldingToward(const MoveRun& run);
bool HoldingAway(const MoveRun& run);
// Charges and motions as the Parts of a special's input.
bool DownCharge(const MoveRun& run);   // held down 1000 ms, now up
bool BackCharge(const MoveRun& run);   // held away 1000 ms, now toward
bool ForwardQuarter(const MoveRun& run);
bool BackQuarter(const MoveRun& run);
bool UppercutMotion(const MoveRun& run);
// This side's own input words (the raw stick and buttons, the input log).
PlayerInput& OwnInput();
// The last symbols of this side's input log, read the way the fighter faces:
// "F" forward, "B" back (other symbols as they are logged).
bool InputLogEndsWith(const MoveRun& run, std::string_view symbols);
// Takes the symbols a special was read from: a pause mark ends them, so the
// same input does not start the move again when the fighter is back on its feet.
void TakeInputLog();
// Starts a move: state word, step (current and next), timer 0.
void StartMove(MoveRun& run, int16_t entry, Word word);
// Moves relative to facing.
void MoveForward(MoveRun& run, double d);
void MoveBack(MoveRun& run, double d);
void MoveUp(MoveRun& run, double d);
void MoveDown(MoveRun& run, double d);
// Issues a strike for the fighter being updated.
void IssueStrike(MoveRun& run, const StrikeDef& strike);
bool WordIs(const MoveRun& run, Word word);
// The move of a fighter that starts at this entry step, or nullptr.
const MoveDef* FindMove(const FighterDef& def, int16_t entry);

// A strike in the usual order of the move tables: hit pose, damage, stun,
// push, blood, balance added, impact sound.
constexpr StrikeDef Hit(int16_t pose, double damage, double stun, double push, int16_t blood, double balance,
                        int8_t impact) {
  StrikeDef s;
  s.hitPose = pose;
  s.damage = damage;
  s.stun = stun;
  s.push = push;
  s.blood = blood;
  s.balance = balance;
  s.impact = impact;
  return s;
}

// The same strike with its damage by the strength of the special in
// progress: strong (3), middle (2), light (1).
constexpr StrikeDef ByStrength(StrikeDef s, double strong, double middle, double light) {
  s.byStrength[0] = strong, s.byStrength[1] = middle, s.byStrength[2] = light;
  return s;
}

// ---- Reading the tables (move list, filmstrips) ------------------------------

// How long step entry + index lasts, in ms: the entry step none (its row runs
// on the frame of the input), the others their times.
int StepDuration(const MoveDef& move, int index);
// Ms from the input to entering the step.
int MsToStep(const MoveDef& move, int step);
// The first step of the move that strikes (a strike of the table, lingering
// or not, or a kReleases step); 0 when it has none.
int FirstStrikeStep(const MoveDef& move);
// A note that strikes: a strike of the table or a kReleases step. Inline:
// the frame data asks it of every note, every frame, in training.
inline bool IsStrikeNote(const StepNote& n) {
  return n.step != 0 && (n.strike.hitPose != 0 || (n.flags & kReleases));
}
