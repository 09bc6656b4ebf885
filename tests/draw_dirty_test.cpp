// The clear blacks out only what was drawn since the last one (the dirty
// list): after every clear the whole surface must be black again, whatever
// the primitives drew (lines of every width, partly or wholly off the
// surface, rectangles, circles, sprites, debug text), and what is drawn
// afterwards must be exactly what a completely cleared surface shows.
#include <random>
#include <vector>

#include "engine/sprites.h"
#include "tests/draw_fixture.h"

namespace {

class DirtyListTest : public DrawTest {
 protected:
  // A frame of random primitives (the same frame for the same seed).
  static void DrawRandomFrame(unsigned seed, int width, int height) {
    std::mt19937 random(seed);
    auto coordinate = [&](int size) {
      std::uniform_real_distribution<double> d(-0.2 * size, 1.2 * size);
      return d(random);
    };
    for (int i = 0; i < 40; ++i) {
      drawing.penWidth = static_cast<int16_t>(1 + random() % 12);
      const uint32_t rgb = 0x102030u + (random() & 0xEFCFAFu);
      switch (random() % 6) {
        case 0:
        case 1:
        case 2:
          ScreenLine(coordinate(width), coordinate(height), coordinate(width), coordinate(height), rgb);
          break;
        case 3: {
          // Nearly level and nearly upright lines, and dots.
          const double x = coordinate(width), y = coordinate(height);
          const double wobble = (random() % 3) * 0.01;
          if (random() % 2) ScreenLine(x, y, x + coordinate(width), y + wobble, rgb);
          else ScreenLine(x, y, x + wobble, y + coordinate(height), rgb);
          break;
        }
        case 4:
          ScreenRect(coordinate(width), coordinate(height), coordinate(width), coordinate(height), rgb,
                     random() % 2 == 0);
          break;
        default:
          ScreenCircle(coordinate(width), coordinate(height), random() % 200, rgb);
          break;
      }
    }
    drawing.penWidth = 1;
  }

  static std::vector<uint32_t> Pixels() {
    Surface s = PlatformSurface();
    std::vector<uint32_t> out;
    for (int y = 0; y < s.height; ++y)
      out.insert(out.end(), s.pixels + static_cast<long>(y) * s.pitch, s.pixels + static_cast<long>(y) * s.pitch + s.width);
    return out;
  }
};

TEST_F(DirtyListTest, EveryClearLeavesTheSurfaceBlackAndFramesDrawAsOnAFreshOne) {
  struct Size {
    int width, height, frames;
  };
  for (const Size size : {Size{640, 480, 60}, Size{1920, 1440, 8}, Size{5000, 300, 6}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Open(size.width, size.height, 640, 480);
    kvo.lineWeight = 1;
    for (int frame = 0; frame < size.frames; ++frame) {
      const unsigned seed = 1000u * size.width + frame;
      // The reference: the frame on a wholly cleared surface.
      NoteCanvasDrawn();
      ClearCanvas();
      DrawRandomFrame(seed, size.width, size.height);
      const std::vector<uint32_t> reference = Pixels();
      ClearCanvas();
      ASSERT_TRUE(Lit().Empty()) << "frame " << frame;
      // The same frame after another frame was drawn and cleared.
      DrawRandomFrame(seed + 7, size.width, size.height);
      ClearCanvas();
      ASSERT_TRUE(Lit().Empty()) << "frame " << frame;
      DrawRandomFrame(seed, size.width, size.height);
      ASSERT_TRUE(Pixels() == reference) << "frame " << frame;
      ClearCanvas();
    }
  }
}

TEST_F(DirtyListTest, WritersOutsideThePrimitivesSayWhatTheyWrote) {
  Surface s = PlatformSurface();
  auto write = [&](int x, int y) { s.pixels[static_cast<long>(y) * s.pitch + x] = 0xFFFFFF; };
  ClearCanvas();
  // A rectangle they name is cleared.
  MarkCanvasRect(600, 400, 700, 500);  // reaches past the corner: clipped
  write(600, 400);
  write(639, 479);
  ClearCanvas();
  EXPECT_TRUE(Lit().Empty());
  // A pass over the whole picture (a post-process) marks everything.
  NoteCanvasDrawn();
  for (int y = 0; y < s.height; y += 7)
    for (int x = 0; x < s.width; x += 5) write(x, y);
  ClearCanvas();
  EXPECT_TRUE(Lit().Empty());
  // Debug text and sprites go through the list too.
  DebugPrint(40, 30, "DIRTY LIST", 15);
  DrawSprite(300, 200, 0, 0, 16, 16, 1);
  DrawScreenBox(15);
  ClearCanvas();
  EXPECT_TRUE(Lit().Empty());
}

} // namespace
