// Why we draw our own lines: the line list of a busy fight frame (GEN
// against GEN, both attacking, blood and a knife in the air; recorded from
// the real frame into busy_frame_lines.txt) drawn with our canvas and with
// cairo, the same anti-aliased round-capped lines of the same widths, into
// buffers of the same size, at 640 x 480 and 1920 x 1440. Each run clears
// the buffer first, as a frame does. Prints each time ratio (ours / cairo)
// and the mean difference of the two pictures on the pixels either drew.
//
//   build/bench/kvo_line_bench                    the comparison
//   build/bench/kvo_line_bench --record FILE      records the line list anew
//                                                 (from the built game directory)
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_content.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "game/fight_draw.h"
#include "fight/fight_update.h"
#include "fight/fighter.h"
#include "fight/hits.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "platform/platform.h"

// Declared here so the recording can step the game one frame at a time, as the game loop does.
void RunFrame();

namespace {

// One recorded segment: ends in surface pixels with pixel centres on whole numbers, pen width in
// pixels, colour packed as 0xRRGGBB.
struct Line {
  double x1, y1, x2, y2, pen;
  uint32_t rgb;
};

// The lines of one frame with the surface size they were drawn at; ListOfSize finds a list by that
// size.
struct LineList {
  int width = 0, height = 0;
  std::vector<Line> lines;
};

// Filled by LoadLists in file order, one entry per "size" header. Read by both benchmarks and by
// the table main prints.
std::vector<LineList> lists;

// ---- Recording ------------------------------------------------------------

LineList* recording = nullptr;

// The screenLineWatcher callback. It appends to *recording, so RecordBusyFrame sets that pointer
// before it installs the watcher.
void Record(double x1, double y1, double x2, double y2, double pen, uint32_t rgb) {
  recording->lines.push_back(Line{x1, y1, x2, y2, pen, rgb});
}

// Prints the reason to stderr, because the recording path has no benchmark state to report it
// through.
bool OpenHeadless(int width, int height, const std::string& script) {
  std::string error;
  if (!OpenHeadlessContent(width, height, script, error)) {
    std::fprintf(stderr, "kvo_line_bench: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The busy frame of the fight benchmark: both players walking in and
// attacking, then blood and a knife on top.
bool RecordBusyFrame(int width, int height, LineList& list) {
  // Same key script as the fight benchmark. For f = 1, 25, 49 and on up to 193: frames f to f+8
  // hold RIGHT+J, frame f+10 presses Z+V and frame f+18 presses D+F. The first pass is 1-9, 11 and
  // 19.
  std::string script;
  for (int f = 1; f < 200; f += 24) {
    script += std::to_string(f) + "-" + std::to_string(f + 8) + " RIGHT+J\n";
    script += std::to_string(f + 10) + " Z+V\n";
    script += std::to_string(f + 18) + " D+F\n";
  }
  if (!OpenHeadless(width, height, script)) return false;
  ComputeScreenSize();
  InitInputDevices();
  PreloadSamples();
  QuickFight q;
  q.requested = 1;
  q.characterId[1] = q.characterId[2] = 9;
  q.stageNumber = 3;
  StartQuickFight(q);
  game.phase = "PLAY";
  // Ninety frames of play bring both fighters into their attacks before the blood and the knife
  // are added on top.
  for (int f = 1; f <= 90; ++f) {
    PlatformBeginFrame(f);
    RunFrame();
  }
  fight.currentPlayer = 1;
  fight.opponent = 2;
  SpawnBlood(120, fighter[2].x, 320);
  SpawnBlood(80, fighter[1].x, 300);
  SpawnProjectile(fighter[1].pose, 1, 0.3, 1);
  list.width = width;
  list.height = height;
  list.lines.clear();
  // The pointer is set before the watcher is installed, and the watcher is cleared before the
  // pointer, so Record never runs with a null list. The canvas is cleared first and the scene then
  // drawn, as a frame does.
  recording = &list;
  screenLineWatcher = Record;
  ClearCanvas();
  DrawFightScene();
  screenLineWatcher = nullptr;
  recording = nullptr;
  // Each size is recorded in its own headless session, reopened at that surface size.
  PlatformClose();
  return true;
}

int RecordLists(const std::string& path) {
  // The content loads from the current folder. main has already made a relative output path
  // absolute, so this chdir does not move the output file.
  if (chdir(KVO_GAME_DIR) != 0) {
    std::fprintf(stderr, "kvo_line_bench: no game directory %s\n", KVO_GAME_DIR);
    return 1;
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "kvo_line_bench: cannot write '%s'\n", path.c_str());
    return 1;
  }
  // LoadLists skips these '#' lines, so the header can change freely.
  std::fprintf(out, "# The lines of a busy fight frame (GEN against GEN on stage 3), as the canvas drew them:\n"
                    "# 'size W H' starts a frame of that surface size; then one line a line:\n"
                    "# x1 y1 x2 y2 (surface pixels, pixel centres at whole numbers) pen (pixels) colour (RRGGBB).\n"
                    "# Made by: build/bench/kvo_line_bench --record bench/busy_frame_lines.txt\n");
  // A separate session per size, because the canvas draws at the surface's resolution.
  const int sizes[2][2] = {{640, 480}, {1920, 1440}};
  for (const auto& size : sizes) {
    LineList list;
    if (!RecordBusyFrame(size[0], size[1], list)) return 1;
    std::fprintf(out, "size %d %d\n", list.width, list.height);
    // %.17g writes each double so it reads back exactly. The colour is written as six hex digits.
    for (const Line& l : list.lines)
      std::fprintf(out, "%.17g %.17g %.17g %.17g %g %06X\n", l.x1, l.y1, l.x2, l.y2, l.pen, l.rgb);
  }
  // Checks both the flush and the close. The close runs even after a failed flush, so the file is
  // closed on every path.
  bool ok = std::fflush(out) == 0;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "kvo_line_bench: cannot write '%s'\n", path.c_str());
    return 1;
  }
  return 0;
}

// Fails if the file will not open, or if a line comes before any "size" header or does not parse.
// Succeeds only if at least one size header was read.
bool LoadLists(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream s(text);
    // rfind with start 0 is a prefix test for "size ".
    if (text.rfind("size ", 0) == 0) {
      std::string word;
      LineList list;
      s >> word >> list.width >> list.height;
      lists.push_back(list);
      continue;
    }
    Line l{};
    std::string colour;
    if (lists.empty() || !(s >> l.x1 >> l.y1 >> l.x2 >> l.y2 >> l.pen >> colour)) return false;
    // Parses the colour as base 16, e.g. "C00000" gives 0xC00000.
    l.rgb = static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 16));
    lists.back().lines.push_back(l);
  }
  return !lists.empty();
}

