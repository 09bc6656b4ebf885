/*
 * Prepares the test process at static initialisation, setting SDL's dummy video and audio drivers
 * and installing the game hooks. It then offers two ways to exercise the engine. The first runs
 * the built program as a shell command inside a scratch TempDir, using a private copy of the game
 * directory, and reads the trace it writes back line by line. The second opens the headless
 * platform in-process with engine and game state reset, so OpenHeadless comes before RunOneFrame
 * and CloseHeadless comes after it. TempDir makes the process work inside its directory for as
 * long as it lives.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/random.h"
#include "test_paths.h"

namespace {
// Tests never need a real screen or sound card: SDL's dummy drivers serve
// (unless the caller chose others).
const bool kDummyDrivers = [] {
  // The last argument 0 keeps any driver the environment already names.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
// The engine reaches the game through its hooks, as in the program.
const bool kGameHooks = [] {
  InstallGameHooks();
  return true;
}();
} // namespace

TempDir::TempDir() {
  previous_ = std::filesystem::current_path();
  std::random_device rd;
  // The process id plus a random number keeps test processes running side by side from sharing a
  // directory.
  path_ = std::filesystem::temp_directory_path() / ("kvo_test_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
  // Relative paths used by the tested code now land here; the destructor restores the old working
  // directory before removing this one.
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  // Owner rights are added first so a test that made entries read-only cannot stop remove_all; the
  // error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& contents) const {
  std::filesystem::path p = path_ / name;
  // Creating the parent lets names such as "game/kvo.conf" be written.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << contents;
}

std::string CopyOfGame(const TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path game = dir.Path() / "game";
  fs::create_directories(game);
  for (const fs::directory_entry& entry : fs::directory_iterator(KVO_GAME_DIR)) {
    const fs::path to = game / entry.path().filename();
    // Each subdirectory is linked, so all runs share one copy of the data, while each file is
    // copied, so the run's writes stay in this copy.
    if (entry.is_directory()) fs::create_directory_symlink(entry.path(), to);
    else fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
  }
  return game.string();
}

bool RunProgramIn(const TempDir& dir, const std::string& game, const std::string& options, const std::string& keys,
                  std::vector<std::string>* trace) {
  dir.Write("keys.txt", keys);
  const std::string path = (dir.Path() / "trace.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + game + " " + options +
                              " --input " + (dir.Path() / "keys.txt").string() +
                              (trace ? " --trace " + path : std::string()) + " > /dev/null 2>&1";
  // std::system gives 0 only when the shell command exits with status 0.
  const bool ran = std::system(command.c_str()) == 0;
  if (!trace) return ran;
  trace->clear();
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) trace->push_back(line);
  return ran;
}

bool RunProgram(const std::string& options, const std::string& keys, std::vector<std::string>& trace) {
  TempDir dir;
  return RunProgramIn(dir, CopyOfGame(dir), options, keys, &trace);
}

bool Fighter1Step(const std::string& line, int& step) {
  const size_t one = line.find("\"fighter1\":{");
  // The search for "step" starts at side 1's object, so for {"fighter1":{"x":3,"step":12 the
  // result is 12.
  const size_t at = one == std::string::npos ? one : line.find("\"step\":", one);
  if (at == std::string::npos) return false;
  // 7 is the length of "step" with its quotes and colon.
  step = std::atoi(line.c_str() + at + 7);
  return true;
}

std::string TempDir::Read(const std::string& name) const { return ReadFile(path_ / name); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void OpenHeadless(const std::string& script, int frameMs, int width, int height) {
  // Closing first lets a test open again without leaking the previous platform.
  PlatformClose();
  ResetEngineState();
  ResetGameState();
  PlatformOptions o;
  o.headless = true;
  o.frameMs = frameMs;
  o.inputScript = script;
  o.surfaceWidth = width;
  o.surfaceHeight = height;
  std::string error;
  ASSERT_TRUE(PlatformOpen(o, error)) << error;
  ComputeScreenSize();
  TraceClose();
  // ASSERT_TRUE returns from this void function at once on failure, so later steps are skipped.
  ASSERT_TRUE(TraceOpen("/dev/null", error)) << error;
}

void CloseHeadless() {
  TraceClose();
  PlatformClose();
}

void RunOneFrame(int frameNumber) {
  PlatformBeginFrame(frameNumber);
  RunFrame();
}

std::string TestCaseName(const char* text) {
  std::string name;
  // The cast keeps isalnum defined for bytes above 127; "plain text" becomes "plain_text".
  for (const char* p = text; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  // Searching again from at + 1 counts overlaps: "aa" occurs twice in "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}
