#pragma once
// The operator's service menu: F2 from the attract sequence (or --service).
// Its pages: SETTINGS (the values of kvo.conf and fyr.conf an operator
// tunes), CONTROLS (each player's keys, remapped by pressing the new key) and
// INPUT TEST (every direction and button lit while held), SOUND TEST (every
// sample and music track by name), SCREEN TEST (crosshatch and colour bars at
// the window's size) and BOOKS (what the cabinet has earned, game/books.h). Driven by either player's stick and
// buttons; leaving returns to the attract sequence.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fixed_text.h"

// The settings the menu offers, in the order it lists them.
inline constexpr int kServiceSettingCount = 21;

struct ServiceMenu {
  int16_t active = 0;       // 1 while the menu owns the screen
  int16_t page = 0;         // kServiceMain, kServiceSettings, ...
  int16_t row = 0;          // cursor on the page
  int16_t f2WasDown = 0;    // F2 is acted on when it goes down
  int16_t saveFailed = 0;   // 1: the last save failed; leaving again leaves without saving
  // Controls: 0, or 1 while waiting for the new key of (capturePlayer, row).
  int16_t capturing = 0;
  int16_t capturePlayer = 1;
  int16_t captureWaitRelease = 0;  // no key may be down before the new one counts
  // A key taken already: the control that holds it, offered a swap.
  int16_t conflictPlayer = 0;
  int16_t conflictControl = -1;
  int16_t conflictKey = 0;
  int16_t keysChanged = 0;
  int16_t padColumn = 0;    // controls: 0 the player's key, 1 his pad's button
  int16_t padsChanged = 0;
  double leaveHeld = 0;     // input test: ms start of player 1 has been held
  int16_t clearAsked = 0;   // books: CLEAR BOOKS chosen once (1) or twice (2)
  int16_t sampleChoice = 0; // sound test: the sample and the track chosen
  int16_t trackChoice = 0;
  int16_t trackPlaying = 0;  // 1: a track the sound test started plays
  int16_t screenPattern = 0;  // screen test: 0 crosshatch, 1 colour bars
  double pageTime = 0;      // ms the page has been open
  double value[kServiceSettingCount] = {};     // as shown and changed
  double original[kServiceSettingCount] = {};  // as the menu was entered
  FixedText<96> message;    // the line at the foot of the page
};

enum : int16_t {
  kServiceMain = 0,
  kServiceSettings = 1,
  kServiceControls = 2,
  kServiceInputTest = 3,
  kServiceBooks = 4,
  kServiceSoundTest = 5,
  kServiceScreenTest = 6,
};

extern ServiceMenu service;

// Opens the menu at its main page.
void EnterServiceMenu();
// F2 while the attract sequence runs opens the menu (not in a game).
// Called once a frame before the game's own update.
void WatchServiceKey();
// Once a frame while the menu is open, instead of the game's update and
// drawing.
void UpdateServiceMenu();
void DrawServiceMenu();
// The menu's page, cursor and message in the frame trace (while open).
class JsonOut;
void TraceServiceSection(JsonOut& out);
// --service: the program starts in the menu.
inline int16_t serviceRequested = 0;

// ---------------------------------------------------------------------------
// The settings (service_settings.cpp).

struct ServiceSetting {
  const char* label;     // as the menu shows it
  int16_t file;          // 0: kvo.conf, 1: fyr.conf
  const char* key;       // the line's key with its trailing blank; nullptr for an on/off line
  const char* offLine;   // on/off lines: the whole line for off and for on
  const char* onLine;
  int16_t onOff;         // 1: shown as OFF / ON
  int16_t atOnce;        // 1: takes effect at once; 0: on next start
};

const ServiceSetting& ServiceSettingAt(int index);
// The rules of its value, as the start-up reader of its file has them
// (engine/config.h): limits, rounding, default, tuning range and step.
struct SettingRule;
SettingRule ServiceSettingRule(int index);
// The value the game runs with now.
double CurrentSettingValue(int index);
// Sets the game's value (the settings that apply at once call this).
void ApplySettingValue(int index, double value);
// The value one step up (+1) or down (-1), kept inside the limits.
double SteppedSettingValue(int index, double value, int direction);
// "80", "1.5", "ON".
std::string SettingValueText(int index, double value);

// Rewrites a settings file's text so the setting reads `line`: the last line
// that sets it is replaced (its line end kept); with none, the line is added
// at the end. Every other line stays as it was.
void SetSettingLine(std::string& contents, const ServiceSetting& s, std::string_view line);
// The line that sets the setting to value.
std::string SettingLineText(int index, double value);
// The key lines of a settings text replaced as for SetSettingLine.
void SetKeyLine(std::string& contents, int side, int control);

// Writes the changed settings into kvo.conf and fyr.conf (and the key lines
// when keysChanged). Each file goes through SaveFileAtomically; a file that
// cannot be written keeps its old contents. False with the reason (already
// logged) in reason.
bool SaveServiceSettings(const double* value, const double* original, bool keysChanged, std::string& reason,
                         bool padsChanged = false);
// The pad lines of a settings text replaced as for SetSettingLine.
void SetPadLine(std::string& contents, int side, int control);
