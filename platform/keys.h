#pragma once
// Virtual-key codes: the numbers the game uses to ask for a key's state.
// They follow the classic PC keyboard numbering, so a key set can be written
// down as a plain table of numbers.

enum VirtualKey : int {
  VK_BACKSPACE_KEY = 8,
  VK_TAB_KEY = 9,
  VK_RETURN_KEY = 13,
  VK_SHIFT_KEY = 16,
  VK_CONTROL_KEY = 17,
  VK_ALT_KEY = 18,
  VK_SPACE_KEY = 32,
  VK_LEFT_KEY = 37,
  VK_UP_KEY = 38,
  VK_RIGHT_KEY = 39,
  VK_DOWN_KEY = 40,
  VK_DIGIT_0 = 48,  // '0'..'9' are 48..57
  VK_LETTER_A = 65, // 'A'..'Z' are 65..90
  VK_F2_KEY = 113,  // the service menu
  VK_F4_KEY = 115,
  VK_F10_KEY = 121,
  VK_F11_KEY = 122,
};

constexpr int kVirtualKeyCount = 256;

// Names used by input scripts and key recordings ("LEFT", "F10", "Z", "4").
// Returns -1 for an unknown name.
int VirtualKeyFromName(const char* name, int length);
// The script name of a key, or nullptr if the key has no script name.
const char* VirtualKeyName(int vk);
