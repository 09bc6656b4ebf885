// posec: the pose compiler. Reads the readable pose sources under assets/ and
// writes the pinman pose file fyr.data (901 poses, 206 values each).
//
//   posec --palette assets/palette.txt --out fyr.data SOURCE...
//
// A source file holds any mix of three kinds of section (see assets/README.md):
//
//   font MAPX0 MAPDX MAPY0 MAPDY        glyph grid: point = (MAPX0 + gx*MAPDX, MAPY0 + gy*MAPDY)
//   glyph NUMBER CHAR                   one glyph; each following line "x,y x,y ..." is a stroke
//
//   drawing NUMBER "NAME"               a free drawing (portraits, emblems)
//     line COLOUR x,y x,y ...           open polyline in one colour
//     loop COLOUR x,y x,y ...           closed polyline
//
//   skeleton NAME                       a body plan: line j joins a point pair under a
//     part NUMBER NAME FROM TO          part name; rig sets the default bone lengths
//
//   fighter NAME skeleton SKELETON      a rigged stick figure on a skeleton: its ranges of
//     ...                               pose numbers, proportions, paints, own lines, skins
//                                       and named poses (pose NAME [NUMBER] ["LABEL"] blocks)
//
//   posec --header FILE also writes the named poses' numbers as C++ constants.
//
// Fighter geometry is written in "visual" units: what you see on screen at
// scale 1. The pose drawing squeezes x by 0.8, so the compiler stores x * 1.25.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPoses = 901;
constexpr int kPoints = 41;
constexpr double kPi = 3.14159265358979323846;
constexpr double kXStore = 1.25; // undo the drawing's 0.8 squeeze
constexpr double kBoxDrift = 20;
// Colourings a rig can carry: two per fighter, and two fighters may share one
// rig block (their skins recolour the same poses).
constexpr int kColourings = 4;  // farthest a computed hurt box centre lies behind the anchor

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Len(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Angles are "clock" degrees: 0 points straight down, 90 forward (+x, the way
// the figure faces), 180 straight up, -90 (or 270) backward.
Vec Dir(double deg) {
  double r = deg * kPi / 180.0;
  return {std::sin(r), std::cos(r)};
}
double AngleOf(Vec v) { return std::atan2(v.x, v.y) * 180.0 / kPi; }
double WrapDiff(double a, double b) { // shortest a - b in -180..180
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
Vec Rotate(Vec p, Vec about, double deg) {
  double r = deg * kPi / 180.0;
  Vec d = p - about;
  return {about.x + d.x * std::cos(r) - d.y * std::sin(r), about.y + d.x * std::sin(r) + d.y * std::cos(r)};
}

struct Pose {
  bool used = false;
  std::string name;
  std::array<double, kPoints> px{}, py{};
  std::array<int, kPoints> from{}, to{}, colour{};
  std::string source; // where it was defined, for duplicate reports
};

std::array<Pose, kPoses> gPoses;
std::map<std::string, int> gColours;
bool gFailed = false;

void Error(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  gFailed = true;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Tokens(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char c : s) {
    if (c == '"') {
      quoted = !quoted;
      cur += c;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::string Unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool ParseDouble(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool ParseInt(const std::string& s, int& v) {
  try {
    size_t used = 0;
    v = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool ParsePair(const std::string& s, Vec& v) {
  auto comma = s.find(',');
  if (comma == std::string::npos) return false;
  return ParseDouble(s.substr(0, comma), v.x) && ParseDouble(s.substr(comma + 1), v.y);
}

int ColourIndex(const std::string& where, const std::string& name) {
  int v;
  if (ParseInt(name, v) && v >= 0 && v <= 512) return v;
  auto it = gColours.find(name);
  if (it == gColours.end()) {
    Error(where, "unknown colour '" + name + "'");
    return 15;
  }
  return it->second;
}

// The colours of a paint or line: two (colourings 3 and 4 repeat 1 and 2) or
// four. "none" in one colouring hides the line in the skins of that colouring.
void ReadColourings(const std::string& where, const std::vector<std::string>& names, int* colour) {
  for (int c = 1; c <= kColourings; ++c) {
    const std::string& name = names[static_cast<size_t>(c - 1) % names.size()];
    colour[c] = name == "none" ? 0 : ColourIndex(where, name);
  }
  if (std::all_of(colour + 1, colour + kColourings + 1, [](int v) { return v == 0; }))
    Error(where, "a line hidden in every colouring: write '= none' to leave the part out");
}

// Reads the names of assets/palette.txt: "N name r g b" gives name -> N,
// "ramp A B name ..." gives name.0 .. name.(B-A).
bool LoadColourNames(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    auto t = Tokens(line);
    if (t.empty()) continue;
    int a, b;
    if (t[0] == "ramp" && t.size() >= 4 && ParseInt(t[1], a) && ParseInt(t[2], b)) {
      for (int i = a; i <= b; ++i) gColours[t[3] + "." + std::to_string(i - a)] = i;
    } else if (t.size() >= 2 && ParseInt(t[0], a)) {
      gColours[t[1]] = a;
    }
  }
  return true;
}

Pose* ClaimPose(const std::string& where, int number) {
  if (number < 0 || number >= kPoses) {
    Error(where, "pose number " + std::to_string(number) + " outside 0..900");
    return nullptr;
  }
  Pose& p = gPoses[number];
  if (p.used) {
    Error(where, "pose " + std::to_string(number) + " already defined at " + p.source);
    return nullptr;
  }
  p = Pose{};
  p.used = true;
  p.source = where;
  return &p;
}

// Collects polylines into points and lines, sharing points at equal positions.
struct LineBuilder {
  Pose* pose;
  std::string where;
  int points = 0; // next free point (0..36; 37..40 stay for the fight geometry)
  int lines = 1;  // next free line (line 0 is never drawn)
  int maxPoint = 36;

  int Point(Vec v) {
    for (int i = 0; i < points; ++i)
      if (std::fabs(pose->px[i] - v.x) < 0.01 && std::fabs(pose->py[i] - v.y) < 0.01) return i;
    if (points > maxPoint) {
      Error(where, "too many points");
      return 0;
    }
    pose->px[points] = v.x;
    pose->py[points] = v.y;
    return points++;
  }
  void Line(Vec a, Vec b, int colour) {
    if (lines > 40) {
      Error(where, "too many lines");
      return;
    }
    pose->from[lines] = Point(a);
    pose->to[lines] = Point(b);
    pose->colour[lines] = colour;
    ++lines;
  }
};

// ---------------------------------------------------------------- font

struct FontMap {
  double x0 = 0, dx = 1, y0 = 0, dy = 1;
};

// ---------------------------------------------------------------- fighters

// The humanoid rig. Core point numbers are fixed so that the same point is the
// same body part in every pose of every fighter built on it.
enum CorePoint {
  P_HIPS = 1, P_BELLY, P_CHEST, P_NECK,
  P_RING0, P_RING1, P_RING2, P_RING3, P_RING4, P_RING5, P_RING6, P_RING7, // head outline
  P_ELBOW_F, P_HAND_F, P_FIST_F, P_ELBOW_B, P_HAND_B, P_FIST_B,
  P_KNEE_F, P_ANKLE_F, P_TOE_F, P_KNEE_B, P_ANKLE_B, P_TOE_B,
  P_BELT_F, P_BELT_B, P_EYE_A, P_EYE_B,
  P_FIRST_EXTRA // tails/extras from here up to 36
};
constexpr int P_REACH = 37, P_BOX_A = 38, P_BOX_B = 39, P_STRIKE = 40;

const std::map<std::string, int> kCoreNames = {
    {"hips", P_HIPS}, {"belly", P_BELLY}, {"chest", P_CHEST}, {"neck", P_NECK},
    {"h0", P_RING0}, {"h1", P_RING1}, {"h2", P_RING2}, {"h3", P_RING3},
    {"h4", P_RING4}, {"h5", P_RING5}, {"h6", P_RING6}, {"h7", P_RING7},
    {"elbowF", P_ELBOW_F}, {"handF", P_HAND_F}, {"fistF", P_FIST_F},
    {"elbowB", P_ELBOW_B}, {"handB", P_HAND_B}, {"fistB", P_FIST_B},
    {"kneeF", P_KNEE_F}, {"ankleF", P_ANKLE_F}, {"toeF", P_TOE_F},
    {"kneeB", P_KNEE_B}, {"ankleB", P_ANKLE_B}, {"toeB", P_TOE_B},
    {"beltF", P_BELT_F}, {"beltB", P_BELT_B}, {"eyeA", P_EYE_A}, {"eyeB", P_EYE_B}};

struct Rig {
  double spineLo = 38, spineHi = 42, neck = 12, head = 17, headR = 19;
  double upper = 46, fore = 44, fist = 11, thigh = 62, shin = 60, foot = 20;
  double belt = 13, beltDrop = 22; // belt half width, distance from hips along the spine
};

struct Tail {
  std::string name;
  std::string base;   // point name it hangs from
  double length = 10;
  double offset = 0;  // degrees added to the direction it follows
  std::string follow; // "flow" or a bone: spine chest neck head, or a hand held item: fistF fistB
  int point = 0;
};

struct FighterLine {
  int number = 0;
  std::string from, to;
  int colour[kColourings + 1] = {}; // by colouring 1..4; 0 hides the line in that colouring
  std::string where;
};

// A body plan shared by several fighters: which point pair forms line j, under
// a part name, and the default bone lengths. A fighter built on it paints each
// part in its two colourings and may change the proportions.
struct SkeletonPart {
  int number = 0;
  std::string name, from, to, where;
};

struct Skeleton {
  std::string name, where;
  std::vector<std::pair<std::string, double>> bones;
  std::vector<SkeletonPart> parts;
};

std::vector<Skeleton> gSkeletons;

struct Paint {
  std::string part, where;
  int colour[kColourings + 1] = {};
  bool hidden = false; // "none": the fighter has no such line
};

// Pose numbers a fighter owns: its named poses get their numbers from here.
struct Range {
  int first = 0, last = 0;
  std::string where;
};

// Every angle of a pose once its keys are applied.
struct Joints {
  Vec hip{0, -118};
  double spine = 180, chest = 180, neck = 180, head = 180;
  double armF[3] = {20, 40, 40}, armB[3] = {10, 30, 30};
  double legF[3] = {15, 0, 70}, legB[3] = {-15, 0, 70};
  double flow = -55; // direction the loose ends (band, belt, hair) stream
  double turn = 0;   // whole-figure rotation about the hips, + = forward roll
  int ground = 1;    // 0 in the air, 1 feet on the ground, 2 lowest point on the ground
  std::string strikeSide = "F", strikePart = "hand";
  bool hasBox = false;
  double box[4] = {0, 0, 0, 0};
};

struct PoseSpec {
  int number = -1;     // pinned in the source, or assigned from the fighter's ranges
  bool pinned = false;
  std::string id;      // the fighter-local name: "hookHigh"
  std::string name;    // the label stored in the pose file: "GEN HOOK HIGH"
  std::string where;
  std::vector<std::vector<std::string>> keys;
};

struct Skin {
  int number = 0, colouring = 1;
  std::string pose;   // the pose it is drawn from (default: the block's first)
  std::string label;  // "GEN SKIN 1", or the second fighter's own on a shared block
  std::string where;
};

struct Fighter {
  std::string name;
  std::string skeleton;
  Rig rig;
  std::vector<std::pair<std::string, double>> rigKeys; // proportions given by the fighter
  std::string rigWhere;
  std::vector<Tail> tails;
  std::vector<FighterLine> lines;
  std::vector<Paint> paints;
  std::vector<Range> ranges;
  std::vector<PoseSpec> poses;
  std::vector<Skin> skins;
  std::map<int, Joints> resolved;
  std::map<int, bool> resolving;
  std::string where;
};

// Every fighter of every source, compiled once all sources are read.
std::vector<Fighter> gFighters;

double Blend(double a, double b, double t) { return a + (b - a) * t; }
double BlendAngle(double a, double b, double t) { return a + WrapDiff(b, a) * t; }

Joints Lerp(const Joints& a, const Joints& b, double t) {
  Joints j = t < 0.5 ? a : b;
  j.hip = {Blend(a.hip.x, b.hip.x, t), Blend(a.hip.y, b.hip.y, t)};
  j.spine = BlendAngle(a.spine, b.spine, t);
  j.chest = BlendAngle(a.chest, b.chest, t);
  j.neck = BlendAngle(a.neck, b.neck, t);
  j.head = BlendAngle(a.head, b.head, t);
  for (int i = 0; i < 3; ++i) {
    j.armF[i] = BlendAngle(a.armF[i], b.armF[i], t);
    j.armB[i] = BlendAngle(a.armB[i], b.armB[i], t);
    j.legF[i] = BlendAngle(a.legF[i], b.legF[i], t);
    j.legB[i] = BlendAngle(a.legB[i], b.legB[i], t);
  }
  j.flow = BlendAngle(a.flow, b.flow, t);
  j.turn = Blend(a.turn, b.turn, t);
  if (a.ground != b.ground) j.ground = 0;
  if (a.hasBox && b.hasBox)
    for (int i = 0; i < 4; ++i) j.box[i] = Blend(a.box[i], b.box[i], t);
  return j;
}

// Points of the body before the whole-figure turn.
struct Body {
  Vec p[kPoints];
};

Vec Shoulder(const Rig& r, const Joints& j) {
  Vec belly = j.hip + Dir(j.spine) * r.spineLo;
  return belly + Dir(j.chest) * r.spineHi;
}

// Two-bone reach: angles of the first and second bone so that the chain from
// base ends at target. bendSign picks the side the middle joint bends to.
void SolveTwoBone(Vec base, Vec target, double a, double b, double bendSign, double& ang1, double& ang2) {
  Vec d = target - base;
  double dist = Len(d);
  dist = std::clamp(dist, std::fabs(a - b) + 0.01, a + b - 0.001);
  double toTarget = AngleOf(d);
  double cosInner = (a * a + dist * dist - b * b) / (2 * a * dist);
  double inner = std::acos(std::clamp(cosInner, -1.0, 1.0)) * 180.0 / kPi;
  ang1 = toTarget + bendSign * inner;
  Vec mid = base + Dir(ang1) * a;
  Vec end = base + Dir(toTarget) * dist;
  ang2 = AngleOf(end - mid);
}

bool ParseAngle(const std::string& s, double relativeTo, double& out) {
  if (!s.empty() && s[0] == '~') {
    double v;
    if (!ParseDouble(s.substr(1), v)) return false;
    out = relativeTo + v;
    return true;
  }
  return ParseDouble(s, out);
}

// One limb key: "armF A1 A2 [A3]", "armF @ X Y [A3] [flip]" (end at X, Y of
// the figure) or "armF ^ DX DY [A3] [flip]" (end relative to the limb's root).
bool ApplyLimb(const std::string& where, const Rig& rig, Joints& j, const std::vector<std::string>& k) {
  const std::string& key = k[0];
  bool arm = key == "armF" || key == "armB";
  double* ang = key == "armF" ? j.armF : key == "armB" ? j.armB : key == "legF" ? j.legF : j.legB;
  double a = arm ? rig.upper : rig.thigh;
  double b = arm ? rig.fore : rig.shin;
  if (k.size() < 3) {
    Error(where, key + ": too few values");
    return false;
  }
  size_t next;
  if (k[1] == "@" || k[1] == "^") {
    Vec t;
    if (k.size() < 4 || !ParseDouble(k[2], t.x) || !ParseDouble(k[3], t.y)) {
      Error(where, key + ": bad target");
      return false;
    }
    Vec root = arm ? Shoulder(rig, j) : j.hip;
    if (k[1] == "^") t = root + t;
    bool flip = std::find(k.begin(), k.end(), "flip") != k.end();
    double bend = arm ? -1 : 1;
    double a1, a2;
    SolveTwoBone(root, t, a, b, bend, a1, a2);
    {
      // Of the two ways the middle joint can bend, elbows take the lower one
      // (below the line from shoulder to hand) and knees the one further
      // forward (the higher one when both are level); "flip" takes the other.
      double b1, b2;
      SolveTwoBone(root, t, a, b, -bend, b1, b2);
      Vec e1 = root + Dir(a1) * a, e2 = root + Dir(b1) * a;
      bool other = arm ? e2.y > e1.y + 0.001
                       : (e2.x > e1.x + 0.5 || (std::fabs(e2.x - e1.x) <= 0.5 && e2.y < e1.y - 0.001));
      if (other != flip) a1 = b1, a2 = b2;
    }
    ang[0] = a1;
    ang[1] = a2;
    next = 4;
  } else {
    if (!ParseAngle(k[1], 0, ang[0]) || !ParseAngle(k[2], ang[0], ang[1])) {
      Error(where, key + ": bad angles");
      return false;
    }
    next = 3;
  }
  if (k.size() > next && k[next] != "flip") {
    if (!ParseAngle(k[next], ang[1], ang[2])) {
      Error(where, key + ": bad end angle");
      return false;
    }
  } else if (arm) {
    ang[2] = ang[1];
  } else {
    ang[2] = 70; // foot flat, toes forward
  }
  return true;
}

void ApplyKeys(Fighter& f, const PoseSpec& spec, Joints& j) {
  // Keys apply in a fixed order: position and trunk first, then limbs that may
  // aim at targets measured from the trunk, then everything else.
  static const std::vector<std::string> order = {"hip", "spine", "chest", "neck", "head", "armF", "armB",
                                                 "legF", "legB", "flow", "turn", "air", "ground", "strike", "box"};
  for (const auto& key : order) {
    for (const auto& k : spec.keys) {
      if (k[0] != key) continue;
      const std::string& w = spec.where;
      auto num = [&](size_t i, double& v, double rel = 0) {
        if (i >= k.size() || !ParseAngle(k[i], rel, v)) {
          Error(w, key + ": bad value");
          return false;
        }
        return true;
      };
      if (key == "hip") {
        num(1, j.hip.x);
        num(2, j.hip.y);
      } else if (key == "spine") {
        num(1, j.spine, j.spine);
        if (k.size() == 2) j.chest = j.neck = j.head = j.spine; // trunk follows unless set
      } else if (key == "chest") {
        num(1, j.chest, j.spine);
      } else if (key == "neck") {
        num(1, j.neck, j.chest);
      } else if (key == "head") {
        num(1, j.head, j.neck);
      } else if (key == "armF" || key == "armB" || key == "legF" || key == "legB") {
        ApplyLimb(w, f.rig, j, k);
      } else if (key == "flow") {
        num(1, j.flow);
      } else if (key == "turn") {
        num(1, j.turn);
      } else if (key == "air") {
        j.ground = 0;
      } else if (key == "ground") {
        j.ground = (k.size() > 1 && k[1] == "all") ? 2 : 1;
      } else if (key == "strike") {
        if (k.size() < 3) {
          Error(w, "strike: expected side and part");
        } else {
          j.strikeSide = k[1];
          j.strikePart = k[2];
        }
      } else if (key == "box") {
        j.hasBox = num(1, j.box[0]) && num(2, j.box[1]) && num(3, j.box[2]) && num(4, j.box[3]);
      }
    }
  }
}

const PoseSpec* FindSpec(const Fighter& f, int number) {
  for (const auto& p : f.poses)
    if (p.number == number) return &p;
  return nullptr;
}

// A pose named in a key: the fighter's local name, or a pose number.
int RefNumber(const Fighter& f, const std::string& ref, const std::string& where) {
  int n;
  if (ParseInt(ref, n)) return n;
  for (const auto& p : f.poses)
    if (p.id == ref) return p.number;
  Error(where, "'" + ref + "' is not a pose of " + f.name);
  return -1;
}

std::optional<Joints> Resolve(Fighter& f, int number, const std::string& where) {
  if (number < 0) return std::nullopt;
  auto done = f.resolved.find(number);
  if (done != f.resolved.end()) return done->second;
  const PoseSpec* spec = FindSpec(f, number);
  if (!spec) {
    Error(where, "pose " + std::to_string(number) + " is not a pose of " + f.name);
    return std::nullopt;
  }
  if (f.resolving[number]) {
    Error(spec->where, "pose " + std::to_string(number) + " refers to itself");
    return std::nullopt;
  }
  f.resolving[number] = true;
  Joints j;
  for (const auto& k : spec->keys) {
    double t;
    if (k[0] == "from") {
      if (k.size() < 2) {
        Error(spec->where, "from: expected a pose");
      } else if (auto base = Resolve(f, RefNumber(f, k[1], spec->where), spec->where)) {
        j = *base;
        j.hasBox = false;
        j.strikeSide = "F";
        j.strikePart = "hand";
      }
    } else if (k[0] == "lerp") {
      if (k.size() < 4 || !ParseDouble(k[3], t)) {
        Error(spec->where, "lerp: expected two poses and a fraction");
      } else {
        auto ja = Resolve(f, RefNumber(f, k[1], spec->where), spec->where);
        auto jb = Resolve(f, RefNumber(f, k[2], spec->where), spec->where);
        if (ja && jb) {
          j = Lerp(*ja, *jb, t);
          j.hasBox = false;
          j.strikeSide = "F";
          j.strikePart = "hand";
        }
      }
    }
  }
  ApplyKeys(f, *spec, j);
  f.resolving[number] = false;
  f.resolved[number] = j;
  return j;
}

int PointIndex(const Fighter& f, const std::string& name) {
  auto it = kCoreNames.find(name);
  if (it != kCoreNames.end()) return it->second;
  for (const auto& t : f.tails)
    if (t.name == name) return t.point;
  return -1;
}

// Forward kinematics: every point of the figure in visual units.
Body BuildBody(const Fighter& f, const Joints& j) {
  const Rig& r = f.rig;
  Body b;
  Vec* p = b.p;
  p[P_HIPS] = j.hip;
  p[P_BELLY] = j.hip + Dir(j.spine) * r.spineLo;
  p[P_CHEST] = p[P_BELLY] + Dir(j.chest) * r.spineHi;
  p[P_NECK] = p[P_CHEST] + Dir(j.neck) * r.neck;
  Vec head = p[P_NECK] + Dir(j.head) * r.head;
  Vec up = Dir(j.head), fwd = Dir(j.head - 90);
  for (int k = 0; k < 8; ++k) {
    double phi = (22.5 + 45.0 * k) * kPi / 180.0;
    p[P_RING0 + k] = head + fwd * (r.headR * std::cos(phi)) + up * (r.headR * std::sin(phi));
  }
  p[P_EYE_A] = head + fwd * (r.headR * 0.30) + up * (r.headR * 0.22);
  p[P_EYE_B] = head + fwd * (r.headR * 0.72) + up * (r.headR * 0.18);
  auto limb = [&](Vec root, const double* ang, double l1, double l2, double l3, int i1, int i2, int i3) {
    p[i1] = root + Dir(ang[0]) * l1;
    p[i2] = p[i1] + Dir(ang[1]) * l2;
    p[i3] = p[i2] + Dir(ang[2]) * l3;
  };
  limb(p[P_CHEST], j.armF, r.upper, r.fore, r.fist, P_ELBOW_F, P_HAND_F, P_FIST_F);
  limb(p[P_CHEST], j.armB, r.upper, r.fore, r.fist, P_ELBOW_B, P_HAND_B, P_FIST_B);
  limb(p[P_HIPS], j.legF, r.thigh, r.shin, r.foot, P_KNEE_F, P_ANKLE_F, P_TOE_F);
  limb(p[P_HIPS], j.legB, r.thigh, r.shin, r.foot, P_KNEE_B, P_ANKLE_B, P_TOE_B);
  Vec beltC = j.hip + Dir(j.spine) * r.beltDrop;
  p[P_BELT_F] = beltC + Dir(j.spine - 90) * r.belt;
  p[P_BELT_B] = beltC - Dir(j.spine - 90) * r.belt;
  // Loose ends, in declaration order (a tail may hang from an earlier one).
  for (const auto& t : f.tails) {
    int base = PointIndex(f, t.base);
    double dir = t.follow == "spine"  ? j.spine
                 : t.follow == "chest" ? j.chest
                 : t.follow == "neck"  ? j.neck
                 : t.follow == "head"  ? j.head
                 : t.follow == "fistF" ? j.armF[2]
                 : t.follow == "fistB" ? j.armB[2]
                                       : j.flow;
    p[t.point] = p[base] + Dir(dir + t.offset) * t.length;
  }
  return b;
}

// The colour a line is stored with. A skin keeps 0 where its colouring hides
// the line (the fight skips it); an animation pose is stored in colouring 1,
// and a line colouring 1 hides takes the first colouring that shows it, so the
// pose's line structure stays whole and the sheets draw every line.
int StoredColour(const FighterLine& l, int colouring, bool skin) {
  if (skin || l.colour[colouring] != 0) return l.colour[colouring];
  for (int c = 1; c <= kColourings; ++c)
    if (l.colour[c] != 0) return l.colour[c];
  return 0;
}

void CompileFighterPose(Fighter& f, const PoseSpec& spec, const Joints& j, int colouring, bool skin = false) {
  Pose* pose = ClaimPose(spec.where, spec.number);
  if (!pose) return;
  pose->name = spec.name;
  Body b = BuildBody(f, j);
  int lastPoint = P_FIRST_EXTRA + static_cast<int>(f.tails.size()) - 1;
  // Whole-figure turn about the hips.
  if (j.turn != 0)
    for (int i = 1; i <= lastPoint; ++i) b.p[i] = Rotate(b.p[i], j.hip, j.turn);
  // Ground contact.
  if (j.ground) {
    double lowest = -1e9;
    if (j.ground == 1) {
      for (int i : {P_ANKLE_F, P_TOE_F, P_ANKLE_B, P_TOE_B}) lowest = std::max(lowest, b.p[i].y);
    } else {
      for (int i = 1; i <= lastPoint; ++i) lowest = std::max(lowest, b.p[i].y);
    }
    for (int i = 1; i <= lastPoint; ++i) b.p[i].y -= lowest;
  }
  // Hurt box: the trunk and head, at least 80 units wide, down to the lowest
  // point of the body (the ground for a standing figure).
  double x1, y1, x2, y2;
  if (j.hasBox) {
    x1 = j.box[0], y1 = j.box[1], x2 = j.box[2], y2 = j.box[3];
  } else {
    x1 = 1e9, x2 = -1e9, y1 = 1e9, y2 = -1e9;
    for (int i = P_HIPS; i <= P_RING7; ++i) {
      x1 = std::min(x1, b.p[i].x), x2 = std::max(x2, b.p[i].x);
      y1 = std::min(y1, b.p[i].y);
    }
    for (int i = P_HIPS; i <= P_TOE_B; ++i) y2 = std::max(y2, b.p[i].y);
    x1 -= 8, x2 += 8;
    if (x2 - x1 < 80) {
      double c = (x1 + x2) / 2;
      x1 = c - 40, x2 = c + 40;
    }
    // The fight pushes the fighters apart and holds them off the walls by
    // their boxes, and turns a fighter by where the anchors stand: a box far
    // behind the anchor (a trunk leaning back in a high kick) lets the
    // anchor pass the opponent's, and the fighter turns round. Stretch such a
    // box forward so its centre stays within kBoxDrift behind the anchor; it
    // still covers the whole body.
    if ((x1 + x2) / 2 < -kBoxDrift) x2 = -2 * kBoxDrift - x1;
  }
  b.p[P_BOX_A] = {x1, y1};
  b.p[P_BOX_B] = {x2, y2};
  // Strike point (the striking surface) and reach point (the joint behind it).
  bool fwd = j.strikeSide != "B";
  int s = -1, rch = -1;
  if (j.strikePart == "hand") s = fwd ? P_FIST_F : P_FIST_B, rch = fwd ? P_ELBOW_F : P_ELBOW_B;
  else if (j.strikePart == "elbow") s = fwd ? P_ELBOW_F : P_ELBOW_B, rch = P_CHEST;
  else if (j.strikePart == "foot") s = fwd ? P_TOE_F : P_TOE_B, rch = fwd ? P_KNEE_F : P_KNEE_B;
  else if (j.strikePart == "knee") s = fwd ? P_KNEE_F : P_KNEE_B, rch = P_HIPS;
  else if (j.strikePart == "head") s = P_RING0, rch = P_NECK;
  else Error(spec.where, "strike: unknown part '" + j.strikePart + "'");
  if (s >= 0) b.p[P_STRIKE] = b.p[s], b.p[P_REACH] = b.p[rch];
  for (int i = 0; i < kPoints; ++i) {
    if (i > lastPoint && i < P_REACH) continue;
    pose->px[i] = std::round(b.p[i].x * kXStore * 10) / 10;
    pose->py[i] = std::round(b.p[i].y * 10) / 10;
  }
  for (const auto& l : f.lines) {
    int a = PointIndex(f, l.from), c = PointIndex(f, l.to);
    pose->from[l.number] = a;
    pose->to[l.number] = c;
    pose->colour[l.number] = StoredColour(l, colouring, skin);
  }
}

// ---------------------------------------------------------------- reading sources

bool IsIdentifier(const std::string& s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// "hookHigh" -> "HOOK HIGH": the label a named pose gets unless it gives one.
std::string SpacedUpper(const std::string& id) {
  std::string out;
  for (size_t i = 0; i < id.size(); ++i) {
    char c = id[i];
    bool boundary = i > 0 && ((std::isupper(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(id[i - 1]))) ||
                              (std::isdigit(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(id[i - 1]))));
    if (boundary) out += ' ';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// "range 680-761 838 845": numbers and inclusive spans.
void ReadRanges(Fighter& f, const std::vector<std::string>& t, const std::string& where) {
  if (t.size() < 2) Error(where, "range: expected FIRST-LAST or NUMBER");
  for (size_t i = 1; i < t.size(); ++i) {
    Range r;
    r.where = where;
    auto dash = t[i].find('-', 1);
    bool ok = dash == std::string::npos ? ParseInt(t[i], r.first) && (r.last = r.first, true)
                                        : ParseInt(t[i].substr(0, dash), r.first) && ParseInt(t[i].substr(dash + 1), r.last);
    if (!ok || r.first < 0 || r.last >= kPoses || r.first > r.last) {
      Error(where, "range: '" + t[i] + "' is not a span of pose numbers 0..900");
      continue;
    }
    f.ranges.push_back(r);
  }
}

// "rig BONE LENGTH ...": the pairs as given (the bone names are checked when
// the figure is built).
void ReadBones(const std::vector<std::string>& t, const std::string& where,
               std::vector<std::pair<std::string, double>>& bones) {
  for (size_t i = 1; i + 1 < t.size(); i += 2) {
    double v;
    if (!ParseDouble(t[i + 1], v)) Error(where, "rig: bad length");
    else bones.push_back({t[i], v});
  }
}

void ReadFighterLine(Fighter& f, const std::vector<std::string>& t, const std::string& where, PoseSpec*& spec) {
  int n;
  if (t[0] == "range") {
    ReadRanges(f, t, where);
  } else if (t[0] == "colour") {
    // colour NAME = COLOUR: a name of the fighter's own for a palette entry
    if (t.size() != 4 || t[2] != "=" || !std::isalpha(static_cast<unsigned char>(t[1][0]))) {
      Error(where, "colour: expected NAME = COLOUR");
      return;
    }
    if (gColours.count(t[1])) {
      Error(where, "colour: '" + t[1] + "' already names entry " + std::to_string(gColours[t[1]]));
      return;
    }
    gColours[t[1]] = ColourIndex(where, t[3]);
  } else if (t[0] == "rig") {
    f.rigWhere = where;
    ReadBones(t, where, f.rigKeys);
  } else if (t[0] == "tail") {
    // tail NAME BASE LENGTH OFFSET [FOLLOW]
    Tail tail;
    if (t.size() < 5 || !ParseDouble(t[3], tail.length) || !ParseDouble(t[4], tail.offset)) {
      Error(where, "tail: expected NAME BASE LENGTH OFFSET [FOLLOW]");
      return;
    }
    tail.name = t[1];
    tail.base = t[2];
    tail.follow = t.size() > 5 ? t[5] : "flow";
    static const std::vector<std::string> kFollows = {"flow", "spine", "chest", "neck", "head", "fistF", "fistB"};
    if (std::find(kFollows.begin(), kFollows.end(), tail.follow) == kFollows.end())
      Error(where, "tail: '" + tail.follow + "' is not flow, spine, chest, neck, head, fistF or fistB");
    tail.point = P_FIRST_EXTRA + static_cast<int>(f.tails.size());
    if (tail.point > 36) Error(where, "tail: no point left (points 37..40 carry the fight geometry)");
    if (PointIndex(f, tail.base) < 0) Error(where, "tail: unknown base point '" + tail.base + "'");
    f.tails.push_back(tail);
  } else if (t[0] == "paint") {
    // paint PART... = COLOUR1 COLOUR2 [COLOUR3 COLOUR4] (or "= none": the fighter has no such line)
    auto eq = std::find(t.begin(), t.end(), "=");
    size_t colours = static_cast<size_t>(t.end() - eq);
    bool hidden = colours == 2 && eq[1] == "none";
    if (eq == t.begin() + 1 || eq == t.end() || (colours != 3 && colours != 5 && !hidden)) {
      Error(where, "paint: expected PART... = COLOUR1 COLOUR2 [COLOUR3 COLOUR4]");
      return;
    }
    for (auto it = t.begin() + 1; it != eq; ++it) {
      Paint paint;
      paint.part = *it;
      paint.where = where;
      paint.hidden = hidden;
      if (!hidden) ReadColourings(where, std::vector<std::string>(eq + 1, t.end()), paint.colour);
      f.paints.push_back(paint);
    }
  } else if (t[0] == "line") {
    // line NUMBER FROM TO COLOUR1 COLOUR2 [COLOUR3 COLOUR4]: a line of the fighter's own
    FighterLine l;
    if ((t.size() != 6 && t.size() != 8) || !ParseInt(t[1], l.number) || l.number < 1 || l.number > 40) {
      Error(where, "line: expected NUMBER(1..40) FROM TO COLOUR1 COLOUR2 [COLOUR3 COLOUR4]");
      return;
    }
    l.from = t[2];
    l.to = t[3];
    l.where = where;
    if (PointIndex(f, l.from) < 0 || PointIndex(f, l.to) < 0) Error(where, "line: unknown point");
    ReadColourings(where, std::vector<std::string>(t.begin() + 4, t.end()), l.colour);
    f.lines.push_back(l);
  } else if (t[0] == "skin") {
    Skin skin;
    skin.where = where;
    if (t.size() < 3 || t.size() > 5 || !ParseInt(t[1], skin.number) || !ParseInt(t[2], skin.colouring) ||
        skin.colouring < 1 || skin.colouring > kColourings) {
      Error(where, "skin: expected NUMBER COLOURING(1..4) [POSE] [\"LABEL\"]");
      return;
    }
    skin.label = f.name + " SKIN " + t[2];
    for (size_t i = 3; i < t.size(); ++i) {
      if (t[i].size() >= 2 && t[i].front() == '"') skin.label = Unquote(t[i]);
      else skin.pose = t[i];
    }
    if (skin.label.size() > 31) Error(where, "skin label '" + skin.label + "' is longer than 31 characters");
    f.skins.push_back(skin);
  } else if (t[0] == "pose") {
    // pose NAME [NUMBER] ["LABEL"]
    f.poses.emplace_back();
    spec = &f.poses.back();
    spec->where = where;
    if (t.size() < 2 || !IsIdentifier(t[1])) {
      Error(where, "pose: expected NAME [NUMBER] [\"LABEL\"] (NAME a word such as hookHigh)");
      return;
    }
    spec->id = t[1];
    spec->name = f.name + " " + SpacedUpper(t[1]);
    for (size_t i = 2; i < t.size(); ++i) {
      if (ParseInt(t[i], n)) spec->number = n, spec->pinned = true;
      else if (t[i].size() >= 2 && t[i].front() == '"') spec->name = Unquote(t[i]);
      else Error(where, "pose: unexpected '" + t[i] + "'");
    }
    for (size_t i = 0; i + 1 < f.poses.size(); ++i)
      if (f.poses[i].id == spec->id) Error(where, "pose " + spec->id + " already named at " + f.poses[i].where);
    if (spec->name.size() > 31) Error(where, "pose label '" + spec->name + "' is longer than 31 characters");
  } else {
    if (!spec) {
      Error(where, "key outside a pose: " + t[0]);
      return;
    }
    static const std::vector<std::string> known = {"from", "lerp", "hip", "spine", "chest", "neck", "head",
                                                   "armF", "armB", "legF", "legB", "flow", "turn", "air",
                                                   "ground", "strike", "box"};
    // Several keys may share a line, separated by ';'.
    std::vector<std::string> cur;
    auto flush = [&]() {
      if (cur.empty()) return;
      if (std::find(known.begin(), known.end(), cur[0]) == known.end()) Error(where, "unknown key '" + cur[0] + "'");
      else spec->keys.push_back(cur);
      cur.clear();
    };
    for (const auto& tok : t) {
      if (tok == ";") flush();
      else cur.push_back(tok);
    }
    flush();
  }
}

void ReadSkeletonLine(Skeleton& k, const std::vector<std::string>& t, const std::string& where) {
  if (t[0] == "rig") {
    ReadBones(t, where, k.bones);
  } else if (t[0] == "part") {
    // part NUMBER NAME FROM TO
    SkeletonPart part;
    part.where = where;
    if (t.size() != 5 || !ParseInt(t[1], part.number) || part.number < 1 || part.number > 40) {
      Error(where, "part: expected NUMBER(1..40) NAME FROM TO");
      return;
    }
    part.name = t[2];
    part.from = t[3];
    part.to = t[4];
    if (!kCoreNames.count(part.from) || !kCoreNames.count(part.to))
      Error(where, "part: a skeleton joins the rig's own points (hips .. eyeB)");
    for (const auto& other : k.parts)
      if (other.number == part.number || other.name == part.name)
        Error(where, "part " + part.name + " repeats line " + std::to_string(other.number) + " or its name (" +
                         other.where + ")");
    k.parts.push_back(part);
  } else {
    Error(where, "skeleton: expected rig or part, not '" + t[0] + "'");
  }
}

bool ReadSource(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "posec: cannot open " << path << "\n";
    return false;
  }
  enum Mode { NONE, GLYPH, DRAWING, FIGHTER, SKELETON } mode = NONE;
  FontMap font;
  LineBuilder builder{nullptr, "", 0, 1, 36};
  PoseSpec* spec = nullptr;
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string where = path + ":" + std::to_string(lineNo);
    // A comment runs from '#' outside quotes to the end of the line.
    bool quoted = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '"') quoted = !quoted;
      if (raw[i] == '#' && !quoted) {
        raw.erase(i);
        break;
      }
    }
    std::string line = Trim(raw);
    if (line.empty()) continue;
    auto t = Tokens(line);
    int n;
    if (t[0] == "font") {
      mode = NONE;
      if (t.size() != 5 || !ParseDouble(t[1], font.x0) || !ParseDouble(t[2], font.dx) ||
          !ParseDouble(t[3], font.y0) || !ParseDouble(t[4], font.dy))
        Error(where, "font: expected X0 DX Y0 DY");
    } else if (t[0] == "glyph") {
      mode = GLYPH;
      builder = {nullptr, where, 0, 1, 36};
      if (t.size() < 3 || !ParseInt(t[1], n)) {
        Error(where, "glyph: expected NUMBER CHAR");
        continue;
      }
      builder.pose = ClaimPose(where, n);
      if (builder.pose) builder.pose->name = "GLYPH " + t[2];
    } else if (t[0] == "drawing") {
      mode = DRAWING;
      builder = {nullptr, where, 0, 1, 36};
      if (t.size() < 3 || !ParseInt(t[1], n)) {
        Error(where, "drawing: expected NUMBER \"NAME\"");
        continue;
      }
      builder.pose = ClaimPose(where, n);
      if (builder.pose) builder.pose->name = Unquote(t[2]);
    } else if (t[0] == "skeleton") {
      mode = SKELETON;
      gSkeletons.emplace_back();
      gSkeletons.back().where = where;
      if (t.size() != 2 || !IsIdentifier(t[1])) Error(where, "skeleton: expected NAME");
      else gSkeletons.back().name = t[1];
    } else if (t[0] == "fighter") {
      // fighter NAME skeleton SKELETON
      mode = FIGHTER;
      gFighters.emplace_back();
      Fighter& f = gFighters.back();
      f.where = where;
      spec = nullptr;
      if (t.size() != 4 || t[2] != "skeleton" || !IsIdentifier(t[1])) {
        Error(where, "fighter: expected NAME skeleton SKELETON");
        f.name = t.size() > 1 ? t[1] : "?";
      } else {
        f.name = t[1];
        f.skeleton = t[3];
      }
    } else if (mode == GLYPH) {
      if (!builder.pose) continue;
      std::vector<Vec> pts;
      for (const auto& tok : t) {
        Vec v;
        if (!ParsePair(tok, v)) {
          Error(where, "bad point '" + tok + "'");
          continue;
        }
        pts.push_back({font.x0 + v.x * font.dx, font.y0 + v.y * font.dy});
      }
      if (pts.size() == 1) pts.push_back(pts[0]); // a dot
      for (size_t i = 1; i < pts.size(); ++i) builder.Line(pts[i - 1], pts[i], 15);
    } else if (mode == DRAWING) {
      if (!builder.pose) continue;
      if ((t[0] != "line" && t[0] != "loop") || t.size() < 4) {
        Error(where, "drawing: expected line|loop COLOUR x,y x,y ...");
        continue;
      }
      int colour = ColourIndex(where, t[1]);
      std::vector<Vec> pts;
      for (size_t i = 2; i < t.size(); ++i) {
        Vec v;
        if (!ParsePair(t[i], v)) {
          Error(where, "bad point '" + t[i] + "'");
          continue;
        }
        pts.push_back({std::round(v.x * kXStore * 10) / 10, v.y});
      }
      if (t[0] == "loop" && pts.size() > 2) pts.push_back(pts.front());
      for (size_t i = 1; i < pts.size(); ++i) builder.Line(pts[i - 1], pts[i], colour);
    } else if (mode == SKELETON) {
      ReadSkeletonLine(gSkeletons.back(), t, where);
    } else if (mode == FIGHTER) {
      ReadFighterLine(gFighters.back(), t, where, spec);
    } else {
      Error(where, "line outside a section: " + line);
    }
  }
  return true;
}

// ---------------------------------------------------------------- compiling fighters

bool SetBone(Rig& r, const std::string& k, double v) {
  double* slot = k == "spineLo" ? &r.spineLo : k == "spineHi" ? &r.spineHi : k == "neck" ? &r.neck
                 : k == "head" ? &r.head : k == "headR" ? &r.headR : k == "upper" ? &r.upper
                 : k == "fore" ? &r.fore : k == "fist" ? &r.fist : k == "thigh" ? &r.thigh
                 : k == "shin" ? &r.shin : k == "foot" ? &r.foot : k == "belt" ? &r.belt
                 : k == "beltDrop" ? &r.beltDrop : nullptr;
  if (slot) *slot = v;
  return slot != nullptr;
}

// The fighter's proportions and line table from its skeleton, its paints and
// its own lines.
void BuildFigure(Fighter& f) {
  const Skeleton* k = nullptr;
  for (const auto& s : gSkeletons)
    if (s.name == f.skeleton) k = &s;
  if (!k) {
    Error(f.where, "fighter " + f.name + ": no skeleton named '" + f.skeleton + "'");
    return;
  }
  for (const auto& [bone, v] : k->bones)
    if (!SetBone(f.rig, bone, v)) Error(k->where, "rig: unknown bone '" + bone + "'");
  for (const auto& [bone, v] : f.rigKeys)
    if (!SetBone(f.rig, bone, v)) Error(f.rigWhere, "rig: unknown bone '" + bone + "'");
  for (const auto& paint : f.paints) {
    bool known = std::any_of(k->parts.begin(), k->parts.end(), [&](const SkeletonPart& p) { return p.name == paint.part; });
    if (!known) Error(paint.where, "paint: skeleton " + k->name + " has no part '" + paint.part + "'");
  }
  std::vector<FighterLine> lines;
  for (const auto& part : k->parts) {
    const Paint* paint = nullptr;
    for (const auto& p : f.paints)
      if (p.part == part.name) {
        if (paint) Error(p.where, "paint: part " + part.name + " painted twice (" + paint->where + ")");
        paint = &p;
      }
    if (!paint) {
      Error(f.where, "fighter " + f.name + ": part " + part.name + " of skeleton " + k->name +
                         " has no paint (paint " + part.name + " = none leaves it out)");
      continue;
    }
    if (paint->hidden) continue;
    FighterLine l{part.number, part.from, part.to, {}, paint->where};
    std::copy(std::begin(paint->colour), std::end(paint->colour), l.colour);
    lines.push_back(l);
  }
  for (const auto& own : f.lines) {
    for (const auto& part : k->parts)
      if (part.number == own.number)
        Error(own.where, "line " + std::to_string(own.number) + " is part " + part.name + " of skeleton " + k->name);
    for (const auto& other : f.lines)
      if (&other != &own && other.number == own.number && &other < &own)
        Error(own.where, "line " + std::to_string(own.number) + " already drawn at " + other.where);
    lines.push_back(own);
  }
  f.lines = lines;
}

bool InRanges(const Fighter& f, int number) {
  return std::any_of(f.ranges.begin(), f.ranges.end(), [&](const Range& r) { return number >= r.first && number <= r.last; });
}

// No two fighters own the same number.
void CheckRanges() {
  for (size_t a = 0; a < gFighters.size(); ++a) {
    if (gFighters[a].ranges.empty()) Error(gFighters[a].where, "fighter " + gFighters[a].name + ": no range");
    for (size_t b = 0; b < a; ++b)
      for (const auto& ra : gFighters[a].ranges)
        for (const auto& rb : gFighters[b].ranges)
          if (ra.first <= rb.last && rb.first <= ra.last)
            Error(ra.where, "range " + std::to_string(ra.first) + "-" + std::to_string(ra.last) + " overlaps " +
                                gFighters[b].name + "'s range " + std::to_string(rb.first) + "-" +
                                std::to_string(rb.last) + " (" + rb.where + ")");
  }
}

// Pinned numbers first (every fighter), then each unpinned pose takes the
// lowest number still free in its fighter's ranges, in source order.
void AssignNumbers() {
  for (auto& f : gFighters) {
    for (auto& p : f.poses)
      if (p.pinned && !InRanges(f, p.number))
        Error(p.where, "pose " + std::to_string(p.number) + " lies outside " + f.name + "'s ranges");
    for (const auto& s : f.skins)
      if (!InRanges(f, s.number))
        Error(s.where, "skin " + std::to_string(s.number) + " lies outside " + f.name + "'s ranges");
  }
  std::array<bool, kPoses> taken{};
  for (int n = 0; n < kPoses; ++n) taken[n] = gPoses[n].used;
  auto claim = [&](int n, const std::string& where, std::map<int, std::string>& seen) {
    if (n < 0 || n >= kPoses) return;
    if (seen.count(n)) Error(where, "pose " + std::to_string(n) + " already defined at " + seen[n]);
    else if (gPoses[n].used) Error(where, "pose " + std::to_string(n) + " already defined at " + gPoses[n].source);
    seen[n] = where;
    taken[n] = true;
  };
  std::map<int, std::string> seen;
  for (auto& f : gFighters) {
    for (auto& p : f.poses)
      if (p.pinned) claim(p.number, p.where, seen);
    for (const auto& s : f.skins) claim(s.number, s.where, seen);
  }
  for (auto& f : gFighters)
    for (auto& p : f.poses) {
      if (p.pinned) continue;
      for (const auto& r : f.ranges)
        for (int n = r.first; n <= r.last && p.number < 0; ++n)
          if (!taken[n]) p.number = n, taken[n] = true;
      if (p.number < 0) Error(p.where, "pose " + p.id + ": no number left in " + f.name + "'s ranges");
    }
}

void CompileFighters() {
  for (auto& f : gFighters) BuildFigure(f);
  CheckRanges();
  AssignNumbers();
  if (gFailed) return;
  for (auto& f : gFighters) {
    for (const auto& spec : f.poses) {
      if (auto j = Resolve(f, spec.number, spec.where)) CompileFighterPose(f, spec, *j, 1);
    }
    for (const auto& skin : f.skins) {
      // A skin is the standing pose in the colouring it stands for.
      if (f.poses.empty()) break;
      PoseSpec skinSpec;
      skinSpec.number = skin.number;
      skinSpec.name = skin.label;
      skinSpec.where = skin.where;
      int from = f.poses.front().number;
      if (!skin.pose.empty()) {
        auto named = std::find_if(f.poses.begin(), f.poses.end(), [&](const PoseSpec& p) { return p.id == skin.pose; });
        if (named == f.poses.end()) {
          Error(skin.where, "skin: " + f.name + " has no pose named '" + skin.pose + "'");
          continue;
        }
        from = named->number;
      }
      if (auto j = Resolve(f, from, skin.where)) CompileFighterPose(f, skinSpec, *j, skin.colouring, true);
    }
  }
}

std::string ConstantName(const std::string& id) {
  std::string name = "k" + id;
  name[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
  return name;
}

// The named poses as C++ constants, one namespace per fighter. Written only
// when it changes, so editing a pose's shape does not rebuild the move sets.
bool WriteHeader(const std::string& path) {
  std::ostringstream h;
  h << "// Generated by posec from the pose sources: the numbers of every fighter's\n"
       "// named poses. Do not edit; name poses in assets/poses/*.txt.\n"
       "#pragma once\n#include <cstdint>\n\nnamespace pose_gen {\n";
  for (const auto& f : gFighters) {
    std::string ns = f.name;
    for (char& c : ns) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    h << "namespace " << ns << " {\n";
    for (const auto& p : f.poses) h << "constexpr int16_t " << ConstantName(p.id) << " = " << p.number << ";\n";
    for (const auto& s : f.skins) h << "constexpr int16_t kSkin" << s.colouring << " = " << s.number << ";\n";
    h << "}  // namespace " << ns << "\n";
  }
  h << "}  // namespace pose_gen\n";
  std::ifstream old(path, std::ios::binary);
  std::stringstream current;
  current << old.rdbuf();
  if (old && current.str() == h.str()) return true;
  old.close();
  std::ofstream out(path, std::ios::binary);
  out << h.str();
  return static_cast<bool>(out);
}

std::string Num(double v) {
  if (std::fabs(v) < 0.05) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

} // namespace

int main(int argc, char** argv) {
  std::string palettePath, outPath, headerPath;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--palette" && i + 1 < argc) palettePath = argv[++i];
    else if (a == "--out" && i + 1 < argc) outPath = argv[++i];
    else if (a == "--header" && i + 1 < argc) headerPath = argv[++i];
    else sources.push_back(a);
  }
  if (outPath.empty() || sources.empty()) {
    std::cerr << "usage: posec [--palette palette.txt] --out fyr.data [--header poses_gen.h] SOURCE...\n";
    return 2;
  }
  if (!palettePath.empty() && !LoadColourNames(palettePath)) {
    std::cerr << "posec: cannot read " << palettePath << "\n";
    return 1;
  }
  for (const auto& s : sources)
    if (!ReadSource(s)) return 1;
  CompileFighters();
  if (gFailed) return 1;
  if (!headerPath.empty() && !WriteHeader(headerPath)) {
    std::cerr << "posec: cannot write " << headerPath << "\n";
    return 1;
  }
  std::ofstream out(outPath, std::ios::binary);
  if (!out) {
    std::cerr << "posec: cannot write " << outPath << "\n";
    return 1;
  }
  for (int n = 0; n < kPoses; ++n) {
    const Pose& p = gPoses[n];
    out << '"' << p.name << '"';
    for (int i = 0; i < kPoints; ++i) out << ',' << Num(p.px[i]) << ',' << Num(p.py[i]);
    for (int i = 0; i < kPoints; ++i) out << ',' << p.from[i] << ',' << p.to[i] << ',' << p.colour[i];
    out << "\r\n";
  }
  return out ? 0 : 1;
}
