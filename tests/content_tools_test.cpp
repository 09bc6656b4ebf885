// The content tools: the game directory's generated files come out of the
// readable sources byte for byte, and broken sources stop the build with the
// place of the fault instead of producing a half-made file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = KVO_GAME_DIR;
const fs::path kSource = KVO_SOURCE_DIR;
// The tool binaries are expected in a "tools" directory beside the game directory, so the build
// has to lay the two out as siblings.
const fs::path kTools = fs::path(KVO_GAME_DIR).parent_path() / "tools";

// The path in double quotes for the shell.
std::string Quote(const fs::path& path) {
  // The path is wrapped in double quotes so that a path containing spaces stays one word on the
  // shell command line.
  std::string q(1, '"');
  q.append(path.string());
  q.push_back('"');
  return q;
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps every byte as it is on disk, so the comparisons below check the generated
  // files byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ContentTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name go into the directory name, so parallel runs and different
    // tests never share a scratch directory.
    dir_ = fs::temp_directory_path() / ("kvo_content_tools_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Any directory left behind by an earlier run with the same name is cleared first, so leftover
    // outputs cannot satisfy a check.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a tool; returns its exit status, its error output in `errors`.
  int Run(const std::string& tool, const std::string& args, std::string& errors) {
    fs::path err = dir_ / "stderr.txt";
    std::string command = Quote(kTools / tool);
    // Only standard error is redirected, into a file in the scratch directory; standard output
    // still goes to the test log.
    command.append(" ").append(args).append(" 2> ").append(Quote(err));
    int status = std::system(command.c_str());
    errors = ReadFile(err);
    // A tool ended by a signal reports -1, so a crash also counts as a non-zero status in the
    // failure cases.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // any tool reads it; the quoted path is returned for use on the command line.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Quote(dir_ / name);
  }
  // The font comes first and the pose files follow in sorted order, because directory iteration
  // order is unspecified and the byte-for-byte comparison needs the same inputs in the same order
  // every run.
  std::string PoseSources() {
    std::string s = Quote(kSource / "assets" / "font.txt");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kSource / "assets" / "poses"))
      if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) s.append(" ").append(Quote(f));
    return s;
  }
  std::string Palette() { return Quote(kSource / "assets" / "palette.txt"); }

  fs::path dir_;
};

// Each generated artifact is rebuilt from source into the scratch directory and compared with the
// copy checked into the game directory.
TEST_F(ContentTools, RegeneratedFilesMatchTheGameDirectory) {
  std::string errors;
  ASSERT_EQ(Run("posec", "--palette " + Palette() + " --out " + Quote(dir_ / "fyr.data") + " " + PoseSources(),
                errors),
            0)
      << errors;
  EXPECT_TRUE(ReadFile(dir_ / "fyr.data") == ReadFile(kGame / "fyr.data")) << "fyr.data is stale or not reproducible";
  ASSERT_EQ(Run("palgen", Palette() + " " + Quote(dir_ / "pal.data"), errors), 0) << errors;
  EXPECT_TRUE(ReadFile(dir_ / "pal.data") == ReadFile(kGame / "pal.data"));
  // The sprite generator takes an output directory and writes the four bitmaps compared below into
  // it.
  ASSERT_EQ(Run("spritegen", Quote(dir_), errors), 0) << errors;
  for (const char* name : {"right.bmp", "left.bmp", "right_mask.bmp", "left_mask.bmp"})
    EXPECT_TRUE(ReadFile(dir_ / name) == ReadFile(kGame / "data" / "sprites" / name)) << name;
}

// A skeleton of one part, and a fighter on it owning poses 680..689: the
// smallest sources the cases below break.
const std::string kSkeleton = "skeleton body\npart 1 trunk hips chest\n";
// The paint line gives the one trunk part two colours, one for each colouring the fighter
// declares.
const std::string kFighterX = "fighter X skeleton body\nrange 680-689\npaint trunk = white white\n";

