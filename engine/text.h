#pragma once
// Vector text: glyph poses 500..538 placed on a grid of character cells over
// the canvas. A..Z are poses 500..525, 0..9 526..535, '?' 536, '!' 537 and
// '.' 538. '#' starts a new line; any other character has no glyph but takes
// its cell. Text is drawn in capitals.
#include <cstdint>
#include <string_view>

// x, y: cell of the first character (fractions allowed). outlineColour -1
// draws no outline; otherwise a 4-pixel border lies under the 1-pixel glyph.
void DrawText(double x, double y, std::string_view text, int colour, int outlineColour, double scale,
              int columns, int rows);
// One glyph pose at canvas (x, y): y stretched by 1.4, no mirroring, no
// rotation, no zoom, every line in the given colour.
void DrawGlyph(int poseNumber, double x, double y, double scale, int colour);

// The menus' cursor: an arrow head pointing at the text cell (x, y) of a grid
// of columns x rows cells.
void DrawTextCursor(double x, double y, int columns, int rows);
// A menu choice moved round: value brought into 0..count-1.
inline int16_t WrappedChoice(int value, int count) { return static_cast<int16_t>((value % count + count) % count); }

// The glyph pose of a character (already upper-case), or -1 for none.
int GlyphPose(char c);
