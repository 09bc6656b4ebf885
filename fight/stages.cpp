#include "fight/stages.h"

namespace {

// Shorthands: a piece fixed in the world, a tiled row, a distant layer.
constexpr SceneryItem Piece(int16_t pose, int16_t colour, double scale, double x, double y) {
  SceneryItem s;
  s.pose = pose;
  s.colour = colour;
  s.scale = scale;
  s.x = x;
  s.y = y;
  return s;
}
constexpr SceneryItem Row(int16_t pose, int16_t colour, double scale, double x, double step, int16_t copies,
                          double y) {
  SceneryItem s = Piece(pose, colour, scale, x, y);
  s.step = step;
  s.copies = copies;
  return s;
}
constexpr SceneryItem Far(int16_t pose, int16_t colour, double scale, double fromOrigin, double y, double fx,
                          double fy) {
  SceneryItem s = Piece(pose, colour, scale, fromOrigin, y);
  s.fromOrigin = true;
  s.parallaxX = fx;
  s.parallaxY = fy;
  return s;
}

constexpr int16_t kOwn = -1;

const SceneryItem kStage1[] = {
    Row(457, 9, 1.0, 110, 200, 6, 400),
    Row(443, kOwn, 0.5, 0, 177, 8, 400),
};
const SceneryItem kStage2[] = {
    Far(442, 3, 0.8, -200, 380, 0.3, 0.8),
    Row(449, 36, 0.6, 80, 400, 4, 400),
    Row(450, 36, 0.5, 280, 400, 4, 400),
};
const SceneryItem kStage3[] = {
    Far(440, 36, 0.8, -150, 385, 0.3, 0.8),
    Piece(450, 8, 0.5, 120, 400),
    Piece(451, 8, 0.5, 380, 400),
    Piece(452, 8, 0.5, 640, 400),
    Piece(453, 8, 0.5, 880, 400),
};
const SceneryItem kStage4[] = {
    Far(454, 8, 0.8, -180, 385, 0.3, 0.8),
    Piece(451, 18, 0.5, 150, 400),
    Piece(452, 18, 0.5, 480, 400),
    Piece(453, 18, 0.5, 820, 400),
    Row(450, kOwn, 0.5, 60, 300, 4, 400),
};
const SceneryItem kStage5[] = {
    Far(440, 5, 0.8, -200, 385, 0.3, 0.8),
    Row(449, 24, 0.6, 100, 380, 5, 400),
    Row(456, 23, 0.4, 40, 160, 10, 400),
};
const SceneryItem kStage6[] = {
    Far(455, 4, 0.8, -200, 385, 0.3, 0.8),
    Row(449, 19, 0.6, 120, 420, 4, 400),
    Row(457, 31, 1.0, 60, 260, 7, 400),
};
const SceneryItem kStage7[] = {
    Far(441, kOwn, 0.7, -160, 390, 0.3, 0.8),
    Row(445, 10, 0.6, 100, 300, 3, 400),
    Row(450, 2, 0.5, 200, 300, 3, 400),
};
const SceneryItem kStage8[] = {
    Far(441, 4, 0.7, -160, 390, 0.3, 0.8),
    Piece(451, 3, 0.5, 160, 400),
    Piece(452, 3, 0.5, 500, 400),
    Piece(453, 3, 0.5, 840, 400),
    Row(456, kOwn, 0.4, 50, 120, 8, 400),
};
const SceneryItem kStage9[] = {
    Far(816, kOwn, 0.8, -200, 385, 0.3, 0.8),
    Row(817, kOwn, 0.6, 100, 350, 4, 400),
    Row(818, kOwn, 0.5, 0, 200, 7, 400),
};
const SceneryItem kStage10[] = {
    Far(806, kOwn, 0.8, -180, 385, 0.3, 0.8),
    Row(807, kOwn, 0.6, 80, 300, 4, 400),
};
const SceneryItem kStage11[] = {
    Far(800, kOwn, 0.8, -250, 380, 0.3, 0.8),
    Far(801, kOwn, 0.7, 150, 385, 0.5, 0.9),
    Row(802, kOwn, 0.6, 100, 450, 4, 400),
    Row(803, kOwn, 0.5, 300, 450, 4, 400),
    Piece(803, 58, 0.5, 1500, 400),
    Row(804, kOwn, 0.5, 0, 300, 7, 400),
    Row(805, kOwn, 0.4, 200, 600, 3, 400),
};
const SceneryItem kStage12[] = {
    Far(815, 59, 0.9, -250, 380, 0.3, 0.8),
    Row(808, 53, 0.6, 100, 500, 3, 400),
    Row(809, 53, 0.6, 250, 500, 3, 400),
    Row(810, 53, 0.6, 400, 500, 3, 400),
    Piece(813, 53, 0.6, 700, 400),
    Piece(814, 53, 0.6, 900, 400),
    Row(811, 10, 0.5, 50, 400, 4, 400),
    Row(812, 10, 0.5, 250, 400, 4, 400),
};

template <int N>
constexpr StageScenery Of(const SceneryItem (&items)[N]) {
  return StageScenery{items, N};
}

} // namespace

StageScenery SceneryOf(int stageNumber) {
  switch (stageNumber) {
    case 1: return Of(kStage1);
    case 2: return Of(kStage2);
    case 3: return Of(kStage3);
    case 4: return Of(kStage4);
    case 5: return Of(kStage5);
    case 6: return Of(kStage6);
    case 7: return Of(kStage7);
    case 8: return Of(kStage8);
    case 9: return Of(kStage9);
    case 10: return Of(kStage10);
    case 11: return Of(kStage11);
    case 12: return Of(kStage12);
    default: return StageScenery{nullptr, 0};
  }
}
