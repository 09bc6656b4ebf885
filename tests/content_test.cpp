// Checks the generated game content in the game directory against the pose
// map and against the geometry the fight relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kGame = KVO_GAME_DIR;
const std::string kSource = KVO_SOURCE_DIR;

struct Pose {
  std::string name;
  std::array<double, 41> x{}, y{};
  std::array<int, 41> from{}, to{}, colour{};
  int lineCount = 0;
  bool Empty() const { return lineCount == 0 && std::all_of(x.begin(), x.end(), [](double v) { return v == 0; }) &&
                              std::all_of(y.begin(), y.end(), [](double v) { return v == 0; }); }
};

// The comma-separated convention: values split at commas and line ends, text in quotes.
std::vector<std::string> ReadValues(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  char ch;
  while (in.get(ch)) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (ch == ',' || ch == '\n' || ch == '\r')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += ch;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

struct PoseFile {
  size_t values = 0;
  std::vector<Pose> poses;
};

const PoseFile& Poses() {
  static PoseFile file = [] {
    PoseFile f;
    auto v = ReadValues(kGame + "/fyr.data");
    f.values = v.size();
    if (v.size() != 901u * 206u) return f;
    f.poses.resize(901);
    size_t k = 0;
    for (auto& p : f.poses) {
      p.name = v[k++];
      for (int j = 0; j <= 40; ++j) p.x[j] = std::stod(v[k++]), p.y[j] = std::stod(v[k++]);
      for (int j = 0; j <= 40; ++j) {
        p.from[j] = std::stoi(v[k++]);
        p.to[j] = std::stoi(v[k++]);
        p.colour[j] = std::stoi(v[k++]);
        if (p.from[j] || p.to[j] || p.colour[j]) p.lineCount = j;
      }
    }
    return f;
  }();
  return file;
}

struct MapEntry {
  std::string kind, owner;
};

std::array<MapEntry, 901> PoseMap() {
  std::array<MapEntry, 901> map;
  for (auto& e : map) e = {"free", "-"};
  std::ifstream in(kSource + "/assets/posemap.txt");
  std::string line;
  while (std::getline(in, line)) {
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ss(line);
    std::string range, kind, owner;
    if (!(ss >> range >> kind >> owner)) continue;
    int a, b;
    auto dash = range.find('-');
    a = std::stoi(range.substr(0, dash));
    b = dash == std::string::npos ? a : std::stoi(range.substr(dash + 1));
    for (int n = a; n <= b && n <= 900; ++n) map[n] = {kind, owner};
  }
  return map;
}

// ---------------------------------------------------------------- fight geometry
// The hurt box and strike segment the fight computes from a pose: x squeezed
// by 0.8, everything at the figure scale 0.7 (GEN), mirrored when facing -x.
struct Boxes {
  double left, right, top, bottom, sx, sy, rx, ry;
};

Boxes BoxesOf(const Pose& p, double worldX, double worldY, int facing) {
  double f = facing == 0 ? -1 : 1, s = 0.7;
  Boxes b;
  b.left = worldX + f * p.x[38] * 0.8 * s, b.right = worldX + f * p.x[39] * 0.8 * s;
  if (b.left > b.right) std::swap(b.left, b.right);
  b.top = worldY + p.y[38] * s, b.bottom = worldY + p.y[39] * s;
  b.sx = worldX + f * p.x[40] * 0.8 * s, b.sy = worldY + p.y[40] * s;
  b.rx = worldX + f * p.x[37] * 0.8 * s, b.ry = worldY + p.y[37] * s;
  return b;
}

// The touch test of a kind-4 strike (GEN's kind): strike point, two inner
// points of the segment's bounding box diagonal, and the reach point.
bool Touches(const Boxes& attacker, const Boxes& victim) {
  double minX = std::min(attacker.sx, attacker.rx), minY = std::min(attacker.sy, attacker.ry);
  double w = std::fabs(attacker.sx - attacker.rx), h = std::fabs(attacker.sy - attacker.ry);
  const double px[4] = {attacker.sx, minX + 0.34 * w, minX + 0.66 * w, attacker.rx};
  const double py[4] = {attacker.sy, minY + 0.34 * h, minY + 0.66 * h, attacker.ry};
  for (int i = 0; i < 4; ++i)
    if (px[i] >= victim.left && px[i] <= victim.right && py[i] >= victim.top && py[i] <= victim.bottom) return true;
  return false;
}

constexpr int kGenStand = 680, kGenCrouch = 720, kGenJump = 734;

// ---------------------------------------------------------------- pose file

TEST(PoseFile, HoldsExactly901PosesOf206Values) {
  EXPECT_EQ(Poses().values, 901u * 206u) << "fyr.data in " << kGame;
  ASSERT_EQ(Poses().poses.size(), 901u);
}

TEST(PoseFile, FollowsThePoseMap) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  auto map = PoseMap();
  for (int n = 0; n <= 900; ++n) {
    const Pose& p = poses[n];
    const std::string& kind = map[n].kind;
    SCOPED_TRACE("pose " + std::to_string(n) + " (" + kind + " " + map[n].owner + ")");
    if (kind == "free" || kind == "reserved") {
      EXPECT_TRUE(p.Empty()) << "an unused number holds a drawing";
      EXPECT_EQ(p.name, "");
      continue;
    }
    EXPECT_GT(p.lineCount, 0) << "a pose the game draws is empty";
    EXPECT_FALSE(p.name.empty());
    EXPECT_LE(p.name.size(), 31u) << "pose labels are short texts";
    for (int j = 1; j <= p.lineCount; ++j) {
      EXPECT_TRUE(p.from[j] >= 0 && p.from[j] <= 40 && p.to[j] >= 0 && p.to[j] <= 40) << "line " << j;
      EXPECT_TRUE(p.colour[j] >= 0 && p.colour[j] <= 512) << "line " << j;
      // Points 37..40 carry the fight geometry and are never drawn.
      EXPECT_TRUE(p.from[j] < 37 && p.to[j] < 37) << "line " << j;
    }
    if (kind == "glyph" || kind == "portrait" || kind == "drawing") {
      for (int i = 37; i <= 40; ++i) EXPECT_TRUE(p.x[i] == 0 && p.y[i] == 0) << "point " << i << " of a drawing";
    }
  }
}

