// What the training mode shows: its menu, the move list page, the input
// display and the frame meter. Everything is drawn in the vector font on the
// 64 x 32 text grid (or a coarser grid for big digits), so it reads the same
// at any window size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "fighters/movelist.h"
#include "fighters/moveset.h"
#include "game/roster.h"
#include "game/screens.h"
#include "game/settings.h"
#include "platform/keys.h"
#include "platform/controller_map.h"
#include "engine/keyconfig.h"
#include "training/training.h"

// Keeps and draws the training mode's on-screen aids: the pause menu with its value changes, the
// move list page, each side's input history and the frame meter. UpdateTrainingMenu,
// UpdateInputDisplay and UpdateFrameMeter change the shared training, inputDisplay and frameMeter
// state once per frame. The Draw functions read that state, and DrawTrainingOverlays picks which
// of them run. All text goes through SignText, which draws DrawText on a column/row grid and then
// adds strokes for the signs the font lacks. The move list page keeps its formatted lines in a
// static cache that is rebuilt only when the shown fighter or side changes.
InputDisplay inputDisplay;
// Cleared by ResetFrameMeter at each position reset and by ResetTraining; filled only by
// UpdateFrameMeter through PushCell.
FrameMeter frameMeter;

namespace {

// Glyph scale for the 64 x 32 grid; the menu title and the advantage number use 0.12 on a 37 x 15
// grid instead.
constexpr double kScale = 0.06;
constexpr int kColumns = 64, kRows = 32;

// One grid cell in canvas units: a 640-wide canvas on 64 columns gives cells 10 wide.
double CellW(int columns) { return static_cast<double>(kvo.canvasWidth) / columns; }
double CellH(int rows) { return static_cast<double>(kvo.canvasHeight) / rows; }

// A stroke of the font's 8 x 12 glyph grid in the cell whose glyph anchor is
// (ax, ay).
void Stroke(double ax, double ay, double scale, double gx1, double gy1, double gx2, double gy2, int colour) {
  // Glyph x from 0 to 8 maps to 8..128 times the scale, and glyph y is stretched by 9.333 and then
  // 1.4. At scale 0.06, gx = 4 lands at ax + 68 * 0.06 = ax + 4.08, and gy = 6 lands at ay + 80 *
  // 1.4 * 0.06 = ay + 6.72.
  DrawLine(ax + (8 + 15 * gx1) * scale, ay + (24 + 9.333 * gy1) * 1.4 * scale, ax + (8 + 15 * gx2) * scale,
           ay + (24 + 9.333 * gy2) * 1.4 * scale, colour, 0);
}

// The signs the font has no glyph for, drawn in its own strokes.
bool SignStrokes(char c, double ax, double ay, double scale, int colour) {
  // The lambda's third parameter is c2 because c is already the character. It binds anchor, scale
  // and colour, so each case lists only glyph-grid endpoints.
  auto s = [&](double a, double b, double c2, double d) { Stroke(ax, ay, scale, a, b, c2, d, colour); };
  // Returns false for any character without strokes here; SignText ignores the result and relies
  // on DrawText for those.
  switch (c) {
    case '+': s(4, 3, 4, 9); s(1, 6, 7, 6); return true;
    case '-': s(1, 6, 7, 6); return true;
    case '/': s(1, 12, 7, 0); return true;
    case ',': s(4, 10, 3, 13); return true;
    case ':': s(4, 3, 4, 4); s(4, 9, 4, 10); return true;
    case '(': s(5, 0, 3, 3); s(3, 3, 3, 9); s(3, 9, 5, 12); return true;
    case ')': s(3, 0, 5, 3); s(5, 3, 5, 9); s(5, 9, 3, 12); return true;
    case '>': s(1, 2, 7, 6); s(7, 6, 1, 10); return true;
    case '<': s(7, 2, 1, 6); s(1, 6, 7, 10); return true;
    case '=': s(1, 4, 7, 4); s(1, 8, 7, 8); return true;
    default: return false;
  }
}

// Text on a grid with the signs above; an outline colour of -1 draws none.
void SignText(double x, double y, std::string_view text, int colour, int outline, double scale, int columns,
              int rows) {
  // The font text goes down first and the sign strokes on top, at the same per-character anchor.
  DrawText(x, y, text, colour, outline, scale, columns, rows);
  const double cw = CellW(columns), ch = CellH(rows);
  for (size_t i = 0; i < text.size(); ++i) {
    // x counts columns, so character i sits at column x + i. For x = 11 and i = 3 on a 640-wide,
    // 64-column canvas, ax = 14 * 10 = 140.
    const double ax = (static_cast<double>(i) + x) * cw, ay = y * ch;
    // The outline pass is drawn at pen width 4 before the colour pass at width 1, so only its
    // edges show around the sign.
    if (outline != -1) {
      drawing.penWidth = 4;
      SignStrokes(text[i], ax, ay, scale, outline);
    }
    drawing.penWidth = 1;
    SignStrokes(text[i], ax, ay, scale, colour);
  }
  // drawing.penWidth is shared drawing state; it is reset here so later lines are not drawn 4
  // wide.
  drawing.penWidth = 1;
}

// Text on the standard 64 x 32 grid at kScale with outline colour 1.
void Text(double x, double y, std::string_view text, int colour) { SignText(x, y, text, colour, 1, kScale, kColumns, kRows); }

void Cursor(double x, double y) { DrawTextCursor(x, y, kColumns, kRows); }

// A dark panel with a frame, in canvas units.
void Panel(double left, double top, double right, double bottom) {
  // Both calls cover the same two corners: colour 0 in mode 2, then colour 9 in mode 1. The frame
  // is drawn second, so it stays on top.
  DrawLine(left, top, right, bottom, 0, 2);
  DrawLine(left, top, right, bottom, 9, 1);
}

// Indexed by training.dummyAction, so the order must match the kDummy action constants.
const char* const kActionNames[kDummyActionCount] = {
    "STAND", "CROUCH", "JUMP", "BLOCK ALL", "BLOCK AFTER FIRST HIT", "RANDOM BLOCK", "COMPUTER", "PLAYBACK ONCE",
    "PLAYBACK LOOP"};
const char* const kPlaceNames[kPlaceCount] = {"CENTRE", "LEFT CORNER", "RIGHT CORNER", "SWAPPED"};
const char* const kScaleNames[kTimeScaleCount] = {"FULL SPEED", "HALF SPEED", "QUARTER SPEED", "TENTH SPEED"};

const char* OnOff(int v) { return v ? "ON" : "OFF"; }

// The record row's label follows training.recording. Unknown rows give an empty label.
std::string_view RowLabel(int row) {
  switch (row) {
    case kRowResume: return "RESUME";
    case kRowDummy: return "DUMMY";
    case kRowLevel: return "COMPUTER LEVEL";
    case kRowRecord: return training.recording ? "STOP RECORDING (TAB)" : "RECORD DUMMY (TAB)";
    case kRowRecovery: return "DUMMY RECOVERY";
    case kRowPosition: return "POSITION RESET";
    case kRowRefill: return "HEALTH REFILL";
    case kRowHitBoxes: return "HIT BOXES";
    case kRowInputDisplay: return "INPUT DISPLAY";
    case kRowFrameMeter: return "FRAME METER";
    case kRowTimeScale: return "TIME SCALE";
    case kRowDummyFighter: return "DUMMY FIGHTER";
    case kRowMoveList: return "MOVE LIST";
    case kRowLeave: return "RETURN TO SELECT";
    default: return "";
  }
}

// An empty result makes DrawTrainingMenu skip the value column. Cycled values are reduced modulo
// their counts before indexing.
std::string_view RowValue(int row) {
  switch (row) {
    case kRowDummy: return kActionNames[training.dummyAction % kDummyActionCount];
    case kRowLevel: {
      // Static, so the returned view outlives the call. The next call overwrites it, and
      // DrawTrainingMenu draws each value before asking for the next.
      static char level[8];
      std::snprintf(level, sizeof level, "%d", training.computerLevel);
      return level;
    }
    case kRowRecord: return training.recordLength > 0 ? "RECORDED" : "";
    case kRowRecovery: return training.quickRecovery ? "AT ONCE" : "AS THE RULES SAY";
    case kRowPosition: return kPlaceNames[training.place % kPlaceCount];
    case kRowRefill: return OnOff(training.refill);
    case kRowHitBoxes: return OnOff(training.hitBoxes);
    case kRowInputDisplay: return OnOff(training.inputDisplay);
    case kRowFrameMeter: return OnOff(training.frameMeter);
    case kRowTimeScale: return kScaleNames[training.timeScale % kTimeScaleCount];
    case kRowDummyFighter:
      // Names the dummy's fighter: side 1 when dummySide is 1, otherwise side 2.
      return rosterTables.fighterName[RosterIndex(fighter[training.dummySide == 1 ? 1 : 2].characterId)].View();
    default: return "";
  }
}

// ---- Input display -------------------------------------------------------------

void Arrow(double cx, double cy, int x, int y, double size, int colour) {
  // A neutral stick is drawn as a short diagonal stroke 3 units across instead of an arrow.
  if (x == 0 && y == 0) {
    DrawLine(cx - 1.5, cy - 1.5, cx + 1.5, cy + 1.5, colour, 2);
    return;
  }
  // The direction is normalised so diagonals are as long as straights: (1, 1) gives len = √2 and
  // dx = dy ≈ 0.707. The shaft runs from size behind the centre to size ahead of it.
  const double len = std::sqrt(static_cast<double>(x * x + y * y));
  const double dx = x / len, dy = y / len;
  const double tipX = cx + dx * size, tipY = cy + dy * size;
  DrawLine(cx - dx * size, cy - dy * size, tipX, tipY, colour, 0);
  // The head: two strokes back from the tip at 40 degrees.
  const double back = size * 0.8;
  // 0.7 radians is about 40 degrees. Each barb is the backward direction turned by +0.7 or -0.7,
  // at 0.8 of the shaft's half-length.
  const double c = std::cos(0.7), s = std::sin(0.7);
  DrawLine(tipX, tipY, tipX - back * (dx * c - dy * s), tipY - back * (dy * c + dx * s), colour, 0);
  DrawLine(tipX, tipY, tipX - back * (dx * c + dy * s), tipY - back * (dy * c - dx * s), colour, 0);
}

// Buttons 1..6 go into bits 0..5, and any positive word counts as held. Buttons 1 and 4 give
// 0b1001 = 9.
uint8_t ButtonBits(const PlayerInput& in) {
  uint8_t bits = 0;
  for (int b = 1; b <= 6; ++b)
    if (in.button[b] > 0) bits = static_cast<uint8_t>(bits | (1u << (b - 1)));
  return bits;
}

// Collapses a stick word to -1, 0 or 1, so only a change of direction starts a new history entry.
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// ---- Frame meter ---------------------------------------------------------------

int PhaseColour(FramePhase p) {
  switch (p) {
    case FramePhase::kStartup: return 29;   // spring green
    case FramePhase::kActive: return 12;    // red
    case FramePhase::kRecovery: return 9;   // blue
    case FramePhase::kHitStun: return 14;   // yellow
    case FramePhase::kBlockStun: return 19; // amber
    case FramePhase::kDown: return 24;      // purple
    default: return 8;                      // grey
  }
}

// Both sides share one length. When the meter is full, each side's cells shift left by one,
// dropping the oldest, and the new cell is appended, so the newest kMeterCells frames of the
// exchange remain. phases[0] is not read.
void PushCell(const FramePhase phases[3]) {
  if (frameMeter.length >= kMeterCells) {
    for (int s = 1; s <= 2; ++s) std::copy(frameMeter.cells[s] + 1, frameMeter.cells[s] + kMeterCells, frameMeter.cells[s]);
    frameMeter.length = kMeterCells - 1;
  }
  for (int s = 1; s <= 2; ++s) frameMeter.cells[s][frameMeter.length] = static_cast<uint8_t>(phases[s]);
  frameMeter.length += 1;
}

} // namespace

