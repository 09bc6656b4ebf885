// Canvas model and the line, box, circle and debug-text primitives.
#include <cmath>
#include <limits>

#include "draw_fixture.h"
#include "engine/json.h"
#include "engine/sprites.h"
#include "engine/trace.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class CanvasTest : public DrawTest {};

// The coordinate example of the drawing rules: a point at canvas x = 10
// relative to an anchor at canvas x = 100 on an 800 x 600 surface under a
// 640 x 480 canvas: 0.8 gives 8, Int(8 x 800 / 640) = 10, anchor 125: 135.
// Mirroring applies to facing 0 only.
TEST_F(CanvasTest, PoseCoordinatesScaleMirrorAndAnchorOnALargerSurface) {
  struct Case {
    int facing;
    int column;
  } cases[] = {{1, 135}, {-1, 135}, {2, 135}, {0, 115}};
  for (int smooth : {1, 0}) {
    for (const Case& c : cases) {
      Open(800, 600);
      kvo.smoothLines = static_cast<int16_t>(smooth);
      OneLinePose(7, 10, 0, 10, 20, 15);
      DrawPinman(7, 100, 100, c.facing, 1, 0);
      LitBox b = Lit();
      SCOPED_TRACE("facing " + std::to_string(c.facing) + " smooth " + std::to_string(smooth));
      EXPECT_EQ(b.left, c.column);
      EXPECT_EQ(b.right, c.column);
      // y: Int(0) .. Int(20 x 600 / 480) = 25, anchor 100 x 1.25 = 125.
      EXPECT_EQ(b.top, 125);
      EXPECT_EQ(b.bottom, 150);
      EXPECT_EQ(Pixel(c.column, 140), 0xFFFFFFu);
    }
  }
}

// Equal sizes: no scaling and no rounding, so a half-pixel position shares
// its colour between two columns; a scaled canvas rounds each end down.
TEST_F(CanvasTest, EqualSizesKeepFractionsWhileScaledSizesRoundDown) {
  Open(640, 480);
  OneLinePose(3, 10.625, 0, 10.625, 20, 15); // x 0.8 = 8.5
  DrawPinman(3, 100, 100, 1, 1, 0);
  uint32_t a = Pixel(108, 110), b = Pixel(109, 110);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_LT(a, 0xFFFFFFu);
  EXPECT_EQ(a, b);

  Open(1280, 960);
  OneLinePose(3, 10.625, 0, 10.625, 20, 15); // 8.5 x 2 = 17 exactly
  DrawPinman(3, 100, 100, 1, 1, 0);
  LitBox box = Lit();
  EXPECT_EQ(box.left, 217);
  EXPECT_EQ(box.right, 217);

  Open(800, 600);
  OneLinePose(3, 10.5, 0, 10.5, 20, 15); // 8.4 x 1.25 = 10.5, rounded down to 10
  DrawPinman(3, 100, 100, 1, 2, 0);      // then x 2 = 20, anchor 125
  box = Lit();
  EXPECT_EQ(box.left, 145);
  EXPECT_EQ(box.right, 145);
}

TEST_F(CanvasTest, RotatePointUsesItsOwnDegreeConstant) {
  struct Case {
    double x, y, degrees, wantX, wantY;
  } cases[] = {
      {1, 0, 90, 0, 1},
      {0, -1, 90, 1, 0},
      {0, 0, 45, 0, 0},
      {-1, 0, 0, -1, 0},
      {0, 2, 0, 0, 2},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    RotatePoint(x, y, c.degrees);
    EXPECT_NEAR(x, c.wantX, 2e-3) << c.x << "," << c.y << " by " << c.degrees;
    EXPECT_NEAR(y, c.wantY, 2e-3) << c.x << "," << c.y << " by " << c.degrees;
  }
  // 180 degrees is 180 / 57.298 radians, a little short of pi.
  double x = 1, y = 0;
  RotatePoint(x, y, 180);
  EXPECT_NEAR(y, std::sin(180 / 57.298), 1e-12);
  EXPECT_GT(y, 1e-5);
}

TEST_F(CanvasTest, PinmanAngleTurnsTheFigureAboutItsAnchor) {
  OneLinePose(4, 0, 0, 0, 20, 15); // straight down from the anchor
  DrawPinman(4, 300, 200, 1, 1, 90);
  LitBox b = Lit();
  // (0, 20) turned by 90 degrees lies at (-20, 0); x 0.8 = -16.
  EXPECT_EQ(b.top, 200);
  EXPECT_EQ(b.bottom, 200);
  EXPECT_EQ(b.left, 284);
  EXPECT_EQ(b.right, 300);
}

