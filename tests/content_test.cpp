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

#include "fight/fighter.h"
#include "fight/physics.h"
#include "game/roster.h"
#include "game/stages.h"
#include "fighters/roster.h"
#include "test_paths.h"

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
// by 0.8, everything at the figure scale (0.7 for most), mirrored when facing -x.
struct Boxes {
  double left, right, top, bottom, sx, sy, rx, ry;
};

Boxes BoxesOf(const Pose& p, double worldX, double worldY, int facing, double s = 0.7) {
  double f = facing == 0 ? -1 : 1;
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

constexpr int kGenStand = 680;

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
    // A fighter's range has room for poses not made yet.
    if (kind == "pose" && p.Empty() && p.name.empty()) continue;
    // A fighter's poses carry its rig's name: "GEN HIGH HOOK".
    if (kind == "pose" || kind == "held" || kind == "skin") {
      bool named = false;
      std::string owners = map[n].owner + ",";
      for (size_t a = 0, b; (b = owners.find(',', a)) != std::string::npos; a = b + 1)
        named = named || p.name.rfind(owners.substr(a, b - a) + " ", 0) == 0;
      EXPECT_TRUE(named) << "label '" << p.name << "'";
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
      for (int i = 37; i <= 40; ++i) { EXPECT_TRUE(p.x[i] == 0 && p.y[i] == 0) << "point " << i << " of a drawing"; }
    }
  }
}

// ---------------------------------------------------------------- every fighter
// One row per fighter whose moves are built. The poses checked are those the
// pose map gives its rig (kinds pose, held, skin) and every pose its move set
// shows; the rig is the fighter block of the pose sources whose labels the
// poses carry.
struct FighterRow {
  int characterId;
  const char* rig;
  double boneTolerance;          // drawn units a bone may stretch between poses (rounding)
  std::vector<int> looseLines;   // lines that are no bone (a collar across a bending trunk)
  double minHeight, maxHeight;   // standing height at the fight's scale, canvas units
  const char* block = nullptr;   // the rig block whose name the shared poses carry, when it is another's
};

const FighterRow kFighters[] = {
    {1, "DEVOZIRE", 0.35, {}, 170, 195},
    {2, "DAZIDI", 0.35, {32}, 135, 165},
    {9, "GEN", 0.35, {32}, 155, 195},
    {3, "JABBER", 0.35, {}, 160, 190},
    {4, "SKATO", 0.35, {}, 140, 170},
    {7, "MAKO", 0.35, {34}, 160, 200},
    {8, "SHADOW", 0.35, {34}, 150, 200, "MAKO"},
    {5, "HYKER", 0.35, {29}, 180, 235},
    {6, "BEAKER", 0.35, {29}, 150, 185, "HYKER"},
    {10, "SNAKEY", 0.35, {30, 38, 39}, 115, 170},
    {11, "PYTHON", 0.35, {30, 38, 39}, 120, 185, "SNAKEY"},
    {12, "SANOPEK", 0.35, {32, 34}, 220, 260},
};

// The skin pose the round start gives a fighter in colouring 1 or 2.
int SkinOf(int characterId, int colourSet) {
  Fighter& f = fighter[1];
  const Fighter saved = f;
  f.characterId = static_cast<int16_t>(characterId);
  f.colourSet = static_cast<int16_t>(colourSet);
  f.skinPose = 0;
  ChooseSkin(1);
  const int skin = f.skinPose;
  f = saved;
  return skin;
}

// A pose label names its fighter, or the rig block the fighter shares.
bool LabelledFor(const std::string& label, const FighterRow& row) {
  return label.rfind(std::string(row.rig) + " ", 0) == 0 ||
         (row.block && label.rfind(std::string(row.block) + " ", 0) == 0);
}

// Point numbers of the rig (tools/posec.cpp): the trunk and head outline, then the limbs.
constexpr int kHips = 1, kLastHeadPoint = 12, kLastLimbPoint = 24;

