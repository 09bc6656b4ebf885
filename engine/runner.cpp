#include "engine/runner.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/config.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/replay.h"
#include "engine/synctest.h"
#include "engine/trace.h"
#include "platform/input_script.h"
#include "platform/platform.h"

namespace {

RunOptions options;
int frameNumber = 0;
KeyRecorder recorder;
FrameLengthRecorder lengthRecorder;
ReplayHeader recordHeader;
bool platformOpen = false;
int exitStatus = 0;

bool ParseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != 0 || v < 0 || v > 1000000000L) return false;
  value = static_cast<int>(v);
  return true;
}

void TakeScreenshots() {
  for (const auto& shot : options.screenshots) {
    if (shot.first != frameNumber) continue;
    std::string error;
    if (!PlatformWritePng(PlatformSurface(), shot.second, error))
      std::fprintf(stderr, "kvo_system: screenshot: %s\n", error.c_str());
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
      "  --record FILE         write a recording: the keys held in each frame as such a script,\n"
      "                        each frame's length, the seed, build and settings\n"
      "  --replay FILE         play a recording back exactly (window or headless)\n"
      "  --seed N              the cabinet's start seed (default: the time of day)\n"
      "  --synctest N          every frame roll back N frames (1..64) and step them again;\n"
      "                        the first difference stops with exit status 1\n"
      "  --trace FILE          write one JSON object per frame (values and events)\n"
      "  --screenshot F:PATH   write a PNG of the screen after frame F (repeatable)\n"
      "  --size WxH            drawing surface size when headless (default 640x480)\n"
      "  --print-settings      start up without a window, print every setting, exit\n"
      "  --workdir DIR         directory of every file the game reads and writes\n" +
      std::string(gameHooks.usage ? gameHooks.usage : "") +
      "  --help                this text\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
  o = RunOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto needValue = [&](std::string& value) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      value = args[++i];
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
    } else if (a == "--replay") {
      if (!needValue(o.replayPath)) return false;
    } else if (a == "--synctest") {
      if (!needValue(value)) return false;
      if (!ParseInt(value, o.syncTest) || o.syncTest < 1 || o.syncTest > 64) {
        error = "--synctest needs a number of frames from 1 to 64, not '" + value + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!needValue(value)) return false;
      char* end = nullptr;
      o.seed = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || value.size() > 19 || *end != 0 || !std::isdigit(static_cast<unsigned char>(value[0]))) {
        error = "--seed needs a whole number, not '" + value + "'";
        return false;
      }
      o.seedGiven = true;
    } else if (a == "--trace") {
      if (!needValue(o.tracePath)) return false;
    } else if (a == "--workdir") {
      if (!needValue(o.workdir)) return false;
    } else if (a == "--screenshot") {
      if (!needValue(value)) return false;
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
      size_t x = value.find('x');
      if (x == std::string::npos || !ParseInt(value.substr(0, x), o.surfaceWidth) ||
          !ParseInt(value.substr(x + 1), o.surfaceHeight) || o.surfaceWidth < kMinSurfaceSide ||
          o.surfaceHeight < kMinSurfaceSide || o.surfaceWidth > kMaxSurfaceSide || o.surfaceHeight > kMaxSurfaceSide) {
        error = "--size needs WIDTHxHEIGHT, each " + std::to_string(kMinSurfaceSide) + " to " +
                std::to_string(kMaxSurfaceSide) + ", not '" + value + "'";
        return false;
      }
    } else {
      int taken = gameHooks.parseOption ? gameHooks.parseOption(args, i, error) : 0;
      if (taken < 0) return false;
      if (taken == 0) {
        error = "unknown option '" + a + "'";
        return false;
      }
      for (int k = 0; k < taken; ++k) o.gameArgs.push_back(args[i + static_cast<size_t>(k)]);
      i += static_cast<size_t>(taken - 1);
    }
  }
  if (o.printSettings) o.headless = true;
  if (!o.replayPath.empty() && !o.inputScript.empty()) {
    error = "--replay brings its own keys: it does not go with --input";
    return false;
  }
  return true;
}

int RunnerFrameNumber() { return frameNumber; }

void RunnerStop(int status, const std::string& reason) {
  if (!reason.empty()) std::fprintf(stderr, "kvo_system: %s\n", reason.c_str());
  if (status > exitStatus) exitStatus = status;
  engine.quitRequested = 1;
}

bool RunnerStartSeed(uint64_t& seed) {
  seed = options.seed;
  return options.seedGiven;
}

void RunnerBeginFrame() {
  ++frameNumber;
  PlatformBeginFrame(frameNumber);
  if (kvo.resForce != 1) {
    Surface s = PlatformSurface();
    if (s.width != engine.screenWidth || s.height != engine.screenHeight) ComputeScreenSize();
  }
}

void RunnerEndFrame() {
  PlatformPresent();
  // The frame's tick as the game read it (once, at the frame's start).
  TraceWriteFrame(frameNumber, engine.lastTick);
  TakeScreenshots();
  if (!options.recordPath.empty()) {
    recorder.Sample(frameNumber, [](int vk) { return PlatformKeyDown(vk); });
    lengthRecorder.Add(frameNumber, cabinetClock.lastStepMs);
    if (frameNumber == 1) recordHeader.startTick = engine.lastTick;
  }
  if (options.frames > 0 && frameNumber >= options.frames) engine.quitRequested = 1;
}

