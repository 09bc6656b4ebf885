#include "engine/sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/bmp.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "platform/platform.h"

SpriteSheetNames spriteSheets;
SpriteSheet spriteSheet[kSpriteSheetCount];

void SetSpriteSheetNames() {
  spriteSheets.spriteSheetName[0] = "";
  spriteSheets.spriteSheetName[1] = "right";
  spriteSheets.spriteSheetName[2] = "left";
}

bool LoadSpriteSheets(std::string& error, const std::string& directory) {
  for (int i = 0; i < kSpriteSheetCount; ++i) {
    std::string_view name = spriteSheets.spriteSheetName[i].View();
    if (name.empty()) continue;
    BmpImage picture, mask;
    std::string base = directory + std::string(name);
    if (!LoadBmp(base + ".bmp", picture, error)) return false;
    if (!LoadBmp(base + "_mask.bmp", mask, error)) return false;
    SpriteSheet& s = spriteSheet[i];
    s.width = picture.width;
    s.height = picture.height;
    s.pixels = std::move(picture.pixels);
    s.maskWidth = mask.width;
    s.maskHeight = mask.height;
    s.mask = std::move(mask.pixels);
  }
  return true;
}

void DrawSprite(double x, double y, int sourceX, int sourceY, int width, int height, int sheet) {
  if (sheet < 0 || sheet >= kSpriteSheetCount) {
    if (!drawing.loggedBadSheet) {
      drawing.loggedBadSheet = 1;
      LogMessage("Sprite sheet " + std::to_string(sheet) + " does not exist; not drawn.");
    }
    return;
  }
  if (width <= 0 || height <= 0) return;
  double zx = ZoomX(x), zy = ZoomY(y);
  if (!std::isfinite(zx) || !std::isfinite(zy) || std::fabs(zx) > 1e9 || std::fabs(zy) > 1e9) return;
  const int64_t left = static_cast<int64_t>(std::nearbyint(zx));
  const int64_t top = static_cast<int64_t>(std::nearbyint(zy));
  Surface s = PlatformSurface();
  if (!s.pixels) return;
  const SpriteSheet& sh = spriteSheet[sheet];
  // The part of the cell that lands on the surface.
  const int64_t x0 = std::max<int64_t>(0, left), x1 = std::min<int64_t>(s.width, left + width);
  const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(s.height, top + height);
  if (x0 < x1 && y0 < y1)
    MarkCanvasRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - 1), static_cast<int>(y1 - 1));
  for (int64_t dy = y0; dy < y1; ++dy) {
    const int64_t sy = sourceY + (dy - top);
    uint32_t* row = s.pixels + dy * s.pitch;
    for (int64_t dx = x0; dx < x1; ++dx) {
      const int64_t sx = sourceX + (dx - left);
      // Outside its picture a mask is white and a sheet black: the screen stays.
      uint32_t m = 0xFFFFFF, p = 0;
      if (sx >= 0 && sy >= 0 && sx < sh.maskWidth && sy < sh.maskHeight)
        m = sh.mask[static_cast<size_t>(sy * sh.maskWidth + sx)];
      if (sx >= 0 && sy >= 0 && sx < sh.width && sy < sh.height)
        p = sh.pixels[static_cast<size_t>(sy * sh.width + sx)];
      row[dx] = ((row[dx] & m) | p) & 0xFFFFFF;
    }
  }
}

void DrawSpriteStretched(int64_t left, int64_t top, int64_t destWidth, int64_t destHeight, int sourceX,
                         int sourceY, int width, int height, int sheet) {
  if (sheet < 0 || sheet >= kSpriteSheetCount) {
    if (!drawing.loggedBadSheet) {
      drawing.loggedBadSheet = 1;
      LogMessage("Sprite sheet " + std::to_string(sheet) + " does not exist; not drawn.");
    }
    return;
  }
  if (width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0) return;
  Surface s = PlatformSurface();
  if (!s.pixels) return;
  NoteCanvasDrawn();
  const SpriteSheet& sh = spriteSheet[sheet];
  const int64_t x0 = std::max<int64_t>(0, left), x1 = std::min<int64_t>(s.width, left + destWidth);
  const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(s.height, top + destHeight);
  if (x0 >= x1) return;
  // Source column of the first pixel, then stepped along exactly:
  // sx = sourceX + (dx - left) * width / destWidth, rounded down.
  const int64_t firstStep = (x0 - left) * width;
  const int64_t firstColumn = sourceX + firstStep / destWidth, firstRest = firstStep % destWidth;
  for (int64_t dy = y0; dy < y1; ++dy) {
    const int64_t sy = sourceY + (dy - top) * height / destHeight;
    uint32_t* row = s.pixels + dy * s.pitch;
    int64_t sx = firstColumn, rest = firstRest;
    for (int64_t dx = x0; dx < x1; ++dx, rest += width) {
      while (rest >= destWidth) {
        rest -= destWidth;
        ++sx;
      }
      uint32_t m = 0xFFFFFF, p = 0;
      if (sx >= 0 && sy >= 0 && sx < sh.maskWidth && sy < sh.maskHeight)
        m = sh.mask[static_cast<size_t>(sy * sh.maskWidth + sx)];
      if (sx >= 0 && sy >= 0 && sx < sh.width && sy < sh.height)
        p = sh.pixels[static_cast<size_t>(sy * sh.width + sx)];
      row[dx] = ((row[dx] & m) | p) & 0xFFFFFF;
    }
  }
}
