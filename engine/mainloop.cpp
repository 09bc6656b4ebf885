/*
 * Runs the engine's start-up, its per-frame loop and its shut-down over the shared engine, kvo and
 * gameHooks globals, and routes messages to the trace, the log and message boxes. StartUp runs
 * before RunMainLoop and ShutDown after it; ResetEngineState puts every global listed there back
 * to its defaults. Each frame goes through one of three drivers: the sync test, the game's
 * driveFrame hook, or RunFrame. RunFrame steps the game (StepFrame: clock, pause, input, update
 * hook) and then draws it (DrawFrame: render hook, glow, frame graph). Game hooks left null are
 * skipped.
 */
#include <string>

#include "engine/canvas.h"
#include "engine/config.h"
#include "engine/displaymode.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/frame_stats.h"
#include "engine/glow.h"
#include "engine/hooks.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "engine/runner.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "engine/synctest.h"
#include "engine/trace.h"
#include "platform/platform.h"

EngineState engine;
EngineSettings kvo;
GameHooks gameHooks;

void LogMessage(const std::string& text) {
  if (OutputHeld()) return;  // a sync test's re-step says nothing twice
  // When QueueFrameEvent takes the text, nothing is written now.
  if (QueueFrameEvent(FrameEventKind::kLog, text)) return;
  LogMessageNow(text);
}

// Writes at once, to the trace first and then through LogWriteLine.
void LogMessageNow(std::string_view text) {
  TraceLogEvent(text);
  LogWriteLine(text);
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
  // Message boxes are dropped while output is held, the same way LogMessage drops its lines.
  if (OutputHeld()) return;
  TraceMessageBoxEvent(text, caption);
  PlatformMessageBox(text, caption);
}

void ResetEngineState() {
  // The engine, the settings, the display mode, both generators, the cabinet clock, drawing, frame
  // statistics, every player's input and sound all return to their defaults.
  engine = EngineState{};
  kvo = EngineSettings{};
  displayMode = DisplayModeState{};
  gameRandom = RandomState{};
  effectsRandom = RandomState{};
  cabinetClock = CabinetClock{};
  ResetDrawingState();
  ResetFrameStats();
  for (PlayerInput& p : player) p = PlayerInput{};
  ResetSoundState();
}

void ComputeScreenSize() {
  // With a forced resolution the surface is made the configured size; otherwise the size is
  // whatever the platform surface reports.
  if (kvo.resForce == 1) {
    PlatformForceSurfaceSize(kvo.resWidth, kvo.resHeight);
    engine.screenWidth = kvo.resWidth;
    engine.screenHeight = kvo.resHeight;
  } else {
    Surface s = PlatformSurface();
    engine.screenWidth = s.width;
    engine.screenHeight = s.height;
  }
  // The centre is half of each dimension: for example, 640x480 gives 320, 240.
  engine.screenCentreX = engine.screenWidth / 2;
  engine.screenCentreY = engine.screenHeight / 2;
}


void StartUp() {
  engine.zoomX = engine.zoomY = 1.0;
  engine.paused = 0;
  // The cabinet's one seed: given on the command line (a replay's), else the
  // time of day (virtual when headless).
  uint64_t seed = 0;
  // The seed is set before anything else runs, so both generators and the cabinet clock start from
  // it.
  if (!RunnerStartSeed(seed)) seed = TimeOfDaySeed();
  StartRandom(seed);
  engine.timeScale = 1.0;
  SetEngineDefaults();
  if (kvo.resForce == 1) {
    GetCurrentDisplayMode();
    SetDisplayMode(kvo.resWidth, kvo.resHeight, kvo.resBits, kvo.resHz);
  }
  // Runs after the mode switch, so a forced size is set on the switched display.
  ComputeScreenSize();
  if (!InitSound()) FatalError("");
  PreloadSamples();
  InitInputDevices();
  // With firstFrame set, the first StepFrame takes its tick as lastTick, so that frame measures 0
  // ms.
  engine.firstFrame = 1;
  std::string error;
  // A failed palette load or game start-up stops the program with the reason left in error.
  if (!LoadPalette(error)) FatalError(error);
  if (gameHooks.startUp && !gameHooks.startUp(error)) FatalError(error);
}

void RunMainLoop() {
  engine.quitRequested = 0;
  while (engine.quitRequested == 0) {
    FrameStatsBeginFrame();
    RunnerBeginFrame();
    // Exactly one driver runs per frame; a failed sync test stops the runner, passing the reason
    // to RunnerStop.
    if (SyncTestActive()) {
      std::string error;
      if (!SyncTestFrame(RunnerFrameNumber(), error)) RunnerStop(1, error);
    } else if (gameHooks.driveFrame) {
      gameHooks.driveFrame();
    } else {
      RunFrame();
    }
    RunnerEndFrame();
    // Platform events are handled after the frame, so a close request ends the loop only once the
    // current frame is complete.
    PlatformProcessEvents();
    if (PlatformCloseRequested()) engine.quitRequested = 1;
  }
}

void RunFrame() {
  HandleFrameGraphKey();
  StepFrame();
  FrameStatsInputPolled();
  FrameStatsMark(kPartUpdate);
  PlayFrameEvents();
  DrawFrame();
}

void DrawFrame() {
  if (gameHooks.render) gameHooks.render();
  ApplyGlow();
  if (FrameGraphShown()) DrawFrameGraph();
  ReportCanvasChanges();
  FrameStatsMark(kPartDraw);
}

