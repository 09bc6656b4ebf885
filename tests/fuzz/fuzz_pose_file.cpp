// fyr.data: any pose file is loaded or refused without harm, and whatever it
// loaded can be drawn: poses, mirrored and rotated, and text.
#include <string>

#include "engine/canvas.h"
#include "engine/pinman.h"
#include "engine/text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  FuzzOpenHeadless();
  FuzzWriteFile("fyr.data", data, size);
  ClearPinmanPoses();
  std::string error;
  if (!LoadPinmanData("fyr.data", error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  ClearCanvas();
  const int poses[] = {0, 1, 500, 680, 714, 900};
  for (int pose : poses) {
    DrawPinman(pose, 48, 60, 1, 0.2, 0);
    DrawPinman(pose, 48, 60, 0, 0.2, 33);
    DrawPinmanSolid(pose, 30, 50, 1, 0.1, 7);
    DrawPinmanRecoloured(pose, 30, 50, 0, 0.1, 1, 1);
  }
  DrawText(2, 2, "KVO 09 ?!", 13, 15, 0.06, 64, 32);
  return 0;
}
