// The stage scenery on screen: where each stage's pieces fall for the camera
// positions a fight can reach, that the far layers scroll slower than the
// floor, and that nothing of the scenery reaches the health bars and names.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/palette.h"
#include "game/fight_draw.h"
#include "game/stages.h"
#include "tests/fight_fixture.h"
#include "test_paths.h"

namespace {

// Health bars, their frames and the fighters' names and scores end above
// this canvas row.
constexpr int kHeadUpBottom = 75;

struct Lit {
  int top = 1 << 30, count = 0;
  std::vector<int> columns; // left column of every run of lit columns
  bool leftEdge = false, rightEdge = false;
  int topRow = 1 << 30;
};

Lit ReadScreen() {
  const Surface s = PlatformSurface();
  Lit lit;
  std::vector<bool> column(static_cast<size_t>(s.width), false);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.pixels[static_cast<long>(y) * s.pitch + x] != 0) {
        column[static_cast<size_t>(x)] = true;
        lit.topRow = std::min(lit.topRow, y);
        ++lit.count;
      }
  for (int x = 0; x < s.width; ++x)
    if (column[static_cast<size_t>(x)] && (x == 0 || !column[static_cast<size_t>(x - 1)])) lit.columns.push_back(x);
  for (int x = 0; x < 40; ++x) lit.leftEdge = lit.leftEdge || column[static_cast<size_t>(x)];
  for (int x = s.width - 40; x < s.width; ++x) lit.rightEdge = lit.rightEdge || column[static_cast<size_t>(x)];
  return lit;
}

class StageDrawTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    std::string error;
    ASSERT_TRUE(LoadPaletteFile(std::string(KVO_GAME_DIR) + "/pal.data", error)) << error;
    kvo.lineWeight = 0; // one-pixel lines: positions are read to the pixel
  }

  // The camera centred on world (x, y), as the fight drawing sets the view.
  static void Camera(double x, double y = 225) {
    fight.viewOffsetX = x - 320;
    fight.viewOffsetY = y - 240;
  }
  // The camera's leftmost, middle and rightmost positions on this stage
  // (it keeps "camera wall limit " from either wall).
  static std::array<double, 3> CameraStops() {
    const double lo = fight.wallLeft + fyr.cameraWallLimit, hi = fight.wallRight - fyr.cameraWallLimit;
    return {lo, 0.5 * (lo + hi), hi};
  }
  static Lit DrawnStage() {
    ClearCanvas();
    DrawStage();
    return ReadScreen();
  }
  // Every piece of the stage drawn as nothing but the chosen one, which
  // becomes a short upright stroke from its anchor.
  static void OnlyMarker(int stage, int markerPose) {
    const StageScenery scenery = SceneryOf(stage);
    for (int i = 0; i < scenery.count; ++i) pinmanPose[scenery.items[i].pose] = PinmanPose{};
    PinmanPose& p = pinmanPose[markerPose];
    p.pointY[1] = -20;
    p.lineFrom[1] = 0;
    p.lineTo[1] = 1;
    p.lineColour[1] = 15;
    p.lineCount = 1;
  }
};

// How far the markers moved left between two screens: the smallest step
// from a marker well inside the first screen to one of the second.
int ShiftLeft(const Lit& before, const Lit& after) {
  int best = 1 << 30;
  for (int a : before.columns) {
    if (a < 60 || a > 580) continue;
    for (int b : after.columns)
      if (a - b >= -1) best = std::min(best, a - b);
  }
  return best;
}

// At the left wall, in the middle and at the right wall, every stage fills
// the screen from edge to edge and keeps clear of the health bars and names.
TEST_F(StageDrawTest, EveryStageSpansTheScreenBelowTheHealthBars) {
  for (int stage = 1; stage <= kRosterSize; ++stage) {
    StartFight(9, 9, false, stage);
    for (double x : CameraStops()) {
      SCOPED_TRACE("stage " + std::to_string(stage) + ", camera at " + std::to_string(x));
      Camera(x);
      const Lit lit = DrawnStage();
      EXPECT_GT(lit.count, 0);
      EXPECT_GE(lit.topRow, kHeadUpBottom) << "scenery in the health bars' rows";
      EXPECT_TRUE(lit.leftEdge) << "nothing at the left edge";
      EXPECT_TRUE(lit.rightEdge) << "nothing at the right edge";
    }
  }
}

