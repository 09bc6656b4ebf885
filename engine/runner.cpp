/*
 * Runs the program around the game: it parses the command line into the file-scope options, then
 * opens the trace, the key recording, the folder lock, the log and the platform, in that order. It
 * then runs StartUp and the main loop, and closes everything in roughly reverse order. The main
 * loop calls RunnerBeginFrame and RunnerEndFrame around each frame. These count frames, write
 * trace lines and screenshots, sample held keys, and request a quit at the frame limit or on a
 * stop signal. Output that cannot be written is gathered in outputFailures, so the exit status
 * becomes 1 even when the game itself ran to its end.
 */
#include "engine/runner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/config.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/input_script.h"
#include "platform/platform.h"

namespace {

// Filled once by ParseCommandLine in RunProgram; the per-frame functions read it afterwards.
RunOptions options;
// Zero until the first RunnerBeginFrame, so the first frame is numbered 1.
int frameNumber = 0;
// Sampled at each frame end only when --record was given; its whole text is written once, by
// FinishRecording.
KeyRecorder recorder;
// Opened before the lock and the game start, so a path that cannot be created ends the run with
// status 2 before anything plays.
FILE* recordFile = nullptr;
// Lets FatalError close the platform only when PlatformOpen succeeded.
bool platformOpen = false;
// Held open for the life of the process, since closing this descriptor would drop the flock.
int lockFd = -1;

// A file the command line asked for could not be written: said once, and
// the run ends with status 1 (a headless run stops after the frame; the
// game in a window goes on and tells the player once).
struct OutputFailures {
  // Any failed output: the exit status becomes 1.
  bool any = false;
  // The windowed game shows a message box only for the first failure.
  bool told = false;
  // A trace write error is reported only once, though CheckTrace runs every frame.
  bool traceSaid = false;
};
OutputFailures outputFailures;

// SIGINT / SIGTERM on a headless run: the frame is finished, the run ends
// as a quit does (the statistics are saved); a second signal ends it at once.
volatile std::sig_atomic_t stopSignal = 0;

// The first signal only records itself for RunnerEndFrame; a second one exits at once with 128 +
// signal, e.g. 130 for SIGINT 2.
void OnStopSignal(int signal) {
  if (stopSignal != 0) _exit(128 + signal);
  stopSignal = signal;
}

// Installed only for headless runs; the empty mask blocks no other signals while the handler runs.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Goes to stderr only when no log is open. A headless run requests a quit so it stops after this
// frame.
void OutputFailed(const std::string& message) {
  outputFailures.any = true;
  LogMessage(message);
  if (!LogActive()) std::fprintf(stderr, "kvo_system: %s\n", message.c_str());
  if (options.headless) {
    engine.quitRequested = 1;
  } else if (!outputFailures.told) {
    outputFailures.told = true;
    ShowMessageBox(message, "KVO - Flint And Fury");
  }
}

// Called at each frame end and again after TraceClose, so an error raised while closing is also
// counted.
void CheckTrace() {
  if (outputFailures.traceSaid || TraceWriteError().empty()) return;
  outputFailures.traceSaid = true;
  OutputFailed(TraceWriteError());
}

// Writes the key recording and closes it; every write and the close checked.
void FinishRecording() {
  if (!recordFile) return;
  const std::string text = recorder.Text();
  // Cleared so a short write that sets no errno is reported as EIO rather than a stale error.
  errno = 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), recordFile) == text.size() && std::fflush(recordFile) == 0;
  int error = errno;
  // fclose runs even after a failed write; its error replaces the earlier one only when the writes
  // had succeeded, so the first cause is the one reported.
  if (std::fclose(recordFile) != 0 && ok) {
    ok = false;
    error = errno;
  }
  recordFile = nullptr;
  if (!ok)
    OutputFailed("cannot write the key recording '" + options.recordPath + "': " + std::strerror(error ? error : EIO));
}

std::string CurrentFolder() {
  std::error_code ec;
  std::string where = std::filesystem::current_path(ec).string();
  // Falls back to "." when the current directory cannot be read, so the lock message still names a
  // folder.
  return ec ? std::string(".") : where;
}

// Accepts decimal 0 to 1000000000 with nothing after the digits: "16" gives 16, "16ms" is refused,
// and an overflowing text exceeds the upper bound and is refused.
bool ParseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != 0 || v < 0 || v > 1000000000L) return false;
  value = static_cast<int>(v);
  return true;
}

