/*
 * Loads a comma-separated pose table and a 513-entry palette, then draws poses, glyphs and text
 * onto an in-memory 0x00RRGGBB pixel buffer. The loaders must fill the pose vector and palette
 * before any draw call indexes them. Text drawing runs through SheetDrawText, then SheetDrawGlyph,
 * then SheetCanvas::Line, then Plot, and Plot silently drops pixels off the canvas. Each pose is a
 * set of numbered points, and its lines join two of them by index.
 */
#include "tools/sheet_raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Splits the comma-separated convention into values (quotes kept off).
std::vector<std::string> ReadValues(std::istream& in) {
  // A quote toggles quoted mode and marks the value as present, so a pair of quotes yields an
  // empty value while blank lines and CRLF endings yield none; for example a,"b,c" then newline
  // gives a and b,c.
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  char ch;
  while (in.get(ch)) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (ch == ',' || ch == '\n' || ch == '\r')) {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += ch;
      any = true;
    }
  }
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

int GlyphFor(char ch) {
  // Letters map to poses 500..525, digits to 526..535, and ? ! . to 536..538; -1 means no glyph,
  // but SheetDrawText still advances the column.
  ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (ch >= 'A' && ch <= 'Z') return 500 + (ch - 'A');
  if (ch >= '0' && ch <= '9') return 526 + (ch - '0');
  if (ch == '?') return 536;
  if (ch == '!') return 537;
  if (ch == '.') return 538;
  return -1;
}

} // namespace

// Sizes pixels from width and height, so those must be set before the first Plot.
void SheetCanvas::Clear(uint32_t rgb) { pixels.assign(static_cast<size_t>(width) * height, rgb); }

void SheetCanvas::Plot(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(y) * width + x] = rgb;
}

void SheetCanvas::Line(double x1, double y1, double x2, double y2, uint32_t rgb, int pen) {
  int ax = static_cast<int>(std::lround(x1)), ay = static_cast<int>(std::lround(y1));
  int bx = static_cast<int>(std::lround(x2)), by = static_cast<int>(std::lround(y2));
  // Bresenham stepping, with err tracking both axes at once.
  int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int err = dx + dy;
  // Each step stamps a pen by pen square; pen 4 gives offsets -1..2, and pen 1 gives a single
  // pixel.
  int lo = -(pen - 1) / 2, hi = pen / 2;
  for (int guard = 0; guard < 100000; ++guard) {
    for (int oy = lo; oy <= hi; ++oy)
      for (int ox = lo; ox <= hi; ++ox) Plot(ax + ox, ay + oy, rgb);
    if (ax == bx && ay == by) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, ax += sx;
    if (e2 <= dx) err += dx, ay += sy;
  }
}

void SheetCanvas::Rect(double x1, double y1, double x2, double y2, uint32_t rgb, bool filled) {
  if (!filled) {
    Line(x1, y1, x2, y1, rgb);
    Line(x2, y1, x2, y2, rgb);
    Line(x2, y2, x1, y2, rgb);
    Line(x1, y2, x1, y1, rgb);
    return;
  }
  // The filled case truncates the corners instead of rounding as Line does, and both edges are
  // included.
  int ax = static_cast<int>(std::min(x1, x2)), bx = static_cast<int>(std::max(x1, x2));
  int ay = static_cast<int>(std::min(y1, y2)), by = static_cast<int>(std::max(y1, y2));
  for (int y = ay; y <= by; ++y)
    for (int x = ax; x <= bx; ++x) Plot(x, y, rgb);
}

bool SheetLoadPoses(const std::string& path, std::vector<SheetPose>& poses, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open '" + path + "'";
    return false;
  }
  auto v = ReadValues(in);
  // Each pose takes 206 values: one name, 41 x/y pairs (82) and 41 from/to/colour triples (123).
  if (v.size() < 901u * 206u) {
    error = "'" + path + "' is short: " + std::to_string(v.size()) + " values";
    return false;
  }
  poses.assign(901, SheetPose{});
  size_t k = 0;
  try {
    for (auto& p : poses) {
      p.name = v[k++];
      for (int j = 0; j <= 40; ++j) p.x[j] = std::stod(v[k++]), p.y[j] = std::stod(v[k++]);
      for (int j = 0; j <= 40; ++j) {
        p.from[j] = std::stoi(v[k++]);
        p.to[j] = std::stoi(v[k++]);
        p.colour[j] = std::stoi(v[k++]);
        // Ends as the highest line index with any nonzero field.
        if (p.from[j] || p.to[j] || p.colour[j]) p.lineCount = j;
      }
    }
  } catch (...) {
    // stod and stoi throw on text that is not a number; k locates the value that failed.
    error = "'" + path + "' holds a value of the wrong kind near value " + std::to_string(k);
    return false;
  }
  return true;
}

