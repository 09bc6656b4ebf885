// The frame statistics: the file a run writes with --frame-stats (one line
// per frame, the input latency on the frames that first saw a press, every
// write failure turned into exit status 1), the medians and the frame-time
// graph of "draw fps 2".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/frame_stats.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

struct StatsRun {
  int status = -1;
  std::string out;  // standard error
};

StatsRun RunWithStats(const TempDir& dir, const std::string& statsPath, const std::string& keys, int frames) {
  dir.Write("keys.txt", keys);
  const std::string err = (dir.Path() / "stderr.txt").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + CopyOfGame(dir) +
                              " --frames " + std::to_string(frames) + " --input " +
                              (dir.Path() / "keys.txt").string() + " --frame-stats " + statsPath + " 2> " + err;
  StatsRun r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(err);
  return r;
}

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

TEST(FrameStatsFile, OneLinePerFrameWithLatencyOnTheFramesThatSawAPress) {
  TempDir dir;
  const auto path = dir.Path() / "frames.csv";
  // Coin at frame 20 (held to 25), start at frame 40.
  StatsRun r = RunWithStats(dir, path.string(), "20-25 1\n40 RETURN\n", 60);
  ASSERT_EQ(r.status, 0) << r.out;
  auto rows = ReadCsv(path);
  ASSERT_EQ(rows.size(), 61u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"frame", "update_ms", "draw_ms", "present_ms", "wait_ms", "frame_ms",
                                               "input_latency_ms"}));
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto& row = rows[i];
    ASSERT_EQ(row.size(), 7u) << "line " << i;
    EXPECT_EQ(std::stoi(row[0]), static_cast<int>(i));
    double sum = 0;
    for (int f = 1; f <= 4; ++f) {
      const double v = std::stod(row[static_cast<size_t>(f)]);
      EXPECT_GE(v, 0) << "line " << i;
      sum += v;
    }
    EXPECT_NEAR(std::stod(row[5]), sum, 0.01) << "the frame is its four parts, line " << i;
    const bool pressed = i == 20 || i == 40;
    EXPECT_EQ(!row[6].empty(), pressed) << "latency on line " << i;
    if (pressed) {
      // From the press to the end of that frame's present: at least the
      // frame's own update, drawing and present. Each figure is timed to the
      // microsecond and written to three decimals, so four roundings and the
      // parts' own microseconds may add a few thousandths.
      const double parts = std::stod(row[1]) + std::stod(row[2]) + std::stod(row[3]);
      EXPECT_GE(std::stod(row[6]) + 0.005, parts) << "line " << i;
    }
  }
}

TEST(FrameStatsFile, FailuresEndTheRunWithStatusOne) {
  {
    TempDir dir;
    // Every write to /dev/full fails (at the latest when the file is closed).
    StatsRun full = RunWithStats(dir, "/dev/full", "", 30);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.out.find("cannot write the frame stats '/dev/full'"), std::string::npos) << full.out;
  }
  // A file that cannot be made is refused before the game starts, like the
  // trace.
  TempDir dir;
  StatsRun missing = RunWithStats(dir, (dir.Path() / "no" / "such" / "dir.csv").string(), "", 30);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("cannot write the frame stats"), std::string::npos) << missing.out;
}

FrameRecord Record(float update, float draw, float present, float wait, float latency = -1) {
  FrameRecord r;
  r.partMs[kPartUpdate] = update;
  r.partMs[kPartDraw] = draw;
  r.partMs[kPartPresent] = present;
  r.partMs[kPartWait] = wait;
  r.latencyMs = latency;
  return r;
}

TEST(FrameStatsHistory, MediansOverTheKeptFrames) {
  ResetFrameStats();
  EXPECT_EQ(FrameStatsMedianMs(kPartDraw), -1) << "no frame yet";
  const float draws[] = {5, 1, 3, 2, 4};
  for (float d : draws) frameStats.history[frameStats.next++] = Record(0, d, 0, 0, d == 3 ? 20 : -1);
  frameStats.count = 5;
  EXPECT_DOUBLE_EQ(FrameStatsMedianMs(kPartDraw), 3);
  EXPECT_DOUBLE_EQ(FrameStatsMedianMs(kFramePartCount), 20) << "only frames with a press count for the latency";
  frameStats.history[frameStats.next++] = Record(0, 10, 0, 0);
  frameStats.count = 6;
  EXPECT_DOUBLE_EQ(FrameStatsMedianMs(kPartDraw), 3.5) << "an even count takes the middle pair";
  ResetFrameStats();
}

TEST(FrameStatsHistory, KeepsTheLast120Frames) {
  OpenHeadless();
  ResetFrameStats();
  for (int f = 1; f <= 130; ++f) {
    FrameStatsBeginFrame();
    FrameStatsMark(kPartUpdate);
    FrameStatsMark(kPartDraw);
    FrameStatsMark(kPartPresent);
  }
  EXPECT_EQ(frameStats.count, kFrameHistory);
  EXPECT_EQ(frameStats.next, 130 % kFrameHistory);
  CloseHeadless();
  ResetFrameStats();
}

// The graph on a known history: every frame 5 ms of update and 5 ms of
// drawing; the bars stack update (green) under drawing (blue) from the
// bottom, 33.3 ms fill a quarter of the surface.
TEST(FrameGraph, BarsStackThePartsFromTheBottom) {
  OpenHeadless("", 16, 640, 480);
  kvo.drawFps = 2;
  ResetFrameStats();
  for (int i = 0; i < kFrameHistory; ++i) frameStats.history[i] = Record(5, 5, 0, 0);
  frameStats.count = kFrameHistory;
  ClearCanvas();
  ASSERT_TRUE(FrameGraphShown());
  DrawFrameGraph();
  Surface s = PlatformSurface();
  const double pixelsPerMs = (480 / 4) / (1000.0 / 30.0);
  const int bottom = 480 - 9;
  auto at = [&](int x, int y) { return s.pixels[static_cast<size_t>(y) * s.pitch + x] & 0xFFFFFF; };
  const int x = 8 + 60 * 2;  // a bar in the middle
  EXPECT_EQ(at(x, bottom - 2), 0x40E040u) << "update at the bottom";
  EXPECT_EQ(at(x, bottom - static_cast<int>(7.5 * pixelsPerMs)), 0x4090FFu) << "drawing above it";
  EXPECT_EQ(at(x, bottom - static_cast<int>(12 * pixelsPerMs)), 0u) << "nothing above 10 ms";
  EXPECT_EQ(at(x + 1, bottom - 2), 0u) << "a gap between the bars";
  EXPECT_EQ(at(600, 100), 0u) << "the rest of the surface untouched";

  // T in the developer mode hides it (and shows it again).
  engine.debugMode = 1;
  CloseHeadless();
  OpenHeadless("1 T\n3 T\n", 16, 640, 480);
  kvo.drawFps = 2;
  engine.debugMode = 1;
  RunOneFrame(1);
  EXPECT_FALSE(FrameGraphShown());
  RunOneFrame(2);
  EXPECT_FALSE(FrameGraphShown()) << "once per press";
  RunOneFrame(3);
  EXPECT_TRUE(FrameGraphShown());
  CloseHeadless();
  ResetFrameStats();
}

} // namespace
