// The fight's head-up display on the shipped palette: every stage's health
// bars stand out from the black trough, and the round-win marks stay clear
// of the bar frames and the names.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/palette.h"
#include "game/fight_draw.h"
#include "game/roster.h"
#include "tests/fight_fixture.h"
#include "test_paths.h"

namespace {

// Relative luminance of a colour, 0 (black) to 1 (white).
double Luminance(uint32_t rgb) {
  auto linear = [](uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}
// Contrast ratio against black, 1 (none) to 21.
double ContrastWithBlack(uint32_t rgb) { return (Luminance(rgb) + 0.05) / 0.05; }

uint32_t PixelAt(int x, int y) {
  const Surface s = PlatformSurface();
  return s.pixels[static_cast<long>(y) * s.pitch + x];
}

class FightHudTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    std::string error;
    ASSERT_TRUE(LoadPaletteFile(std::string(KVO_GAME_DIR) + "/pal.data", error)) << error;
    kvo.lineWeight = 0;
  }
};

// A full bar on every stage is filled with a colour that stands out from
// black at least as much as large graphics must (3 : 1), and so does the
// clock, which is drawn in the same colour.
TEST_F(FightHudTest, EveryStageFillsItsHealthBarsInAColourThatStandsOut) {
  constexpr double kLeast = 3.0;
  for (int stage = 1; stage <= kRosterSize; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    StartFight(9, 9, false, stage);
    fighter[1].healthShown = fighter[2].healthShown = 280;
    ClearCanvas();
    DrawFightScene();
    for (int x : {150, 490}) {
      const uint32_t fill = PixelAt(x, 40);
      EXPECT_GE(ContrastWithBlack(fill), kLeast) << std::hex << "fill 0x" << fill << " at x " << std::dec << x;
    }
    uint32_t bar = 0;
    ASSERT_TRUE(PaletteRgb(rosterTables.stageColourA[stage], bar));
    EXPECT_EQ(PixelAt(150, 40), bar);
  }
}

// The marks of won rounds: what two marks a side add to the picture lies
// above the bar frames (which start at canvas row 25), on that side's half.
TEST_F(FightHudTest, RoundWinMarksKeepClearOfTheBarsAndTheNames) {
  for (int stage : {1, 8}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    StartFight(9, 9, false, stage);
    auto picture = [] {
      ClearCanvas();
      DrawFightScene();
      const Surface s = PlatformSurface();
      return std::vector<uint32_t>(s.pixels, s.pixels + static_cast<long>(s.height) * s.pitch);
    };
    game.side[1].roundsWon = game.side[2].roundsWon = 0;
    const std::vector<uint32_t> none = picture();
    for (int side = 1; side <= 2; ++side) {
      game.side[1].roundsWon = game.side[2].roundsWon = 0;
      game.side[side].roundsWon = 2;
      const std::vector<uint32_t> marked = picture();
      const Surface s = PlatformSurface();
      int count = 0, lowest = -1, left = 1 << 30, right = -1;
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const long i = static_cast<long>(y) * s.pitch + x;
          if (marked[static_cast<size_t>(i)] == none[static_cast<size_t>(i)]) continue;
          ++count;
          lowest = std::max(lowest, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      SCOPED_TRACE("side " + std::to_string(side));
      ASSERT_GT(count, 0) << "no marks drawn";
      EXPECT_LT(lowest, 25) << "the marks reach the bar frame";
      if (side == 1) {
        EXPECT_LT(right, 60);
      } else {
        EXPECT_GT(left, 580);
      }
    }
  }
}

} // namespace
