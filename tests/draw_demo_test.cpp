// Draws a sample screen (lines, boxes, circles, a hand-made stick figure and
// text in a hand-made glyph set) at a few surface sizes and writes PNGs into
// the build directory, to look at by eye: draw_demo_640.png,
// draw_demo_1920.png and draw_demo_1920_hard.png.
#include <cmath>
#include <map>
#include <vector>

#include "draw_fixture.h"
#include "engine/text.h"
#include "test_paths.h"

namespace {

// Glyph strokes on a 4 x 6 grid (x right, y down), as polylines.
using Stroke = std::vector<std::pair<int, int>>;
// The map is built once, on the first call, and returned by reference for every later call.
const std::map<char, std::vector<Stroke>>& GlyphStrokes() {
  static const std::map<char, std::vector<Stroke>> strokes = {
      {'A', {{{0, 6}, {0, 2}, {2, 0}, {4, 2}, {4, 6}}, {{0, 3}, {4, 3}}}},
      {'D', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {0, 0}}}},
      {'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
      {'I', {{{1, 0}, {3, 0}}, {{2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
      {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3}, {4, 6}}}},
      {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
      {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
      {'O', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
      {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
      {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
      {'U', {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
      {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
      {'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
      {'1', {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
      {'2', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}}},
      {'3', {{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {3, 6}, {1, 6}, {0, 5}}}},
      {'!', {{{2, 0}, {2, 4}}, {{2, 5}, {2, 6}}}},
  };
  return strokes;
}

void BuildGlyphs() {
  for (const auto& [c, strokes] : GlyphStrokes()) {
    int pose = GlyphPose(c);
    pinmanPose[pose] = PinmanPose{};
    int point = 1, line = 1;
    for (const Stroke& s : strokes) {
      for (size_t i = 0; i < s.size(); ++i) {
        pinmanPose[pose].pointX[point] = s[i].first * 25.0;
        pinmanPose[pose].pointY[point] = s[i].second * 100.0 / 6.0;
        if (i > 0) {
          pinmanPose[pose].lineFrom[line] = static_cast<int16_t>(point - 1);
          pinmanPose[pose].lineTo[line] = static_cast<int16_t>(point);
          pinmanPose[pose].lineColour[line] = 15;
          ++line;
        }
        ++point;
      }
    }
    // Called after every line is set, so the count reaches the highest line used.
    ComputeLineCount(pinmanPose[pose]);
  }
}

// A stick fighter standing at its anchor (feet at y = 0).
void BuildFighter(int pose) {
  // The pose is reset first so that no lines from an earlier pose in this slot remain.
  PinmanPose& p = pinmanPose[pose];
  p = PinmanPose{};
  const double pts[][2] = {{0, 0},    {0, -90},  {0, -50},  {-15, -25}, {-18, 0},  {15, -25}, {22, 0},
                           {-20, -70}, {-35, -55}, {20, -72}, {40, -80},  {-8, -108}, {8, -108}, {8, -92},
                           {-8, -92}};
  const int lines[][3] = {{1, 2, 12},  {2, 3, 12},  {3, 4, 1},   {2, 5, 9},   {5, 6, 9},   {2, 7, 9},
                          {7, 8, 9},   {1, 9, 14},  {9, 10, 14}, {11, 12, 14}, {12, 13, 14}, {13, 14, 14},
                          {14, 11, 14}, {0, 0, 0},  {1, 11, 8}};
  for (int j = 0; j < 15; ++j) {
    p.pointX[j] = pts[j][0];
    p.pointY[j] = pts[j][1];
  }
  for (int j = 0; j < 15; ++j) {
    p.lineFrom[j + 1] = static_cast<int16_t>(lines[j][0]);
    p.lineTo[j + 1] = static_cast<int16_t>(lines[j][1]);
    p.lineColour[j + 1] = static_cast<int16_t>(lines[j][2]);
  }
  // DrawPinman skips this colour-0 line while DrawPinmanSolid draws it, so the scene shows both
  // behaviours.
  p.lineColour[3] = 0; // a hidden line
  ComputeLineCount(p);
}

void DrawScene() {
  ClearCanvas();
  BuildGlyphs();
  BuildFighter(1);
  DrawScreenBox(7);
  // Ground and a fan of lines.
  DrawLine(0, 400, 640, 400, 2, 0);
  for (int i = 0; i < 12; ++i) DrawLine(40, 300, 40 + 150 * std::cos(i * 0.13), 300 - 150 * std::sin(i * 0.13), 11, 0);
  DrawLine(420, 40, 600, 120, 4, 2);
  DrawLine(430, 50, 590, 110, 14, 1);
  DrawCircle(520, 220, 40, 13);
  DrawCircle(520, 220, 10.5, 10);
  DrawPinman(1, 250, 400, 1, 1.5, 0);
  DrawPinman(1, 380, 400, 0, 1.5, 0);
  // The recoloured call rotates by this angle once and then sets it back to 0, so the solid figure
  // after it is not turned.
  drawing.pinmanAngle = -30;
  DrawPinmanRecoloured(1, 520, 400, 1, 1, 1, 1);
  DrawPinmanSolid(1, 600, 400, 0, 0.7, 12);
  DrawText(6, 2, "KVO#flint and fury", 14, 12, 0.06, 64, 32);
  DrawText(6, 7, "123 DIVA!", 15, 9, 0.1, 64, 32);
  DrawText(25, 30, "RUN", 15, -1, 0.06, 64, 32);
  DebugPrint(1, 30, "debug 0123 ABC xyz", 10);
}

// At 1920 x 1440 the surface is three times the 640 x 480 canvas, so the same scene appears
// scaled. The third shot repeats that size with smooth lines off, to compare hard edges with
// blended ones.
TEST_F(DrawTest, DemoSceneWritesPreviewPngs) {
  struct Shot {
    int w, h, smooth;
    const char* name;
  } shots[] = {{640, 480, 1, "draw_demo_640.png"},
               {1920, 1440, 1, "draw_demo_1920.png"},
               {1920, 1440, 0, "draw_demo_1920_hard.png"}};
  for (const Shot& s : shots) {
    Open(s.w, s.h);
    kvo.smoothLines = static_cast<int16_t>(s.smooth);
    DrawScene();
    EXPECT_GT(Lit().count, 1000);
    std::string error;
    // Each file lands in the parent of KVO_GAME_DIR; a failed write is reported with the error
    // text but does not stop the other shots.
    std::string path = std::string(KVO_GAME_DIR) + "/../" + s.name;
    EXPECT_TRUE(PlatformWritePng(PlatformSurface(), path, error)) << error;
  }
}

} // namespace