void TakeScreenshots() {
  // Several screenshots may share one frame; each failure is reported on its own.
  for (const auto& shot : options.screenshots) {
    if (shot.first != frameNumber) continue;
    std::string error;
    if (!PlatformWritePng(PlatformSurface(), shot.second, error)) OutputFailed("screenshot: " + error);
  }
}

} // namespace

std::string UsageText() {
  return
      "Usage: kvo_system [options]\n"
      "  (no options)          play the game in a window\n"
      "  --headless            run without a window or sound device (virtual clock)\n"
      "  --frames N            stop after N frames\n"
      "  --frame-ms T          virtual milliseconds per frame when headless (default 16)\n"
      "  --input FILE          key script: lines 'FROM[-TO] KEY[+KEY...]', '#' comments;\n"
      "                        keys LEFT RIGHT UP DOWN RETURN SHIFT CTRL ALT F4 F10 F11 A..Z 0..9\n"
      "  --record FILE         write the keys held in each frame as such a script\n"
      "  --trace FILE          write one JSON object per frame (values and events)\n"
      "  --screenshot F:PATH   write a PNG of the screen after frame F (repeatable)\n"
      "  --size WxH            drawing surface size when headless (default 640x480)\n"
      "  --print-settings      start up without a window, print every setting, exit\n"
      "  --workdir DIR         directory of every file the game reads and writes\n" +
      std::string(gameHooks.usage ? gameHooks.usage : "") +
      "  --help                this text\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
  // Reset first so no value from an earlier parse survives.
  o = RunOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value it takes, so the loop's ++i moves on to the next option.
    auto needValue = [&](std::string& value) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      value = args[++i];
      if (value.empty()) {
        error = a + " needs a value, not an empty text";
        return false;
      }
      return true;
    };
    std::string value;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--print-settings") {
      o.printSettings = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!needValue(value)) return false;
      if (!ParseInt(value, o.frames)) { error = "--frames needs a whole number, not '" + value + "'"; return false; }
    } else if (a == "--frame-ms") {
      if (!needValue(value)) return false;
      if (!ParseInt(value, o.frameMs)) { error = "--frame-ms needs a whole number, not '" + value + "'"; return false; }
    } else if (a == "--input") {
      if (!needValue(o.inputScript)) return false;
    } else if (a == "--record") {
      if (!needValue(o.recordPath)) return false;
    } else if (a == "--trace") {
      if (!needValue(o.tracePath)) return false;
    } else if (a == "--workdir") {
      if (!needValue(o.workdir)) return false;
    } else if (a == "--screenshot") {
      if (!needValue(value)) return false;
      // Split at the first colon: "30:/tmp/a.png" gives frame 30 and path "/tmp/a.png". "0:a.png"
      // and "30:" are refused.
      size_t colon = value.find(':');
      int frame = 0;
      if (colon == std::string::npos || !ParseInt(value.substr(0, colon), frame) || frame < 1 ||
          colon + 1 >= value.size()) {
        error = "--screenshot needs FRAME:PATH, not '" + value + "'";
        return false;
      }
      o.screenshots.emplace_back(frame, value.substr(colon + 1));
    } else if (a == "--size") {
      if (!needValue(value)) return false;
      // "1280x960" splits at the first 'x' into 1280 and 960; each side must lie within
      // kMinSurfaceSide..kMaxSurfaceSide.
      size_t x = value.find('x');
      if (x == std::string::npos || !ParseInt(value.substr(0, x), o.surfaceWidth) ||
          !ParseInt(value.substr(x + 1), o.surfaceHeight) || o.surfaceWidth < kMinSurfaceSide ||
          o.surfaceHeight < kMinSurfaceSide || o.surfaceWidth > kMaxSurfaceSide || o.surfaceHeight > kMaxSurfaceSide) {
        error = "--size needs WIDTHxHEIGHT, each " + std::to_string(kMinSurfaceSide) + " to " +
                std::to_string(kMaxSurfaceSide) + ", not '" + value + "'";
        return false;
      }
    } else {
      // The game hook returns how many arguments it took, counting the option, 0 for an option not
      // its own, or a negative count with error set.
      int taken = gameHooks.parseOption ? gameHooks.parseOption(args, i, error) : 0;
      if (taken < 0) return false;
      if (taken == 0) {
        error = "unknown option '" + a + "'";
        return false;
      }
      // Minus one because the loop's ++i adds the last: with taken 2, i skips only the option's
      // value.
      i += static_cast<size_t>(taken - 1);
    }
  }
  // Printing the settings never opens a window.
  if (o.printSettings) o.headless = true;
  return true;
}

