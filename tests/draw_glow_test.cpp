// The vector-monitor glow: off it leaves the picture as drawn, on it lights
// the pixels beside a line (more for fighters than for anything else, none
// for the scenery) at the same distance in canvas units on every surface
// size, and never changes the surface; and its kvo.conf key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/config.h"
#include "engine/glow.h"
#include "engine/text.h"
#include "engine/trace.h"
#include "tests/draw_fixture.h"
#include "tests/test_support.h"

namespace {

std::vector<uint32_t> Snapshot() {
  Surface s = PlatformSurface();
  std::vector<uint32_t> out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) out.push_back(s.pixels[static_cast<long>(y) * s.pitch + x]);
  return out;
}

int Brightness(uint32_t rgb) { return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)); }

class GlowTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    ResetGlow();
  }
  void TearDown() override {
    ResetGlow();
    DrawTest::TearDown();
  }
  // A red line across the canvas at y = 240, in a layer.
  static void RedLine(DrawLayer layer) {
    SetDrawLayer(layer);
    DrawLine(100, 240, 540, 240, 12, 0);
    SetDrawLayer(kLayerPlain);
  }
};

TEST_F(GlowTest, OffLeavesThePictureAsDrawn) {
  for (int glow = 0; glow <= 1; ++glow) {
    kvo.glow = static_cast<int16_t>(glow);
    ClearCanvas();
    RedLine(kLayerFigure);
    DrawText(10, 10, "KVO 99", 14, 9, 0.06, 64, 32);
    const std::vector<uint32_t> drawn = Snapshot();
    ApplyGlow();
    if (glow == 0) {
      EXPECT_EQ(Snapshot(), drawn) << "glow 0 changed the picture";
    } else {
      EXPECT_NE(Snapshot(), drawn) << "glow 1 added nothing";
    }
    ResetGlow();
  }
  // The lines themselves are drawn alike either way: only the halo differs.
  kvo.glow = 0;
  ClearCanvas();
  RedLine(kLayerFigure);
  const std::vector<uint32_t> off = Snapshot();
  kvo.glow = 1;
  ClearCanvas();
  RedLine(kLayerFigure);
  EXPECT_EQ(Snapshot(), off);
}

// The halo is written outside the drawing primitives: the next clear must
// still leave the whole surface black, at every size (the clear only blacks
// out what was marked as drawn).
TEST_F(GlowTest, TheNextClearTakesTheHaloAwayToo) {
  kvo.glow = 1;
  const int sizes[][2] = {{640, 480}, {1920, 1440}, {1000, 300}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    Open(size[0], size[1]);
    ResetGlow();
    ClearCanvas();
    ClearCanvas();  // a partial clear from here on
    RedLine(kLayerFigure);
    SetDrawLayer(kLayerHud);
    DrawLine(20, 20, 30, 460, 11, 0);
    DrawLine(630, 5, 600, 475, 10, 0);
    SetDrawLayer(kLayerPlain);
    ApplyGlow();
    ClearCanvas();
    const std::vector<uint32_t> after = Snapshot();
    long lit = 0;
    for (uint32_t p : after) lit += (p & 0xFFFFFF) != 0;
    EXPECT_EQ(lit, 0) << "pixels of the halo outlived the clear";
  }
}

// The halo lies beside the line, a few canvas pixels out, and goes no
// further, on surfaces of several sizes; the surface keeps its size.
TEST_F(GlowTest, BrightensThePixelsNextToALineAtEverySize) {
  struct Case {
    int width, height;
  } cases[] = {{640, 480}, {1920, 1440}, {800, 600}, {1280, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Open(c.width, c.height);
    ResetGlow();
    kvo.glow = 1;
    RedLine(kLayerFigure);
    const double sy = static_cast<double>(c.height) / 480, sx = static_cast<double>(c.width) / 640;
    const int lineY = static_cast<int>(240 * sy);
    const int midX = static_cast<int>(320 * sx);
    const int near = lineY + static_cast<int>(3 * sy + 0.5);
    const int far = lineY + static_cast<int>(24 * sy);
    const int before = Brightness(Pixel(midX, near));
    const uint32_t core = Pixel(midX, lineY);
    ApplyGlow();
    Surface s = PlatformSurface();
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_GT(Brightness(Pixel(midX, near)), before + 40) << "no halo beside the line";
    EXPECT_EQ((Pixel(midX, near) >> 16) & 0xFF, static_cast<uint32_t>(Brightness(Pixel(midX, near))))
        << "the halo of a red line is red";
    EXPECT_EQ(Pixel(midX, far), 0u) << "the halo reaches too far";
    EXPECT_EQ(Pixel(midX, lineY - static_cast<int>(24 * sy)), 0u);
    EXPECT_GE(Brightness(Pixel(midX, lineY)), Brightness(core)) << "the core lost brightness";
    // Nothing is left over for the next frame.
    const std::vector<uint32_t> once = Snapshot();
    ApplyGlow();
    EXPECT_EQ(Snapshot(), once);
  }
}

// Fighters glow more than the head-up display, the scenery not at all and
// with dimmed lines; a line in the plain layer (menus) glows too.
TEST_F(GlowTest, LayersGlowByTheirPlaceInThePicture) {
  struct Case {
    DrawLayer layer;
    int halo = 0;
    int core = 0;
  } cases[] = {{kLayerFigure}, {kLayerHud}, {kLayerPlain}, {kLayerScenery}};
  kvo.glow = 1;
  for (Case& c : cases) {
    ClearCanvas();
    RedLine(c.layer);
    c.core = Brightness(Pixel(320, 240));
    ApplyGlow();
    c.halo = Brightness(Pixel(320, 243));
  }
  EXPECT_GT(cases[0].halo, cases[1].halo);
  EXPECT_GT(cases[1].halo, 0);
  EXPECT_GT(cases[2].halo, 0);
  EXPECT_EQ(cases[3].halo, 0);
  EXPECT_EQ(cases[0].core, 255);
  EXPECT_LT(cases[3].core, 200) << "scenery lines are drawn dimmer";
}

// Marks made for one surface size are not added to a surface of another.
TEST_F(GlowTest, ASurfaceOfAnotherSizeDropsTheMarks) {
  kvo.glow = 1;
  RedLine(kLayerFigure);
  Open(800, 600);
  ApplyGlow();
  EXPECT_TRUE(Lit().Empty());
}

struct GlowKeyCase {
  const char* file;
  int16_t glow;
  bool error;
};

TEST(GlowKey, ReadFromKvoConfWithItsLimits) {
  const GlowKeyCase cases[] = {
      {"", 1, false},          {"glow 0\n", 0, false},  {"GLOW 1\n", 1, false},
      {"glow 0.7\n", 0, false}, {"glow 2\n", 1, true},  {"glow -1\n", 1, true},
      {"glow on\n", 1, true},
  };
  for (const GlowKeyCase& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    OpenHeadless();
    dir.Write("kvo.conf", c.file);
    SetEngineDefaults();
    EXPECT_EQ(kvo.glow, c.glow);
    EXPECT_EQ(TraceEventsText().find("Config Error: glow") != std::string::npos, c.error) << TraceEventsText();
    EXPECT_NE(EngineSettingsText().find("\nglow=" + std::to_string(c.glow) + "\n"), std::string::npos);
    CloseHeadless();
  }
}

} // namespace
