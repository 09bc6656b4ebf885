// The palette file and the pose file: what they load and how they fail.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "draw_fixture.h"

namespace {

// Written in binary mode so the CR LF endings the generators put in reach the loader byte for
// byte.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// n colour triples; entry i gets (i % 256, (i * 7) % 256, 1), records CR LF.
std::string PaletteText(int n, int offset = 0) {
  std::ostringstream o;
  // With offset 3, entry 0 is (3, 3, 1) and entry 512 is (515 % 256, 3587 % 256, 1) = (3, 3, 1);
  // blue is 1 in every entry.
  for (int i = 0; i < n; ++i)
    o << ((i + offset) % 256) << "," << ((i * 7 + offset) % 256) << "," << 1 << "\r\n";
  return o.str();
}

// Each test gets its own fresh temporary directory; Load writes the text as pal.data there and
// loads it by full path.
class PaletteFileTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    dir = FreshTempDir("palette");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DrawTest::TearDown();
  }
  bool Load(const std::string& text, std::string& error) {
    WriteFile(dir / "pal.data", text);
    return LoadPaletteFile((dir / "pal.data").string(), error);
  }
  std::filesystem::path dir;
};

TEST_F(PaletteFileTest, EmptyFileKeepsTheBuiltInColours) {
  for (const char* text : {"", "\r\n\r\n", "   \n"}) {
    // Entry 3 is spoiled before each load, so the checks show that an empty or blank file puts the
    // built-in colours back rather than leaving the table as it was.
    palette[3] = PaletteEntry{9, 9, 9};
    std::string error;
    ASSERT_TRUE(Load(text, error)) << error;
    EXPECT_EQ(palette[0].red, 0);
    EXPECT_EQ(palette[8].green, 60);
    EXPECT_EQ(palette[3].blue, 100);
    EXPECT_EQ(palette[37].red, 0);
    EXPECT_EQ(palette[37].green, 90);
    EXPECT_EQ(palette[37].blue, 255);
    EXPECT_EQ(palette[38].red, 255);
    EXPECT_EQ(palette[512].green, 255);
  }
}

TEST_F(PaletteFileTest, CompleteFileReplacesEveryEntryAndALaterBlockWins) {
  std::string error;
  // 513 triples fill entries 0 to 512: entry 15 gets green 15 * 7 = 105, entry 512 gets green 3584
  // % 256 = 0.
  ASSERT_TRUE(Load(PaletteText(513), error)) << error;
  EXPECT_EQ(palette[0].red, 0);
  EXPECT_EQ(palette[0].blue, 1); // the built-in black is replaced too
  EXPECT_EQ(palette[15].green, 105);
  EXPECT_EQ(palette[512].red, 0);
  EXPECT_EQ(palette[512].green, (512 * 7) % 256);

  // Two whole blocks load without error; the second, offset by 3, overwrites every entry.
  ASSERT_TRUE(Load(PaletteText(513) + PaletteText(513, 3), error)) << error;
  EXPECT_EQ(palette[0].red, 3);
  EXPECT_EQ(palette[512].red, 3);
}

TEST_F(PaletteFileTest, LoadPaletteReadsPalDataInTheWorkingDirectory) {
  WriteFile(dir / "pal.data", PaletteText(513, 5));
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // LoadPalette takes no path, so the test moves into the temporary directory and moves back
  // before any assertion can return early from the test.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::string error;
  bool ok = LoadPalette(error);
  ASSERT_EQ(chdir(old), 0);
  ASSERT_TRUE(ok) << error;
  // Offset 5 gives entry 1 a red of 1 + 5 = 6.
  EXPECT_EQ(palette[1].red, 6);
}

