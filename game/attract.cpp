// The attract sequence.
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "game/duelstats.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/screens.h"
#include "game/settings.h"

void UpdateAttract() {
  game.phaseTimer += engine.rawFrameDelta;
  if (fyr.freePlay == 1) game.credits = 99;
  game.selectMusicStarted = 0;
  game.versusMusicStarted = 0;
  // A start press with a credit leaves the sequence from any phase.
  for (int s = 1; s <= 2; ++s) {
    if (player[s].startButton == 1 && game.credits > 0) {
      SaveDuelStats();
      StartFromAttract(s);
    }
  }
  // The title build-up, title, demo fight and high-score phases run here.
}

void DrawAttract() {
  // The title build-up, title, demo fight prompt and high-score page draw here.
}

void StartFromAttract(int s) {
  if (s < 1 || s > 2 || !SpendCredit()) return;
  fighter[1].score = 0;
  fighter[2].score = 0;
  game.selectLockTimer = 2000;
  game.gameState = kStateSelect;
  SetDemoMode(0);
  game.phase.Clear();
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
  for (int i = 1; i <= 12; ++i) game.beaten[i] = 0;  // a new ladder run
  fighter[1].colourSet = 1;
  fighter[2].colourSet = 1;
  PlaySample("start.wav");
}
