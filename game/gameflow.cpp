/*
 * Runs the arcade game's top-level flow. Start-up reads settings, high scores, data, sprites,
 * statistics and move sets. Each frame then handles the service menu, coins and the screens the
 * game state selects, then draws them, and the game's part of the trace is written from here.
 * Screens are reached through screenHandlers, a table of function pointers that starts with the
 * default screens and that ResetGameState restores. SetDemoMode, SetPhase and ReturnToTitle are
 * the shared ways to change mode and phase. SyncEnginePolicy copies the flow's state into the
 * engine's time scale, fixed step and music quietness.
 */
#include "game/gameflow.h"

#include <charconv>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/pinman.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "engine/trace.h"
#include "game/fight_draw.h"
#include "fight/fight_update.h"
#include "fight/fighter.h"
#include "fighters/moveset.h"
#include "fighters/roster.h"
#include "game/books.h"
#include "game/duelstats.h"
#include "game/game_state.h"
#include "game/quickfight.h"
#include "game/highscores.h"
#include "game/roster.h"
#include "game/screens.h"
#include "game/service.h"
#include "game/settings.h"

// The single flow record; the game-state buffer saves and restores it whole.
GameFlow game;
ScreenHandlers screenHandlers = DefaultScreenHandlers();

// Aggregate initialisation is positional, so the order must match ScreenHandlers' members: six
// update functions, then six drawing functions. updateGameOver receives UpdateGameOverState, and
// drawContinue receives DrawContinueScreen.
ScreenHandlers DefaultScreenHandlers() {
  return ScreenHandlers{UpdateAttract, UpdateSelect, UpdateVersus,   UpdateFight,        UpdateGameOverState,
                        UpdateEnding,  DrawAttract,  DrawSelect,     DrawVersus,         DrawFightScene,
                        DrawContinueScreen, DrawEnding};
}

namespace {

// Start-up values of the game flow (the settings are read separately).
void SetStartUpState() {
  // Resets every flow field before the explicit start-up values below. SetDemoMode(1) then books a
  // game over only if the reset record's demoMode is 0.
  game = GameFlow{};
  ResetFightState();
  engine.debugMode = 0;
  for (int s = 1; s <= 2; ++s) {
    GameSide& side = game.side[s];
    side.entrySlot = 0;
    side.entryMode = 0;
    side.entryName.Clear();
    // Each side starts with 9 continues and fighter number equal to its side, so side 1 gets
    // fighter 1 and side 2 gets fighter 2.
    side.continueCount = 9;
    side.entryTimer = 0;
    fighter[s].controller = 0;
    fighter[s].characterId = static_cast<int16_t>(s);
    fighter[s].score = 0;
  }
  game.attractMode = 1;
  game.phase = "STARTUP";
  game.phaseTimer = 0;
  game.stageNumber = 1;
  game.ladderOpponent = 1;
  SetDemoMode(1);
  game.demoCount = 0;
  // Index 0 of playable is unused; a roster id counts as playable only when BuiltFighter returns a
  // fighter for it.
  for (int id = 1; id <= kRosterSize; ++id) game.playable[id] = BuiltFighter(id) != nullptr ? 1 : 0;
}

} // namespace

// Defaults are set first, then start-up values, then the configuration file overrides them. Only
// data, sprite and move-set failures stop start-up, each returning false with error set; the other
// loads continue. On success, error is cleared.
bool InitGameFlow(std::string& error) {
  SetGameDefaults();
  SetStartUpState();
  LoadGameConfig("fyr.conf");
  // Clamps the configured credits into 0..99: a setting of 150 gives 99, and -3 gives 0.
  game.credits = fyr.credit < 0 ? 0 : fyr.credit > 99 ? 99 : fyr.credit;
  SetDefaultHighScores();
  LoadHighScores();
  // The fighter records start with defence 0 and block defence 1.0 (set by
  // the fight engine's start-up); the sides' fighters are 1 and 2.
  BuildRosterTables();
  PreloadSamples();  // the fighters' own, now on the list
  if (!LoadPinmanData("fyr.data", error)) return false;
  SetSpriteSheetNames();
  if (!LoadSpriteSheets(error)) return false;
  ClearDuelStats();
  LoadDuelStats();
  ClearBooks();
  LoadBooks();
  char moveError[160] = "";
  // The move sets report into a fixed 160-character buffer, which is copied into error on failure.
  if (!InitMoveSets(moveError, sizeof moveError)) {
    error = moveError;
    return false;
  }
  // Runs last, so the engine's policy reflects the configuration just loaded.
  SyncEnginePolicy();
  error.clear();
  return true;
}