bool Owns(const MapEntry& e, const std::string& rig) {
  std::string owners = "," + e.owner + ",";
  return owners.find("," + rig + ",") != std::string::npos;
}

// The numbers the pose map gives a rig in one of the kinds.
std::vector<int> RigPoses(const FighterRow& row, std::initializer_list<const char*> kinds) {
  std::vector<int> out;
  auto map = PoseMap();
  for (int n = 0; n <= 900; ++n)
    for (const char* k : kinds)
      if (map[n].kind == k && Owns(map[n], row.rig) && !Poses().poses[n].Empty()) out.push_back(n);
  return out;
}

// Every pose the move set shows or strikes with.
std::vector<int> MoveSetPoses(const FighterDef& def) {
  const CommonPoses& c = def.poses;
  std::vector<int> out(std::begin(c.stand), std::end(c.stand));
  out.insert(out.end(), std::begin(c.duck), std::end(c.duck));
  out.insert(out.end(), std::begin(c.win), std::end(c.win));
  for (int p : {c.prejump, c.takeoff, c.jump, c.land, c.hit, c.hitLow, c.launched, c.falling, c.down, c.rising,
                c.block, c.blockLow, c.heldMonkey, c.heldSuplex})
    out.push_back(p);
  for (int m = 0; m < def.moveCount; ++m) {
    const MoveDef& move = def.moves[m];
    out.insert(out.end(), move.poses, move.poses + move.steps);
    for (const StepNote& n : move.notes)
      if (n.strike.hitPose != 0) out.push_back(n.strike.hitPose);
  }
  return out;
}

double Lowest(const Pose& p, int lastPoint) {
  double y = -1e9;
  for (int i = kHips; i <= lastPoint; ++i) y = std::max(y, p.y[i]);
  return y;
}

TEST(FighterPoses, EveryPoseTheMoveSetShowsIsDrawnAndBelongsToItsRig) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  auto map = PoseMap();
  for (const FighterRow& row : kFighters) {
    const FighterDef* def = BuiltFighter(row.characterId);
    ASSERT_NE(def, nullptr) << row.rig << " is in the table but its moves are not built";
    for (int n : MoveSetPoses(*def)) {
      SCOPED_TRACE(std::string(row.rig) + ", pose " + std::to_string(n));
      ASSERT_TRUE(n >= 0 && n <= 900);
      EXPECT_TRUE((map[n].kind == "pose" || map[n].kind == "held") && Owns(map[n], row.rig))
          << "the pose map gives it to " << map[n].kind << " " << map[n].owner;
      EXPECT_GT(Poses().poses[n].lineCount, 0);
      EXPECT_TRUE(LabelledFor(Poses().poses[n].name, row)) << Poses().poses[n].name;
    }
  }
}

TEST(FighterPoses, EveryPoseSharesTheLineStructureOfTheStandingPose) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  const auto map = PoseMap();
  for (const FighterRow& row : kFighters) {
    const Pose& stand = Poses().poses[BuiltFighter(row.characterId)->poses.stand[0]];
    ASSERT_GT(stand.lineCount, 20) << row.rig;
    for (int n : RigPoses(row, {"pose", "held", "skin"})) {
      const Pose& p = Poses().poses[n];
      SCOPED_TRACE("pose " + std::to_string(n) + " " + p.name);
      EXPECT_EQ(p.lineCount, stand.lineCount);
      for (int j = 1; j <= 40; ++j) {
        EXPECT_EQ(p.from[j], stand.from[j]) << "line " << j;
        EXPECT_EQ(p.to[j], stand.to[j]) << "line " << j;
        // The figure is recoloured by its skin, where colour 0 hides a line:
        // every line of the structure carries a colour.
        // A skin may leave out a line another fighter on the same rig wears.
        if (j <= stand.lineCount && (stand.from[j] || stand.to[j]) && map[n].kind != "skin") {
          EXPECT_NE(p.colour[j], 0) << "line " << j;
        }
      }
      EXPECT_LT(p.x[38], p.x[39]) << "hurt box corners";
      EXPECT_LT(p.y[38], p.y[39]) << "hurt box corners";
    }
  }
}

