/*
 * Draws the fight screen each frame: stage scenery, health bars, fighters with their thrown items
 * and projectiles, optional debug marks, blood, the computer-player debug panel and the heads-up
 * text. World positions become canvas positions by subtracting fight.viewOffsetX/Y, which
 * SetViewOffsets derives from the camera, so it must run before anything that calls ViewX or
 * ViewY. Global drawing state is switched along the way: engine.zoom (the kvo aspect for world
 * drawing, 1 for screen drawing), the draw layer, and drawing.penWidth, which is raised only
 * around the figures and then set back to 1. DrawStage restores the caller's layer but always
 * leaves screen zoom.
 */
#include "game/fight_draw.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/glow.h"
#include "engine/pinman.h"
#include "engine/sprites.h"
#include "engine/text.h"
#include "fight/blood.h"
#include "fight/fighter.h"
#include "fight/physics.h"
#include "game/stages.h"
#include "fighters/computer.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "game/round.h"
#include "game/settings.h"

namespace {

// Floors rather than truncates, so -0.5 gives -1.
int Int(double v) { return static_cast<int>(std::floor(v)); }

void WorldZoom() {
  engine.zoomX = kvo.aspectWidth;
  engine.zoomY = kvo.aspectHeight;
}

void ScreenZoom() { engine.zoomX = engine.zoomY = 1.0; }

// Fighters, their items and projectiles are drawn with lines twice the
// scenery's weight, so they stand out of any stage (one pixel at any size
// when kvo.conf asks for one-pixel lines).
int16_t FigurePen() { return kvo.lineWeight != 0 ? 2 : 1; }

// The world point drawn at the canvas centre follows the camera.
void SetViewOffsets() {
  // Puts viewX at the middle of the 640 x 480 canvas: viewX 500 gives offset 180, and ViewX(500)
  // is then 320.
  fight.viewOffsetX = fight.viewX - 320;
  fight.viewOffsetY = fight.viewY - 240;
}

double ViewX(double x) { return x - fight.viewOffsetX; }
double ViewY(double y) { return y - fight.viewOffsetY; }

int16_t StageBarColour() { return rosterTables.stageColourA[RosterIndex(game.stageNumber)]; }
int16_t StageFrameColour() { return rosterTables.stageColourB[RosterIndex(game.stageNumber)]; }

// Nested outlines, each a little inside the last: frame colour, stage bar colour, frame colour,
// then a black well from x 10 to 290 for side 1 and 350 to 630 for side 2.
void HealthBars() {
  const int16_t frame = StageFrameColour();
  const int16_t bar = StageBarColour();
  DrawLine(5, 25, 295, 55, frame, 2);
  DrawLine(635, 25, 345, 55, frame, 2);
  DrawLine(7, 27, 293, 53, bar, 2);
  DrawLine(633, 27, 347, 53, bar, 2);
  DrawLine(8, 28, 292, 52, frame, 2);
  DrawLine(632, 28, 348, 52, frame, 2);
  DrawLine(10, 30, 290, 50, 0, 2);
  DrawLine(630, 30, 350, 50, 0, 2);
  const double shown1 = fighter[1].healthShown;
  const double shown2 = fighter[2].healthShown;
  // Side 1's bar grows left from 290 and side 2's right from 350, each clipped to its well:
  // healthShown 100 fills 190..290 for side 1, anything over 280 fills the whole well, and zero or
  // less draws nothing.
  if (shown1 > 0) DrawLine(std::fmax(290 - shown1, 10), 30, 290, 50, bar, 2);
  if (shown2 > 0) DrawLine(350, 30, std::fmin(350 + shown2, 630), 50, bar, 2);
}

void Fighters() {
  for (int p = 1; p <= 2; ++p) {
    const Fighter& f = fighter[p];
    // hideMarked is set only for character 1 while it holds no item.
    const int hideMarked = f.characterId == 1 && f.holdsItem == 0 ? 1 : 0;
    // The angle is a global read by the next pinman draw, so it is set for each fighter before
    // that fighter's own call.
    drawing.pinmanAngle = f.drawAngle;
    DrawPinmanRecoloured(f.pose, ViewX(f.x), ViewY(f.y), f.facing, FigureScale(f.characterId), f.skinPose,
                         hideMarked);
    if (f.itemFlying == 1) DrawPinman(129, ViewX(f.itemX), ViewY(f.itemY), f.itemDir, 0.7, f.itemAngle);
  }
}

void HitBoxes() {
  for (int p = 1; p <= 2; ++p) {
    const Fighter& f = fighter[p];
    // Debug marks in colour 12: circles of radius 5 at the strike and reach points, and a mark
    // from the body's top-left corner to its bottom-right.
    DrawCircle(ViewX(f.strikeX), ViewY(f.strikeY), 5, 12);
    DrawCircle(ViewX(f.reachX), ViewY(f.reachY), 5, 12);
    DrawLine(ViewX(f.bodyLeft), ViewY(f.bodyTop), ViewX(f.bodyRight), ViewY(f.bodyBottom), 12, 1);
  }
}

int16_t TextColour(const Fighter& f) {
  const int id = RosterIndex(f.characterId);
  // Any colourSet other than 1 uses the second colour set.
  return f.colourSet == 1 ? rosterTables.textColour1[id] : rosterTables.textColour2[id];
}
int16_t OutlineColour(const Fighter& f) {
  const int id = RosterIndex(f.characterId);
  return f.colourSet == 1 ? rosterTables.outlineColour1[id] : rosterTables.outlineColour2[id];
}

// A number as text in a caller's buffer; right-aligned in `width` when given.
std::string_view NumberText(char (&buffer)[24], long long value, int width) {
  char digits[24];
  // The result views the caller's buffer and is not zero-terminated. Example: 1234 in width 9
  // gives five blanks and "1234"; width 0, or any width not above the digit count, adds no
  // padding.
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int n = static_cast<int>(end - digits);
  const int pad = width > n ? width - n : 0;
  for (int i = 0; i < pad; ++i) buffer[i] = ' ';
  for (int i = 0; i < n; ++i) buffer[pad + i] = digits[i];
  return std::string_view(buffer, static_cast<size_t>(pad + n));
}

// Text right-aligned in `width` characters.
std::string_view RightAligned(char (&buffer)[40], std::string_view text, int width) {
  // Text past 32 characters is cut. Example: "AB" in width 16 becomes 14 blanks and "AB".
  if (text.size() > 32) text = text.substr(0, 32);
  const int n = static_cast<int>(text.size());
  const int pad = width > n ? width - n : 0;
  for (int i = 0; i < pad; ++i) buffer[i] = ' ';
  text.copy(buffer + pad, text.size());
  return std::string_view(buffer, static_cast<size_t>(pad + n));
}

void HeadUp() {
  const Fighter& f1 = fighter[1];
  const Fighter& f2 = fighter[2];
  DrawText(0.7, 3.8, rosterTables.fighterName[RosterIndex(f1.characterId)].View(), TextColour(f1),
           OutlineColour(f1), 0.06, 64, 32);
  DrawText(51.1, 3.8, rosterTables.fighterNameRight[RosterIndex(f2.characterId)].View(), TextColour(f2),
           OutlineColour(f2), 0.06, 64, 32);
  char number[24];
  // Scores show only for sides someone plays; side 1's is right-aligned in 9 columns, so its last
  // digit keeps its place as the score grows.
  if (f1.controller != 0)
    DrawText(7.7, 3.8, NumberText(number, f1.score, 9), TextColour(f1), OutlineColour(f1), 0.06, 64, 32);
  if (f2.controller != 0)
    DrawText(45, 3.8, NumberText(number, f2.score, 0), TextColour(f2), OutlineColour(f2), 0.06, 64, 32);

  // Prompts over the sides nobody plays.
  for (int s = 1; s <= 2; ++s) {
    if (fighter[s].controller != 0) continue;
    const GameSide& side = game.side[s];
    // An uncontrolled side shows its entry status while entering, otherwise a blinking prompt,
    // visible while promptBlinkTimer is at most 500: INSERT COIN with no credits, PUSH START with
    // some. In demo mode with neither side entering, both prompts are blank.
    std::string_view text = side.entryMode > 0 ? side.statusLine.View() : std::string_view();
    if (side.entryMode == 0 && game.promptBlinkTimer <= 500) text = game.credits == 0 ? "INSERT COIN" : "PUSH START";
    if (game.side[1].entryMode == 0 && game.side[2].entryMode == 0 && game.demoMode == 1) text = "";
    char aligned[40];
    // Side 2's prompt is right-aligned in 16 columns from column 43, so it ends at column 59
    // whatever its length.
    if (s == 2) text = RightAligned(aligned, text, 16);
    DrawText(s == 1 ? 5.7 : 43, 0.5, text, 11, 9, 0.06, 64, 32);
  }

  // Combo counters: side 1's under its health bar, side 2's a row lower.
  for (int s = 1; s <= 2; ++s) {
    const Fighter& f = fighter[s];
    // A counter shows once either count passes 1. It shows the larger of the two, with a "!"
    // written after the digits in the same buffer.
    if (f.comboHits <= 1 && f.chainHits <= 1) continue;
    const long long count = f.comboHits > f.chainHits ? f.comboHits : f.chainHits;
    char text[24];
    std::string_view digits = NumberText(text, count, 0);
    text[digits.size()] = '!';
    DrawText(s == 1 ? 0.6 : 13.6, s == 1 ? 1.55 : 2.45, std::string_view(text, digits.size() + 1), 14, 13, 0.2,
             16, 8);
  }

  // The round clock.
  if (fyr.maxGameTimer != 0) {
    // A "0" goes ahead of the digits and only the last two characters are kept: 7 shows as "07",
    // 45 as "45".
    char text[24] = "0";
    auto end = std::to_chars(text + 1, text + sizeof text, fight.roundTimer).ptr;
    std::string_view clock(text, static_cast<size_t>(end - text));
    clock = clock.substr(clock.size() - 2);
    DrawText(20.8, 1.8, clock, StageBarColour(), StageFrameColour(), 0.11, 44, 30);
  } else {
    // With no round time limit, a single large "!" takes the clock's place.
    DrawText(21, 1.3, "!", StageBarColour(), StageFrameColour(), 0.19, 44, 30);
  }

  // Rounds won.
  static const char kMarks[] = "!!!!!!!!";
  auto marks = [](int won) {
    // At most 8 marks, and none for a negative count.
    const int n = won < 0 ? 0 : won > 8 ? 8 : won;
    return std::string_view(kMarks, static_cast<size_t>(n));
  };
  // Their cells were laid out for a font whose marks sat inside the bar
  // frame; our "!" is a full-height glyph that would cross the frame and the
  // name below it, so the marks stand in the free strip above each bar's
  // outer end, small enough to keep clear of the frame.
  constexpr double kMarkRow = 0.15, kMarkScale = 0.09;
  DrawText(0.5, kMarkRow, marks(game.side[1].roundsWon), 15, 0, kMarkScale, 39, 30);
  char aligned[40];
  // Right-aligned in 8 columns, so side 2's marks grow leftward from its bar's outer end.
  DrawText(30.2, kMarkRow, RightAligned(aligned, marks(game.side[2].roundsWon), 8), 15, 0, kMarkScale, 39, 30);
}

} // namespace

