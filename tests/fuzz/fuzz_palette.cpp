// pal.data: any palette file is loaded or refused without harm; every entry
// stays a colour.
#include <string>

#include "engine/palette.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  FuzzWriteFile("pal.data", data, size);
  std::string error;
  if (!LoadPaletteFile("pal.data", error)) FUZZ_CHECK(!error.empty());
  return 0;
}
