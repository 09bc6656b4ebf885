#include "engine/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/glow.h"
#include "engine/palette.h"
#include "platform/debug_font.h"
#include "platform/platform.h"

DrawingState drawing;
ScreenLineWatcher screenLineWatcher = nullptr;

void ResetDrawingState() {
  drawing = DrawingState{};
  ResetGlow();
}

namespace {

struct Target {
  uint32_t* pixels;
  int width;
  int height;
  int pitch;
};

// The rows of the dirty list; a surface taller than it is dirty as a whole.
static_assert(kDirtyRowCapacity >= kMaxSurfaceSide && (kMaxSurfaceSide >> 7) <= 64,
              "the dirty list covers the largest surface");

// Columns x0..x1 of row y (inside the surface) are about to be drawn.
inline void MarkSpan(int y, int x0, int x1) {
  const int first = x0 >> drawing.dirtyShift, last = x1 >> drawing.dirtyShift;
  const uint64_t upTo = last >= 63 ? ~0ull : (2ull << last) - 1;
  drawing.dirtyRuns[y] |= upTo & ~((1ull << first) - 1);
  if (y < drawing.dirtyTop) drawing.dirtyTop = y;
  if (y > drawing.dirtyBottom) drawing.dirtyBottom = y;
}

// Columns per run of the dirty list: as few as let 64 runs span the row
// (16 up to 1024 pixels wide, 32 up to 2048, ...), so a pole or a figure
// costs the clear little more than it drew.
inline int16_t DirtyShiftFor(int width) {
  int16_t shift = 4;
  while (shift < 7 && ((width - 1) >> shift) >= 64) ++shift;
  return shift;
}

// Whether the dirty list can follow a surface of this size.
inline bool ListFits(int width, int height) { return height <= kDirtyRowCapacity && width <= 8192; }

Target CurrentTarget() {
  Surface s = PlatformSurface();
  if (!s.pixels || s.width <= 0 || s.height <= 0) return Target{nullptr, 0, 0, 0};
  if (!ListFits(s.width, s.height)) drawing.wholeDirty = 1;
  drawing.dirtyShift = DirtyShiftFor(s.width);
  return Target{s.pixels, s.width, s.height, s.pitch};
}

// Rounding of values the clipping keeps small (well inside int), without
// the library's calls.
inline int FloorInt(double v) {
  const int i = static_cast<int>(v);
  return i - (v < i ? 1 : 0);
}
inline int CeilInt(double v) {
  const int i = static_cast<int>(v);
  return i + (v > i ? 1 : 0);
}
// v kept within lo..hi (lo when v is not a number).
inline double Within(double v, double lo, double hi) { return v > lo ? (v < hi ? v : hi) : lo; }

bool SmoothLines() { return kvo.smoothLines != 0; }

// How many surface pixels one canvas pixel of line width takes: a picture
// drawn three times larger gets lines three times wider, so fighters keep
// their weight in a big window instead of turning into wireframes.
double LineScale() {
  if (kvo.lineWeight == 0 || kvo.canvasWidth <= 0 || kvo.canvasHeight <= 0) return 1.0;
  const double scale = std::min(static_cast<double>(engine.screenWidth) / kvo.canvasWidth,
                                static_cast<double>(engine.screenHeight) / kvo.canvasHeight);
  return std::isfinite(scale) && scale > 1.0 ? std::min(scale, 16.0) : 1.0;
}

bool Finite(double a) { return std::isfinite(a); }
bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
bool Finite(double a, double b, double c, double d) { return Finite(a, b) && Finite(c, d); }

// Mixes a colour into a pixel; alpha 0..256.
inline void Blend(uint32_t& pixel, uint32_t rgb, int alpha) {
  if (alpha >= 256) {
    pixel = rgb;
    return;
  }
  if (alpha <= 0) return;
  // Red and blue together, then green: each product stays within 32 bits.
  const uint32_t a = static_cast<uint32_t>(alpha), na = 256u - a;
  const uint32_t rb = ((rgb & 0xFF00FFu) * a + (pixel & 0xFF00FFu) * na) >> 8;
  const uint32_t g = ((rgb & 0x00FF00u) * a + (pixel & 0x00FF00u) * na) >> 8;
  pixel = (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// Coverage 0..1 to an alpha; hard pixel mode keeps a pixel only when at
// least half of it is covered.
inline int CoverageAlpha(double coverage, bool smooth) {
  if (smooth) {
    if (coverage <= 0) return 0;
    if (coverage >= 1) return 256;
    return static_cast<int>(coverage * 256.0 + 0.5);
  }
  return coverage >= 0.5 ? 256 : 0;
}

// Coverages of a piece of a row, blended in one go.
constexpr int kSpanPixels = 1024;
// Rows of a line shorter than this are drawn pixel by pixel.
constexpr int kShortRow = 16;
int spanAlpha[kSpanPixels];

// Blends rgb into the n pixels with their alphas (0..256): the same mix as
// Blend, written so the compiler runs several pixels at once; alpha 0
// leaves a pixel alone and 256 sets it to rgb.
inline void BlendSpan(uint32_t* row, const int* alpha, int n, uint32_t rgb) {
  const uint32_t rb = rgb & 0xFF00FFu, g = rgb & 0x00FF00u;
  for (int x = 0; x < n; ++x) {
    const uint32_t a = static_cast<uint32_t>(alpha[x]), na = 256u - a;
    const uint32_t p = row[x];
    const uint32_t mixed = (((rb * a + (p & 0xFF00FFu) * na) >> 8) & 0xFF00FFu) |
                           (((g * a + (p & 0x00FF00u) * na) >> 8) & 0x00FF00u);
    row[x] = a == 0 ? p : mixed;
  }
}

inline void Plot(const Target& t, int x, int y, uint32_t rgb, int alpha) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
  if (!drawing.wholeDirty) MarkSpan(y, x, x);
  Blend(t.pixels[static_cast<long>(y) * t.pitch + x], rgb, alpha);
}

// Liang-Barsky: trims the segment to the box; false when none of it is inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax,
                 double ymax) {
  double dx = x1 - x0, dy = y1 - y0;
  if (!Finite(dx, dy)) return false;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
  double nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// One-pixel hard line (Bresenham, both end points drawn).
void HardThinLine(const Target& t, double x0, double y0, double x1, double y1, uint32_t rgb) {
  if (!ClipSegment(x0, y0, x1, y1, -2, -2, t.width + 1, t.height + 1)) return;
  int ax = static_cast<int>(std::floor(x0 + 0.5)), ay = static_cast<int>(std::floor(y0 + 0.5));
  int bx = static_cast<int>(std::floor(x1 + 0.5)), by = static_cast<int>(std::floor(y1 + 0.5));
  int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(t, ax, ay, rgb, 256);
    if (ax == bx && ay == by) break;
    int e2 = 2 * err;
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

constexpr int kPrefetchRows = 4;

// A line of the given pen radius with round ends: every pixel whose centre
// lies within radius + 0.5 gets the coverage radius + 0.5 - distance.
// Walks the rows the line covers, and in each row the columns its band
// crosses, so blending and the dirty list go along memory; a pixel's
// distance comes from its offset to the start point: across the line in
// the middle, to the nearer end point beyond the ends.
void CapsuleLine(const Target& t, double x0, double y0, double x1, double y1, double radius, uint32_t rgb,
                 bool smooth) {
  const double reach = radius + 0.5;
  const double margin = reach + 1;
  if (!ClipSegment(x0, y0, x1, y1, -margin, -margin, t.width - 1 + margin, t.height - 1 + margin)) return;
  const bool mark = !drawing.wholeDirty;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-12) {
    int ya = std::max(0, CeilInt(y0 - reach));
    int yb = std::min(t.height - 1, FloorInt(y0 + reach));
    int xa = std::max(0, CeilInt(x0 - reach));
    int xb = std::min(t.width - 1, FloorInt(x0 + reach));
    if (xa > xb) return;
    for (int y = ya; y <= yb; ++y) {
      if (mark) MarkSpan(y, xa, xb);
      uint32_t* row = t.pixels + static_cast<long>(y) * t.pitch;
      for (int x = xa; x <= xb; ++x) {
        double distance = std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0));
        int alpha = CoverageAlpha(reach - distance, smooth);
        if (alpha > 0) Blend(row[x], rgb, alpha);
      }
    }
    return;
  }
  const double invLen = 1.0 / std::sqrt(len2);
  const double invLen2 = 1.0 / len2;
  const int xFirst = std::max(0, CeilInt(std::min(x0, x1) - reach));
  const int xLast = std::min(t.width - 1, FloorInt(std::max(x0, x1) + reach));
  const int yFirst = std::max(0, CeilInt(std::min(y0, y1) - reach));
  const int yLast = std::min(t.height - 1, FloorInt(std::max(y0, y1) + reach));
  if (xFirst > xLast || yFirst > yLast) return;
  const bool yMajor = std::fabs(dy) > std::fabs(dx);
  // Steep: the row's band is centred on the line's x there, bandX either
  // side. Flat: the band of rows about the line is bandY high; a row meets
  // it between the two x where the line is bandY above and below the row.
  const double xPerY = dx / dy;          // steep lines only
  const double bandX = yMajor ? reach / (std::fabs(dy) * invLen) : 0;
  const double bandY = yMajor ? 0 : reach / (std::fabs(dx) * invLen);
  const bool level = !yMajor && std::fabs(dy) < 1e-9 * std::fabs(dx);
  // Where a row's pixels start and stop being beside the line (estimates).
  const double dyPerX = dx != 0 ? dy / dx : 0, lenPerX = dx != 0 ? len2 / dx : 0;
  for (int y = yFirst; y <= yLast; ++y) {
    const double uy = y - y0;
    int xa, xb;
    if (yMajor) {
      const double xc = x0 + uy * xPerY;
      xa = CeilInt(xc - bandX);
      xb = FloorInt(xc + bandX);
    } else if (level) {
      xa = xFirst;
      xb = xLast;
    } else {
      double xp = x0 + (uy - bandY) * xPerY, xq = x0 + (uy + bandY) * xPerY;
      if (xp > xq) std::swap(xp, xq);
      // A pixel to spare on each side: their coverage decides.
      const double far = t.width + 2.0;
      xa = FloorInt(std::clamp(xp, -2.0, far)) - 1;
      xb = CeilInt(std::clamp(xq, -2.0, far)) + 1;
    }
    xa = std::max(xa, xFirst);
    xb = std::min(xb, xLast);
    if (xa > xb) continue;
    if (mark) MarkSpan(y, xa, xb);
    uint32_t* row = t.pixels + static_cast<long>(y) * t.pitch;
    // A steep line's next rows are far apart in memory: ask for them early.
    if (yMajor && y + kPrefetchRows <= yLast) {
      const int ahead = std::clamp(xa + static_cast<int>(kPrefetchRows * xPerY), 0, t.width - 1);
      __builtin_prefetch(row + kPrefetchRows * static_cast<long>(t.pitch) + ahead, 1);
    }
    const double vy = y - y1;
    const double alongY = uy * dy, crossY = uy * dx;
    // Where the pixel lies along the line: 0 at the start point, 1 at the
    // end. Rising or falling with x, so the row splits into the pixels
    // before the start, those beside the line and those past the end.
    auto along = [&](int x) { return ((x - x0) * dx + alongY) * invLen2; };
    auto beside = [&](int x) {
      const double a = along(x);
      return a > 0 && a < 1;
    };
    if (smooth && xb - xa < kShortRow && beside(xa) && beside(xb)) {
      // A short row wholly beside the line (most rows of a steep one): the
      // same coverages and mix, pixel by pixel.
      const uint32_t rb = rgb & 0xFF00FFu, g = rgb & 0x00FF00u;
      for (int x = xa; x <= xb; ++x) {
        const double ux = x - x0;
        const double coverage = reach - std::fabs((ux * dy - crossY) * invLen);
        const int rounded = static_cast<int>(coverage * 256.0 + 0.5);
        const uint32_t a = rounded < 0 ? 0u : rounded > 256 ? 256u : static_cast<uint32_t>(rounded), na = 256u - a;
        const uint32_t p = row[x];
        const uint32_t mixed =
            (((rb * a + (p & 0xFF00FFu) * na) >> 8) & 0xFF00FFu) | (((g * a + (p & 0x00FF00u) * na) >> 8) & 0x00FF00u);
        row[x] = a == 0 ? p : mixed;
      }
      continue;
    }
    int besideFirst = xa, besideLast = xb;  // the pixels beside the line
    if (dx != 0) {
      // Estimated where along crosses 0 and 1, then settled on the exact test.
      const double cross0 = x0 - uy * dyPerX, cross1 = cross0 + lenPerX;
      const double lowX = Within(std::min(cross0, cross1), xa - 1.0, xb + 1.0);
      const double highX = Within(std::max(cross0, cross1), xa - 1.0, xb + 1.0);
      auto below = [&](int x) { return dx > 0 ? along(x) <= 0 : along(x) >= 1; };  // left of the band
      besideFirst = std::clamp(CeilInt(lowX), xa, xb + 1);
      while (besideFirst > xa && !below(besideFirst - 1)) --besideFirst;
      while (besideFirst <= xb && below(besideFirst)) ++besideFirst;
      besideLast = std::clamp(FloorInt(highX), besideFirst - 1, xb);
      while (besideLast < xb && beside(besideLast + 1)) ++besideLast;
      while (besideLast >= besideFirst && !beside(besideLast)) --besideLast;
    } else {
      const double a = alongY * invLen2;
      if (!(a > 0 && a < 1)) besideFirst = xb + 1, besideLast = xb;
    }
    // The row in pieces of the coverage buffer: coverages first (simple
    // loops the compiler runs several pixels at a time), then one blend.
    for (int from = xa; from <= xb; from += kSpanPixels) {
      const int to = std::min(xb, from + kSpanPixels - 1);
      int* alpha = spanAlpha;  // alpha[x - from] for pixel x
      const int midFirst = std::clamp(besideFirst, from, to + 1), midLast = std::clamp(besideLast, from - 1, to);
      // Before the band and past it: distance to the nearer end point.
      auto ends = [&](int first, int last) {
        for (int x = first; x <= last; ++x) {
          const double ux = x - x0;
          const double a = (ux * dx + alongY) * invLen2;
          double distance;
          if (a <= 0) {
            distance = std::sqrt(ux * ux + uy * uy);
          } else {
            const double vx = x - x1;
            distance = std::sqrt(vx * vx + vy * vy);
          }
          alpha[x - from] = CoverageAlpha(reach - distance, smooth);
        }
      };
      ends(from, midFirst - 1);
      ends(std::max(from, midLast + 1), to);
      // Beside the line: the distance across it.
      if (smooth) {
        // CoverageAlpha, with the limits applied to the rounded value (the
        // same alphas; a coverage here is within a few pixels either way).
        for (int x = midFirst; x <= midLast; ++x) {
          const double ux = x - x0;
          const double coverage = reach - std::fabs((ux * dy - crossY) * invLen);
          const int rounded = static_cast<int>(coverage * 256.0 + 0.5);
          alpha[x - from] = rounded < 0 ? 0 : rounded > 256 ? 256 : rounded;
        }
      } else {
        for (int x = midFirst; x <= midLast; ++x) {
          const double ux = x - x0;
          const double coverage = reach - std::fabs((ux * dy - crossY) * invLen);
          alpha[x - from] = coverage >= 0.5 ? 256 : 0;
        }
      }
      BlendSpan(row + from, alpha, to - from + 1, rgb);
    }
  }
}

