/*
 * Holds the global palette and fills it. SetBuiltInPalette writes white to every entry and the 38
 * built-in colours to entries 0..37. LoadPaletteFile starts from that and overlays the colours it
 * reads from a data file. The file is read as repeated blocks of 513 red, green and blue triples
 * into a static copy, which is written back only when the whole file parses.
 */
#include "engine/palette.h"

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"

PaletteEntry palette[kPaletteSize];

namespace {

constexpr int16_t kBuiltIn[38][3] = {
    {0, 0, 0},       {0, 0, 100},     {0, 100, 0},     {0, 100, 100},   {100, 0, 0},     {100, 0, 100},
    {100, 100, 0},   {150, 150, 150}, {60, 60, 60},    {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255}, {255, 0, 100},   {134, 95, 160},
    {238, 83, 17},   {255, 155, 0},   {255, 234, 206}, {255, 230, 191}, {209, 198, 255}, {159, 136, 255},
    {175, 0, 255},   {102, 0, 151},   {226, 186, 255}, {206, 242, 0},   {218, 148, 148}, {0, 255, 147},
    {172, 196, 221}, {255, 231, 157}, {172, 196, 221}, {155, 245, 255}, {207, 123, 48},  {230, 185, 123},
    {146, 96, 29},   {0, 90, 255},
};

} // namespace

void SetBuiltInPalette() {
  for (PaletteEntry& e : palette) e = PaletteEntry{};
  for (int i = 0; i < 38; ++i) palette[i] = PaletteEntry{kBuiltIn[i][0], kBuiltIn[i][1], kBuiltIn[i][2]};
}

bool LoadPaletteFile(const std::string& path, std::string& error) {
  SetBuiltInPalette();
  LogMessage("Loading palette " + path + "...");
  std::string contents;
  if (!ReadDataFile(path, contents)) {
    error = "The palette file '" + path + "' is missing or cannot be read.";
    return false;
  }
  // Read into a copy so a broken file leaves the colours as they were.
  static PaletteEntry loaded[kPaletteSize];
  // The copy starts as the built-in palette, which is therefore what remains when the file fails
  // to parse.
  for (int i = 0; i < kPaletteSize; ++i) loaded[i] = palette[i];
  DataValueReader reader{contents};
  std::string problem;
  // Each pass reads a full 513-colour block. More data starts again at colour 0 and overwrites the
  // earlier block, and an empty file never enters the loop.
  while (!DataAtEnd(reader)) {
    for (int entry = 0; entry < kPaletteSize; ++entry) {
      PaletteEntry e;
      // A missing or non-whole value stops the load: problem says what went wrong, and entry names
      // the colour.
      if (!DataNextWholeInt16(reader, e.red, problem) || !DataNextWholeInt16(reader, e.green, problem) ||
          !DataNextWholeInt16(reader, e.blue, problem)) {
        error = "The palette file '" + path + "' " + problem + " (colour " + std::to_string(entry) +
                "; it needs 513 colours of red, green and blue).";
        return false;
      }
      loaded[entry] = e;
    }
  }
  for (int i = 0; i < kPaletteSize; ++i) palette[i] = loaded[i];
  return true;
}

bool LoadPalette(std::string& error) { return LoadPaletteFile("pal.data", error); }