TEST(PoseFile, EveryGenPoseSharesTheLineStructureOfTheStandingPose) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  auto map = PoseMap();
  const Pose& stand = poses[kGenStand];
  ASSERT_GT(stand.lineCount, 20);
  int checked = 0;
  for (int n = 0; n <= 900; ++n) {
    if (map[n].owner != "GEN" || (map[n].kind != "pose" && map[n].kind != "held" && map[n].kind != "skin")) continue;
    const Pose& p = poses[n];
    SCOPED_TRACE("pose " + std::to_string(n) + " " + p.name);
    ++checked;
    EXPECT_EQ(p.lineCount, stand.lineCount);
    for (int j = 1; j <= 40; ++j) {
      EXPECT_EQ(p.from[j], stand.from[j]) << "line " << j;
      EXPECT_EQ(p.to[j], stand.to[j]) << "line " << j;
      // The figure is recoloured by its skin, where colour 0 hides a line:
      // every line of the structure carries a colour.
      if (j <= stand.lineCount) {
        EXPECT_NE(p.colour[j], 0) << "line " << j;
      }
    }
    // Hurt box corners: a real box, top-left before bottom-right.
    EXPECT_LT(p.x[38], p.x[39]);
    EXPECT_LT(p.y[38], p.y[39]);
  }
  // Every number the move set shows: 680..761 without 698/699, plus the held poses.
  EXPECT_EQ(checked, 82 - 2 - 2 + 2);
}

// GEN is one rigid skeleton: whatever the pose, every bone keeps its length
// (in drawn proportions, x squeezed by 0.8 as the game draws it). A pose whose
// limb stretches or shrinks between frames shows as a twitching figure.
TEST(PoseFile, GenBonesKeepTheirLengthInEveryPose) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  auto map = PoseMap();
  const Pose& stand = poses[kGenStand];
  auto length = [](const Pose& p, int j) {
    double dx = (p.x[p.to[j]] - p.x[p.from[j]]) * 0.8, dy = p.y[p.to[j]] - p.y[p.from[j]];
    return std::sqrt(dx * dx + dy * dy);
  };
  for (int n = 0; n <= 900; ++n) {
    if (map[n].owner != "GEN" || (map[n].kind != "pose" && map[n].kind != "held")) continue;
    const Pose& p = poses[n];
    for (int j = 1; j <= stand.lineCount; ++j) {
      // The collar runs from the shoulder to the belt knot across the bending trunk.
      if (stand.from[j] == 3 && stand.to[j] == 25) continue;
      EXPECT_NEAR(length(p, j), length(stand, j), 0.35) << "pose " << n << " " << p.name << ", line " << j;
    }
  }
}

