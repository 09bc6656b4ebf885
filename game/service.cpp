// The service menu's pages: the main list, SETTINGS, CONTROLS and INPUT
// TEST. Every page is drawn in the vector font on the 64 x 32 text grid, so
// it reads the same at any window size.
#include "game/service.h"

#include <algorithm>
#include <string>

#include "engine/canvas.h"
#include "engine/config.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/keyconfig.h"
#include "engine/palette.h"
#include "engine/sound.h"
#include "engine/sound_names.h"
#include "engine/text.h"
#include "game/books.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "platform/platform.h"

ServiceMenu service;

namespace {

constexpr double kTextScale = 0.06;
constexpr int kColumns = 64, kRows = 32;
constexpr int kMainRows = 7;                       // the pages, then EXIT
constexpr int kSettingsExitRow = kServiceSettingCount;
constexpr int kControlsDefaultRow = kControlCount;  // DEFAULT KEYS
constexpr int kControlsBackRow = kControlCount + 1;
constexpr double kLeaveHoldMs = 1500;

const char* const kMainItems[kMainRows] = {"SETTINGS", "CONTROLS", "INPUT TEST", "SOUND TEST", "SCREEN TEST", "BOOKS", "EXIT"};
const int16_t kMainPages[kMainRows - 1] = {kServiceSettings,  kServiceControls,   kServiceInputTest,
                                           kServiceSoundTest, kServiceScreenTest, kServiceBooks};
// Sound test rows.
enum { kSoundSampleRow, kSoundTrackRow, kSoundVolumeRow, kSoundMusicOnRow, kSoundStopRow, kSoundBackRow, kSoundRows };
constexpr int kVolumeSetting = 0, kMusicOnSetting = 1;  // rows of SETTINGS shared with the sound test
constexpr double kScreenHintMs = 4000;
constexpr int kBooksClearRow = 0, kBooksBackRow = 1;

void Text(double x, double y, std::string_view text, int colour) {
  DrawText(x, y, text, colour, 1, kTextScale, kColumns, kRows);
}

void Cursor(double x, double y) { DrawTextCursor(x, y, kColumns, kRows); }

// Either player's first-frame moves and presses.
bool Moved(int16_t PlayerInput::*word, int direction) {
  return player[1].*word == direction || player[2].*word == direction;
}
bool Pressed(int button) { return player[1].button[button] == 1 || player[2].button[button] == 1; }
bool StartPressed() { return player[1].startButton == 1 || player[2].startButton == 1; }
bool Chosen() { return Pressed(1) || StartPressed(); }
int StickX() { return Moved(&PlayerInput::stickX, -1) ? -1 : Moved(&PlayerInput::stickX, 1) ? 1 : 0; }

void Say(const std::string& text) { service.message = std::string_view(text).substr(0, 95); }

// A books date as the vector font can draw it: "2026.12.13" (it has no dash).
std::string DateText(std::string_view date) {
  if (date.empty()) return "TODAY";
  std::string text(date);
  for (char& c : text)
    if (c == '-') c = '.';
  return text;
}

void MoveRow(int rows) {
  if (Moved(&PlayerInput::stickY, -1)) service.row = static_cast<int16_t>((service.row + rows - 1) % rows);
  if (Moved(&PlayerInput::stickY, 1)) service.row = static_cast<int16_t>((service.row + 1) % rows);
}

void OpenPage(int16_t page) {
  service.page = page;
  service.row = 0;
  service.capturing = 0;
  service.conflictControl = -1;
  service.leaveHeld = 0;
  service.clearAsked = 0;
  // A track the sound test started stops with its page.
  if (service.page != kServiceSoundTest && service.trackPlaying == 1) {
    StopMusic();
    service.trackPlaying = 0;
  }
  service.pageTime = 0;
}

void BackToAttract() {
  service.active = 0;
  // The attract sequence starts over at its title, whatever it showed.
  if (game.gameState == kStateFight) game.gameState = kStateNone;
  SetDemoMode(1);
  game.attractMode = 1;
  game.phase = "TITLE";
  game.phaseTimer = 0;
  // The press that left the menu does nothing more.
  for (int p = 1; p <= 2; ++p) {
    player[p].startButton = 2;
    player[p].anyButton = 2;
    for (int n = 1; n <= 6; ++n) player[p].button[n] = player[p].button[n] ? 2 : 0;
  }
}

// Leaving the menu saves what changed; a file that cannot be written keeps
// the menu open with the reason, and leaving once more leaves unsaved.
void LeaveMenu() {
  if (service.saveFailed == 0) {
    std::string reason;
    if (!SaveServiceSettings(service.value, service.original, service.keysChanged != 0, reason,
                             service.padsChanged != 0)) {
      service.saveFailed = 1;
      Say(reason + " EXIT AGAIN TO LEAVE");
      return;
    }
  }
  BackToAttract();
}

void UpdateMain() {
  MoveRow(kMainRows);
  if (!Chosen()) return;
  if (service.row < kMainRows - 1) OpenPage(kMainPages[service.row]);
  else LeaveMenu();
}

void UpdateSettings() {
  MoveRow(kServiceSettingCount + 1);
  const int row = service.row;
  if (row < kServiceSettingCount) {
    int direction = Moved(&PlayerInput::stickX, -1) ? -1 : Moved(&PlayerInput::stickX, 1) ? 1 : 0;
    if (direction != 0) {
      service.value[row] = SteppedSettingValue(row, service.value[row], direction);
      if (ServiceSettingAt(row).atOnce == 1) ApplySettingValue(row, service.value[row]);
      service.saveFailed = 0;
    }
  }
  if (Pressed(2) || (row == kSettingsExitRow && Chosen())) OpenPage(kServiceMain);
}

// The control (player, control) that has the key, other than the one asked.
bool KeyTaken(int vk, int exceptPlayer, int exceptControl, int16_t& side, int16_t& control) {
  for (int p = 1; p <= 2; ++p)
    for (int c = 0; c < kControlCount; ++c) {
      if (p == exceptPlayer && c == exceptControl) continue;
      if (KeyOfControl(playerKeySets[p], c) == vk) {
        side = static_cast<int16_t>(p);
        control = static_cast<int16_t>(c);
        return true;
      }
    }
  return false;
}

bool AnyKeyDown() {
  for (int vk = 1; vk < kVirtualKeyCount; ++vk)
    if (PlatformKeyDown(vk)) return true;
  return false;
}

std::string ControlText(int side, int control) {
  return "P" + std::to_string(side) + " " + KeyControlName(control);
}

void UpdateCapture() {
  if (service.captureWaitRelease == 1) {
    if (!AnyKeyDown()) service.captureWaitRelease = 0;
    return;
  }
  for (int vk = 1; vk < kVirtualKeyCount; ++vk) {
    if (!PlatformKeyDown(vk) || !AssignableKey(vk)) continue;
    service.capturing = 0;
    const int side = service.capturePlayer, control = service.row;
    int16_t otherSide = 0, otherControl = 0;
    if (KeyTaken(vk, side, control, otherSide, otherControl)) {
      service.conflictPlayer = otherSide;
      service.conflictControl = otherControl;
      service.conflictKey = static_cast<int16_t>(vk);
      Say(KeyConfigName(vk) + " IS " + ControlText(otherSide, otherControl) + ". BUTTON 1 SWAPS. BUTTON 2 KEEPS");
    } else {
      KeyOfControl(playerKeySets[side], control) = vk;
      service.keysChanged = 1;
      service.saveFailed = 0;
      Say(ControlText(side, control) + " IS " + KeyConfigName(vk));
    }
    service.captureWaitRelease = 1;
    return;
  }
}

void UpdateControls() {
  if (service.capturing == 1) {
    UpdateCapture();
    return;
  }
  // Nothing counts until the key that was pressed is let go.
  if (service.captureWaitRelease == 1) {
    if (!AnyKeyDown()) service.captureWaitRelease = 0;
    return;
  }
  if (service.conflictControl >= 0) {
    const int side = service.capturePlayer, control = service.row;
    if (Pressed(1)) {
      int& mine = KeyOfControl(playerKeySets[side], control);
      KeyOfControl(playerKeySets[service.conflictPlayer], service.conflictControl) = mine;
      mine = service.conflictKey;
      service.keysChanged = 1;
      service.saveFailed = 0;
      Say("SWAPPED");
      service.conflictControl = -1;
    } else if (Pressed(2)) {
      Say("NOT CHANGED");
      service.conflictControl = -1;
    }
    return;
  }
  MoveRow(kControlCount + 2);
  // Left and right go through the four columns: player 1's key and pad,
  // player 2's key and pad.
  if (const int x = StickX(); x != 0) {
    const int cell = WrappedChoice((service.capturePlayer - 1) * 2 + service.padColumn + x, 4);
    service.capturePlayer = static_cast<int16_t>(cell / 2 + 1);
    service.padColumn = static_cast<int16_t>(cell % 2);
  }
  if (!Chosen()) {
    if (Pressed(2)) OpenPage(kServiceMain);
    return;
  }
  if (service.row == kControlsBackRow) {
    OpenPage(kServiceMain);
  } else if (service.row == kControlsDefaultRow) {
    ResetPlayerKeys();
    service.keysChanged = 1;
    service.padsChanged = 1;
    Say("DEFAULT KEYS AND PAD BUTTONS");
  } else if (service.padColumn == 1) {
    // A pad button: each press gives the control the next one; the control
    // that had it takes this one's, so no pad button presses two controls.
    const int side = service.capturePlayer, control = service.row;
    if (!PadControl(control)) {
      Say("THE PAD MOVES WITH ITS D PAD AND LEFT STICK");
      return;
    }
    const int next = (PadButtonOfControl(side, control) + 1) % kPadButtonCount;
    const int other = SetPadButton(side, control, next);
    service.padsChanged = 1;
    service.saveFailed = 0;
    std::string text = ControlText(side, control) + " IS PAD " + PadButtonName(next);
    if (other >= 0) text += ". " + std::string(KeyControlName(other)) + " IS PAD " + PadButtonName(PadButtonOfControl(side, other));
    Say(text);
  } else {
    service.capturing = 1;
    service.captureWaitRelease = 1;
    Say("PRESS THE NEW KEY FOR " + ControlText(service.capturePlayer, service.row));
  }
}

void UpdateInputTest() {
  // Every button is under test: only a long hold of player 1's start leaves.
  if (player[1].startButton > 0) service.leaveHeld += engine.rawFrameDelta;
  else service.leaveHeld = 0;
  if (service.leaveHeld >= kLeaveHoldMs) OpenPage(kServiceMain);
}


// Sound test: a sample or a track chosen with left and right, played with
// button 1; the music's volume and switch are the settings' own (saved on
// leaving like every setting).
void UpdateSoundTest() {
  MoveRow(kSoundRows);
  const int x = StickX();
  const int row = service.row;
  if (row == kSoundSampleRow && x != 0) service.sampleChoice = WrappedChoice(service.sampleChoice + x, GameSampleCount());
  if (row == kSoundTrackRow && x != 0) service.trackChoice = WrappedChoice(service.trackChoice + x, GameTrackCount());
  if ((row == kSoundVolumeRow || row == kSoundMusicOnRow) && x != 0) {
    const int setting = row == kSoundVolumeRow ? kVolumeSetting : kMusicOnSetting;
    service.value[setting] = SteppedSettingValue(setting, service.value[setting], x);
    ApplySettingValue(setting, service.value[setting]);
    service.saveFailed = 0;
  }
  if (Pressed(2) || (row == kSoundBackRow && Chosen())) {
    OpenPage(kServiceMain);
    return;
  }
  if (!Chosen()) return;
  if (row == kSoundSampleRow) {
    PlaySample(GameSampleName(service.sampleChoice));
    Say("PLAYING " + std::string(GameSampleName(service.sampleChoice)));
  } else if (row == kSoundTrackRow) {
    if (kvo.musicOn == 0) {
      Say("MUSIC IS OFF");
      return;
    }
    // The menu plays the track also where the attract sequence is kept quiet.
    sound.musicQuiet = 0;
    PlayMusic(std::string(GameTrackName(service.trackChoice)), 1);
    service.trackPlaying = 1;
    Say("PLAYING " + std::string(GameTrackName(service.trackChoice)));
  } else if (row == kSoundStopRow) {
    StopMusic();
    service.trackPlaying = 0;
    Say("MUSIC STOPPED");
  }
}

// Screen test: button 1 (or left, right) the next pattern, button 2 back.
void UpdateScreenTest() {
  service.pageTime += engine.rawFrameDelta;
  if (Pressed(2)) {
    OpenPage(kServiceMain);
    return;
  }
  const int x = StickX();
  if (Chosen() || x != 0) {
    service.screenPattern = WrappedChoice(service.screenPattern + (x < 0 ? -1 : 1), 2);
    service.pageTime = 0;
  }
}

// Books: CLEAR BOOKS asks twice before the figures since their date go.
void UpdateBooks() {
  const int16_t before = service.row;
  MoveRow(2);
  if (service.row != before && service.clearAsked > 0) {
    service.clearAsked = 0;
    Say("NOT CLEARED");
  }
  if (Pressed(2)) {
    if (service.clearAsked > 0) {
      service.clearAsked = 0;
      Say("NOT CLEARED");
    } else {
      OpenPage(kServiceMain);
    }
    return;
  }
  if (!Chosen()) return;
  if (service.row == kBooksBackRow) {
    OpenPage(kServiceMain);
  } else if (service.clearAsked == 0) {
    service.clearAsked = 1;
    Say("CLEAR THE BOOKS SINCE " + DateText(books.sinceDate.View()) + "? BUTTON 1 AGAIN");
  } else if (service.clearAsked == 1) {
    service.clearAsked = 2;
    Say("SURE? BUTTON 1 CLEARS. BUTTON 2 KEEPS THEM");
  } else {
    service.clearAsked = 0;
    BookClear();
    Say("BOOKS CLEARED");
  }
}

// ---------------------------------------------------------------------------
// Drawing

void DrawHeader(std::string_view page) {
  Text(2, 1, "SERVICE MENU", 14);
  if (!page.empty()) Text(16, 1, page, 15);
}

void DrawFooter(std::string_view help) {
  Text(2, 29, help, 7);
  // The message fits the width: a long one (a file's reason) in smaller cells.
  const std::string_view message = service.message.View();
  constexpr size_t kFits = kColumns - 4;
  if (message.size() <= kFits) {
    if (!message.empty()) Text(2, 30.5, message, 12);
    return;
  }
  const double shrink = static_cast<double>(kFits) / static_cast<double>(message.size());
  const int columns = static_cast<int>(kColumns / shrink), rows = static_cast<int>(kRows / shrink);
  DrawText(2.0 * columns / kColumns, 30.5 * rows / kRows, message, 12, 1, kTextScale * shrink, columns, rows);
}

void DrawMain() {
  DrawHeader("");
  for (int i = 0; i < kMainRows; ++i) {
    const bool here = service.row == i;
    if (here) Cursor(8, 5 + 2.2 * i);
    Text(10, 5 + 2.2 * i, kMainItems[i], here ? 14 : 9);
  }
  Text(10, 22, "CHANGES ARE SAVED WHEN YOU EXIT", 7);
  DrawFooter("STICK UP DOWN. BUTTON 1 OR START CHOOSES");
}

void DrawSettings() {
  DrawHeader("SETTINGS");
  Text(19, 2.7, "NOW", 7);
  Text(25, 2.7, "DEFAULT", 7);
  Text(34, 2.7, "LIMITS", 7);
  for (int i = 0; i <= kServiceSettingCount; ++i) {
    const double y = 3.9 + 1.1 * i;
    const bool here = service.row == i;
    if (here) Cursor(0.5, y);
    if (i == kSettingsExitRow) {
      Text(2, y, "BACK", here ? 14 : 9);
      continue;
    }
    const ServiceSetting& s = ServiceSettingAt(i);
    const SettingRule rule = ServiceSettingRule(i);
    Text(2, y, s.label, here ? 14 : 9);
    Text(19, y, SettingValueText(i, service.value[i]), service.value[i] != service.original[i] ? 14 : 10);
    Text(25, y, SettingValueText(i, rule.fallback), 7);
    if (s.onOff != 1)
      Text(34, y, FormatNumber(TuneLowest(rule)) + " TO " + FormatNumber(TuneHighest(rule)), 7);
    if (s.atOnce != 1 && service.value[i] != service.original[i]) Text(47, y, "ON NEXT START", 13);
  }
  DrawFooter("STICK LEFT RIGHT CHANGES. BUTTON 2 BACK");
}

void DrawControls() {
  DrawHeader("CONTROLS");
  constexpr double kColumn[3][2] = {{0, 0}, {12, 22}, {37, 47}};  // key and pad of each player
  for (int p = 1; p <= 2; ++p) {
    Text(kColumn[p][0], 2.5, p == 1 ? "PLAYER 1" : "PLAYER 2", service.capturePlayer == p ? 15 : 7);
    Text(kColumn[p][0], 3.6, "KEY", service.capturePlayer == p && service.padColumn == 0 ? 15 : 7);
    Text(kColumn[p][1], 3.6, "PAD", service.capturePlayer == p && service.padColumn == 1 ? 15 : 7);
  }
  for (int i = 0; i < kControlCount + 2; ++i) {
    const double y = 5.1 + 1.45 * i;
    const bool here = service.row == i;
    if (here) Cursor(0.5, y);
    if (i == kControlsDefaultRow) {
      Text(2, y, "DEFAULT KEYS", here ? 14 : 9);
      continue;
    }
    if (i == kControlsBackRow) {
      Text(2, y, "BACK", here ? 14 : 9);
      continue;
    }
    Text(2, y, KeyControlName(i), here ? 14 : 9);
    for (int p = 1; p <= 2; ++p) {
      const bool chosen = here && service.capturePlayer == p && service.padColumn == 0;
      const bool waiting = chosen && service.capturing == 1;
      Text(kColumn[p][0], y, waiting ? "..." : KeyConfigName(KeyOfControl(playerKeySets[p], i)),
           waiting ? 12 : chosen ? 14 : 10);
      const bool padChosen = here && service.capturePlayer == p && service.padColumn == 1;
      Text(kColumn[p][1], y, PadControl(i) ? PadButtonName(PadButtonOfControl(p, i)) : "D PAD", padChosen ? 14 : PadControl(i) ? 10 : 8);
    }
  }
  DrawFooter("LEFT RIGHT COLUMN. BUTTON 1 CHANGES. F2 CANCELS");
}

void DrawInputTest() {
  DrawHeader("INPUT TEST");
  for (int p = 1; p <= 2; ++p) {
    const PlayerInput& in = player[p];
    const double x = p == 1 ? 4 : 34;
    Text(x, 3.5, p == 1 ? "PLAYER 1" : "PLAYER 2", 15);
    Text(x, 5, in.inputDevice.View(), 7);
    const std::string pad = PlatformControllerName(p);
    if (!pad.empty()) Text(x, 5.9, "PAD " + pad.substr(0, 24), 13);
    const bool lit[kControlCount] = {in.stickX < 0,      in.stickX > 0,      in.stickY < 0,      in.stickY > 0,
                                     in.button[1] > 0,   in.button[2] > 0,   in.button[3] > 0,   in.button[4] > 0,
                                     in.button[5] > 0,   in.button[6] > 0,   in.coinButton > 0,  in.startButton > 0};
    for (int c = 0; c < kControlCount; ++c) {
      const double y = 7 + 1.6 * c;
      Text(x, y, KeyControlName(c), lit[c] ? 14 : 8);
      Text(x + 11, y, KeyConfigName(KeyOfControl(playerKeySets[p], c)), lit[c] ? 15 : 8);
      if (lit[c]) Text(x + 19, y, "ON", 10);
    }
  }
  DrawFooter("HOLD PLAYER 1 START TO GO BACK");
}

// A list of names around the chosen one, the chosen one lit.
template <class Name>
void DrawNameList(double x, double top, int rows, int chosen, int count, Name name) {
  const int first = std::clamp(chosen - rows / 2, 0, count > rows ? count - rows : 0);
  for (int i = 0; i < rows && first + i < count; ++i) {
    const int n = first + i;
    Text(x, top + 1.2 * i, std::to_string(n + 1) + " " + name(n), n == chosen ? 14 : 8);
  }
}

void DrawSoundTest() {
  DrawHeader("SOUND TEST");
  const char* const labels[kSoundRows] = {"SAMPLE", "MUSIC", "MUSIC VOLUME", "MUSIC", "STOP MUSIC", "BACK"};
  for (int i = 0; i < kSoundRows; ++i) {
    const double y = 4 + 2 * i;
    const bool here = service.row == i;
    if (here) Cursor(0.5, y);
    Text(2, y, labels[i], here ? 14 : 9);
    std::string value;
    if (i == kSoundSampleRow) value = GameSampleName(service.sampleChoice);
    if (i == kSoundTrackRow) value = GameTrackName(service.trackChoice);
    if (i == kSoundVolumeRow) value = SettingValueText(kVolumeSetting, service.value[kVolumeSetting]);
    if (i == kSoundMusicOnRow) value = SettingValueText(kMusicOnSetting, service.value[kMusicOnSetting]);
    if (!value.empty()) Text(15, y, value, here ? 15 : 10);
  }
  Text(2, 17, "SOUNDS " + std::to_string(GameSampleCount()) + "  TRACKS " + std::to_string(GameTrackCount()), 7);
  // The list the cursor is on (the samples unless it is on the tracks).
  const bool tracks = service.row == kSoundTrackRow;
  Text(38, 3, tracks ? "TRACKS" : "SOUNDS", 15);
  if (tracks) {
    DrawNameList(38, 4.4, 19, service.trackChoice, GameTrackCount(),
                 [](int n) { return std::string(GameTrackName(n)); });
  } else {
    DrawNameList(38, 4.4, 19, service.sampleChoice, GameSampleCount(),
                 [](int n) { return std::string(GameSampleName(n)); });
  }
  DrawFooter("LEFT RIGHT CHOOSE. BUTTON 1 PLAYS. BUTTON 2 BACK");
}

uint32_t PaletteColour(int index) {
  uint32_t rgb = 0;
  PaletteRgb(index, rgb);
  return rgb;
}

// The palette entry nearest to a colour (for the bars).
int NearestPaletteEntry(uint32_t want) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < kPaletteSize; ++i) {
    const uint32_t c = PaletteColour(i);
    long d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const long a = static_cast<long>((c >> shift) & 0xFF) - static_cast<long>((want >> shift) & 0xFF);
      d += a * a;
    }
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void Fill(double x1, double y1, double x2, double y2, uint32_t rgb) { ScreenRect(x1, y1, x2, y2, rgb, true); }