TEST_F(CanvasTest, HiddenLinesDependOnTheDrawingCall) {
  // Line 1 in palette colour 0 (black), line 2 in colour 40 made black,
  // line 3 in colour 12.
  palette[40] = PaletteEntry{0, 0, 0};
  pinmanPose[9] = PinmanPose{};
  for (int j = 1; j <= 3; ++j) {
    Point(9, j, 10.0 * j, 0);
    Point(9, j + 3, 10.0 * j, 30);
  }
  Line(9, 1, 1, 4, 0);
  Line(9, 2, 2, 5, 40);
  Line(9, 3, 3, 6, 12);
  // DrawPinman draws only the red line.
  Fill(0x404040);
  DrawPinman(9, 100, 100, 1, 1, 0);
  EXPECT_EQ(Pixel(108, 110), 0x404040u);
  EXPECT_EQ(Pixel(116, 110), 0x404040u);
  EXPECT_EQ(Pixel(124, 110), 0xFF0000u);
  // DrawPinmanSolid draws every line, black included.
  Fill(0x404040);
  DrawPinmanSolid(9, 100, 100, 1, 1, 0);
  EXPECT_EQ(Pixel(108, 110), 0x000000u);
  EXPECT_EQ(Pixel(116, 110), 0x000000u);
  EXPECT_EQ(Pixel(124, 110), 0x000000u);
  // DrawPinmanRecoloured hides colour index 0 only: index 40 is drawn black.
  Fill(0x404040);
  DrawPinmanRecoloured(9, 100, 100, 1, 1, 9, 0);
  EXPECT_EQ(Pixel(108, 110), 0x404040u);
  EXPECT_EQ(Pixel(116, 110), 0x000000u);
  EXPECT_EQ(Pixel(124, 110), 0xFF0000u);
}

TEST_F(CanvasTest, RecolouredTakesColoursFromAnotherPoseAndHidesMarkedLines) {
  // Pose 20: lines 1, 2 and 19, each a vertical stroke at its own column.
  pinmanPose[20] = PinmanPose{};
  Point(20, 1, 0, 0);
  Point(20, 2, 0, 20);
  Point(20, 3, 25, 0);
  Point(20, 4, 25, 20);
  Point(20, 5, 50, 0);
  Point(20, 6, 50, 20);
  Line(20, 1, 1, 2, 15);
  Line(20, 2, 3, 4, 15);
  Line(20, 19, 5, 6, 15);
  // Pose 21 only supplies colours: line 1 green, line 2 index 8, line 19 blue.
  pinmanPose[21] = PinmanPose{};
  Line(21, 1, 0, 0, 10);
  Line(21, 2, 0, 0, 8);
  Line(21, 19, 0, 0, 9);
  DrawPinmanRecoloured(20, 100, 100, 1, 1, 21, 0);
  EXPECT_EQ(Pixel(100, 110), 0x00FF00u);
  EXPECT_EQ(Pixel(120, 110), 0x3C3C3Cu);
  EXPECT_EQ(Pixel(140, 110), 0x0000FFu);
  ClearCanvas();
  DrawPinmanRecoloured(20, 100, 100, 1, 1, 21, 1);
  EXPECT_EQ(Pixel(100, 110), 0x00FF00u);
  EXPECT_EQ(Pixel(120, 110), 0u);
  EXPECT_EQ(Pixel(140, 110), 0u);
}

TEST_F(CanvasTest, RecolouredRotatesByPinmanAngleOnceThenResetsIt) {
  OneLinePose(4, 0, 0, 0, 20, 15);
  drawing.pinmanAngle = 90;
  DrawPinmanRecoloured(4, 300, 200, 1, 1, 4, 0);
  EXPECT_EQ(drawing.pinmanAngle, 0);
  LitBox b = Lit();
  EXPECT_EQ(b.top, 200);
  EXPECT_EQ(b.bottom, 200);
  ClearCanvas();
  DrawPinmanRecoloured(4, 300, 200, 1, 1, 4, 0);
  b = Lit();
  EXPECT_EQ(b.left, 300);
  EXPECT_EQ(b.right, 300);
  EXPECT_EQ(b.bottom, 220);
  // A call that draws nothing still leaves the angle at 0.
  drawing.pinmanAngle = 45;
  DrawPinmanRecoloured(950, 300, 200, 1, 1, 4, 0);
  EXPECT_EQ(drawing.pinmanAngle, 0);
}