// How much of the pixel span [i - 0.5, i + 0.5] lies inside [a, b].
inline double Overlap(int i, double a, double b) {
  double lo = std::max(i - 0.5, a), hi = std::min(i + 0.5, b);
  return hi > lo ? hi - lo : 0.0;
}

// Keeps a finite value within a little of the surface so the integer
// arithmetic below stays small.
inline double Tame(double v, int size) { return std::clamp(v, -8.0, size + 8.0); }

} // namespace

// ---- Surface-pixel primitives --------------------------------------------

void ScreenLine(double x1, double y1, double x2, double y2, uint32_t rgb) {
  if (!Finite(x1, y1, x2, y2)) return;
  rgb = NoteLayerLine(x1, y1, x2, y2, rgb);
  Target t = CurrentTarget();
  if (!t.pixels) return;
  const double pen = (drawing.penWidth < 1 ? 1 : drawing.penWidth) * LineScale();
  if (screenLineWatcher) screenLineWatcher(x1, y1, x2, y2, pen, rgb);
  bool smooth = SmoothLines();
  if (!smooth && pen < 1.5) HardThinLine(t, x1, y1, x2, y2, rgb);
  else CapsuleLine(t, x1, y1, x2, y2, pen / 2.0, rgb, smooth);
}

void ScreenRect(double x1, double y1, double x2, double y2, uint32_t rgb, bool filled) {
  if (!Finite(x1, y1, x2, y2)) return;
  Target t = CurrentTarget();
  if (!t.pixels) return;
  bool smooth = SmoothLines();
  if (!smooth) {
    x1 = std::floor(Tame(x1, t.width) + 0.5);
    x2 = std::floor(Tame(x2, t.width) + 0.5);
    y1 = std::floor(Tame(y1, t.height) + 0.5);
    y2 = std::floor(Tame(y2, t.height) + 0.5);
  }
  double half = (drawing.penWidth < 1 ? 1 : drawing.penWidth) / 2.0;
  double left = Tame(std::min(x1, x2), t.width), right = Tame(std::max(x1, x2), t.width);
  double top = Tame(std::min(y1, y2), t.height), bottom = Tame(std::max(y1, y2), t.height);
  // The pen's outer edge, and for an outline the inner edge.
  double ol = left - half, or_ = right + half, ot = top - half, ob = bottom + half;
  double il = left + half, ir = right - half, it = top + half, ib = bottom - half;
  bool hole = !filled && il < ir && it < ib;
  int ya = std::max(0, static_cast<int>(std::floor(ot + 0.5)));
  int yb = std::min(t.height - 1, static_cast<int>(std::ceil(ob - 0.5)));
  int xa = std::max(0, static_cast<int>(std::floor(ol + 0.5)));
  int xb = std::min(t.width - 1, static_cast<int>(std::ceil(or_ - 0.5)));
  // Columns wholly inside the hole.
  int hxa = hole ? static_cast<int>(std::ceil(il + 0.5)) : 1;
  int hxb = hole ? static_cast<int>(std::floor(ir - 0.5)) : 0;
  for (int y = ya; y <= yb; ++y) {
    double ayOut = Overlap(y, ot, ob);
    double ayIn = hole ? Overlap(y, it, ib) : 0.0;
    if (ayOut <= 0) continue;
    if (!drawing.wholeDirty && xa <= xb) MarkSpan(y, xa, xb);
    uint32_t* row = t.pixels + static_cast<long>(y) * t.pitch;
    bool skipHole = hole && ayIn == ayOut && hxa <= hxb;
    // Columns wholly inside the pen's outer edge, on a row the hole leaves
    // alone, are all covered alike: one alpha for the lot.
    int fxa = xb + 1, fxb = xb;
    if (ayIn == 0) {
      fxa = std::max(xa, CeilInt(ol + 0.5));
      fxb = std::min(xb, FloorInt(or_ - 0.5));
    }
    for (int x = xa; x <= xb; ++x) {
      if (skipHole && x >= hxa && x <= hxb) {
        x = hxb;
        continue;
      }
      if (x == fxa && fxa <= fxb) {
        const int alpha = CoverageAlpha(ayOut, smooth);
        if (alpha >= 256) std::fill(row + fxa, row + fxb + 1, rgb);
        else if (alpha > 0)
          for (int i = fxa; i <= fxb; ++i) Blend(row[i], rgb, alpha);
        x = fxb;
        continue;
      }
      double coverage = Overlap(x, ol, or_) * ayOut;
      if (hole) coverage -= Overlap(x, il, ir) * ayIn;
      int alpha = CoverageAlpha(coverage, smooth);
      if (alpha > 0) Blend(row[x], rgb, alpha);
    }
  }
}