// The crosshatch in whole pixels of the surface: square cells from the
// centre out, a frame on the outermost pixels, a circle and the diagonals'
// corners, so geometry, convergence and focus can be set.
void DrawCrosshatch(int w, int h) {
  const uint32_t white = 0xFFFFFF;
  const int cell = std::max(8, h / 12);
  const int cx = w / 2, cy = h / 2;
  for (int x = cx % cell; x < w; x += cell) Fill(x, 0, x, h - 1, white);
  for (int y = cy % cell; y < h; y += cell) Fill(0, y, w - 1, y, white);
  Fill(0, 0, w - 1, 0, white);
  Fill(0, h - 1, w - 1, h - 1, white);
  Fill(0, 0, 0, h - 1, white);
  Fill(w - 1, 0, w - 1, h - 1, white);
  ScreenCircle(cx, cy, h * 0.45, white);
  ScreenCircle(cx, cy, std::max(2, h / 160), white);
}

// Colour bars: the eight classic bars in the palette's nearest entries over
// the upper part, under them every palette entry as a swatch, row after row.
void DrawColourBars(int w, int h) {
  const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
  const int barBottom = h * 55 / 100;
  for (int i = 0; i < 8; ++i)
    Fill(w * i / 8, 0, w * (i + 1) / 8 - 1, barBottom, PaletteColour(NearestPaletteEntry(bars[i])));
  // A grey ramp in sixteen steps.
  const int rampBottom = h * 62 / 100;
  for (int i = 0; i < 16; ++i) {
    const uint32_t g = static_cast<uint32_t>(i * 17);
    Fill(w * i / 16, barBottom + 2, w * (i + 1) / 16 - 1, rampBottom, g << 16 | g << 8 | g);
  }
  constexpr int kColumns = 33, kRowsOfSwatches = 16;  // 528 places for 513 entries
  const int top = rampBottom + 4;
  for (int i = 0; i < kPaletteSize; ++i) {
    const int c = i % kColumns, r = i / kColumns;
    const int x1 = w * c / kColumns, x2 = w * (c + 1) / kColumns - 2;
    const int y1 = top + (h - top) * r / kRowsOfSwatches, y2 = top + (h - top) * (r + 1) / kRowsOfSwatches - 2;
    Fill(x1, y1, x2, y2, PaletteColour(i));
  }
}

