/*
 * Opens the headless platform once per process with a 96 by 72 surface, aborting the fuzz run if
 * that fails.
 */
#include "engine/engine.h"
#include "platform/platform.h"
#include "tests/fuzz/fuzz_support.h"

void FuzzOpenHeadless() {
  static bool open = false;
  if (open) return;
  open = true;
  PlatformOptions o;
  o.headless = true;
  o.surfaceWidth = 96;
  o.surfaceHeight = 72;
  std::string error;
  if (!PlatformOpen(o, error)) {
    std::fprintf(stderr, "kvo fuzz: %s\n", error.c_str());
    std::abort();
  }
  ComputeScreenSize();
}