// ---- The two painters ---------------------------------------------------------

void OpenSurface(int width, int height) {
  // Closes any earlier surface and resets the engine, so every painter run starts from the same
  // settings.
  PlatformClose();
  ResetEngineState();
  PlatformOptions o;
  o.headless = true;
  o.surfaceWidth = width;
  o.surfaceHeight = height;
  std::string error;
  PlatformOpen(o, error);
  ComputeScreenSize();
  kvo.lineWeight = 0;  // the recorded pens are already in pixels
  // Makes our canvas draw anti-aliased lines, matching the cairo strokes.
  kvo.smoothLines = 1;
}

// Clears first, as a frame does. Pens are rounded to whole pixels because penWidth is an integer;
// lround sends 2.5 to 3. Cairo gets the unrounded pen. The pen width is reset to 1 afterwards.
void DrawOurs(const LineList& list) {
  ClearCanvas();
  for (const Line& l : list.lines) {
    drawing.penWidth = static_cast<int16_t>(std::lround(l.pen));
    ScreenLine(l.x1, l.y1, l.x2, l.y2, l.rgb);
  }
  drawing.penWidth = 1;
}

void DrawCairo(cairo_t* cr, const LineList& list) {
  // The SOURCE paint of black clears the whole buffer. OVER then lets overlapping anti-aliased
  // edges blend.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const Line& l : list.lines) {
    // Unpacks 0xRRGGBB into 0..1 channels, e.g. 0xC00000 gives 192/255 ≈ 0.753, 0, 0.
    cairo_set_source_rgb(cr, ((l.rgb >> 16) & 255) / 255.0, ((l.rgb >> 8) & 255) / 255.0, (l.rgb & 255) / 255.0);
    cairo_set_line_width(cr, l.pen);
    // Our pixel centres lie on whole numbers, cairo's half a pixel further.
    cairo_move_to(cr, l.x1 + 0.5, l.y1 + 0.5);
    cairo_line_to(cr, l.x2 + 0.5, l.y2 + 0.5);
    cairo_stroke(cr);
  }
  // Flushes so the strokes are in the image data before anything reads it.
  cairo_surface_flush(cairo_get_target(cr));
}

// Returns a pointer into lists, or nullptr when no list has that size.
const LineList* ListOfSize(int width, int height) {
  for (const LineList& l : lists)
    if (l.width == width && l.height == height) return &l;
  return nullptr;
}

void BM_OurCanvasBusyLines(benchmark::State& state) {
  const LineList* list = ListOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!list) {
    state.SkipWithError("no line list of this size");
    return;
  }
  OpenSurface(list->width, list->height);
  for (auto _ : state) {
    DrawOurs(*list);
    benchmark::DoNotOptimize(PlatformSurface().pixels[0]);
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = static_cast<double>(list->lines.size());
  PlatformClose();
}

