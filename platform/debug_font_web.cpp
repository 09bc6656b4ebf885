// The developer's debug text has no font in the browser: nothing is written,
// as on a desktop without the font file.
#include "platform/debug_font.h"

void PlatformDrawDebugText(int, int, std::string_view, uint32_t) {}
int PlatformDebugTextHeight() { return 0; }
