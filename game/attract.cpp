// The attract sequence: the title build-up, the title, demonstration fights
// between computer fighters and the high-score page, with the start prompts
// blinking over them.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "game/books.h"
#include "game/duelstats.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "game/round.h"
#include "game/screens.h"
#include "game/settings.h"

namespace {

constexpr double kDemoEnd = 40000;            // a demo fight's length, ms
constexpr double kDemoAfterKnockOut = 3000;   // how long it goes on after a knock-out
constexpr std::string_view kDebugCode = "ILXKWDCETJTGPCIFKJE";
constexpr std::string_view kTitleLine = "        F L I N T   A N D   F U R Y";
constexpr std::string_view kTournamentLine = "            T O U R N A M E N T    ";
constexpr std::string_view kVersionLine = "                  V 2.2";
constexpr std::string_view kCreditsLine = "A KVO HYPERDECK TEAM PRODUCTION.  EVERY FIGHTER IS A PINMAN.";

// The duel statistics and the books to their files.
void SaveRecords() {
  SaveDuelStats();
  BookSave();
}

bool LogEndsWith(std::string_view code) {
  const std::string_view log = player[1].inputLog.View();
  return log.size() >= code.size() && log.substr(log.size() - code.size()) == code;
}

// Swaps two colour channels of every palette entry but the first.
void SwapChannels(int16_t PaletteEntry::*a, int16_t PaletteEntry::*b) {
  for (int i = 1; i < kPaletteSize; ++i) std::swap(palette[i].*a, palette[i].*b);
}

// A random fighter 1..range whose moves exist: the draw, or the next
// playable one after it (0 when none is).
int PickDemoFighter(int range) {
  if (range < 1) range = 1;
  if (range > kRosterSize) range = kRosterSize;
  int r = static_cast<int>(std::floor(Rnd() * range)) + 1;
  for (int i = 0; i < range; ++i, r = r % range + 1)
    if (Playable(r)) return r;
  for (int id = 1; id <= kRosterSize; ++id)
    if (Playable(id)) return id;
  return 0;
}

void StartDemoFight() {
  SaveRecords();
  SetDemoMode(1);
  const int range = fyr.demoPickRange;
  const int a = PickDemoFighter(range);
  const int b = PickDemoFighter(range);
  int stage = static_cast<int>(std::floor(Rnd() * std::clamp(range, 1, kRosterSize))) + 1;
  stage = std::clamp(stage, 1, kRosterSize);
  if (a == 0 || b == 0) {  // no fighter can play: the title again
    SetPhase("TITLE");
    return;
  }
  fighter[1].characterId = static_cast<int16_t>(a);
  fighter[2].characterId = static_cast<int16_t>(b);
  game.stageNumber = static_cast<int16_t>(stage);
  fighter[1].colourSet = 1;
  fighter[2].colourSet = a == b ? 2 : 1;
  fighter[1].controller = 0;
  fighter[2].controller = 0;
  game.phase = "PLAY";
  StartMatch();
  game.phaseTimer = 0;
  game.gameState = kStateFight;
}

void DrawStartUp() {
  const double t = game.phaseTimer;
  if (t > 10000) return;
  if (t >= 1900) DrawText(10, 10, kTitleLine, t < 2000 ? 15 : 9, t < 2000 ? 9 : 1, 0.06, 64, 32);
  if (t >= 3900) DrawText(10, 13, kTournamentLine, t < 4000 ? 15 : 13, t < 4000 ? 12 : 5, 0.06, 64, 32);
  if (t >= 5000) DrawText(10, 15, kVersionLine, 9, 1, 0.06, 64, 32);
  if (t >= 6000) DrawText(1, 31, kCreditsLine, 10, 1, 0.06, 64, 32);
}

void DrawTitle() {
  const double t = game.phaseTimer;
  DrawPinman(890, 320, 167, 1, std::min(0.002 * t, 0.6), 0);
  DrawPinman(892, 320, 225, 1, std::min(0.05 * t - 50, 0.6), 0);
  DrawPinman(891, 320, 275, 1, std::min(0.02 * t - 50, 0.6), 0);
  if (t >= 4000) DrawText(10, 23, kTournamentLine, 13, 5, 0.06, 64, 32);
  DrawStartPrompt(28);
}

// One row of the high-score page: the name's first three characters, the
// score right-aligned in ten, four blanks and the level.
std::string_view ScoreRow(char (&row)[48], const HighScoreEntry& e) {
  char* out = row;
  const std::string_view name = e.name.View();
  for (int i = 0; i < 3; ++i) *out++ = i < static_cast<int>(name.size()) ? name[i] : ' ';
  *out++ = ' ';
  char digits[32];
  const double score = std::isfinite(e.score) ? e.score : 0;
  const char* end = std::to_chars(digits, digits + sizeof digits, score, std::chars_format::fixed, 0).ptr;
  const int n = std::min(static_cast<int>(end - digits), 16);
  for (int i = n; i < 10; ++i) *out++ = ' ';
  out = std::copy(digits, digits + n, out);
  for (int i = 0; i < 4; ++i) *out++ = ' ';
  out = std::to_chars(out, row + sizeof row, e.level).ptr;
  return std::string_view(row, static_cast<size_t>(out - row));
}

void DrawHighScores() {
  engine.zoomX = engine.zoomY = 1.0;
  DrawPinman(440, 320, 500, 1, 1, 0);
  // The rows sit on a grid of 35 columns by 13.1 rows; single lines are
  // placed on it by giving the text drawing ten times the rows and the row.
  for (int i = 1; i <= 10; ++i) {
    const HighScoreEntry& e = highScores[i];
    const int portrait = InRosterRange(e.fighter) ? PortraitPose(e.fighter, 1) : 4;
    DrawPinman(portrait, 100, 70 + 36.5 * (i - 1), 1, 0.18, 0);
    char row[48];
    DrawText(9, 10 * (2.1 + (i - 1)), ScoreRow(row, e), 10, 2, 0.1, 35, 131);
  }
  DrawText(9, 10 * 1, "HI SCORES       LEVEL", 11, 9, 0.12, 35, 131);
  DrawStartPrompt(30);
}

} // namespace

