/*
 * Looks up a stage's roster entry and counts its scenery items up to the first one without a pose.
 */
#include "game/stages.h"

#include "game/roster.h"

StageScenery SceneryOf(int stageNumber) {
  if (!InRosterRange(stageNumber)) return StageScenery{nullptr, 0};
  const RosterEntry& entry = RosterEntryOf(stageNumber);
  int count = 0;
  while (count < kMaxSceneryItems && entry.scenery[count].pose != 0) ++count;
  return StageScenery{entry.scenery, count};
}
