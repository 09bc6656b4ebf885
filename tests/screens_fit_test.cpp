// The screens around the fights fit the screen with the game's own content:
// every portrait stays inside the screen wherever a screen hangs it, the
// select grid stands in the middle, headings keep apart, and the versus
// portraits face each other. Measured at 640 x 480 and 1920 x 1440.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "game/screens.h"
#include "game/settings.h"
#include "platform/platform.h"
#include "test_paths.h"
#include "tests/test_support.h"

namespace {

struct Box {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  bool Empty() const { return right < left; }
};

class ScreensFitTest : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    OpenHeadless("", 16, w, h);
    std::string error;
    ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
    ASSERT_TRUE(LoadPaletteFile(std::string(KVO_GAME_DIR) + "/pal.data", error)) << error;
    BuildRosterTables();
    ClearCanvas();
  }
  void TearDown() override { CloseHeadless(); }

  // Canvas box of a pose's drawn lines (black lines are not drawn) as
  // DrawPinman places it: x narrowed to 0.8, mirrored with facing 0.
  static Box PoseBox(int pose, double x, double y, int facing, double scale) {
    const PinmanPose& p = pinmanPose[pose];
    Box b;
    for (int j = 1; j <= p.lineCount; ++j) {
      uint32_t rgb = 0;
      if (!PaletteRgb(p.lineColour[j], rgb) || rgb == 0) continue;
      for (int e : {p.lineFrom[j], p.lineTo[j]}) {
        const double px = x + scale * 0.8 * p.pointX[e] * (facing == 0 ? -1 : 1);
        const double py = y + scale * p.pointY[e];
        b.left = std::min(b.left, px), b.right = std::max(b.right, px);
        b.top = std::min(b.top, py), b.bottom = std::max(b.bottom, py);
      }
    }
    return b;
  }

  // Lit pixels of the surface inside a region given in canvas units.
  static Box LitIn(double x1, double y1, double x2, double y2) {
    const Surface s = PlatformSurface();
    const double sx = static_cast<double>(s.width) / 640, sy = static_cast<double>(s.height) / 480;
    Box b;
    for (int y = std::max(0, static_cast<int>(y1 * sy)); y < std::min(s.height, static_cast<int>(y2 * sy)); ++y)
      for (int x = std::max(0, static_cast<int>(x1 * sx)); x < std::min(s.width, static_cast<int>(x2 * sx)); ++x)
        if ((s.pixels[static_cast<long>(y) * s.pitch + x] & 0xffffff) != 0) {
          b.left = std::min(b.left, x / sx), b.right = std::max(b.right, (x + 1) / sx);
          b.top = std::min(b.top, y / sy), b.bottom = std::max(b.bottom, (y + 1) / sy);
        }
    return b;
  }
  // True when a whole pixel row of the region is dark.
  static bool DarkRow(double x1, double x2, int row) {
    const Surface s = PlatformSurface();
    const double sx = static_cast<double>(s.width) / 640;
    for (int x = static_cast<int>(x1 * sx); x < static_cast<int>(x2 * sx); ++x)
      if ((s.pixels[static_cast<long>(row) * s.pitch + x] & 0xffffff) != 0) return false;
    return true;
  }

  static void SelectWithTwoPlayers(int cursor1, int cursor2) {
    fighter[1].controller = 1;
    fighter[2].controller = 2;
    game.humanCount = 2;
    game.side[1].selectCursor = static_cast<int16_t>(cursor1);
    game.side[2].selectCursor = static_cast<int16_t>(cursor2);
    fighter[1].colourSet = fighter[2].colourSet = 1;
    game.credits = 0;
    game.selectBlinkTimer = 0;
  }
};

constexpr int kSizes[][2] = {{640, 480}, {1920, 1440}};