// ---- Menu ------------------------------------------------------------------------

namespace {

// The menu listens to the controls that are read from keys or a pad: the
// dummy's words are the mode's own and may hold a first-frame value.
bool Live(int p) { return player[p].inputDevice.View().substr(0, 8) == "KEYBOARD"; }
// word is a pointer to a member of PlayerInput, so one helper serves stickX and stickY. Only an
// exact match with direction counts, on either side whose device is a keyboard.
bool Moved(int16_t PlayerInput::*word, int direction) {
  return (Live(1) && player[1].*word == direction) || (Live(2) && player[2].*word == direction);
}
// Only a button word exactly equal to 1 counts, not any positive value as ButtonBits uses.
bool PressedAny(int b) { return (Live(1) && player[1].button[b] == 1) || (Live(2) && player[2].button[b] == 1); }
// Buttons 1 or 4, or start, on a keyboard-driven side take the current row.
bool Chosen() {
  return PressedAny(1) || PressedAny(4) || (Live(1) && player[1].startButton == 1) ||
         (Live(2) && player[2].startButton == 1);
}
// Buttons 2 or 5 go back.
bool Back() { return PressedAny(2) || PressedAny(5); }

// Steps by ±1 and leaves WrappedChoice to bring the result back within count.
void Cycle(int16_t& value, int count, int by) { value = WrappedChoice(value + by, count); }

// Clearing engine.paused resumes the fight. RestartChosenPlayback rewinds a playback action so the
// recording replays from its first frame.
void CloseMenu() {
  training.menuOpen = 0;
  training.moveListPage = 0;
  engine.paused = 0;
  RestartChosenPlayback();
}

void ChangeValue(int row, int by) {
  switch (row) {
    case kRowDummy: Cycle(training.dummyAction, kDummyActionCount, by); break;
    case kRowLevel: {
      // Levels are kept as 1..7. They are shifted to 0..6 for Cycle's count of 7 and shifted back
      // afterwards.
      int16_t level = static_cast<int16_t>(training.computerLevel - 1);
      Cycle(level, 7, by);
      training.computerLevel = static_cast<int16_t>(level + 1);
      break;
    }
    // On/off rows ignore by, so left and right both flip the value.
    case kRowRecovery: training.quickRecovery = static_cast<int16_t>(1 - training.quickRecovery); break;
    case kRowPosition: Cycle(training.place, kPlaceCount, by); break;
    case kRowRefill: training.refill = static_cast<int16_t>(1 - training.refill); break;
    case kRowHitBoxes: training.hitBoxes = static_cast<int16_t>(1 - training.hitBoxes); break;
    case kRowInputDisplay: training.inputDisplay = static_cast<int16_t>(1 - training.inputDisplay); break;
    case kRowFrameMeter: training.frameMeter = static_cast<int16_t>(1 - training.frameMeter); break;
    case kRowTimeScale: Cycle(training.timeScale, kTimeScaleCount, by); break;
    case kRowDummyFighter: {
      const int side = training.dummySide == 1 ? 1 : 2;
      Fighter& d = fighter[side];
      int id = d.characterId;
      // Ids run 1..kRosterSize and wrap at both ends. Stepping by ±1, kRosterSize tries go round
      // the whole roster, so if nothing else is playable the loop ends back on the starting id.
      for (int i = 0; i < kRosterSize; ++i) {
        id = id + by > kRosterSize ? 1 : id + by < 1 ? kRosterSize : id + by;
        if (Playable(id)) break;
      }
      d.characterId = static_cast<int16_t>(id);
      // Takes colour set 2 only when the other side is the same fighter in set 1, so a mirror
      // match shows two sets.
      d.colourSet = static_cast<int16_t>(fighter[3 - side].characterId == id && fighter[3 - side].colourSet == 1 ? 2 : 1);
      ChooseSkin(side);
      // The new skin is placed by a full position reset, which also refills health and clears the
      // meter.
      ResetPositions(training.place);
      break;
    }
    default: break;
  }
}

} // namespace