bool SheetLoadPalette(const std::string& path, std::array<uint32_t, 513>& palette, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open '" + path + "'";
    return false;
  }
  auto v = ReadValues(in);
  if (v.size() < 513u * 3u) {
    error = "'" + path + "' is short";
    return false;
  }
  for (int i = 0; i < 513; ++i) {
    int r = std::stoi(v[i * 3]), g = std::stoi(v[i * 3 + 1]), b = std::stoi(v[i * 3 + 2]);
    // For example 255,128,0 packs to 0xFF8000.
    palette[i] = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  }
  return true;
}

void SheetDrawPose(SheetCanvas& c, const std::vector<SheetPose>& poses, const std::array<uint32_t, 513>& pal,
                   int pose, double x, double y, int facing, double scale, int colourPose) {
  if (pose < 0 || pose > 900) return;
  const SheetPose& p = poses[pose];
  for (int j = 1; j <= p.lineCount; ++j) {
    // A non-negative colourPose borrows another pose's line colours but keeps this pose's
    // geometry.
    int colour = colourPose >= 0 ? poses[colourPose].colour[j] : p.colour[j];
    if (!p.from[j] && !p.to[j] && !p.colour[j]) continue;
    // With a borrowed colour, palette index 0 hides the line; otherwise any line whose palette
    // entry is black is hidden.
    if (colourPose >= 0 ? colour == 0 : pal[colour] == 0) continue;
    double x1 = p.x[p.from[j]] * 0.8, y1 = p.y[p.from[j]];
    double x2 = p.x[p.to[j]] * 0.8, y2 = p.y[p.to[j]];
    // Figures squeeze x by 0.8, and facing 0 mirrors about the anchor x.
    if (facing == 0) x1 = -x1, x2 = -x2;
    c.Line(x + x1 * scale, y + y1 * scale, x + x2 * scale, y + y2 * scale, pal[colour]);
  }
}

void SheetDrawGlyph(SheetCanvas& c, const std::vector<SheetPose>& poses, int pose, double x, double y,
                    double scale, uint32_t rgb, int pen) {
  const SheetPose& p = poses[pose];
  for (int j = 1; j <= p.lineCount; ++j) {
    if (!p.from[j] && !p.to[j] && !p.colour[j]) continue;
    double x1 = p.x[p.from[j]], y1 = p.y[p.from[j]] * 1.4;
    double x2 = p.x[p.to[j]], y2 = p.y[p.to[j]] * 1.4;
    c.Line(x + x1 * scale, y + y1 * scale, x + x2 * scale, y + y2 * scale, rgb, pen);
  }
}

void SheetDrawText(SheetCanvas& c, const std::vector<SheetPose>& poses, const std::array<uint32_t, 513>& pal,
                   double x, double y, const std::string& text, int colour, int outline, double scale,
                   double columns, double rows, double canvasWidth, double canvasHeight) {
  double column = 1, row = 1;
  // Maps the nominal canvas (640 by 480 by default) onto the real pixel size.
  double sx = c.width / canvasWidth, sy = c.height / canvasHeight;
  for (char ch : text) {
    // Sets column to 0 so that the shared increment below restarts the next character at column 1.
    if (ch == '#') column = 0, row += 1;
    int g = GlyphFor(ch);
    if (g >= 0) {
      double cw = canvasWidth / columns, chh = canvasHeight / rows;
      // With 40 columns on 640, cw is 16, so column 3 at x 0 starts at 32 * sx.
      double ax = (column - 1 + x) * cw * sx, ay = (row + y - 1) * chh * sy;
      // The pen-4 outline is drawn first so the 1-pixel stroke lands on top of it.
      if (outline != -1) SheetDrawGlyph(c, poses, g, ax, ay, scale * sx, pal[outline], 4);
      SheetDrawGlyph(c, poses, g, ax, ay, scale * sx, pal[colour], 1);
    }
    column += 1;
  }
}
