/*
 * Turns characters into glyph poses and draws them on a grid of cells covering the canvas, and
 * draws the menu cursor on the same grid. DrawText walks the text with a column and row counted
 * from 1, upper-cases letters first, and draws each glyph twice when an outline is asked for: with
 * a 4-pixel pen in the outline colour, then with a 1-pixel pen on top. The pen width is left at 1
 * afterwards.
 */
#include "engine/text.h"

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/pinman.h"

int GlyphPose(char c) {
  if (c >= 'A' && c <= 'Z') return 500 + (c - 'A');
  if (c >= '0' && c <= '9') return 526 + (c - '0');
  if (c == '?') return 536;
  if (c == '!') return 537;
  if (c == '.') return 538;
  return -1;
}

void DrawGlyph(int poseNumber, double x, double y, double scale, int colour) {
  DrawPoseLines(poseNumber, x, y, 1, scale, 0, PoseStyle::Glyph, colour, 0);
}

void DrawText(double x, double y, std::string_view text, int colour, int outlineColour, double scale,
              int columns, int rows) {
  int column = 1, row = 1;
  const double cellWidth = static_cast<double>(kvo.canvasWidth) / columns;
  const double cellHeight = static_cast<double>(kvo.canvasHeight) / rows;
  for (char ch : text) {
    char c = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    int glyph = GlyphPose(c);
    // Column 0 because the step at the end of the loop brings the next character to column 1; '#'
    // has no glyph, so it draws nothing itself.
    if (c == '#') {
      column = 0;
      row += 1;
    }
    if (glyph >= 0) {
      // For example a 640-pixel canvas in 40 columns gives cells 16 wide; with x 2, column 3 is
      // anchored at (3 - 1 + 2) * 16 = 64.
      double anchorX = (column - 1 + x) * cellWidth;
      double anchorY = (row + y - 1) * cellHeight;
      if (outlineColour != -1) {
        drawing.penWidth = 4;
        DrawGlyph(glyph, anchorX, anchorY, scale, outlineColour);
      }
      drawing.penWidth = 1;
      DrawGlyph(glyph, anchorX, anchorY, scale, colour);
    }
    column += 1;
  }
  // Also covers text with no glyph at all, where the loop never set the pen.
  drawing.penWidth = 1;
}

void DrawTextCursor(double x, double y, int columns, int rows) {
  const double cw = static_cast<double>(kvo.canvasWidth) / columns, ch = static_cast<double>(kvo.canvasHeight) / rows;
  const double left = x * cw + 1, right = (x + 1) * cw - 2, top = y * ch + 2, bottom = (y + 1) * ch - 4;
  const double middle = (top + bottom) / 2;
  DrawLine(left, top, right, middle, 14, 0);
  DrawLine(right, middle, left, bottom, 14, 0);
  DrawLine(left, bottom, left, top, 14, 0);
}
