// A typical busy frame: clear, two 40-line fighters, 150 stage lines, 80
// outlined glyphs and 50 blood sprites, at 640 x 480 and 1920 x 1440, with
// smooth and with hard lines. Poses and the sprite sheet are made up in
// memory so the benchmark needs no data files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "platform/platform.h"

namespace {

constexpr int kFighterPose = 10;
constexpr int kStagePose = 440;

void BuildContent() {
  SetBuiltInPalette();
  ClearPinmanPoses();
  // A fighter: 41 points around a body about 200 units tall, 40 lines.
  PinmanPose& f = pinmanPose[kFighterPose];
  for (int j = 0; j <= 40; ++j) {
    f.pointX[j] = 40 * std::sin(j * 1.7);
    f.pointY[j] = -100 - 100 * std::cos(j * 0.9);
  }
  for (int j = 1; j <= 40; ++j) {
    f.lineFrom[j] = static_cast<int16_t>(j - 1);
    f.lineTo[j] = static_cast<int16_t>(j);
    f.lineColour[j] = static_cast<int16_t>(9 + j % 7);
  }
  ComputeLineCount(f);
  // Glyphs: eight strokes each.
  for (int p = 500; p <= 538; ++p) {
    PinmanPose& g = pinmanPose[p];
    for (int j = 0; j <= 8; ++j) {
      g.pointX[j] = 50 + 50 * std::cos(j * 0.8 + p);
      g.pointY[j] = 50 + 50 * std::sin(j * 0.8 + p);
    }
    for (int j = 1; j <= 8; ++j) {
      g.lineFrom[j] = static_cast<int16_t>(j - 1);
      g.lineTo[j] = static_cast<int16_t>(j);
      g.lineColour[j] = 15;
    }
    ComputeLineCount(g);
  }
  // A blood sheet: 8 x 8 cells, red discs on black with their masks.
  SpriteSheet& s = spriteSheet[1];
  s.width = s.maskWidth = 64;
  s.height = s.maskHeight = 64;
  s.pixels.assign(64 * 64, 0);
  s.mask.assign(64 * 64, 0xFFFFFF);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = x % 8 - 3.5, dy = y % 8 - 3.5;
      if (dx * dx + dy * dy < 10) {
        s.pixels[static_cast<size_t>(y * 64 + x)] = 0xC00000;
        s.mask[static_cast<size_t>(y * 64 + x)] = 0;
      }
    }
}

void BusyFrame(int frame) {
  ClearCanvas();
  double wobble = (frame % 10) * 0.1;
  // Stage: 150 lines (a floor grid and scenery), zoomed like the fight scene.
  engine.zoomX = 1.1;
  engine.zoomY = 1.1;
  for (int i = 0; i < 150; ++i) {
    double x = (i * 37) % 640, y = 300 + (i * 13) % 180;
    DrawLine(x, y, x + 80 * std::cos(i + wobble), y - 40 * std::sin(i), 2 + i % 12, 0);
  }
  // Two fighters.
  DrawPinman(kFighterPose, 250 + wobble, 400, 1, 1, 0);
  drawing.pinmanAngle = 10;
  DrawPinmanRecoloured(kFighterPose, 390 - wobble, 400, 0, 1, kFighterPose, 1);
  // 50 blood drops.
  for (int i = 0; i < 50; ++i)
    DrawSprite(200 + (i * 29) % 300, 150 + (i * 17) % 200, (i % 8) * 8, (i / 8 % 8) * 8, 8, 8, 1);
  engine.zoomX = 1;
  engine.zoomY = 1;
  // 80 outlined glyphs: health-bar names, timer, score and a caption.
  DrawText(1, 1, "DEVOZIRE 0012345 99 SHADOW 0067890", 15, 12, 0.06, 64, 32);
  DrawText(1, 3, "ROUND 2 FIGHT ... PLAYER 1 WINS!", 14, 4, 0.06, 64, 32);
  DrawText(20, 16, "PERFECT ? BONUS 1000", 11, 1, 0.1, 64, 32);
}

void BM_BusyFrame(benchmark::State& state) {
  PlatformOptions o;
  o.headless = true;
  o.surfaceWidth = static_cast<int>(state.range(0));
  o.surfaceHeight = static_cast<int>(state.range(1));
  std::string error;
  if (!PlatformOpen(o, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ResetEngineState();
  ComputeScreenSize();
  kvo.smoothLines = static_cast<int16_t>(state.range(2));
  BuildContent();
  int frame = 0;
  for (auto _ : state) {
    BusyFrame(frame++);
    benchmark::DoNotOptimize(PlatformSurface().pixels[0]);
    benchmark::ClobberMemory();
  }
  PlatformClose();
}

BENCHMARK(BM_BusyFrame)
    ->ArgNames({"w", "h", "smooth"})
    ->Args({640, 480, 1})
    ->Args({640, 480, 0})
    ->Args({1920, 1440, 1})
    ->Args({1920, 1440, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
