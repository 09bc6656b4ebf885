#include "engine/glow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace {

// The glow works on a grid of cells a few surface pixels wide: a line marks
// the cells it crosses with its colour (the brightest colour wins), the grid
// is blurred with a 1-2-1 tent across and down, and the result is
// stretched back over the surface (bilinear) and added to the pixels.
constexpr int kMaxCellsW = 480;
constexpr int kMaxCellsH = 360;
constexpr int kReach = 1;  // cells the tent reaches either side
constexpr int kTaps = 2 * kReach + 1;
constexpr int kTent[kTaps] = {1, 2, 1};
constexpr int kTentSum = 4;
constexpr int kPad = 2;  // zero cells round the marks, at least kReach

// How a layer draws: glow strength 0..256, and the brightest channel its
// lines may have (a brighter colour is scaled down, hue kept).
struct LayerLook {
  int glow;
  int ceiling;
};
constexpr LayerLook kLayerLook[4] = {
    {160, 255},  // plain
    {0, 130},    // scenery: no glow and never bright, well behind the fight
    {256, 255},  // fighters and projectiles
    {120, 255},  // head-up display
};

// Halo brightness: a full-colour line gets about 45 % of its colour added
// along it, fading out over a cell and a half either side.
constexpr uint64_t kGain = 65536 * 45 / 100 / (kTentSum * kTent[kReach]);  // out = tent sum * kGain >> 16
constexpr uint32_t kFloor = 3;    // halo channels this faint are dropped

struct GlowGrid {
  int16_t layer = kLayerPlain;
  // The geometry the marks were made in.
  int surfaceWidth = 0, surfaceHeight = 0, canvasWidth = 0, canvasHeight = 0;
  int cell = 2;
  int cellsW = 0, cellsH = 0;
  // Marked cells (inclusive); none while top > bottom.
  int top = 1, bottom = 0, left = 1, right = 0;
};

GlowGrid grid;

// Marks, 0x00RRGGBB per cell, with kPad zero cells on each side of a row.
uint32_t marks[kMaxCellsH][kMaxCellsW + 2 * kPad];
// The marks blurred across, three 16-bit lanes (red at bit 32, green 16,
// blue 0), with kPad zero rows above and below.
uint64_t across[kMaxCellsH + 2 * kPad][kMaxCellsW];
// The finished halo per cell, 0x00RRGGBB, with one zero cell all round.
uint32_t halo[kMaxCellsH + 2][kMaxCellsW + 2];
// Per row, the first and last cell that holds something (first > last:
// none): of the marks, of the blur across (with kPad rows above and below)
// and of the halo.
int16_t markFirst[kMaxCellsH], markLast[kMaxCellsH];
int16_t acrossFirst[kMaxCellsH + 2 * kPad], acrossLast[kMaxCellsH + 2 * kPad];
int16_t haloFirst[kMaxCellsH], haloLast[kMaxCellsH];
bool spansReady = false;
// Bilinear weights (0..256) of the pixels of one cell span.
constexpr int kMaxCell = 128;
int spanWeight[kMaxCell];
// Two cell rows stretched to pixels, 0x00RRGGBB.
uint32_t upperRow[kMaxSurfaceSide], lowerRow[kMaxSurfaceSide];

inline uint64_t Lanes(uint32_t rgb) {
  return (static_cast<uint64_t>(rgb & 0xFF0000u) << 16) | (static_cast<uint64_t>(rgb & 0xFF00u) << 8) | (rgb & 0xFFu);
}
inline uint32_t Packed(uint64_t lanes) {
  return static_cast<uint32_t>(((lanes >> 16) & 0xFF0000u) | ((lanes >> 8) & 0xFF00u) | (lanes & 0xFFu));
}
constexpr uint64_t kLaneLow = 0x000000FF00FF00FFull;

// Each channel times weight / 256.
inline uint32_t Scaled(uint32_t rgb, int weight) {
  if (weight >= 256) return rgb & 0xFFFFFFu;
  if (weight <= 0) return 0;
  return Packed((Lanes(rgb) * static_cast<uint64_t>(weight) >> 8) & kLaneLow);
}

// a * (256 - w) + b * w, over 256, lane by lane (lanes 0..255).
inline uint64_t Mix(uint64_t a, uint64_t b, int w) {
  return ((a * static_cast<uint64_t>(256 - w) + b * static_cast<uint64_t>(w)) >> 8) & kLaneLow;
}

