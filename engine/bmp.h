#pragma once
// A small reader for Windows BMP pictures: uncompressed 1-, 4-, 8-, 16-, 24-
// and 32-bit images (16 and 32 bits also with colour masks), bottom-up or
// top-down.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BmpImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
};

// Reads a BMP file. False with a reason naming the file and the problem.
bool LoadBmp(const std::string& path, BmpImage& image, std::string& error);

// Decodes BMP bytes. False with the problem (no file name).
bool DecodeBmp(std::string_view bytes, BmpImage& image, std::string& problem);
