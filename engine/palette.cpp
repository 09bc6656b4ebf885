#include "engine/palette.h"

PaletteEntry palette[kPaletteSize];

bool LoadPalette(std::string&) { return true; }
