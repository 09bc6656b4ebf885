// Fighter select, the ladder of opponents and the portraits.
#include <charconv>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pinman.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "game/books.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "game/round.h"
#include "game/screens.h"
#include "game/settings.h"
#include "platform/platform.h"

// Null unless something sets it; TryConfirm checks it before making the call.
void (*startTrainingFromSelect)(int side) = nullptr;

namespace {

// The select grid (GridX, GridY) hangs the portraits in two rows of six.
static_assert(kRosterSize == 12, "the select grid holds two rows of six portraits");

// The cursor moves of one stick press; each row wraps on itself.
int CursorLeft(int c) { return c == 1 ? 6 : c == 7 ? 12 : c - 1; }
// The cursor numbers run 1..6 on the top row and 7..12 on the bottom row. Right from 6 wraps to 1,
// and right from 12 wraps to 7.
int CursorRight(int c) { return c == 6 ? 1 : c == 12 ? 7 : c + 1; }
// Up only works from the bottom row (7 goes to 1); on the top row the cursor stays where it is.
int CursorUp(int c) { return c >= 7 ? c - 6 : c; }
// Down only works from the top row (1 goes to 7); on the bottom row the cursor stays where it is.
int CursorDown(int c) { return c <= 6 ? c + 6 : c; }

bool Human(int s) { return fighter[s].controller != 0; }

void Confirm(int s) {
  GameSide& side = game.side[s];
  side.selectConfirmed = 1;
  PlaySample("select.wav");
  SayFighterName(side.selectCursor);
}

void TryConfirm(int s) {
  GameSide& side = game.side[s];
  // Start while button 6 is held (button 6 alone has confirmed the fighter
  // already): the training mode instead of the ladder.
  if (Human(s) && player[s].startButton == 1 && player[s].button[6] > 0 && startTrainingFromSelect &&
      Playable(side.selectCursor)) {
    startTrainingFromSelect(s);
    return;
  }
  if (!Human(s) || side.selectCursor <= 0 || side.selectConfirmed != 0) return;
  // A fighter whose moves do not exist yet cannot be chosen.
  if (!Playable(side.selectCursor)) return;
  const PlayerInput& in = player[s];
  // Any button, while Shift is not held, confirms the fighter in its current colouring.
  if (in.anyButton == 1 && !PlatformKeyDown(VK_SHIFT_KEY)) {
    Confirm(s);
  } else if (in.startButton == 1) {
    const int other = 3 - s;
    // Start confirms in colouring 2, unless the other side's cursor is on the same fighter and
    // that side already wears colouring 2.
    if (!(game.side[other].selectCursor == side.selectCursor && fighter[other].colourSet == 2))
      fighter[s].colourSet = 2;
    Confirm(s);
  }
}

void MoveCursor(int s) {
  GameSide& side = game.side[s];
  if (!Human(s) || side.selectConfirmed != 0) return;
  // A cursor outside the roster is first put on the side's own number (1 or 2).
  if (!InRosterRange(side.selectCursor)) side.selectCursor = static_cast<int16_t>(s);
  const PlayerInput& in = player[s];
  // All four directions are looked at, so a diagonal first press moves twice.
  int (*const moves[4])(int) = {CursorLeft, CursorRight, CursorUp, CursorDown};
  const bool pressed[4] = {in.stickX == -1, in.stickX == 1, in.stickY == -1, in.stickY == 1};
  for (int i = 0; i < 4; ++i) {
    if (!pressed[i]) continue;
    const int next = moves[i](side.selectCursor);
    // A move that leaves the cursor where it was, such as up from the top row, plays no sound and
    // leaves the colouring unchanged.
    if (next == side.selectCursor) continue;
    side.selectCursor = static_cast<int16_t>(next);
    MatchColourSet(s);
    PlaySample("choose.wav");
  }
}

void TryJoin(int s) {
  // Joining is possible only while exactly one human plays, this side is not in name entry and
  // start is pressed. It also needs a credit.
  if (Human(s) || game.humanCount != 1 || game.side[s].entrySlot != 0 || player[s].startButton != 1) return;
  if (!SpendCredit()) return;
  BookPlayerJoined();
  PlaySample("start.wav");
  fighter[s].controller = static_cast<int16_t>(s);
  game.side[s].selectCursor = static_cast<int16_t>(s);
  fighter[s].score = 0;
  RecountHumans();
  // The newcomer's cursor may start on the other side's fighter.
  MatchColourSet(s);
}

// With one human, either side's confirmation is enough; with two, both must confirm. With no
// humans, the screen is never ready.
bool Ready() {
  const int16_t c1 = game.side[1].selectConfirmed, c2 = game.side[2].selectConfirmed;
  if (game.humanCount == 1) return c1 != 0 || c2 != 0;
  if (game.humanCount == 2) return c1 != 0 && c2 != 0;
  return false;
}

// Where a fighter's portrait hangs on the grid (columns 0..5, two rows).
double GridX(int id) { return 79 + 80 * ((id - 1) % 6); }
double GridY(int id) { return id <= 6 ? 270 : 370; }

} // namespace

