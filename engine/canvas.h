#pragma once
// The drawing surface of the frame and the primitives every screen is built
// from. Game code works in canvas units (kvo.canvasWidth x kvo.canvasHeight);
// the primitives scale them to the surface, apply the drawing zoom about the
// screen centre and draw in palette colours.
//
// Lines are anti-aliased unless kvo.smoothLines is 0. Everything is clipped
// to the surface; coordinates that are not finite draw nothing. Bad palette
// indexes, pose numbers and point numbers skip the drawing (and are logged
// once) instead of stopping the game.
#include <cstdint>
#include <string_view>

// Rows the dirty list can follow; a taller surface is always cleared whole.
inline constexpr int kDirtyRowCapacity = 8192;

struct DrawingState {
  double pinmanAngle = 0;   // rotation in degrees of the next DrawPinmanRecoloured
  int16_t penWidth = 1;     // pixels; 4 only while text outlines are drawn
  // Set once a kind of bad drawing call has been logged.
  int16_t loggedBadColour = 0;
  int16_t loggedBadPose = 0;
  int16_t loggedBadLine = 0;
  int16_t loggedBadSheet = 0;

  // What was drawn since the last clear, so the next clear blacks out only
  // that: per row a bit for each run of 1 << dirtyShift columns that was
  // drawn in (16 columns up to 1024 pixels wide, 32 up to 2048, 64 up to
  // 4096, 128 beyond); rows outside
  // dirtyTop .. dirtyBottom are clean. wholeDirty: something wrote where the
  // list cannot tell (the next clear clears everything).
  int16_t wholeDirty = 1;
  int16_t dirtyShift = 6;
  int dirtyTop = 0x7FFFFFFF;
  int dirtyBottom = -1;
  uint64_t dirtyRuns[kDirtyRowCapacity] = {};
  // The surface the list belongs to (another one is cleared whole).
  uint64_t clearedSurface = 0;
  int clearedWidth = 0;
  int clearedHeight = 0;
  int clearedPitch = 0;
  // Rows cleared since the changes were last reported to the platform.
  int changedTop = 0x7FFFFFFF;
  int changedBottom = -1;
};

extern DrawingState drawing;

// Back to the start-up values (tests use it).
void ResetDrawingState();

// Makes the whole surface black. Only what was drawn since the last clear
// is blacked out (the dirty list), unless something marked the whole
// surface or the surface is another one.
void ClearCanvas();
// Code outside the primitives below that writes to the surface says so
// first: a rectangle of pixels (inclusive, clipped here), or, when it may
// write anywhere (a post-process over the whole picture), everything.
void MarkCanvasRect(int left, int top, int right, int bottom);
inline void NoteCanvasDrawn() { drawing.wholeDirty = 1; }
// Once per frame after the drawing: tells the platform which rows of the
// surface changed since the last report (cleared or drawn), so the present
// can leave the others alone.
void ReportCanvasChanges();

// Mode 0: line; 1: rectangle outline with corners (x1, y1), (x2, y2);
// 2: filled rectangle. Any other mode draws nothing.
void DrawLine(double x1, double y1, double x2, double y2, int colour, int mode);
// Circle outline about a canvas point; the radius is in screen pixels.
void DrawCircle(double x, double y, double radius, int colour);
// Rectangle outline from screen pixel (1, 1) to (screenWidth - 1, screenHeight - 1).
void DrawScreenBox(int colour);
// Developer text in the monospace debug font at screen pixel (x * 15, y * 15),
// in one of the sixteen console colours (a larger value counts as 15).
void DebugPrint(double x, double y, std::string_view text, int colour);
// Rotates (x, y) about the origin in place.
void RotatePoint(double& x, double& y, double degrees);

// ---- Shared by the drawing modules -------------------------------------

// True when the canvas and the surface differ in size (then canvas values
// are scaled, and rounded down where the drawing steps ask for it).
bool CanvasIsScaled();
double CanvasToScreenX(double x);      // x * screenWidth / canvasWidth
double CanvasToScreenY(double y);
double CanvasToScreenXInt(double x);   // the same, rounded down
double CanvasToScreenYInt(double y);
double ZoomX(double x);                // about the screen centre
double ZoomY(double y);

// The 0x00RRGGBB colour of a palette entry. False (logged once) when the
// index is outside 0..512.
bool PaletteRgb(int index, uint32_t& rgb);
// The sixteen classic console colours.
uint32_t ConsoleRgb(int colour);

// Surface-pixel primitives with the current pen width. A pixel's centre is
// at whole coordinates.
void ScreenLine(double x1, double y1, double x2, double y2, uint32_t rgb);
// Developer tools may watch every line drawn, with its pen width in pixels
// (the line benchmark records a real frame's lines with it).
using ScreenLineWatcher = void (*)(double x1, double y1, double x2, double y2, double pen, uint32_t rgb);
extern ScreenLineWatcher screenLineWatcher;
void ScreenRect(double x1, double y1, double x2, double y2, uint32_t rgb, bool filled);
void ScreenCircle(double x, double y, double radius, uint32_t rgb);
