// fyr.conf: any file is read without harm, and the trace of the frame (the
// bad line goes into it) stays valid UTF-8.
#include <string>

#include "engine/trace.h"
#include "game/gameflow.h"
#include "game/settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  static bool traceOpen = false;
  if (!traceOpen) {
    InstallGameHooks();
    std::string error;
    traceOpen = TraceOpen("/dev/null", error);
  }
  FuzzWriteFile("fyr.conf", data, size);
  SetGameDefaults();
  LoadGameConfig("fyr.conf");
  FUZZ_CHECK(IsValidUtf8(TraceBuildFrame(1, 0)));
  TraceWriteFrame(1, 0);
  return 0;
}
