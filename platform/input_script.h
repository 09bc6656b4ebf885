#pragma once
// Key scripts: lines "FROM[-TO] KEY[+KEY...]" hold keys down in frames
// FROM..TO (frames count from 1); '#' starts a comment. The recorder writes
// what was held in the same form, so a recording replays a session.
#include <array>
#include <string>
#include <vector>

#include "platform/keys.h"

struct ScriptEntry {
  int from;
  int to;
  int vk;
};

// What a key script (or a recording played back) may hold: longer lines,
// later frames or bigger files are refused, never read into memory.
inline constexpr size_t kScriptLineLimit = 4096;                   // bytes a line, line end excluded
inline constexpr long long kScriptFileLimit = 64LL * 1024 * 1024;  // bytes
inline constexpr int kScriptFrameLimit = 10000000;                 // last frame a script may name

// The first words of a recording's header and frame-length lines
// (engine/replay.h): a key script passes over those lines.
bool IsRecordingLineWord(const std::string& word);

// Reads a key script file line by line within the limits above. False with a
// one-line reason naming the file (and the line) when the path is not a
// regular file, cannot be read, is too large or has a line that is too long.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// False with a reason (naming the line, and the file when `source` is given)
// when the script is malformed or names a frame past kScriptFrameLimit.
bool ParseInputScript(const std::string& text, std::vector<ScriptEntry>& entries, std::string& error,
                      const std::string& source = "");

// The keys held in one frame, from parsed entries.
void KeysForFrame(const std::vector<ScriptEntry>& entries, int frame, std::array<bool, kVirtualKeyCount>& down);

// Plays a script frame after frame without looking at every line each frame
// (a recording of hours holds millions of runs): the runs are ordered by their
// first frame once, and only the runs that have begun and not ended are kept
// at hand. Frames must count up; an earlier frame starts from the beginning.
class ScriptPlayer {
 public:
  void Load(const std::vector<ScriptEntry>& entries);
  void KeysFor(int frame, std::array<bool, kVirtualKeyCount>& down);

 private:
  std::vector<ScriptEntry> runs_;    // by first frame
  std::vector<ScriptEntry> active_;  // begun, maybe not ended
  size_t next_ = 0;
  int lastFrame_ = 0;
};

class KeyRecorder {
 public:
  // Samples every scriptable key for this frame.
  template <typename KeyDown>
  void Sample(int frame, KeyDown keyDown) {
    for (int vk = 0; vk < kVirtualKeyCount; ++vk) {
      if (!VirtualKeyName(vk)) continue;
      bool down = keyDown(vk);
      Run& run = open_[vk];
      if (down && run.from == 0) {
        run.from = frame;
      } else if (!down && run.from != 0) {
        runs_.push_back({run.from, frame - 1, vk});
        run.from = 0;
      }
      lastFrame_ = frame;
    }
  }
  // The recording as a script, runs ordered by their first frame.
  std::string Text() const;

 private:
  struct Run { int from = 0; };
  std::array<Run, kVirtualKeyCount> open_{};
  std::vector<ScriptEntry> runs_;
  int lastFrame_ = 0;
};