void StepFrame() {
  BeginFrameEvents();
  // The tick count is read once a frame: the frame's length is all the
  // game learns of the clock (a replay gives it back).
  uint32_t now = PlatformTickCount();
  if (engine.firstFrame == 1) {
    engine.firstFrame = 0;
    engine.lastTick = now;
  }
  // The cabinet clock advances by the measured tick difference before any slowing, clamping,
  // scaling or pausing below. Unsigned subtraction keeps the difference right across a wrap of the
  // tick counter.
  AdvanceCabinetClock(now - engine.lastTick);
  engine.frameDelta = static_cast<double>(now - engine.lastTick);
  if (PlatformKeyDown('Q') && engine.debugMode == 1) engine.frameDelta *= 0.1;
  if (PlatformKeyDown('W') && engine.debugMode == 1) engine.frameDelta *= 8;
  // Worked through: a 250 ms gap clamps to 100. With timeScale 0.5 and useTrueSpeed 0 it becomes
  // 50, and applyTimeScale 0 puts it back to 100. A fixedStepMs of 16 makes it 16 whatever came
  // before, and a pause makes it 0. The debug keys act before the clamp, so W on a 20 ms frame
  // gives 160, then 100.
  if (engine.frameDelta >= 100) engine.frameDelta = 100;
  engine.rawFrameDelta = engine.frameDelta;
  if (engine.useTrueSpeed == 0) engine.frameDelta *= engine.timeScale;
  if (engine.applyTimeScale == 0) engine.frameDelta = engine.rawFrameDelta;
  if (engine.fixedStepMs > 0) engine.frameDelta = engine.fixedStepMs;
  if (engine.paused == 1) {
    engine.frameDelta = 0;
    engine.rawFrameDelta = 0;
  }
  bool pDown = PlatformKeyDown('P');
  // The latch lets a held P toggle the pause only once, and Shift+P never toggles it. The toggle
  // comes after this frame's delta is set, so it first takes effect on the next frame.
  if (pDown && !PlatformKeyDown(VK_SHIFT_KEY) && engine.pauseKeyLatch == 0) {
    engine.pauseKeyLatch = 1;
    engine.paused = static_cast<int16_t>(1 - engine.paused);
  }
  if (!pDown) engine.pauseKeyLatch = 0;
  engine.lastTick = now;

  engine.frameCounter += 1;
  // Frames are counted until the cabinet clock's HH:MM:SS text changes. framesPerSecond is
  // therefore the count for the previous cabinet second, measured on frame lengths rather than on
  // the wall clock.
  std::string timeText = CabinetTimeOfDay();
  if (engine.lastSecondText.View() != timeText) {
    engine.lastSecondText = timeText;
    engine.framesPerSecond = engine.frameCounter;
    engine.frameCounter = 0;
  }

  PollInput();
  if (gameHooks.update) gameHooks.update();
  EndFrameEvents();
}

void ShutDown() {
  if (gameHooks.shutDown) gameHooks.shutDown();  // saves the files the game keeps
  // The display mode is set back only when resForce is 1, the same case in which StartUp changed
  // it.
  if (kvo.resForce == 1) SetDisplayMode(displayMode.savedWidth, displayMode.savedHeight, 0, 0);
  if (kvo.musicOn == 1) StopMusic();
}

// Writes the engine, drawing, sprite-sheet, settings and display-mode fields to the trace under
// these names, in this fixed order.
void TraceEngineSection(JsonOut& out) {
  out.Field("frameDelta", engine.frameDelta);
  out.Field("rawFrameDelta", engine.rawFrameDelta);
  out.Field("timeScale", engine.timeScale);
  out.Field("lastTick", engine.lastTick);
  out.Field("firstFrame", engine.firstFrame);
  out.Field("paused", engine.paused);
  out.Field("pauseKeyLatch", engine.pauseKeyLatch);
  out.Field("quitRequested", engine.quitRequested);
  out.Field("frameCounter", engine.frameCounter);
  out.Field("framesPerSecond", engine.framesPerSecond);
  out.Field("lastSecondText", engine.lastSecondText.View());
  out.Field("debugMode", engine.debugMode);
  out.Field("screenWidth", engine.screenWidth);
  out.Field("screenHeight", engine.screenHeight);
  out.Field("screenCentreX", engine.screenCentreX);
  out.Field("screenCentreY", engine.screenCentreY);
  out.Field("zoomX", engine.zoomX);
  out.Field("zoomY", engine.zoomY);
  out.Field("applyTimeScale", engine.applyTimeScale);
  out.Field("useTrueSpeed", engine.useTrueSpeed);
  out.Field("fixedStepMs", engine.fixedStepMs);
  out.Field("pinmanAngle", drawing.pinmanAngle);
  const std::string_view sheetNames[] = {spriteSheets.spriteSheetName[0].View(), spriteSheets.spriteSheetName[1].View(),
                                         spriteSheets.spriteSheetName[2].View()};
  out.Array("spriteSheetName", sheetNames, kSpriteSheetCount);
  out.Field("resForce", kvo.resForce);
  out.Field("canvasWidth", kvo.canvasWidth);
  out.Field("canvasHeight", kvo.canvasHeight);
  out.Field("resWidth", kvo.resWidth);
  out.Field("resHeight", kvo.resHeight);
  out.Field("resHz", kvo.resHz);
  out.Field("resBits", kvo.resBits);
  out.Field("soundOn", kvo.soundOn);
  out.Field("musicOn", kvo.musicOn);
  out.Field("aspectWidth", kvo.aspectWidth);
  out.Field("aspectHeight", kvo.aspectHeight);
  out.Field("musicVolume", kvo.musicVolume);
  out.Field("drawFps", kvo.drawFps);
  out.Field("smoothLines", kvo.smoothLines);
  out.Field("lineWeight", kvo.lineWeight);
  out.Field("savedWidth", displayMode.savedWidth);
  out.Field("savedHeight", displayMode.savedHeight);
}
