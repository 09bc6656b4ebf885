/*
 * Each frame PollInput first checks the quit keys. Then, for each player on a keyboard device, it
 * takes one control word and steps the stick and button words from it. That word is either the
 * keys of the player's key set from SampleControls or the word HoldPlayerControls stored, which
 * stays in use until ReleasePlayerControls. UpdateLogs then runs for both players: it ages the
 * presses, appends a symbol to both logs for each new press and new direction, cuts the logs, and
 * adds a pause mark once enough frame time passes without a symbol. TraceInputSection writes the
 * resulting words and logs into the frame trace.
 */
#include "engine/input.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/trace.h"
#include "platform/controller_map.h"
#include "platform/platform.h"

PlayerInput player[3];

namespace {

// The control words PollInput reads instead of the keys (linked play).
bool controlsHeld = false;
// Index 1 and 2 are players 1 and 2; HoldPlayerControls drops the bits outside kControlBitsMask
// before storing them here.
uint16_t heldControls[3] = {};

// Rounds to the nearest whole number, halves to even, kept inside 32 bits.
int32_t RoundHalfEven32(double value) {
  // NaN is the only value not equal to itself and gives 0; the two clamps below keep the cast in
  // range, since converting an out-of-range double to int32_t is undefined.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  double whole = std::floor(value);
  double rest = value - whole;
  // Examples: 2.5 has rest 0.5 and an even whole part, so stays 2; 3.5 goes to 4; -2.5 floors to
  // -3 with rest 0.5, and -3 is odd, so it becomes -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int32_t>(whole);
}

void ReadKeyboard(PlayerInput& p, int set) {
  // While controls are held, the keyboard is not read for either key set.
  const uint16_t word = controlsHeld ? heldControls[set] : SampleControls(set);
  auto down = [word](uint16_t bit) { return (word & bit) != 0; };
  p.stickX = StepDirection(p.stickX, down(kInputBitLeft), down(kInputBitRight));
  p.stickY = StepDirection(p.stickY, down(kInputBitUp), down(kInputBitDown));
  for (int n = 1; n <= 6; ++n) p.button[n] = StepButton(p.button[n], down(ButtonBit(n)));
  p.coinButton = StepButton(p.coinButton, down(kInputBitCoin));
  p.startButton = StepButton(p.startButton, down(kInputBitStart));
  // Stepping then capping makes a button word 1 on its first down frame and 2 from the second on:
  // from 2, StepButton gives 3, which CapHeld brings back to 2.
  for (int n = 1; n <= 6; ++n) p.button[n] = CapHeld(p.button[n]);
  p.coinButton = CapHeld(p.coinButton);
  p.startButton = CapHeld(p.startButton);

  bool anyDown = false;
  for (int n = 1; n <= 6; ++n)
    if (p.button[n] > 0) anyDown = true;
  // Only buttons 1..6 count towards anyButton; coin and start do not.
  p.anyButton = StepAnyButton(p.anyButton, anyDown);
}

void AppendSymbol(PlayerInput& p, char symbol) {
  // A one-character array without terminator, passed together with its length.
  const char text[1] = {symbol};
  p.inputLog.Append(std::string_view(text, 1));
  p.inputHistory.Append(std::string_view(text, 1));
  p.inputIdleTime = 0;
}

void UpdateLogs(PlayerInput& p) {
  for (int n = 1; n <= 6; ++n)
    p.pressAge[n] = p.button[n] == 1 ? 0 : static_cast<int16_t>(p.pressAge[n] < 99 ? p.pressAge[n] + 1 : 99);
  for (int n = 1; n <= 6; ++n)
    if (p.button[n] == 1) AppendSymbol(p, static_cast<char>('0' + n));
  // Only the first-frame values -1 and 1 append a symbol, so a held direction gives one symbol;
  // turning straight from right to left steps 2, 1, 0, -1 and appends R again on the way before
  // the L.
  if (p.stickX == -1) AppendSymbol(p, 'L');
  if (p.stickX == 1) AppendSymbol(p, 'R');
  if (p.stickY == -1) AppendSymbol(p, 'U');
  if (p.stickY == 1) AppendSymbol(p, 'D');
  p.inputLog.KeepLast(kInputLogLength);
  p.inputHistory.KeepLast(kInputHistoryLength);

  // frameDelta is added as a double and rounded back to whole ms; e.g. 340 + 16.6 gives 357, which
  // is past 349 and sets a pause mark. A symbol appended above has already reset the time to 0.
  p.inputIdleTime = RoundHalfEven32(static_cast<double>(p.inputIdleTime) + engine.frameDelta);
  if (p.inputIdleTime > kPauseMarkAfterMs - 1) {
    p.inputIdleTime = 0;
    // After the cut, so the log holds 21 characters until the next poll.
    p.inputLog.Append("*");
  }
}

} // namespace

