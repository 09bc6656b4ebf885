#include "engine/text.h"

void DrawText(double, double, std::string_view, int, int, double, int, int) {}
void DrawGlyph(int, double, double, double, int) {}
