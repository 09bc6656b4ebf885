// Drawing of the viewer window into a software surface.
#include "viewer/form.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Client-area coordinates are whole pixels; bars far beyond the window are
// held to a range that cannot overflow.
int Pixel(double coordinate) {
  // NaN gives 0. Other values are clamped to ±100000 and then rounded half away from zero, so 2.5
  // gives 3 and 1e9 gives 100000.
  if (std::isnan(coordinate)) return 0;
  return static_cast<int>(std::lround(std::clamp(coordinate, -100000.0, 100000.0)));
}

Uint32 Rgb(const Form& form, unsigned rgb) {
  // rgb is 0xRRGGBB, split into bytes and mapped into the surface's pixel format.
  return SDL_MapRGB(form.surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void FillRect(Form& form, int x1, int y1, int x2, int y2, unsigned rgb) {
  // The corners may come in any order and both are included. For example, (5,5)-(2,8) swaps to x
  // 2..5 and fills a 4 by 4 rectangle.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  SDL_Rect rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
  SDL_FillRect(form.surface, &rect, Rgb(form, rgb));
}

// A box between two corners, both included, filled or outlined one pixel wide.
void Box(Form& form, int x1, int y1, int x2, int y2, int colour, bool filled) {
  // Only the low four bits of colour pick from kConsoleColours.
  unsigned rgb = kConsoleColours[colour & 15];
  if (filled) {
    FillRect(form, x1, y1, x2, y2, rgb);
    return;
  }
  // The outline is four one-pixel lines along the edges, so the corner pixels are filled twice.
  FillRect(form, x1, y1, x2, y1, rgb);
  FillRect(form, x1, y2, x2, y2, rgb);
  FillRect(form, x1, y1, x1, y2, rgb);
  FillRect(form, x2, y1, x2, y2, rgb);
}

void DrawText(Form& form, TTF_Font* font, int x, int y, const std::string& text, unsigned rgb) {
  // Nothing is rendered for an empty string.
  if (text.empty()) return;
  SDL_Color colour{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                   static_cast<Uint8>(rgb & 0xFF), 255};
  // Solid rendering: hard pixels on a transparent background, like a bitmap font.
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, text.c_str(), colour);
  // If rendering fails, nothing is drawn and no error is reported.
  if (!glyphs) return;
  // The blit takes its size from the glyph surface, so only x and y matter here.
  SDL_Rect at{x, y, 0, 0};
  SDL_BlitSurface(glyphs, nullptr, form.surface, &at);
  SDL_FreeSurface(glyphs);
}

// Prints at the current text position in the fore colour, then moves to the
// start of the next line.
void Print(Form& form, const std::string& text, int lineLeft) {
  // The text is drawn with form.font in the current fore colour. The next line starts at lineLeft,
  // one font line skip lower.
  DrawText(form, form.font, form.currentX, form.currentY, text, kConsoleColours[form.foreColour & 15]);
  form.currentX = lineLeft;
  form.currentY += TTF_FontLineSkip(form.font);
}

void PrintAt(Form& form, int x, int y, const std::string& text, int colour) {
  form.currentX = x;
  form.currentY = y;
  // The colour stays set, so later Print calls keep using it.
  form.foreColour = colour;
  Print(form, text, x);
}

void Cls(Form& form) {
  // The whole surface goes black and the text position goes back to the top left.
  SDL_FillRect(form.surface, nullptr, Rgb(form, 0x000000));
  form.currentX = 0;
  form.currentY = 0;
}

// Where the load messages start: below the buttons, at the page titles'
// place, so the buttons never cover them.
constexpr int kMessageLeft = 20;
// This is the same place DrawPage gives its title (20, 110).
constexpr int kMessageTop = 110;

void DrawMessages(Form& form) {
  form.currentX = kMessageLeft;
  form.currentY = kMessageTop;
  form.foreColour = 15;
  // The messages are printed in white, one line each, each below the one before.
  for (const std::string& line : form.messages) Print(form, line, kMessageLeft);
}

void DrawPage(Form& form, const PageView& view) {
  PrintAt(form, 20, 110, view.title, 15);
  // Rows are numbered 1..kRosterSize, one per fighter, and each row's top comes from RowTop.
  for (int i = 1; i <= kRosterSize; ++i) {
    const PageRow& row = view.rows[i];
    int top = RowTop(i);
    for (int b = 0; b < row.barCount; ++b) {
      // A bar starts at x 100 and ends at 100 plus its length in pixels. A length of 49.6 ends at
      // 150, and a length of 0 still fills one pixel column because both corners are included.
      int right = 100 + Pixel(row.bars[b].length);
      Box(form, 100, top, right, top + 30, row.bars[b].fill, true);
      // Each bar is filled and then outlined over the same 31-pixel-high box, and later bars are
      // drawn over earlier ones.
      Box(form, 100, top, right, top + 30, row.bars[b].outline, false);
    }
    // The fighter's name is drawn at x 20 and the row's text at x 110, over the left part of the
    // bars, both 6 pixels below the row top.
    PrintAt(form, 20, top + 6, FighterName(i), row.textColour);
    PrintAt(form, 110, top + 6, row.text, row.textColour);
  }
}

// A classic raised push button; sunken while held down, with a dark frame and
// a dotted focus rectangle when it has the focus.
void DrawButton(Form& form, int index) {
  const unsigned face = 0xC0C0C0, light = 0xFFFFFF, shadow = 0x808080, dark = 0x000000;
  int x1 = kButtonPlaces[index].left, y1 = kButtonPlaces[index].top;
  int x2 = x1 + kButtonWidth - 1, y2 = y1 + kButtonHeight - 1;
  bool pressed = form.pressedButton == index;
  bool focused = form.focusButton == index;
  // The button face is filled first. A focused or pressed button then gets a black frame, and the
  // bevel is drawn one pixel further in.
  FillRect(form, x1, y1, x2, y2, face);
  if (focused || pressed) {
    FillRect(form, x1, y1, x2, y1, dark);
    FillRect(form, x1, y2, x2, y2, dark);
    FillRect(form, x1, y1, x1, y2, dark);
    FillRect(form, x2, y1, x2, y2, dark);
    ++x1; ++y1; --x2; --y2;
  }
  if (pressed) {
    // A pressed button has a flat grey frame instead of the raised bevel.
    FillRect(form, x1, y1, x2, y1, shadow);
    FillRect(form, x1, y2, x2, y2, shadow);
    FillRect(form, x1, y1, x1, y2, shadow);
    FillRect(form, x2, y1, x2, y2, shadow);
  } else {
    // Raised look: the light edge runs along the top and left, the dark edge along the bottom and
    // right, and a grey line sits one pixel inside the dark edge.
    FillRect(form, x1, y1, x2 - 1, y1, light);
    FillRect(form, x1, y1, x1, y2 - 1, light);
    FillRect(form, x1, y2, x2, y2, dark);
    FillRect(form, x2, y1, x2, y2, dark);
    FillRect(form, x1 + 1, y2 - 1, x2 - 1, y2 - 1, shadow);
    FillRect(form, x2 - 1, y1 + 1, x2 - 1, y2 - 1, shadow);
  }
  // The button index is also the number of the page it shows.
  const char* caption = PageButtonCaption(static_cast<Page>(index));
  int w = 0, h = 0;
  TTF_SizeUTF8(form.buttonFont, caption, &w, &h);
  // The caption is centred on the button's full size, not the inset frame, and moves one pixel
  // right and down while the button is pressed.
  int left = kButtonPlaces[index].left, top = kButtonPlaces[index].top;
  int tx = left + (kButtonWidth - w) / 2 + (pressed ? 1 : 0);
  int ty = top + (kButtonHeight - h) / 2 + (pressed ? 1 : 0);
  DrawText(form, form.buttonFont, tx, ty, caption, 0x000000);
  if (focused) {
    // Dotted rectangle, every other pixel, inside the edges.
    Uint32 black = Rgb(form, 0x000000);
    // With a 161 by 25 button, the dots run from 4 to 156 across and from 4 to 20 down. Both spans
    // are even, so stepping by 2 lands on both ends.
    int fx1 = left + 4, fy1 = top + 4, fx2 = left + kButtonWidth - 5, fy2 = top + kButtonHeight - 5;
    auto dot = [&](int x, int y) {
      SDL_Rect r{x, y, 1, 1};
      SDL_FillRect(form.surface, &r, black);
    };
    for (int x = fx1; x <= fx2; x += 2) { dot(x, fy1); dot(x, fy2); }
    for (int y = fy1; y <= fy2; y += 2) { dot(fx1, y); dot(fx2, y); }
  }
}

}  // namespace