int CellSizeFor(int sw, int sh, int cw, int ch) {
  int n = 1;
  if (cw > 0 && ch > 0 && sw > 0 && sh > 0) {
    // Whole canvas pixels per surface pixel, rounded (integers only).
    const long sx = static_cast<long>(sw) * ch, sy = static_cast<long>(sh) * cw;
    const long num = std::min(sx, sy);  // scale = num / (cw * ch)
    const long den = static_cast<long>(cw) * ch;
    n = static_cast<int>((2 * num + den) / (2 * den));
    n = std::clamp(n, 1, 16);
  }
  int cell = 4 * n;
  while (((sw + cell - 1) / cell > kMaxCellsW || (sh + cell - 1) / cell > kMaxCellsH) && cell < kMaxCell) cell += 2;
  return cell;
}

void EmptySpans() {
  for (int r = 0; r < kMaxCellsH; ++r) {
    markFirst[r] = haloFirst[r] = 1;
    markLast[r] = haloLast[r] = 0;
  }
  for (int r = 0; r < kMaxCellsH + 2 * kPad; ++r) {
    acrossFirst[r] = 1;
    acrossLast[r] = 0;
  }
  spansReady = true;
}

// Forgets the marks and everything made from them, row by row.
void ClearMarked() {
  if (!spansReady) EmptySpans();
  if (grid.top <= grid.bottom) {
    for (int r = grid.top; r <= grid.bottom; ++r) {
      if (markFirst[r] <= markLast[r]) std::fill(marks[r] + kPad + markFirst[r], marks[r] + kPad + markLast[r] + 1, 0u);
      markFirst[r] = 1;
      markLast[r] = 0;
    }
    const int y0 = std::max(0, grid.top - kReach), y1 = std::min(grid.cellsH - 1, grid.bottom + kReach);
    for (int r = grid.top; r <= grid.bottom; ++r) {
      const int a = r + kPad;
      if (acrossFirst[a] <= acrossLast[a]) std::fill(across[a] + acrossFirst[a], across[a] + acrossLast[a] + 1, 0ull);
      acrossFirst[a] = 1;
      acrossLast[a] = 0;
    }
    for (int r = y0; r <= y1; ++r) {
      if (haloFirst[r] <= haloLast[r]) std::fill(halo[r + 1] + 1 + haloFirst[r], halo[r + 1] + 2 + haloLast[r], 0u);
      haloFirst[r] = 1;
      haloLast[r] = 0;
    }
  }
  grid.top = grid.left = 1;
  grid.bottom = grid.right = 0;
}

// Sizes the grid for the current surface; marks made for another size are
// dropped.
void FitGrid() {
  const int sw = engine.screenWidth, sh = engine.screenHeight;
  if (sw == grid.surfaceWidth && sh == grid.surfaceHeight && kvo.canvasWidth == grid.canvasWidth &&
      kvo.canvasHeight == grid.canvasHeight)
    return;
  ClearMarked();
  grid.surfaceWidth = sw;
  grid.surfaceHeight = sh;
  grid.canvasWidth = kvo.canvasWidth;
  grid.canvasHeight = kvo.canvasHeight;
  grid.cell = CellSizeFor(std::max(sw, 0), std::max(sh, 0), kvo.canvasWidth, kvo.canvasHeight);
  grid.cellsW = std::clamp((std::max(sw, 0) + grid.cell - 1) / grid.cell, 0, kMaxCellsW);
  grid.cellsH = std::clamp((std::max(sh, 0) + grid.cell - 1) / grid.cell, 0, kMaxCellsH);
}

inline void Mark(int cx, int cy, uint32_t rgb) {
  if (cx < 0 || cy < 0 || cx >= grid.cellsW || cy >= grid.cellsH) return;
  uint32_t& m = marks[cy][cx + kPad];
  m = std::max(m & 0xFF0000u, rgb & 0xFF0000u) | std::max(m & 0xFF00u, rgb & 0xFF00u) |
      std::max(m & 0xFFu, rgb & 0xFFu);
  if (markFirst[cy] > markLast[cy]) {
    markFirst[cy] = markLast[cy] = static_cast<int16_t>(cx);
  } else {
    if (cx < markFirst[cy]) markFirst[cy] = static_cast<int16_t>(cx);
    if (cx > markLast[cy]) markLast[cy] = static_cast<int16_t>(cx);
  }
  if (grid.top > grid.bottom) {
    grid.top = grid.bottom = cy;
    grid.left = grid.right = cx;
    return;
  }
  grid.top = std::min(grid.top, cy);
  grid.bottom = std::max(grid.bottom, cy);
  grid.left = std::min(grid.left, cx);
  grid.right = std::max(grid.right, cx);
}