bool Playable(int characterId) { return InRosterRange(characterId) && game.playable[characterId] != 0; }

int PortraitPose(int characterId, int colourSet) {
  // Any colouring other than 2 uses the first portrait.
  return RosterEntryOf(characterId).portrait[colourSet == 2 ? 1 : 0];
}

int16_t FighterTextColour(int characterId, int colourSet) {
  const int id = RosterIndex(characterId);
  return colourSet == 2 ? rosterTables.textColour2[id] : rosterTables.textColour1[id];
}

int16_t FighterOutlineColour(int characterId, int colourSet) {
  const int id = RosterIndex(characterId);
  return colourSet == 2 ? rosterTables.outlineColour2[id] : rosterTables.outlineColour1[id];
}

// A side wears the colour opposite to the other side's only when two humans have their cursors on
// the same fighter. Otherwise it goes back to colouring 1.
void MatchColourSet(int s) {
  if (s < 1 || s > 2) return;
  const int other = 3 - s;
  int16_t& mine = fighter[s].colourSet;
  if (game.humanCount != 2 || game.side[s].selectCursor != game.side[other].selectCursor) {
    mine = 1;
    return;
  }
  mine = fighter[other].colourSet == 1 ? 2 : 1;
}

void UpdateSelect() {
  engine.timeScale = 1.0;
  // While the lock timer runs, every button state is cleared, so a press carried over from the
  // previous screen cannot confirm a fighter.
  game.selectLockTimer -= engine.frameDelta;
  if (game.selectLockTimer <= 0) game.selectLockTimer = 0;
  if (game.selectLockTimer > 0) {
    // Nothing registers during the first moments of the screen.
    for (int p = 1; p <= 2; ++p) {
      for (int b = 1; b <= 6; ++b) player[p].button[b] = 0;
      player[p].anyButton = 0;
      player[p].startButton = 0;
    }
  }
  if (game.selectMusicStarted == 0) {
    game.selectMusicStarted = 1;
    PlayMusic("playerselect.mp3", 1);
  }
  CheckDebugCode();
  // Confirmation is checked before this frame's cursor move, so a fighter is confirmed where the
  // cursor stood when the button was read.
  TryConfirm(1);
  TryConfirm(2);
  MoveCursor(1);
  MoveCursor(2);
  TryJoin(1);
  TryJoin(2);
  // The blink cycle runs on raw frame time from 0 to 300. DrawSelect hides an unconfirmed cursor
  // once the timer passes 200.
  game.selectBlinkTimer += engine.rawFrameDelta;
  if (game.selectBlinkTimer >= 300) game.selectBlinkTimer = 0;

  const bool ready = Ready();
  // The launch timer only counts down while the screen is ready and is not reset here.
  if (ready) game.selectLaunchTimer -= engine.frameDelta;
  if (ready && game.selectLaunchTimer <= 0) {
    ChooseNextOpponent();
    // ChooseNextOpponent may have started the ending, so the versus screen opens only if the state
    // is still select.
    if (game.gameState == kStateSelect) {
      for (int s = 1; s <= 2; ++s)
        if (Human(s)) fighter[s].characterId = game.side[s].selectCursor;
      game.gameState = kStateVersus;
      ResetVersusSlides();
      game.phaseTimer = 0;
    }
  }
  if (game.side[1].entrySlot > 0 || game.side[2].entrySlot > 0) UpdateContinueAndEntry();
}

