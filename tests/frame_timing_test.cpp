// Frame timing against the headless clock: the first frame, the 100 ms clamp,
// the fight's time scale, the debug time keys, the fixed step and the pause.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "game/gameflow.h"
#include "game/settings.h"
#include "tests/test_support.h"

namespace {

struct TimingCase {
  const char* name;
  const char* script;
  int frameMs;
  int16_t debugMode;
  int16_t gameState;
  double timeScale;
  int16_t useTrueSpeed;
  int16_t statsDemoMode;
  double expectedDelta;     // frameDelta of frame 2
  double expectedRawDelta;  // rawFrameDelta of frame 2
};

const TimingCase kTiming[] = {
    {"plain step", "", 16, 0, 0, 1.0, 0, 0, 16, 16},
    {"long frame clamps to 100", "", 250, 0, 0, 1.0, 0, 0, 100, 100},
    {"time scale outside the fight does nothing", "", 250, 0, 0, 0.5, 0, 0, 100, 100},
    {"time scale in the fight", "", 250, 0, 1, 0.5, 0, 0, 50, 100},
    {"true speed ignores the time scale", "", 250, 0, 1, 0.5, 1, 0, 100, 100},
    {"Q slows to a tenth in debug mode", "1-9 Q", 16, 1, 0, 1.0, 0, 0, 1.6, 1.6},
    {"W speeds up eightfold but clamps", "1-9 W", 16, 1, 0, 1.0, 0, 0, 100, 100},
    {"W below the clamp", "1-9 W", 10, 1, 0, 1.0, 0, 0, 80, 80},
    {"debug keys do nothing without debug mode", "1-9 Q+W", 16, 0, 0, 1.0, 0, 0, 16, 16},
    {"fixed step keeps the measured raw step", "", 33, 0, 0, 1.0, 0, 1, 20, 33},
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class FrameTimingTable : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FrameTimingTable, SecondFrameStep) {
  const TimingCase& c = GetParam();
  OpenHeadless(c.script, c.frameMs);
  engine.debugMode = c.debugMode;
  game.gameState = c.gameState;
  engine.timeScale = c.timeScale;
  fyr.useTrueSpeed = c.useTrueSpeed;
  fyr.statsDemoMode = c.statsDemoMode;
  fyr.statsDemoFps = 50;
  RunOneFrame(1);
  if (c.statsDemoMode == 0) {
    EXPECT_DOUBLE_EQ(engine.frameDelta, 0) << "the first frame has no step";
  }
  RunOneFrame(2);
  EXPECT_DOUBLE_EQ(engine.frameDelta, c.expectedDelta);
  EXPECT_DOUBLE_EQ(engine.rawFrameDelta, c.expectedRawDelta);
  CloseHeadless();
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameTimingTable, ::testing::ValuesIn(kTiming),
                         [](const ::testing::TestParamInfo<TimingCase>& info) { return TestCaseName(info.param.name); });

TEST(FrameTiming, FixedStepStillStopsWhilePaused) {
  OpenHeadless("", 16);
  fyr.statsDemoMode = 1;
  fyr.statsDemoFps = 50;
  engine.paused = 1;
  RunOneFrame(1);
  RunOneFrame(2);
  EXPECT_EQ(engine.frameDelta, 0);
  EXPECT_EQ(engine.rawFrameDelta, 0);
  CloseHeadless();
}

TEST(FrameTiming, ZeroFixedRateDoesNotDivideByZero) {
  OpenHeadless("", 16);
  fyr.statsDemoMode = 1;
  fyr.statsDemoFps = 0;
  RunOneFrame(1);
  RunOneFrame(2);
  EXPECT_DOUBLE_EQ(engine.frameDelta, 16);
  CloseHeadless();
}

// P held over frames 3..8 toggles the pause once; the first paused frame is
// frame 4. Shift+P (frames 12..13) does nothing. A second press (16) unpauses
// from frame 17.
TEST(FrameTiming, PauseLatchesOncePerPress) {
  OpenHeadless("3-8 P\n12-13 P+SHIFT\n16 P\n", 16);
  std::vector<int> paused, steps;
  for (int f = 1; f <= 18; ++f) {
    RunOneFrame(f);
    paused.push_back(engine.paused);
    steps.push_back(static_cast<int>(engine.frameDelta));
  }
  //                         1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18
  std::vector<int> wantP = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  std::vector<int> wantD = {0, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 16};
  EXPECT_EQ(paused, wantP);
  EXPECT_EQ(steps, wantD);
  CloseHeadless();
}

TEST(FrameTiming, FrameRateChangesOnlyWithTheSecond) {
  // 100 ms frames: the virtual clock's second changes every ten frames.
  OpenHeadless("", 100);
  std::vector<int> fps;
  for (int f = 1; f <= 25; ++f) {
    RunOneFrame(f);
    fps.push_back(engine.framesPerSecond);
  }
  EXPECT_EQ(fps[0], 1);    // the first frame sees a new second (a partial count)
  EXPECT_EQ(fps[9], 1);    // frame 10 is still in the first second
  EXPECT_EQ(fps[10], 10);  // frame 11 starts second 1: ten frames counted
  EXPECT_EQ(fps[19], 10);
  EXPECT_EQ(fps[20], 10);
  CloseHeadless();
}

TEST(FrameTiming, QuitKeysEndTheLoop) {
  struct { const char* script; int quitFrame; } cases[] = {
      {"3 F10", 3}, {"2 ALT\n4 ALT+F4", 4}, {"2 F4", 0},
  };
  for (auto& c : cases) {
    OpenHeadless(c.script, 16);
    int quitAt = 0;
    for (int f = 1; f <= 5 && quitAt == 0; ++f) {
      RunOneFrame(f);
      if (engine.quitRequested) quitAt = f;
    }
    EXPECT_EQ(quitAt, c.quitFrame) << c.script;
    CloseHeadless();
  }
}

} // namespace
