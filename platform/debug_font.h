#pragma once
// The developer's debug text: a monospace TrueType font (DejaVu Sans Mono)
// rendered once into a table of glyph coverages, then written into the
// drawing surface without allocating.
#include <cstdint>
#include <string_view>

// Writes text with its top-left corner at surface pixel (x, y) in a
// 0x00RRGGBB colour. Characters outside printable ASCII show as '?'. Without
// the font file nothing is written (the first failure goes to stderr).
void PlatformDrawDebugText(int x, int y, std::string_view text, uint32_t rgb);

// Height of a text line of the debug font in pixels (0 without the font).
int PlatformDebugTextHeight();
