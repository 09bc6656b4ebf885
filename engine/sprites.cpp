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

namespace {

// Outside its picture a mask is white and a sheet black: the screen stays.
inline uint32_t MaskedPixel(const SpriteSheet& sh, int64_t sx, int64_t sy, uint32_t screen) {
  uint32_t m = 0xFFFFFF, p = 0;
  if (sx >= 0 && sy >= 0 && sx < sh.maskWidth && sy < sh.maskHeight)
    m = sh.mask[static_cast<size_t>(sy * sh.maskWidth + sx)];
  if (sx >= 0 && sy >= 0 && sx < sh.width && sy < sh.height) p = sh.pixels[static_cast<size_t>(sy * sh.width + sx)];
  return ((screen & m) | p) & 0xFFFFFFu;
}

// Row sy of the mask or of the picture when columns sxFirst..sxLast of it
// all exist; null otherwise.
inline const uint32_t* MaskRow(const SpriteSheet& sh, int64_t sy, int64_t sxFirst, int64_t sxLast) {
  if (sy < 0 || sy >= sh.maskHeight || sxFirst < 0 || sxLast >= sh.maskWidth) return nullptr;
  return sh.mask.data() + sy * sh.maskWidth;
}
inline const uint32_t* PictureRow(const SpriteSheet& sh, int64_t sy, int64_t sxFirst, int64_t sxLast) {
  if (sy < 0 || sy >= sh.height || sxFirst < 0 || sxLast >= sh.width) return nullptr;
  return sh.pixels.data() + sy * sh.width;
}

// A stretched cell's source pixels for a piece of one screen row.
constexpr int kStretchPiece = 512;
uint32_t stretchedMask[kStretchPiece], stretchedPicture[kStretchPiece];

} // namespace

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
  if (x0 >= x1 || y0 >= y1) return;
  MarkCanvasRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - 1), static_cast<int>(y1 - 1));
  const int64_t sxFirst = sourceX + (x0 - left), sxLast = sourceX + (x1 - 1 - left);
  for (int64_t dy = y0; dy < y1; ++dy) {
    const int64_t sy = sourceY + (dy - top);
    uint32_t* row = s.pixels + dy * s.pitch;
    const uint32_t* maskRow = MaskRow(sh, sy, sxFirst, sxLast);
    const uint32_t* pictureRow = PictureRow(sh, sy, sxFirst, sxLast);
    if (maskRow && pictureRow) {
      // The usual case: the whole row of the cell lies inside both pictures.
      const uint32_t* m = maskRow + sxFirst;
      const uint32_t* p = pictureRow + sxFirst;
      for (int64_t i = 0, n = x1 - x0; i < n; ++i) row[x0 + i] = ((row[x0 + i] & m[i]) | p[i]) & 0xFFFFFFu;
      continue;
    }
    for (int64_t dx = x0; dx < x1; ++dx) row[dx] = MaskedPixel(sh, sourceX + (dx - left), sy, row[dx]);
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
  const SpriteSheet& sh = spriteSheet[sheet];
  const int64_t x0 = std::max<int64_t>(0, left), x1 = std::min<int64_t>(s.width, left + destWidth);
  const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(s.height, top + destHeight);
  if (x0 >= x1 || y0 >= y1) return;
  MarkCanvasRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - 1), static_cast<int>(y1 - 1));
  // In pieces of columns: each piece's source columns are looked up once
  // per source row, then copied down every screen row that shows that row.
  for (int64_t from = x0; from < x1; from += kStretchPiece) {
    const int64_t to = std::min(x1, from + kStretchPiece);
    // Source column of the first pixel, then stepped along exactly:
    // sx = sourceX + (dx - left) * width / destWidth, rounded down.
    const int64_t firstStep = (from - left) * width;
    const int64_t firstColumn = sourceX + firstStep / destWidth, firstRest = firstStep % destWidth;
    const int64_t lastColumn = sourceX + (to - 1 - left) * width / destWidth;
    int64_t lookedUp = -1;  // the source row in stretchedMask / stretchedPicture
    for (int64_t dy = y0; dy < y1; ++dy) {
      const int64_t sy = sourceY + (dy - top) * height / destHeight;
      uint32_t* row = s.pixels + dy * s.pitch + from;
      const uint32_t* maskRow = MaskRow(sh, sy, firstColumn, lastColumn);
      const uint32_t* pictureRow = PictureRow(sh, sy, firstColumn, lastColumn);
      const int n = static_cast<int>(to - from);
      int64_t sx = firstColumn, rest = firstRest;
      if (maskRow && pictureRow) {
        // The usual case: the whole row of the cell lies inside both pictures.
        if (sy != lookedUp) {
          for (int i = 0; i < n; ++i, rest += width) {
            while (rest >= destWidth) {
              rest -= destWidth;
              ++sx;
            }
            stretchedMask[i] = maskRow[sx];
            stretchedPicture[i] = pictureRow[sx];
          }
          lookedUp = sy;
        }
        for (int i = 0; i < n; ++i) row[i] = ((row[i] & stretchedMask[i]) | stretchedPicture[i]) & 0xFFFFFFu;
        continue;
      }
      for (int i = 0; i < n; ++i, rest += width) {
        while (rest >= destWidth) {
          rest -= destWidth;
          ++sx;
        }
        row[i] = MaskedPixel(sh, sx, sy, row[i]);
      }
    }
  }
}
