#pragma once
// The players' keys as kvo.conf writes them: one readable line a key,
//   key 1 left Left
//   key 2 button 4 F
//   key 1 coin 1
//   key 1 start Return
// (player 1 or 2; left, right, up, down, button 1..6, coin or start; the key's
// name), and the pad button of each button, coin and start of a player's pad:
//   pad 1 button 4 a
//   pad 2 coin back
// (a, b, x, y, leftshoulder, rightshoulder, back or start, as SDL's controller
// mappings name them; the directions are always the d-pad and left stick).
// Start-up and the service menu read and write them here only.
#include <string>
#include <string_view>

#include "platform/controller_map.h"

// The twelve controls of a player, in the order the menu lists them.
enum KeyControl : int {
  kControlLeft = 0,
  kControlRight,
  kControlUp,
  kControlDown,
  kControlButton1,  // .. kControlButton1 + 5 for button 6
  kControlCoin = kControlButton1 + 6,
  kControlStart,
  kControlCount
};

// The key of a control in a key set (control 0..kControlCount-1; anything
// else gives the start key, never memory outside the set).
int& KeyOfControl(PlayerKeySet& keys, int control);
int KeyOfControl(const PlayerKeySet& keys, int control);
// "left", "button 4", "coin" (nullptr outside the table).
const char* KeyControlName(int control);

// True when a player may be given the key: letters but P, digits, the
// arrows, Return, Space, Tab, Backspace, Shift, Ctrl and Alt. P (pause), the
// function keys and Escape stay the program's own.
bool AssignableKey(int vk);
// The key's name as kvo.conf writes it ("Left", "Return", "F", "4"); "?" for
// a key without one.
std::string KeyConfigName(int vk);

// Reads the player and control at the start of the rest of a key line
// (after "key "); rest is left after them. False when they are not a player
// and a control.
bool KeyLineTarget(std::string_view& rest, int& side, int& control);
// The rest of a key line after "key ": sets that control. False (and nothing
// changed) when any part is not as above or the key cannot be given.
bool ApplyKeyLine(std::string_view value);
// The whole line for a control of player 1 or 2 as its keys stand now.
std::string KeyLineText(int side, int control);
// Both players back to the default layout (keys and pad buttons).
void ResetPlayerKeys();

// Pad buttons. A control that a pad button can press: button 1..6, coin,
// start (the directions are the d-pad's and stick's).
bool PadControl(int control);
// The pad button of a player's control; -1 for a direction or a bad number.
int PadButtonOfControl(int side, int control);
// "a", "leftshoulder" (as kvo.conf writes it); "?" outside the table.
const char* PadButtonName(int padButton);
// Gives the control the pad button; the control of the same player that had
// it gets the control's old one (so every pad button keeps one control).
// Returns that other control, or -1 when none had it (or nothing changed).
int SetPadButton(int side, int control, int padButton);
// The rest of a pad line after "pad ": sets that control. False (nothing
// changed) when any part is not as above.
bool ApplyPadLine(std::string_view value);
// The whole pad line of a control of player 1 or 2 as it stands now.
std::string PadLineText(int side, int control);