// Each broken source names its file and line, fails, and leaves no output.
TEST_F(ContentTools, PoseCompilerRejectsBrokenSources) {
  // The message is a substring searched for in standard error, and it carries the expected
  // ":line:" of the fault.
  struct Case {
    const char* what;
    std::string source;
    const char* message;
  };
  const std::string x = kSkeleton + kFighterX;  // lines 1..5; a pose on line 6 and on
  const Case cases[] = {
      {"unknown pose key", x + "pose a\n  hip 0 -100 ; wiggle 3\n", ":7: unknown key 'wiggle'"},
      {"pose number out of range", "drawing 901 \"BIG\"\n  line white 0,0 1,1\n", ":1: pose number 901 outside 0..900"},
      {"pose defined twice", "drawing 10 \"A\"\n  line white 0,0 1,1\ndrawing 10 \"B\"\n  line white 0,0 2,2\n",
       ":3: pose 10 already defined"},
      {"unknown colour", "drawing 10 \"A\"\n  line mauve_ish 0,0 1,1\n", ":2: unknown colour 'mauve_ish'"},
      {"too many lines", "glyph 500 A\n  0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 8,0 9,0 10,0 11,0 12,0 13,0 14,0 15,0 16,0 17,0 "
                         "18,0 19,0 20,0 21,0 22,0 23,0 24,0 25,0 26,0 27,0 28,0 29,0 30,0 31,0 32,0 33,0 34,0 35,0 "
                         "36,0 36,1 36,2 36,3 36,4 36,5\n",
       "too many"},
      {"a pose built from a missing pose", x + "pose a\n  from nowhere\n", ":6: 'nowhere' is not a pose of X"},
      {"a line to an unknown point", x + "line 2 hips elbowZ white white\npose a\n", ":6: line: unknown point"},
      {"a pinned number outside the fighter's ranges", x + "pose a 700\n", ":6: pose 700 lies outside X's ranges"},
      {"a number pinned twice", x + "pose a 681\npose b 681\n", ":7: pose 681 already defined at"},
      {"a pinned number a drawing holds", "drawing 682 \"A\"\n  line white 0,0 1,1\n" + x + "pose a 682\n",
       ":8: pose 682 already defined at"},
      {"a name used twice", x + "pose a\npose a\n", ":7: pose a already named at"},
      {"a range with no number left", kSkeleton + "fighter X skeleton body\nrange 680\npaint trunk = white white\n"
                                                  "pose a\npose b\n",
       ":7: pose b: no number left in X's ranges"},
      {"two fighters owning the same numbers", x + "fighter Y skeleton body\nrange 685-699\npaint trunk = red red\n",
       ":7: range 685-699 overlaps X's range 680-689"},
      {"a range outside the pose file", kSkeleton + "fighter X skeleton body\nrange 880-905\n",
       ":4: range: '880-905' is not a span of pose numbers 0..900"},
      {"a fighter without a range", kSkeleton + "fighter X skeleton body\npaint trunk = white white\npose a\n",
       ":3: fighter X: no range"},
      {"an unknown skeleton", "fighter X skeleton robot\nrange 680\n", ":1: fighter X: no skeleton named 'robot'"},
      {"a part left unpainted", kSkeleton + "fighter X skeleton body\nrange 680\npose a\n",
       ":3: fighter X: part trunk of skeleton body has no paint"},
      {"a paint for a part the skeleton lacks", x + "paint tail = red red\n", ":6: paint: skeleton body has no part 'tail'"},
      {"an own line over a skeleton part", x + "line 1 hips belly red red\n", ":6: line 1 is part trunk of skeleton body"},
      {"a loose end following no bone", x + "tail fan hips 20 0 fistZ\n",
       ":6: tail: 'fistZ' is not flow, spine, chest, neck, head, fistF or fistB"},
      {"a colour name taken twice", x + "colour gen_skin = cloth_red.1\n", ":6: colour: 'gen_skin' already names entry"},
      {"a colour name for an unknown colour", x + "colour x_robe = cloth_plaid.1\n", ":6: unknown colour 'cloth_plaid.1'"},
      {"a label too long for the pose file", x + "pose a \"X A LABEL FAR TOO LONG FOR THE POSE FILE\"\n",
       ":6: pose label 'X A LABEL FAR TOO LONG FOR THE POSE FILE' is longer than 31 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses the same output path, so it is deleted first; otherwise a file from an
    // earlier case could make the no-output check pass or fail wrongly.
    fs::path out = dir_ / "out.data";
    fs::remove(out);
    std::string errors;
    EXPECT_NE(Run("posec", "--palette " + Palette() + " --out " + Quote(out) + " " + Write("bad.txt", c.source),
                  errors),
              0);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(out)) << "a broken source still wrote a pose file";
  }
}