// A fighter is one rigid skeleton: whatever the pose, every bone keeps its
// length (in drawn proportions, x squeezed by 0.8 as the game draws it). A
// limb that stretches or shrinks between frames shows as a twitching figure.
TEST(FighterPoses, BonesKeepTheirLengthInEveryPose) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  auto length = [](const Pose& p, int j) {
    double dx = (p.x[p.to[j]] - p.x[p.from[j]]) * 0.8, dy = p.y[p.to[j]] - p.y[p.from[j]];
    return std::sqrt(dx * dx + dy * dy);
  };
  for (const FighterRow& row : kFighters) {
    const Pose& stand = Poses().poses[BuiltFighter(row.characterId)->poses.stand[0]];
    for (int n : RigPoses(row, {"pose", "held"})) {
      const Pose& p = Poses().poses[n];
      for (int j = 1; j <= stand.lineCount; ++j) {
        if (std::find(row.looseLines.begin(), row.looseLines.end(), j) != row.looseLines.end()) continue;
        EXPECT_NEAR(length(p, j), length(stand, j), row.boneTolerance) << "pose " << n << " " << p.name << ", line " << j;
      }
    }
  }
}

// The hurt box covers the drawn body in every pose: the trunk and head side to
// side, from the top of the head down to the lowest point of the figure.
TEST(FighterPoses, HurtBoxCoversTheBody) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  for (const FighterRow& row : kFighters)
    for (int n : RigPoses(row, {"pose", "held"})) {
      const Pose& p = Poses().poses[n];
      SCOPED_TRACE("pose " + std::to_string(n) + " " + p.name);
      double top = 1e9;
      for (int i = kHips; i <= kLastHeadPoint; ++i) {
        EXPECT_GE(p.x[i], p.x[38] - 1) << "point " << i << " sticks out behind";
        EXPECT_LE(p.x[i], p.x[39] + 1) << "point " << i << " sticks out in front";
        top = std::min(top, p.y[i]);
      }
      EXPECT_LE(p.y[38], top + 1) << "the head sticks out above";
      EXPECT_GE(p.y[39], Lowest(p, kLastLimbPoint) - 1) << "the feet stick out below";
    }
}

// The fight pushes the fighters apart by their boxes and turns a fighter by
// where the anchors stand: a box far behind the anchor (a trunk leaning back
// in a high kick) lets the anchors cross when the fighter is pushed at a wall,
// and he turns round for a frame. While the push-apart applies (not while
// knocked down or held) the box centre stays within 20 drawn units behind the
// anchor.
TEST(FighterPoses, HurtBoxStaysNearTheAnchorWhilePushedApart) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  for (const FighterRow& row : kFighters) {
    const CommonPoses& c = BuiltFighter(row.characterId)->poses;
    const std::vector<int> exempt = {c.launched, c.falling, c.down, c.rising, c.heldMonkey, c.heldSuplex};
    for (int n : RigPoses(row, {"pose"})) {
      if (std::find(exempt.begin(), exempt.end(), n) != exempt.end()) continue;
      const Pose& p = Poses().poses[n];
      EXPECT_GE((p.x[38] + p.x[39]) / 2 * 0.8, -20.5) << "pose " << n << " " << p.name;
    }
  }
}