TEST(PoseFile, GenSkinsRecolourTheFigureInTwoDistinctColourings) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  const Pose &one = poses[748], &two = poses[749];
  ASSERT_EQ(one.lineCount, poses[kGenStand].lineCount);
  ASSERT_EQ(two.lineCount, poses[kGenStand].lineCount);
  int differing = 0;
  for (int j = 1; j <= one.lineCount; ++j) differing += one.colour[j] != two.colour[j];
  EXPECT_GE(differing, 8) << "the two colourings look alike";
  // The animation poses are stored in colouring 1.
  for (int j = 1; j <= one.lineCount; ++j) EXPECT_EQ(poses[kGenStand].colour[j], one.colour[j]);
}

TEST(PoseFile, StandingGenIsAsTallAsTheFightExpects) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  for (int n : {680, 681, 682, 745}) {
    const Pose& p = poses[n];
    double top = 0, bottom = -1e9;
    for (int j = 1; j <= p.lineCount; ++j)
      for (int e : {p.from[j], p.to[j]}) top = std::min(top, p.y[e]), bottom = std::max(bottom, p.y[e]);
    SCOPED_TRACE("pose " + std::to_string(n));
    EXPECT_NEAR(bottom, 0.0, 0.5) << "the feet stand on the anchor";
    EXPECT_GE(-top * 0.7, 165.0);
    EXPECT_LE(-top * 0.7, 195.0);
  }
  // Crouching lowers the hurt box; the jump pose's box leaves the ground.
  EXPECT_GT(poses[kGenCrouch].y[38], poses[kGenStand].y[38] + 30);
  EXPECT_LT(poses[kGenJump].y[39], 0.0);
}

// Every strike of GEN's move set must be able to land: with the fighters'
// boxes just touching (the push-apart keeps them there), the strike segment of
// the hit pose reaches the opponent's hurt box. Low attacks must also reach a
// crouching opponent; air attacks are thrown from above the opponent's head height.
TEST(PoseFile, EveryGenStrikeReachesAnOpponentAtTouchingDistance) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  struct Strike {
    int pose;
    const char* move;
    double lift; // attacker's height above the ground, world units
    bool low;
  };
  const Strike strikes[] = {
      {712, "stand 1", 0, false},  {713, "stand 2", 0, false},   {714, "stand 3", 0, false},
      {708, "stand 4", 0, false},  {702, "stand 5", 0, false},   {697, "stand 6", 0, false},
      {706, "chain 80", 0, false}, {689, "chain 300 a", 0, false}, {691, "chain 300 b", 0, false},
      {732, "crouch 1", 0, true},  {733, "crouch 2/3", 0, true}, {725, "crouch 4", 0, true},
      {727, "crouch 5", 0, true},  {728, "crouch 6", 0, true},   {742, "jump 1", 60, false},
      {743, "jump 2", 60, false},  {744, "jump 3", 60, false},   {739, "jump 4/5", 60, false},
      {740, "jump 6", 60, false},  {753, "flurry pull", 60, false}, {756, "flurry push", 60, false}};
  for (const Strike& s : strikes) {
    SCOPED_TRACE(std::string(s.move) + ", hit pose " + std::to_string(s.pose));
    const Pose& hit = poses[s.pose];
    for (int victimPose : {kGenStand, kGenCrouch}) {
      if (victimPose == kGenCrouch && !s.low) continue;
      // The attacker stood in its standing pose when the boxes were pushed apart.
      Boxes me = BoxesOf(poses[kGenStand], 0, 400 - s.lift, 1);
      Boxes victimAt0 = BoxesOf(poses[victimPose], 0, 400, 0);
      double touching = me.right - victimAt0.left;
      Boxes strike = BoxesOf(hit, 0, 400 - s.lift, 1);
      Boxes victim = BoxesOf(poses[victimPose], touching, 400, 0);
      EXPECT_TRUE(Touches(strike, victim)) << "misses at touching distance " << touching;
      // And the strike does not hit from across the stage.
      Boxes far = BoxesOf(poses[victimPose], touching + 200, 400, 0);
      EXPECT_FALSE(Touches(strike, far));
    }
  }
}

// The computer's long attack for GEN is button 3 (the lunge punch, hit pose
// 714) at up to 90 units between the fighters.
TEST(PoseFile, GenLungePunchCoversTheComputersPreferredRange) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  Boxes strike = BoxesOf(poses[714], 0, 400, 1);
  Boxes victim = BoxesOf(poses[kGenStand], 90, 400, 0);
  EXPECT_TRUE(Touches(strike, victim));
}

