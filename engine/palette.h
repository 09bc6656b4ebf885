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

// Built-in colours, then pal.data. False (with a reason) when the file is
// missing or broken: the program stops.
bool LoadPalette(std::string& error);