void BM_CairoBusyLines(benchmark::State& state) {
  const LineList* list = ListOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!list) {
    state.SkipWithError("no line list of this size");
    return;
  }
  // Created once, outside the timed loop, so only the drawing is measured. RGB24 uses 32 bits per
  // pixel with the top byte unused.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, list->width, list->height);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    DrawCairo(cr, *list);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

BENCHMARK(BM_OurCanvasBusyLines)->Args({640, 480})->Args({1920, 1440})->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CairoBusyLines)->Args({640, 480})->Args({1920, 1440})->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The mean difference per colour channel (0..255) over the pixels that
// either painter drew, and how many those were.
void CompareImages(const LineList& list, double& meanDifference, long& drawn) {
  // Draws each picture once, untimed, into its own buffer.
  OpenSurface(list.width, list.height);
  DrawOurs(list);
  Surface ours = PlatformSurface();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, list.width, list.height);
  cairo_t* cr = cairo_create(surface);
  DrawCairo(cr, list);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  double sum = 0;
  drawn = 0;
  for (int y = 0; y < list.height; ++y) {
    // Cairo rows lie stride bytes apart, which can exceed width × 4. Our surface is indexed by its
    // pitch in pixels instead.
    const uint32_t* theirs = reinterpret_cast<const uint32_t*>(data + static_cast<long>(y) * stride);
    for (int x = 0; x < list.width; ++x) {
      // The top byte is masked off because RGB24 leaves it undefined.
      const uint32_t a = ours.pixels[static_cast<long>(y) * ours.pitch + x] & 0xFFFFFF, b = theirs[x] & 0xFFFFFF;
      // Pixels black in both pictures are skipped, so the empty background does not dilute the
      // mean.
      if (a == 0 && b == 0) continue;
      ++drawn;
      // Shifts 0, 8 and 16 take blue, green and red. For 0xC00000 against 0x800000 this adds 64.
      for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    }
  }
  // The mean per channel. With no drawn pixels it is 0 rather than a division by zero.
  meanDifference = drawn ? sum / (3.0 * drawn) : 0;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  PlatformClose();
}

// Keeps the median CPU time of every benchmark for the ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  // Keyed "function/args", e.g. "BM_OurCanvasBusyLines/640/480", the same form main looks up.
  std::map<std::string, double> medianUs;
  // Only the median aggregate is kept, which the benchmarks report through Repetitions(5).
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") medianUs[r.run_name.function_name + "/" + r.run_name.args] =
          r.GetAdjustedCPUTime();
    // The usual console report is still printed.
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char** argv) {
  // Record mode. The game hooks are installed first because recording runs the real game flow.
  if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
    InstallGameHooks();
    std::string path = argv[2];
    // Relative paths are resolved against the starting folder, since RecordLists changes folder
    // before it writes.
    if (path[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
    return RecordLists(path);
  }
  // The lists must be loaded before the benchmarks run, because both benchmarks look them up.
  if (!LoadLists(KVO_LINE_LIST)) {
    std::fprintf(stderr, "kvo_line_bench: cannot read the line list %s\n", KVO_LINE_LIST);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\n%-12s %7s %12s %12s %14s %14s %12s\n", "size", "lines", "ours (us)", "cairo (us)",
              "ours / cairo", "mean diff", "pixels");
  for (const LineList& list : lists) {
    const std::string args = std::to_string(list.width) + "/" + std::to_string(list.height);
    const auto ours = collector.medianUs.find("BM_OurCanvasBusyLines/" + args);
    const auto theirs = collector.medianUs.find("BM_CairoBusyLines/" + args);
    double difference = 0;
    long drawn = 0;
    // Compares the pictures for every list, even when its timings are missing.
    CompareImages(list, difference, drawn);
    const std::string size = std::to_string(list.width) + "x" + std::to_string(list.height);
    // Timings missing from the run, or a non-positive cairo time, print dashes instead of a ratio.
    if (ours == collector.medianUs.end() || theirs == collector.medianUs.end() || theirs->second <= 0) {
      std::printf("%-12s %7zu %12s %12s %14s %11.2f/255 %12ld\n", size.c_str(), list.lines.size(), "-", "-", "-",
                  difference, drawn);
      continue;
    }
    std::printf("%-12s %7zu %12.1f %12.1f %14.3f %11.2f/255 %12ld\n", size.c_str(), list.lines.size(), ours->second,
                theirs->second, ours->second / theirs->second, difference, drawn);
  }
  // Releases the library's state after all reporting is done.
  benchmark::Shutdown();
  return 0;
}
