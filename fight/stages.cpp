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
// A far row: tiled copies scrolling slower than the floor.
constexpr SceneryItem FarRow(int16_t pose, int16_t colour, double scale, double x, double step, int16_t copies,
                             double y, double fx, double fy) {
  SceneryItem s = Row(pose, colour, scale, x, step, copies, y);
  s.parallaxX = fx;
  s.parallaxY = fy;
  return s;
}

constexpr int16_t kOwn = -1;

// The camera shows world x from wallLeft - 90 to wallRight + 90 (it keeps
// 230 from a wall), so the floor pieces run from before the left wall to past
// the right one, and a far layer of factor f is wide enough to fill the
// canvas after moving f x (wallRight - 550) units. Far layers stand a little
// above the ground line and end well below the health bars.

// DEVOZIRE's street at night: tower blocks over the roofs of the houses.
const SceneryItem kStage1[] = {
    FarRow(457, 9, 1.0, -200, 300, 6, 370, 0.5, 0.8),
    Row(443, kOwn, 0.5, 0, 177, 8, 400),
};
// DAZIDI's dojo: paper screens at the back, trees in the yard, the veranda rail.
const SceneryItem kStage2[] = {
    FarRow(442, 3, 0.8, -60, 240, 5, 385, 0.3, 0.8),
    FarRow(449, 36, 0.6, 100, 520, 4, 395, 0.6, 0.9),
    Row(450, 36, 0.5, -100, 200, 10, 400),
};
// JABBER's temple: mountains with a pagoda, a stone gateway, a balustrade.
const SceneryItem kStage3[] = {
    Far(440, 36, 0.8, -400, 385, 0.3, 0.8),
    Far(440, 36, 0.8, 120, 385, 0.3, 0.8),
    Piece(451, 8, 0.5, 430, 400),
    Piece(452, 8, 0.5, 430, 400),
    Piece(453, 8, 0.5, 630, 400),
    Row(450, 8, 0.5, -100, 200, 7, 400),
};
// SKATO's cliff shrine: far crags, a shrine gate, a wooden rail at the edge.
const SceneryItem kStage4[] = {
    Far(454, 8, 0.8, -150, 385, 0.3, 0.8),
    Piece(451, 18, 0.5, 430, 400),
    Piece(452, 18, 0.5, 430, 400),
    Piece(453, 18, 0.5, 630, 400),
    Row(450, kOwn, 0.5, -100, 200, 7, 400),
};
// HYKER's wood at dusk: mountains, bare trees further back, grass.
const SceneryItem kStage5[] = {
    Far(440, 5, 0.8, -630, 385, 0.3, 0.8),
    Far(440, 5, 0.8, -110, 385, 0.3, 0.8),
    Far(440, 5, 0.8, 410, 385, 0.3, 0.8),
    FarRow(449, 24, 0.5, 100, 420, 4, 395, 0.6, 0.9),
    Row(456, 23, 0.4, 40, 160, 11, 400),
};
// BEAKER's harbour: a town on the far shore, ships and cranes, trees on the quay.
const SceneryItem kStage6[] = {
    FarRow(457, 31, 0.3, 250, 90, 3, 430, 0.15, 0.6),
    Far(455, 4, 0.9, -360, 385, 0.3, 0.8),
    Row(449, 19, 0.55, 150, 600, 3, 400),
};
// MAKO's forest by night: pines under the moon, fireflies, a fence.
const SceneryItem kStage7[] = {
    Far(441, kOwn, 0.7, -160, 390, 0.3, 0.8),
    FarRow(445, 10, 0.6, 0, 420, 3, 400, 0.6, 0.9),
    Row(450, 2, 0.5, -100, 200, 7, 400),
};
// SHADOW's valley at night: the far ridge, a long bridge on piers across the
// valley, grass on the near bank.
const SceneryItem kStage8[] = {
    Far(441, 4, 0.7, -160, 390, 0.3, 0.8),
    FarRow(451, 3, 0.35, -60, 140, 7, 350, 0.6, 0.9),
    FarRow(452, 3, 0.35, -60, 140, 7, 350, 0.6, 0.9),
    FarRow(453, 3, 0.35, 920, 140, 1, 350, 0.6, 0.9),
    Row(456, kOwn, 0.4, 40, 130, 8, 400),
};
// GEN's arena: the stands, banner poles, the edge of the floor.
const SceneryItem kStage9[] = {
    Far(816, kOwn, 0.8, -220, 385, 0.3, 0.8),
    Row(817, kOwn, 0.6, 80, 350, 4, 400),
    Row(818, kOwn, 0.5, -100, 150, 10, 400),
};
// SNAKEY's cave: the far wall under its stalactites, stalagmites.
const SceneryItem kStage10[] = {
    Far(806, kOwn, 0.8, -150, 385, 0.3, 0.8),
    Row(807, kOwn, 0.6, -60, 180, 7, 400),
};
// PYTHON's jungle ruins: the canopy, pyramids between, palms, ferns, idols
// and roots; one fern in the shade.
const SceneryItem kStage11[] = {
    Far(800, kOwn, 0.8, -430, 380, 0.3, 0.8),
    FarRow(801, kOwn, 0.7, 300, 900, 2, 390, 0.5, 0.9),
    Row(802, kOwn, 0.6, 100, 450, 4, 400),
    Row(805, kOwn, 0.4, 220, 600, 3, 400),
    Row(803, kOwn, 0.5, 300, 450, 4, 400),
    Piece(803, 58, 0.5, 1520, 400),
    Row(804, kOwn, 0.5, -100, 150, 14, 400),
};
// SANOPEK's hall: arches at the back, banners, columns, braziers with green
// flames and sigils, a statue at one end and the throne at the other.
const SceneryItem kStage12[] = {
    Far(815, 59, 0.8, -360, 385, 0.3, 0.8),
    FarRow(810, 53, 0.55, 300, 500, 4, 395, 0.8, 0.9),
    Row(808, 53, 0.6, 0, 400, 5, 400),
    Piece(813, 53, 0.6, 100, 400),
    Piece(814, 53, 0.6, 1450, 400),
    Row(809, 53, 0.45, 200, 400, 3, 400),
    Row(811, 10, 0.45, 200, 400, 3, 400),
    Row(812, 10, 0.45, 200, 400, 3, 400),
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