TEST(PoseFile, GlyphsFillOneTextCellAndStayApartAtLargeSizes) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  for (int n = 500; n <= 538; ++n) {
    const Pose& p = poses[n];
    SCOPED_TRACE("glyph " + std::to_string(n));
    ASSERT_GT(p.lineCount, 0);
    double x1 = 1e9, x2 = -1e9, y1 = 1e9, y2 = -1e9;
    for (int j = 1; j <= p.lineCount; ++j)
      for (int e : {p.from[j], p.to[j]}) {
        x1 = std::min(x1, p.x[e]), x2 = std::max(x2, p.x[e]);
        y1 = std::min(y1, p.y[e] * 1.4), y2 = std::max(y2, p.y[e] * 1.4);
      }
    // At scale 0.06 inside the 10 x 15 cell of a 64 x 32 grid on 640 x 480.
    EXPECT_GE(x1 * 0.06, 0.0);
    EXPECT_LE(x2 * 0.06, 9.0);
    EXPECT_GE(y1 * 0.06, 0.0);
    EXPECT_LE(y2 * 0.06, 14.0);
    // The largest grid in use, 26 columns at 0.18: a gap remains to the next cell.
    EXPECT_LT(x2 * 0.18, 640.0 / 26 - 1);
    // Letters and digits stand 12 units tall at 0.06; the dot is small.
    if (n != 538) {
      EXPECT_GE((y2 - y1) * 0.06, 11.5);
    }
  }
}

// ---------------------------------------------------------------- palette

TEST(Palette, Holds513TriplesStartingWithTheClassicTable) {
  auto v = ReadValues(kGame + "/pal.data");
  ASSERT_EQ(v.size(), 513u * 3u);
  static const int classic[38][3] = {
      {0, 0, 0},       {0, 0, 100},     {0, 100, 0},     {0, 100, 100},   {100, 0, 0},     {100, 0, 100},
      {100, 100, 0},   {150, 150, 150}, {60, 60, 60},    {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
      {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255}, {255, 0, 100},   {134, 95, 160},
      {238, 83, 17},   {255, 155, 0},   {255, 234, 206}, {255, 230, 191}, {209, 198, 255}, {159, 136, 255},
      {175, 0, 255},   {102, 0, 151},   {226, 186, 255}, {206, 242, 0},   {218, 148, 148}, {0, 255, 147},
      {172, 196, 221}, {255, 231, 157}, {172, 196, 221}, {155, 245, 255}, {207, 123, 48},  {230, 185, 123},
      {146, 96, 29},   {0, 90, 255}};
  for (int i = 0; i < 38; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(std::stoi(v[i * 3 + c]), classic[i][c]) << "entry " << i;
  for (const auto& s : v) {
    int value = std::stoi(s);
    EXPECT_TRUE(value >= 0 && value <= 255);
  }
}

// Text colour over outline colour, as the roster and stage tables pair them:
// the text must stand out from its border.
TEST(Palette, TextColoursStandOutFromTheirOutlines) {
  auto v = ReadValues(kGame + "/pal.data");
  ASSERT_EQ(v.size(), 513u * 3u);
  auto luma = [&](int i) {
    return 0.299 * std::stoi(v[i * 3]) + 0.587 * std::stoi(v[i * 3 + 1]) + 0.114 * std::stoi(v[i * 3 + 2]);
  };
  const int pairs[][2] = {{11, 3},  {12, 4},  {20, 28}, {7, 8},   {13, 5},  {15, 17}, {10, 2},  {14, 23},
                          {11, 9},  {31, 6},  {19, 12}, {22, 17}, {16, 4},  {29, 2},  {15, 7},  {11, 13},
                          {13, 14}, {40, 39}, {44, 47}, {41, 28}, {10, 2},  {12, 53}, {18, 55}, {37, 1},
                          {20, 36}, {40, 39}, {41, 28}, {12, 53}};
  for (auto [text, outline] : pairs) {
    SCOPED_TRACE("text " + std::to_string(text) + " over " + std::to_string(outline));
    // Some of the classic pairs are bright on bright (cyan on magenta); only
    // the colours made for this game are held to a contrast.
    if (text >= 38 || outline >= 38) {
      EXPECT_GT(luma(text) - luma(outline), 45.0);
    }
  }
  // The stage and scenery colours of the later stages are real colours, not the
  // white an unset entry keeps.
  for (int i : {39, 40, 41, 44, 47, 53, 55, 58, 59}) {
    bool white = std::stoi(v[i * 3]) == 255 && std::stoi(v[i * 3 + 1]) == 255 && std::stoi(v[i * 3 + 2]) == 255;
    EXPECT_FALSE(white) << "entry " << i;
  }
}

// ---------------------------------------------------------------- blood sheets

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> px; // 0x00RRGGBB, top row first
};

bool ReadBmp(const std::string& path, Bitmap& bmp, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t o) { return d[o] | (d[o + 1] << 8); };
  auto u32 = [&](size_t o) { return static_cast<uint32_t>(u16(o) | (u16(o + 2) << 16)); };
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return why = "not a BMP", false;
  if (u16(28) != 24 || u32(30) != 0) return why = "not uncompressed 24-bit", false;
  bmp.width = static_cast<int>(u32(18));
  int h = static_cast<int>(u32(22));
  bmp.height = std::abs(h);
  size_t offset = u32(10), row = (static_cast<size_t>(bmp.width) * 3 + 3) & ~size_t(3);
  if (d.size() < offset + row * bmp.height) return why = "short pixel data", false;
  bmp.px.resize(static_cast<size_t>(bmp.width) * bmp.height);
  for (int y = 0; y < bmp.height; ++y) {
    size_t src = offset + row * (h > 0 ? bmp.height - 1 - y : y);
    for (int x = 0; x < bmp.width; ++x) {
      const unsigned char* p = &d[src + x * 3];
      bmp.px[static_cast<size_t>(y) * bmp.width + x] = (p[2] << 16) | (p[1] << 8) | p[0];
    }
  }
  return true;
}

