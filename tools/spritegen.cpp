// spritegen: draws the blood sprite sheets procedurally.
//
//   spritegen <dir>
//
// Writes right.bmp, left.bmp, right_mask.bmp and left_mask.bmp (uncompressed
// 24-bit) into <dir>. Every blood frame has a fixed cell on the sheets:
//
//   drops 1..5      (1,1) (18,1) (35,1) (52,1) (69,1), 16 x 16 each
//   splat 10..15    (1,18) 14x13, (16,18) 21x17, (38,18) 26x18, (65,18) 28x25,
//                   (94,18) 33x26, (128,18) 29x30
//   tumbling piece  (37,60) and (1,60), 35 x 33
//   burst 30..32    (1,94) 24x24, (27,94) 44x43, (71,94) 53x49
//   puddles 40..42  (39,37) 25x9, (1,36) 32x11, (1,48) 43x11
//
// "right" holds the pictures for blood flying toward -x; "left" is the same
// sheet with every cell mirrored in place, so both are addressed with the same
// cells. The sheet is black where transparent; the mask is black where the
// sheet is opaque and white elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 144;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

struct Sheet {
  std::vector<Rgb> px = std::vector<Rgb>(kWidth * kHeight);
  std::vector<bool> opaque = std::vector<bool>(kWidth * kHeight, false);
};

struct Cell {
  int x, y, w, h;
};

// Deterministic noise so the sheets are identical on every build.
uint32_t gSeed = 0x6b766f31u;
double Rand() {
  gSeed = gSeed * 1664525u + 1013904223u;
  return static_cast<double>(gSeed >> 8) / 16777216.0;
}

// Blood shades: 0 darkest .. 1 brightest highlight. Never pure black, which
// would read as transparent.
Rgb Blood(double t) {
  t = std::clamp(t, 0.0, 1.0);
  double r = 70 + 185 * t, g = t > 0.75 ? (t - 0.75) * 320 : 0, b = t > 0.75 ? (t - 0.75) * 240 : 4 + 10 * t;
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

void Put(Sheet& s, const Cell& c, int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h) return; // never paint outside the cell
  int i = (c.y + y) * kWidth + c.x + x;
  s.px[i] = colour;
  s.opaque[i] = true;
}

// A filled ellipse with a light upper-left and a dark lower-right.
void Blob(Sheet& s, const Cell& c, double cx, double cy, double rx, double ry, double shade = 0.55) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double d = dx * dx + dy * dy;
      if (d > 1.0) continue;
      double light = shade + 0.35 * (-dx - dy) * 0.5 + (d < 0.15 && dx < 0 && dy < 0 ? 0.3 : 0);
      Put(s, c, x, y, Blood(light));
    }
}

// A blob stretched along a direction (a drop with its trail).
void Streak(Sheet& s, const Cell& c, double hx, double hy, double angle, double length, double radius) {
  double ux = std::cos(angle), uy = std::sin(angle);
  for (double t = 0; t <= length; t += 0.5) {
    double r = radius * (1.0 - 0.75 * t / std::max(1.0, length));
    Blob(s, c, hx + ux * t, hy + uy * t, std::max(0.6, r), std::max(0.6, r), 0.5 - 0.2 * t / std::max(1.0, length));
  }
  Blob(s, c, hx, hy, radius, radius, 0.6);
}

void Drops(Sheet& s) {
  // Frames 1..5: a drop leaving the wound, stretching as it flies (toward -x,
  // so the trail points back to +x and up).
  const Cell cells[5] = {{1, 1, 16, 16}, {18, 1, 16, 16}, {35, 1, 16, 16}, {52, 1, 16, 16}, {69, 1, 16, 16}};
  const double length[5] = {0, 2.5, 4.5, 6.5, 8.0};
  const double radius[5] = {2.6, 2.4, 2.2, 2.0, 1.9};
  for (int k = 0; k < 5; ++k) {
    const Cell& c = cells[k];
    double hx = 8 - length[k] / 2, hy = 8 + length[k] / 4;
    Streak(s, c, hx, hy, -0.45, length[k], radius[k]);
    if (k >= 3) Blob(s, c, hx + length[k] + 2.5, hy - length[k] * 0.45 - 1.5, 0.9, 0.9, 0.4); // a trailing droplet
  }
}

