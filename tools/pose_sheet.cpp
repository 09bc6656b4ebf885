// pose_sheet: renders a range of poses into one PNG for review, each in its own
// cell with its number, or a line of text at the sizes the game uses, or two
// fighters facing each other as the fight draws them.
//
//   pose_sheet [--game DIR] --from N --to M --out FILE.png [--scale S] [--cols C] [--boxes] [--skin P]
//   pose_sheet [--game DIR] --list N,N,... --out FILE.png [--scale S] [--cols C] [--boxes] [--skin P]
//   pose_sheet [--game DIR] --text "THE QUICK BROWN FOX" --out FILE.png
//   pose_sheet [--game DIR] --pair A B [--gap D] [--skins SA SB] [--boxes] --out FILE.png
//   pose_sheet [--game DIR] --fighter NAME --out FILE.png [--boxes] [--skin P]
//   pose_sheet [--game DIR] --move NAME "MOVE" --out FILE.png [--boxes]
//   pose_sheet [--game DIR] --lineup [--lineup-pose NAME,...] [--blind SEED] --out FILE.png [--boxes]
//
// DIR is the game directory holding fyr.data and pal.data (default: the
// current directory). --boxes overlays the hurt box (grey) and the strike
// segment (red, a dot on the strike point) of each pose; --skin recolours every
// pose with pose P's line colours. --list shows the listed poses in order (a
// move's step sequence, say), repeats allowed. --pair draws pose A facing pose B at the
// fight's figure scale 0.7 with skins SA and SB (GEN's two unless --skins), D units
// apart, ground at y 400.
// --fighter shows every pose whose label starts with the fighter's name
// (poses, held poses, skins, portraits), each cell with its label. --move
// shows one move as a filmstrip, read from the fighter's step table in the
// game (the table the fight runs): a cell per step with its number and how
// long it lasts; a red frame marks a step entered with a strike, "OPEN" the
// recovery.
// --lineup draws all twelve fighters side by side at their fight scale (the
// size a 640 x 480 fight draws them), every line in one colour, so they can be
// told apart by shape alone: one row per common pose (stand, duck, jump,
// prejump, land, hit, hitlow, launched, down, block, blocklow, win; default
// stand), the lines each fighter's first skin shows. --blind SEED shuffles the
// columns and labels them A..L instead of by name, and prints the key.
//
// The drawing goes through the game's own pose and text drawing, on the
// headless platform's surface, so the sheet shows exactly what the game draws.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/roster_size.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "fight/physics.h"
#include "fighters/roster.h"
#include "game/roster.h"
#include "platform/platform.h"

