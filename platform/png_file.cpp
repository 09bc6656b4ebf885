// PNG screenshots of the drawing surface.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/platform.h"

// Writes the drawing surface to a PNG file as 8-bit RGB with no alpha channel. After checking the
// surface and opening the file, it creates libpng's write and info structures; the setjmp call
// marks where libpng returns after any later encoding error, and that branch frees both
// structures, closes the file and reports "cannot encode". Each row is rebuilt from 0x00RRGGBB
// words into R, G, B bytes, read from pixels + y * pitch, so a pitch wider than the width is
// skipped over. The fclose result is checked because buffered bytes are only flushed there.
bool PlatformWritePng(const Surface& surface, const std::string& path, std::string& error) {
  if (!surface.pixels || surface.width < 1 || surface.height < 1) {
    error = "no drawing surface";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write '" + path + "'";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot encode '" + path + "'";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
  for (int y = 0; y < surface.height; ++y) {
    const uint32_t* src = surface.pixels + static_cast<long>(y) * surface.pitch;
    for (int x = 0; x < surface.width; ++x) {
      row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x] & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  bool ok = std::fclose(file) == 0;
  if (!ok) error = "cannot finish writing '" + path + "'";
  return ok;
}