// Every portrait of both colourings, wherever a screen hangs one: the select
// grid, the select screen's large portraits in both top corners, the versus
// screen at both ends of the slide, the continue screen and the high-score
// page. Side 2's portraits are drawn mirrored from its top right corner.
TEST_F(ScreensFitTest, EveryPortraitStaysInsideTheScreenWhereverItHangs) {
  Open(640, 480);
  struct Place {
    const char* where;
    double x, y;
    int facing;
    double scale;
  };
  const Place places[] = {
      {"select grid, top left", 79, 270, 1, 0.5},        {"select grid, bottom right", 479, 370, 1, 0.5},
      {"select, side 1 large", 24, 26, 1, 1.1},          {"select, side 2 large", 615, 26, 0, 1.1},
      {"versus, side 1", 24, 67, 1, 1.4},                {"versus, side 2", 615, 67, 0, 1.4},
      {"continue", 600, 67, 0, 1.7},                     {"high scores, row 10", 100, 70 + 36.5 * 9, 1, 0.18},
  };
  for (int id = 1; id <= kRosterSize; ++id) {
    for (int colours = 1; colours <= 2; ++colours) {
      const int pose = PortraitPose(id, colours);
      for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.where) + ", portrait " + std::to_string(pose));
        const Box b = PoseBox(pose, p.x, p.y, p.facing, p.scale);
        ASSERT_FALSE(b.Empty());
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 640);
        EXPECT_GE(b.top, 0);
        EXPECT_LE(b.bottom, 480);
      }
      // In the grid each hangs inside its own cell of 80 x 100.
      const Box cell = PoseBox(pose, 79, 270, 1, 0.5);
      EXPECT_GE(cell.left, 79 - 2) << pose;
      EXPECT_LE(cell.right, 79 + 80 + 2) << pose;
      EXPECT_GE(cell.top, 270) << pose;
      EXPECT_LE(cell.bottom, 370) << pose;
    }
  }
}

// The select screen, drawn: the grid of portraits stands in the middle, the
// two headings keep apart, the large portraits, names and the credit count
// stay inside the screen and off the grid.
TEST_F(ScreensFitTest, SelectScreenGridIsCentredAndItsLinesKeepApart) {
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    Open(size[0], size[1]);
    SelectWithTwoPlayers(1, 12);
    DrawSelect();
    // The grid: frames and portraits between the names (y 264) and the
    // credit count (y 464).
    const Box grid = LitIn(4, 266, 636, 464);
    ASSERT_FALSE(grid.Empty());
    EXPECT_NEAR((grid.left + grid.right) / 2, 320, 4) << grid.left << ".." << grid.right;
    EXPECT_LT(grid.bottom, 464.5);
    // "SELECT" over "FIGHTER" between the large portraits: a dark row parts them.
    const Surface s = PlatformSurface();
    const double sy = s.height / 480.0;
    const Box headings = LitIn(215, 40, 425, 140);
    ASSERT_FALSE(headings.Empty());
    bool parted = false;
    for (int row = static_cast<int>(headings.top * sy) + 2; row < static_cast<int>(headings.bottom * sy) - 2; ++row)
      if (DarkRow(215, 425, row)) parted = true;
    EXPECT_TRUE(parted) << "the headings touch between y " << headings.top << " and " << headings.bottom;
    // The credit count keeps off the screen's bottom frame line and the grid.
    const Box credits = LitIn(500, 464, 636, 478.5);
    ASSERT_FALSE(credits.Empty());
    EXPECT_LE(credits.bottom, 478.5);
    // Nothing of the large portraits or the names reaches into the grid's rows
    // outside the grid's columns, and they stay off the screen's edge (the
    // screen frame lies on its outermost pixels).
    EXPECT_TRUE(LitIn(4, 266, grid.left - 1, 464).Empty());
    EXPECT_TRUE(LitIn(grid.right + 1, 266, 636, 464).Empty());
  }
}

// The versus screen at the end of the slide, a fighter against himself: both
// portraits whole (no lit pixel on the screen's edge) and mirror images of
// each other about the middle, so they face each other.
TEST_F(ScreensFitTest, VersusPortraitsAreWholeAndFaceEachOther) {
  for (const auto& size : kSizes) {
    for (int id : {1, 5, 6, 9, 12}) {
      SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + ", fighter " + std::to_string(id));
      Open(size[0], size[1]);
      fighter[1].characterId = fighter[2].characterId = static_cast<int16_t>(id);
      fighter[1].colourSet = fighter[2].colourSet = 1;
      game.phaseTimer = 5000;
      game.versusSlide1 = 24;
      game.versusSlide2 = 615;
      DrawVersus();
      const Surface s = PlatformSurface();
      const double edge = 640.0 / s.width;  // one pixel in canvas units
      EXPECT_TRUE(LitIn(0, 0, edge, 480).Empty());
      EXPECT_TRUE(LitIn(640 - edge, 0, 640, 480).Empty());
      EXPECT_TRUE(LitIn(0, 0, 640, 480.0 / s.height).Empty());
      // Above the names and "VS" (y 365): the two portraits.
      const Box left = LitIn(0, 0, 320, 365);
      const Box right = LitIn(320, 0, 640, 365);
      ASSERT_FALSE(left.Empty());
      ASSERT_FALSE(right.Empty());
      EXPECT_NEAR(left.left, 639 - right.right, 2.5);
      EXPECT_NEAR(left.right, 639 - right.left, 2.5);
      EXPECT_NEAR(left.top, right.top, 1.5);
      EXPECT_NEAR(left.bottom, right.bottom, 1.5);
    }
  }
}

} // namespace
