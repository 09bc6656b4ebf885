#pragma once
// The scenery of the stages, one per fighter: each a list of scenery poses placed in
// the world, some tiled, distant layers scrolling slower than the floor.
#include <cstdint>

struct SceneryItem {
  int16_t pose = 0;
  int16_t colour = -1;     // one palette colour for every line; -1 the pose's own colours
  double scale = 1.0;
  double x = 0;            // base x (from the stage origin when fromOrigin is set)
  bool fromOrigin = false;
  double step = 0;         // distance between tiled copies
  int16_t copies = 1;
  double y = 400;
  double parallaxX = 1;    // 1 fixed in the world, less for distant layers
  double parallaxY = 1;
};

struct StageScenery {
  const SceneryItem* items;
  int count;
};

// The scenery of stage 1..kRosterSize (an empty list for any other number).
StageScenery SceneryOf(int stageNumber);
