#pragma once
// The bitmap sheets: masked picture cells for the blood effects. Slot 1 is
// "right", slot 2 "left"; slot 0 has no name and is not loaded. A sheet is
// black where it is transparent; its mask is black where the sheet is opaque
// and white elsewhere.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fixed_text.h"

constexpr int kSpriteSheetCount = 3; // slots 0..2

struct SpriteSheet {
  // Pixels (0x00RRGGBB, top row first) of the sheet and of its mask. They
  // are content read once at start-up and only read afterwards, like the
  // pose table, so they live in vectors sized by the picture files.
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  int maskWidth = 0;
  int maskHeight = 0;
  std::vector<uint32_t> mask;
};

struct SpriteSheetNames {
  FixedText<32> spriteSheetName[kSpriteSheetCount];
};

extern SpriteSheetNames spriteSheets;
extern SpriteSheet spriteSheet[kSpriteSheetCount];

// The game's sheet names: slot 1 "right", slot 2 "left", slot 0 none.
void SetSpriteSheetNames();

// For each slot with a name: "data/sprites/" + name + ".bmp" and
// name + "_mask.bmp" (under another directory when one is given). False with
// a reason naming the file and the problem; the slots loaded so far keep
// their pictures.
bool LoadSpriteSheets(std::string& error, const std::string& directory = "data/sprites/");

// Copies the width x height cell at (sourceX, sourceY) of a sheet to screen
// pixel (x, y) through its mask: the mask is ANDed onto the screen, then the
// sheet ORed. (x, y) is zoomed about the screen centre, but the cell is
// copied one to one, never stretched.
void DrawSprite(double x, double y, int sourceX, int sourceY, int width, int height, int sheet);

// The same cell stretched (nearest pixel) to fill the destWidth x destHeight
// screen pixels at (left, top), which are neither zoomed nor scaled again:
// the caller has placed the rectangle. The fight uses it so the blood keeps
// its size against the fighters on a surface larger than the canvas.
void DrawSpriteStretched(int64_t left, int64_t top, int64_t destWidth, int64_t destHeight, int sourceX,
                         int sourceY, int width, int height, int sheet);
