#pragma once
// The engine core's global records: frame timing, screen geometry and the
// engine settings read from kvo.conf. Plain values only, so a test can copy,
// compare and reset the whole engine state.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fixed_text.h"

struct EngineState {
  // Frame timing.
  double frameDelta = 0;     // game-time step of this frame, ms
  double rawFrameDelta = 0;  // the same before the time scale, ms
  double timeScale = 1.0;    // slow-motion factor, fight only
  uint32_t lastTick = 0;     // tick count at the end of the previous frame
  int16_t firstFrame = 1;
  int16_t paused = 0;
  int16_t pauseKeyLatch = 0;
  int16_t quitRequested = 0;
  int32_t frameCounter = 0;
  int32_t framesPerSecond = 0;
  FixedText<15> lastSecondText;
  int16_t debugMode = 0;

  // Screen geometry: the drawing surface in pixels and the drawing zoom.
  int32_t screenWidth = 640;
  int32_t screenHeight = 480;
  int32_t screenCentreX = 320;
  int32_t screenCentreY = 240;
  double zoomX = 1.0;
  double zoomY = 1.0;

  // Frame-timing rules the game sets (it owns the settings and states they
  // come from).
  int16_t applyTimeScale = 0;  // 1 while the fight runs: frameDelta follows timeScale
  int16_t useTrueSpeed = 0;    // 1: the fight's slow motion does not slow frameDelta
  double fixedStepMs = 0;      // above 0: every frame advances game time by this much
};

// The drawing surface's sides in pixels, forced by kvo.conf or asked for on
// the command line: from a small window to the largest display there is.
inline constexpr int kMinSurfaceSide = 64;
inline constexpr int kMaxSurfaceSide = 8192;

struct EngineSettings {
  int16_t resForce = 0;
  int16_t canvasWidth = 640;
  int16_t canvasHeight = 480;
  int16_t resWidth = 640;
  int16_t resHeight = 480;
  int16_t resHz = 0;
  int16_t resBits = 0;
  int16_t soundOn = 1;
  int16_t musicOn = 1;
  double aspectWidth = 1.0;
  double aspectHeight = 1.0;
  int16_t musicVolume = 0;
  int16_t drawFps = 0;
  int16_t smoothLines = 1;   // 1 = anti-aliased lines, 0 = hard pixel lines
  int16_t lineWeight = 1;    // 1 = lines grow with the canvas scale, 0 = one-pixel lines at any size
  int16_t glow = 1;          // 1 = lines glow like a vector display, 0 = plain lines
  int16_t inputDisplay = 0;  // 1 = both sides' recent inputs beside the health bars in every fight
  int16_t easyCharge = 0;    // 1 = a charge special takes a button pressed up to 3 frames before the stick's release
};

extern EngineState engine;
extern EngineSettings kvo;

// Start-up, loop and shutdown.
void StartUp();
void ComputeScreenSize();
void RunMainLoop();
void RunFrame();
// The frame's drawing: the game's screens, the glow, the frame-time graph.
void DrawFrame();
// One frame without its drawing: timing, input poll and the game update.
void StepFrame();
void ShutDown();

// Diagnostics: texts from start-up and the file routines. Nothing is shown
// to the player; they go to the trace, and once the program has started its
// log (engine/log.h) to standard error and kvo.log.
void LogMessage(const std::string& text);
// The same at once (the frame's event list plays log lines so).
void LogMessageNow(std::string_view text);
// A modal box with OK (recorded in traces).
void ShowMessageBox(const std::string& text, const std::string& caption);

// Resets every engine record to its start-up value (tests use it).
void ResetEngineState();