void ScreenCircle(double cx, double cy, double radius, uint32_t rgb) {
  if (!Finite(cx, cy) || !Finite(radius) || radius < 0) return;
  // Nothing sensible can be seen of a circle this far out; leave it.
  if (std::fabs(cx) > 1e7 || std::fabs(cy) > 1e7 || radius > 1e7) return;
  Target t = CurrentTarget();
  if (!t.pixels) return;
  bool smooth = SmoothLines();
  double half = (drawing.penWidth < 1 ? 1 : drawing.penWidth) / 2.0;
  double outer = radius + half + 0.5, inner = radius - half - 0.5;
  int ya = std::max(0, static_cast<int>(std::ceil(cy - outer)));
  int yb = std::min(t.height - 1, static_cast<int>(std::floor(cy + outer)));
  for (int y = ya; y <= yb; ++y) {
    double dy = y - cy;
    double o2 = outer * outer - dy * dy;
    if (o2 < 0) continue;
    double xo = std::sqrt(o2);
    double spans[2][2];
    int spanCount = 1;
    if (inner > 0 && std::fabs(dy) < inner) {
      double xi = std::sqrt(inner * inner - dy * dy);
      spans[0][0] = cx - xo; spans[0][1] = cx - xi;
      spans[1][0] = cx + xi; spans[1][1] = cx + xo;
      spanCount = 2;
    } else {
      spans[0][0] = cx - xo; spans[0][1] = cx + xo;
    }
    uint32_t* row = t.pixels + static_cast<long>(y) * t.pitch;
    for (int s = 0; s < spanCount; ++s) {
      double a = std::max(spans[s][0], -1.0), b = std::min(spans[s][1], static_cast<double>(t.width));
      int xa = std::max(0, static_cast<int>(std::ceil(a)));
      int xb = std::min(t.width - 1, static_cast<int>(std::floor(b)));
      if (!drawing.wholeDirty && xa <= xb) MarkSpan(y, xa, xb);
      for (int x = xa; x <= xb; ++x) {
        double dx = x - cx;
        double distance = std::sqrt(dx * dx + dy * dy);
        int alpha = CoverageAlpha(half + 0.5 - std::fabs(distance - radius), smooth);
        if (alpha > 0) Blend(row[x], rgb, alpha);
      }
    }
  }
}