// Only the lower end is bounded here. DrawMoveListPage clamps the upper end when drawing, so
// moveListTop may run past the last page.
void ScrollMoveList(bool up, bool down, bool otherSide) {
  if (up && training.moveListTop > 0) training.moveListTop -= 1;
  if (down) training.moveListTop += 1;
  if (otherSide) {
    // Side 2 becomes 1 and any other value becomes 2. The view starts at the top of the other
    // fighter's list.
    training.moveListSide = static_cast<int16_t>(3 - (training.moveListSide == 2 ? 2 : 1));
    training.moveListTop = 0;
  }
}

// While the move list is open, it takes all the menu's input, and back or choose returns to the
// rows. On the rows, Back closes the menu and returns before Chosen is checked, so a frame with
// both presses only closes.
void UpdateTrainingMenu() {
  if (training.moveListPage == 1) {
    ScrollMoveList(Moved(&PlayerInput::stickY, -1), Moved(&PlayerInput::stickY, 1),
                   Moved(&PlayerInput::stickX, -1) || Moved(&PlayerInput::stickX, 1));
    if (Back() || Chosen()) training.moveListPage = 0;
    return;
  }
  if (Moved(&PlayerInput::stickY, -1)) Cycle(training.menuRow, kRowCount, -1);
  if (Moved(&PlayerInput::stickY, 1)) Cycle(training.menuRow, kRowCount, 1);
  if (Moved(&PlayerInput::stickX, -1)) ChangeValue(training.menuRow, -1);
  if (Moved(&PlayerInput::stickX, 1)) ChangeValue(training.menuRow, 1);
  if (Back()) {
    CloseMenu();
    return;
  }
  if (!Chosen()) return;
  switch (training.menuRow) {
    case kRowResume: CloseMenu(); break;
    // ToggleRecording runs after CloseMenu, so its own playing state replaces the playback restart
    // that CloseMenu makes.
    case kRowRecord:
      CloseMenu();
      ToggleRecording();
      break;
    case kRowPosition:
      CloseMenu();
      ResetPositions(training.place);
      break;
    case kRowMoveList:
      training.moveListPage = 1;
      training.moveListTop = 0;
      // The move list opens on the human's fighter.
      training.moveListSide = training.humanSide;
      break;
    case kRowLeave: LeaveTrainingForSelect(); break;
    // On any other row, taking it acts like a step right.
    default: ChangeValue(training.menuRow, 1); break;
  }
}

