#pragma once
// A small stand-alone rasteriser for the pose sheet tool: it reads fyr.data and
// pal.data itself and draws poses and glyphs with the same geometry rules as the
// game (x squeezed by 0.8 for figures, y stretched by 1.4 for glyphs, facing 0
// mirrors), so the art can be reviewed without starting the game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SheetPose {
  std::string name;
  std::array<double, 41> x{}, y{};
  std::array<int, 41> from{}, to{}, colour{};
  int lineCount = 0;
};

struct SheetCanvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels; // 0x00RRGGBB
  void Clear(uint32_t rgb);
  void Plot(int x, int y, uint32_t rgb);
  void Line(double x1, double y1, double x2, double y2, uint32_t rgb, int pen = 1);
  void Rect(double x1, double y1, double x2, double y2, uint32_t rgb, bool filled);
};

// Reads the comma-separated pose file; false with a reason.
bool SheetLoadPoses(const std::string& path, std::vector<SheetPose>& poses, std::string& error);
// Reads pal.data (513 triples); false with a reason.
bool SheetLoadPalette(const std::string& path, std::array<uint32_t, 513>& palette, std::string& error);

// Figure drawing: own line colours (black lines hidden), or every line in
// `solid` when it is not negative; colourPose recolours line j when >= 0.
void SheetDrawPose(SheetCanvas& c, const std::vector<SheetPose>& poses, const std::array<uint32_t, 513>& pal,
                   int pose, double x, double y, int facing, double scale, int colourPose = -1);
// Glyph drawing: no squeeze, y * 1.4, one colour.
void SheetDrawGlyph(SheetCanvas& c, const std::vector<SheetPose>& poses, int pose, double x, double y,
                    double scale, uint32_t rgb, int pen);
// Text on a grid of cells, the game's rules (# starts a new row).
void SheetDrawText(SheetCanvas& c, const std::vector<SheetPose>& poses, const std::array<uint32_t, 513>& pal,
                   double x, double y, const std::string& text, int colour, int outline, double scale,
                   double columns, double rows, double canvasWidth = 640, double canvasHeight = 480);