// ---- Coordinates and colours -----------------------------------------------

bool CanvasIsScaled() { return kvo.canvasWidth != engine.screenWidth || kvo.canvasHeight != engine.screenHeight; }
double CanvasToScreenX(double x) { return x * engine.screenWidth / kvo.canvasWidth; }
double CanvasToScreenY(double y) { return y * engine.screenHeight / kvo.canvasHeight; }
double CanvasToScreenXInt(double x) { return std::floor(CanvasToScreenX(x)); }
double CanvasToScreenYInt(double y) { return std::floor(CanvasToScreenY(y)); }
double ZoomX(double x) { return engine.screenCentreX + engine.zoomX * (x - engine.screenCentreX); }
double ZoomY(double y) { return engine.screenCentreY + engine.zoomY * (y - engine.screenCentreY); }

bool PaletteRgb(int index, uint32_t& rgb) {
  if (index < 0 || index >= kPaletteSize) {
    if (!drawing.loggedBadColour) {
      drawing.loggedBadColour = 1;
      LogMessage("Palette index " + std::to_string(index) + " is out of range 0..512; not drawn.");
    }
    return false;
  }
  const PaletteEntry& e = palette[index];
  auto channel = [](int16_t v) { return static_cast<uint32_t>(std::clamp<int>(v, 0, 255)); };
  rgb = (channel(e.red) << 16) | (channel(e.green) << 8) | channel(e.blue);
  return true;
}

