#include "engine/input.h"

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/trace.h"
#include "platform/platform.h"

PlayerInput player[3];

void InitInputDevices() {}

void PollInput() {
  if (PlatformKeyDown(VK_F10_KEY)) engine.quitRequested = 1;
  if (PlatformKeyDown(VK_ALT_KEY) && PlatformKeyDown(VK_F4_KEY)) engine.quitRequested = 1;
}

void TraceInputSection(JsonOut&) {}
