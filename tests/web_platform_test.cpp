// The browser backend's pieces that need no browser: physical key names to
// the game's keys, the standard pad layout to a player's keys, and the
// double-to-text conversion the browser build lends its C++ library.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/double_chars.h"
#include "platform/web_input.h"

namespace {

TEST(WebKeys, PhysicalKeyNamesGiveTheWindowBackendsKeys) {
  struct Case {
    const char* code;
    int vk;
  };
  const Case cases[] = {
      {"KeyA", 'A'},          {"KeyZ", 'Z'},          {"Digit0", '0'},          {"Digit9", '9'},
      {"F1", 112},            {"F10", VK_F10_KEY},    {"F11", VK_F11_KEY},      {"F12", 123},
      {"Enter", VK_RETURN_KEY}, {"NumpadEnter", VK_RETURN_KEY}, {"ShiftLeft", VK_SHIFT_KEY},
      {"ShiftRight", VK_SHIFT_KEY}, {"ControlRight", VK_CONTROL_KEY}, {"AltLeft", VK_ALT_KEY},
      {"ArrowLeft", VK_LEFT_KEY}, {"ArrowUp", VK_UP_KEY}, {"ArrowRight", VK_RIGHT_KEY}, {"ArrowDown", VK_DOWN_KEY},
      {"Space", 32},          {"Escape", 27},
      // Not keys of the game, or not key names at all.
      {"", -1},               {"Key", -1},            {"Keya", -1},             {"KeyAB", -1},
      {"Digit", -1},          {"Digit10", -1},        {"F0", -1},               {"F01", -1},
      {"F13", -1},            {"F1x", -1},            {"Numpad1", -1},          {"MetaLeft", -1},
  };
  for (const Case& c : cases) { EXPECT_EQ(VirtualKeyFromDomCode(c.code), c.vk) << "'" << c.code << "'"; }
}

TEST(WebKeys, EveryKeyOfBothPlayersAndTheCabinetCanBePressed) {
  std::array<bool, kVirtualKeyCount> reachable{};
  auto press = [&](const std::string& code) {
    int vk = VirtualKeyFromDomCode(code);
    if (vk >= 0) reachable[static_cast<size_t>(vk)] = true;
  };
  for (char c = 'A'; c <= 'Z'; ++c) press(std::string("Key") + c);
  for (char c = '0'; c <= '9'; ++c) press(std::string("Digit") + c);
  for (const char* code : {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Enter", "ShiftLeft", "F10", "F11"})
    press(code);
  for (int p = 1; p <= 2; ++p) {
    const PlayerKeySet& k = kPlayerKeySets[p];
    for (int vk : {k.left, k.right, k.up, k.down, k.coin, k.start, k.button[1], k.button[2], k.button[3],
                   k.button[4], k.button[5], k.button[6]})
      EXPECT_TRUE(reachable[static_cast<size_t>(vk)]) << "player " << p << " key " << vk;
  }
  for (int vk : {int('P'), int(VK_SHIFT_KEY), int(VK_F10_KEY), int(VK_F11_KEY)})
    EXPECT_TRUE(reachable[static_cast<size_t>(vk)]) << vk;
}

TEST(WebKeys, TheBrowserKeepsItsOwnShortcuts) {
  struct Case {
    int vk;
    bool ctrlOrMeta;
    bool taken;
  };
  const Case cases[] = {
      {VK_LEFT_KEY, false, true}, {VK_F11_KEY, false, true}, {VK_F10_KEY, false, true}, {'Z', false, true},
      {116, false, false},  // F5 reloads
      {123, false, false},  // F12 opens the developer tools
      {'R', true, false},   // Ctrl+R reloads
      {-1, false, false},
  };
  for (const Case& c : cases) { EXPECT_EQ(GameTakesKey(c.vk, c.ctrlOrMeta), c.taken) << c.vk; }
}

// Which of player 1's keys a pad in the standard layout holds.
std::array<bool, kVirtualKeyCount> Player1Keys(const bool* buttons, int buttonCount, const double* axes,
                                               int axisCount) {
  std::array<bool, kVirtualKeyCount> down{};
  MergeControllerKeys(ControllerStateFromStandardPad(buttons, buttonCount, axes, axisCount), 1, down);
  return down;
}

TEST(WebPads, StandardButtonsPressTheSameKeysAsOnTheDesktop) {
  const PlayerKeySet& k = kPlayerKeySets[1];
  struct Case {
    int button;
    int vk;
  };
  // Left face, top face, right shoulder: buttons 1-3; bottom, right face,
  // left shoulder: 4-6; back is coin, start is start.
  const Case cases[] = {
      {2, k.button[1]}, {3, k.button[2]}, {5, k.button[3]}, {0, k.button[4]}, {1, k.button[5]},
      {4, k.button[6]}, {8, k.coin},      {9, k.start},     {12, k.up},       {13, k.down},
      {14, k.left},     {15, k.right},
  };
  const double axes[2] = {0, 0};
  for (const Case& c : cases) {
    bool buttons[17] = {};
    buttons[c.button] = true;
    auto down = Player1Keys(buttons, 17, axes, 2);
    for (int vk = 0; vk < kVirtualKeyCount; ++vk)
      EXPECT_EQ(down[static_cast<size_t>(vk)], vk == c.vk) << "button " << c.button << " key " << vk;
  }
}

TEST(WebPads, TheStickLeansPastTheDeadZoneAndBadAxesRest) {
  const PlayerKeySet& k = kPlayerKeySets[1];
  struct Case {
    double x, y;
    int vk;  // the one key held, -1 for none
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {-1, 0, k.left}, {1, 0, k.right},  {0, -1, k.up},  {0, 1, k.down}, {0.2, -0.2, -1},
      {nan, 0, -1},    {0, std::numeric_limits<double>::infinity(), -1},
      {-7.5, 0, k.left},  // beyond the travel: held, and no overflow into the other side
  };
  bool buttons[1] = {false};
  for (const Case& c : cases) {
    const double axes[2] = {c.x, c.y};
    auto down = Player1Keys(buttons, 1, axes, 2);
    for (int vk = 0; vk < kVirtualKeyCount; ++vk)
      EXPECT_EQ(down[static_cast<size_t>(vk)], vk == c.vk) << c.x << "," << c.y << " key " << vk;
  }
}

TEST(WebPads, APadWithFewButtonsOrAxesIsReadOnlyAsFarAsItGoes) {
  bool buttons[64];
  for (bool& b : buttons) b = true;
  const double axes[2] = {-1, -1};
  // Only the four face buttons and no axes: start, back, d-pad and stick
  // beyond them are never read.
  auto down = Player1Keys(buttons, 4, axes, 0);
  const PlayerKeySet& k = kPlayerKeySets[1];
  for (int vk : {k.start, k.coin, k.up, k.left, k.button[3], k.button[6]}) { EXPECT_FALSE(down[static_cast<size_t>(vk)]); }
  for (int vk : {k.button[1], k.button[2], k.button[4], k.button[5]}) { EXPECT_TRUE(down[static_cast<size_t>(vk)]); }
}

// The browser build's to_chars must write what the desktop's does, or the
// two builds' traces and saved files would differ.
std::string Desktop(double v, int mode) {
  char out[400];
  std::to_chars_result r = mode == 0   ? std::to_chars(out, out + sizeof out, v)
                           : mode == 1 ? std::to_chars(out, out + sizeof out, v, std::chars_format::fixed)
                                       : std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, 0);
  return std::string(out, r.ptr);
}

std::string Lent(double v, int mode) {
  char out[400];
  char* end = mode == 2 ? double_chars::FixedDecimals(out, out + sizeof out, v, 0)
                        : double_chars::Shortest(out, out + sizeof out, v, mode == 1);
  return end ? std::string(out, end) : std::string("<no room>");
}

TEST(WebDoubleText, WritesWhatTheDesktopLibraryWrites) {
  const double fixedValues[] = {0.0, -0.0, 1.0, -1.5, 0.1, 1.0 / 3.0, 16.0, 16.666666666666668, 100.0, 1e5,
                                123456789.0, 1e21, 1e22, 1.5e300, 1e-5, 1.2345e-7, 5e-324, 0.5, 2.5, 1e15 + 0.3,
                                std::numeric_limits<double>::max(), 32767.0, -32768.0, 0.001, 4.35,
                                9007199254740993.0, 18014398509481988.0, 1.2345678901234567e20, 9.87e17};
  for (double v : fixedValues)
    for (int mode = 0; mode < 3; ++mode) { EXPECT_EQ(Lent(v, mode), Desktop(v, mode)) << v << " mode " << mode; }
  // And a spread of doubles of every size.
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 3000; ++i) {
    double v = mantissa(random) * std::pow(10.0, exponent(random));
    for (int mode = 0; mode < 2; ++mode) { ASSERT_EQ(Lent(v, mode), Desktop(v, mode)) << v << " mode " << mode; }
  }
}

TEST(WebDoubleText, ReportsATooSmallBuffer) {
  char out[4];
  EXPECT_EQ(double_chars::Shortest(out, out + sizeof out, 123.456, false), nullptr);
  EXPECT_EQ(double_chars::FixedDecimals(out, out + sizeof out, 12345.0, 0), nullptr);
  char* end = double_chars::Shortest(out, out + sizeof out, 1.25, false);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(out, end), "1.25");
}

} // namespace