uint32_t ConsoleRgb(int colour) {
  static const uint32_t kConsole[16] = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return kConsole[std::clamp(colour, 0, 15)];
}

// ---- Canvas primitives -------------------------------------------------------

void ClearCanvas() {
  Surface s = PlatformSurface();
  if (!s.pixels || s.width <= 0 || s.height <= 0) return;
  const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(s.pixels));
  const bool same = key == drawing.clearedSurface && s.width == drawing.clearedWidth &&
                    s.height == drawing.clearedHeight && s.pitch == drawing.clearedPitch;
  const int listTop = std::max(0, drawing.dirtyTop);
  const int listBottom = std::min(std::min(s.height, kDirtyRowCapacity) - 1, drawing.dirtyBottom);
  if (!same || drawing.wholeDirty) {
    for (int y = 0; y < s.height; ++y) std::fill_n(s.pixels + static_cast<long>(y) * s.pitch, s.width, 0u);
    drawing.changedTop = 0;
    drawing.changedBottom = std::max(drawing.changedBottom, s.height - 1);
  } else if (listTop <= listBottom) {
    const int shift = drawing.dirtyShift;
    for (int y = listTop; y <= listBottom; ++y) {
      uint64_t runs = drawing.dirtyRuns[y];
      uint32_t* row = s.pixels + static_cast<long>(y) * s.pitch;
      while (runs != 0) {
        // A stretch of neighbouring runs at once.
        const int first = __builtin_ctzll(runs);
        const uint64_t from = runs >> first;
        const int count = ~from == 0 ? 64 : __builtin_ctzll(~from);
        const int left = first << shift;
        const int end = std::min(s.width, (first + count) << shift);
        if (end > left) std::fill(row + left, row + end, 0u);
        runs = first + count >= 64 ? 0 : runs & ~(((1ull << count) - 1) << first);
      }
    }
    drawing.changedTop = std::min(drawing.changedTop, listTop);
    drawing.changedBottom = std::max(drawing.changedBottom, listBottom);
  }
  // Every row of the list is clean again (also those of an old surface).
  const int resetBottom = std::min(kDirtyRowCapacity - 1, drawing.dirtyBottom);
  for (int y = std::max(0, drawing.dirtyTop); y <= resetBottom; ++y) drawing.dirtyRuns[y] = 0;
  drawing.dirtyTop = 0x7FFFFFFF;
  drawing.dirtyBottom = -1;
  drawing.wholeDirty = ListFits(s.width, s.height) ? 0 : 1;
  drawing.dirtyShift = DirtyShiftFor(s.width);
  drawing.clearedSurface = key;
  drawing.clearedWidth = s.width;
  drawing.clearedHeight = s.height;
  drawing.clearedPitch = s.pitch;
}