TEST_F(PaletteFileTest, BrokenFilesFailNamingTheFileAndProblem) {
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"short", PaletteText(512), "ends too early"},
      {"second block short", PaletteText(513) + PaletteText(10), "ends too early"},
      {"ends inside a triple", PaletteText(512) + "1,2", "ends too early"},
      {"fraction", "12.5," + PaletteText(513).substr(2), "whole number"},
      {"word", "red" + PaletteText(513).substr(1), "'red'"},
      {"empty value", ",1,1\r\n" + PaletteText(512), "''"},
      {"too big", "70000" + PaletteText(513).substr(1), "out of range"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(c.text, error)) << c.name;
    EXPECT_NE(error.find("pal.data"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(LoadPaletteFile((dir / "missing.data").string(), error));
  EXPECT_NE(error.find("missing.data"), std::string::npos);
  EXPECT_NE(error.find("missing"), std::string::npos);
  // The error text is not checked here, only that loading a directory fails.
  EXPECT_FALSE(LoadPaletteFile(dir.string(), error)); // a directory is no file
}

// ---- Pose file ------------------------------------------------------------

// One pose in the file's layout: a quoted name, 41 points, 41 lines. Pose p
// has point j at (p + j, -j / 2) and line 1 from 1 to 2 in colour p % 38.
std::string PoseText(int p, int lines = 1) {
  std::ostringstream o;
  o << "\"POSE " << p << "\"\r\n";
  // Points are written as x,y pairs with a CR LF after every eighth pair; pose 37 gets point 40 at
  // x 77 and point 3 at y -1.5.
  for (int j = 0; j <= 40; ++j) o << (p + j) << "," << (-j / 2.0) << (j % 8 == 7 ? "\r\n" : ",");
  o << "\r\n";
  for (int j = 0; j <= 40; ++j) {
    if (j >= 1 && j <= lines) o << j << "," << (j + 1) << "," << (p % 38);
    else o << "0,0,0";
    o << (j % 8 == 7 || j == 40 ? "\r\n" : ",");
  }
  return o.str();
}

std::string PoseFile(int first, int count) {
  std::string text;
  // Numbers wrap at 901, so poses past 900 are named and filled as poses 0, 1 and so on; pose 700
  // alone gets 12 lines.
  for (int p = first; p < first + count; ++p) text += PoseText(p % 901, p == 700 ? 12 : 1);
  return text;
}

class PoseFileTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    dir = FreshTempDir("poses");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DrawTest::TearDown();
  }
  bool Load(const std::string& text, std::string& error) {
    WriteFile(dir / "fyr.data", text);
    return LoadPinmanData((dir / "fyr.data").string(), error);
  }
  std::filesystem::path dir;
};

TEST_F(PoseFileTest, LoadsAllPosesAndCountsTheirLines) {
  std::string error;
  ASSERT_TRUE(Load(PoseFile(0, 901), error)) << error;
  EXPECT_EQ(pinmanPose[0].poseName, "POSE 0");
  EXPECT_EQ(pinmanPose[900].poseName, "POSE 900");
  EXPECT_EQ(pinmanPose[37].pointX[40], 77);
  EXPECT_EQ(pinmanPose[37].pointY[3], -1.5);
  EXPECT_EQ(pinmanPose[37].lineFrom[1], 1);
  EXPECT_EQ(pinmanPose[37].lineTo[1], 2);
  EXPECT_EQ(pinmanPose[37].lineColour[1], 37);
  EXPECT_EQ(pinmanPose[37].lineCount, 1);
  EXPECT_EQ(pinmanPose[700].lineCount, 12);
  // Pose 0 has colour 0 on line 1 but its end points still count.
  EXPECT_EQ(pinmanPose[0].lineCount, 1);
}

TEST_F(PoseFileTest, DataAfterPose900StartsAgainAtPoseZero) {
  std::string error;
  // The second block (poses numbered 901.. in the text) overwrites the first.
  std::string text = PoseFile(0, 901);
  std::string second = PoseFile(0, 901);
  size_t at = second.find("\"POSE 0\"");
  // "\"POSE 0\"" is 8 characters, so only the name of the first pose of the second block changes.
  second.replace(at, 8, "\"AGAIN\"");
  ASSERT_TRUE(Load(text + second, error)) << error;
  EXPECT_EQ(pinmanPose[0].poseName, "AGAIN");
}

TEST_F(PoseFileTest, BrokenFilesFailAndLeaveTheTableAsItWas) {
  std::string error;
  ASSERT_TRUE(Load(PoseFile(0, 901), error)) << error;
  std::string bad = PoseFile(0, 901);
  // The 12 characters are the quoted name, CR LF and "5,", the first x of pose 5; an x is put
  // before that 5.
  bad.replace(bad.find("\"POSE 5\"\r\n5,"), 12, "\"POSE 5\"\r\nx5,");
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"empty", "", "empty"},
      {"short", PoseFile(0, 900), "ends too early (in pose 900"},
      {"cut inside a pose", PoseFile(0, 901).substr(0, 5000), "ends too early"},
      {"second block short", PoseFile(0, 904), "ends too early (in pose 3"},
      {"not a number", bad, "'x5'"},
      {"out of 16-bit range", PoseFile(0, 901).replace(PoseFile(0, 901).rfind("0,0,0"), 5, "0,0,99999"),
       "out of range"},
  };
  // The table was filled by the good load above, so pose 5 keeping its name and first x shows that
  // a failed load changes nothing.
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(c.text, error)) << c.name;
    EXPECT_NE(error.find("fyr.data"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(pinmanPose[5].poseName, "POSE 5") << c.name;
    EXPECT_EQ(pinmanPose[5].pointX[0], 5) << c.name;
  }
  EXPECT_FALSE(LoadPinmanData((dir / "nothing.data").string(), error));
  EXPECT_NE(error.find("nothing.data"), std::string::npos);
  EXPECT_NE(error.find("missing"), std::string::npos);
}

} // namespace
