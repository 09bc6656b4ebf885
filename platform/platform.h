#pragma once
// The thin layer between the game and the machine it runs on. The game asks
// it for key states, the tick count, the time of day, message boxes, the
// display mode and a drawing surface; two backends answer: a real SDL window
// and a headless one with a virtual clock and scripted keys.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

// Headless runs may take their keys from a program instead of a script (the
// soak test): it fills in the keys held in the frame.
using KeySource = void (*)(int frameNumber, std::array<bool, kVirtualKeyCount>& down);

struct PlatformOptions {
  bool headless = false;
  int frameMs = 16;             // headless: virtual milliseconds per frame
  std::string inputScript;      // headless: the key script (may be empty)
  KeySource keySource = nullptr;  // headless: keys from a program instead of the script
  std::vector<uint32_t> frameTicks;  // headless: the tick of each frame from 1 (a replay); frameMs after them
  bool replay = false;          // window: keys and ticks from the script and frameTicks, not the machine
  int surfaceWidth = 640;       // headless: drawing surface size
  int surfaceHeight = 480;
  int preferredWidth = 640;     // window: the canvas size, the window opens at a multiple of it
  int preferredHeight = 480;
  int windowWidth = 0;          // window: open at this size instead (0 = the multiple above)
  int windowHeight = 0;
};

// A 32-bit pixel surface, 0x00RRGGBB, row by row. Valid until the surface
// is resized (PlatformSurfaceChanged tells when).
struct Surface {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0; // pixels per row
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bits = 0;
  int hz = 0;
};

bool PlatformOpen(const PlatformOptions& options, std::string& error);
void PlatformClose();
bool PlatformIsHeadless();

// Frame bookkeeping: the runner tells the platform which frame starts (the
// headless backend takes its scripted keys for that frame).
void PlatformBeginFrame(int frameNumber);

// True while the key with this virtual-key code is physically down.
bool PlatformKeyDown(int vk);

// The sync test steps frames again: until released, the keys and the tick
// count answer with the values the frame had (keys: kVirtualKeyCount flags).
void PlatformHoldInput(const bool* keys, uint32_t tick);
void PlatformReleaseInput();

// Milliseconds since some fixed point; virtual in headless runs.
uint32_t PlatformTickCount();
// The time of day as "HH:MM:SS"; virtual in headless runs.
std::string PlatformTimeOfDay();

// Microseconds of a steady clock (real time, also in headless runs): the
// frame statistics and the stamps of key presses.
int64_t PlatformMicroseconds();
// The stamp (PlatformMicroseconds) of a key press received since the last
// call, one per call; false when there is none left.
bool PlatformTakeKeyStamp(int64_t& stampUs);

// The name of the game controller playing for player 1 or 2, as its driver
// gives it; "" when none does (always headless).
std::string PlatformControllerName(int player);

// A modal box with an OK button (recorded, not shown, when headless).
void PlatformMessageBox(const std::string& text, const std::string& caption);

// Display mode of the desktop, and switching it (a forced mode makes the
// window fullscreen at that mode; the desktop mode makes it a window again).
bool PlatformGetDisplayMode(DisplayMode& mode);
bool PlatformSetDisplayMode(const DisplayMode& mode);

// The drawing surface: its pixels and size follow the window.
Surface PlatformSurface();
// Forces the drawing surface to a size (a forced display mode); 0 x 0 lets it
// follow the window again.
void PlatformForceSurfaceSize(int width, int height);
// Shows the surface (once per frame).
void PlatformPresent();
// Tells the next present that only rows top..bottom of the surface differ
// from the last shown picture (top > bottom: none). Without it, or after
// the surface changed size, the whole surface is shown.
void PlatformChangedRows(int top, int bottom);

// Handles pending window events; F11 toggles fullscreen.
void PlatformProcessEvents();
// True once the window has been closed by the user.
bool PlatformCloseRequested();

// Writes the surface as a PNG. Returns false with a reason on failure.
bool PlatformWritePng(const Surface& surface, const std::string& path, std::string& error);
