// The versus screen before each match.
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pinman.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "game/books.h"
#include "game/gameflow.h"
#include "game/roster.h"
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
  if (game.gameState == kStateVersus && game.phaseTimer >= 4000) {
    game.phaseTimer = 0;
    game.gameState = kStateFight;
    StartMatch();
    BookMatchStarted();
  }
  CheckPaletteCodes();
}

// The screen's clock and slides run with its drawing, which follows the game
// update every frame: the update keeps them (RenderGame only reads).
void AdvanceVersusClock() {
  game.phaseTimer += engine.rawFrameDelta;
  game.versusSlide1 += 0.15 * engine.frameDelta;
  if (game.versusSlide1 > 24) game.versusSlide1 = 24;
  game.versusSlide2 -= 0.15 * engine.frameDelta;
  if (game.versusSlide2 < 615) game.versusSlide2 = 615;
}

void DrawVersus() {
  const Fighter& f1 = fighter[1];
  const Fighter& f2 = fighter[2];
  DrawPinman(PortraitPose(f1.characterId, f1.colourSet), game.versusSlide1, 67, 1, 1.4, 0);
  // Side 2's portrait is mirrored: it hangs from its top right corner and
  // faces side 1's.
  DrawPinman(PortraitPose(f2.characterId, f2.colourSet), game.versusSlide2, 67, 0, 1.4, 0);
  if (game.phaseTimer >= 800) {
    const int id1 = RosterIndex(f1.characterId), id2 = RosterIndex(f2.characterId);
    DrawText(2, 8, rosterTables.fighterName[id1].View(), FighterTextColour(id1, f1.colourSet),
             FighterOutlineColour(id1, f1.colourSet), 0.15, 30, 10);
    DrawText(15.8, 8, rosterTables.fighterNameRight[id2].View(), FighterTextColour(id2, f2.colourSet),
             FighterOutlineColour(id2, f2.colourSet), 0.15, 30, 10);
  }
  DrawText(4.88, 6, "VS", 11, 9, 0.4, 12, 8);
  DrawTopStatusLines();
}
