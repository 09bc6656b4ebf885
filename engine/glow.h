#pragma once
// The vector-monitor look: every line leaves a trace in a coarse glow
// buffer while it is drawn, and at the end of the frame that buffer is
// blurred and added back onto the picture, so lines show a bright core with
// a soft halo, like the beam of a vector display. kvo.conf "glow 0" turns it
// off.
//
// What is drawn belongs to a layer, which sets how strongly its lines glow
// and how bright their cores may be: the fighters and their projectiles glow
// most, the head-up texts less, the scenery not at all and never brightly,
// so it stays behind the fight. Screens other than the fight draw in the
// plain layer, which glows like the head-up display.
//
// Everything here is integer arithmetic on whole pixels and cells, so the
// same frame gives the same pixels in every build (desktop and browser).
#include <cstdint>

enum DrawLayer : int16_t {
  kLayerPlain = 0,    // menus, titles, portraits
  kLayerScenery = 1,  // the stage behind the fight
  kLayerFigure = 2,   // fighters, their items and projectiles
  kLayerHud = 3,      // health bars, names, clock, marks
};

// The layer the next lines belong to (the fight sets it around each part
// and puts it back to the plain layer when it is done).
void SetDrawLayer(DrawLayer layer);
DrawLayer CurrentDrawLayer();

// Called by the line primitive with the line's end points in surface pixels
// and its colour: notes the line in the glow buffer (when the glow is on)
// and returns the colour its core is drawn in (the scenery is dimmed).
uint32_t NoteLayerLine(double x1, double y1, double x2, double y2, uint32_t rgb);

// Adds the blurred glow of everything noted since the last call onto the
// surface, then forgets it. Does nothing when nothing was noted, so a frame
// with the glow off keeps its pixels exactly.
void ApplyGlow();

// Forgets what was noted (tests, and a surface that changed size).
void ResetGlow();

// Surface pixels per glow cell for the current surface and canvas (even,
// at least 2); the cell grid covers the surface.
int GlowCellSize();