// In a whole fight frame the health bars, names and clock are the same with
// or without scenery: the stage is drawn first and never reaches them.
TEST_F(StageDrawTest, TheHeadUpDisplayIsTheSameOverEveryStage) {
  auto headUp = [] {
    const Surface s = PlatformSurface();
    return std::vector<uint32_t>(s.pixels, s.pixels + static_cast<long>(kHeadUpBottom) * s.pitch);
  };
  for (int stage = 1; stage <= kRosterSize; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    StartFight(9, 9, false, stage);
    ClearCanvas();
    DrawFightScene();
    const auto withScenery = headUp();
    std::string error;
    const StageScenery scenery = SceneryOf(stage);
    for (int i = 0; i < scenery.count; ++i) pinmanPose[scenery.items[i].pose] = PinmanPose{};
    ClearCanvas();
    DrawFightScene();
    EXPECT_TRUE(withScenery == headUp());
    ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
  }
}

// A far layer moves with the camera by its factor, less than the floor does,
// across and up and down. Stage 8's ridge is the fixed entry: 0.3 across and
// 0.8 up and down.
struct LayerCase {
  int stage, farPose, floorPose;
  double farX = 0, farY = 0; // the exact factors where they are fixed
};
const LayerCase kLayers[] = {
    {1, 457, 443},  {2, 442, 450},  {3, 440, 450},  {4, 454, 450},  {5, 440, 456},  {6, 455, 449},
    {7, 441, 450},  {8, 441, 456, 0.3, 0.8}, {9, 816, 818}, {10, 806, 807}, {11, 800, 804}, {12, 815, 808},
};

TEST_F(StageDrawTest, FarLayersScrollSlowerThanTheFloor) {
  constexpr double kMove = 40, kRise = 20;
  for (const LayerCase& c : kLayers) {
    StartFight(9, 9, false, c.stage);
    const double centre = CameraStops()[1];
    for (int layer = 0; layer < 2; ++layer) {
      const int pose = layer == 0 ? c.farPose : c.floorPose;
      SCOPED_TRACE("stage " + std::to_string(c.stage) + (layer == 0 ? ", far layer " : ", floor ") +
                   std::to_string(pose));
      std::string error;
      ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
      OnlyMarker(c.stage, pose);
      Camera(centre);
      const Lit here = DrawnStage();
      Camera(centre + kMove);
      const Lit across = DrawnStage();
      Camera(centre, 225 + kRise);
      const Lit down = DrawnStage();
      ASSERT_FALSE(here.columns.empty());
      const int dx = ShiftLeft(here, across);
      const int dy = here.topRow - down.topRow;
      if (layer == 1) {
        EXPECT_NEAR(dx, kMove, 1);
        EXPECT_NEAR(dy, kRise, 1);
      } else {
        EXPECT_GE(dx, 1);
        EXPECT_LE(dx, kMove - 8) << "the far layer keeps pace with the floor";
        EXPECT_GE(dy, 1);
        EXPECT_LE(dy, kRise - 2);
        if (c.farX > 0) { EXPECT_NEAR(dx, c.farX * kMove, 1); }
        if (c.farY > 0) { EXPECT_NEAR(dy, c.farY * kRise, 1); }
      }
    }
  }
}

// Stage 8's ridge stands 160 left of the stage's middle on y 390; stage 1's
// houses start at world x 0 and repeat every 177 units.
TEST_F(StageDrawTest, TheFixedPlacementsOfStagesOneAndEight) {
  StartFight(9, 9, false, 8);
  OnlyMarker(8, 441);
  Camera(320, 240); // no view offset: positions are the formula's constants
  Lit lit = DrawnStage();
  ASSERT_EQ(lit.columns.size(), 1u);
  EXPECT_NEAR(lit.columns[0], fight.stageOriginX - 160, 1);
  EXPECT_NEAR(lit.topRow, 390 - 14, 1); // the stroke is 20 units at scale 0.7

  std::string error;
  ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
  StartFight(9, 9, false, 1);
  OnlyMarker(1, 443);
  Camera(320, 240);
  lit = DrawnStage();
  ASSERT_GE(lit.columns.size(), 3u);
  EXPECT_NEAR(lit.columns[0], 0, 1);
  EXPECT_NEAR(lit.columns[1], 177, 1);
  EXPECT_NEAR(lit.columns[2], 354, 1);
  EXPECT_NEAR(lit.topRow, 400 - 10, 1);
}

// A stage number the state should never hold draws no scenery.
TEST_F(StageDrawTest, AStageNumberOutsideTheTwelveDrawsNothing) {
  StartFight(9, 9, false, 1);
  for (int stage : {0, 13, -1, 32767}) {
    game.stageNumber = static_cast<int16_t>(stage);
    EXPECT_EQ(SceneryOf(stage).count, 0);
    EXPECT_EQ(DrawnStage().count, 0) << "stage " << stage;
  }
}

} // namespace
