// The blood sheets: any BMP file is decoded or refused without harm, and a
// decoded sheet (as picture and as mask) can be drawn cell by cell.
#include <string>
#include <string_view>

#include "engine/bmp.h"
#include "engine/canvas.h"
#include "engine/sprites.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  FuzzOpenHeadless();
  BmpImage image;
  std::string problem;
  if (!DecodeBmp(std::string_view(reinterpret_cast<const char*>(data), size), image, problem)) {
    FUZZ_CHECK(!problem.empty());
    return 0;
  }
  FUZZ_CHECK(image.width > 0 && image.height > 0);
  FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  SpriteSheet& sheet = spriteSheet[1];
  sheet.width = sheet.maskWidth = image.width;
  sheet.height = sheet.maskHeight = image.height;
  sheet.pixels = image.pixels;
  sheet.mask = std::move(image.pixels);
  ClearCanvas();
  DrawSprite(10, 10, 0, 0, 32, 32, 1);
  DrawSprite(-5, 40, 16, 16, 32, 32, 1);
  DrawSprite(90, 70, sheet.width - 8, sheet.height - 8, 32, 32, 1);
  return 0;
}
