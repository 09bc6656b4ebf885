/*
 * Measures where each frame's time goes and keeps it for a graph and an optional CSV file.
 * FrameStatsBeginFrame starts a record and fills its wait from the previous present's end, and
 * FrameStatsInputPolled collects the platform's key stamps. Each FrameStatsMark stores the time
 * since the previous mark; the present mark closes the record, puts it into a 120-slot ring and
 * writes it to the file. Medians over the ring feed DrawFrameGraph, and a failed write ends the
 * run, keeping its reason for FrameStatsClose.
 */
#include "engine/frame_stats.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/runner.h"
#include "platform/debug_font.h"
#include "platform/platform.h"

FrameStatsState frameStats;

namespace {

FILE* statsFile = nullptr;
std::string statsPath;
std::string statsError;

const char* const kCsvHeader = "frame,update_ms,draw_ms,present_ms,wait_ms,frame_ms,input_latency_ms\n";

void WriteFailed(const char* what) {
  // Only the first failure builds the reason text, so FrameStatsClose reports the earliest error,
  // read from errno as it stands right after the failed call.
  if (frameStats.writeFailed) return;
  frameStats.writeFailed = 1;
  statsError = "cannot " + std::string(what) + " the frame stats '" + statsPath + "': " + std::strerror(errno);
  // A measurement with holes is no measurement: the run ends here.
  engine.quitRequested = 1;
}

void WriteRecord(int frame, const FrameRecord& r) {
  if (!statsFile || frameStats.writeFailed) return;
  // The frame total includes the wait measured at this frame's start, the gap after the previous
  // present.
  const float total = r.partMs[kPartUpdate] + r.partMs[kPartDraw] + r.partMs[kPartPresent] + r.partMs[kPartWait];
  int n;
  // A frame without a key press leaves the last column empty, so every line keeps seven columns.
  if (r.latencyMs >= 0)
    n = std::fprintf(statsFile, "%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n", frame, r.partMs[kPartUpdate], r.partMs[kPartDraw],
                     r.partMs[kPartPresent], r.partMs[kPartWait], total, r.latencyMs);
  else
    n = std::fprintf(statsFile, "%d,%.3f,%.3f,%.3f,%.3f,%.3f,\n", frame, r.partMs[kPartUpdate], r.partMs[kPartDraw],
                     r.partMs[kPartPresent], r.partMs[kPartWait], total);
  if (n < 0) WriteFailed("write");
}

float Ms(int64_t us) { return static_cast<float>(us) / 1000.0f; }

// The median of up to kFrameHistory values (sorted in place).
double Median(float* values, int n) {
  if (n <= 0) return -1;
  // nth_element puts the n/2-th smallest value at n/2 with nothing larger before it. For even n,
  // the lower middle is the largest of that front half: 4,1,3,2 gives upper 3, lower 2, median
  // 2.5.
  std::nth_element(values, values + n / 2, values + n);
  double upper = values[n / 2];
  if (n % 2 == 1) return upper;
  double lower = *std::max_element(values, values + n / 2);
  return (lower + upper) / 2;
}

} // namespace

int64_t FrameClockUs() { return PlatformMicroseconds(); }

void FrameStatsBeginFrame() {
  const int64_t now = FrameClockUs();
  frameStats.current = FrameRecord{};
  // The wait: from the end of the previous present to this frame's start.
  if (frameStats.presentEndUs > 0) frameStats.current.partMs[kPartWait] = Ms(now - frameStats.presentEndUs);
  frameStats.frameStartUs = now;
  frameStats.lastMarkUs = now;
}

void FrameStatsKeyStamp(int64_t stampUs) {
  if (stampUs <= 0) return;
  // Keeps the earliest unpolled press, so latency counts from the first key of a burst; 0 means
  // none.
  if (frameStats.pendingKeyUs == 0 || stampUs < frameStats.pendingKeyUs) frameStats.pendingKeyUs = stampUs;
}