void FatalError(const std::string& message) {
  if (!message.empty()) {
    LogMessage(message);
    ShowMessageBox(message, "KVO - Flint And Fury");
    if (!LogActive()) std::fprintf(stderr, "kvo_system: %s\n", message.c_str());
  }
  TraceWriteFrame(frameNumber < 1 ? 1 : frameNumber, engine.lastTick);
  TraceClose();
  LogClose();
  if (platformOpen) PlatformClose();
  std::exit(1);
}

int RunProgram(const std::vector<std::string>& args) {
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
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
  absolute(options.replayPath);
  absolute(options.tracePath);
  for (auto& shot : options.screenshots) absolute(shot.second);
  std::string script;
  if (!options.inputScript.empty()) {
    std::ifstream in(options.inputScript, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "kvo_system: cannot read the input script '%s'\n", options.inputScript.c_str());
      return 2;
    }
    script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ReplayHeader replay;
  std::vector<uint32_t> replayTicks;
  if (!options.replayPath.empty()) {
    std::ifstream in(options.replayPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "kvo_system: cannot read the recording '%s'\n", options.replayPath.c_str());
      return 2;
    }
    script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!ParseReplay(script, replay, replayTicks, error)) {
      std::fprintf(stderr, "kvo_system: cannot replay '%s': %s\n", options.replayPath.c_str(), error.c_str());
      return 2;
    }
    // The session's own game options (a quick fight, the developer mode),
    // unless the command line names others.
    if (options.gameArgs.empty() && gameHooks.parseOption) {
      for (size_t i = 0; i < replay.options.size();) {
        int taken = gameHooks.parseOption(replay.options, i, error);
        if (taken <= 0) {
          std::fprintf(stderr, "kvo_system: cannot replay '%s': its option '%s' %s\n", options.replayPath.c_str(),
                       replay.options[i].c_str(), taken < 0 ? error.c_str() : "is unknown");
          return 2;
        }
        i += static_cast<size_t>(taken);
      }
      options.gameArgs = replay.options;
    }
    options.seedGiven = true;
    options.seed = replay.seed;
    if (options.frames == 0) options.frames = static_cast<int>(replayTicks.size());
    if (options.surfaceWidth == 0 && replay.width > 0) {
      options.surfaceWidth = replay.width;
      options.surfaceHeight = replay.height;
    }
  }
  if (!options.tracePath.empty() && !TraceOpen(options.tracePath, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
    return 2;
  }
  if (!options.workdir.empty() && chdir(options.workdir.c_str()) != 0) {
    std::fprintf(stderr, "kvo_system: cannot enter the working directory '%s'\n", options.workdir.c_str());
    return 2;
  }

  if (!options.replayPath.empty()) {
    std::string refusal = ReplayRefusal(replay);
    if (!refusal.empty()) {
      std::fprintf(stderr, "kvo_system: will not replay '%s': %s\n", options.replayPath.c_str(), refusal.c_str());
      TraceClose();
      return 2;
    }
  }
  if (!options.recordPath.empty()) {
    recordHeader.version = BuildVersion();
    recordHeader.settings = SettingsHash();
    recordHeader.options = options.gameArgs;
  }

  LogOpen();

  PlatformOptions p;
  p.headless = options.headless;
  p.frameMs = options.frameMs;
  p.inputScript = script;
  p.frameTicks = replayTicks;
  p.replay = !options.replayPath.empty();
  if (options.surfaceWidth) {
    p.surfaceWidth = options.surfaceWidth;
    p.surfaceHeight = options.surfaceHeight;
  }
  if (!PlatformOpen(p, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
    TraceClose();
    LogClose();
    return 1;
  }
  platformOpen = true;

  StartUp();
  if (options.printSettings) {
    std::fputs(EngineSettingsText().c_str(), stdout);
    if (gameHooks.settingsText) std::fputs(gameHooks.settingsText().c_str(), stdout);
    TraceClose();
    LogClose();
    PlatformClose();
    return 0;
  }
  if (gameHooks.applyOptions) gameHooks.applyOptions();
  if (options.syncTest > 0 && !SyncTestOpen(options.syncTest, error)) {
    std::fprintf(stderr, "kvo_system: %s\n", error.c_str());
    TraceClose();
    LogClose();
    PlatformClose();
    return 2;
  }
  recordHeader.seed = cabinetClock.startSeed;
  recordHeader.width = engine.screenWidth;
  recordHeader.height = engine.screenHeight;
  RunMainLoop();
  ShutDown();
  TraceClose();
  LogClose();  // the save at exit has been logged
  if (!options.recordPath.empty()) {
    std::ofstream out(options.recordPath, std::ios::binary);
    out << ReplayHeaderText(recordHeader) << lengthRecorder.Text() << recorder.Text();
    if (!out) std::fprintf(stderr, "kvo_system: cannot write the key recording '%s'\n", options.recordPath.c_str());
  }
  SyncTestClose();
  PlatformClose();
  return exitStatus;
}