void CheckDebugCode() {
  if (engine.debugMode != 0 || !LogEndsWith(kDebugCode)) return;
  engine.debugMode = 1;
  PlaySample("select.wav");
  PlaySample("howdidhedothat.wav");
}

void CheckPaletteCodes() {
  if (engine.debugMode != 1) return;
  struct Code {
    std::string_view keys;
    int16_t PaletteEntry::*a;
    int16_t PaletteEntry::*b;
    const char* sample;
  };
  static const Code kCodes[] = {
      {"DLUR3", &PaletteEntry::red, &PaletteEntry::green, "smack3.wav"},
      {"DLUR2", &PaletteEntry::red, &PaletteEntry::blue, "smack2.wav"},
      {"DLUR1", &PaletteEntry::green, &PaletteEntry::blue, "smack4.wav"},
  };
  for (const Code& c : kCodes) {
    if (!LogEndsWith(c.keys)) continue;
    player[1].inputLog.Clear();
    SwapChannels(c.a, c.b);
    PlaySample(c.sample);
  }
}

void UpdateAttract() {
  // During a demo fight the fight update keeps the clock: it runs once a frame.
  if (!(game.gameState == kStateFight && game.phase == "PLAY")) game.phaseTimer += engine.rawFrameDelta;
  if (fyr.freePlay == 1) game.credits = 99;
  game.selectMusicStarted = 0;
  game.versusMusicStarted = 0;
  FinishPendingEntries();
  // A start press with a credit leaves the sequence from any phase.
  for (int s = 1; s <= 2; ++s) {
    if (game.attractMode == 1 && player[s].startButton == 1 && game.credits > 0) {
      SaveRecords();
      StartFromAttract(s);
    }
  }
  if (game.attractMode != 1) return;

  if (game.phase == "STARTUP") {
    if (player[1].anyButton == 1 && game.phaseTimer < 9500) game.phaseTimer = 9500;
    if (game.phaseTimer >= 11000) {
      SaveRecords();
      SetPhase("TITLE");
    }
  }
  if (game.phase == "TITLE" && fyr.statsDemoMode == 1) game.phaseTimer = 10001;
  // A knock-out ends a demo fight 3 s later, as if its time were up: nobody
  // watches a fighter lying on the floor, nor counts his time as fought.
  // (The fight clock is reset by the knock-out, so the mark goes by the round
  // being decided.)
  const bool demoFight = game.phase == "PLAY" && game.gameState == kStateFight && game.demoMode == 1;
  if (demoFight && fight.roundWinner != 0 && game.phaseTimer < kDemoEnd - kDemoAfterKnockOut)
    game.phaseTimer = kDemoEnd - kDemoAfterKnockOut;
  if (game.phase == "PLAY" && fyr.statsDemoMode == 1 && game.phaseTimer >= 10000 &&
      game.phaseTimer < kDemoEnd - kDemoAfterKnockOut)
    game.phaseTimer = kDemoEnd;
  if (game.phase == "TITLE" && game.phaseTimer >= 10000) {
    SetPhase("START PLAY");
    SaveRecords();
  }
  if (game.phase == "START PLAY") StartDemoFight();
  if (game.phase == "HIGHSCORES" && (game.phaseTimer >= 7000 || fyr.statsDemoMode == 1)) {
    SaveRecords();
    SetPhase("TITLE");
    if (kvo.musicOn == 1) StopMusic();
  }
  CheckDebugCode();
  CheckPaletteCodes();
}