void FrameStatsInputPolled() {
  int64_t stamp = 0;
  while (PlatformTakeKeyStamp(stamp)) FrameStatsKeyStamp(stamp);
  // A press still waiting for its present is not replaced, and the pending one is dropped either
  // way.
  if (frameStats.pendingKeyUs != 0 && frameStats.polledKeyUs == 0) frameStats.polledKeyUs = frameStats.pendingKeyUs;
  frameStats.pendingKeyUs = 0;
}

void FrameStatsMark(FramePart part) {
  // Marks outside an open frame are ignored, and so is the wait, which only FrameStatsBeginFrame
  // sets.
  if (frameStats.frameStartUs == 0 || part < kPartUpdate || part > kPartPresent) return;
  const int64_t now = FrameClockUs();
  // Each part is the time since the previous mark, so the marks must come in order: update, draw,
  // present.
  frameStats.current.partMs[part] = Ms(now - frameStats.lastMarkUs);
  frameStats.lastMarkUs = now;
  if (part != kPartPresent) return;
  // The present ends the frame.
  if (frameStats.polledKeyUs != 0) {
    frameStats.current.latencyMs = Ms(now - frameStats.polledKeyUs);
    frameStats.polledKeyUs = 0;
  }
  frameStats.presentEndUs = now;
  frameStats.history[frameStats.next] = frameStats.current;
  frameStats.next = (frameStats.next + 1) % kFrameHistory;
  if (frameStats.count < kFrameHistory) ++frameStats.count;
  WriteRecord(RunnerFrameNumber(), frameStats.current);
  // With the start cleared, further marks are ignored until the next FrameStatsBeginFrame.
  frameStats.frameStartUs = 0;
}

double FrameStatsMedianMs(int part) {
  if (part < 0 || part > kFramePartCount) return -1;
  float values[kFrameHistory];
  int n = 0;
  // Slots are read in storage order, not by age; the median does not depend on it.
  for (int i = 0; i < frameStats.count; ++i) {
    const FrameRecord& r = frameStats.history[i];
    if (part == kFramePartCount) {
      if (r.latencyMs >= 0) values[n++] = r.latencyMs;
    } else {
      values[n++] = r.partMs[part];
    }
  }
  return Median(values, n);
}

namespace {

double MedianFrameMs() {
  float values[kFrameHistory];
  int n = 0;
  for (int i = 0; i < frameStats.count; ++i) {
    const FrameRecord& r = frameStats.history[i];
    values[n++] = r.partMs[0] + r.partMs[1] + r.partMs[2] + r.partMs[3];
  }
  return Median(values, n);
}

constexpr uint32_t kPartColour[kFramePartCount] = {0x40E040, 0x4090FF, 0xFFC830, 0x909090};
constexpr const char* kPartName[kFramePartCount] = {"update", "draw", "present", "wait"};

// Debug text at a pixel, returning the x after it (the font is monospaced).
int GraphText(int x, int y, const char* text, uint32_t rgb, int charWidth) {
  PlatformDrawDebugText(x, y, text, rgb);
  return x + static_cast<int>(std::strlen(text)) * charWidth;
}

} // namespace

// The graph shows when exactly one switch is on: with drawFps 2, toggling T on hides it.
bool FrameGraphShown() { return (kvo.drawFps == 2) != (frameStats.graphShown == 1); }

void HandleFrameGraphKey() {
  const bool down = engine.debugMode == 1 && PlatformKeyDown('T');
  // Toggles only on the press edge; holding T does not flicker the graph.
  if (down && frameStats.graphKeyLatch == 0) frameStats.graphShown = static_cast<int16_t>(1 - frameStats.graphShown);
  frameStats.graphKeyLatch = down ? 1 : 0;
}

