#pragma once
// Pinmen: the stick-figure poses of the pose file and the ways to draw them.
// Every fighter frame, projectile, piece of scenery and font glyph is a pose
// of up to 41 points joined by up to 40 coloured lines.
#include <cstdint>
#include <string>

#include "engine/fixed_text.h"

constexpr int kPoseCount = 901;   // poses 0..900
constexpr int kPosePoints = 41;   // points and lines 0..40

struct PinmanPose {
  FixedText<31> poseName;          // label only; drawing does not use it
  double pointX[kPosePoints] = {}; // canvas units about the anchor, before the pose scale
  double pointY[kPosePoints] = {};
  int16_t lineFrom[kPosePoints] = {};
  int16_t lineTo[kPosePoints] = {};
  int16_t lineColour[kPosePoints] = {};
  int16_t lineCount = 0;           // highest line with a non-zero field; 0 if none
};

// The pose table: loaded once at start-up, read-only afterwards.
extern PinmanPose pinmanPose[kPoseCount];

// Loads all 901 poses from the pose file (the game loads "fyr.data"). A file
// with more data starts again at pose 0. False (with a reason naming the file
// and the problem) when the file is missing, empty, ends inside a block of
// 901 poses or holds a value of the wrong kind; the table is then unchanged.
bool LoadPinmanData(const std::string& path, std::string& error);

// Sets lineCount of a pose from its lines.
void ComputeLineCount(PinmanPose& pose);

// Clears every pose (tests use it).
void ClearPinmanPoses();

// Stick figure in its own line colours; lines whose palette colour is black
// are hidden. facing 0 draws the mirror image. angle in degrees (0 = none).
void DrawPinman(int poseNumber, double x, double y, int facing, double scale, double angle);
// Stick figure whose line j takes the colour index of line j of colourPose;
// colour index 0 hides a line, and with hideMarked = 1 so do line 19 and
// every line of colour index 8. Rotated by drawing.pinmanAngle, which is
// reset to 0 afterwards.
void DrawPinmanRecoloured(int poseNumber, double x, double y, int facing, double scale, int colourPose,
                          int hideMarked);
// Stick figure with every line in one colour (black lines included).
void DrawPinmanSolid(int poseNumber, double x, double y, int facing, double scale, int colour);

// ---- Shared with the vector text ---------------------------------------------

enum class PoseStyle { OwnColours, Recoloured, Solid, Glyph };

// The common drawing steps of the pose family. colour is the colour pose for
// Recoloured, the palette index for Solid and Glyph, unused otherwise.
void DrawPoseLines(int poseNumber, double x, double y, int facing, double scale, double angle, PoseStyle style,
                   int colour, int hideMarked);

// False (logged once) when the pose number is outside 0..900.
bool ValidPoseNumber(int poseNumber);
