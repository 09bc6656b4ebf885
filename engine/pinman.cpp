/*
 * Loads the table of stick-figure poses and draws them as lines. LoadPinmanData parses every pose
 * with ReadPose into a heap copy, sets each lineCount with ComputeLineCount, and only then
 * replaces the global table. DrawPoseLines does the drawing for every style. It checks the pose
 * and colour, then takes each line's two points through rotation, aspect change, mirroring, canvas
 * scaling, pose scale, anchoring and zoom before ScreenLine. The flags drawing.loggedBadLine and
 * drawing.loggedBadPose make each kind of bad input logged once.
 */
#include "engine/pinman.h"

#include <memory>

#include "engine/canvas.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/palette.h"

PinmanPose pinmanPose[kPoseCount];

namespace {

bool ValidPointNumber(int n) { return n >= 0 && n < kPosePoints; }

void LogBadLine(int poseNumber, int line) {
  // Only the first bad line is logged; later ones are skipped without a message.
  if (drawing.loggedBadLine) return;
  drawing.loggedBadLine = 1;
  LogMessage("Pose " + std::to_string(poseNumber) + " line " + std::to_string(line) +
             " joins a point outside 0..40; the line is not drawn.");
}

// Reads one pose in the file's layout: name, 41 points, 41 lines.
bool ReadPose(DataValueReader& reader, PinmanPose& pose, std::string& problem) {
  std::string_view name;
  if (!DataNextValue(reader, name)) {
    problem = "ends too early";
    return false;
  }
  pose.poseName = name;
  // The file order is every x, y pair first and then every from, to, colour triple: 82 numbers,
  // then 123, for 205 values after the name.
  for (int j = 0; j < kPosePoints; ++j)
    if (!DataNextNumber(reader, pose.pointX[j], problem) || !DataNextNumber(reader, pose.pointY[j], problem))
      return false;
  for (int j = 0; j < kPosePoints; ++j)
    if (!DataNextInt16(reader, pose.lineFrom[j], problem) || !DataNextInt16(reader, pose.lineTo[j], problem) ||
        !DataNextInt16(reader, pose.lineColour[j], problem))
      return false;
  return true;
}

} // namespace

void ComputeLineCount(PinmanPose& pose) {
  pose.lineCount = 0;
  for (int j = 0; j < kPosePoints; ++j)
    if (pose.lineFrom[j] != 0 || pose.lineTo[j] != 0 || pose.lineColour[j] != 0)
      pose.lineCount = static_cast<int16_t>(j);
}

void ClearPinmanPoses() {
  for (PinmanPose& p : pinmanPose) p = PinmanPose{};
}

bool LoadPinmanData(const std::string& path, std::string& error) {
  std::string contents;
  if (!ReadDataFile(path, contents)) {
    error = "The pose file '" + path + "' is missing or cannot be read.";
    return false;
  }
  DataValueReader reader{contents};
  // An empty file is an error; otherwise the loop below would not run and every pose would be
  // replaced by a blank one.
  if (DataAtEnd(reader)) {
    error = "The pose file '" + path + "' is empty; it needs 901 poses.";
    return false;
  }
  // Loaded aside (once, at start-up) so a broken file leaves the table as it was.
  auto loaded = std::make_unique<PinmanPose[]>(kPoseCount);
  std::string problem;
  // Each pass reads all 901 poses. Extra data starts again at pose 0 and overwrites, and a file
  // ending inside a block fails in ReadPose.
  while (!DataAtEnd(reader)) {
    for (int p = 0; p < kPoseCount; ++p) {
      if (!ReadPose(reader, loaded[p], problem)) {
        error = "The pose file '" + path + "' " + problem + " (in pose " + std::to_string(p) +
                "; it needs 901 poses of 206 values each).";
        return false;
      }
    }
  }
  for (int p = 0; p < kPoseCount; ++p) {
    ComputeLineCount(loaded[p]);
    pinmanPose[p] = loaded[p];
  }
  LogMessage("Pinman data '" + path + "' loaded.");
  return true;
}

bool ValidPoseNumber(int poseNumber) {
  if (poseNumber >= 0 && poseNumber < kPoseCount) return true;
  // Only the first bad number is logged, but every bad call returns false.
  if (!drawing.loggedBadPose) {
    drawing.loggedBadPose = 1;
    LogMessage("Pose number " + std::to_string(poseNumber) + " is out of range 0..900; not drawn.");
  }
  return false;
}