TEST(FighterPoses, SkinsRecolourTheFigureInTwoDistinctColourings) {
  BuildRosterTables();  // the skins and figure sizes the game hands the fight
  ASSERT_EQ(Poses().poses.size(), 901u);
  for (const FighterRow& row : kFighters) {
    SCOPED_TRACE(row.rig);
    const Pose& stand = Poses().poses[BuiltFighter(row.characterId)->poses.stand[0]];
    auto skins = RigPoses(row, {"skin"});
    ASSERT_EQ(skins.size(), 2u);
    const int first = SkinOf(row.characterId, 1), second = SkinOf(row.characterId, 2);
    EXPECT_TRUE((skins[0] == first && skins[1] == second) || (skins[0] == second && skins[1] == first))
        << "the pose map's skins are not the ones the round start chooses";
    const Pose &one = Poses().poses[first], &two = Poses().poses[second];
    int differing = 0;
    for (int j = 1; j <= one.lineCount; ++j) differing += one.colour[j] != two.colour[j];
    EXPECT_GE(differing, 8) << "the two colourings look alike";
    // The animation poses are stored in the block's colouring 1, except for
    // the lines that colouring leaves out (colour 0 in its skin).
    if (!row.block)
      for (int j = 1; j <= one.lineCount; ++j)
        if (one.colour[j] != 0) { EXPECT_EQ(stand.colour[j], one.colour[j]) << "line " << j; }
  }
}

// Two fighters sharing a rig block and a stance are told apart by more than
// colour: each wears lines the other's skins leave out (a crest, a hood, a
// scarf), so their outlines differ in every pairing of their colourings.
TEST(FighterPoses, FightersSharingARigWearDifferentOutlines) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  for (const FighterRow& row : kFighters) {
    if (!row.block) continue;
    const FighterRow* owner = nullptr;
    for (const FighterRow& other : kFighters)
      if (std::string(other.rig) == row.block) owner = &other;
    ASSERT_NE(owner, nullptr) << row.rig << " shares a block no row has";
    // Two fighters with stances of their own are told apart by them.
    if (BuiltFighter(row.characterId)->poses.stand[0] != BuiltFighter(owner->characterId)->poses.stand[0]) continue;
    for (int mine : {1, 2})
      for (int theirs : {1, 2}) {
        const Pose& a = Poses().poses[SkinOf(row.characterId, mine)];
        const Pose& b = Poses().poses[SkinOf(owner->characterId, theirs)];
        int onlyA = 0, onlyB = 0;
        for (int j = 1; j <= 40; ++j) {
          onlyA += a.colour[j] != 0 && b.colour[j] == 0;
          onlyB += b.colour[j] != 0 && a.colour[j] == 0;
        }
        SCOPED_TRACE(std::string(row.rig) + " " + std::to_string(mine) + " against " + owner->rig + " " +
                     std::to_string(theirs));
        EXPECT_GE(onlyA, 3);
        EXPECT_GE(onlyB, 2);
      }
  }
}

TEST(FighterPoses, StandingFighterIsAsTallAsTheFightExpects) {
  BuildRosterTables();  // the skins and figure sizes the game hands the fight
  ASSERT_EQ(Poses().poses.size(), 901u);
  for (const FighterRow& row : kFighters) {
    const FighterDef* def = BuiltFighter(row.characterId);
    const double scale = FigureScale(row.characterId);
    std::vector<int> standing(std::begin(def->poses.stand), std::begin(def->poses.stand) + 4);
    standing.push_back(def->poses.win[0]);
    for (int n : standing) {
      const Pose& p = Poses().poses[n];
      double top = 0, bottom = -1e9;
      for (int j = 1; j <= p.lineCount; ++j)
        for (int e : {p.from[j], p.to[j]}) top = std::min(top, p.y[e]), bottom = std::max(bottom, p.y[e]);
      SCOPED_TRACE(std::string(row.rig) + ", pose " + std::to_string(n));
      EXPECT_NEAR(bottom, 0.0, 0.5) << "the feet stand on the anchor";
      EXPECT_GE(-top * scale, row.minHeight);
      EXPECT_LE(-top * scale, row.maxHeight);
    }
    // Crouching lowers the hurt box; the jump pose's box leaves the ground.
    EXPECT_GT(Poses().poses[def->poses.duck[1]].y[38], Poses().poses[def->poses.stand[0]].y[38] + 30) << row.rig;
    EXPECT_LT(Poses().poses[def->poses.jump].y[39], 0.0) << row.rig;
  }
}

