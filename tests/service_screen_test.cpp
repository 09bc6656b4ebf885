// The service menu's screen test draws in whole pixels of the surface, at
// any size: the crosshatch reaches every edge and crosses the centre, the
// colour bars show every palette entry. The pages of text fit the screen.
#include <gtest/gtest.h>

#include "engine/keyconfig.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "game/books.h"
#include "game/roster.h"
#include "game/service.h"
#include "test_paths.h"
#include "tests/draw_fixture.h"
#include "tests/test_support.h"

namespace {

class ScreenTestPage : public DrawTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    Open(GetParam().first, GetParam().second);
    service = ServiceMenu{};
    service.active = 1;
    service.page = kServiceScreenTest;
    service.pageTime = 1e9;  // the hint has gone
  }
  void TearDown() override {
    service = ServiceMenu{};
    DrawTest::TearDown();
  }
  static uint32_t Entry(int i) {
    return static_cast<uint32_t>(palette[i].red) << 16 | static_cast<uint32_t>(palette[i].green) << 8 |
           static_cast<uint32_t>(palette[i].blue);
  }
};

TEST_P(ScreenTestPage, TheCrosshatchFramesTheWholeSurfaceAndCrossesTheCentre) {
  const int w = GetParam().first, h = GetParam().second;
  service.screenPattern = 0;
  ClearCanvas();
  DrawServiceMenu();
  const uint32_t white = 0xFFFFFF;
  for (int x : {0, w / 3, w - 1}) {
    EXPECT_EQ(Pixel(x, 0) & 0xFFFFFF, white) << x;
    EXPECT_EQ(Pixel(x, h - 1) & 0xFFFFFF, white) << x;
  }
  for (int y : {0, h / 3, h - 1}) {
    EXPECT_EQ(Pixel(0, y) & 0xFFFFFF, white) << y;
    EXPECT_EQ(Pixel(w - 1, y) & 0xFFFFFF, white) << y;
  }
  for (int t = 1; t < 10; ++t) {
    EXPECT_EQ(Pixel(w / 2, h * t / 10) & 0xFFFFFF, white) << "the vertical through the centre";
    EXPECT_EQ(Pixel(w * t / 10, h / 2) & 0xFFFFFF, white) << "the horizontal through the centre";
  }
  // Square cells: the next line right of the centre is as far as the next one down.
  int right = w / 2 + 1, down = h / 2 + 1;
  while (right < w && (Pixel(right, h / 2 + 3) & 0xFFFFFF) != white) ++right;
  while (down < h && (Pixel(w / 2 + 3, down) & 0xFFFFFF) != white) ++down;
  EXPECT_EQ(right - w / 2, down - h / 2);
}

TEST_P(ScreenTestPage, TheColourBarsShowEveryPaletteEntry) {
  const int w = GetParam().first, h = GetParam().second;
  service.screenPattern = 1;
  ClearCanvas();
  DrawServiceMenu();
  // The first bar is the palette's white, the last its black.
  EXPECT_EQ(Pixel(w / 16, h / 4) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(w - 1 - w / 16, h / 4) & 0xFFFFFF, 0u);
  // Swatch of entry i: column i % 33, row i / 33 of the lower part.
  const int top = h * 62 / 100 + 4;
  for (int i : {0, 1, 14, 200, 511, 512}) {
    const int c = i % 33, r = i / 33;
    const int x = (w * c / 33 + w * (c + 1) / 33 - 2) / 2;
    const int y = (top + (h - top) * r / 16 + top + (h - top) * (r + 1) / 16 - 2) / 2;
    EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, Entry(i)) << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenTestPage,
                         ::testing::Values(std::pair{640, 480}, std::pair{1920, 1440}, std::pair{800, 600},
                                           std::pair{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace

namespace {

// Every page of text stays inside the screen with its longest content: the
// widest names and figures, a long message; nothing reaches the outer edge.
class ServicePagesFit : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    OpenHeadless("", 16, GetParam().first, GetParam().second);
    std::string error;
    ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
    ASSERT_TRUE(LoadPaletteFile(std::string(KVO_GAME_DIR) + "/pal.data", error)) << error;
    BuildRosterTables();
  }
  void TearDown() override {
    service = ServiceMenu{};
    ClearBooks();
    ResetPlayerKeys();
    CloseHeadless();
  }
  // Lit pixels within `margin` of the left, right or bottom edge.
  static int LitAtTheEdges(int margin) {
    Surface s = PlatformSurface();
    int lit = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        if (x >= margin && x < s.width - margin && y < s.height - margin) continue;
        if ((s.pixels[static_cast<long>(y) * s.pitch + x] & 0xFFFFFF) != 0) ++lit;
      }
    return lit;
  }
};

TEST_P(ServicePagesFit, NoPageReachesTheEdge) {
  // The widest content each page can have.
  for (int p = 1; p <= 2; ++p)
    for (int c = kControlButton1; c <= kControlStart; ++c) SetPadButton(p, c, kPadRightShoulder);
  books.since.coins = books.total.coins = 999999999999;
  books.since.playSeconds = 99 * 3600 + 59 * 60;
  books.total.playSeconds = 9999999 * 3600.0;
  for (int n = 1; n <= 12; ++n) books.since.fights[n] = books.total.fights[n] = 99999999;
  books.sinceDate = "2026-12-13";
  books.firstDate = "2026-01-01";
  const int16_t pages[] = {kServiceMain,     kServiceSettings,  kServiceControls, kServiceInputTest,
                           kServiceSoundTest, kServiceBooks};
  const int margin = GetParam().first / 160;  // 4 pixels at 640 wide
  for (int16_t page : pages) {
    EnterServiceMenu();
    service.page = page;
    service.sampleChoice = 89;  // "sanopek_downward.wav" and its neighbours
    service.message = "KVO.CONF NOT SAVED. NO SPACE LEFT ON DEVICE. EXIT AGAIN TO LEAVE. AND MORE WORDS";
    ClearCanvas();
    DrawServiceMenu();
    EXPECT_EQ(LitAtTheEdges(margin), 0) << "page " << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServicePagesFit,
                         ::testing::Values(std::pair{640, 480}, std::pair{1920, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