void DrawCreditCount() {
  if (fyr.freePlay == 1) return;
  char text[24];
  char* end = text;
  // One credit gives " 1 CREDIT" (9 characters). Any other count gives its digits, up to 8 of
  // them, followed by " CREDITS"; for example, 3 gives "3 CREDITS".
  if (game.credits == 1) {
    *end++ = ' ';
    *end++ = '1';
    std::string_view(" CREDIT").copy(end, 7);
    end += 7;
  } else {
    end = std::to_chars(text, text + 8, game.credits).ptr;
    std::string_view(" CREDITS").copy(end, 8);
    end += 8;
  }
  DrawText(51, 31, std::string_view(text, static_cast<size_t>(end - text)), 13, 5, 0.06, 64, 32);
}

void DrawSelect() {
  DrawScreenBox(9);
  for (int id = 1; id <= kRosterSize; ++id) {
    const double x = GridX(id), y = GridY(id);
    // Pose 893 is drawn at every cell first, and each fighter's colouring-1 portrait is drawn over
    // it.
    DrawPinman(893, x, y, 1, 0.5, 0);
    DrawPinman(PortraitPose(id, 1), x, y, 1, 0.5, 0);
  }
  for (int s = 1; s <= 2; ++s) {
    const GameSide& side = game.side[s];
    if (!Human(s) || !InRosterRange(side.selectCursor)) continue;
    if (side.selectConfirmed == 0 && game.selectBlinkTimer > 200) continue;
    DrawPinman(s == 1 ? 894 : 895, GridX(side.selectCursor), GridY(side.selectCursor), 1, 0.5, 0);
  }
  DrawCreditCount();
  for (int s = 1; s <= 2; ++s) {
    if (!Human(s)) continue;
    const int id = RosterIndex(game.side[s].selectCursor);
    const int colours = fighter[s].colourSet;
    // Each hangs from its own top corner: side 2's is mirrored, so the two
    // face each other across the screen.
    DrawPinman(PortraitPose(id, colours), s == 1 ? 24 : 615, 26, s == 1 ? 1 : 0, 1.1, 0);
    const std::string_view name =
        s == 1 ? rosterTables.fighterName[id].View() : rosterTables.fighterNameRight[id].View();
    DrawText(s == 1 ? 2.5 : 25.6, 10.3, name, FighterTextColour(id, colours), FighterOutlineColour(id, colours), 0.08,
             40, 20);
  }
  DrawText(15.4, 2, "SELECT", 13, 5, 0.12, 37, 15);
  DrawText(9.3, 2, "FIGHTER", 13, 5, 0.18, 26, 11);
  DrawTopStatusLines();
}

void ChooseNextOpponent() {
  // The search starts at a random number from 1 to 7, and the next line keeps it from reaching 8.
  int r = static_cast<int>(std::floor(Rnd() * 7)) + 1;
  if (r > 7) r = 7;
  fighter[1].characterId = game.side[1].selectCursor;
  fighter[2].characterId = game.side[2].selectCursor;
  // Fighters whose moves do not exist yet are passed over like beaten ones.
  auto open = [](int id) { return game.beaten[id] == 0 && Playable(id); };
  int chosen = 0;
  // Walks 1..7 with wrapping, starting at r, and takes the first fighter that is neither beaten
  // nor unplayable. Twenty steps cover all seven numbers.
  for (int i = 0; i < 20; ++i) {
    if (open(r)) {
      chosen = r;
      break;
    }
    r = r == 7 ? 1 : r + 1;
  }
  // Numbers 8..12 come into play only when all of 1..7 are closed, and the lowest open one is
  // taken.
  for (int id = 8; chosen == 0 && id <= kRosterSize; ++id)
    if (open(id)) chosen = id;
  if (chosen == 0) {
    StartEnding();
  } else {
    for (int s = 1; s <= 2; ++s) {
      if (fighter[s].controller != 0) continue;
      Fighter& cpu = fighter[s];
      const Fighter& other = fighter[3 - s];
      cpu.characterId = static_cast<int16_t>(chosen);
      cpu.colourSet = 1;
      if (other.characterId == chosen) cpu.colourSet = static_cast<int16_t>(other.colourSet == 2 ? 1 : 2);
    }
  }
  // With nobody left, the ladder and the stage are set to 12 before the ending. Otherwise the
  // chosen opponent's number is also the stage number.
  game.ladderOpponent = static_cast<int16_t>(chosen == 0 ? 12 : chosen);
  game.stageNumber = game.ladderOpponent;
}