void ShutDownGameFlow() {
  SaveDuelStats();
  SaveBooks();
}

// At 99, the count first becomes 100, then drops back to 99. The sound and the coin book still
// happen when the count is full.
void AddCredit() {
  game.credits = static_cast<int16_t>(game.credits + 1);
  if (game.credits > 98) game.credits = 99;
  PlaySample("credit.wav");
  BookCoin();
}

// Leaves everything unchanged and returns false when no credit is left. Setting both players'
// start and any buttons to 2 means later tests for the value 1, such as the join check after a
// fight frame, do not see the press that paid.
bool SpendCredit() {
  if (game.credits <= 0) return false;
  game.credits = static_cast<int16_t>(game.credits - 1);
  BookCreditPlayed();
  for (int p = 1; p <= 2; ++p) {
    player[p].startButton = 2;
    player[p].anyButton = 2;
  }
  return true;
}

// Gives 0, 1 or 2 from the two sides' controllers.
void RecountHumans() {
  game.humanCount = static_cast<int16_t>((fighter[1].controller != 0) + (fighter[2].controller != 0));
}

void UpdateGame() {
  // The service menu (F2 in the attract sequence) owns the cabinet while open.
  WatchServiceKey();
  // While the menu is open, no coin, screen or clock updates run. The policy is still synced so
  // the menu's changes reach the engine.
  if (service.active == 1) {
    UpdateServiceMenu();
    SyncEnginePolicy();
    return;
  }
  FillFightSettings();
  // The two coin buttons are checked separately, so two coins in one frame add two credits.
  if (player[1].coinButton == 1) AddCredit();
  if (player[2].coinButton == 1) AddCredit();
  // Each test sees the state an earlier handler of this frame has entered.
  if (game.attractMode == 1) screenHandlers.updateAttract();
  if (game.gameState == kStateSelect) screenHandlers.updateSelect();
  if (game.gameState == kStateVersus) screenHandlers.updateVersus();
  if (game.gameState == kStateFight) screenHandlers.updateFight();
  if (game.gameState == kStateContinue) screenHandlers.updateGameOver();
  if (game.gameState == kStateEnding) screenHandlers.updateEnding();
  // Runs after the screen updates so the policy matches the state they left.
  SyncEnginePolicy();
  // The clocks of the screens that run with their drawing, for the screens
  // RenderGame is about to draw: the drawing itself changes nothing.
  if (game.attractMode == 1) AdvanceAttractClocks();
  if (game.gameState == kStateVersus) AdvanceVersusClock();
  if (game.gameState == kStateEnding) AdvanceEndingClocks();
}

