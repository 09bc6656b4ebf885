#pragma once
// Display mode switching for cabinets that drive their monitor in one fixed
// mode: switched at start-up, switched back at exit.
#include <cstdint>

#include "engine/fixed_text.h"

struct DisplayModeState {
  int16_t savedWidth = 0;
  int16_t savedHeight = 0;
  int16_t lastWidth = 0;
  int16_t lastHeight = 0;
  int16_t lastBits = 0;
  int16_t lastHz = 0;
  // The mode record: filled by the query and by every change.
  int32_t modeWidth = 0;
  int32_t modeHeight = 0;
  int32_t modeBits = 0;
  int32_t modeHz = 0;
  int32_t modeFields = 0x5C0000; // bits per pixel + width + height + refresh rate
};

extern DisplayModeState displayMode;

// What a request turns into: the case (1..6), its kind word ("ChangeResol",
// "ChangeColor", "ChangeFreq", "ChangeAll" or empty), and whether the
// platform is called at all. Updates the remembered values and the record.
struct DisplayRequestResult {
  int caseNumber;
  const char* kind;
  bool callPlatform;
};
DisplayRequestResult ResolveDisplayRequest(DisplayModeState& state, int16_t width, int16_t height,
                                           int16_t bits, int16_t hz);

void GetCurrentDisplayMode();
void SetDisplayMode(int16_t width, int16_t height, int16_t bits, int16_t hz);
