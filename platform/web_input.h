#pragma once
// Browser input in the game's terms. Nothing here knows the browser: the web
// backend hands over the event's physical key name (KeyboardEvent.code) and
// the buttons and axes of a pad in the browser's standard layout, and gets
// back the same virtual keys and controller state the window backend uses.
#include <string_view>

#include "platform/controller_map.h"

// The virtual key of a physical key ("KeyZ", "ArrowLeft", "Digit1",
// "NumpadEnter", "ShiftRight", "F11"), the same key the window backend
// reports for it; -1 for a key the game has no number for.
int VirtualKeyFromDomCode(std::string_view code);

// Whether the page should keep the browser's own action for a key the game
// reads (the arrows would scroll the page, F11 would take the browser itself
// fullscreen). Keys the game does not read, and any key with Ctrl or Meta
// (the browser's shortcuts), keep theirs.
bool GameTakesKey(int vk, bool ctrlOrMeta);

// The buttons and the two left-stick axes of a pad in the browser's standard
// layout (buttons 0..3 bottom, right, left, top face; 4, 5 the shoulders;
// 8 back, 9 start; 12..15 d-pad up, down, left, right; axes 0 and 1 the left
// stick, -1..1 with down positive). Missing buttons are up; a missing or
// non-finite axis rests in the middle.
ControllerState ControllerStateFromStandardPad(const bool* buttons, int buttonCount, const double* axes,
                                               int axisCount);