void DrawFightScene() {
  // Order: offsets first, then the stage (which leaves screen zoom) and the health bars at screen
  // zoom on the HUD layer. The figures follow at world zoom with the heavier pen, then the debug
  // marks and blood, still at world zoom. The debug panel, heads-up text and round banner come
  // last, at screen zoom.
  SetViewOffsets();
  DrawStage();
  SetDrawLayer(kLayerHud);
  HealthBars();
  WorldZoom();
  SetDrawLayer(kLayerFigure);
  drawing.penWidth = FigurePen();
  Fighters();
  DrawProjectiles();
  drawing.penWidth = 1;
  SetDrawLayer(kLayerPlain);
  if (fyr.drawWhammys == 1) HitBoxes();
  if (fyr.bloodOn == 1) DrawBlood();
  ScreenZoom();
  if (fyr.duelrec >= 1) DrawComputerDebug();
  SetDrawLayer(kLayerHud);
  HeadUp();
  // The round banner shows in every phase except PLAY.
  if (!(game.phase == "PLAY")) DrawRoundBanner();
  SetDrawLayer(kLayerPlain);
}

// The stage and the fighters only: no health bars, heads-up text, projectiles, debug drawing or
// blood.
void DrawStageAndFighters() {
  SetViewOffsets();
  DrawStage();
  WorldZoom();
  SetDrawLayer(kLayerFigure);
  drawing.penWidth = FigurePen();
  Fighters();
  drawing.penWidth = 1;
  SetDrawLayer(kLayerPlain);
  ScreenZoom();
}