// Rows are 1.4 grid rows apart from 6.2, so row 5 sits at 13.2. The selected row is drawn brighter
// and gets the cursor.
void DrawTrainingMenu() {
  const double cw = CellW(kColumns), ch = CellH(kRows);
  Panel(8 * cw, 2.2 * ch, 56 * cw, 29.6 * ch);
  // Double scale on the coarser 37 x 15 grid for the title.
  SignText(14.2, 1.35, "TRAINING", 14, 5, 0.12, 37, 15);
  constexpr double kFirst = 6.2;
  for (int row = 0; row < kRowCount; ++row) {
    const double y = kFirst + row * 1.4;
    const bool at = row == training.menuRow;
    Text(11, y, RowLabel(row), at ? 15 : 7);
    const std::string_view value = RowValue(row);
    if (!value.empty()) Text(32, y, value, at ? 14 : 11);
    if (at) Cursor(9.5, y);
  }
  Text(10, 26.4, "UP DOWN CHOOSE. LEFT RIGHT CHANGE.", 8);
  Text(10, 27.5, "BUTTON 1 OR START TAKES. BUTTON 2 BACK.", 8);
}

// ---- Move list ----------------------------------------------------------------

std::vector<std::string> MoveListLines(int characterId) {
  std::vector<std::string> lines;
  const FighterDef* def = FighterDefinition(characterId);
  if (!def) return lines;
  FrameRules rules;
  // Stun length rules follow the balanceStun setting.
  rules.stunEndsWithAttacker = fyr.balanceStun == 1;
  for (int m = 0; m < def->moveCount; ++m) {
    const MoveDef& move = def->moves[m];
    const MoveFrameData d = ReadFrameData(move, rules);
    char line[128];
    // Moves without a strike show "-" for startup. Throws show "NO" on block and "DOWN" on hit
    // instead of advantages.
    const std::string startup = d.strikes ? std::to_string(d.startup) : "-";
    const std::string block = d.throws ? "NO" : AdvantageText(d.advantageKnown, d.blockAdvantage);
    const std::string hit = d.throws ? "DOWN" : AdvantageText(d.advantageKnown, d.hitAdvantage);
    std::snprintf(line, sizeof line, "%-24.24s%6s%6s%6s  %.10s", move.notation, startup.c_str(), block.c_str(),
                  hit.c_str(), MoveDamageText(move).c_str());
    lines.emplace_back(line);
  }
  return lines;
}

