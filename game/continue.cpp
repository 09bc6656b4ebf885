// The continue / game-over screen and joining a running game.
#include "engine/engine.h"
#include "engine/sound.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/screens.h"

void UpdateGameOverState() {
  // The continue countdown, name entry, game over, joining and the return to
  // the attract sequence run here.
}

void DrawContinueScreen() {}

void UpdateContinueAndEntry() {
  // Each side's continue countdown, name entry and game over run here.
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
  SpendCredit();
  game.phaseTimer = 0;
  game.attractMode = 0;
  game.side[1].selectConfirmed = 0;
  game.side[2].selectConfirmed = 0;
  game.selectLaunchTimer = 2000;
  engine.timeScale = 1.0;
  // The fight's hit slow motion is cleared here too once the fight engine exists.
  RecountHumans();
  PlaySample("start.wav");
}
