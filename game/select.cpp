// Fighter select and the ladder.
#include <cmath>

#include "engine/random.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/screens.h"

void UpdateSelect() {
  // Cursors, confirming, a second side joining and the launch to the versus
  // screen run here.
}

void DrawSelect() {}

void ChooseNextOpponent() {
  int r = static_cast<int>(std::floor(Rnd() * 7)) + 1;
  fighter[1].characterId = game.side[1].selectCursor;
  fighter[2].characterId = game.side[2].selectCursor;
  int chosen = 0;
  for (int i = 0; i < 20; ++i) {
    if (game.beaten[r] == 0) {
      chosen = r;
      break;
    }
    r = r == 7 ? 1 : r + 1;
  }
  for (int id = 8; chosen == 0 && id <= 12; ++id)
    if (game.beaten[id] == 0) chosen = id;
  if (chosen == 0) {
    StartEnding();
  } else {
    for (int s = 1; s <= 2; ++s) {
      if (fighter[s].controller != 0) continue;
      Fighter& cpu = fighter[s];
      const Fighter& other = fighter[3 - s];
      cpu.characterId = static_cast<int16_t>(chosen);
      cpu.colourSet = 1;
      if (other.characterId == chosen) cpu.colourSet = static_cast<int16_t>(other.colourSet == 2 ? 1 : 2);
    }
  }
  game.ladderOpponent = static_cast<int16_t>(chosen == 0 ? 12 : chosen);
  game.stageNumber = game.ladderOpponent;
}
