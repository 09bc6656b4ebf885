// The continue countdown, name entry and game over of each side, the
// continue / game-over screen, and joining a running game.
#include <charconv>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pinman.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "game/books.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "game/screens.h"
#include "game/settings.h"

namespace {

// The letter cycle of name entry: A..Z, a blank, and "?" (the end mark).
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ?";
constexpr int kMaxNameLength = 4;  // three letters and the end mark

int LetterIndex(char c) {
  const size_t i = kLetters.find(c);
  return i == std::string_view::npos ? 0 : static_cast<int>(i);
}

char LastCharacter(const FixedText<8>& text) { return text.length > 0 ? text.text[text.length - 1] : 'A'; }

void SetLastCharacter(FixedText<8>& text, char c) {
  if (text.length == 0) text.Append(std::string_view(&c, 1));
  else text.text[text.length - 1] = c;
}

// statusLine = prefix followed by a number.
void StatusWithNumber(GameSide& side, std::string_view prefix, int number) {
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  side.statusLine = prefix;
  side.statusLine.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void EndNameEntry(GameSide& side) {
  side.statusLine.Clear();
  side.entryMode = 3;
  side.entryTimer = 0;
}

void StartNameEntry(GameSide& side) {
  side.statusLine.Clear();
  side.entryMode = 2;
  side.entryTimer = 0;
  side.entryName = "A";
}

bool FirstPressOfAnyButton(const PlayerInput& in) {
  for (int b = 1; b <= 6; ++b)
    if (in.button[b] == 1) return true;
  return false;
}

// The side presses start with a credit: it plays again from fighter select,
// with its score and the run's progress as they were.
void ContinueGame(int s) {
  GameSide& side = game.side[s];
  SpendCredit();
  BookContinue();
  game.side[1].selectConfirmed = 0;
  game.side[2].selectConfirmed = 0;
  game.selectLaunchTimer = 2000;
  game.selectLockTimer = 2000;
  game.gameState = kStateSelect;
  game.attractMode = 0;
  fighter[s].controller = side.entrySlot;
  // While the computer played the side's fighter it scored for itself.
  fighter[s].score = static_cast<int32_t>(side.finalScore);
  side.entrySlot = 0;
  side.entryMode = 0;
  side.statusLine.Clear();
  for (int t = 1; t <= 2; ++t) game.side[t].selectCursor = fighter[t].characterId;
  RecountHumans();
  if (game.humanCount == 2) MatchColourSet(s);
}

void RunCountdown(int s) {
  GameSide& side = game.side[s];
  if (game.credits == 0) StatusWithNumber(side, "INSERT COIN ", side.continueCount);
  else StatusWithNumber(side, "CONTINUE ", side.continueCount);
  side.entryTimer += engine.rawFrameDelta;
  if (side.entryTimer >= 2000) {
    side.entryTimer = 0;
    side.continueCount = static_cast<int16_t>(side.continueCount - 1);
    if (game.gameState == kStateContinue) PlaySample("swipe3.wav");
  }
  if (side.continueCount < 0) {
    // The score and fighter of the lost game were kept when it was lost.
    StartNameEntry(side);
    return;
  }
  if (FirstPressOfAnyButton(player[s]) && side.continueCount > 0)
    side.continueCount = static_cast<int16_t>(side.continueCount - 1);
  if (player[s].startButton == 1 && game.credits > 0) ContinueGame(s);
}

void RunNameEntry(int s) {
  GameSide& side = game.side[s];
  side.entryTimer += engine.rawFrameDelta;
  if (side.entryTimer >= 15000) {
    EndNameEntry(side);
    return;
  }
  const PlayerInput& in = player[s];
  const char before = LastCharacter(side.entryName);
  char letter = before;
  if (in.stickY == -1 || in.stickX == 1) {
    letter = NextEntryLetter(letter);
    side.entryTimer = 0;
  }
  if (in.stickY == 1 || in.stickX == -1) {
    letter = PreviousEntryLetter(letter);
    side.entryTimer = 0;
  }
  if (side.entryName.length >= kMaxNameLength) letter = '?';
  if (letter != before || side.entryName.length == 0) {
    SetLastCharacter(side.entryName, letter);
    game.entryBlinkTimer = 0;
  }
  if (in.button[4] == 1 || in.button[5] == 1 || in.button[6] == 1) {
    side.entryTimer = 0;
    if (letter == '?' || side.entryName.length >= kMaxNameLength) {
      EndNameEntry(side);
      return;
    }
    // The cursor moves on: a repeat of the letter, or the end mark after three.
    const char next = side.entryName.length < 3 ? letter : '?';
    side.entryName.Append(std::string_view(&next, 1));
    game.entryBlinkTimer = 0;
  }
  side.statusLine = "NAME  ";
  side.statusLine.Append(side.entryName.View());
  if (game.entryBlinkTimer > 300) side.statusLine.text[side.statusLine.length - 1] = ' ';
}

void RunGameOver(int s) {
  GameSide& side = game.side[s];
  InsertHighScore(s);
  side.entryTimer += engine.rawFrameDelta;
  side.statusLine = "GAME OVER";
  if (side.entryTimer >= 4000) {
    side.entryMode = 0;
    side.entrySlot = 0;
    side.statusLine.Clear();
  }
}

// A status line on the top row: side 1 left, side 2 right-aligned in 16.
void DrawStatusLine(int s, double x1, double x2, double row, double scale, int columns, int rows) {
  const GameSide& side = game.side[s];
  if (fighter[s].controller != 0 || side.entrySlot <= 0) return;
  std::string_view text = side.statusLine.View();
  if (s == 1) {
    DrawText(x1, row, text, 11, 9, scale, columns, rows);
    return;
  }
  if (text.size() > 16) text = text.substr(text.size() - 16);
  char aligned[16];
  const size_t pad = 16 - text.size();
  for (size_t i = 0; i < pad; ++i) aligned[i] = ' ';
  text.copy(aligned + pad, text.size());
  DrawText(x2, row, std::string_view(aligned, 16), 11, 9, scale, columns, rows);
}

} // namespace

char NextEntryLetter(char c) { return kLetters[(LetterIndex(c) + 1) % kLetters.size()]; }
char PreviousEntryLetter(char c) {
  return kLetters[(LetterIndex(c) + kLetters.size() - 1) % kLetters.size()];
}

void EnterContinue(int s) {
  if (s < 1 || s > 2) return;
  GameSide& side = game.side[s];
  Fighter& f = fighter[s];
  side.entrySlot = f.controller != 0 ? f.controller : static_cast<int16_t>(s);
  side.entryMode = 1;
  side.entryTimer = 0;
  side.continueCount = 9;
  side.entryName = "A";
  side.finalScore = f.score;
  side.finalFighter = f.characterId;
  f.controller = 0;
}

void UpdateContinueAndEntry() {
  if (fyr.freePlay == 1) game.credits = 99;
  game.entryBlinkTimer += engine.rawFrameDelta;
  if (game.entryBlinkTimer >= 500) game.entryBlinkTimer = 0;
  for (int s = 1; s <= 2; ++s) {
    if (game.side[s].entrySlot <= 0) continue;
    switch (game.side[s].entryMode) {
      case 1: RunCountdown(s); break;
      case 2: RunNameEntry(s); break;
      case 3: RunGameOver(s); break;
      default: break;
    }
  }
}

void FinishPendingEntries() {
  for (int s = 1; s <= 2; ++s) {
    GameSide& side = game.side[s];
    if (side.entrySlot <= 0) continue;
    if (side.entryMode == 1 || side.entryMode == 2) InsertHighScore(s);
    side.entrySlot = 0;
    side.entryMode = 0;
    side.statusLine.Clear();
  }
}

void UpdateGameOverState() {
  UpdateContinueAndEntry();
  for (int s = 1; s <= 2; ++s)
    if (fighter[s].controller == 0 && game.side[s].entrySlot == 0 && game.humanCount > 0 &&
        player[s].startButton == 1)
      JoinGame(s);
  if (game.side[1].entrySlot == 0 && game.side[2].entrySlot == 0 && game.gameState == kStateContinue) {
    ReturnToTitle();
  }
  game.selectMusicStarted = 0;
  game.versusMusicStarted = 0;
}

namespace {

// Under a side's top-row status line while it enters its name: what the
// keys do, small (side 2's right-aligned like its line).
void DrawTopEntryHint(int s) {
  const GameSide& side = game.side[s];
  if (fighter[s].controller != 0 || side.entrySlot <= 0 || side.entryMode != 2) return;
  constexpr std::string_view kHint = "UP DOWN LETTER  4 5 6 OK";
  const double column = s == 1 ? 5.7 : 43 + 16 - static_cast<double>(kHint.size());
  DrawText(column, 1.8, kHint, 10, 1, 0.05, 64, 32);
}

// The big countdown digit of the continue screen.
void DrawCountdownDigit(int count) {
  if (count < 0 || count > 9) return;
  const char digit = static_cast<char>('0' + count);
  DrawText(2.6, 2.4, std::string_view(&digit, 1), 11, 9, 0.6, 12, 8);
}

} // namespace

void DrawTopStatusLines() {
  for (int s = 1; s <= 2; ++s) {
    DrawStatusLine(s, 5.7, 43, 0.5, 0.06, 64, 32);
    DrawTopEntryHint(s);
  }
}

// The continue screen: the side's portrait on the right, mirrored so that it
// hangs from its top right corner and looks into the screen; on the left a
// heading, the countdown large, the side's status line and what the keys do.
void DrawContinueScreen() {
  const int shown = game.side[2].entrySlot > 0 ? 2 : 1;
  const Fighter& f = fighter[shown];
  DrawPinman(PortraitPose(f.characterId, f.colourSet), 600, 67, 0, 1.7, 0);
  if (game.side[1].entrySlot > 0 && game.side[2].entrySlot > 0) {
    DrawTopStatusLines();
  } else {
    for (int s = 1; s <= 2; ++s) DrawStatusLine(s, 4, 20.5, 12, 0.08, 40, 20);
    const GameSide& side = game.side[shown];
    // Headings on a 24 x 12 grid at 0.18, hints on the 64 x 32 grid.
    auto heading = [](std::string_view text) { DrawText(1, 1.3, text, 13, 5, 0.18, 24, 12); };
    auto hint = [](double row, std::string_view text) { DrawText(4, row, text, 10, 1, 0.06, 64, 32); };
    switch (side.entryMode) {
      case 1:
        heading("CONTINUE ?");
        DrawCountdownDigit(side.continueCount);
        if (game.credits > 0 || fyr.freePlay == 1) {
          hint(23, "PRESS START TO FIGHT ON");
        } else {
          hint(23, "INSERT A COIN, THEN START");
        }
        hint(25, "A BUTTON COUNTS DOWN");
        break;
      case 2:
        heading("YOUR NAME");
        hint(23, "UP OR DOWN  CHANGES THE LETTER");
        hint(25, "BUTTON 4 5 6  ENTERS IT");
        hint(27, "ENTER ?  TO END THE NAME");
        break;
      default:  // game over: the status line says it
        break;
    }
  }
  DrawCreditCount();
}

void JoinGame(int s) {
  if (s < 1 || s > 2 || game.credits <= 0) return;
  int other = 3 - s;
  GameSide& me = game.side[s];
  GameSide& them = game.side[other];
  game.selectLockTimer = 2000;
  game.gameState = kStateSelect;
  SetDemoMode(0);
  game.phase.Clear();
  Fighter& mine = fighter[s];
  const Fighter& theirs = fighter[other];
  mine.controller = static_cast<int16_t>(s);
  if (theirs.controller != 0) them.selectCursor = theirs.characterId;
  me.selectCursor = 1;
  if (mine.colourSet == theirs.colourSet && them.selectCursor == 1 && theirs.controller != 0)
    mine.colourSet = static_cast<int16_t>(mine.colourSet == 1 ? 2 : 1);
  mine.score = 0;
  if (SpendCredit()) BookPlayerJoined();
  game.phaseTimer = 0;
  game.attractMode = 0;
  game.side[1].selectConfirmed = 0;
  game.side[2].selectConfirmed = 0;
  game.selectLaunchTimer = 2000;
  engine.timeScale = 1.0;
  fight.hitFreeze = 0;
  RecountHumans();
  PlaySample("start.wav");
}