namespace {

// ---------------------------------------------------------------- painters

// The pose file alone, to choose what to draw before the surface is sized.
bool LoadPoses(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  if (ec) {
    error = "cannot enter '" + dir + "'";
    return false;
  }
  return LoadPinmanData("fyr.data", error);
}

bool Open(const std::string& dir, int width, int height, std::string& error) {
  PlatformOptions options;
  options.headless = true;
  options.surfaceWidth = width;
  options.surfaceHeight = height;
  if (!PlatformOpen(options, error)) return false;
  engine.screenWidth = width;
  engine.screenHeight = height;
  engine.screenCentreX = width / 2;
  engine.screenCentreY = height / 2;
  engine.zoomX = engine.zoomY = 1.0;
  // Text cells are measured on the game's 640 x 480 canvas; the sheet's own
  // surface is drawn one canvas unit per pixel.
  kvo.canvasWidth = static_cast<int16_t>(width);
  kvo.canvasHeight = static_cast<int16_t>(height);
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  if (ec) {
    error = "cannot enter '" + dir + "'";
    return false;
  }
  if (!LoadPalette(error) || !LoadPinmanData("fyr.data", error)) return false;
  ClearCanvas();
  return true;
}
void Pose(int n, double x, double y, int facing, double scale, int skin) {
  if (skin >= 0) DrawPinmanRecoloured(n, x, y, facing, scale, skin, 0);
  else DrawPinman(n, x, y, facing, scale, 0);
}
void Glyph(int n, double x, double y, double scale, int colour) { DrawGlyph(n, x, y, scale, colour); }
void Line(double x1, double y1, double x2, double y2, int colour) { DrawLine(x1, y1, x2, y2, colour, 0); }
void Box(double x1, double y1, double x2, double y2, int colour, bool filled) {
  DrawLine(x1, y1, x2, y2, colour, filled ? 2 : 1);
}
void Text(double x, double y, const std::string& text, int colour, int outline, double scale, double columns,
          double rows) {
  DrawText(x, y, text, colour, outline, scale, static_cast<int>(columns), static_cast<int>(rows));
}
bool Save(const std::string& path, std::string& error) { return PlatformWritePng(PlatformSurface(), path, error); }


// Palette colours of the sheet's own marks.
constexpr int kGrid = 8, kLabel = 7, kStrike = 12, kHurt = 7;

// A label in the game's own font (capitals, digits, "?!."; anything else is a gap).
void Label(double x, double y, const std::string& text, double scale, int colour) {
  const double advance = 140 * scale;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    int glyph = c >= 'A' && c <= 'Z' ? 500 + (c - 'A') : c >= '0' && c <= '9' ? 526 + (c - '0')
              : c == '?' ? 536 : c == '!' ? 537 : c == '.' ? 538 : -1;
    if (glyph >= 0) Glyph(glyph, x + i * advance, y, scale, colour);
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The poses labelled "NAME ...", in number order.
std::vector<int> FighterPoses(const std::string& name) {
  std::vector<int> out;
  const std::string prefix = Upper(name) + " ";
  for (int n = 0; n < kPoseCount; ++n)
    if (pinmanPose[n].poseName.View().substr(0, prefix.size()) == prefix) out.push_back(n);
  return out;
}

// One cell of a filmstrip: a step of a move.
struct Frame {
  int pose;
  std::string caption;
  bool strike;
};

// A move of a built fighter, step by step, from its table. False with a reason.
bool MoveFrames(const std::string& fighterName, const std::string& moveName, std::vector<Frame>& frames,
                std::string& error) {
  BuildRosterTables();
  int id = 0;
  for (int i = 1; i <= kRosterSize; ++i)
    if (rosterTables.fighterName[i].View() == Upper(fighterName)) id = i;
  const FighterDef* def = id ? BuiltFighter(id) : nullptr;
  if (!def) {
    error = id ? fighterName + "'s moves are not built yet" : "no fighter named '" + fighterName + "'";
    return false;
  }
  const MoveDef* move = nullptr;
  for (int m = 0; m < def->moveCount; ++m)
    if (Upper(def->moves[m].name) == Upper(moveName)) move = &def->moves[m];
  if (!move) {
    error = "no move '" + moveName + "' in " + fighterName + "'s table; its moves:";
    for (int m = 0; m < def->moveCount; ++m) error += std::string(m ? ", " : " ") + def->moves[m].name;
    return false;
  }
  for (int i = 0; i < move->steps; ++i) {
    const int step = move->entry + i;
    bool strike = false;
    for (const StepNote& n : move->notes) strike = strike || (n.step == step && n.strike.hitPose != 0);
    std::string caption = std::to_string(step) + " " + std::to_string(StepDuration(*move, i)) + " MS";
    if (move->open != 0 && step >= move->open) caption += " OPEN";
    frames.push_back({move->poses[i], caption, strike});
  }
  return true;
}

void Overlay(const PinmanPose& p, double ax, double ay, double f, double s) {
  const double* x = p.pointX;
  const double* y = p.pointY;
  if (x[38] == x[39] && y[38] == y[39]) return; // not a fighter pose
  Box(ax + f * x[38] * 0.8 * s, ay + y[38] * s, ax + f * x[39] * 0.8 * s, ay + y[39] * s, kHurt, false);
  double sx = ax + f * x[40] * 0.8 * s, sy = ay + y[40] * s;
  Line(sx, sy, ax + f * x[37] * 0.8 * s, ay + y[37] * s, kStrike);
  Box(sx - 1, sy - 1, sx + 1, sy + 1, kStrike, true);
}

// ---------------------------------------------------------------- lineup

// A common pose of a fighter by its short name; -1 for an unknown name.
int CommonPose(const FighterDef& def, const std::string& name) {
  const CommonPoses& p = def.poses;
  const std::string n = Upper(name);
  if (n == "STAND") return p.stand[0];
  if (n == "DUCK") return p.duck[1];
  if (n == "JUMP") return p.jump;
  if (n == "PREJUMP") return p.prejump;
  if (n == "LAND") return p.land;
  if (n == "HIT") return p.hit;
  if (n == "HITLOW") return p.hitLow;
  if (n == "LAUNCHED") return p.launched;
  if (n == "DOWN") return p.down;
  if (n == "BLOCK") return p.block;
  if (n == "BLOCKLOW") return p.blockLow;
  if (n == "WIN") return p.win[0];
  return -1;
}

// The fighters in rows of common poses, one colour. False with a reason.
bool Lineup(const std::string& dir, const std::vector<std::string>& rows, int blindSeed, bool boxes,
            std::string& error) {
  constexpr int kInk = 15;
  BuildRosterTables();
  std::vector<int> order;
  for (int id = 1; id <= kRosterSize; ++id)
    if (BuiltFighter(id)) order.push_back(id);
  if (order.empty()) {
    error = "no fighter is built";
    return false;
  }
  if (blindSeed >= 0) {
    // A small fixed generator, so a seed gives the same order everywhere.
    uint32_t r = static_cast<uint32_t>(blindSeed) * 2654435761u + 12345u;
    for (size_t i = order.size() - 1; i > 0; --i) {
      r = r * 1664525u + 1013904223u;
      std::swap(order[i], order[(r >> 8) % (i + 1)]);
    }
  }
  // Poses per row and fighter, and the lit extent of each column.
  const int cols = static_cast<int>(order.size()), rowsN = static_cast<int>(rows.size());
  std::vector<int> pose(cols * rowsN);
  std::vector<double> left(cols, 0), right(cols, 0), top(rowsN, 0);
  for (int r = 0; r < rowsN; ++r)
    for (int c = 0; c < cols; ++c) {
      const FighterDef& def = *BuiltFighter(order[c]);
      const int n = CommonPose(def, rows[r]);
      if (n < 0 || n >= kPoseCount) {
        error = "no common pose '" + rows[r] + "' (stand, duck, jump, prejump, land, hit, hitlow, launched, down, "
                "block, blocklow, win)";
        return false;
      }
      pose[r * cols + c] = n;
      const PinmanPose& p = pinmanPose[n];
      const double s = FigureScale(order[c]);
      for (int j = 1; j <= p.lineCount; ++j)
        for (int e : {p.lineFrom[j], p.lineTo[j]}) {
          left[c] = std::min(left[c], p.pointX[e] * 0.8 * s), right[c] = std::max(right[c], p.pointX[e] * 0.8 * s);
          top[r] = std::min(top[r], p.pointY[e] * s);
        }
    }
  constexpr int kMargin = 14, kFloor = 12, kCaption = 22;
  std::vector<int> cellX(cols + 1, 0), rowY(rowsN + 1, 0);
  for (int c = 0; c < cols; ++c) cellX[c + 1] = cellX[c] + static_cast<int>(right[c] - left[c]) + 2 * kMargin;
  for (int r = 0; r < rowsN; ++r) rowY[r + 1] = rowY[r] + static_cast<int>(-top[r]) + kMargin + kFloor + kCaption;
  const int width = std::max(cellX[cols], 200), height = rowY[rowsN] + 4;
  if (!Open(dir, width, height, error)) return false;
  // Each column's first skin, with every line it shows in the one colour.
  std::vector<int> skin(cols);
  for (int c = 0; c < cols; ++c) {
    fighter[1].characterId = static_cast<int16_t>(order[c]);
    fighter[1].colourSet = 1;
    ChooseSkin(1);
    skin[c] = fighter[1].skinPose;
  }
  for (int c = 0; c < cols; ++c) {
    PinmanPose& s = pinmanPose[skin[c]];
    for (int j = 1; j <= 40; ++j)
      if (s.lineColour[j] != 0) s.lineColour[j] = kInk;
  }
  for (int r = 0; r < rowsN; ++r) {
    const double ground = rowY[r] + kMargin - top[r];
    Line(0, ground, width - 1, ground, kGrid);
    for (int c = 0; c < cols; ++c) {
      const double ax = cellX[c] + kMargin - left[c];
      const int n = pose[r * cols + c];
      drawing.pinmanAngle = 0;
      Pose(n, ax, ground, 1, FigureScale(order[c]), skin[c]);
      if (boxes) Overlay(pinmanPose[n], ax, ground, 1, FigureScale(order[c]));
      std::string caption = blindSeed >= 0 ? std::string(1, static_cast<char>('A' + c))
                                           : std::string(rosterTables.fighterName[order[c]].View());
      if (r == 0 || blindSeed < 0) Label(cellX[c] + 4, ground + kFloor - 4, caption, 0.06, kLabel);
    }
  }
  if (blindSeed >= 0)
    for (int c = 0; c < cols; ++c)
      std::cout << static_cast<char>('A' + c) << " " << rosterTables.fighterName[order[c]].View() << "\n";
  return true;
}

} // namespace

int main(int argc, char** argv) {
  std::string dir = ".", out, text;
  int from = 680, to = 761, cols = 10, skin = -1, pairA = -1, pairB = -1, skinA = 748, skinB = 749;
  double scale = -1, gap = 90;
  bool boxes = false;
  std::vector<int> list;
  std::string fighterName, moveFighter, moveName;
  bool lineup = false;
  int blindSeed = -1;
  std::vector<std::string> lineupRows;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : "0"; };
    try {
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
      else if (a == "--skins") skinA = std::stoi(next()), skinB = std::stoi(next());
      else if (a == "--gap") gap = std::stod(next());
      else if (a == "--fighter") fighterName = next();
      else if (a == "--move") moveFighter = next(), moveName = next();
      else if (a == "--lineup") lineup = true;
      else if (a == "--blind") blindSeed = std::max(0, std::stoi(next()));
      else if (a == "--lineup-pose") {
        std::string v = next();
        for (size_t p = 0; p <= v.size();) {
          size_t q = v.find(',', p);
          if (q == std::string::npos) q = v.size();
          if (q > p) lineupRows.push_back(v.substr(p, q - p));
          p = q + 1;
        }
      }
      else if (a == "--list") {
        std::string v = next();
        for (size_t p = 0; p < v.size();) {
          size_t q = v.find(',', p);
          if (q == std::string::npos) q = v.size();
          int n = std::stoi(v.substr(p, q - p));
          if (n < 0 || n > 900) throw std::out_of_range(v);
          list.push_back(n);
          p = q + 1;
        }
      }
      else throw std::invalid_argument(a);
    } catch (...) {
      out.clear();
      break;
    }
  }
  bool pair = pairA >= 0 && pairB >= 0 && pairA <= 900 && pairB <= 900 && skinA >= 0 && skinA <= 900 &&
              skinB >= 0 && skinB <= 900;
  if (out.empty() || from < 0 || to > 900 || from > to || cols < 1 || skin > 900) {
    std::cerr << "usage: pose_sheet [--game DIR] --from N --to M --out FILE.png [--scale S] [--cols C] [--boxes] [--skin P]\n"
                 "       pose_sheet [--game DIR] --list N,N,... --out FILE.png [--scale S] [--cols C] [--boxes] [--skin P]\n"
                 "       pose_sheet [--game DIR] --text TEXT --out FILE.png\n"
                 "       pose_sheet [--game DIR] --pair A B [--gap D] [--skins SA SB] [--boxes] --out FILE.png\n"
                 "       pose_sheet [--game DIR] --fighter NAME --out FILE.png [--boxes] [--skin P]\n"
                 "       pose_sheet [--game DIR] --move NAME \"MOVE\" --out FILE.png [--boxes]\n"
                 "       pose_sheet [--game DIR] --lineup [--lineup-pose NAME,...] [--blind SEED] --out FILE.png [--boxes]\n";
    return 2;
  }
  std::string error;
  out = std::filesystem::absolute(out).string();
  dir = std::filesystem::absolute(dir).string();
  // Captions under the numbers: pose labels, or a filmstrip's step captions.
  std::vector<std::string> captions;
  std::vector<bool> marked;
  if (lineup) {
    if (lineupRows.empty()) lineupRows.push_back("stand");
    if (!LoadPoses(dir, error) || !Lineup(dir, lineupRows, blindSeed, boxes, error)) {
      std::cerr << "pose_sheet: " << error << "\n";
      return error.rfind("no ", 0) == 0 ? 2 : 1;
    }
    if (!Save(out, error)) {
      std::cerr << "pose_sheet: " << error << "\n";
      return 1;
    }
    return 0;
  }
  if (!fighterName.empty() || !moveName.empty()) {
    if (!LoadPoses(dir, error)) {
      std::cerr << "pose_sheet: " << error << "\n";
      return 1;
    }
    if (!moveName.empty()) {
      std::vector<Frame> frames;
      if (!MoveFrames(moveFighter, moveName, frames, error)) {
        std::cerr << "pose_sheet: " << error << "\n";
        return 2;
      }
      for (const Frame& f : frames) list.push_back(f.pose), captions.push_back(f.caption), marked.push_back(f.strike);
      cols = std::min<int>(static_cast<int>(frames.size()), 9);
    } else {
      list = FighterPoses(fighterName);
      if (list.empty()) {
        std::cerr << "pose_sheet: no pose is labelled '" << Upper(fighterName) << " ...'\n";
        return 2;
      }
      for (int n : list) captions.push_back(std::string(pinmanPose[n].poseName.View().substr(fighterName.size() + 1)));
    }
  }
  if (pair) {
    if (!Open(dir, 640, 480, error)) {
      std::cerr << "pose_sheet: " << error << "\n";
      return 1;
    }
    Line(0, 400, 639, 400, kGrid);
    double x1 = 320 - gap / 2, x2 = 320 + gap / 2;
    Pose(pairA, x1, 400, 1, 0.7, skinA);
    Pose(pairB, x2, 400, 0, 0.7, skinB);
    if (boxes) {
      Overlay(pinmanPose[pairA], x1, 400, 1, 0.7);
      Overlay(pinmanPose[pairB], x2, 400, -1, 0.7);
    }
  } else if (!text.empty()) {
    // The text at the sizes the game uses, on the 640 x 480 canvas.
    if (!Open(dir, 640, 480, error)) {
      std::cerr << "pose_sheet: " << error << "\n";
      return 1;
    }
    Text(1, 0.5, text, 15, -1, 0.06, 64, 32);  // plain, 64 x 32 grid
    Text(1, 2, text, 11, 9, 0.06, 64, 32);     // prompt colours
    Text(1, 2.2, text, 13, 5, 0.08, 40, 20);   // select names
    Text(1, 2.5, text, 10, 2, 0.1, 35, 13.1);  // score rows
    Text(0.5, 3.4, text, 12, 4, 0.15, 30, 10); // versus names
    Text(0.5, 5.4, text, 14, 13, 0.2, 25, 12); // combo counter size
    Text(0.2, 4.5, text, 11, 9, 0.4, 12, 8);   // "VS" size
  } else {
    if (list.empty())
      for (int n = from; n <= to; ++n) list.push_back(n);
    int count = static_cast<int>(list.size());
    int rowsN = (count + cols - 1) / cols;
    bool glyphs = std::all_of(list.begin(), list.end(), [](int n) { return n >= 500 && n <= 538; });
    if (scale <= 0) scale = glyphs ? 0.4 : 0.7;
    int cw = static_cast<int>((glyphs ? 200 : 245) * scale), ch = static_cast<int>((glyphs ? 275 : 330) * scale);
    cw = std::max(cw, 60), ch = std::max(ch, 60);
    if (!Open(dir, cw * cols, ch * rowsN, error)) {
      std::cerr << "pose_sheet: " << error << "\n";
      return 1;
    }
    for (int k = 0; k < count; ++k) {
      int n = list[k], cx = (k % cols) * cw, cy = (k / cols) * ch;
      Box(cx, cy, cx + cw - 1, cy + ch - 1, kGrid, false);
      // The pose number in the cell's corner, in the game's own font.
      Label(cx + 4, cy + 3, std::to_string(n), 0.08, kLabel);
      if (static_cast<size_t>(k) < captions.size()) Label(cx + 4, cy + 20, captions[k], 0.05, kLabel);
      if (static_cast<size_t>(k) < marked.size() && marked[k]) Box(cx + 1, cy + 1, cx + cw - 2, cy + ch - 2, kStrike, false);
      const PinmanPose& p = pinmanPose[n];
      if (p.lineCount == 0) continue;
      if (glyphs) {
        Glyph(n, cx + 10, cy + 20, scale, 15);
        continue;
      }
      // Fit the pose in the cell; figures stand on the cell's floor, a grey
      // line and cross mark the anchor.
      double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
      for (int j = 1; j <= p.lineCount; ++j)
        for (int e : {p.lineFrom[j], p.lineTo[j]}) {
          minX = std::min(minX, p.pointX[e] * 0.8), maxX = std::max(maxX, p.pointX[e] * 0.8);
          minY = std::min(minY, p.pointY[e]), maxY = std::max(maxY, p.pointY[e]);
        }
      double s = std::min(scale, std::min((cw - 10) / std::max(1.0, maxX - minX),
                                          (ch - 40) / std::max(1.0, maxY - minY)));
      double ax = cx + cw / 2.0 - (minX + maxX) / 2 * s;
      double ay = cy + 30 + (ch - 35) / 2.0 - (minY + maxY) / 2 * s;
      if (maxY <= 1 && minY > -300 && -minY * s < ch - 30) ay = cy + ch - 12;
      Line(cx + 2, ay, cx + cw - 3, ay, kGrid);
      Line(ax - 4, ay, ax + 4, ay, kLabel);
      Line(ax, ay - 4, ax, ay + 4, kLabel);
      Pose(n, ax, ay, 1, s, skin);
      if (boxes) Overlay(p, ax, ay, 1, s);
    }
  }
  if (!Save(out, error)) {
    std::cerr << "pose_sheet: " << error << "\n";
    return 1;
  }
  return 0;
}
