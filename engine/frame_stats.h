#pragma once
// Where the time of a frame goes: the main loop marks the end of the game
// update, of the drawing and of the present; the rest of a frame period is
// the wait (window events, the trace, and the display when the present does
// not block for it). The last 120 frames are kept for the frame-time graph
// ("draw fps 2" in kvo.conf, or T in the developer mode), and a run can
// write every frame to a file (--frame-stats).
//
// Input latency: the platform stamps key presses when it receives them; the
// first frame whose input poll sees a stamped press records the time from
// the stamp to the end of its own present.
#include <cstdint>
#include <string>

// The parts of a frame, in the order they happen.
enum FramePart { kPartUpdate = 0, kPartDraw = 1, kPartPresent = 2, kPartWait = 3, kFramePartCount = 4 };

inline constexpr int kFrameHistory = 120;

struct FrameRecord {
  float partMs[kFramePartCount] = {};
  float latencyMs = -1;  // -1: no key press reached the screen in this frame
};

struct FrameStatsState {
  FrameRecord history[kFrameHistory];
  int next = 0;    // slot of the next record
  int count = 0;   // records kept, up to kFrameHistory
  int64_t frameStartUs = 0;   // 0 until the first frame started
  int64_t lastMarkUs = 0;
  int64_t presentEndUs = 0;   // end of the previous frame's present
  FrameRecord current;
  int64_t pendingKeyUs = 0;   // earliest stamped press not yet seen by a poll
  int64_t polledKeyUs = 0;    // the press this frame's poll saw (0 none)
  int16_t graphKeyLatch = 0;
  int16_t graphShown = 0;     // 1 while T has switched the graph on
  int16_t writeFailed = 0;
};

extern FrameStatsState frameStats;

// Microseconds of a steady clock (the time base of the stamps too).
int64_t FrameClockUs();

// The main loop's marks.
void FrameStatsBeginFrame();        // before the frame's timing and input poll
void FrameStatsInputPolled();       // right after the input poll
void FrameStatsMark(FramePart part);  // the end of the update, draw or present
// A key press stamped by the platform (FrameClockUs time).
void FrameStatsKeyStamp(int64_t stampUs);

// The median of one part (or of the latency, part = kFramePartCount) over
// the kept frames; -1 when there is none.
double FrameStatsMedianMs(int part);

// True when the graph is to be drawn this frame.
bool FrameGraphShown();
// The frame-time graph over the lower left of the surface.
void DrawFrameGraph();
// T in the developer mode shows and hides the graph.
void HandleFrameGraphKey();

// --frame-stats FILE: one CSV line per frame. False with a reason when the
// file cannot be opened; a failed write stops the run (reported once).
bool FrameStatsOpen(const std::string& path, std::string& error);
// Closes the file; false with a reason when anything could not be written.
bool FrameStatsClose(std::string& error);
bool FrameStatsWriting();

// Back to the start-up values (tests).
void ResetFrameStats();
