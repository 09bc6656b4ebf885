#pragma once
// The scenery of the stages, one per fighter (its roster entry holds it):
// each a list of scenery poses placed in the world, some tiled, distant
// layers scrolling slower than the floor.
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

// Shorthands for the roster's scenery lists: a piece fixed in the world, a
// tiled row, a distant layer, a distant tiled row.
constexpr SceneryItem SceneryPiece(int16_t pose, int16_t colour, double scale, double x, double y) {
  SceneryItem s;
  s.pose = pose;
  s.colour = colour;
  s.scale = scale;
  s.x = x;
  s.y = y;
  return s;
}
constexpr SceneryItem SceneryRow(int16_t pose, int16_t colour, double scale, double x, double step,
                                 int16_t copies, double y) {
  SceneryItem s = SceneryPiece(pose, colour, scale, x, y);
  s.step = step;
  s.copies = copies;
  return s;
}
constexpr SceneryItem SceneryFar(int16_t pose, int16_t colour, double scale, double fromOrigin, double y,
                                 double fx, double fy) {
  SceneryItem s = SceneryPiece(pose, colour, scale, fromOrigin, y);
  s.fromOrigin = true;
  s.parallaxX = fx;
  s.parallaxY = fy;
  return s;
}
constexpr SceneryItem SceneryFarRow(int16_t pose, int16_t colour, double scale, double x, double step,
                                    int16_t copies, double y, double fx, double fy) {
  SceneryItem s = SceneryRow(pose, colour, scale, x, step, copies, y);
  s.parallaxX = fx;
  s.parallaxY = fy;
  return s;
}
// The colour of a piece drawn in its pose's own colours.
inline constexpr int16_t kOwnColours = -1;

// A stage holds up to this many scenery items; a list ends at the first
// item without a pose.
inline constexpr int kMaxSceneryItems = 10;

// The camera shows world x from wallLeft - 90 to wallRight + 90 (it keeps
// 230 from a wall), so the floor pieces run from before the left wall to past
// the right one, and a far layer of factor f is wide enough to fill the
// canvas after moving f x (wallRight - 550) units. Far layers stand a little
// above the ground line and end well below the health bars.

struct StageScenery {
  const SceneryItem* items;
  int count;
};

// The scenery of stage 1..kRosterSize (an empty list for any other number).
StageScenery SceneryOf(int stageNumber);