void RenderGame() {
  ClearCanvas();
  if (service.active == 1) {
    DrawServiceMenu();
    return;
  }
  if (game.attractMode == 1) screenHandlers.drawAttract();
  if (game.gameState == kStateSelect) screenHandlers.drawSelect();
  if (game.gameState == kStateVersus) screenHandlers.drawVersus();
  // The fight is not drawn while the statistics demo mode is 1.
  if (game.gameState == kStateFight && fyr.statsDemoMode != 1) screenHandlers.drawFight();
  if (game.gameState == kStateContinue) screenHandlers.drawContinue();
  if (game.gameState == kStateEnding) screenHandlers.drawEnding();
  if (kvo.drawFps == 1) {
    char text[32] = " ";
    // The number is written after the leading space, then " FPS" is appended: 60 becomes " 60
    // FPS", 7 characters. At most 1 + 19 + 4 characters are used, within the 32-character buffer.
    auto end = std::to_chars(text + 1, text + 20, engine.framesPerSecond).ptr;
    std::string_view suffix = " FPS";
    suffix.copy(end, suffix.size());
    DrawText(2, 31, std::string_view(text, static_cast<size_t>(end - text) + suffix.size()), 13, 15, 0.06, 64, 32);
  }
}

// Repeats the start-up without reading any file. Settings, roster tables, high scores, statistics,
// books, screen table, quick fight, service menu and move sets all return to their built-in state.
void ResetGameState() {
  SetGameDefaults();
  SetStartUpState();
  BuildRosterTables();
  SetDefaultHighScores();
  ForgetLastHighScoreSave();
  ClearDuelStats();
  ClearBooks();
  screenHandlers = DefaultScreenHandlers();
  ResetQuickFight();
  service = ServiceMenu{};
  char moveError[160];
  InitMoveSets(moveError, sizeof moveError);
  SyncEnginePolicy();
}

// The time scale applies only during a fight. A statistics demo at 50 frames per second fixes the
// step at 20 ms; otherwise the step is 0. Music is quiet in the demo unless demoMusic is set.
void SyncEnginePolicy() {
  engine.applyTimeScale = game.gameState == kStateFight ? 1 : 0;
  engine.useTrueSpeed = fyr.useTrueSpeed;
  engine.fixedStepMs = fyr.statsDemoMode == 1 && fyr.statsDemoFps > 0 ? 1000.0 / fyr.statsDemoFps : 0;
  sound.musicQuiet = game.demoMode == 1 && fyr.demoMusic == 0 ? 1 : 0;
}

// A game over is booked only on the change from 0 to 1, so repeated calls with 1 book nothing.
void SetDemoMode(int16_t on) {
  if (on == 1 && game.demoMode == 0) BookGameOver();
  game.demoMode = on;
  SyncEnginePolicy();
}

void SetPhase(const char* word) {
  game.phase = word;
  game.phaseTimer = 0;
}

// Clears ids 1 to kRosterSize; index 0 is left as it is.
void ClearBeaten() {
  for (int i = 1; i <= kRosterSize; ++i) game.beaten[i] = 0;
}

void ReturnToTitle() {
  game.gameState = kStateNone;
  SetPhase("TITLE");
  game.attractMode = 1;
  SetDemoMode(1);
  StopMusic();
  ClearBeaten();
}

// Also installs the state hooks and the fight hooks, so this call alone connects the whole game to
// the engine.
void InstallGameHooks() {
  gameHooks.startUp = InitGameFlow;
  gameHooks.update = UpdateGame;
  gameHooks.render = RenderGame;
  gameHooks.shutDown = ShutDownGameFlow;
  gameHooks.trace = TraceGameSection;
  gameHooks.settingsText = GameSettingsText;
  gameHooks.parseOption = ParseGameOption;
  gameHooks.usage = kGameOptionsUsage;
  gameHooks.applyOptions = ApplyGameOptions;
  gameHooks.runCommand = RunGameCommand;
  InstallStateHooks();
  InstallFightHooks();
}