bool OpenForm(Form& form, const std::string& textFontPath, const std::string& buttonFontPath, std::string& error) {
  // The font library is started only if it is not running yet. CloseForm stops it again.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return false;
  }
  // The surface is a fixed 763 by 582 pixels in 32-bit XRGB.
  form.surface = SDL_CreateRGBSurfaceWithFormat(0, kFormWidth, kFormHeight, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!form.surface) {
    error = std::string("cannot create the drawing surface: ") + SDL_GetError();
    return false;
  }
  // About 8 pixels per character and 16 per line, like the classic fixed
  // system font.
  std::string textFont = textFontPath.empty() ? kDefaultTextFont : textFontPath;
  form.font = TTF_OpenFont(textFont.c_str(), 13);
  // The regular cut is tried only when no font path was given. A font the user names that fails to
  // open is an error at once.
  if (!form.font && textFontPath.empty()) {
    textFont = kFallbackTextFont;
    form.font = TTF_OpenFont(textFont.c_str(), 13);
  }
  // On any failure, whatever was already opened stays in form. Both callers then run CloseForm,
  // which skips null members.
  if (!form.font) {
    error = "cannot open the font '" + textFont + "': " + TTF_GetError();
    return false;
  }
  // Mono hinting matches the solid, unsmoothed rendering of DrawText.
  TTF_SetFontHinting(form.font, TTF_HINTING_MONO);
  form.buttonFont = TTF_OpenFont(buttonFontPath.c_str(), 11);
  if (!form.buttonFont) {
    // The captions can do with the text font.
    form.buttonFont = TTF_OpenFont(textFont.c_str(), 11);
    if (!form.buttonFont) {
      error = "cannot open the font '" + buttonFontPath + "': " + TTF_GetError();
      return false;
    }
  }
  TTF_SetFontHinting(form.buttonFont, TTF_HINTING_MONO);
  return true;
}