void DrawStartPrompt(double row) {
  if (game.promptBlinkTimer < 500) return;
  std::string_view text = "   P U S H    P 1   OR   P 2    S T A R T";
  if (game.credits == 0) text = "           I N S E R T    C O I N";
  if (game.credits == 1) text = "         P U S H    P 1   S T A R T";
  DrawText(10, row, text, 11, 9, 0.06, 64, 32);
}

// The prompt's blink runs with the attract sequence's drawing, which follows
// the game update every frame: the update keeps it (RenderGame only reads).
void AdvanceAttractClocks() {
  game.promptBlinkTimer += engine.rawFrameDelta;
  if (game.promptBlinkTimer >= 1000) game.promptBlinkTimer = 0;
}

void DrawAttract() {
  const std::string_view phase = game.phase.View();
  if (phase == "STARTUP") DrawStartUp();
  if (phase == "TITLE") DrawTitle();
  if (phase == "PLAY") DrawStartPrompt(16);
  if (phase == "HIGHSCORES") DrawHighScores();
}

void StartFromAttract(int s) {
  if (s < 1 || s > 2 || !SpendCredit()) return;
  BookGameStarted();
  FinishPendingEntries();
  fighter[1].score = 0;
  fighter[2].score = 0;
  game.selectLockTimer = 2000;
  game.gameState = kStateSelect;
  SetDemoMode(0);
  game.phase.Clear();
  fighter[1].controller = 0;
  fighter[2].controller = 0;
  fighter[s].controller = static_cast<int16_t>(s);
  game.humanCount = 1;
  game.phaseTimer = 0;
  game.stageNumber = 1;
  game.attractMode = 0;
  game.side[1].selectCursor = 1;
  game.side[2].selectCursor = 2;
  game.side[1].selectConfirmed = 0;
  game.side[2].selectConfirmed = 0;
  game.selectLaunchTimer = 2000;
  ClearBeaten();  // a new ladder run
  fighter[1].colourSet = 1;
  fighter[2].colourSet = 1;
  PlaySample("start.wav");
}
