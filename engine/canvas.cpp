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

Target CurrentTarget() {
  NoteCanvasDrawn();
  Surface s = PlatformSurface();
  if (!s.pixels || s.width <= 0 || s.height <= 0) return Target{nullptr, 0, 0, 0};
  return Target{s.pixels, s.width, s.height, s.pitch};
}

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

inline void Plot(const Target& t, int x, int y, uint32_t rgb, int alpha) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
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

// A line of the given pen radius with round ends: every pixel whose centre
// lies within radius + 0.5 gets the coverage radius + 0.5 - distance.
// Walks the major axis; across it the distance to the line changes linearly.
void CapsuleLine(const Target& t, double x0, double y0, double x1, double y1, double radius, uint32_t rgb,
                 bool smooth) {
  const double reach = radius + 0.5;
  const double margin = reach + 1;
  if (!ClipSegment(x0, y0, x1, y1, -margin, -margin, t.width - 1 + margin, t.height - 1 + margin)) return;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  if (len2 < 1e-12) {
    int ya = std::max(0, static_cast<int>(std::ceil(y0 - reach)));
    int yb = std::min(t.height - 1, static_cast<int>(std::floor(y0 + reach)));
    int xa = std::max(0, static_cast<int>(std::ceil(x0 - reach)));
    int xb = std::min(t.width - 1, static_cast<int>(std::floor(x0 + reach)));
    for (int y = ya; y <= yb; ++y)
      for (int x = xa; x <= xb; ++x) {
        double distance = std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0));
        Plot(t, x, y, rgb, CoverageAlpha(reach - distance, smooth));
      }
    return;
  }
  // (a, b) = (major, minor) axis coordinates.
  const bool yMajor = std::fabs(dy) > std::fabs(dx);
  const double a0 = yMajor ? y0 : x0, b0 = yMajor ? x0 : y0;
  const double da = yMajor ? dy : dx, db = yMajor ? dx : dy;
  const double a1 = a0 + da, b1 = b0 + db;
  const int aSize = yMajor ? t.height : t.width, bSize = yMajor ? t.width : t.height;
  const long aStride = yMajor ? t.pitch : 1, bStride = yMajor ? 1 : t.pitch;
  const double invLen = 1.0 / std::sqrt(len2);
  const double slope = db / da;
  const double band = reach / (std::fabs(da) * invLen);
  const double alongStep = db / len2, crossStep = -da * invLen;
  const int aFirst = std::max(0, static_cast<int>(std::ceil(std::min(a0, a1) - reach)));
  const int aLast = std::min(aSize - 1, static_cast<int>(std::floor(std::max(a0, a1) + reach)));
  for (int a = aFirst; a <= aLast; ++a) {
    const double ua = a - a0;
    const double bc = b0 + ua * slope;
    const int bFirst = std::max(0, static_cast<int>(std::ceil(bc - band)));
    const int bLast = std::min(bSize - 1, static_cast<int>(std::floor(bc + band)));
    double ub = bFirst - b0;
    double along = (ua * da + ub * db) / len2;
    double cross = (ua * db - ub * da) * invLen;
    uint32_t* pixel = t.pixels + a * aStride + bFirst * bStride;
    for (int b = bFirst; b <= bLast; ++b, pixel += bStride, ub += 1, along += alongStep, cross += crossStep) {
      double distance;
      if (along > 0 && along < 1) {
        distance = std::fabs(cross);
      } else if (along <= 0) {
        distance = std::sqrt(ua * ua + ub * ub);
      } else {
        const double va = a - a1, vb = b - b1;
        distance = std::sqrt(va * va + vb * vb);
      }
      const double coverage = reach - distance;
      if (coverage <= 0) continue;
      Blend(*pixel, rgb, CoverageAlpha(coverage, smooth));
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
    uint32_t* row = t.pixels + static_cast<long>(y) * t.pitch;
    bool skipHole = hole && ayIn == ayOut && hxa <= hxb;
    for (int x = xa; x <= xb; ++x) {
      if (skipHole && x >= hxa && x <= hxb) {
        x = hxb;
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
  if (drawing.canvasBlank == 1 && s.width == drawing.blankWidth && s.height == drawing.blankHeight) return;
  for (int y = 0; y < s.height; ++y) std::fill_n(s.pixels + static_cast<long>(y) * s.pitch, s.width, 0u);
  drawing.canvasBlank = s.pixels ? 1 : 0;
  drawing.blankWidth = s.width;
  drawing.blankHeight = s.height;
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
  NoteCanvasDrawn();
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
