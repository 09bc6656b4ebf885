// Lines with a pen wider than one pixel (and every smooth line) follow one
// rule: a pixel whose centre lies within radius + 0.5 of the segment gets
// the coverage radius + 0.5 - distance (smooth), or is lit when that is at
// least a half (hard). The drawing splits each row at the end points and
// works several pixels at a time; here every pixel of a table of lines is
// checked against the rule worked out plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/draw_fixture.h"

namespace {

struct LineCase {
  double x1, y1, x2, y2;
};

// Distance from pixel centre (px, py) to the segment.
double SegmentDistance(const LineCase& l, double px, double py) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - l.x1) * dx + (py - l.y1) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (l.x1 + t * dx), py - (l.y1 + t * dy));
}

class LineRuleTest : public DrawTest {};

TEST_F(LineRuleTest, EveryPixelFollowsTheRoundCappedCoverageRule) {
  const LineCase lines[] = {
      {100.3, 200.7, 400.2, 200.7},  // level
      {100.3, 200.2, 400.6, 204.9},  // nearly level
      {50.5, 50.5, 300.5, 120.25},   // flat
      {300.2, 40.1, 80.7, 300.9},    // falling to the left
      {200, 100, 200, 380},          // upright
      {210.4, 380.6, 214.1, 90.2},   // steep, drawn upwards
      {320, 240, 323.5, 241.25},     // short
      {30.25, 400.75, 30.25, 400.75},  // a dot
      {600.1, 20.9, 20.2, 460.3},    // long diagonal
      {10.5, 300, 630.5, 300},       // on the half pixel
  };
  const int pens[] = {1, 2, 3, 6, 12};
  Surface s = PlatformSurface();
  for (int smooth = 0; smooth <= 1; ++smooth)
    for (int pen : pens) {
      if (!smooth && pen < 2) continue;  // one-pixel hard lines are stepped, not covered
      for (const LineCase& l : lines) {
        SCOPED_TRACE(testing::Message() << "smooth " << smooth << " pen " << pen << " line " << l.x1 << "," << l.y1
                                        << " - " << l.x2 << "," << l.y2);
        kvo.smoothLines = static_cast<int16_t>(smooth);
        drawing.penWidth = static_cast<int16_t>(pen);
        ClearCanvas();
        ScreenLine(l.x1, l.y1, l.x2, l.y2, 0xFFFFFF);
        drawing.penWidth = 1;
        const double reach = pen / 2.0 + 0.5;
        int wrong = 0;
        for (int y = 0; y < s.height && wrong < 5; ++y)
          for (int x = 0; x < s.width && wrong < 5; ++x) {
            const double coverage = reach - SegmentDistance(l, x, y);
            int expected;
            if (smooth) {
              expected = (255 * static_cast<int>(std::clamp(coverage, 0.0, 1.0) * 256.0 + 0.5)) >> 8;
            } else {
              if (std::fabs(coverage - 0.5) < 1e-9) continue;  // on the edge either way
              expected = coverage >= 0.5 ? 255 : 0;
            }
            const int got = static_cast<int>(Pixel(x, y) & 0xFF);
            if (std::abs(got - expected) > 1) {
              ADD_FAILURE() << "pixel " << x << "," << y << ": " << got << ", expected " << expected;
              ++wrong;
            }
          }
      }
    }
}

}  // namespace