void DrawScreenTest() {
  const int w = engine.screenWidth, h = engine.screenHeight;
  if (service.screenPattern == 0) DrawCrosshatch(w, h);
  else DrawColourBars(w, h);
  // How to go on, for a moment, on black in the middle.
  if (service.pageTime < kScreenHintMs) {
    Fill(w * 0.2, h * 0.44, w * 0.8, h * 0.56, 0x000000);
    const double cx = kColumns / 2.0;
    const std::string_view title = service.screenPattern == 0 ? "CROSSHATCH" : "COLOUR BARS";
    Text(cx - title.size() / 2.0, 14.3, title, 15);
    constexpr std::string_view hint = "BUTTON 1 NEXT. BUTTON 2 BACK";
    Text(cx - hint.size() / 2.0, 16, hint, 7);
  }
}

// Two columns of figures: the cabinet's on the left, the fights per fighter
// on the right, each since the books' date and in total.
void DrawBooks() {
  DrawHeader("BOOKS");
  const BookFigures& a = books.since;
  const BookFigures& t = books.total;
  Text(2, 3.2, "SINCE " + DateText(books.sinceDate.View()), 7);
  Text(2, 4.4, "TOTAL SINCE " + DateText(books.firstDate.View()), 7);
  Text(20, 6, "SINCE", 15);
  Text(29, 6, "TOTAL", 15);
  const std::string figures[][3] = {
      {"COINS", BookFigureText(a.coins), BookFigureText(t.coins)},
      {"CREDITS PLAYED", BookFigureText(a.credits), BookFigureText(t.credits)},
      {"1 PLAYER STARTS", BookFigureText(a.starts), BookFigureText(t.starts)},
      {"2 PLAYER STARTS", BookFigureText(a.joins), BookFigureText(t.joins)},
      {"CONTINUES", BookFigureText(a.continues), BookFigureText(t.continues)},
      {"PLAY TIME", BookTimeText(a.playSeconds), BookTimeText(t.playSeconds)},
      {"AVERAGE GAME", BookTimeText(a.starts > 0 ? a.playSeconds / a.starts : 0),
       BookTimeText(t.starts > 0 ? t.playSeconds / t.starts : 0)},
  };
  double y = 7.6;
  for (const auto& row : figures) {
    Text(2, y, row[0], 9);
    Text(20, y, row[1], 10);
    Text(29, y, row[2], 10);
    y += 1.4;
  }
  Text(39, 6, "FIGHTS", 15);
  Text(48, 6, "SINCE", 15);
  Text(56, 6, "TOTAL", 15);
  for (int n = 1; n <= kRosterSize; ++n) {
    const double fy = 6 + 1.4 * n;
    Text(39, fy, rosterTables.fighterName[n].View(), 9);
    Text(48, fy, BookFigureText(a.fights[n]), 10);
    Text(56, fy, BookFigureText(t.fights[n]), 10);
  }
  const char* const rows[2] = {"CLEAR BOOKS", "BACK"};
  for (int i = 0; i < 2; ++i) {
    const double ry = 19 + 2 * i;
    const bool here = service.row == i;
    if (here) Cursor(0.5, ry);
    Text(2, ry, rows[i], here ? (i == kBooksClearRow && service.clearAsked > 0 ? 12 : 14) : 9);
  }
  DrawFooter("STICK UP DOWN. BUTTON 1 CHOOSES. BUTTON 2 BACK");
}

} // namespace