void DrawFrameGraph() {
  Surface s = PlatformSurface();
  if (!s.pixels || s.width < 64 || s.height < 64) return;
  const int16_t pen = drawing.penWidth;
  drawing.penWidth = 1;
  // On a 640-pixel surface 640 / 360 rounds down to 1, so bars are 2 pixels and the 120 bars span
  // 240.
  const int barWidth = std::max(2, s.width / (3 * kFrameHistory));
  const int graphHeight = std::max(40, s.height / 4);
  const int lineHeight = std::max(10, PlatformDebugTextHeight());
  const int charWidth = std::max(1, lineHeight * 6 / 10);
  const int left = 8, right = left + barWidth * kFrameHistory - 1;
  const int bottom = s.height - 9, top = bottom - graphHeight + 1;
  const int textTop = top - 2 * lineHeight - 6;
  // 33.3 ms fill the graph; the line marks a 60 Hz frame.
  const double pixelsPerMs = graphHeight / (1000.0 / 30.0);
  const int boxRight = std::max(right, left + 64 * charWidth) + 4;
  ScreenRect(left - 4, textTop - 3, boxRight, bottom + 4, 0x000000, true);
  // The text is written by the platform, not by the primitives.
  MarkCanvasRect(left - 4, textTop - 3, left + 64 * lineHeight, textTop + 2 * lineHeight + 4);
  for (int i = 0; i < frameStats.count; ++i) {
    // Slot next - count holds the oldest kept record, and the bars are right-aligned, so the
    // newest frame is at the right edge.
    const int slot = (frameStats.next - frameStats.count + i + kFrameHistory) % kFrameHistory;
    const FrameRecord& r = frameStats.history[slot];
    const int x0 = left + (kFrameHistory - frameStats.count + i) * barWidth;
    double base = bottom + 0.5;
    for (int p = 0; p < kFramePartCount; ++p) {
      const double h = r.partMs[p] * pixelsPerMs;
      // Parts stack upward in part order, each clipped at the graph's top; slivers under a quarter
      // pixel are not drawn.
      double y = std::max(base - h, top - 0.5);
      if (base - y >= 0.25) ScreenRect(x0, y + 0.5, x0 + barWidth - 2, base - 0.5, kPartColour[p], true);
      base = y;
    }
  }
  const double y60 = bottom + 0.5 - (1000.0 / 60.0) * pixelsPerMs;
  ScreenRect(left, y60, right, y60, 0xFFFFFF, true);

  // The medians: each part in its colour, then the whole frame and the input
  // latency.
  char text[64];
  int x = left;
  for (int p = 0; p < kFramePartCount; ++p) {
    std::snprintf(text, sizeof text, "%s %.2f  ", kPartName[p], FrameStatsMedianMs(p));
    x = GraphText(x, textTop, text, kPartColour[p], charWidth);
  }
  GraphText(x, textTop, "ms (median)", 0xFFFFFF, charWidth);
  const double frameMs = MedianFrameMs();
  const double latency = FrameStatsMedianMs(kFramePartCount);
  if (latency >= 0)
    std::snprintf(text, sizeof text, "frame %.2f ms (%.0f fps)  input %.1f ms", frameMs,
                  frameMs > 0 ? 1000.0 / frameMs : 0.0, latency);
  else
    std::snprintf(text, sizeof text, "frame %.2f ms (%.0f fps)  input -", frameMs, frameMs > 0 ? 1000.0 / frameMs : 0.0);
  GraphText(left, textTop + lineHeight + 2, text, 0xFFFFFF, charWidth);
  drawing.penWidth = pen;
}

bool FrameStatsOpen(const std::string& path, std::string& error) {
  statsPath = path;
  statsError.clear();
  // A fresh file clears any earlier failure. A failed header write still returns true but ends the
  // run through WriteFailed.
  frameStats.writeFailed = 0;
  statsFile = std::fopen(path.c_str(), "wb");
  if (!statsFile) {
    error = "cannot write the frame stats '" + path + "': " + std::strerror(errno);
    return false;
  }
  if (std::fputs(kCsvHeader, statsFile) < 0) WriteFailed("write");
  return true;
}

bool FrameStatsWriting() { return statsFile != nullptr; }

bool FrameStatsClose(std::string& error) {
  if (!statsFile) return true;
  // Flush and close are both checked; if both fail, only the first reason is kept.
  if (std::fflush(statsFile) != 0) WriteFailed("write");
  if (std::fclose(statsFile) != 0) WriteFailed("close");
  statsFile = nullptr;
  if (frameStats.writeFailed) {
    error = statsError;
    return false;
  }
  return true;
}

void ResetFrameStats() { frameStats = FrameStatsState{}; }
