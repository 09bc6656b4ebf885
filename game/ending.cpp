// The ending story and credits.
#include "game/gameflow.h"
#include "game/screens.h"

void UpdateEnding() {
  // The story timeline, the credits and the return to the attract sequence
  // run here.
}

void DrawEnding() {}

void StartEnding() {
  game.gameState = kStateEnding;
  game.phase.Clear();
  game.phaseTimer = 0;
}
