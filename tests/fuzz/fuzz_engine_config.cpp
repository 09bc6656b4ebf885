// kvo.conf: any file leaves every setting in its sane range, every player's
// key one a player may have (never P, a function key or a number outside the
// key table), every pad button on one control of its player at most, and the
// trace
// of the frame (the bad line goes into it) stays valid UTF-8.
#include <string>

#include "engine/config.h"
#include "engine/engine.h"
#include "engine/keyconfig.h"
#include "engine/trace.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  static bool traceOpen = false;
  if (!traceOpen) {
    std::string error;
    traceOpen = TraceOpen("/dev/null", error);
  }
  FuzzWriteFile("kvo.conf", data, size);
  SetEngineDefaults();
  FUZZ_CHECK(kvo.canvasWidth >= 16 && kvo.canvasWidth <= 16384);
  FUZZ_CHECK(kvo.canvasHeight >= 16 && kvo.canvasHeight <= 16384);
  FUZZ_CHECK(kvo.resWidth >= kMinSurfaceSide && kvo.resWidth <= kMaxSurfaceSide);
  FUZZ_CHECK(kvo.resHeight >= kMinSurfaceSide && kvo.resHeight <= kMaxSurfaceSide);
  FUZZ_CHECK(kvo.aspectWidth >= 0.05 && kvo.aspectWidth <= 20);
  FUZZ_CHECK(kvo.aspectHeight >= 0.05 && kvo.aspectHeight <= 20);
  for (int p = 1; p <= 2; ++p)
    for (int c = 0; c < kControlCount; ++c) FUZZ_CHECK(AssignableKey(KeyOfControl(playerKeySets[p], c)));
  for (int p = 1; p <= 2; ++p) {
    int controlsOf[kPadButtonCount] = {};
    for (int c = 0; c < kControlCount; ++c) {
      if (!PadControl(c)) continue;
      const int b = PadButtonOfControl(p, c);
      FUZZ_CHECK(b >= 0 && b < kPadButtonCount);
      FUZZ_CHECK(++controlsOf[b] == 1);
    }
  }
  FUZZ_CHECK(IsValidUtf8(TraceBuildFrame(1, 0)));
  TraceWriteFrame(1, 0);
  return 0;
}