struct Cell {
  int frame, x, y, w, h;
};
// The cells the blood drawing addresses, on both sheets.
const Cell kCells[] = {{1, 1, 1, 16, 16},    {2, 18, 1, 16, 16},   {3, 35, 1, 16, 16},   {4, 52, 1, 16, 16},
                       {5, 69, 1, 16, 16},   {10, 1, 18, 14, 13},  {11, 16, 18, 21, 17}, {12, 38, 18, 26, 18},
                       {13, 65, 18, 28, 25}, {14, 94, 18, 33, 26}, {15, 128, 18, 29, 30}, {20, 37, 60, 35, 33},
                       {21, 1, 60, 35, 33},  {30, 1, 94, 24, 24},  {31, 27, 94, 44, 43}, {32, 71, 94, 53, 49},
                       {40, 39, 37, 25, 9},  {41, 1, 36, 32, 11},  {42, 1, 48, 43, 11}};

TEST(BloodSheets, SheetsAndMasksMatchCellByCell) {
  const std::string dir = kGame + "/data/sprites/";
  Bitmap right, left, rightMask, leftMask;
  std::string why;
  ASSERT_TRUE(ReadBmp(dir + "right.bmp", right, why)) << why;
  ASSERT_TRUE(ReadBmp(dir + "left.bmp", left, why)) << why;
  ASSERT_TRUE(ReadBmp(dir + "right_mask.bmp", rightMask, why)) << why;
  ASSERT_TRUE(ReadBmp(dir + "left_mask.bmp", leftMask, why)) << why;
  for (const Bitmap* b : {&left, &rightMask, &leftMask}) {
    ASSERT_EQ(b->width, right.width);
    ASSERT_EQ(b->height, right.height);
  }
  // Every cell lies on the sheet and holds a picture.
  for (const Cell& c : kCells) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    ASSERT_LE(c.x + c.w, right.width);
    ASSERT_LE(c.y + c.h, right.height);
    int opaque = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        size_t i = static_cast<size_t>(c.y + y) * right.width + c.x + x;
        size_t m = static_cast<size_t>(c.y + y) * right.width + c.x + (c.w - 1 - x);
        opaque += right.px[i] != 0;
        // "left" is each cell mirrored in place, so the same cells address it.
        EXPECT_EQ(left.px[m], right.px[i]) << "at " << x << "," << y;
      }
    EXPECT_GE(opaque, 6);
  }
  // The mask is black exactly where the sheet is opaque and white elsewhere.
  for (auto [sheet, mask] : {std::pair{&right, &rightMask}, std::pair{&left, &leftMask}})
    for (size_t i = 0; i < sheet->px.size(); ++i) {
      uint32_t expected = sheet->px[i] != 0 ? 0u : 0xFFFFFFu;
      ASSERT_EQ(mask->px[i], expected) << "pixel " << i;
    }
}

} // namespace
