#pragma once
// The 513-colour palette every drawing call indexes.
#include <cstdint>
#include <string>

struct PaletteEntry {
  int16_t red = 255;
  int16_t green = 255;
  int16_t blue = 255;
};

constexpr int kPaletteSize = 513; // entries 0..512

extern PaletteEntry palette[kPaletteSize];

// Every entry white, then the built-in colours 0..37.
void SetBuiltInPalette();

// Built-in colours, then "pal.data" in the working directory. False (with a
// reason naming the file) when the file is missing or broken: the program
// stops. An empty file keeps the built-in colours.
bool LoadPalette(std::string& error);

// The same from any file (tests use it).
bool LoadPaletteFile(const std::string& path, std::string& error);