// Every strike of a move set must be able to land: with the fighters' boxes
// just touching (the push-apart keeps them there), the strike segment of the
// hit pose reaches the hurt box of an opponent of the same kind. Crouching
// attacks must also reach a crouching opponent; strikes from an air pose are
// thrown from 60 units up. And none reaches across the stage.
TEST(FighterPoses, EveryStrikeReachesAnOpponentAtTouchingDistance) {
  BuildRosterTables();  // the skins and figure sizes the game hands the fight
  ASSERT_EQ(Poses().poses.size(), 901u);
  const auto& poses = Poses().poses;
  for (const FighterRow& row : kFighters) {
    const FighterDef* def = BuiltFighter(row.characterId);
    const double scale = FigureScale(row.characterId);
    const int stand = def->poses.stand[0], crouch = def->poses.duck[1];
    for (int m = 0; m < def->moveCount; ++m)
      for (const StepNote& note : def->moves[m].notes) {
        const int hitPose = note.strike.hitPose;
        if (hitPose == 0) continue;
        SCOPED_TRACE(std::string(row.rig) + " " + def->moves[m].name + ", hit pose " + std::to_string(hitPose));
        const double lift = Lowest(poses[hitPose], kLastLimbPoint) < -5 ? 60 : 0;
        const bool low = def->moves[m].input.stance == Stance::kCrouching;
        for (int victimPose : {stand, crouch}) {
          if (victimPose == crouch && !low) continue;
          Boxes me = BoxesOf(poses[stand], 0, 400 - lift, 1, scale);
          Boxes victimAt0 = BoxesOf(poses[victimPose], 0, 400, 0, scale);
          double touching = me.right - victimAt0.left;
          Boxes strike = BoxesOf(poses[hitPose], 0, 400 - lift, 1, scale);
          EXPECT_TRUE(Touches(strike, BoxesOf(poses[victimPose], touching, 400, 0, scale)))
              << "misses at touching distance " << touching;
          EXPECT_FALSE(Touches(strike, BoxesOf(poses[victimPose], touching + 200, 400, 0, scale)));
        }
      }
  }
}

// Without her fan DEVOZIRE is drawn without line 19 and without every line
// her skin paints in colour 8: those must be exactly the fan's lines, all
// hanging from her front fist, and her near shin must be a line of its own.
TEST(FighterPoses, DevozireLosingHerFanHidesTheFanAndNothingElse) {
  ASSERT_EQ(Poses().poses.size(), 901u);
  constexpr int kFistF = 15, kKneeF = 19, kAnkleF = 20, kHiddenColour = 8;
  const FighterRow row = {1, "DEVOZIRE", 0, {}, 0, 0};
  const auto skins = RigPoses(row, {"skin"});
  ASSERT_EQ(skins.size(), 2u);
  for (int n : RigPoses(row, {"pose", "held", "skin"})) {
    const Pose& p = Poses().poses[n];
    SCOPED_TRACE("pose " + std::to_string(n) + " " + p.name);
    EXPECT_EQ(p.from[19] + p.to[19] + p.colour[19], 0) << "line 19 is drawn";
    int shins = 0, fan = 0;
    for (int j = 1; j <= p.lineCount; ++j) {
      shins += p.from[j] == kKneeF && p.to[j] == kAnkleF;
      bool hidden = false;
      for (int skin : skins) hidden = hidden || Poses().poses[skin].colour[j] == kHiddenColour;
      if (!hidden) continue;
      ++fan;
      // A rib from the fist, or the rim between two rib ends.
      const bool rib = p.from[j] == kFistF;
      const bool rim = p.from[j] > 28 && p.to[j] > 28;
      EXPECT_TRUE(rib || rim) << "line " << j << " is hidden with the fan";
    }
    EXPECT_EQ(shins, 1) << "her near shin";
    EXPECT_EQ(fan, 5) << "three ribs and two rims";
  }
  EXPECT_GT(Poses().poses[129].lineCount, 0) << "the fan drawn while it flies";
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
    // Letters and digits stand over 9 units tall at 0.06; the dot is small.
    if (n != 538) {
      EXPECT_GE((y2 - y1) * 0.06, 9.0);
    }
  }
}