void DrawPoseLines(int poseNumber, double x, double y, int facing, double scale, double angle, PoseStyle style,
                   int colour, int hideMarked) {
  if (!ValidPoseNumber(poseNumber)) return;
  const PinmanPose& pose = pinmanPose[poseNumber];
  const PinmanPose* colourPose = nullptr;
  uint32_t rgb = 0;
  // Recoloured needs a second valid pose for its line colours. Solid and Glyph need a valid
  // palette index, turned into one rgb for every line. A failed check draws nothing.
  if (style == PoseStyle::Recoloured) {
    if (!ValidPoseNumber(colour)) return;
    colourPose = &pinmanPose[colour];
  } else if (style == PoseStyle::Solid || style == PoseStyle::Glyph) {
    if (!PaletteRgb(colour, rgb)) return;
  }
  const bool glyph = style == PoseStyle::Glyph;
  // Rotation applies only to OwnColours and Recoloured with a non-zero angle, and glyphs are never
  // mirrored.
  const bool rotate = !glyph && style != PoseStyle::Solid && angle != 0;
  const bool mirror = !glyph && facing == 0;
  const bool scaled = CanvasIsScaled();
  const double anchorX = CanvasToScreenX(x), anchorY = CanvasToScreenY(y);
  const int count = pose.lineCount < kPosePoints ? pose.lineCount : kPosePoints - 1;
  for (int j = 1; j <= count; ++j) {
    const int from = pose.lineFrom[j], to = pose.lineTo[j], own = pose.lineColour[j];
    // All-zero lines are the gaps ComputeLineCount leaves below lineCount.
    if (from == 0 && to == 0 && own == 0) continue;
    if (!ValidPointNumber(from) || !ValidPointNumber(to)) {
      LogBadLine(poseNumber, j);
      continue;
    }
    if (style == PoseStyle::OwnColours) {
      if (!PaletteRgb(own, rgb)) continue;
      const PaletteEntry& e = palette[own];
      if (e.red == 0 && e.green == 0 && e.blue == 0) continue; // black marks a hidden line
    } else if (style == PoseStyle::Recoloured) {
      const int index = colourPose->lineColour[j];
      if (index == 0) continue;
      if (hideMarked == 1 && (j == 19 || index == 8)) continue;
      if (!PaletteRgb(index, rgb)) continue;
    }
    double x1 = pose.pointX[from], y1 = pose.pointY[from];
    double x2 = pose.pointX[to], y2 = pose.pointY[to];
    if (rotate) {
      RotatePoint(x1, y1, angle);
      RotatePoint(x2, y2, angle);
    }
    // Glyphs stretch y by 1.4, and every other style narrows x by 0.8. For example, point (10, 5)
    // becomes (8, 5), then (-8, 5) when mirrored.
    if (glyph) {
      y1 *= 1.4;
      y2 *= 1.4;
    } else {
      x1 *= 0.8;
      x2 *= 0.8;
    }
    if (mirror) {
      x1 = -x1;
      x2 = -x2;
    }
    // On a scaled canvas the pose offsets are converted to screen units before the pose scale and
    // the anchor are applied.
    if (scaled) {
      x1 = CanvasToScreenXInt(x1);
      x2 = CanvasToScreenXInt(x2);
      y1 = CanvasToScreenYInt(y1);
      y2 = CanvasToScreenYInt(y2);
    }
    x1 = x1 * scale + anchorX;
    x2 = x2 * scale + anchorX;
    y1 = y1 * scale + anchorY;
    y2 = y2 * scale + anchorY;
    // Glyph coordinates skip the zoom.
    if (!glyph) {
      x1 = ZoomX(x1);
      x2 = ZoomX(x2);
      y1 = ZoomY(y1);
      y2 = ZoomY(y2);
    }
    ScreenLine(x1, y1, x2, y2, rgb);
  }
}

void DrawPinman(int poseNumber, double x, double y, int facing, double scale, double angle) {
  DrawPoseLines(poseNumber, x, y, facing, scale, angle, PoseStyle::OwnColours, 0, 0);
}

void DrawPinmanRecoloured(int poseNumber, double x, double y, int facing, double scale, int colourPose,
                          int hideMarked) {
  DrawPoseLines(poseNumber, x, y, facing, scale, drawing.pinmanAngle, PoseStyle::Recoloured, colourPose,
                hideMarked);
  // The angle serves one recoloured draw only, so it must be set again before each call that
  // should rotate.
  drawing.pinmanAngle = 0;
}

void DrawPinmanSolid(int poseNumber, double x, double y, int facing, double scale, int colour) {
  DrawPoseLines(poseNumber, x, y, facing, scale, 0, PoseStyle::Solid, colour, 0);
}
