/*
 * Builds, on first use, a coverage table of the printable ASCII glyphs from the first DejaVu Sans
 * Mono file that opens, then blends text from that table into the platform surface. Both public
 * functions call BuildFont while tried is false; BuildFont sets it at once, so the font is built
 * or fails only once and a failure is reported once. Glyphs are rendered white and only their
 * alpha is kept, so one table serves every colour.
 */
#include "platform/debug_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

const char* const kFontPaths[] = {
    "data/fonts/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};
constexpr int kPointSize = 11;
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 24;

// Coverage (0..255) of every printable character, one fixed cell each.
struct DebugFont {
  bool tried = false;
  bool ready = false;
  int advance = 0;
  int height = 0;
  // One 16x24 cell of alpha per character 32..126, 95 cells in all.
  uint8_t coverage[kLastChar - kFirstChar + 1][kCellHeight][kCellWidth] = {};
};

DebugFont font;

TTF_Font* OpenFont() {
  for (const char* path : kFontPaths) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) continue;
    TTF_Font* f = TTF_OpenFontRW(file, 1, kPointSize);
    if (f) return f;
  }
  return nullptr;
}

void BuildFont() {
  font.tried = true;
  // TTF_WasInit gives 0 when SDL_ttf is not running; only then does this function start it and
  // quit it again, leaving another user's initialisation in place.
  bool started = TTF_WasInit() == 0;
  if (started && TTF_Init() != 0) {
    std::fprintf(stderr, "kvo_system: debug font: %s\n", TTF_GetError());
    return;
  }
  TTF_Font* f = OpenFont();
  if (!f) {
    std::fprintf(stderr, "kvo_system: debug font: cannot open DejaVuSansMono.ttf\n");
    if (started) TTF_Quit();
    return;
  }
  TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  int advance = 0;
  TTF_GlyphMetrics(f, 'M', nullptr, nullptr, nullptr, nullptr, &advance);
  // The advance of 'M' is the pen step for every character; values outside 1..16 fall back to the
  // cell width so a step never leaves the cell.
  font.advance = advance > 0 && advance <= kCellWidth ? advance : kCellWidth;
  int height = TTF_FontHeight(f);
  font.height = height > 0 && height <= kCellHeight ? height : kCellHeight;
  SDL_Color white{255, 255, 255, 255};
  for (int c = kFirstChar; c <= kLastChar; ++c) {
    SDL_Surface* glyph = TTF_RenderGlyph_Blended(f, static_cast<Uint16>(c), white);
    if (!glyph) continue;
    // In ARGB8888 the alpha sits in the top byte, which row[x] >> 24 reads as the coverage.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    if (!argb) continue;
    if (SDL_LockSurface(argb) == 0) {
      // Glyphs larger than the cell are cut at 16x24.
      int w = argb->w < kCellWidth ? argb->w : kCellWidth;
      int h = argb->h < kCellHeight ? argb->h : kCellHeight;
      for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < w; ++x) font.coverage[c - kFirstChar][y][x] = static_cast<uint8_t>(row[x] >> 24);
      }
      SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
  }
  TTF_CloseFont(f);
  if (started) TTF_Quit();
  // Set only after success; without it the height stays reported as 0 and drawing writes nothing.
  font.ready = true;
}

} // namespace

int PlatformDebugTextHeight() {
  if (!font.tried) BuildFont();
  return font.ready ? font.height : 0;
}

void PlatformDrawDebugText(int x, int y, std::string_view text, uint32_t rgb) {
  if (!font.tried) BuildFont();
  if (!font.ready) return;
  Surface s = PlatformSurface();
  if (!s.pixels) return;
  const int sr = static_cast<int>((rgb >> 16) & 0xFF), sg = static_cast<int>((rgb >> 8) & 0xFF),
            sb = static_cast<int>(rgb & 0xFF);
  long penX = x;
  for (char ch : text) {
    int c = static_cast<unsigned char>(ch);
    // Each byte is one character, so every byte of a multi-byte UTF-8 character becomes its own
    // '?'.
    if (c < kFirstChar || c > kLastChar) c = '?';
    if (penX >= s.width) break;
    // A character lying wholly left of the surface is skipped but still advances the pen.
    if (penX + font.advance > 0) {
      for (int gy = 0; gy < font.height; ++gy) {
        long py = static_cast<long>(y) + gy;
        if (py < 0 || py >= s.height) continue;
        uint32_t* row = s.pixels + py * s.pitch;
        // The full 16-pixel cell is scanned, not just the advance; zero-coverage pixels are
        // skipped.
        for (int gx = 0; gx < kCellWidth; ++gx) {
          long px = penX + gx;
          if (px < 0 || px >= s.width) continue;
          int a = font.coverage[c - kFirstChar][gy][gx];
          if (a == 0) continue;
          uint32_t d = row[px];
          int dr = static_cast<int>((d >> 16) & 0xFF), dg = static_cast<int>((d >> 8) & 0xFF),
              db = static_cast<int>(d & 0xFF);
          // Linear blend by coverage: drawing red 255 over 0 with a 128 gives 0 + 255*128/255 =
          // 128. Integer division truncates toward zero.
          dr += ((sr - dr) * a) / 255;
          dg += ((sg - dg) * a) / 255;
          db += ((sb - db) * a) / 255;
          // The written pixel's top byte is 0.
          row[px] = (static_cast<uint32_t>(dr) << 16) | (static_cast<uint32_t>(dg) << 8) | static_cast<uint32_t>(db);
        }
      }
    }
    penX += font.advance;
  }
}