namespace {

// Writes one object per side that mixes the fighter's fields with the side's fields.
void TraceSide(JsonOut& out, const char* name, const GameSide& s, const Fighter& f) {
  out.BeginObject(name);
  out.Field("controller", f.controller);
  out.Field("score", f.score);
  out.Field("characterId", f.characterId);
  out.Field("colourSet", f.colourSet);
  out.Field("roundsWon", s.roundsWon);
  out.Field("selectCursor", s.selectCursor);
  out.Field("selectConfirmed", s.selectConfirmed);
  out.Field("entrySlot", s.entrySlot);
  out.Field("entryMode", s.entryMode);
  out.Field("continueCount", s.continueCount);
  out.Field("entryTimer", s.entryTimer);
  out.Field("entryName", s.entryName.View());
  out.Field("statusLine", s.statusLine.View());
  out.Field("finalScore", s.finalScore);
  out.Field("finalFighter", s.finalFighter);
  out.EndObject();
}

// views holds kRosterSize + 1 entries, so last - first + 1 must not exceed that. The calls below
// use 0..kRosterSize, which fills it exactly.
template <int N>
void TraceTexts(JsonOut& out, const char* name, const FixedText<N>* texts, int first, int last) {
  std::string_view views[kRosterSize + 1];
  int count = 0;
  for (int i = first; i <= last; ++i) views[count++] = texts[i].View();
  out.Array(name, views, count);
}

void TraceSettings(JsonOut& out) {
  out.Field("difficulty", fyr.difficulty);
  out.Field("maxGameTimer", fyr.maxGameTimer);
  out.Field("maxTimeUnitLength", fyr.maxTimeUnitLength);
  out.Field("maxRoundsToWin", fyr.maxRoundsToWin);
  out.Field("credit", fyr.credit);
  out.Field("drawTrueStage", fyr.drawTrueStage);
  out.Field("drawWhammys", fyr.drawWhammys);
  out.Field("duelrec", fyr.duelrec);
  out.Field("cameraWallLimit", fyr.cameraWallLimit);
  out.Field("playerDistance", fyr.playerDistance);
  out.Field("playerStartDistance", fyr.playerStartDistance);
  out.Field("demoMusic", fyr.demoMusic);
  out.Field("balanceStun", fyr.balanceStun);
  out.Field("balanceGrab", fyr.balanceGrab);
  out.Field("recoverTime", fyr.recoverTime);
  out.Field("comHandicap", fyr.comHandicap);
  out.Field("humanHandicap", fyr.humanHandicap);
  out.Field("comAddHandicap", fyr.comAddHandicap);
  out.Field("escapeLevel", fyr.escapeLevel);
  out.Field("demoPickRange", fyr.demoPickRange);
  out.Field("maxAirHits", fyr.maxAirHits);
  out.Field("maxNumbTime", fyr.maxNumbTime);
  out.Field("sanopekBossSpeed", fyr.sanopekBossSpeed);
  out.Field("bloodOn", fyr.bloodOn);
  out.Field("airDamageOn", fyr.airDamageOn);
  out.Field("bloodAmount", fyr.bloodAmount);
  out.Field("useTrueSpeed", fyr.useTrueSpeed);
  out.Field("freePlay", fyr.freePlay);
  out.Field("statsDemoMode", fyr.statsDemoMode);
  out.Field("statsDemoFps", fyr.statsDemoFps);
}

// Sums rows and columns 1 to kRosterSize; row and column 0 are left out.
double TableTotal(const double (&table)[kRosterSize + 1][kRosterSize + 1]) {
  double total = 0;
  for (int i = 1; i <= kRosterSize; ++i)
    for (int j = 1; j <= kRosterSize; ++j) total += table[i][j];
  return total;
}

} // namespace