namespace {

// The page's texts, made when the fighter shown changes (not every frame).
struct MoveListPage {
  // -1 keeps the first PreparePage call from matching the cache.
  int id = -1;
  int side = 0;
  char title[48] = {};
  char keys[96] = {};
  // At most 48 moves of 95 characters each; longer lists and lines are cut.
  char lines[48][96] = {};
  int count = 0;
};
MoveListPage page;

void PreparePage(int side) {
  const int id = RosterIndex(fighter[side].characterId);
  // The cache key is the roster index and the side, so repeated frames reuse the strings.
  if (page.id == id && page.side == side) return;
  page.id = id;
  page.side = side;
  std::snprintf(page.title, sizeof page.title, "MOVE LIST  %s", rosterTables.fighterName[id].CStr());
  // The buttons by this player's own keys.
  const PlayerKeySet& keys = playerKeySets[side];
  // used sums snprintf's return values. The loop stops once the text reaches the buffer size or
  // snprintf reports an error, and each call gets only the space that remains.
  int used = std::snprintf(page.keys, sizeof page.keys, "BUTTONS BY THEIR KEYS:");
  for (int b = 1; b <= 6 && used > 0 && used < static_cast<int>(sizeof page.keys); ++b)
    used += std::snprintf(page.keys + used, sizeof page.keys - static_cast<size_t>(used), " %d=%s", b,
                          KeyConfigName(keys.button[b]).c_str());
  const std::vector<std::string> lines = MoveListLines(fighter[side].characterId);
  page.count = 0;
  for (const std::string& line : lines) {
    // Moves past the 48th are dropped.
    if (page.count >= 48) break;
    std::snprintf(page.lines[page.count++], sizeof page.lines[0], "%s", line.c_str());
  }
}

} // namespace

