#pragma once
// Shared set-up for the drawing tests: a headless surface of a chosen size,
// the built-in palette, an empty pose table, and helpers to read pixels and
// build poses by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <algorithm>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "platform/platform.h"

struct LitBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  bool Empty() const { return count == 0; }
};

class DrawTest : public ::testing::Test {
 protected:
  // A headless surface of w x h pixels under a canvas of cw x ch units.
  void Open(int w, int h, int cw = 640, int ch = 480) {
    PlatformClose();
    PlatformOptions o;
    o.headless = true;
    o.surfaceWidth = w;
    o.surfaceHeight = h;
    std::string error;
    ASSERT_TRUE(PlatformOpen(o, error)) << error;
    ResetEngineState();
    kvo.canvasWidth = static_cast<int16_t>(cw);
    kvo.canvasHeight = static_cast<int16_t>(ch);
    // The geometry tests measure where one-pixel lines fall; the line weight
    // test switches the weight back on.
    kvo.lineWeight = 0;
    ComputeScreenSize();
    SetBuiltInPalette();
    ClearPinmanPoses();
    ClearCanvas();
  }
  void SetUp() override { Open(640, 480); }
  void TearDown() override { PlatformClose(); }

  static uint32_t Pixel(int x, int y) {
    Surface s = PlatformSurface();
    return s.pixels[static_cast<long>(y) * s.pitch + x];
  }
  static void Fill(uint32_t rgb) {
    NoteCanvasDrawn();
    Surface s = PlatformSurface();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) s.pixels[static_cast<long>(y) * s.pitch + x] = rgb;
  }
  // Bounding box and number of pixels that differ from the background.
  static LitBox Lit(uint32_t background = 0) {
    Surface s = PlatformSurface();
    LitBox b;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.pixels[static_cast<long>(y) * s.pitch + x] != background) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.top = std::min(b.top, y);
          b.bottom = std::max(b.bottom, y);
          ++b.count;
        }
    return b;
  }

  // Pose helpers.
  static void Point(int pose, int j, double x, double y) {
    pinmanPose[pose].pointX[j] = x;
    pinmanPose[pose].pointY[j] = y;
  }
  static void Line(int pose, int j, int from, int to, int colour) {
    pinmanPose[pose].lineFrom[j] = static_cast<int16_t>(from);
    pinmanPose[pose].lineTo[j] = static_cast<int16_t>(to);
    pinmanPose[pose].lineColour[j] = static_cast<int16_t>(colour);
    ComputeLineCount(pinmanPose[pose]);
  }
  // A pose with one line from (x1, y1) to (x2, y2).
  static void OneLinePose(int pose, double x1, double y1, double x2, double y2, int colour) {
    pinmanPose[pose] = PinmanPose{};
    Point(pose, 1, x1, y1);
    Point(pose, 2, x2, y2);
    Line(pose, 1, 1, 2, colour);
  }
};

// A fresh directory under the system's temporary directory.
inline std::filesystem::path FreshTempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kvo_draw_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