int RunnerFrameNumber() { return frameNumber; }

void RunnerBeginFrame() {
  ++frameNumber;
  PlatformBeginFrame(frameNumber);
  // Unless resForce is 1, the engine's screen size follows a surface whose size has changed.
  if (kvo.resForce != 1) {
    Surface s = PlatformSurface();
    if (s.width != engine.screenWidth || s.height != engine.screenHeight) ComputeScreenSize();
  }
}

void RunnerEndFrame() {
  // The screenshot and the trace line come after the frame is presented, so they show the frame as
  // shown.
  PlatformPresent();
  TraceWriteFrame(frameNumber, PlatformTickCount());
  CheckTrace();
  TakeScreenshots();
  if (!options.recordPath.empty()) recorder.Sample(frameNumber, [](int vk) { return PlatformKeyDown(vk); });
  // With --frames 100, the quit is requested at the end of frame 100.
  if (options.frames > 0 && frameNumber >= options.frames) engine.quitRequested = 1;
  // The signal is logged only when no quit was already pending.
  if (stopSignal != 0 && engine.quitRequested == 0) {
    engine.quitRequested = 1;
    LogMessage(std::string("stopped by ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM") +
               ": the run ends as a quit does");
  }
}

bool LockGameFolder(std::string& error) {
  error.clear();
  // A second call in the same process keeps the lock it already holds.
  if (lockFd >= 0) return true;
  int fd = ::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = std::string("cannot make the lock file ") + kLockFile + " (" + std::strerror(errno) +
            "); a second game in this folder would not be stopped";
    // A folder where the lock file cannot be made is still run, with this warning.
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int why = errno;
    // One byte is kept free so the text read can be terminated; only the holder's first line is
    // shown.
    char holder[32] = {};
    ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (why == EWOULDBLOCK) {
      error = kFolderTaken;
      if (got > 0) {
        holder[got] = 0;
        holder[std::strcspn(holder, "\r\n")] = 0;
        error += std::string(" (process ") + holder + ")";
      }
      return false;
    }
    error = std::string("cannot lock ") + kLockFile + " (" + std::strerror(why) +
            "); a second game in this folder would not be stopped";
    // A lock failure other than "already held" also lets the run go on, with a warning.
    return true;
  }
  // Who holds it, for the operator; the lock itself is what counts.
  char pid[32];
  int length = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(getpid()));
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid, static_cast<size_t>(length), 0) != length) {
    // Not needed for the lock.
  }
  lockFd = fd;
  return true;
}

// Closes only the trace and the log; the message goes to the log when one is open, otherwise to
// stderr.
int StopOnUnexpectedError(const char* what) {
  const std::string message = std::string("stopped by an unexpected error: ") + (what ? what : "unknown");
  if (LogActive()) LogMessage(message);
  else std::fprintf(stderr, "kvo_system: %s\n", message.c_str());
  TraceClose();
  LogClose();
  return 1;
}

void FatalError(const std::string& message) {
  if (!message.empty()) {
    LogMessage(message);
    ShowMessageBox(message, "KVO - Flint And Fury");
    if (!LogActive()) std::fprintf(stderr, "kvo_system: %s\n", message.c_str());
  }
  // Writes a last trace line, numbered 1 at least, so even a failure before the first frame leaves
  // a trace.
  TraceWriteFrame(frameNumber < 1 ? 1 : frameNumber, PlatformTickCount());
  TraceClose();
  // The recording is closed without the recorder's text.
  if (recordFile) std::fclose(recordFile);
  recordFile = nullptr;
  LogClose();
  if (platformOpen) PlatformClose();
  std::exit(1);
}

