#pragma once
// The program around the game: the command line, the frame limit, the
// trace, screenshots and key recordings.
#include <string>
#include <utility>
#include <vector>

struct RunOptions {
  bool headless = false;
  int frames = 0;                 // 0 = run until a quit key
  int frameMs = 16;
  std::string inputScript;
  std::string recordPath;
  std::string tracePath;
  std::vector<std::pair<int, std::string>> screenshots;
  bool printSettings = false;
  std::string workdir;
  int surfaceWidth = 0;           // headless surface size; 0 = 640 x 480
  int surfaceHeight = 0;
  bool help = false;
};

// Parses the command line. False with a reason when it is malformed.
bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& options, std::string& error);
std::string UsageText();

// The whole program: returns the process exit code.
int RunProgram(const std::vector<std::string>& args);

// Called by the main loop around each frame.
void RunnerBeginFrame();
void RunnerEndFrame();
// The number of the frame being run (from 1).
int RunnerFrameNumber();

// One cabinet per folder: locks "kvo.lock" in the working directory for the
// life of the process (the system drops the lock when the process ends,
// however it ends). False with the reason when another program holds it;
// a folder where no lock file can be made is not refused (true, with a
// warning in `error`).
inline constexpr const char* kLockFile = "kvo.lock";
inline constexpr const char* kFolderTaken = "another game is running in this folder";
bool LockGameFolder(std::string& error);

// Ends the program after an exception nothing else caught: says so on
// standard error and in the log, closes the files and returns the status (1).
int StopOnUnexpectedError(const char* what);

// Stops the program after a fatal start-up error: shows the message, puts the
// display back and ends the process.
[[noreturn]] void FatalError(const std::string& message);
