// The arcade game's side of the fight: what the fight asks of the layers
// above it (fight/fight_hooks.h), answered from the game flow, the round,
// the statistics and the fighters' move sets.
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "fight/fight_hooks.h"
#include "fight/fighter.h"
#include "fighters/computer.h"
#include "fighters/moveset.h"
#include "game/duelstats.h"
#include "game/gameflow.h"
#include "game/round.h"
#include "game/screens.h"
#include "platform/platform.h"

namespace {

bool RoundInPlay() { return game.phase == "PLAY"; }

void RoundDecided() {
  game.phase = "PREWIN";
  game.phaseTimer = 0;
}

int RoundsWon(int side) { return game.side[side == 2 ? 2 : 1].roundsWon; }

// Roster number one up or down, wrapping within 1..kRosterSize.
int16_t CycleRoster(int id, int by) {
  int n = id + by;
  if (n > kRosterSize) n = 1;
  if (n < 1) n = kRosterSize;
  return static_cast<int16_t>(n);
}

void DeveloperKeys() {
  if (engine.debugMode != 1 || !PlatformKeyDown(VK_SHIFT_KEY)) return;
  if (PlatformKeyDown('P')) fighter[2].health = 0;
  if (PlatformKeyDown('O')) fighter[1].health = 0;
}

// Developer keys on fighter 1's controls: change either fighter or the stage.
void DeveloperControls() {
  if (engine.debugMode != 1 || fight.currentPlayer != 1) return;
  const bool shift = PlatformKeyDown(VK_SHIFT_KEY);
  const bool ctrl = PlatformKeyDown(VK_CONTROL_KEY);
  auto change = [](int p, int by) {
    fighter[p].characterId = CycleRoster(fighter[p].characterId, by);
    ChooseSkin(p);
    PlaySample("select.wav");
  };
  if (shift && fight.cmdX == 1) change(1, 1);
  if (shift && fight.cmdX == -1) change(1, -1);
  if (shift && fight.cmdY == -1) change(2, 1);
  if (shift && fight.cmdY == 1) change(2, -1);
  if (ctrl && (fight.cmdY == -1 || fight.cmdY == 1)) {
    game.stageNumber = CycleRoster(game.stageNumber, fight.cmdY == -1 ? 1 : -1);
    PlaySample("select.wav");
  }
}

void AttractBookkeeping() {
  if (game.demoMode == 1) game.phase = "PLAY";
  if (game.phaseTimer >= 40000 && game.demoMode == 1) {
    game.gameState = kStateNone;
    game.phase = "TITLE";
    game.phaseTimer = 0;
    game.demoCount = static_cast<int16_t>(game.demoCount + 1);
    if (game.demoCount > 1) {
      game.demoCount = 0;
      game.phase = "HIGHSCORES";
    }
  }
  if (fighter[1].controller == 0 && fighter[2].controller == 0 && game.demoMode == 0 && game.quickWatch == 0) {
    game.phase = "HIGHSCORES";
    game.phaseTimer = 0;
    game.attractMode = 1;
    SetDemoMode(1);
    game.gameState = kStateNone;
  }
}

// After the fighting of a frame: the demo fight's end, continue and name
// entry, sides joining, the phase clock and the announcer.
void FightFrameDone() {
  AttractBookkeeping();
  if (game.side[1].entryMode > 0 || game.side[2].entryMode > 0) UpdateContinueAndEntry();
  if (game.demoMode == 0) {
    game.promptBlinkTimer += engine.rawFrameDelta;
    if (game.promptBlinkTimer >= 1000) game.promptBlinkTimer = 0;
    for (int s = 1; s <= 2; ++s) {
      if (fighter[s].controller == 0 && game.side[s].entryMode == 0 && game.humanCount >= 1 &&
          player[s].startButton == 1)
        JoinGame(s);
    }
  }
  game.phaseTimer += engine.rawFrameDelta;
  if (game.phaseTimer > 200000) game.phaseTimer = 200000;
  if (!(game.phase == "PLAY")) UpdateRoundFlow();
}

} // namespace

void InstallFightHooks() {
  fightHooks.runMoveSet = RunMoveSet;
  fightHooks.runComputerOpponent = RunComputerOpponent;
  fightHooks.roundInPlay = RoundInPlay;
  fightHooks.roundDecided = RoundDecided;
  fightHooks.roundsWon = RoundsWon;
  fightHooks.developerKeys = DeveloperKeys;
  fightHooks.developerControls = DeveloperControls;
  fightHooks.fightFrameDone = FightFrameDone;
  fightHooks.countDuelTime = CountDuelTime;
  fightHooks.countDuelTouch = CountDuelTouch;
  fightHooks.countDuelDamage = CountDuelDamage;
}
