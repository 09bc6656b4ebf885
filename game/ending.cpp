// The ending: the winning fighter's story typed out in two parts, the
// credits texts and the parade of fighters, then back to the high-score page.
#include <cmath>

#include "engine/engine.h"
#include "engine/pinman.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "game/fight_draw.h"
#include "fight/fight_update.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "game/screens.h"

namespace {

constexpr double kCharacterInterval = 120;
// The story's rows: row 7 of 26 puts its three lines between y 129 and 181 of
// the 480-unit canvas, above the heads of the fighters standing on the last
// stage, with room between the lines for their outlines.
constexpr int kStoryRows = 26;

// Three lines joined by "#", each centred on the story grid with leading blanks.
template <typename LineOf>
void SetStoryLines(LineOf lineOf) {
  FixedText<160>& text = game.storyText;
  text.Clear();
  for (int line = 1; line <= 3; ++line) {
    const std::string_view words = lineOf(line);
    const int pad = words.empty() ? 0 : (kStoryColumns - static_cast<int>(words.size())) / 2;
    for (int i = 0; i < pad; ++i) text.Append(" ");
    text.Append(words);
    if (line < 3) text.Append("#");
  }
  game.storyShown = 1;
  game.storyCharTimer = kCharacterInterval;
}

void SetStoryPart(int part) {
  SetStoryLines([part](int line) { return EndingStoryLine(game.endingFighter, part, line); });
}

void SetCreditsText(int number) {
  SetStoryLines([number](int line) { return CreditsLine(number, line); });
}

void ClearStory() { game.storyText.Clear(); }

// One step of the timeline: in `from`, once phaseTimer passes `at`, do the
// action and go on to `to`.
struct TimelineStep {
  const char* from;
  double at;
  bool strictlyAbove;
  void (*action)();
  const char* to;
};

const TimelineStep kTimeline[] = {
    {"", 5000, false, [] { SetStoryPart(1); }, "PART1"},
    {"PART1", 25000, false, ClearStory, "PART2"},
    {"PART2", 26000, false, [] { SetStoryPart(2); }, "PART3"},
    {"PART3", 60000, true, [] { SetCreditsText(1); }, "CREDIT1"},
    {"CREDIT1", 65000, false, ClearStory, "CREDIT2"},
    {"CREDIT2", 67000, true, [] { SetCreditsText(2); }, "CREDIT3"},
    {"CREDIT3", 72000, false, ClearStory, "CREDIT4"},
    {"CREDIT4", 74000, true, [] { SetCreditsText(3); }, "CREDIT5"},
    {"CREDIT5", 84000, false, ClearStory, "CREDIT6"},
    {"CREDIT6", 86000, true, [] { SetCreditsText(4); }, "CREDIT7"},
    {"CREDIT7", 93000, false, ClearStory, "CREDIT8"},
};

void ReturnToAttract() {
  game.phase = "HIGHSCORES";
  game.phaseTimer = 0;
  game.attractMode = 1;
  SetDemoMode(1);
  game.gameState = kStateNone;
  ClearBeaten();
}

// The credits parade: from 62 s a new fighter every 1 to 2 s walks in from
// the right, in roster order.
void UpdateParade() {
  const double t = game.phaseTimer;
  if (t < 62000 || t > 80000 || game.paradeCount >= kRosterSize || t < game.paradeNext) return;
  const int i = game.paradeCount++;
  game.paradeFighter[i] = static_cast<int16_t>(i + 1);
  game.paradeStart[i] = t;
  game.paradeNext = t + 1000 + 1000 * Rnd();
}

void DrawParade() {
  const double t = game.phaseTimer;
  if (t < 62000 || t > 80000) return;
  const double y = game.storyOffset - 330;
  for (int i = 0; i < game.paradeCount && i < kRosterSize; ++i) {
    const int id = RosterIndex(game.paradeFighter[i]);
    const double x = 720 - 0.08 * (t - game.paradeStart[i]);
    if (x < -120) continue;
    DrawPinman(PortraitPose(id, 1), x, y, 1, 0.5, 0);
    // The name under the portrait, on the 64 x 32 grid.
    const std::string_view name = rosterTables.fighterName[id].View();
    const double column = (x + 40) / 10.0 + 1 - name.size() / 2.0;  // under the portrait's middle
    DrawText(column, (y + 110) / 15.0, name, FighterTextColour(id, 1), FighterOutlineColour(id, 1), 0.06, 64, 32);
  }
}

} // namespace

void StartEnding() {
  game.gameState = kStateEnding;
  game.phaseTimer = 0;
  PlayMusic("end.mp3", 0);
  const int hero = fighter[2].controller != 0 ? 2 : 1;
  const int other = 3 - hero;
  game.endingFighter = static_cast<int16_t>(RosterIndex(fighter[hero].characterId));
  fighter[other].characterId = 12;
  EnterContinue(hero);
  GameSide& side = game.side[hero];
  side.entryMode = 2;
  GameSide& rival = game.side[other];
  if (rival.entrySlot > 0 && rival.entryMode == 1) {
    rival.entryMode = 2;
    rival.entryTimer = 0;
    rival.entryName = "A";
    rival.statusLine.Clear();
  }
  game.phase.Clear();
  game.storyText.Clear();
  game.storyShown = 1;
  game.storyCharTimer = 0;
  game.storyOffset = 0;
  game.paradeCount = 0;
  game.paradeNext = 0;
}

void UpdateEnding() {
  game.phaseTimer += engine.rawFrameDelta;
  game.attractMode = 0;
  UpdateCamera();
  fight.viewX = fight.cameraX;
  fight.viewY = fight.cameraY;
  for (const TimelineStep& step : kTimeline) {
    if (!(game.phase == step.from)) continue;
    if (step.strictlyAbove ? game.phaseTimer > step.at : game.phaseTimer >= step.at) {
      step.action();
      game.phase = step.to;
    }
    break;
  }
  UpdateParade();
  if (game.phase == "CREDIT8" && game.phaseTimer >= 95000) {
    ReturnToAttract();
    return;
  }
  UpdateContinueAndEntry();
}

// The typewriter and the scroll run with the ending's drawing, which follows
// the game update every frame: the update keeps them (RenderGame only reads).
void AdvanceEndingClocks() {
  const double t = game.phaseTimer;
  const double raw = engine.rawFrameDelta;
  if (game.storyText.length > 0) {
    game.storyCharTimer -= raw;
    if (game.storyCharTimer <= 0) {
      game.storyCharTimer += kCharacterInterval;
      if (game.storyShown < game.storyText.length) ++game.storyShown;
    }
  }
  if (t >= 51000 && t < 60000) game.storyOffset -= 0.0015 * raw;
  if (t >= 60000 && t < 61000) game.storyOffset = 600;
}

void DrawEnding() {
  const double t = game.phaseTimer;
  if (t < 50000) DrawStageAndFighters();
  if (game.storyText.length > 0) {
    const int shown = game.storyShown < game.storyText.length ? game.storyShown : game.storyText.length;
    const double row = t < 60000 ? game.storyOffset + 7 : 7;
    const int id = RosterIndex(game.endingFighter);
    DrawText(0, row, game.storyText.View().substr(0, static_cast<size_t>(shown > 0 ? shown : 0)),
             FighterTextColour(id, 1), FighterOutlineColour(id, 1), 0.08, kStoryColumns, kStoryRows);
  }
  DrawParade();
  DrawTopStatusLines();
}