void Splats(Sheet& s) {
  // Frames 10..15: a spray bursting out of the hit and thinning out.
  const Cell cells[6] = {{1, 18, 14, 13}, {16, 18, 21, 17}, {38, 18, 26, 18},
                         {65, 18, 28, 25}, {94, 18, 33, 26}, {128, 18, 29, 30}};
  for (int k = 0; k < 6; ++k) {
    const Cell& c = cells[k];
    double cx = c.w / 2.0, cy = c.h / 2.0;
    double spread = std::min(c.w, c.h) / 2.0 - 1.5;
    double core = std::max(0.0, 3.2 - 0.7 * k);
    if (core > 0.5) Blob(s, c, cx, cy, core + 0.8, core, 0.65);
    gSeed = 0x51a7u + k * 977u;
    int bits = 8 + 3 * k;
    for (int i = 0; i < bits; ++i) {
      // Mostly toward -x (away from where the victim looks), a few back.
      double a = kPi + (Rand() - 0.5) * (k < 2 ? 2.2 : 3.2);
      double d = spread * (0.35 + 0.65 * Rand()) * (0.5 + 0.1 * k) * 1.6;
      d = std::min(d, spread);
      double r = std::max(0.6, (1.6 - 0.15 * k) * (0.5 + Rand()));
      double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d * 0.8;
      if (k < 4) Streak(s, c, bx, by, a + kPi, d * 0.4, r);
      else Blob(s, c, bx, by, r, r, 0.35 + 0.2 * Rand());
    }
  }
}

// The tumbling piece: a ragged chunk symmetric about its long axis, drawn turned
// by `turn` radians. Mirroring a cell then gives the chunk turned by 180 - turn,
// so the four pictures -45, 45, 135, 225 degrees make one full roll.
void Chunk(Sheet& s, const Cell& c, double turn) {
  double cx = c.w / 2.0, cy = c.h / 2.0;
  double ct = std::cos(turn), st = std::sin(turn);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      // Into the chunk's own frame (long axis u, symmetric in v).
      double u = dx * ct + dy * st, v = -dx * st + dy * ct;
      double av = std::fabs(v);
      double half = 5.5 - 0.35 * std::fabs(u) + 1.2 * std::sin(u * 1.3); // ragged outline
      if (u < -11 || u > 11 || av > half) continue;
      bool bone = u > 4 && u < 11.5 && av < 1.3; // a splinter of bone sticking out
      if (u > 6 && !bone && av > half - 1.5) continue;
      Rgb col = bone ? Rgb{235, 225, 205} : Blood(0.35 + 0.3 * (1 - av / 6.0) - 0.15 * (u < -6));
      Put(s, c, x, y, col);
    }
  // Drips shed along the way, symmetric about the axis.
  for (int side : {-1, 1}) {
    double u = -12.5, v = side * 3.5;
    double px = cx + u * ct - v * st, py = cy + u * st + v * ct;
    Blob(s, c, px, py, 1.2, 1.2, 0.45);
  }
}

void Bursts(Sheet& s) {
  // Frames 30..32: a heavy burst - a ring of blood thrown outward.
  const Cell cells[3] = {{1, 94, 24, 24}, {27, 94, 44, 43}, {71, 94, 53, 49}};
  for (int k = 0; k < 3; ++k) {
    const Cell& c = cells[k];
    double cx = c.w / 2.0, cy = c.h / 2.0;
    double ring = std::min(c.w, c.h) / 2.0 - 3;
    if (k == 0) Blob(s, c, cx, cy, 6, 6, 0.6);
    gSeed = 0xb0057u + k * 131u;
    int bits = 10 + 8 * k;
    for (int i = 0; i < bits; ++i) {
      double a = 2 * kPi * i / bits + Rand() * 0.3;
      double d = ring * (k == 0 ? 0.6 + 0.4 * Rand() : 0.7 + 0.3 * Rand());
      double r = std::max(0.8, (2.4 - 0.5 * k) * (0.6 + 0.6 * Rand()));
      double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d;
      Streak(s, c, bx, by, a + kPi, d * (k == 2 ? 0.25 : 0.45), r);
    }
  }
}