void DrawMoveListPage(int side, int top, bool paused) {
  const double cw = CellW(kColumns), ch = CellH(kRows);
  Panel(2 * cw, 2 * ch, 62 * cw, 30 * ch);
  // Any side other than 2 shows side 1.
  const int s = side == 2 ? 2 : 1;
  PreparePage(s);
  Text(4, 2.4, page.title, 14);
  // The notation, once in words.
  Text(4, 3.8, "NUMBERS ARE STICK DIRECTIONS AS ON A KEYPAD:", 7);
  Text(4, 4.8, "6 FORWARD, 4 BACK, 8 UP, 2 DOWN, 3 DOWN AND FORWARD.", 7);
  Text(4, 5.8, "236 + 6: DOWN, DOWN-FORWARD, FORWARD, THEN BUTTON 6.", 7);
  Text(4, 6.8, page.keys, 11);
  char header[96];
  std::snprintf(header, sizeof header, "%-24s%6s%6s%6s  %s", "INPUT", "START", "BLOCK", "HIT", "DAMAGE");
  Text(4, 8.3, header, 9);
  constexpr int kShown = 18;
  const int count = page.count;
  int first = std::clamp(top, 0, std::max(0, count - kShown));
  for (int i = 0; i < kShown && first + i < count; ++i) Text(4, 9.6 + i * 1.05, page.lines[first + i], 15);
  // The pause version leaves out "BUTTON 2 BACK".
  Text(4, 28.7, paused ? "UP DOWN SCROLL. LEFT RIGHT OTHER FIGHTER."
                       : "UP DOWN SCROLL. LEFT RIGHT OTHER FIGHTER. BUTTON 2 BACK.", 8);
}

void DrawPauseMoveList(int side, int top) {
  DrawMoveListPage(side, top, true);
  // Drawn over the page's title row, on the right.
  Text(44, 2.4, "PAUSED. P RESUMES", 14);
}

// ---- Input display ----------------------------------------------------------------

void UpdateInputDisplay(double gameMs) {
  // Newest entry first at index 0. A change of direction or buttons, or an empty history, shifts
  // the others down, dropping the last, and starts a new entry at 0 ms. An unchanged input only
  // adds time to the newest entry, which stops growing at 1e7 ms.
  for (int s = 1; s <= 2; ++s) {
    const PlayerInput& in = player[s];
    const int8_t x = static_cast<int8_t>(Sign(in.stickX)), y = static_cast<int8_t>(Sign(in.stickY));
    const uint8_t bits = ButtonBits(in);
    InputDisplayEntry* e = inputDisplay.entries[s];
    int16_t& count = inputDisplay.count[s];
    if (count == 0 || e[0].x != x || e[0].y != y || e[0].buttons != bits) {
      std::copy_backward(e, e + kInputDisplayRows - 1, e + kInputDisplayRows);
      e[0] = InputDisplayEntry{x, y, bits, 0};
      if (count < kInputDisplayRows) count += 1;
    }
    if (e[0].ms < 1e7) e[0].ms += gameMs;
  }
}