// Named poses take the numbers they pin, the others the lowest free numbers
// of their fighter's range in source order; the header names them all, and a
// skeleton may come from a later source than the fighter built on it.
TEST_F(ContentTools, PoseCompilerNumbersNamedPosesAndWritesTheirConstants) {
  // Tracing the numbering: the range is 680-683 and stand pins 681. kickHigh then takes the lowest
  // free number, 680; fall takes 682; and the skin pins 683, so every number in the range is used.
  const std::string fighter = "fighter X skeleton body\nrange 680-683\ncolour x_robe = cloth_red.1\n"
                              "paint trunk = x_robe white\n"
                              "pose stand 681\n  hip 0 -100\npose kickHigh\n  from stand\npose fall \"X FALLS DOWN\"\n"
                              "skin 683 1\n";
  std::string errors;
  fs::path out = dir_ / "out.data", header = dir_ / "poses_gen.h";
  // The skeleton file is passed after the fighter's file, which checks that a fighter may be built
  // on a skeleton defined in a later source.
  ASSERT_EQ(Run("posec", "--palette " + Palette() + " --out " + Quote(out) + " --header " + Quote(header) + " " +
                             Write("x.txt", fighter) + " " + Write("skeleton.txt", kSkeleton),
                errors),
            0)
      << errors;
  const std::string h = ReadFile(header);
  for (const char* constant : {"namespace x {", "constexpr int16_t kStand = 681;", "constexpr int16_t kKickHigh = 680;",
                               "constexpr int16_t kFall = 682;", "constexpr int16_t kSkin1 = 683;"})
    EXPECT_NE(h.find(constant), std::string::npos) << constant << " in\n" << h;
  // The labels land at those numbers (one pose a line).
  std::vector<std::string> lines, stand;
  std::istringstream data(ReadFile(out));
  for (std::string line; std::getline(data, line);) {
    // The first comma-separated field is the pose label, and the line index equals the pose number
    // because the file holds one pose per line starting at 0.
    lines.push_back(line.substr(0, line.find(',')));
    if (lines.size() == 682) {
      std::istringstream values(line);
      for (std::string v; std::getline(values, v, ',');) stand.push_back(v);
    }
  }
  // 901 lines cover pose numbers 0 through 900.
  ASSERT_EQ(lines.size(), 901u);
  EXPECT_EQ(lines[680], "\"X KICK HIGH\"");
  EXPECT_EQ(lines[681], "\"X STAND\"");
  EXPECT_EQ(lines[682], "\"X FALLS DOWN\"");
  EXPECT_EQ(lines[683], "\"X SKIN 1\"");
  EXPECT_EQ(lines[684], "\"\"");
  // Line 1 (the trunk) in the fighter's own colour name: cloth_red.1 is entry 101.
  ASSERT_EQ(stand.size(), 206u);
  EXPECT_EQ(stand[1 + 82 + 3 + 2], "101");
}