void DrawStage() {
  WorldZoom();
  // Debug outline of the playing area: floor at y 400, walls from 400 up to -600, and a line
  // across at -400.
  if (fyr.drawTrueStage == 1) {
    const double l = fight.wallLeft, r = fight.wallRight;
    DrawLine(ViewX(l), ViewY(400), ViewX(r), ViewY(400), 10, 0);
    DrawLine(ViewX(l), ViewY(400), ViewX(l), ViewY(-600), 7, 0);
    DrawLine(ViewX(r), ViewY(400), ViewX(r), ViewY(-600), 7, 0);
    DrawLine(ViewX(l), ViewY(-400), ViewX(r), ViewY(-400), 12, 0);
  }
  const DrawLayer layer = CurrentDrawLayer();
  SetDrawLayer(kLayerScenery);
  const StageScenery scenery = SceneryOf(game.stageNumber);
  for (int i = 0; i < scenery.count; ++i) {
    const SceneryItem& s = scenery.items[i];
    // fromOrigin items are placed relative to the stage origin. Parallax 1 moves an item with the
    // world and 0 pins it to the screen: with parallaxX 0.5 and viewOffsetX 200, the item shifts
    // left by 100.
    const double base = s.fromOrigin ? fight.stageOriginX + s.x : s.x;
    const double y = s.y - s.parallaxY * fight.viewOffsetY;
    for (int k = 0; k < s.copies; ++k) {
      const double x = base + k * s.step - s.parallaxX * fight.viewOffsetX;
      // A negative colour draws the pose in its own colours; any other value draws the whole pose
      // in that one colour.
      if (s.colour < 0) DrawPinman(s.pose, x, y, 1, s.scale, 0);
      else DrawPinmanSolid(s.pose, x, y, 1, s.scale, s.colour);
    }
  }
  SetDrawLayer(layer);
  ScreenZoom();
}