void MarkCanvasRect(int left, int top, int right, int bottom) {
  if (drawing.wholeDirty) return;
  Surface s = PlatformSurface();
  if (!ListFits(s.width, s.height)) {
    drawing.wholeDirty = 1;
    return;
  }
  drawing.dirtyShift = DirtyShiftFor(s.width);
  left = std::max(left, 0);
  right = std::min(right, s.width - 1);
  top = std::max(top, 0);
  bottom = std::min(bottom, s.height - 1);
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) MarkSpan(y, left, right);
}

void ReportCanvasChanges() {
  Surface s = PlatformSurface();
  int top = drawing.changedTop, bottom = drawing.changedBottom;
  if (drawing.wholeDirty) {
    top = 0;
    bottom = s.height - 1;
  } else {
    top = std::min(top, drawing.dirtyTop);
    bottom = std::max(bottom, drawing.dirtyBottom);
  }
  PlatformChangedRows(top, bottom);
  drawing.changedTop = 0x7FFFFFFF;
  drawing.changedBottom = -1;
}

void DrawLine(double x1, double y1, double x2, double y2, int colour, int mode) {
  if (mode < 0 || mode > 2) return;
  uint32_t rgb;
  if (!PaletteRgb(colour, rgb)) return;
  if (CanvasIsScaled()) {
    x1 = CanvasToScreenXInt(x1);
    y1 = CanvasToScreenYInt(y1);
    x2 = CanvasToScreenXInt(x2);
    y2 = CanvasToScreenYInt(y2);
  }
  x1 = ZoomX(x1);
  y1 = ZoomY(y1);
  x2 = ZoomX(x2);
  y2 = ZoomY(y2);
  if (mode == 0) ScreenLine(x1, y1, x2, y2, rgb);
  else ScreenRect(x1, y1, x2, y2, rgb, mode == 2);
}

