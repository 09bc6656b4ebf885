#pragma once
// Recordings that replay: beside the keys held in each frame (the key
// script of platform/input_script.h) a recording keeps what else makes a
// session repeat exactly: the cabinet's seed, the tick of its first frame,
// every frame's measured length, the drawing surface's size, the game's own
// command-line options, and what a replay must match: this build's version
// and a hash of the two settings files. All of it is readable text:
//
//   version 1.0-abc1234
//   seed 134501
//   settings 9f3a61c2d4e5b780
//   start-tick 10234
//   size 1280x960
//   options --fight cpu-GEN:GEN
//   ms 1 0
//   ms 2-40 16
//   ms 41 17
//   1-30 RETURN
//
// The key-script reader passes over these lines, so a recording is also a
// key script for --input (which plays its keys on its own clock).
#include <cstdint>
#include <string>
#include <vector>

struct ReplayHeader {
  std::string version;
  bool hasSeed = false;
  uint64_t seed = 0;
  std::string settings;
  uint32_t startTick = 0;
  int width = 0, height = 0;
  std::vector<std::string> options;  // the game's own command-line options
};

// The frame lengths of a running session, kept as runs of equal lengths.
class FrameLengthRecorder {
 public:
  void Add(int frame, uint32_t ms);
  std::string Text() const;  // "ms FROM[-TO] MS" lines
 private:
  struct Run {
    int from, to;
    uint32_t ms;
  };
  std::vector<Run> runs_;
};

// This build's version, as a recording names it.
std::string BuildVersion();
// The hash of "kvo.conf" and "fyr.conf" in the working directory, as 16 hex
// digits (a missing file counts as empty).
std::string SettingsHash();

std::string ReplayHeaderText(const ReplayHeader& header);

// Reads a recording's header and frame lengths (its keys are the key-script
// reader's). ticks receives the tick count of every frame, from frame 1.
// False with a reason naming the line when a line of these kinds is broken
// or the recording has no frame lengths.
bool ParseReplay(const std::string& text, ReplayHeader& header, std::vector<uint32_t>& ticks, std::string& error);

// Empty when this build in this working directory can play the recording,
// else the one-line reason it cannot.
std::string ReplayRefusal(const ReplayHeader& header);