// Rounds the time held to whole frames and clamps it to 1..999: a span of 2.6 frame lengths gives
// floor(3.1) = 3, and a fresh entry still shows 1.
int InputDisplayFrames(const InputDisplayEntry& e) {
  const double frames = std::floor(e.ms / kMsPerFrame + 0.5);
  return frames < 1 ? 1 : frames > 999 ? 999 : static_cast<int>(frames);
}

void DrawInputDisplay() {
  const double cw = CellW(kColumns), ch = CellH(kRows);
  for (int s = 1; s <= 2; ++s) {
    const int count = inputDisplay.count[s];
    for (int i = 0; i < count; ++i) {
      const InputDisplayEntry& e = inputDisplay.entries[s][i];
      // Entries are 1.15 rows apart from row 5.2. The newest is white and older ones grey.
      const double row = 5.2 + i * 1.15;
      // Side 1 down the left edge, side 2 down the right, numbers outside.
      const double arrowCol = s == 1 ? 4.5 : 59.5;
      const int colour = i == 0 ? 15 : 7;
      Arrow(arrowCol * cw, (row + 0.45) * ch, e.x, e.y, 4, colour);
      char buttonText[8];
      int n = 0;
      for (int b = 1; b <= 6; ++b)
        if (e.buttons & (1u << (b - 1))) buttonText[n++] = static_cast<char>('0' + b);
      const std::string_view buttons(buttonText, static_cast<size_t>(n));
      char frameText[8];
      const int length = std::snprintf(frameText, sizeof frameText, "%d", InputDisplayFrames(e));
      const std::string_view frames(frameText, static_cast<size_t>(length));
      if (s == 1) {
        Text(0.6, row, frames, 8);
        Text(5.6, row, buttons, colour);
      } else {
        // Side 2 is right-aligned: frame counts end at column 63.4, and buttons end at 58.4, left
        // of the arrow at 59.5.
        Text(63.4 - static_cast<double>(frames.size()), row, frames, 8);
        Text(58.4 - static_cast<double>(buttons.size()), row, buttons, colour);
      }
    }
  }
}

// ---- Frame meter ---------------------------------------------------------------

void ResetFrameMeter() {
  // Clears everything but the running cell count. lastStep takes the current steps, so the next
  // update does not count the reset as a step change.
  const int32_t cell = frameMeter.cell;
  frameMeter = FrameMeter{};
  frameMeter.cell = cell;
  frameMeter.lastStep[1] = fighter[1].step;
  frameMeter.lastStep[2] = fighter[2].step;
}

// Phases are read once per call, with a flag for a step change since the last call. The game time
// is then cut into whole frames, so a slowed call may add no cell and a long one several cells
// with the same phases.
void UpdateFrameMeter(double gameMs) {
  FramePhase phases[3] = {};
  for (int s = 1; s <= 2; ++s) {
    const Fighter& f = fighter[s];
    phases[s] = PhaseOfFighter(f, f.step != frameMeter.lastStep[s]);
    frameMeter.lastStep[s] = f.step;
  }
  frameMeter.carryMs += gameMs;
  // The 1e-9 tolerance lets a carry equal to one frame length after float subtraction still count
  // as a frame.
  while (frameMeter.carryMs >= kMsPerFrame - 1e-9) {
    frameMeter.carryMs -= kMsPerFrame;
    frameMeter.cell += 1;
    const bool busy[3] = {false, phases[1] != FramePhase::kIdle, phases[2] != FramePhase::kIdle};
    if (frameMeter.inExchange == 0 && (busy[1] || busy[2])) {
      frameMeter.inExchange = 1;
      frameMeter.touched = 0;
      // The one that moved first began it (a fighter reacting is not
      // starting anything).
      auto starting = [&](int s) {
        return phases[s] == FramePhase::kStartup || phases[s] == FramePhase::kActive ||
               phases[s] == FramePhase::kRecovery;
      };
      // The starter is the first side in startup, active or recovery, checking side 1 first.
      // Otherwise it is side 1 if busy, else side 2.
      frameMeter.starter = starting(1) ? 1 : starting(2) ? 2 : busy[1] ? 1 : 2;
      // A new exchange clears the meter and hides the last advantage.
      frameMeter.length = 0;
      frameMeter.shown = 0;
    }
    if (frameMeter.inExchange == 1) {
      for (int s = 1; s <= 2; ++s)
        if (busy[s]) frameMeter.lastBusy[s] = frameMeter.cell;
      const int other = 3 - frameMeter.starter;
      // touched records that the other side was ever busy, so an attack that meets nobody shows no
      // advantage.
      if (busy[other]) frameMeter.touched = 1;
      PushCell(phases);
      // The first frame with both idle is pushed before the exchange ends, so the meter finishes
      // on a grey cell.
      if (!busy[1] && !busy[2]) {
        frameMeter.inExchange = 0;
        if (frameMeter.touched == 1) {
          frameMeter.shown = 1;
          frameMeter.shownSide = frameMeter.starter;
          // The starter's advantage is how much longer the other side stayed busy. If the starter
          // was last busy at cell 40 and the other at 43, it shows +3.
          frameMeter.advantage = static_cast<int16_t>(frameMeter.lastBusy[other] - frameMeter.lastBusy[frameMeter.starter]);
          frameMeter.exchanges += 1;
        }
      }
    }
  }
}

