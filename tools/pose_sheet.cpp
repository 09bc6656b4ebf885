// pose_sheet: renders a range of poses into one PNG for review, each in its own
// cell with its number, or a line of text at several sizes.
//
//   pose_sheet [--game DIR] --from N --to M --out FILE.png [--scale S] [--cols C] [--boxes] [--skin P]
//   pose_sheet [--game DIR] --text "THE QUICK BROWN FOX" --out FILE.png
//   pose_sheet [--game DIR] --pair A B [--gap D] --out FILE.png
//
// DIR is the game directory holding fyr.data and pal.data (default: the
// current directory). --boxes overlays the hurt box (grey) and the strike
// segment (red) of each pose; --skin recolours every pose with pose P's colours.
// --pair shows two fighter poses facing each other as the fight draws them
// (640 x 480, scale 0.7, skins 748 and 749, ground at y 400), D units apart.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <tuple>

#include "platform/platform.h"
#include "tools/sheet_raster.h"

int main(int argc, char** argv) {
  std::string dir = ".", out, text;
  int from = 680, to = 761, cols = 10, skin = -1;
  double scale = -1, gap = 90;
  int pairA = -1, pairB = -1;
  bool boxes = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--game") dir = next();
    else if (a == "--from") from = std::stoi(next());
    else if (a == "--to") to = std::stoi(next());
    else if (a == "--out") out = next();
    else if (a == "--scale") scale = std::stod(next());
    else if (a == "--cols") cols = std::stoi(next());
    else if (a == "--skin") skin = std::stoi(next());
    else if (a == "--boxes") boxes = true;
    else if (a == "--text") text = next();
    else if (a == "--pair") pairA = std::stoi(next()), pairB = std::stoi(next());
    else if (a == "--gap") gap = std::stod(next());
    else {
      std::cerr << "pose_sheet: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (out.empty() || from < 0 || to > 900 || from > to || cols < 1) {
    std::cerr << "usage: pose_sheet [--game DIR] --from N --to M --out FILE.png [--scale S] [--cols C] [--boxes]\n"
                 "       pose_sheet [--game DIR] --text TEXT --out FILE.png\n";
    return 2;
  }
  std::vector<SheetPose> poses;
  std::array<uint32_t, 513> pal{};
  std::string error;
  if (!SheetLoadPoses(dir + "/fyr.data", poses, error) || !SheetLoadPalette(dir + "/pal.data", pal, error)) {
    std::cerr << "pose_sheet: " << error << "\n";
    return 1;
  }
  SheetCanvas c;
  if (pairA >= 0 && pairB >= 0 && pairA <= 900 && pairB <= 900) {
    c.width = 640, c.height = 480;
    c.Clear(0x101018);
    c.Line(0, 400, 639, 400, 0x404050);
    double x1 = 320 - gap / 2, x2 = 320 + gap / 2;
    SheetDrawPose(c, poses, pal, pairA, x1, 400, 1, 0.7, 748);
    SheetDrawPose(c, poses, pal, pairB, x2, 400, 0, 0.7, 749);
    if (boxes) {
      for (auto [n, x, f] : {std::tuple{pairA, x1, 1.0}, std::tuple{pairB, x2, -1.0}}) {
        const SheetPose& p = poses[n];
        c.Rect(x + f * p.x[38] * 0.56, 400 + p.y[38] * 0.7, x + f * p.x[39] * 0.56, 400 + p.y[39] * 0.7, 0x707070, false);
        c.Line(x + f * p.x[40] * 0.56, 400 + p.y[40] * 0.7, x + f * p.x[37] * 0.56, 400 + p.y[37] * 0.7, 0xFF3030);
      }
    }
  } else if (!text.empty()) {
    // The text at the sizes the game uses, on a 640 x 480 canvas, one pixel per unit.
    c.width = 640, c.height = 480;
    c.Clear(0);
    SheetDrawText(c, poses, pal, 1, 0.5, text, 15, -1, 0.06, 64, 32);  // plain, 64 x 32 grid
    SheetDrawText(c, poses, pal, 1, 2, text, 11, 9, 0.06, 64, 32);     // prompt colours
    SheetDrawText(c, poses, pal, 1, 2.2, text, 13, 5, 0.08, 40, 20);   // select names
    SheetDrawText(c, poses, pal, 1, 2.5, text, 10, 2, 0.1, 35, 13.1);  // score rows
    SheetDrawText(c, poses, pal, 0.5, 3.4, text, 12, 4, 0.15, 30, 10); // versus names
    SheetDrawText(c, poses, pal, 0.5, 5.4, text, 14, 13, 0.2, 25, 12); // combo counter size
    SheetDrawText(c, poses, pal, 0.2, 4.5, text, 11, 9, 0.4, 12, 8);   // "VS" size
  } else {
    int count = to - from + 1;
    int rowsN = (count + cols - 1) / cols;
    bool glyphs = from >= 500 && to <= 538;
    if (scale <= 0) scale = glyphs ? 0.4 : 0.7;
    int cw = glyphs ? static_cast<int>(200 * scale) : static_cast<int>(245 * scale);
    int ch = glyphs ? static_cast<int>(275 * scale) : static_cast<int>(330 * scale);
    c.width = cw * cols, c.height = ch * rowsN;
    c.Clear(0x101018);
    for (int n = from; n <= to; ++n) {
      int k = n - from, cx = (k % cols) * cw, cy = (k / cols) * ch;
      c.Rect(cx, cy, cx + cw - 1, cy + ch - 1, 0x303040, false);
      std::string label = std::to_string(n);
      // The pose number in the cell's corner, in the game's own font.
      for (size_t i = 0; i < label.size(); ++i) {
        int g = 526 + (label[i] - '0');
        SheetDrawGlyph(c, poses, g, cx + 4 + i * 11.0, cy + 3, 0.08, 0xB0B0B0, 1);
      }
      const SheetPose& p = poses[n];
      if (p.lineCount == 0) continue;
      if (glyphs) {
        SheetDrawGlyph(c, poses, n, cx + 10, cy + 20, scale, 0xFFFFFF, 1);
        continue;
      }
      // Fit the pose in the cell; grey cross and line mark the anchor (the feet).
      double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
      for (int j = 1; j <= p.lineCount; ++j)
        for (int e : {p.from[j], p.to[j]}) {
          minX = std::min(minX, p.x[e] * 0.8), maxX = std::max(maxX, p.x[e] * 0.8);
          minY = std::min(minY, p.y[e]), maxY = std::max(maxY, p.y[e]);
        }
      double s = std::min(scale, std::min((cw - 10) / std::max(1.0, maxX - minX), (ch - 30) / std::max(1.0, maxY - minY)));
      double ax = cx + cw / 2.0 - (minX + maxX) / 2 * s;
      double ay = cy + 20 + (ch - 25) / 2.0 - (minY + maxY) / 2 * s;
      if (maxY <= 1 && minY > -300 && -minY * s < ch - 30) ay = cy + ch - 12; // figures stand on the cell's floor
      c.Line(cx + 2, ay, cx + cw - 3, ay, 0x282838);
      c.Line(ax - 4, ay, ax + 4, ay, 0x606070);
      c.Line(ax, ay - 4, ax, ay + 4, 0x606070);
      SheetDrawPose(c, poses, pal, n, ax, ay, 1, s, skin);
      if (boxes && (p.x[38] != p.x[39] || p.y[38] != p.y[39])) {
        c.Rect(ax + p.x[38] * 0.8 * s, ay + p.y[38] * s, ax + p.x[39] * 0.8 * s, ay + p.y[39] * s, 0x707070, false);
        c.Line(ax + p.x[40] * 0.8 * s, ay + p.y[40] * s, ax + p.x[37] * 0.8 * s, ay + p.y[37] * s, 0xFF3030);
        c.Rect(ax + p.x[40] * 0.8 * s - 1, ay + p.y[40] * s - 1, ax + p.x[40] * 0.8 * s + 1, ay + p.y[40] * s + 1,
               0xFF3030, true);
      }
    }
  }
  Surface surface;
  surface.pixels = c.pixels.data();
  surface.width = c.width;
  surface.height = c.height;
  surface.pitch = c.width;
  if (!PlatformWritePng(surface, out, error)) {
    std::cerr << "pose_sheet: " << error << "\n";
    return 1;
  }
  return 0;
}
