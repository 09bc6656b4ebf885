/*
 * Starts, repeats and ends a linked match by writing the shared game, fighter and settings records
 * directly. StartLinkedPlay and ReturnToLinkedSelect both go through EnterSelect, which makes both
 * sides human at fighter select with the usual select timers, no ladder progress and normal time.
 * Free play is forced on while linked; the previous setting is kept in linkedPlay and given back
 * by EndLinkedPlay.
 */
#include "game/linked.h"

#include "engine/engine.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/screens.h"
#include "game/settings.h"

LinkedPlay linkedPlay;

namespace {

void EnterSelect() {
  game.gameState = kStateSelect;
  game.attractMode = 0;
  SetDemoMode(0);
  game.phase.Clear();
  game.phaseTimer = 0;
  game.selectLockTimer = 2000;
  game.selectLaunchTimer = 2000;
  game.selectMusicStarted = 0;
  game.versusMusicStarted = 0;
  // Credits are set to their maximum of 99.
  game.credits = 99;
  game.quickWatch = 0;
  for (int s = 1; s <= 2; ++s) {
    fighter[s].controller = static_cast<int16_t>(s);
    game.side[s].selectConfirmed = 0;
    game.side[s].entrySlot = 0;
    game.side[s].entryMode = 0;
    game.side[s].statusLine.Clear();
    game.side[s].roundsWon = 0;
  }
  ClearBeaten();
  game.humanCount = 2;
  engine.timeScale = 1.0;
  fight.hitFreeze = 0;
}

} // namespace

void StartLinkedPlay() {
  // The setting is saved only on the first start, so a second call cannot overwrite it with the
  // forced 1.
  if (linkedPlay.active == 0) linkedPlay.savedFreePlay = fyr.freePlay;
  linkedPlay.active = 1;
  fyr.freePlay = 1;
  EnterSelect();
  fighter[1].score = 0;
  fighter[2].score = 0;
  game.side[1].selectCursor = 1;
  game.side[2].selectCursor = 2;
  fighter[1].colourSet = 1;
  fighter[2].colourSet = 1;
  game.stageNumber = 1;
}

void ReturnToLinkedSelect() {
  EnterSelect();
  // The rematch cursor starts on the fighter each side last played; an id outside the roster
  // leaves the cursor unchanged.
  for (int s = 1; s <= 2; ++s)
    if (InRosterRange(fighter[s].characterId)) game.side[s].selectCursor = fighter[s].characterId;
  MatchColourSet(1);
  MatchColourSet(2);
}

void EndLinkedPlay() {
  // Without an active link this does nothing, so the title is not forced.
  if (linkedPlay.active == 0) return;
  linkedPlay.active = 0;
  fyr.freePlay = linkedPlay.savedFreePlay;
  for (int s = 1; s <= 2; ++s) {
    fighter[s].controller = 0;
    game.side[s].selectConfirmed = 0;
    game.side[s].entrySlot = 0;
  }
  game.humanCount = 0;
  game.credits = 0;
  engine.timeScale = 1.0;
  ReturnToTitle();
}