// Exit status 2 means the command line, a file or the lock refused the run. Status 1 means the
// platform failed or some output was lost; 0 means a normal end. A game command hook that returns
// 0 or more ends the run with that status.
int RunProgram(const std::vector<std::string>& args) {
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
    // The usage text follows only an unknown option, not a malformed value.
    if (error.rfind("unknown option", 0) == 0) std::fputs(("\n" + UsageText()).c_str(), stderr);
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (gameHooks.runCommand) {
    int status = gameHooks.runCommand();
    if (status >= 0) return status;
  }
  // Paths given on the command line are relative to where we were started,
  // not to the working directory.
  auto absolute = [](std::string& path) {
    if (!path.empty()) path = std::filesystem::absolute(path).string();
  };
  absolute(options.recordPath);
  absolute(options.tracePath);
  for (auto& shot : options.screenshots) absolute(shot.second);
  std::string script;
  if (!options.inputScript.empty()) {
    std::vector<ScriptEntry> entries;
    if (!ReadScriptFile(options.inputScript, script, error) ||
        !ParseInputScript(script, entries, error, options.inputScript)) {
      std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
      return 2;
    }
  }
  if (!options.tracePath.empty() && !TraceOpen(options.tracePath, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
    return 2;
  }
  if (!options.recordPath.empty()) {
    recordFile = std::fopen(options.recordPath.c_str(), "wb");
    if (!recordFile) {
      std::fprintf(stderr, "kvo_system: cannot write the key recording '%s': %s\n", options.recordPath.c_str(),
                   std::strerror(errno));
      TraceClose();
      return 2;
    }
  }
  // Closes whatever was opened so far: the trace, and the recording if it was opened.
  auto refuse = [&](const std::string& why) {
    std::fprintf(stderr, "kvo_system: %s\n", why.c_str());
    TraceClose();
    if (recordFile) std::fclose(recordFile);
    recordFile = nullptr;
    return 2;
  };
  if (!options.workdir.empty()) {
    std::error_code ec;
    if (!std::filesystem::exists(options.workdir, ec))
      return refuse("the game folder '" + options.workdir + "' (--workdir) does not exist");
    if (!std::filesystem::is_directory(options.workdir, ec))
      return refuse("the game folder '" + options.workdir + "' (--workdir) is not a directory");
    if (chdir(options.workdir.c_str()) != 0)
      return refuse("cannot enter the game folder '" + options.workdir + "' (--workdir): " + std::strerror(errno));
  }
  // One cabinet per folder. Checked before the log starts afresh, so the
  // game already running keeps its log.
  std::string lockWarning;
  // Taken after the chdir, so it is the game folder that is locked.
  if (!LockGameFolder(lockWarning)) {
    std::string where = CurrentFolder();
    std::string message = lockWarning + ": " + where;
    std::fprintf(stderr, "kvo_system: %s\n", message.c_str());
    // A windowed run opens the platform just to show the refusal in a box.
    if (!options.headless) {
      PlatformOptions p;
      if (PlatformOpen(p, error)) {
        PlatformMessageBox(message, "KVO - Flint And Fury");
        PlatformClose();
      }
    }
    TraceClose();
    if (recordFile) std::fclose(recordFile);
    recordFile = nullptr;
    return 2;
  }

  LogOpen();
  if (!lockWarning.empty()) LogMessage(lockWarning);
  if (options.headless) CatchStopSignals();

  PlatformOptions p;
  p.headless = options.headless;
  p.frameMs = options.frameMs;
  p.inputScript = script;
  // Without --size the platform keeps its own default surface size.
  if (options.surfaceWidth) {
    p.surfaceWidth = options.surfaceWidth;
    p.surfaceHeight = options.surfaceHeight;
  }
  if (!PlatformOpen(p, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
    TraceClose();
    LogClose();
    if (recordFile) std::fclose(recordFile);
    recordFile = nullptr;
    return 1;
  }
  platformOpen = true;

  StartUp();
  // The settings path ends after StartUp without running the main loop. It exits with 1 when
  // standard output could not be written or any output failed.
  if (options.printSettings) {
    std::fputs(EngineSettingsText().c_str(), stdout);
    if (gameHooks.settingsText) std::fputs(gameHooks.settingsText().c_str(), stdout);
    bool printed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!printed) LogMessage("cannot write the settings to standard output");
    TraceClose();
    CheckTrace();
    FinishRecording();
    LogClose();
    PlatformClose();
    return printed && !outputFailures.any ? 0 : 1;
  }
  if (gameHooks.applyOptions) gameHooks.applyOptions();
  RunMainLoop();
  ShutDown();
  // The trace is closed before CheckTrace so a close error counts, and the log is closed after
  // FinishRecording so its failure is logged.
  TraceClose();
  CheckTrace();
  FinishRecording();
  LogClose();  // the save at exit and any failed output have been logged
  PlatformClose();
  return outputFailures.any ? 1 : 0;
}
