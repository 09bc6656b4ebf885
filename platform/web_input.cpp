/*
 * Translates browser input into the game's terms: a KeyboardEvent.code string becomes a virtual
 * key number, and a standard-layout pad's buttons and axes become a ControllerState. Key lookup
 * tries the letter, digit and F-key patterns first and only then scans the named-key table, while
 * GameTakesKey decides which mapped keys the page keeps from the browser.
 */
#include "platform/web_input.h"

#include <cmath>

namespace {

// Several codes may share one key: both Shift keys give VK_SHIFT_KEY, and both Enter keys give
// VK_RETURN_KEY.
struct NamedKey {
  std::string_view code;
  int vk;
};

// Keys with a name of their own; letters, digits and F-keys follow a pattern.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN_KEY},     {"NumpadEnter", VK_RETURN_KEY}, {"ShiftLeft", VK_SHIFT_KEY},
    {"ShiftRight", VK_SHIFT_KEY}, {"ControlLeft", VK_CONTROL_KEY}, {"ControlRight", VK_CONTROL_KEY},
    {"AltLeft", VK_ALT_KEY},      {"AltRight", VK_ALT_KEY},       {"ArrowLeft", VK_LEFT_KEY},
    {"ArrowUp", VK_UP_KEY},       {"ArrowRight", VK_RIGHT_KEY},   {"ArrowDown", VK_DOWN_KEY},
    {"Backspace", 8},             {"Tab", 9},                     {"Escape", 27},
    {"Space", 32},
};

// An index past axisCount, or a NaN or infinite value, reads as the centre 0. Other values are
// clamped to -1..1 and scaled, e.g. 0.5 gives lround(16383.5) = 16384, and -1 gives -32767, so
// -32768 never occurs.
int16_t AxisValue(const double* axes, int axisCount, int index) {
  if (index >= axisCount) return 0;
  double v = axes[index];
  if (!std::isfinite(v)) return 0;
  if (v < -1) v = -1;
  if (v > 1) v = 1;
  return static_cast<int16_t>(std::lround(v * 32767.0));
}

} // namespace

int VirtualKeyFromDomCode(std::string_view code) {
  // The character itself is the key number: "KeyZ" gives 'Z' (90) and "Digit1" gives '1' (49).
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return code[3];
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
  if ((code.size() == 2 || code.size() == 3) && code[0] == 'F') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    // "F01" and "F0" are rejected by the leading-zero and range checks, as is "F13"; "F11" gives
    // 122.
    if (n >= 1 && n <= 12 && code[1] != '0') return 111 + n;  // F1 is 112
    return -1;
  }
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return k.vk;
  return -1;
}

bool GameTakesKey(int vk, bool ctrlOrMeta) {
  // With Ctrl or Meta held the browser keeps the key, so its shortcuts still work.
  if (vk < 0 || ctrlOrMeta) return false;
  // F1..F9 and F12 (help, reload, the developer tools) stay the browser's.
  if (vk >= 112 && vk <= 123) return vk == VK_F10_KEY || vk == VK_F11_KEY;
  return true;
}

ControllerState ControllerStateFromStandardPad(const bool* buttons, int buttonCount, const double* axes,
                                               int axisCount) {
  // Indexes past buttonCount read as released, so a pad reporting fewer than 16 buttons leaves the
  // rest up.
  auto button = [&](int i) { return i < buttonCount && buttons[i]; };
  ControllerState s;
  s.faceA = button(0);
  s.faceB = button(1);
  s.faceX = button(2);
  s.faceY = button(3);
  s.leftShoulder = button(4);
  s.rightShoulder = button(5);
  s.back = button(8);
  s.start = button(9);
  s.dpadUp = button(12);
  s.dpadDown = button(13);
  s.dpadLeft = button(14);
  s.dpadRight = button(15);
  // Only axes 0 and 1 are read; any further axes are ignored.
  s.leftStickX = AxisValue(axes, axisCount, 0);
  s.leftStickY = AxisValue(axes, axisCount, 1);
  return s;
}
