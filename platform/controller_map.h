#pragma once
// The two players' key sets, and how a game controller presses them.
//
// A controller does not get words of its own: it holds down the keys of the
// player it belongs to, exactly as if somebody pressed them on the keyboard.
// So the input poll, its logs and its edge rules cannot tell a pad from the
// keys, and key recordings of a pad session replay headless.
//
// Nothing here knows SDL: the window backend translates a controller into a
// ControllerState and asks which keys that state holds.
#include <array>
#include <cstdint>

#include "platform/keys.h"

// The keys of one player: directions, buttons 1..6 (index 0 unused), coin
// and start.
struct PlayerKeySet {
  int left;
  int right;
  int up;
  int down;
  int button[7];
  int coin;
  int start;
};

// Player 1 ("KEYBOARD1") and player 2 ("KEYBOARD2"); index 0 unused: the
// default layout.
extern const PlayerKeySet kPlayerKeySets[3];
// The keys in use: the default layout until kvo.conf's key lines or the
// service menu change them. The input poll and the controllers read these.
extern PlayerKeySet playerKeySets[3];

// What a controller is doing, in the controller's own terms.
struct ControllerState {
  bool dpadLeft = false;
  bool dpadRight = false;
  bool dpadUp = false;
  bool dpadDown = false;
  int16_t leftStickX = 0;   // -32768..32767, negative = left
  int16_t leftStickY = 0;   // negative = up
  bool faceA = false;       // bottom face button
  bool faceB = false;       // right face button
  bool faceX = false;       // left face button
  bool faceY = false;       // top face button
  bool leftShoulder = false;
  bool rightShoulder = false;
  bool back = false;        // back / select / share
  bool start = false;
};

// A controller's buttons, by the names SDL's controller mappings give them.
enum PadButton : int8_t {
  kPadA = 0,
  kPadB,
  kPadX,
  kPadY,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadBack,
  kPadStart,
  kPadButtonCount
};

// Which pad button presses each of a player's buttons 1..6 (index 0 unused),
// coin and start. Every pad button presses at most one of them.
struct PadButtonSet {
  int8_t button[7];
  int8_t coin;
  int8_t start;
};
// The default: X, Y, right shoulder for buttons 1..3, A, B, left shoulder
// for 4..6, back for coin, start for start (index 0 unused).
extern const PadButtonSet kPadButtonSets[3];
// In use: the default until kvo.conf's pad lines or the service menu change it.
extern PadButtonSet padButtonSets[3];

// True when the state holds that pad button (false for any other number).
bool PadButtonHeld(const ControllerState& state, int padButton);

// How far the left stick must lean before it counts as a direction (about
// 40 % of its travel, so a resting stick that drifts a little holds nothing).
constexpr int kStickDeadZone = 13000;

// Marks in `down` the keys of player `slot` (1 or 2) that the controller
// holds; other keys are left as they are, so several sources can be merged
// into one set. A slot other than 1 or 2 holds nothing.
//
// Layout: d-pad and left stick for the directions; the buttons as
// padButtonSets[slot] says.
void MergeControllerKeys(const ControllerState& state, int slot, std::array<bool, kVirtualKeyCount>& down);

// Which player each connected controller plays for. Controllers are known
// by an id that stays the same while they are connected. The first
// controller connected plays for player 1, the second for player 2; a
// controller keeps its player until it is unplugged, and a freed player goes
// to the longest-waiting controller that has none.
struct ControllerSlots {
  static constexpr int kCapacity = 8;
  int32_t id[kCapacity] = {};       // connected controllers in order of connection
  int8_t slot[kCapacity] = {};      // their player: 1, 2 or 0 (none)
  int count = 0;
};

// A controller was plugged in. False when it is already known or the table
// is full (it then plays for nobody).
bool AddController(ControllerSlots& slots, int32_t id);
// A controller was unplugged; its player passes to a waiting controller.
void RemoveController(ControllerSlots& slots, int32_t id);
// The player (1 or 2) of a controller, 0 for none or an unknown id.
int ControllerSlotOf(const ControllerSlots& slots, int32_t id);
