#pragma once
// The arcade game flow: credits, game state, attract mode, the shared phase
// word and timer, and the per-side values of the game around the fights.
#include <cstdint>
#include <string>

#include "engine/fixed_text.h"
#include "engine/roster_size.h"

// Values of game states.
enum : int16_t {
  kStateNone = 0,      // attract sequence only
  kStateFight = 1,
  kStateSelect = 2,
  kStateVersus = 3,
  kStateContinue = 4,  // continue / game-over screen
  kStateEnding = 5,
};

// One side (1 or 2) of the cabinet.
struct GameSide {
  // (The side's controller, score, fighter and colouring are the fields of
  // its fighter record, fighter[side].)
  int16_t roundsWon = 0;        // rounds won in the current match
  // Fighter select.
  int16_t selectCursor = 0;
  int16_t selectConfirmed = 0;
  // Continue, name entry and game over.
  int16_t entrySlot = 0;        // 0 idle, else the side's former controller
  int16_t entryMode = 0;        // 0 idle, 1 continue, 2 name entry, 3 game over
  int16_t continueCount = 9;
  double entryTimer = 0;
  FixedText<8> entryName;
  FixedText<24> statusLine;
  double finalScore = 0;
  int16_t finalFighter = 0;
};

struct GameFlow {
  int16_t gameState = kStateNone;
  int16_t attractMode = 1;
  int16_t demoMode = 1;
  int16_t credits = 0;           // 0..99
  FixedText<16> phase{"STARTUP"};
  double phaseTimer = 0;
  int16_t humanCount = 0;
  int16_t stageNumber = 1;
  int16_t ladderOpponent = 1;
  int16_t demoCount = 0;
  int16_t beaten[kRosterSize + 1] = {};  // fighters 1..kRosterSize beaten in the current run
  double promptBlinkTimer = 0;
  double selectLockTimer = 0;
  double selectLaunchTimer = 0;
  double selectBlinkTimer = 0;
  double entryBlinkTimer = 0;
  int16_t selectMusicStarted = 0;
  int16_t versusMusicStarted = 0;
  double versusSlide1 = -86;     // canvas x of the two large figures on the versus screen
  double versusSlide2 = 725;
  int16_t quickWatch = 0;        // 1 while a quick fight without humans is watched to its end
  // Fighters whose move sets exist (1..kRosterSize): only these are picked for demo
  // fights, confirmed on the select screen or drawn by the ladder.
  int16_t playable[kRosterSize + 1] = {};
  // The ending: the fighter whose story is told, the text being typed, how
  // much of it shows, the typewriter's timer and the text's vertical offset
  // (cells while the story scrolls, canvas units for the credits parade).
  int16_t endingFighter = 0;
  FixedText<160> storyText;
  int16_t storyShown = 0;
  double storyCharTimer = 0;
  double storyOffset = 0;
  // The credits parade: the figures started so far, each one's fighter and
  // start time (ms of the ending), and when the next one starts.
  int16_t paradeCount = 0;
  int16_t paradeFighter[kRosterSize] = {};
  double paradeStart[kRosterSize] = {};
  double paradeNext = 0;
  GameSide side[3];              // sides 1 and 2 (index 0 unused)
};

extern GameFlow game;

// The screen handlers the dispatcher calls. They point at the screens'
// functions; tests may swap them to watch the dispatch.
struct ScreenHandlers {
  void (*updateAttract)();
  void (*updateSelect)();
  void (*updateVersus)();
  void (*updateFight)();
  void (*updateGameOver)();
  void (*updateEnding)();
  void (*drawAttract)();
  void (*drawSelect)();
  void (*drawVersus)();
  void (*drawFight)();
  void (*drawContinue)();
  void (*drawEnding)();
};

extern ScreenHandlers screenHandlers;

// Fighter select's way into the training mode (start pressed while button 6
// is held): the side that confirmed. Empty: start confirms as usual.
extern void (*startTrainingFromSelect)(int side);
ScreenHandlers DefaultScreenHandlers();

// Game start-up: settings, high scores, roster tables, poses and bitmap
// sheets, statistics. False (with a reason) stops the program.
bool InitGameFlow(std::string& error);
// Once per frame after the input poll: coins, then the handlers of the
// attract sequence and of the current game state.
void UpdateGame();
// Once per frame after UpdateGame: the screens in the same order.
void RenderGame();
// Program end: the statistics are saved.
void ShutDownGameFlow();

// A coin: one more credit (at most 99) and the coin sound.
void AddCredit();
// Spends one credit when there is one: the start and any-button words of both
// sides are set to held so the same press does nothing more. False (and
// nothing changed) with no credit.
bool SpendCredit();
// humanCount from the sides' controllers.
void RecountHumans();

// Resets every game-flow record to its start-up value (tests use it).
void ResetGameState();

// Points the engine's frame timing and music rules at the game's settings
// and state (after start-up, every frame and whenever the demo mode changes).
void SyncEnginePolicy();
// Enters or leaves the demonstration mode of the attract sequence.
void SetDemoMode(int16_t on);

// A new phase word, its timer from 0.
void SetPhase(const char* word);
// No fighter beaten: a new ladder run.
void ClearBeaten();
// The end of a game: back to the attract sequence's title, no music, no
// fighter beaten.
void ReturnToTitle();

// The game's values in the frame trace.
class JsonOut;
void TraceGameSection(JsonOut& out);

// Fills in the engine's hooks with the game, and the fight's
// (InstallFightHooks, fight/fight_hooks.h).
void InstallGameHooks();
void InstallFightHooks();