void DrawFrameMeter() {
  // Laid out on a 640 x 480 frame scaled to the canvas. Cells are 6.5 wide with a 1.5 gap, and
  // rows are 8 tall at y 446 and 458 over a backing from 443 to 469.
  const double cw = static_cast<double>(kvo.canvasWidth) / 640.0, ch = static_cast<double>(kvo.canvasHeight) / 480.0;
  const double left = 40 * cw, cell = 6.5 * cw, height = 8 * ch;
  const double tops[3] = {0, 446 * ch, 458 * ch};
  DrawLine(left - 2 * cw, 443 * ch, left + kMeterCells * cell + 2 * cw, 469 * ch, 0, 2);
  for (int s = 1; s <= 2; ++s) {
    // Grid rows 29.55 and 30.35 of 32 land at about 443 and 455 on the 480 layout, beside each
    // meter row.
    Text(1.2, s == 1 ? 29.55 : 30.35, s == 1 ? "1" : "2", 7);
    for (int i = 0; i < frameMeter.length && i < kMeterCells; ++i) {
      const double x = left + i * cell;
      DrawLine(x, tops[s], x + cell - 1.5 * cw, tops[s] + height, PhaseColour(static_cast<FramePhase>(frameMeter.cells[s][i])), 2);
    }
  }
  if (frameMeter.shown == 1) {
    char text[24];
    // %d prints only a minus sign, so a plus is added for positive values: "1P +3".
    std::snprintf(text, sizeof text, "%dP %s%d", frameMeter.shownSide, frameMeter.advantage > 0 ? "+" : "",
                  frameMeter.advantage);
    // Plus is drawn in colour 10, minus in 12 and zero in 15.
    const int colour = frameMeter.advantage > 0 ? 10 : frameMeter.advantage < 0 ? 12 : 15;
    SignText(27.6, 13.75, text, colour, 1, 0.12, 37, 15);
  }
}

// ---- The fight's picture ---------------------------------------------------------

void DrawTrainingOverlays() {
  // An open menu hides every other aid. Outside training, only the global input display setting is
  // honoured.
  if (training.active == 1) {
    if (training.menuOpen == 1) {
      if (training.moveListPage == 1) DrawMoveListPage(training.moveListSide, training.moveListTop, false);
      else DrawTrainingMenu();
      return;
    }
    if (training.inputDisplay == 1) DrawInputDisplay();
    if (training.frameMeter == 1) DrawFrameMeter();
    if (training.recording == 1) {
      char text[32];
      // Whole seconds recorded so far.
      std::snprintf(text, sizeof text, "RECORDING %d", static_cast<int>(training.recordedMs / 1000));
      Text(27, 5, text, 12);
    } else if (training.playing == 1) {
      Text(28, 5, "PLAYBACK", 11);
    }
    return;
  }
  if (kvo.inputDisplay == 1) DrawInputDisplay();
}