void EnterServiceMenu() {
  const int16_t wasDown = service.f2WasDown;
  service = ServiceMenu{};
  service.f2WasDown = wasDown;
  service.active = 1;
  for (int i = 0; i < kServiceSettingCount; ++i) service.value[i] = service.original[i] = CurrentSettingValue(i);
  LogMessage("Service menu opened");
}

void WatchServiceKey() {
  const bool down = PlatformKeyDown(VK_F2_KEY);
  const bool pressed = down && service.f2WasDown == 0;
  service.f2WasDown = down ? 1 : 0;
  if (!pressed) return;
  if (service.active == 1) {
    // F2 in the menu: a key being chosen is left as it was; else back a page,
    // and from the main page out.
    if (service.capturing == 1 || service.conflictControl >= 0) {
      service.capturing = 0;
      service.conflictControl = -1;
      Say("NOT CHANGED");
    } else if (service.page != kServiceMain) {
      OpenPage(kServiceMain);
    } else {
      LeaveMenu();
    }
    return;
  }
  // Only the attract sequence opens it: never a game somebody paid for.
  if (game.attractMode == 1) EnterServiceMenu();
}

void UpdateServiceMenu() {
  switch (service.page) {
    case kServiceSettings: UpdateSettings(); break;
    case kServiceControls: UpdateControls(); break;
    case kServiceInputTest: UpdateInputTest(); break;
    case kServiceBooks: UpdateBooks(); break;
    case kServiceSoundTest: UpdateSoundTest(); break;
    case kServiceScreenTest: UpdateScreenTest(); break;
    default: UpdateMain(); break;
  }
}

void DrawServiceMenu() {
  NoteCanvasDrawn();
  switch (service.page) {
    case kServiceSettings: DrawSettings(); break;
    case kServiceControls: DrawControls(); break;
    case kServiceInputTest: DrawInputTest(); break;
    case kServiceBooks: DrawBooks(); break;
    case kServiceSoundTest: DrawSoundTest(); break;
    case kServiceScreenTest: DrawScreenTest(); break;
    default: DrawMain(); break;
  }
}

void TraceServiceSection(JsonOut& out) {
  out.BeginObject("service");
  out.Field("page", service.page);
  out.Field("row", service.row);
  out.Field("capturing", service.capturing);
  out.Field("message", service.message.View());
  out.Field("clearAsked", service.clearAsked);
  out.EndObject();
}