void DrawCircle(double x, double y, double radius, int colour) {
  uint32_t rgb;
  if (!PaletteRgb(colour, rgb)) return;
  if (CanvasIsScaled()) {
    x = CanvasToScreenXInt(x);
    y = CanvasToScreenYInt(y);
  }
  ScreenCircle(ZoomX(x), ZoomY(y), radius, rgb);
}

void DrawScreenBox(int colour) {
  uint32_t rgb;
  if (!PaletteRgb(colour, rgb)) return;
  ScreenRect(1, 1, engine.screenWidth - 1, engine.screenHeight - 1, rgb, false);
}

void DebugPrint(double x, double y, std::string_view text, int colour) {
  double px = x * 15, py = y * 15;
  if (!Finite(px, py) || std::fabs(px) > 1e6 || std::fabs(py) > 1e6) return;
  ScreenLine(px, py, px, py, 0x000000);
  int ix = static_cast<int>(std::floor(px + 0.5)), iy = static_cast<int>(std::floor(py + 0.5));
  // Monospaced glyphs are narrower than a line is high.
  const int h = PlatformDebugTextHeight();
  if (h > 0) MarkCanvasRect(ix - 1, iy - 1, ix + static_cast<int>(text.size()) * h + 1, iy + h + 1);
  PlatformDrawDebugText(ix, iy, text, ConsoleRgb(colour));
}

void RotatePoint(double& x, double& y, double degrees) {
  double radians = degrees / 57.298;
  double theta = x != 0 ? std::atan(y / x) : std::atan(y / 0.000001);
  if (x < 0) theta += 3.14159265358979;
  theta += radians;
  double r = std::sqrt(x * x + y * y);
  x = r * std::cos(theta);
  y = r * std::sin(theta);
}