void CloseForm(Form& form) {
  if (form.buttonFont) TTF_CloseFont(form.buttonFont);
  if (form.font) TTF_CloseFont(form.font);
  if (form.surface) SDL_FreeSurface(form.surface);
  form.buttonFont = nullptr;
  form.font = nullptr;
  // The members are nulled, so a second CloseForm frees nothing twice.
  form.surface = nullptr;
  if (TTF_WasInit()) TTF_Quit();
}

void RenderForm(Form& form, const DuelStats& stats) {
  Cls(form);
  // Pages 1 to 4 draw a chart. Any other value, including 0, shows the load messages.
  if (form.page >= 1 && form.page <= 4) {
    PageView view = ComputePage(stats, static_cast<Page>(form.page));
    DrawPage(form, view);
  } else {
    DrawMessages(form);
  }
  // The buttons are controls of their own, always on top of the drawing.
  for (int b = 1; b <= 4; ++b) DrawButton(form, b);
}

int ButtonAt(int x, int y) {
  // The ranges are half-open and entry 0 is skipped. Button 1 covers x 240..400 and y 8..32, so x
  // 405 lies in the gap before button 2 and gives 0.
  for (int b = 1; b <= 4; ++b) {
    const ButtonPlace& p = kButtonPlaces[b];
    if (x >= p.left && x < p.left + kButtonWidth && y >= p.top && y < p.top + kButtonHeight) return b;
  }
  return 0;
}

bool WriteFormPng(const Form& form, const std::string& path, std::string& error) {
  const SDL_Surface* s = form.surface;
  if (!s) {
    error = "nothing drawn";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write '" + path + "'";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One row buffer of three bytes per pixel is reused for every row. The surface's X byte is
  // dropped.
  std::vector<png_byte> row(static_cast<size_t>(s->w) * 3);
  // libpng reports later encoding errors by jumping back to this setjmp, so those failures also
  // come out through this branch, which destroys the structs and closes the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot encode '" + path + "'";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch, which can be wider than four bytes times the width.
    const Uint32* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(src[x], s->format, &r, &g, &b);
      row[static_cast<size_t>(x) * 3 + 0] = r;
      row[static_cast<size_t>(x) * 3 + 1] = g;
      row[static_cast<size_t>(x) * 3 + 2] = b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The close is checked because buffered data can still fail to reach the file at this point.
  bool closed = std::fclose(file) == 0;
  if (!closed) {
    error = "cannot finish writing '" + path + "'";
    return false;
  }
  return true;
}