// Cells first - 1 .. last + 1 of a halo row (index -1 is its zero border)
// stretched over the pixels pxFrom..pxTo.
void StretchRow(const uint32_t* cells, int first, int last, int f, int pxFrom, int pxTo, uint32_t* out) {
  for (int bc = first - 1; bc <= last; ++bc) {
    const uint64_t left = Lanes(cells[bc]), right = Lanes(cells[bc + 1]);
    const int start = bc * f + f / 2;
    const int j0 = std::max(0, pxFrom - start), j1 = std::min(f - 1, pxTo - start);
    if (left == 0 && right == 0) {
      for (int j = j0; j <= j1; ++j) out[start + j] = 0;
      continue;
    }
    for (int j = j0; j <= j1; ++j) out[start + j] = Packed(Mix(left, right, spanWeight[j]));
  }
}

// Trims a segment (in cells) to the box; false when none of it is inside.
bool Clip(double& x0, double& y0, double& x1, double& y1, double xmax, double ymax) {
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0, xmax - x0, y0, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

void MarkLine(double x1, double y1, double x2, double y2, uint32_t rgb) {
  const double cell = grid.cell;
  double a = x1 / cell, b = y1 / cell, c = x2 / cell, d = y2 / cell;
  if (!Clip(a, b, c, d, grid.cellsW, grid.cellsH)) return;
  int ax = static_cast<int>(std::floor(a)), ay = static_cast<int>(std::floor(b));
  const int bx = static_cast<int>(std::floor(c)), by = static_cast<int>(std::floor(d));
  const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Mark(ax, ay, rgb);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

} // namespace

void SetDrawLayer(DrawLayer layer) {
  grid.layer = layer >= kLayerPlain && layer <= kLayerHud ? layer : kLayerPlain;
}

DrawLayer CurrentDrawLayer() { return static_cast<DrawLayer>(grid.layer); }

int GlowCellSize() {
  FitGrid();
  return grid.cell;
}

uint32_t NoteLayerLine(double x1, double y1, double x2, double y2, uint32_t rgb) {
  const LayerLook& look = kLayerLook[grid.layer];
  uint32_t core = rgb & 0xFFFFFFu;
  const int brightest = static_cast<int>(std::max({(core >> 16) & 0xFFu, (core >> 8) & 0xFFu, core & 0xFFu}));
  if (brightest > look.ceiling) core = Scaled(core, look.ceiling * 256 / brightest);
  if (kvo.glow == 0 || look.glow == 0) return core;
  const uint32_t mark = Scaled(core, look.glow);
  if (mark == 0) return core;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return core;
  FitGrid();
  if (!spansReady) EmptySpans();
  if (grid.cellsW > 0 && grid.cellsH > 0) MarkLine(x1, y1, x2, y2, mark);
  return core;
}

void ResetGlow() {
  ClearMarked();
  grid.layer = kLayerPlain;
}

void ApplyGlow() {
  if (grid.top > grid.bottom) return;
  Surface s = PlatformSurface();
  if (!s.pixels || s.width != grid.surfaceWidth || s.height != grid.surfaceHeight || s.width > kMaxSurfaceSide) {
    ClearMarked();
    return;
  }
  const int f = grid.cell, W = grid.cellsW, H = grid.cellsH;
  const int y0 = std::max(0, grid.top - kReach), y1 = std::min(H - 1, grid.bottom + kReach);

  // Across: each row over its marks and the two cells either side.
  for (int r = grid.top; r <= grid.bottom; ++r) {
    if (markFirst[r] > markLast[r]) continue;
    const int first = std::max(0, markFirst[r] - kReach), last = std::min(W - 1, markLast[r] + kReach);
    const uint32_t* m = marks[r] + kPad;
    uint64_t* out = across[r + kPad];
    for (int c = first; c <= last; ++c) {
      uint64_t sum = 0;
      for (int k = 0; k < kTaps; ++k) sum += Lanes(m[c + k - kReach]) * static_cast<uint64_t>(kTent[k]);
      out[c] = sum;
    }
    acrossFirst[r + kPad] = static_cast<int16_t>(first);
    acrossLast[r + kPad] = static_cast<int16_t>(last);
  }
  // Down, then to colours.
  for (int r = y0; r <= y1; ++r) {
    int from = W, to = -1;
    for (int k = kPad - kReach; k <= kPad + kReach; ++k)
      if (acrossFirst[r + k] <= acrossLast[r + k]) {
        from = std::min(from, static_cast<int>(acrossFirst[r + k]));
        to = std::max(to, static_cast<int>(acrossLast[r + k]));
      }
    uint32_t* out = halo[r + 1] + 1;
    int first = 1, last = 0;
    for (int c = from; c <= to; ++c) {
      uint64_t sum = 0;
      for (int k = 0; k < kTaps; ++k) sum += across[r + kPad - kReach + k][c] * static_cast<uint64_t>(kTent[k]);
      if (sum == 0) continue;
      uint32_t rgb = 0;
      for (int shift = 0; shift <= 32; shift += 16) {
        uint64_t v = (((sum >> shift) & 0xFFFFu) * kGain) >> 16;
        if (v > 255) v = 255;
        if (v >= kFloor) rgb |= static_cast<uint32_t>(v) << (shift / 2);
      }
      if (rgb == 0) continue;
      out[c] = rgb;
      if (first > last) first = c;
      last = c;
    }
    haloFirst[r] = static_cast<int16_t>(first);
    haloLast[r] = static_cast<int16_t>(last);
  }

  // Back onto the surface. Each band of pixel rows between two cell-row
  // centres is made from the two rows stretched across (pixel x lies between
  // the centres of cells (x - f/2) / f and the next one), mixed down and
  // added with saturation, byte by byte.
  for (int i = 0; i < f; ++i) spanWeight[i] = (2 * i + 1) * 128 / f;
  for (int br = y0 - 1; br <= y1; ++br) {
    const bool upper = br >= y0, lower = br + 1 <= y1;
    int first = W, last = -1;
    if (upper && haloFirst[br] <= haloLast[br]) {
      first = std::min(first, static_cast<int>(haloFirst[br]));
      last = std::max(last, static_cast<int>(haloLast[br]));
    }
    if (lower && haloFirst[br + 1] <= haloLast[br + 1]) {
      first = std::min(first, static_cast<int>(haloFirst[br + 1]));
      last = std::max(last, static_cast<int>(haloLast[br + 1]));
    }
    if (first > last) continue;
    const int pyStart = br * f + f / 2;
    if (pyStart >= s.height) break;
    const uint32_t* top = halo[br + 1] + 1;
    const uint32_t* bottom = halo[br + 2] + 1;
    // Runs of cell spans with some halo at one of their four corners.
    for (int bc = first - 1; bc <= last; ++bc) {
      if ((top[bc] | top[bc + 1] | bottom[bc] | bottom[bc + 1]) == 0) continue;
      int end = bc;
      while (end + 1 <= last && (top[end + 1] | top[end + 2] | bottom[end + 1] | bottom[end + 2]) != 0) ++end;
      const int pxFrom = std::max(0, bc * f + f / 2);
      const int pxTo = std::min(s.width - 1, end * f + f / 2 + f - 1);
      const int runFirst = bc + 1, runLast = end;  // cells whose spans on both sides are stretched
      bc = end;
      if (pxFrom > pxTo) continue;
      StretchRow(top, runFirst, runLast, f, pxFrom, pxTo, upperRow);
      StretchRow(bottom, runFirst, runLast, f, pxFrom, pxTo, lowerRow);
      // Only the pixels the halo reaches are marked, so the next clear
      // stays partial.
      MarkCanvasRect(pxFrom, pyStart, pxTo, pyStart + f - 1);
      const int n = (pxTo - pxFrom + 1) * 4;
      const uint8_t* a = reinterpret_cast<const uint8_t*>(upperRow + pxFrom);
      const uint8_t* b = reinterpret_cast<const uint8_t*>(lowerRow + pxFrom);
      for (int i = 0; i < f; ++i) {
        const int py = pyStart + i;
        if (py < 0) continue;
        if (py >= s.height) break;
        const uint16_t wb = static_cast<uint16_t>(spanWeight[i]), wa = static_cast<uint16_t>(256 - wb);
        uint8_t* d = reinterpret_cast<uint8_t*>(s.pixels + static_cast<long>(py) * s.pitch + pxFrom);
        // In 16 bits (a * wa + b * wb is at most 255 * 256), so the
        // compiler mixes many bytes at once.
        for (int k = 0; k < n; ++k) {
          const uint16_t mixed = static_cast<uint16_t>(static_cast<uint16_t>(a[k] * wa) + static_cast<uint16_t>(b[k] * wb)) >> 8;
          const uint16_t v = static_cast<uint16_t>(d[k] + mixed);
          d[k] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
      }
    }
  }
  ClearMarked();
}