// Two fighters sharing one rig block: four colourings, each pair of skins
// recolouring the same poses. A line one colouring leaves out is stored with
// colour 0 in that colouring's skin (the fight skips it) but keeps a colour in
// every animation pose; a skin can be drawn from the other fighter's stance.
TEST_F(ContentTools, PoseCompilerGivesASharedRigFourColourings) {
  const std::string fighter =
      "fighter X skeleton body\nrange 680-689\n"
      "paint trunk = red blue green white\n"
      "tail hood hips 10 0\n"
      "line 2 chest hood none none yellow yellow\n"
      "pose stand 680\n  hip 0 -100\npose yStand 681 \"Y STAND\"\n  hip 0 -100 ; spine 150\n"
      "skin 682 1\nskin 683 3 yStand \"Y SKIN 1\"\n";
  std::string errors;
  fs::path out = dir_ / "out.data";
  ASSERT_EQ(Run("posec", "--palette " + Palette() + " --out " + Quote(out) + " " + Write("x.txt", fighter) + " " +
                             Write("skeleton.txt", kSkeleton),
                errors),
            0)
      << errors;
  // Each pose is split into all of its comma-separated values, keeping the label at index 0.
  std::vector<std::vector<std::string>> poses;
  std::istringstream data(ReadFile(out));
  for (std::string line; std::getline(data, line);) {
    poses.emplace_back();
    std::istringstream values(line);
    for (std::string v; std::getline(values, v, ',');) poses.back().push_back(v);
  }
  ASSERT_EQ(poses.size(), 901u);
  // Values: name, 41 points (x, y), then 41 lines (from, to, colour).
  auto colour = [&](int pose, int line) { return poses[pose][1 + 82 + 3 * line + 2]; };
  // This reads the value at 1 + 2*3, the x of point index 3, which is used to tell which stance a
  // skin was drawn from.
  auto chestX = [&](int pose) { return poses[pose][1 + 2 * 3]; };
  // The expected entries are kept as strings because the data file is compared as text.
  const std::string red = "12", blue = "9", green = "10", yellow = "14";
  EXPECT_EQ(colour(680, 1), red);
  EXPECT_EQ(colour(680, 2), yellow) << "a line colouring 1 leaves out still has a colour in the poses";
  EXPECT_EQ(colour(682, 1), red);
  EXPECT_EQ(colour(682, 2), "0") << "skin 1 hides the hood";
  EXPECT_EQ(colour(683, 1), green);
  EXPECT_EQ(colour(683, 2), yellow);
  // "skin 683 3 yStand" draws colouring 3 in yStand's stance, so its points match pose 681. Skin
  // 682 names no stance and differs from it.
  EXPECT_EQ(chestX(683), chestX(681)) << "skin 3 stands like Y";
  EXPECT_NE(chestX(682), chestX(681));
  EXPECT_EQ(poses[683][0], "\"Y SKIN 1\"") << "the second fighter's skin carries its own name";
  EXPECT_EQ(poses[682][0], "\"X SKIN 1\"");
  // A line left out of every colouring is a mistake, not a line.
  EXPECT_NE(Run("posec", "--palette " + Palette() + " --out " + Quote(out) + " " +
                             Write("bad.txt", kSkeleton + "fighter X skeleton body\nrange 680\n"
                                                          "paint trunk = none none none none\n"),
                errors),
            0);
  EXPECT_NE(errors.find("bad.txt:5: a line hidden in every colouring"), std::string::npos) << errors;
}

TEST_F(ContentTools, PaletteGeneratorRejectsBadEntries) {
  const std::pair<const char*, const char*> cases[] = {
      {"5 brightest 256 0 0\n", ":1: channel out of 0..255"},
      {"513 past_the_end 1 2 3\n", ":1: index out of range"},
      {"ramp 10 4 backwards 0 0 0 255 255 255\n", ":1: ramp out of range"},
      {"twelve red 255 0 0\n", ":1: unknown directive 'twelve'"},
  };
  for (auto [source, message] : cases) {
    SCOPED_TRACE(source);
    std::string errors;
    fs::path out = dir_ / "pal.data";
    fs::remove(out);
    // The palette generator takes the source file first and the output path second; a rejected
    // entry must leave no output file behind.
    EXPECT_NE(Run("palgen", Write("bad.txt", source) + " " + Quote(out), errors), 0);
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(out));
  }
}

} // namespace