// ---------------------------------------------------------------- stage scenery

// Every piece a stage places is one of the stage drawings of the pose file
// (not an empty number, a fighter's pose or a glyph), and no scenery number is
// left waiting for its drawing.
TEST(StageScenery, EveryPieceAStageDrawsIsADrawingWithLines) {
  const auto& poses = Poses().poses;
  ASSERT_EQ(poses.size(), 901u);
  auto map = PoseMap();
  for (int stage = 1; stage <= kRosterSize; ++stage) {
    const StageScenery scenery = SceneryOf(stage);
    EXPECT_GT(scenery.count, 0) << "stage " << stage;
    for (int i = 0; i < scenery.count; ++i) {
      const int n = scenery.items[i].pose;
      SCOPED_TRACE("stage " + std::to_string(stage) + ", pose " + std::to_string(n));
      ASSERT_TRUE(n >= 0 && n <= 900);
      EXPECT_EQ(map[n].kind, "drawing");
      EXPECT_EQ(map[n].owner, "stage");
      EXPECT_GT(poses[n].lineCount, 0);
    }
  }
  // The high-score page draws 440 over its rows.
  EXPECT_GT(poses[440].lineCount, 0);
  for (int n = 0; n <= 900; ++n)
    if (map[n].owner == "stage") { EXPECT_NE(map[n].kind, "reserved") << "pose " << n; }
}

// ---------------------------------------------------------------- palette

// The file replaces the built-in colours (all of them, as a complete file
// does): ours keeps the classic table, but for its bright blue (9), lighter
// so that the title and the texts drawn in it read on black.
TEST(Palette, Holds513TriplesStartingWithTheClassicTable) {
  auto v = ReadValues(kGame + "/pal.data");
  ASSERT_EQ(v.size(), 513u * 3u);
  static const int classic[38][3] = {
      {0, 0, 0},       {0, 0, 100},     {0, 100, 0},     {0, 100, 100},   {100, 0, 0},     {100, 0, 100},
      {100, 100, 0},   {150, 150, 150}, {60, 60, 60},    {120, 175, 255}, {0, 255, 0},     {0, 255, 255},
      {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255}, {255, 0, 100},   {134, 95, 160},
      {238, 83, 17},   {255, 155, 0},   {255, 234, 206}, {255, 230, 191}, {209, 198, 255}, {159, 136, 255},
      {175, 0, 255},   {102, 0, 151},   {226, 186, 255}, {206, 242, 0},   {218, 148, 148}, {0, 255, 147},
      {172, 196, 221}, {255, 231, 157}, {172, 196, 221}, {155, 245, 255}, {207, 123, 48},  {230, 185, 123},
      {146, 96, 29},   {0, 90, 255}};
  // Two entries are our own choice: the classic dark grey filled stage 8's
  // health bars and clock so dimly that they looked empty, so 8 is a slate
  // that stands out from black, and 7, the text over it in SHADOW's name, a
  // lighter grey to stay brighter than its outline.
  const int ours[][4] = {{7, 205, 205, 215}, {8, 130, 138, 165}};
  int expected[38][3];
  std::copy(&classic[0][0], &classic[0][0] + 38 * 3, &expected[0][0]);
  for (const auto& o : ours)
    for (int c = 0; c < 3; ++c) expected[o[0]][c] = o[1 + c];
  for (int i = 0; i < 38; ++i)
    for (int c = 0; c < 3; ++c) { EXPECT_EQ(std::stoi(v[i * 3 + c]), expected[i][c]) << "entry " << i; }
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
