/*
 * Turns a display request, where a zero value means unchanged, into one of six cases.
 * ResolveDisplayRequest fills the gaps from the last values asked for and writes the mode record.
 * SetDisplayMode hands that record to the platform, and GetCurrentDisplayMode fills it from the
 * platform's current mode.
 */
#include "engine/displaymode.h"

#include <string>

#include "engine/engine.h"
#include "platform/platform.h"

DisplayModeState displayMode;

DisplayRequestResult ResolveDisplayRequest(DisplayModeState& s, int16_t width, int16_t height,
                                           int16_t bits, int16_t hz) {
  bool w = width != 0, h = height != 0, b = bits != 0, f = hz != 0;
  auto setRecord = [&](int rw, int rh, int rb, int rf) {
    s.modeWidth = rw;
    s.modeHeight = rh;
    s.modeBits = rb;
    s.modeHz = rf;
  };
  // Example: 640, 480, 0, 0 is case 1. The record becomes 640x480 with the remembered bits and hz.
  if (w && h && !b && !f) {
    setRecord(width, height, s.lastBits, s.lastHz);
    s.lastWidth = width;
    s.lastHeight = height;
    return {1, "ChangeResol", true};
  }
  if (!w && !h && b && !f) {
    setRecord(s.lastWidth, s.lastHeight, bits, s.lastHz);
    s.lastBits = bits;
    return {2, "ChangeColor", true};
  }
  if (!w && !h && !b && f) {
    setRecord(s.lastWidth, s.lastHeight, s.lastBits, hz);
    s.lastHz = hz;
    return {3, "ChangeFreq", true};
  }
  if (w && h && b && f) {
    setRecord(width, height, bits, hz);
    s.lastWidth = width;
    s.lastHeight = height;
    s.lastBits = bits;
    s.lastHz = hz;
    return {4, "ChangeAll", true};
  }
  // All zero (case 5) calls nothing. Any other mix, such as a width alone (case 6), calls the
  // platform with the record unchanged.
  if (!w && !h && !b && !f) return {5, "", false};
  return {6, "", true};
}

void GetCurrentDisplayMode() {
  DisplayMode mode;
  if (PlatformGetDisplayMode(mode)) {
    displayMode.modeWidth = mode.width;
    displayMode.modeHeight = mode.height;
    displayMode.modeBits = mode.bits;
    displayMode.modeHz = mode.hz;
  }
  // Saved even when the query fails, then from whatever the record held.
  displayMode.savedWidth = static_cast<int16_t>(displayMode.modeWidth);
  displayMode.savedHeight = static_cast<int16_t>(displayMode.modeHeight);
  LogMessage("GetCurrentRes()");
}

void SetDisplayMode(int16_t width, int16_t height, int16_t bits, int16_t hz) {
  // The log shows the kvo settings, not the arguments.
  LogMessage("Setting screen resolution to " + std::to_string(kvo.resWidth) + ", " +
             std::to_string(kvo.resHeight) + ", " + std::to_string(kvo.resBits) + " bits @ " +
             std::to_string(kvo.resHz) + " hz.");
  DisplayRequestResult result = ResolveDisplayRequest(displayMode, width, height, bits, hz);
  if (!result.callPlatform) return;
  DisplayMode mode{displayMode.modeWidth, displayMode.modeHeight, displayMode.modeBits,
                   displayMode.modeHz};
  PlatformSetDisplayMode(mode); // the result is not examined: the game goes on in whatever mode it gets
}