TEST_F(CanvasTest, LineCountFollowsTheHighestUsedLine) {
  PinmanPose pose;
  ComputeLineCount(pose);
  EXPECT_EQ(pose.lineCount, 0);
  pose.lineColour[40] = 3;
  ComputeLineCount(pose);
  EXPECT_EQ(pose.lineCount, 40);
  pose.lineColour[40] = 0;
  pose.lineTo[5] = 2;
  ComputeLineCount(pose);
  EXPECT_EQ(pose.lineCount, 5);
  // A pose whose lines are all zero draws nothing, even with points set.
  pinmanPose[11] = PinmanPose{};
  Point(11, 0, 0, 0);
  Point(11, 1, 50, 50);
  ComputeLineCount(pinmanPose[11]);
  DrawPinmanSolid(11, 100, 100, 1, 1, 15);
  DrawPinman(11, 100, 100, 1, 1, 0);
  EXPECT_TRUE(Lit().Empty());
}

TEST_F(CanvasTest, BadNumbersAreSkippedNotFatal) {
  OneLinePose(5, 0, 0, 0, 20, 15);
  // A second line joins a point that does not exist; the first still shows.
  Line(5, 2, 1, 41, 15);
  Line(5, 3, -1, 2, 15);
  DrawPinman(5, 100, 100, 1, 1, 0);
  EXPECT_EQ(Lit().count, 21);
  EXPECT_EQ(drawing.loggedBadLine, 1);

  ClearCanvas();
  DrawPinman(901, 100, 100, 1, 1, 0);
  DrawPinman(-1, 100, 100, 1, 1, 0);
  DrawPinmanSolid(5, 100, 100, 1, 1, 513);
  DrawPinmanRecoloured(5, 100, 100, 1, 1, 901, 0);
  DrawLine(0, 0, 100, 100, -1, 0);
  DrawCircle(50, 50, 10, 513);
  DrawScreenBox(1000);
  EXPECT_TRUE(Lit().Empty());
  EXPECT_EQ(drawing.loggedBadPose, 1);
  EXPECT_EQ(drawing.loggedBadColour, 1);

  // Entry 512 is the last valid one.
  palette[512] = PaletteEntry{1, 2, 3};
  DrawLine(10, 10, 10, 10, 512, 0);
  EXPECT_EQ(Pixel(10, 10), 0x010203u);
}

TEST_F(CanvasTest, DrawLineModes) {
  for (int smooth : {1, 0}) {
    Open(640, 480);
    kvo.smoothLines = static_cast<int16_t>(smooth);
    DrawLine(10, 10, 20, 15, 15, 1);
    LitBox b = Lit();
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right, 20);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom, 15);
    EXPECT_EQ(b.count, 2 * 11 + 2 * 4);
    EXPECT_EQ(Pixel(15, 12), 0u);
    // Corners given the other way round make the same box.
    ClearCanvas();
    DrawLine(20, 15, 10, 10, 15, 2);
    b = Lit();
    EXPECT_EQ(b.count, 11 * 6);
    EXPECT_EQ(Pixel(15, 12), 0xFFFFFFu);
    ClearCanvas();
    DrawLine(10, 10, 20, 15, 15, 3);
    DrawLine(10, 10, 20, 15, 15, -1);
    EXPECT_TRUE(Lit().Empty());
    ClearCanvas();
    DrawLine(10, 10, 20, 10, 15, 0);
    b = Lit();
    EXPECT_EQ(b.count, 11);
  }
}

TEST_F(CanvasTest, DrawLineScalesWithIntAndZoomsAboutTheCentre) {
  Open(800, 600);
  DrawLine(10.5, 0, 10.5, 10, 15, 0); // Int(13.125) = 13
  LitBox b = Lit();
  EXPECT_EQ(b.left, 13);
  EXPECT_EQ(b.right, 13);
  EXPECT_EQ(b.bottom, 12); // Int(12.5)

  Open(640, 480);
  engine.zoomX = 2;
  engine.zoomY = 0.5;
  DrawLine(400, 100, 400, 100, 15, 0);
  b = Lit();
  EXPECT_EQ(b.left, 320 + 160);
  EXPECT_EQ(b.top, 240 - 70);
}