// The service section comes first, and only while the menu is open. Flow fields, both sides,
// settings, roster tables, high scores, statistics and the fight section follow. Roster colour
// arrays start at index 1, and the roster texts at index 0.
void TraceGameSection(JsonOut& out) {
  if (service.active == 1) TraceServiceSection(out);
  out.Field("gameState", game.gameState);
  out.Field("attractMode", game.attractMode);
  out.Field("demoMode", game.demoMode);
  out.Field("credits", game.credits);
  out.Field("phase", game.phase.View());
  out.Field("phaseTimer", game.phaseTimer);
  out.Field("humanCount", game.humanCount);
  out.Field("stageNumber", game.stageNumber);
  out.Field("ladderOpponent", game.ladderOpponent);
  out.Field("demoCount", game.demoCount);
  out.Array("beaten", game.beaten + 1, kRosterSize);
  out.Field("promptBlinkTimer", game.promptBlinkTimer);
  out.Field("selectLockTimer", game.selectLockTimer);
  out.Field("selectLaunchTimer", game.selectLaunchTimer);
  out.Field("selectBlinkTimer", game.selectBlinkTimer);
  out.Field("entryBlinkTimer", game.entryBlinkTimer);
  out.Field("selectMusicStarted", game.selectMusicStarted);
  out.Field("versusMusicStarted", game.versusMusicStarted);
  out.Field("versusSlide1", game.versusSlide1);
  out.Field("versusSlide2", game.versusSlide2);
  out.Field("quickWatch", game.quickWatch);
  out.Array("playable", game.playable + 1, kRosterSize);
  out.Field("endingFighter", game.endingFighter);
  out.Field("storyText", game.storyText.View());
  out.Field("storyShown", game.storyShown);
  out.Field("storyCharTimer", game.storyCharTimer);
  out.Field("storyOffset", game.storyOffset);
  out.Field("paradeCount", game.paradeCount);
  TraceSide(out, "side1", game.side[1], fighter[1]);
  TraceSide(out, "side2", game.side[2], fighter[2]);
  TraceSettings(out);

  TraceTexts(out, "fighterName", rosterTables.fighterName, 0, kRosterSize);
  TraceTexts(out, "fighterNameRight", rosterTables.fighterNameRight, 0, kRosterSize);
  TraceTexts(out, "winCaption", rosterTables.winCaption, 0, kRosterSize);
  TraceTexts(out, "winSample", rosterTables.winSample, 0, kRosterSize);
  TraceTexts(out, "defeatSample", rosterTables.defeatSample, 0, kRosterSize);
  out.Array("textColour1", rosterTables.textColour1 + 1, kRosterSize);
  out.Array("textColour2", rosterTables.textColour2 + 1, kRosterSize);
  out.Array("outlineColour1", rosterTables.outlineColour1 + 1, kRosterSize);
  out.Array("outlineColour2", rosterTables.outlineColour2 + 1, kRosterSize);
  out.Array("stageColourA", rosterTables.stageColourA + 1, kRosterSize);
  out.Array("stageColourB", rosterTables.stageColourB + 1, kRosterSize);

  std::string_view names[10];
  double scores[10];
  int16_t levels[10], fighters[10];
  // High-score ranks 1 to 10 fill the zero-based arrays 0 to 9.
  for (int r = 1; r <= 10; ++r) {
    names[r - 1] = highScores[r].name.View();
    scores[r - 1] = highScores[r].score;
    levels[r - 1] = highScores[r].level;
    fighters[r - 1] = highScores[r].fighter;
  }
  out.Array("highScoreName", names, 10);
  out.Array("highScoreScore", scores, 10);
  out.Array("highScoreLevel", levels, 10);
  out.Array("highScoreFighter", fighters, 10);

  // The statistics tables: their totals, then every cell.
  out.Field("hitsThrownTotal", TableTotal(duelStats.hitsThrown));
  out.Field("hitsWonTotal", TableTotal(duelStats.hitsWon));
  out.Field("damageDealtTotal", TableTotal(duelStats.damageDealt));
  out.Field("damageTakenTotal", TableTotal(duelStats.damageTaken));
  out.Field("timeFoughtTotal", TableTotal(duelStats.timeFought));
  out.Table("hitsThrown", duelStats.hitsThrown, 13);
  out.Table("hitsWon", duelStats.hitsWon, 13);
  out.Table("damageDealt", duelStats.damageDealt, 13);
  out.Table("damageTaken", duelStats.damageTaken, 13);
  out.Table("timeFought", duelStats.timeFought, 13);

  TraceFightSection(out);
}