void DrawProjectiles() {
  for (const Projectile& p : fight.projectile) {
    if (p.type == 1) DrawPinman(195, ViewX(p.x), ViewY(p.y), p.dir, 0.15, p.angle);
    // Type 2 picks pose 329 or 330 by whether its angle is at most 90, and draws it unrotated;
    // projectiles of any other type than 1 or 2 are not drawn.
    if (p.type == 2) DrawPinman(p.angle <= 90 ? 329 : 330, ViewX(p.x), ViewY(p.y), p.dir, 0.12, 0);
  }
}

void DrawBlood() {
  for (const BloodDrop& d : fight.blood) {
    // Unused drops (frame 0 or less) and frames with no entry are skipped.
    if (d.dropFrame <= 0) continue;
    const BloodFrame* frame = FindBloodFrame(d.dropFrame);
    if (frame) {
      // dropFlip 1 selects sheet 1 and any other value sheet 2; otherSheet swaps the two.
      int sheet = d.dropFlip == 1 ? 1 : 2;
      if (frame->otherSheet) sheet = 3 - sheet;
      // Unscaled path: the cell's top-left is its centre less half its size, floored, less the
      // view offset.
      if (!CanvasIsScaled() && engine.zoomX == 1.0 && engine.zoomY == 1.0) {
        DrawSprite(Int(d.dropX - frame->w / 2.0) - fight.viewOffsetX, Int(d.dropY - frame->h / 2.0) - fight.viewOffsetY,
                   frame->sx, frame->sy, frame->w, frame->h, sheet);
      } else {
        // On a surface larger than the canvas, or stretched by the aspect
        // settings, the cell grows with everything else about the drop's
        // centre; drawn at its own size the blood would shrink to specks
        // beside the fighters.
        const double kx = CanvasToScreenX(1.0) * engine.zoomX, ky = CanvasToScreenY(1.0) * engine.zoomY;
        const double cx = ZoomX(CanvasToScreenX(d.dropX - fight.viewOffsetX));
        const double cy = ZoomY(CanvasToScreenY(d.dropY - fight.viewOffsetY));
        // Sizes are rounded to the nearest pixel and never fall below 1: a 10-unit cell at 2.5
        // screen pixels per unit is 25 wide.
        const double w = std::fmax(1.0, std::floor(frame->w * kx + 0.5));
        const double h = std::fmax(1.0, std::floor(frame->h * ky + 0.5));
        const double left = std::floor(cx - w / 2.0), top = std::floor(cy - h / 2.0);
        // Converting a non-finite or huge double to int64 is undefined, so such a drop is skipped.
        if (std::isfinite(left) && std::isfinite(top) && std::fabs(left) < 1e9 && std::fabs(top) < 1e9 && w < 1e6 &&
            h < 1e6)
          DrawSpriteStretched(static_cast<int64_t>(left), static_cast<int64_t>(top), static_cast<int64_t>(w),
                              static_cast<int64_t>(h), frame->sx, frame->sy, frame->w, frame->h, sheet);
      }
    }
  }
}

