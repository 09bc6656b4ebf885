#pragma once
// Helpers shared by the tests: a fresh engine on the headless platform,
// temporary directories and files, and the recorded events.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/trace.h"
#include "game/gameflow.h"
#include "platform/platform.h"

// A temporary directory that is removed with the object; the process works
// inside it while the object lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  // Writes a file inside the directory (binary, exactly these bytes).
  void Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// A private game directory inside `dir` for a run of the program, which
// writes its scores, statistics and log where it runs: the build's own game
// directory stays as the build made it for every other test, also while tests
// run side by side. The files are copied; the data directory is linked.
std::string CopyOfGame(const TempDir& dir);

// Runs the real program headless in a private copy of the game directory
// with these options (for example "--frames 6000 --fight JABBER:GEN") and
// `keys` as its --input script. True when it ended cleanly; `trace` gets its
// trace, one line a frame.
bool RunProgram(const std::string& options, const std::string& keys, std::vector<std::string>& trace);
// The same in `game`, a copy of the game directory the test made in `dir`
// (so it can look at the files the run leaves); the key script goes into
// `dir`. The trace is written and read only when `trace` is given.
bool RunProgramIn(const TempDir& dir, const std::string& game, const std::string& options, const std::string& keys,
                  std::vector<std::string>* trace = nullptr);

// The step of side 1's fighter in a trace line; false when the line has none.
bool Fighter1Step(const std::string& line, int& step);

// Opens the headless platform with a key script and a frame length, resets
// every game record and records events (read them with TraceEventsText()).
void OpenHeadless(const std::string& script = "", int frameMs = 16, int width = 640, int height = 480);
void CloseHeadless();

// Runs one whole frame the way the main loop does (frame numbers from 1).
void RunOneFrame(int frameNumber);

// A readable case name made of letters, digits and underscores.
std::string TestCaseName(const char* text);

// How often the needle occurs in the text (overlaps counted).
int Count(const std::string& text, const std::string& needle);

// Reads a whole file; empty when missing.
std::string ReadFile(const std::filesystem::path& path);