int16_t StepDirection(int16_t word, bool negativeDown, bool positiveDown) {
  // The negative key wins when both are down. From -1 or -2 the word stays at -2; from 2 it goes
  // to 1, then 0, then -1.
  if (negativeDown) return word - 1 < -1 ? -2 : static_cast<int16_t>(word - 1);
  if (positiveDown) return word + 1 > 1 ? 2 : static_cast<int16_t>(word + 1);
  return 0;
}

// No cap here: a key held many frames keeps counting until CapHeld is applied.
int16_t StepButton(int16_t word, bool down) { return down ? static_cast<int16_t>(word + 1) : 0; }

int16_t CapHeld(int16_t word) { return word > 1 ? 2 : word; }

int16_t StepAnyButton(int16_t word, bool anyDown) {
  // Capping before adding gives the sequence 1, 2, 3, 3: from 3, CapHeld gives 2, and adding 1
  // gives 3 again.
  return anyDown ? static_cast<int16_t>(CapHeld(word) + 1) : 0;
}

void InitInputDevices() {
  for (int p = 1; p <= 2; ++p) {
    player[p] = PlayerInput{};
    player[p].inputDevice = "NONE";
    // The input log starts longer than kInputLogLength; the first UpdateLogs cuts it down.
    player[p].inputLog = "                            "; // 28 blanks
  }
  player[1].inputDevice = "KEYBOARD1";
  player[2].inputDevice = "KEYBOARD2";
}

void PollInput() {
  // A quit request only sets the flag; the players are still polled this frame.
  if (PlatformKeyDown(VK_F10_KEY)) engine.quitRequested = 1;
  if (PlatformKeyDown(VK_ALT_KEY) && PlatformKeyDown(VK_F4_KEY)) engine.quitRequested = 1;

  for (int p = 1; p <= 2; ++p) {
    if (player[p].inputDevice == "KEYBOARD1") ReadKeyboard(player[p], 1);
    else if (player[p].inputDevice == "KEYBOARD2") ReadKeyboard(player[p], 2);
    // "JOYSTICK1" and "NONE" read nothing: the words keep their values.
  }
  // The logs are updated for every player whatever the device, so idle time and pause marks run on
  // for a player whose device reads nothing.
  for (int p = 1; p <= 2; ++p) UpdateLogs(player[p]);
}

uint16_t SampleControls(int keySet) {
  // Any other set number is treated as no key down.
  if (keySet < 1 || keySet > 2) return 0;
  const PlayerKeySet& keys = playerKeySets[keySet];
  uint16_t word = 0;
  if (PlatformKeyDown(keys.left)) word |= kInputBitLeft;
  if (PlatformKeyDown(keys.right)) word |= kInputBitRight;
  if (PlatformKeyDown(keys.up)) word |= kInputBitUp;
  if (PlatformKeyDown(keys.down)) word |= kInputBitDown;
  for (int n = 1; n <= 6; ++n)
    if (PlatformKeyDown(keys.button[n])) word |= ButtonBit(n);
  if (PlatformKeyDown(keys.coin)) word |= kInputBitCoin;
  if (PlatformKeyDown(keys.start)) word |= kInputBitStart;
  return word;
}

void HoldPlayerControls(uint16_t player1, uint16_t player2) {
  controlsHeld = true;
  heldControls[1] = player1 & kControlBitsMask;
  heldControls[2] = player2 & kControlBitsMask;
}

void ReleasePlayerControls() { controlsHeld = false; }

void TraceInputSection(JsonOut& out) {
  for (int p = 1; p <= 2; ++p) {
    const PlayerInput& in = player[p];
    out.BeginObject(p == 1 ? "player1" : "player2");
    out.Field("inputDevice", in.inputDevice.View());
    out.Field("stickX", in.stickX);
    out.Field("stickY", in.stickY);
    // Starts at index 1 to skip the unused slot, writing buttons 1..6.
    out.Array("button", in.button + 1, 6);
    out.Field("coinButton", in.coinButton);
    out.Field("startButton", in.startButton);
    out.Field("anyButton", in.anyButton);
    out.Field("inputLog", in.inputLog.View());
    out.Field("inputHistory", in.inputHistory.View());
    out.Field("inputIdleTime", in.inputIdleTime);
    out.EndObject();
  }
}