void DrawComputerDebug() {
  // fyr.duelrec 2 shows side 2's options and weights, any other value side 1's; the top line is
  // always side 2's state.
  const int s = fyr.duelrec == 2 ? 2 : 1;
  const Fighter& shown = fighter[s];
  const Fighter& side2 = fighter[2];
  char line[96];
  int16_t side2Count = 0;
  ShownOptionTable(2, side2Count);
  std::snprintf(line, sizeof line, "[%s] tick=%g   BUTTON=%d   maxaioptions=%d", side2.aiOption.CStr(),
                side2.aiTimer, side2.aiButton, side2Count);
  DebugPrint(3, 44, line, 13);
  // Side s's option list as its last run built it; copies of one option in
  // a row show once with their count, so the weights can be read off.
  int16_t count = 0;
  const ComputerOption* table = ShownOptionTable(s, count);
  int slot = 0;
  // Entries 0 through count, at most 15 shown, in three columns of five at x 3, 16 and 29.
  // Example: names A, A, A, B show as "A x3" and "B". An empty name takes no slot, but its run is
  // still stepped over.
  for (int i = 0; i <= count && i < kOptionCount && slot <= 14;) {
    int copies = 1;
    while (i + copies <= count && i + copies < kOptionCount && table[i + copies].name == table[i].name) ++copies;
    if (table[i].name.length > 0) {
      const double x = slot < 5 ? 3 : slot < 10 ? 16 : 29;
      const double y = 45 + slot % 5;
      if (copies > 1) std::snprintf(line, sizeof line, "%s x%d", table[i].name.CStr(), copies);
      else std::snprintf(line, sizeof line, "%s", table[i].name.CStr());
      DebugPrint(x, y, line, 10);
      ++slot;
    }
    i += copies;
  }
  const int16_t weights[7] = {shown.aiWeightAttack,  shown.aiWeightBlock,  shown.aiWeightJump,
                              shown.aiWeightDuck,    shown.aiWeightSpecial, shown.aiWeightWalkTo,
                              shown.aiWeightWalkAway};
  static const char* const kLabels[7] = {"AGGR  ", "DEF   ", "JUMP  ", "DUCK  ", "SPEC  ", "CLOSE ", "FAR   "};
  for (int i = 0; i < 7; ++i) {
    std::snprintf(line, sizeof line, "%s%d", kLabels[i], weights[i]);
    DebugPrint(39, 43 + i, line, 15);
  }
  // Bottom row: the distance between the fighters and aiHeight, both floored, then the shown
  // side's charge timers.
  std::snprintf(line, sizeof line, "DISTANCE=%d", Int(std::fabs(fighter[1].x - fighter[2].x)));
  DebugPrint(3, 50, line, 11);
  std::snprintf(line, sizeof line, "HIGH=%d", Int(fight.aiHeight));
  DebugPrint(23, 50, line, 11);
  std::snprintf(line, sizeof line, "CHARGE L/R/D= %d   %d      %d", Int(shown.holdLeft), Int(shown.holdRight),
                Int(shown.holdDown));
  DebugPrint(43, 50, line, 11);
}
