#include "engine/canvas.h"

#include "platform/platform.h"

void ClearCanvas() {
  Surface s = PlatformSurface();
  for (int y = 0; y < s.height; ++y) {
    uint32_t* row = s.pixels + static_cast<long>(y) * s.pitch;
    for (int x = 0; x < s.width; ++x) row[x] = 0;
  }
}