// A vertical white line's ink across row 200 (the sum of its pixels'
// brightness, in whole pixels), by surface size and the "line weight"
// setting: it follows the canvas scale.
TEST_F(CanvasTest, LineWeightFollowsTheCanvasScale) {
  struct Case {
    int width, height, weight, smooth;
    double minInk, maxInk;
  } cases[] = {
      {640, 480, 1, 1, 0.9, 1.6},   {1280, 960, 1, 1, 1.8, 2.6},  {1920, 1440, 1, 1, 2.8, 3.6},
      {1920, 1440, 1, 0, 3, 4},     {1920, 1440, 0, 1, 0.9, 1.6}, {1920, 1440, 0, 0, 1, 1},
      {1920, 480, 1, 1, 0.9, 1.6},  // stretched one way only: the smaller scale counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " weight " << c.weight << " smooth " << c.smooth);
    Open(c.width, c.height);
    kvo.lineWeight = static_cast<int16_t>(c.weight);
    kvo.smoothLines = static_cast<int16_t>(c.smooth);
    DrawLine(100, 10, 100, 300, 15, 0);
    const int row = c.height * 200 / 480;
    double ink = 0;
    for (int x = 0; x < c.width; ++x) ink += (Pixel(x, row) & 0xFF) / 255.0;
    EXPECT_GE(ink, c.minInk);
    EXPECT_LE(ink, c.maxInk);
  }
}

TEST_F(CanvasTest, CircleRadiusIsInScreenPixels) {
  Open(1280, 960);
  DrawCircle(100, 100, 10, 15);
  LitBox b = Lit();
  EXPECT_EQ(b.left, 190);
  EXPECT_EQ(b.right, 210);
  EXPECT_EQ(b.top, 190);
  EXPECT_EQ(b.bottom, 210);
  EXPECT_EQ(Pixel(200, 200), 0u);
  EXPECT_EQ(Pixel(210, 200), 0xFFFFFFu);
  // A zero radius is a dot.
  ClearCanvas();
  DrawCircle(50, 50, 0, 15);
  b = Lit();
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.top, 100);
}

TEST_F(CanvasTest, ScreenBoxIgnoresScalingAndZoom) {
  Open(800, 600);
  engine.zoomX = engine.zoomY = 2;
  DrawScreenBox(15);
  LitBox b = Lit();
  EXPECT_EQ(b.left, 1);
  EXPECT_EQ(b.top, 1);
  EXPECT_EQ(b.right, 799);
  EXPECT_EQ(b.bottom, 599);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(799, 300), 0xFFFFFFu);
  EXPECT_EQ(Pixel(400, 300), 0u);
}

TEST_F(CanvasTest, HardLinesUseOnlyTheFullColourSmoothLinesBlendTheirEdges) {
  auto countPartial = [] {
    Surface s = PlatformSurface();
    int partial = 0;
    for (int i = 0; i < s.width * s.height; ++i)
      if (s.pixels[i] != 0 && s.pixels[i] != 0xFFFFFFu) ++partial;
    return partial;
  };
  kvo.smoothLines = 0;
  DrawLine(10, 10, 200, 77, 15, 0);
  DrawCircle(300, 200, 40, 15);
  EXPECT_EQ(countPartial(), 0);
  EXPECT_GT(Lit().count, 190);
  ClearCanvas();
  kvo.smoothLines = 1;
  DrawLine(10, 10, 200, 77, 15, 0);
  EXPECT_GT(countPartial(), 100);
}

TEST_F(CanvasTest, WildCoordinatesAreClippedOrIgnored) {
  const double wild[] = {kNaN, kInf, -kInf, 1e300, -1e300, 1e18, -1e9, 3e9};
  for (double v : wild) {
    for (int smooth : {1, 0}) {
      kvo.smoothLines = static_cast<int16_t>(smooth);
      DrawLine(v, 10, 20, 20, 15, 0);
      DrawLine(10, v, v, 20, 15, 1);
      DrawLine(v, v, 20, 20, 15, 2);
      DrawCircle(v, 10, 5, 15);
      DrawCircle(10, 10, v, 15);
      drawing.penWidth = 4;
      DrawLine(10, 10, v, 20, 15, 0);
      drawing.penWidth = 1;
      OneLinePose(6, 0, 0, v, 1, 15);
      DrawPinman(6, 50, 50, 0, 1, v);
      DrawPinman(6, v, 50, 1, v, 0);
      engine.zoomX = v;
      DrawPinman(6, 50, 50, 1, 1, 0);
      engine.zoomX = 1;
      DebugPrint(v, 1, "X", 15);
    }
  }
  // A line far longer than the surface is still drawn where it crosses it.
  ClearCanvas();
  DrawLine(-1e9, 100, 1e9, 100, 15, 0);
  LitBox b = Lit();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 639);
  EXPECT_EQ(b.count, 640);
  ClearCanvas();
  DrawLine(-1e300, -1e300, 1e300, 1e300, 15, 2);
  EXPECT_EQ(Lit().count, 640 * 480);
}

