#pragma once
// Player input: both keyboards (and game controllers, which press their
// player's keys) sampled once per frame into the per-player input words and
// the input logs the motion recognition reads.
#include <cstdint>

#include "engine/fixed_text.h"

struct PlayerInput {
  FixedText<12> inputDevice;   // "KEYBOARD1", "KEYBOARD2", "JOYSTICK1" or "NONE"
  int16_t stickX = 0;          // -2..2: left held, left first frame, none, right first frame, right held
  int16_t stickY = 0;          // -2..2: up negative, down positive
  int16_t button[7] = {};      // buttons 1..6 (index 0 unused): 0 up, 1 pressed this frame, 2 held
  int16_t coinButton = 0;
  int16_t startButton = 0;
  int16_t anyButton = 0;       // 0 none down, 1 first frame, 2 second, 3 from the third on
  FixedText<48> inputLog;      // last 20 symbols with "*" pause marks (21 until the next poll)
  FixedText<48> inputHistory;  // last 40 symbols, no pause marks
  int32_t inputIdleTime = 0;   // ms since the last symbol or pause mark
  int16_t pressAge[7] = {};    // buttons 1..6: polls since the word was last 1 (at most 99)
};

// Players 1 and 2 (index 0 unused).
extern PlayerInput player[3];

// Lengths the logs are cut to, and the idle time after which a pause mark
// goes into the input log.
constexpr int kInputLogLength = 20;
constexpr int kInputHistoryLength = 40;
constexpr int kPauseMarkAfterMs = 350;

// Start-up: all words 0, both logs fresh (the input log holds 28 blanks),
// player 1 on "KEYBOARD1" and player 2 on "KEYBOARD2".
void InitInputDevices();
// Samples the keys into the input words, appends the new symbols to the
// logs and watches the quit keys (F10, Alt+F4). Once per frame, after the
// frame step is known.
void PollInput();

// The poll's stepping of the words, so anything that writes a player's words
// (the training dummy) reads like the keys. A direction pair: the negative
// key wins; each frame moves the word one step towards -2 or +2, so turning
// straight from one side to the other passes through the first-frame value
// and 0.
int16_t StepDirection(int16_t word, bool negativeDown, bool positiveDown);
// A button word: counts up while the key is down, 0 when it is up; CapHeld
// then keeps it at 2 from the second frame on.
int16_t StepButton(int16_t word, bool down);
int16_t CapHeld(int16_t word);
// anyButton: 1, 2, then 3 while any of buttons 1..6 is down, 0 when none is.
int16_t StepAnyButton(int16_t word, bool anyDown);

// A player's controls as one word of bits: the form linked cabinets send
// each other. Bits outside kControlBitsMask are no control.
enum : uint16_t {
  kInputBitLeft = 1 << 0,
  kInputBitRight = 1 << 1,
  kInputBitUp = 1 << 2,
  kInputBitDown = 1 << 3,
  kInputBitButton1 = 1 << 4,  // buttons 1..6: kInputBitButton1 << (n - 1)
  kInputBitCoin = 1 << 10,
  kInputBitStart = 1 << 11,
};
constexpr uint16_t kControlBitsMask = 0x0FFF;
// The bit of button n (1..6).
constexpr uint16_t ButtonBit(int n) { return static_cast<uint16_t>(kInputBitButton1 << (n - 1)); }

// The keys of key set 1 or 2 (kvo.conf's players; a pad presses its
// player's keys) as they are down now, as a control word.
uint16_t SampleControls(int keySet);
// Until released, PollInput reads players 1 and 2 from these control words
// instead of their keys (linked play steps the game with both cabinets'
// controls).
void HoldPlayerControls(uint16_t player1, uint16_t player2);
void ReleasePlayerControls();