void Puddles(Sheet& s) {
  // Frames 40..42: flat pools on the floor, seen from the side.
  const Cell cells[3] = {{39, 37, 25, 9}, {1, 36, 32, 11}, {1, 48, 43, 11}};
  for (int k = 0; k < 3; ++k) {
    const Cell& c = cells[k];
    double rx = c.w / 2.0 - 1, ry = c.h / 2.0 - 1.5;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        double dx = (x + 0.5 - c.w / 2.0) / rx, dy = (y + 0.5 - (c.h / 2.0 + 1)) / ry;
        double wobble = 0.12 * std::sin(x * 0.9 + k);
        double d = dx * dx + dy * dy * (1 + wobble);
        if (d > 1.0) continue;
        double light = 0.3 + 0.25 * (1 - d);
        if (dy < -0.35 && std::fabs(dx + 0.2) < 0.35) light = 0.85; // shine
        Put(s, c, x, y, Blood(light));
      }
  }
}

// Mirrors every cell in place: the "left" sheet.
Sheet MirrorCells(const Sheet& right, const std::vector<Cell>& cells) {
  Sheet left;
  for (const Cell& c : cells)
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        int src = (c.y + y) * kWidth + c.x + x;
        int dst = (c.y + y) * kWidth + c.x + (c.w - 1 - x);
        left.px[dst] = right.px[src];
        left.opaque[dst] = right.opaque[src];
      }
  return left;
}

bool WriteBmp(const std::string& path, const std::vector<Rgb>& px) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  int rowBytes = (kWidth * 3 + 3) & ~3;
  uint32_t imageSize = static_cast<uint32_t>(rowBytes * kHeight);
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(static_cast<uint16_t>(v & 0xFFFF)), u16(static_cast<uint16_t>(v >> 16)); };
  out.put('B').put('M');
  u32(54 + imageSize);
  u32(0);
  u32(54);
  u32(40);
  u32(kWidth);
  u32(kHeight);
  u16(1);
  u16(24);
  u32(0); // no compression
  u32(imageSize);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  std::vector<char> row(rowBytes, 0);
  for (int y = kHeight - 1; y >= 0; --y) { // bottom-up
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& c = px[y * kWidth + x];
      row[x * 3 + 0] = static_cast<char>(c.b);
      row[x * 3 + 1] = static_cast<char>(c.g);
      row[x * 3 + 2] = static_cast<char>(c.r);
    }
    out.write(row.data(), rowBytes);
  }
  return static_cast<bool>(out);
}

std::vector<Rgb> MaskOf(const Sheet& s) {
  std::vector<Rgb> m(s.px.size());
  for (size_t i = 0; i < m.size(); ++i) m[i] = s.opaque[i] ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  return m;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: spritegen <dir>\n";
    return 2;
  }
  std::string dir = argv[1];
  Sheet right;
  Drops(right);
  Splats(right);
  Chunk(right, {37, 60, 35, 33}, -kPi / 4);
  Chunk(right, {1, 60, 35, 33}, kPi / 4);
  Bursts(right);
  Puddles(right);
  const std::vector<Cell> cells = {
      {1, 1, 16, 16},   {18, 1, 16, 16},  {35, 1, 16, 16},  {52, 1, 16, 16},  {69, 1, 16, 16},
      {1, 18, 14, 13},  {16, 18, 21, 17}, {38, 18, 26, 18}, {65, 18, 28, 25}, {94, 18, 33, 26},
      {128, 18, 29, 30}, {37, 60, 35, 33}, {1, 60, 35, 33}, {1, 94, 24, 24},  {27, 94, 44, 43},
      {71, 94, 53, 49}, {39, 37, 25, 9},  {1, 36, 32, 11},  {1, 48, 43, 11}};
  Sheet left = MirrorCells(right, cells);
  bool ok = WriteBmp(dir + "/right.bmp", right.px) && WriteBmp(dir + "/right_mask.bmp", MaskOf(right)) &&
            WriteBmp(dir + "/left.bmp", left.px) && WriteBmp(dir + "/left_mask.bmp", MaskOf(left));
  if (!ok) {
    std::cerr << "spritegen: cannot write the sheets into " << dir << "\n";
    return 1;
  }
  return 0;
}
