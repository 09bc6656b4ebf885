#pragma once
// Vector text: glyph poses placed on a grid of character cells.
#include <string_view>

void DrawText(double x, double y, std::string_view text, int colour, int outlineColour, double scale,
              int columns, int rows);
void DrawGlyph(int poseNumber, double x, double y, double scale, int colour);
