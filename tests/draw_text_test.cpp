// Vector text: glyph placement on the cell grid, line breaks and outlines.
#include "draw_fixture.h"
#include "engine/text.h"

namespace {

class TextTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // Every glyph is a short vertical stroke from its anchor down 10 units,
    // drawn 14 pixels tall because glyphs stretch y by 1.4.
    for (int p = 500; p <= 538; ++p) OneLinePose(p, 0, 0, 0, 10, 15);
  }
  // The columns that hold lit pixels in a row.
  static std::vector<int> LitColumns(int row) {
    std::vector<int> columns;
    Surface s = PlatformSurface();
    for (int x = 0; x < s.width; ++x)
      if (s.pixels[static_cast<long>(row) * s.pitch + x] != 0) columns.push_back(x);
    return columns;
  }
};

// 64 x 32 cells of a 640 x 480 canvas are 10 x 15 units.
TEST_F(TextTest, CharactersTakeConsecutiveCellsFromTheGivenCell) {
  DrawText(3, 2, "VS", 15, -1, 1, 64, 32);
  // V at cell (3, 2): anchor ((1 - 1 + 3) x 10, (1 + 2 - 1) x 15) = (30, 30).
  EXPECT_EQ(LitColumns(35), (std::vector<int>{30, 40}));
  LitBox b = Lit();
  EXPECT_EQ(b.top, 30);
  EXPECT_EQ(b.bottom, 44);
}

TEST_F(TextTest, HashStartsANewRowAtTheStartColumn) {
  DrawText(2, 1, "AB#C", 15, -1, 1, 64, 32);
  EXPECT_EQ(LitColumns(20), (std::vector<int>{20, 30}));
  EXPECT_EQ(LitColumns(35), (std::vector<int>{20}));
  EXPECT_TRUE(LitColumns(46).empty());
}

TEST_F(TextTest, LowerCaseShowsAsCapitalsAndUnknownCharactersKeepTheirCell) {
  // Only glyph A (500) and 1 (527) exist now.
  for (int p = 500; p <= 538; ++p) pinmanPose[p] = PinmanPose{};
  OneLinePose(500, 0, 0, 0, 10, 15);
  OneLinePose(527, 0, 0, 5, 10, 15);
  DrawText(0, 0, "a1", 15, -1, 1, 64, 32);
  LitBox b = Lit();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 15); // glyph 1 in the next cell leans right by 5: x is not narrowed
  ClearCanvas();
  DrawText(0, 0, "   ", 15, 12, 1, 64, 32);
  EXPECT_TRUE(Lit().Empty());
  DrawText(0, 0, ", :-a", 15, -1, 1, 64, 32);
  EXPECT_EQ(LitColumns(5), (std::vector<int>{40}));
}

TEST_F(TextTest, OutlineIsAFourPixelBorderUnderTheGlyph) {
  for (int p = 500; p <= 538; ++p) OneLinePose(p, 0, 0, 20, 0, 15); // horizontal strokes
  DrawText(10, 10, "E", 15, 12, 1, 64, 32);
  // Anchor (100, 150): white glyph row, red border one row away, fading
  // at two rows, nothing at three.
  EXPECT_EQ(Pixel(110, 150), 0xFFFFFFu);
  EXPECT_EQ(Pixel(110, 151), 0xFF0000u);
  EXPECT_EQ(Pixel(110, 149), 0xFF0000u);
  EXPECT_NE(Pixel(110, 152), 0u);
  EXPECT_EQ(Pixel(110, 153), 0u);
  EXPECT_EQ(drawing.penWidth, 1);
  ClearCanvas();
  DrawText(10, 10, "E", 15, -1, 1, 64, 32);
  EXPECT_EQ(Pixel(110, 150), 0xFFFFFFu);
  EXPECT_EQ(Pixel(110, 151), 0u);
}

TEST_F(TextTest, GlyphsIgnoreZoomAndScaleWithTheCanvas) {
  engine.zoomX = engine.zoomY = 2;
  DrawGlyph(500, 100, 100, 1, 15);
  LitBox b = Lit();
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.top, 100);
  EXPECT_EQ(b.bottom, 114);
  Open(1280, 960);
  OneLinePose(500, 0, 0, 0, 10, 15);
  DrawGlyph(500, 100, 100, 0.5, 15);
  b = Lit();
  EXPECT_EQ(b.left, 200);
  EXPECT_EQ(b.top, 200);
  EXPECT_EQ(b.bottom, 214); // Int(14 x 2) x 0.5
}

} // namespace
