// The versus screen before each match.
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/round.h"
#include "game/screens.h"

void ResetVersusSlides() {
  game.versusSlide1 = -86;
  game.versusSlide2 = 725;
}

void UpdateVersus() {
  if (game.versusMusicStarted == 0) {
    game.versusMusicStarted = 1;
    PlayMusic("vs.mp3", 0);
  }
  game.phase.Clear();
  for (int s = 1; s <= 2; ++s)
    if (fighter[s].controller != 0 && player[s].anyButton == 1 && game.phaseTimer >= 1000 && game.phaseTimer < 3950)
      game.phaseTimer = 3950;
  if (game.side[1].entrySlot > 0 || game.side[2].entrySlot > 0) UpdateContinueAndEntry();
  if (game.phaseTimer >= 4000) {
    game.phaseTimer = 0;
    game.gameState = kStateFight;
    StartMatch();
  }
}

void DrawVersus() {
  game.phaseTimer += engine.rawFrameDelta;
  game.versusSlide1 += 0.15 * engine.frameDelta;
  if (game.versusSlide1 > 24) game.versusSlide1 = 24;
  game.versusSlide2 -= 0.15 * engine.frameDelta;
  if (game.versusSlide2 < 615) game.versusSlide2 = 615;
  // The two large figures, the names and "VS" are drawn here.
}
