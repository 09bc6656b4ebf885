/*
 * Holds the default and in-use key and pad layouts of players 1 and 2, turns a controller's state
 * into held virtual keys of its player, and keeps the table of which connected controller plays
 * for which player. MergeControllerKeys reads playerKeySets and padButtonSets at every call, so a
 * change to those arrays shows on the next merge. AddController and RemoveController keep the ids
 * in connection order and then run FillFreeSlots, which hands each free player to the
 * earliest-connected controller still without one.
 */
#include "platform/controller_map.h"

#include <cstddef>

const PlayerKeySet kPlayerKeySets[3] = {
    {0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, 0, 0},
    // Player 1: arrows, Z X C / A S D, 1 for coin, Return for start.
    {VK_LEFT_KEY, VK_RIGHT_KEY, VK_UP_KEY, VK_DOWN_KEY, {0, 'Z', 'X', 'C', 'A', 'S', 'D'}, '1', VK_RETURN_KEY},
    // Player 2: J K I M, V B N / F G H, 2 for coin, 4 for start.
    {'J', 'K', 'I', 'M', {0, 'V', 'B', 'N', 'F', 'G', 'H'}, '2', '4'},
};

// Copies of the defaults made at static initialisation; writes change only these, while
// kPlayerKeySets keeps the default layout unchanged.
PlayerKeySet playerKeySets[3] = {kPlayerKeySets[0], kPlayerKeySets[1], kPlayerKeySets[2]};

// Entry 0 uses -1 throughout, which PadButtonHeld answers false for.
const PadButtonSet kPadButtonSets[3] = {
    {{-1, -1, -1, -1, -1, -1, -1}, -1, -1},
    {{-1, kPadX, kPadY, kPadRightShoulder, kPadA, kPadB, kPadLeftShoulder}, kPadBack, kPadStart},
    {{-1, kPadX, kPadY, kPadRightShoulder, kPadA, kPadB, kPadLeftShoulder}, kPadBack, kPadStart},
};

PadButtonSet padButtonSets[3] = {kPadButtonSets[0], kPadButtonSets[1], kPadButtonSets[2]};

bool PadButtonHeld(const ControllerState& s, int padButton) {
  switch (padButton) {
    case kPadA: return s.faceA;
    case kPadB: return s.faceB;
    case kPadX: return s.faceX;
    case kPadY: return s.faceY;
    case kPadLeftShoulder: return s.leftShoulder;
    case kPadRightShoulder: return s.rightShoulder;
    case kPadBack: return s.back;
    case kPadStart: return s.start;
    default: return false;
  }
}

void MergeControllerKeys(const ControllerState& s, int slot, std::array<bool, kVirtualKeyCount>& down) {
  // Slot 0 (a controller without a player) and any other number return here, before indexing the
  // three-entry arrays.
  if (slot != 1 && slot != 2) return;
  const PlayerKeySet& keys = playerKeySets[slot];
  auto hold = [&](bool pressed, int vk) {
    if (pressed) down[static_cast<std::size_t>(vk)] = true;
  };
  // A direction is held by the d-pad or by the stick leaning past the dead zone: leftStickX -20000
  // is at most -13000 and holds left, -5000 holds nothing. A negative Y is up.
  hold(s.dpadLeft || s.leftStickX <= -kStickDeadZone, keys.left);
  hold(s.dpadRight || s.leftStickX >= kStickDeadZone, keys.right);
  hold(s.dpadUp || s.leftStickY <= -kStickDeadZone, keys.up);
  hold(s.dpadDown || s.leftStickY >= kStickDeadZone, keys.down);
  const PadButtonSet& pad = padButtonSets[slot];
  // Only buttons 1..6; index 0 of both sets is never read.
  for (int b = 1; b <= 6; ++b) hold(PadButtonHeld(s, pad.button[b]), keys.button[b]);
  hold(PadButtonHeld(s, pad.coin), keys.coin);
  hold(PadButtonHeld(s, pad.start), keys.start);
}

namespace {

int IndexOf(const ControllerSlots& slots, int32_t id) {
  for (int i = 0; i < slots.count; ++i)
    if (slots.id[i] == id) return i;
  return -1;
}

bool SlotTaken(const ControllerSlots& slots, int slot) {
  for (int i = 0; i < slots.count; ++i)
    if (slots.slot[i] == slot) return true;
  return false;
}

// Gives every free player to the controllers without one, oldest first.
void FillFreeSlots(ControllerSlots& slots) {
  for (int i = 0; i < slots.count; ++i) {
    if (slots.slot[i] != 0) continue;
    // Player 1 is tried before player 2, so the first controller connected gets 1.
    for (int8_t p = 1; p <= 2; ++p) {
      if (!SlotTaken(slots, p)) {
        slots.slot[i] = p;
        break;
      }
    }
  }
}

} // namespace

bool AddController(ControllerSlots& slots, int32_t id) {
  // A known id or a full table of 8 leaves the table untouched.
  if (IndexOf(slots, id) >= 0 || slots.count >= ControllerSlots::kCapacity) return false;
  slots.id[slots.count] = id;
  slots.slot[slots.count] = 0;
  ++slots.count;
  FillFreeSlots(slots);
  return true;
}

void RemoveController(ControllerSlots& slots, int32_t id) {
  int i = IndexOf(slots, id);
  if (i < 0) return;
  // Later entries shift down, keeping connection order. With A on player 1, B on 2 and C on none,
  // removing A leaves B, C, and FillFreeSlots then gives C player 1.
  for (int j = i; j + 1 < slots.count; ++j) {
    slots.id[j] = slots.id[j + 1];
    slots.slot[j] = slots.slot[j + 1];
  }
  --slots.count;
  // Zeroes the entry vacated at the end.
  slots.id[slots.count] = 0;
  slots.slot[slots.count] = 0;
  FillFreeSlots(slots);
}

int ControllerSlotOf(const ControllerSlots& slots, int32_t id) {
  int i = IndexOf(slots, id);
  // An unknown id answers 0, the same as a controller without a player.
  return i < 0 ? 0 : slots.slot[i];
}
