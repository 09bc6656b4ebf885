#pragma once
// The benchmarks' headless game: the platform opened at a size with a key
// script, and the content loaded from the current folder as the game loads
// it (poses, palette, the blood sheets).
#include <string>

#include "engine/engine.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/sprites.h"
#include "game/gameflow.h"
#include "platform/platform.h"

// False with the reason.
inline bool OpenHeadlessContent(int width, int height, const std::string& script, std::string& error) {
  PlatformClose();
  ResetEngineState();
  ResetGameState();
  PlatformOptions o;
  o.headless = true;
  o.frameMs = 16;
  o.inputScript = script;
  o.surfaceWidth = width;
  o.surfaceHeight = height;
  SetSpriteSheetNames();
  return PlatformOpen(o, error) && LoadPinmanData("fyr.data", error) && LoadPaletteFile("pal.data", error) &&
         LoadSpriteSheets(error);
}