TEST_F(CanvasTest, DebugPrintWritesConsoleColoursAtFifteenPixelSteps) {
  Fill(0x202020);
  DebugPrint(2, 3, "", 7);
  EXPECT_EQ(Pixel(30, 45), 0u); // the black point marks the text position
  Fill(0x000000);
  DebugPrint(2, 3, "HELLO", 14);
  LitBox b = Lit();
  ASSERT_FALSE(b.Empty());
  EXPECT_GE(b.left, 30);
  EXPECT_GE(b.top, 45);
  EXPECT_LT(b.bottom, 45 + 20);
  EXPECT_GT(b.right, 30 + 20);
  // Yellow (14): every lit pixel has red = green and no blue.
  Surface s = PlatformSurface();
  for (int i = 0; i < s.width * s.height; ++i) {
    uint32_t p = s.pixels[i];
    if (!p) continue;
    ASSERT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
    ASSERT_EQ(p & 0xFF, 0u);
  }
  // A colour past 15 counts as bright white.
  Fill(0);
  DebugPrint(0, 0, "HWH", 99);
  uint32_t brightest = 0;
  for (int i = 0; i < s.width * s.height; ++i) {
    uint32_t p = s.pixels[i];
    ASSERT_TRUE(p >> 16 == (p & 0xFF) && p >> 16 == ((p >> 8) & 0xFF)) << std::hex << p;
    brightest = std::max(brightest, p);
  }
  EXPECT_GT(brightest, 0xC0C0C0u); // brighter than the light grey of colour 7
}

// A clear with nothing drawn since the last one has nothing to do and is
// skipped; whatever any primitive drew in between is always cleared.
TEST_F(CanvasTest, ClearBlanksWhatEveryPrimitiveDrewSinceTheLastClear) {
  SpriteSheet& sheet = spriteSheet[1];
  sheet.width = sheet.height = sheet.maskWidth = sheet.maskHeight = 4;
  sheet.pixels.assign(16, 0xFF0000);
  sheet.mask.assign(16, 0);
  OneLinePose(5, 0, 0, 0, 40, 15);
  struct Case {
    const char* name;
    void (*draw)();
  } cases[] = {
      {"line", [] { DrawLine(10, 10, 60, 40, 15, 0); }},
      {"filled box", [] { DrawLine(10, 10, 60, 40, 12, 2); }},
      {"circle", [] { DrawCircle(100, 100, 20, 14); }},
      {"screen box", [] { DrawScreenBox(9); }},
      {"pinman", [] { DrawPinman(5, 200, 200, 1, 1, 0); }},
      {"debug text", [] { DebugPrint(2, 2, "KVO", 15); }},
      {"sprite", [] { DrawSprite(50, 50, 0, 0, 4, 4, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCanvas();
    ClearCanvas();  // nothing drawn: still black
    EXPECT_TRUE(Lit().Empty());
    c.draw();
    ASSERT_FALSE(Lit().Empty());
    ClearCanvas();
    EXPECT_TRUE(Lit().Empty());
  }
  // A surface of another size is cleared whatever came before.
  ClearCanvas();
  PlatformClose();
  PlatformOptions o;
  o.headless = true;
  o.surfaceWidth = 320;
  o.surfaceHeight = 240;
  std::string error;
  ASSERT_TRUE(PlatformOpen(o, error)) << error;
  Surface surface = PlatformSurface();
  std::fill_n(surface.pixels, 320 * 240, 0x303030u);
  ClearCanvas();
  EXPECT_TRUE(Lit().Empty());
}

TEST_F(CanvasTest, TraceCarriesPinmanAngleAndSheetNames) {
  drawing.pinmanAngle = 12.5;
  SetSpriteSheetNames();
  const std::string& frame = TraceBuildFrame(1, 0);
  EXPECT_NE(frame.find("\"pinmanAngle\":12.5"), std::string::npos);
  EXPECT_NE(frame.find("\"spriteSheetName\":[\"\",\"right\",\"left\"]"), std::string::npos);
  drawing.pinmanAngle = 0;
  spriteSheets = SpriteSheetNames{};
}

} // namespace
