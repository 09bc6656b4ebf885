// Tests of duelrec: the statistics reader, the page figures, the drawing and
// the command-line modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "viewer/form.h"
#include "viewer/pages.h"
#include "viewer/stats_file.h"

namespace fs = std::filesystem;

namespace {

// Must equal the loader's messages exactly, since the tests compare whole message vectors.
const char* kLoading = "Loading duelrec.data ...";
const char* kLoaded = "Stats loaded OK.";
const char* kFailed = "Could not load duelrec but no worries, maybe it doesn't exist.";

class TempDir {
 public:
  // The process id and test name make the directory unique per test and run; remove_all first
  // clears anything left from an earlier run.
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("duelrec_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // Removes the directory and every file a test wrote into it.
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Binary mode writes "\r\n" and NUL bytes unchanged; returns the full path of the new file.
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream out(File(name), std::ios::binary);
    out << content;
    return File(name);
  }

 private:
  fs::path path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Record k (0-based) of a generated file: distinct numbers per cell.
std::string Record(int k) {
  // Each of the five fields is offset by a different thousand, so a value read back shows both its
  // record number and which table it landed in; timeFought of record k is k + 4000.
  return std::to_string(k) + "," + std::to_string(k + 1000) + "," + std::to_string(k + 2000) + "," +
         std::to_string(k + 3000) + "," + std::to_string(k + 4000);
}

// CR LF by default, like the files SmallFile builds.
std::string Records(int count, const char* lineEnd = "\r\n") {
  std::string out;
  for (int k = 0; k < count; ++k) out += Record(k) + lineEnd;
  return out;
}

// Zero-based record number of cell (i, j) in fighter-then-opponent order: with twelve fighters,
// (2, 3) is 12 + 2 = 14.
int CellIndex(int i, int j) { return (i - 1) * kRosterSize + (j - 1); }

// ---------------------------------------------------------------- numbers

TEST(StatNumber, AcceptsPlainDecimalWithOrWithoutLeadingZeroAndExponent) {
  // "1e-400" underflows and is accepted as zero; the sixteen-digit integer cannot be held exactly
  // and must round to the nearest double.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1e-7", 1e-7},         {".5", 0.5},       {"0.5", 0.5},   {"123456.789", 123456.789},
      {"0", 0},               {"-3", -3},        {"+2", 2},      {"5.", 5},
      {" 7 ", 7},             {"\t8\t", 8},      {"1E+3", 1000}, {"2.5e2", 250},
      {"-.25", -0.25},        {"1e-400", 0},     {"000012", 12}, {"9007199254740993", 9007199254740992.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    // Preset so a parse that reports success without storing a value fails the check.
    double value = -999;
    EXPECT_TRUE(ParseStatNumber(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StatNumber, RefusesWhatIsNotAPlainNumber) {
  // Includes "inf", "nan" and "0x10", which only the shape check keeps out, and "1e999", which
  // overflows.
  const char* cases[] = {"",    " ",    "abc", "1.2.3", "1e",  "e5",   "inf", "nan",  "0x10", "1,5",
                         "12abc", "1e999", "--1", ".",     "+",   "1 2",  "1e+", "1.5f", "\"3\"", "-inf"};
  for (const char* text : cases) {
    // A refused number must leave the output untouched.
    double value = 42;
    EXPECT_FALSE(ParseStatNumber(text, value)) << text;
    EXPECT_EQ(value, 42) << "value changed by " << text;
  }
}

// ---------------------------------------------------------------- loading

TEST(LoadDuelStats, ReadsEveryCellInFighterThenOpponentOrder) {
  TempDir dir;
  // 144 records are one full twelve-by-twelve table.
  std::string path = dir.Write("duelrec.data", Records(144));
  DuelStats stats;
  ClearDuelStats(stats);
  DuelStatsLoad load = LoadDuelStats(path, stats);
  EXPECT_TRUE(load.ok) << load.problem;
  EXPECT_EQ(load.records, 144);
  EXPECT_EQ(load.messages, (std::vector<std::string>{kLoading, kLoaded}));
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      int k = CellIndex(i, j);
      ASSERT_EQ(stats.hitsThrown[i][j], k) << i << "," << j;
      ASSERT_EQ(stats.hitsWon[i][j], k + 1000);
      ASSERT_EQ(stats.damageDealt[i][j], k + 2000);
      ASSERT_EQ(stats.damageTaken[i][j], k + 3000);
      ASSERT_EQ(stats.timeFought[i][j], k + 4000);
    }
  // Index 0 is never written by the loader.
  EXPECT_EQ(stats.timeFought[0][0], 0);
}

TEST(LoadDuelStats, TakesAwkwardNumbersAndMixedLineEnds) {
  TempDir dir;
  // The first two records cover a tiny exponent, a leading point, "-0", a trailing point and both
  // line ends.
  std::string content = "1e-7,.5,0.5,123456.789,2.5E+1\n";  // LF only
  content += "0,.25,-0,1E2,3.\r\n";
  // Odd k ends with LF, even k with CR LF.
  for (int k = 2; k < 143; ++k) content += Record(k) + ((k % 2) ? "\n" : "\r\n");
  // Record 143 is cell (12, 12), so its timeFought is 11 although no line end follows.
  content += "7,8,9,10,11";  // no line end after the last record
  std::string path = dir.Write("duelrec.data", content);
  DuelStats stats;
  ClearDuelStats(stats);
  DuelStatsLoad load = LoadDuelStats(path, stats);
  ASSERT_TRUE(load.ok) << load.problem;
  EXPECT_EQ(stats.hitsThrown[1][1], 1e-7);
  EXPECT_EQ(stats.hitsWon[1][1], 0.5);
  EXPECT_EQ(stats.damageDealt[1][1], 0.5);
  EXPECT_EQ(stats.damageTaken[1][1], 123456.789);
  EXPECT_EQ(stats.timeFought[1][1], 25);
  EXPECT_EQ(stats.hitsWon[1][2], 0.25);
  EXPECT_EQ(stats.damageTaken[1][2], 100);
  EXPECT_EQ(stats.timeFought[1][2], 3);
  // Record 142 is cell (12, 11), whose first field is 142.
  EXPECT_EQ(stats.hitsThrown[12][11], 142);
  EXPECT_EQ(stats.timeFought[12][12], 11);
}

TEST(LoadDuelStats, MissingFileLeavesZerosAndSaysSo) {
  TempDir dir;
  DuelStats stats;
  ClearDuelStats(stats);
  // A missing file must leave every byte of the cleared statistics as it was.
  DuelStatsLoad load = LoadDuelStats(dir.File("nothing.data"), stats);
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(load.records, 0);
  EXPECT_EQ(load.messages, (std::vector<std::string>{kLoading, kFailed}));
  DuelStats zero;
  ClearDuelStats(zero);
  EXPECT_EQ(std::memcmp(&stats, &zero, sizeof stats), 0);
}

// A damaged file is read as far as it goes: the records before the damage keep
// their values, everything after stays 0, and the failure message is printed.
TEST(LoadDuelStats, DamagedFilesAreReadAsFarAsTheyGo) {
  // Replaces record damagedIndex (zero-based) with a damaged line, so the problem names line
  // damagedIndex + 1.
  auto withLine = [](int damagedIndex, const std::string& damaged) {
    std::string out;
    for (int k = 0; k < 144; ++k) out += (k == damagedIndex ? damaged : Record(k)) + "\r\n";
    return out;
  };
  struct Case {
    const char* name;
    std::string content;
    int recordsRead;
    const char* problemMentions;
  } cases[] = {
      {"word instead of number", withLine(13, "1,2,abc,4,5"), 13, "line 14"},
      {"four numbers", withLine(40, "1,2,3,4"), 40, "line 41"},
      {"six numbers", withLine(40, "1,2,3,4,5,6"), 40, "line 41"},
      {"empty field", withLine(0, "1,,3,4,5"), 0, "line 1"},
      {"blank line inside", withLine(100, ""), 100, "line 101"},
      {"binary junk", withLine(5, std::string("1,2\0,3,4,5", 10)), 5, "line 6"},
      {"cut short", Records(20), 20, "ends after 20"},
      {"cut inside a record", Records(30) + "1,2,3", 30, "line 31"},
      {"far too long line", withLine(2, std::string(10000, '1')), 2, "too long"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir.Write("duelrec.data", c.content);
    DuelStats stats;
    ClearDuelStats(stats);
    DuelStatsLoad load = LoadDuelStats(path, stats);
    EXPECT_FALSE(load.ok) << c.name;
    EXPECT_EQ(load.records, c.recordsRead) << c.name;
    EXPECT_NE(load.problem.find(c.problemMentions), std::string::npos) << c.name << ": " << load.problem;
    EXPECT_EQ(load.messages, (std::vector<std::string>{kLoading, kFailed})) << c.name;
    // Maps record k back to its cell: k / 12 + 1 is the fighter, k % 12 + 1 the opponent.
    for (int k = 0; k < 144; ++k) {
      int i = k / 12 + 1, j = k % 12 + 1;
      // Records before the damage keep k + 4000; the damaged record and all after it stay 0.
      double expected = k < c.recordsRead ? k + 4000 : 0;
      ASSERT_EQ(stats.timeFought[i][j], expected) << c.name << " cell " << i << "," << j;
      if (k >= c.recordsRead) {
        ASSERT_EQ(stats.hitsThrown[i][j], 0) << c.name << " cell " << i << "," << j;
      }
    }
  }
}

TEST(LoadDuelStats, ReadsUntilTheEndOfTheFile) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;
    bool ok;
  } cases[] = {
      {"empty file", "", true},
      {"trailing blank lines", Records(144) + "\r\n\r\n  \n", true},
      {"byte order mark", "\xEF\xBB\xBF" + Records(144), true},
      {"two tables", Records(288), true},
      {"a table and a half", Records(150), false},
  };
  for (const Case& c : cases) {
    std::string path = dir.Write("duelrec.data", c.content);
    DuelStats stats;
    ClearDuelStats(stats);
    // A table and a half fails because the second pass runs out after six records; two whole
    // tables succeed.
    DuelStatsLoad load = LoadDuelStats(path, stats);
    EXPECT_EQ(load.ok, c.ok) << c.name << ": " << load.problem;
  }
  // A longer file is read again from cell (1, 1): the second table wins where
  // it got to.
  std::string path = dir.Write("duelrec.data", Records(150));
  DuelStats stats;
  ClearDuelStats(stats);
  LoadDuelStats(path, stats);
  // Records 144..149 of the second pass overwrite cells (1, 1)..(1, 6); cell (1, 7) keeps record 6
  // from the first pass and (12, 12) keeps record 143.
  EXPECT_EQ(stats.hitsThrown[1][1], 144);
  EXPECT_EQ(stats.hitsThrown[1][6], 149);
  EXPECT_EQ(stats.hitsThrown[1][7], 6);
  EXPECT_EQ(stats.hitsThrown[12][12], 143);
}

// ---------------------------------------------------------------- pages

// Fighter 1 met opponents 3 and 4; the damage against 5 has no time and so
// does not count; fighter 2 met everyone; fighter 12 never fought.
DuelStats SmallFixture() {
  DuelStats s;
  ClearDuelStats(s);
  s.damageDealt[1][3] = 120;  s.timeFought[1][3] = 10;  // 12 per second
  s.damageDealt[1][4] = 30;   s.timeFought[1][4] = 5;   // 6 per second
  // Zero time keeps this damage out of both damage pages.
  s.damageDealt[1][5] = 500;  s.timeFought[1][5] = 0;   // no time: left out
  s.hitsThrown[1][3] = 100;   s.hitsWon[1][3] = 29;
  for (int j = 1; j <= 12; ++j) {
    s.damageDealt[2][j] = 100.5;
    s.timeFought[2][j] = 123.45678;
    // Twelve opponents at 0.9 each make 10.8, and at 0.6 each 7.2.
    s.hitsThrown[2][j] = 0.9;  // 10.8 in all
    s.hitsWon[2][j] = 0.6;     // 7.2 in all
  }
  // Won with nothing thrown must give 0 percent.
  s.hitsWon[3][1] = 5;  // won without anything thrown
  return s;
}

TEST(Pages, DamagePerSecondIsAlwaysAnAverageOverTwelve) {
  PageView view = ComputePage(SmallFixture(), Page::DamagePerSecond);
  EXPECT_STREQ(view.title, "DAMAGE PER SECOND");
  const PageRow& row = view.rows[1];
  EXPECT_DOUBLE_EQ(row.value, (12.0 + 6.0) / 12);  // met only two opponents, still / 12
  EXPECT_DOUBLE_EQ(row.bars[0].length, 1.5 * 50);
  EXPECT_EQ(row.barCount, 1);
  EXPECT_EQ(row.bars[0].fill, 5);
  EXPECT_EQ(row.bars[0].outline, 13);
  EXPECT_EQ(row.textColour, 14);
  EXPECT_EQ(row.text, "1.5");
  EXPECT_EQ(view.rows[2].text, "0.8140");  // 100.5 / 123.45678 = 0.81405...
}

TEST(Pages, TotalDamageCountsOnlyOpponentsWithTime) {
  PageView view = ComputePage(SmallFixture(), Page::TotalDamage);
  EXPECT_STREQ(view.title, "TOTAL DAMAGE");
  // 120 + 30 = 150 with the 500 left out; the bar is 150 x 0.02 = 3.
  EXPECT_DOUBLE_EQ(view.rows[1].value, 150);
  EXPECT_DOUBLE_EQ(view.rows[1].bars[0].length, 3);
  EXPECT_EQ(view.rows[1].bars[0].fill, 1);
  EXPECT_EQ(view.rows[1].bars[0].outline, 9);
  EXPECT_EQ(view.rows[1].textColour, 14);
  EXPECT_EQ(view.rows[1].text, "150");
  // 12 x 100.5 = 1206, all opponents having time.
  EXPECT_DOUBLE_EQ(view.rows[2].value, 1206);
  EXPECT_EQ(view.rows[2].text, "1206");
}

TEST(Pages, TotalTimeSumsEveryOpponent) {
  PageView view = ComputePage(SmallFixture(), Page::TotalTime);
  EXPECT_STREQ(view.title, "TOTAL TIME");
  // 10 + 5 + 0 = 15; an opponent with zero time adds nothing.
  EXPECT_DOUBLE_EQ(view.rows[1].value, 15);
  EXPECT_DOUBLE_EQ(view.rows[2].value, 12 * 123.45678);
  EXPECT_DOUBLE_EQ(view.rows[2].bars[0].length, 12 * 123.45678 * 0.02);
  EXPECT_EQ(view.rows[2].bars[0].fill, 7);
  EXPECT_EQ(view.rows[2].bars[0].outline, 15);
  EXPECT_EQ(view.rows[2].textColour, 13);
  EXPECT_EQ(view.rows[2].text, "1481.481");  // 1481.48136, first 8 characters
}

TEST(Pages, HitsShowPercentBlanksAndCounts) {
  PageView view = ComputePage(SmallFixture(), Page::Hits);
  EXPECT_STREQ(view.title, "HITS WON / TOTAL HITS THROWN");
  const std::string blanks(31, ' ');
  const PageRow& row = view.rows[1];
  EXPECT_EQ(row.value, 29);  // 29 of 100 is 29 %, not 28
  EXPECT_EQ(row.text, "29%" + blanks + "(29/100)");
  // Thrown first as the longer green bar, won over it in red.
  ASSERT_EQ(row.barCount, 2);
  // Bars are the counts times 0.1: 100 thrown gives 10, 29 won gives 2.9.
  EXPECT_DOUBLE_EQ(row.bars[0].length, 10);
  EXPECT_EQ(row.bars[0].fill, 2);
  EXPECT_EQ(row.bars[0].outline, 10);
  EXPECT_DOUBLE_EQ(row.bars[1].length, 2.9);
  EXPECT_EQ(row.bars[1].fill, 4);
  EXPECT_EQ(row.bars[1].outline, 12);
  EXPECT_EQ(row.textColour, 14);
  // Whole parts of fractional counts: 7.2 of 10.8 is 66.6... %.
  EXPECT_EQ(view.rows[2].text, "66%" + blanks + "(7/10)");
  // Nothing thrown: 0 %, whatever was won.
  EXPECT_EQ(view.rows[3].value, 0);
  EXPECT_EQ(view.rows[3].text, "0%" + blanks + "(5/0)");
}

// Fighter 12 has only zeros, so every page shows 0 and bars of no length.
TEST(Pages, FighterWhoNeverFoughtShowsZeroEverywhere) {
  DuelStats stats = SmallFixture();
  for (Page page : {Page::DamagePerSecond, Page::TotalDamage, Page::Hits, Page::TotalTime}) {
    PageView view = ComputePage(stats, page);
    const PageRow& row = view.rows[12];
    EXPECT_EQ(row.value, 0);
    for (int b = 0; b < row.barCount; ++b) EXPECT_EQ(row.bars[b].length, 0);
    EXPECT_EQ(row.text, page == Page::Hits ? "0%" + std::string(31, ' ') + "(0/0)" : "0");
  }
}

TEST(Pages, NumberTexts) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {1e-7, "0.0000001"},
      {123456.789, "123456.789"},
      {0.1 + 0.2, "0.3"},  // fifteen significant digits, not the binary noise
      {-2.5, "-2.5"},
      {1e20, "100000000000000000000"},
      {2.0 / 3, "0.666666666666667"},
      {1234.5, "1234.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
  // The cut keeps the first characters, but never cuts into the whole part.
  EXPECT_EQ(CutNumberText("0.666666666666667", 6), "0.6666");
  EXPECT_EQ(CutNumberText("1234.5678", 6), "1234.5");
  EXPECT_EQ(CutNumberText("123456.5", 6), "123456");
  // The whole part is seven characters, longer than the cut, so it is kept whole.
  EXPECT_EQ(CutNumberText("1234567.25", 6), "1234567");
  EXPECT_EQ(CutNumberText("12345678.5", 8), "12345678");
}

TEST(Pages, HugeOrBrokenFiguresStayDrawable) {
  DuelStats s;
  ClearDuelStats(s);
  // The two 1e308 figures overflow to infinity when summed, and DecimalText prints "Inf".
  s.damageDealt[1][1] = 1e308;
  s.damageDealt[1][2] = 1e308;  // sums to infinity
  s.timeFought[1][1] = 1;
  s.timeFought[1][2] = 1;
  s.hitsThrown[1][1] = 1e-300;
  s.hitsWon[1][1] = 1e300;
  EXPECT_EQ(ComputePage(s, Page::TotalDamage).rows[1].text, "Inf");
  // 1e300 over 1e-300 overflows, and HitsPercent turns that into 0.
  EXPECT_EQ(ComputePage(s, Page::Hits).rows[1].value, 0);
}

// ---------------------------------------------------------------- table

TEST(StatsTable, ListsEveryFighterWithAllFigures) {
  // Thirteen lines: the header and twelve fighters. The DAMAGE/S column is widened by the
  // seventeen characters of 0.814050066752106.
  std::string table = StatsTable(SmallFixture());
  std::istringstream in(table);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "FIGHTER   DAMAGE/S           TOTAL_DAMAGE  HITS%  HITS_WON  HITS_THROWN  TOTAL_TIME");
  EXPECT_EQ(lines[1], "DEVOZIRE  1.5                150           29     29        100          15");
  EXPECT_EQ(lines[2], "DAZIDI    0.814050066752106  1206          66     7.2       10.8         1481.48136");
  EXPECT_EQ(lines[12], "SANOPEK   0                  0             0      0         0            0");
}

// ---------------------------------------------------------------- drawing

struct Pixel {
  int x, y;
  unsigned rgb;
};

// Reads the pixel as a 32-bit word from row y (pitch bytes per row) and converts it through the
// surface format to 0xRRGGBB.
unsigned PixelAt(const Form& form, int x, int y) {
  const SDL_Surface* s = form.surface;
  Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
}

class Drawing : public ::testing::Test {
 protected:
  // The drawing tests are skipped when the form cannot be opened, closing whatever it opened
  // first.
  void SetUp() override {
    std::string error;
    if (!OpenForm(form, "", kDefaultButtonFont, error)) {
      CloseForm(form);
      GTEST_SKIP() << "no font: " << error;
    }
  }
  void TearDown() override { CloseForm(form); }
  Form form;
};

TEST_F(Drawing, BarsHaveTheirLengthAndColours) {
  DuelStats stats = SmallFixture();
  form.page = static_cast<int>(Page::Hits);
  RenderForm(form, stats);
  int top = RowTop(1);  // 150: thrown 100 -> 10 px, won 29 -> 2.9 px
  // Green thrown bar from x 100 to 110, the red won bar over it to 103.
  EXPECT_EQ(PixelAt(form, 106, top + 28), 0x008000u);     // green fill
  EXPECT_EQ(PixelAt(form, 110, top + 28), 0x00FF00u);     // green outline, right edge
  EXPECT_EQ(PixelAt(form, 111, top + 28), 0x000000u);     // background beyond
  EXPECT_EQ(PixelAt(form, 102, top + 28), 0x800000u);     // red fill
  EXPECT_EQ(PixelAt(form, 103, top + 28), 0xFF0000u);     // red outline at 100 + 2.9
  EXPECT_EQ(PixelAt(form, 100, top + 30), 0xFF0000u);     // bottom edge at top + 30
  EXPECT_EQ(PixelAt(form, 105, top + 31), 0x000000u);
  // A fighter who never fought: a box of no length is a line at x 100.
  int none = RowTop(12);
  // The won bar of no length is drawn last, so its red outline covers the thrown bar's line at x
  // 100.
  EXPECT_EQ(PixelAt(form, 100, none + 15), 0xFF0000u);
  EXPECT_EQ(PixelAt(form, 101, none + 15), 0x000000u);

  form.page = static_cast<int>(Page::TotalTime);
  RenderForm(form, stats);
  int t = RowTop(2);  // 1481.48 s -> 29.6 px -> right edge at 130
  EXPECT_EQ(PixelAt(form, 129, t + 28), 0xC0C0C0u);
  EXPECT_EQ(PixelAt(form, 130, t + 28), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(form, 131, t + 28), 0x000000u);
}

TEST_F(Drawing, ButtonsAndTextAreWhereTheyBelong) {
  form.messages = {kLoading, kLoaded};
  // 0 is none of the four Page values.
  form.page = 0;
  DuelStats stats;
  ClearDuelStats(stats);
  RenderForm(form, stats);
  EXPECT_EQ(PixelAt(form, 239, 20), 0x000000u);
  for (int b = 1; b <= 4; ++b) {
    int x = kButtonPlaces[b].left, y = kButtonPlaces[b].top;
    EXPECT_EQ(PixelAt(form, x + 2, y + 12), 0xC0C0C0u) << b;  // button face
    // Both corners of each button map to its number; the points in the gaps below map to 0.
    EXPECT_EQ(ButtonAt(x, y), b);
    EXPECT_EQ(ButtonAt(x + kButtonWidth - 1, y + kButtonHeight - 1), b);
  }
  EXPECT_EQ(ButtonAt(239, 8), 0);
  EXPECT_EQ(ButtonAt(401, 20), 0);  // the gap between the columns
  EXPECT_EQ(ButtonAt(300, 33), 0);  // the gap between the rows
  // The messages are printed in white below the buttons.
  bool white = false;
  // Looks for any white pixel in the band x 20..199, y 110..149.
  for (int y = 110; y < 150 && !white; ++y)
    for (int x = 20; x < 200 && !white; ++x) white = PixelAt(form, x, y) == 0xFFFFFFu;
  EXPECT_TRUE(white);
}

// ---------------------------------------------------------------- program

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Builds a shell command: the environment prefix, the quoted program from the DUELREC_EXE macro,
// and both output streams redirected into the test directory. The status is std::system's raw wait
// status, which is why the timeout check shifts it by eight.
RunResult RunDuelrec(const TempDir& dir, const std::string& arguments, const std::string& environment = "") {
  std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
  std::string command = environment + " \"" DUELREC_EXE "\" " + arguments + " >\"" + out + "\" 2>\"" + err + "\"";
  int status = std::system(command.c_str());
  return {status, ReadAll(out), ReadAll(err)};
}

// A full table of 144 CR LF records in which only cells (1, 3) and (1, 4) are not zero.
std::string SmallFile() {
  // Fighter 1 met opponents 3 and 4; everyone else has zeros.
  std::string out;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      if (i == 1 && j == 3) {
        out += "100,29,120,80,10\r\n";
      } else if (i == 1 && j == 4) {
        out += "10,5,30,.5,5\r\n";
      } else {
        out += "0,0,0,0,0\r\n";
      }
    }
  return out;
}

TEST(Program, TextPrintsTheTableAndTheLoadMessages) {
  TempDir dir;
  std::string data = dir.Write("stats.data", SmallFile());
  RunResult r = RunDuelrec(dir, "--text --file \"" + data + "\"");
  EXPECT_EQ(r.status, 0);
  std::string zero = "0                  0             0      0         0            0\n";
  // Won 29 + 5 = 34 of 110 thrown is 30.9, truncated to 30; damage per second (12 + 6) / 12 = 1.5,
  // total damage 150, total time 15. DAMAGE/S is only eight wide because every figure here is
  // short.
  std::string expected =
      "FIGHTER   DAMAGE/S  TOTAL_DAMAGE  HITS%  HITS_WON  HITS_THROWN  TOTAL_TIME\n"
      "DEVOZIRE  1.5       150           30     34        110          15\n";
  std::string table = r.out;
  ASSERT_GE(table.size(), expected.size());
  EXPECT_EQ(table.substr(0, expected.size()), expected);
  EXPECT_NE(table.find("SANOPEK   0         0             0      0         0            0\n"), std::string::npos);
  EXPECT_EQ(r.err, std::string(kLoading) + "\n" + kLoaded + "\n");

  // A missing file must give a nonzero status and a standard error that starts with the loading
  // and failure messages, and the table is still printed with zeros.
  RunResult missing = RunDuelrec(dir, "--text --file \"" + dir.File("none.data") + "\"");
  EXPECT_NE(missing.status, 0) << "a file that could not be read is no success";
  EXPECT_EQ(missing.err.rfind(std::string(kLoading) + "\n" + kFailed + "\n", 0), 0u) << missing.err;
  EXPECT_NE(missing.out.find("DEVOZIRE  0 "), std::string::npos);
}

TEST(Program, PngNeedsNoDisplayAndLeavesTheFileAlone) {
  TempDir dir;
  std::string data = dir.Write("duelrec.data", SmallFile());
  // Pages 0 to 4 are rendered with every display variable unset by env -u.
  for (int page = 0; page <= 4; ++page) {
    std::string png = dir.File("page" + std::to_string(page) + ".png");
    RunResult r = RunDuelrec(dir, "--file \"" + data + "\" --png \"" + png + "\" --page " + std::to_string(page),
                      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = ReadAll(png);
    ASSERT_GT(bytes.size(), 33u);
    // A PNG starts with a signature whose bytes 1 to 3 are "PNG"; the IHDR chunk then holds width
    // and height as big-endian words at offsets 16 and 20.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
      return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) |
             (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
             (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), unsigned(kFormWidth));
    EXPECT_EQ(be32(20), unsigned(kFormHeight));
  }
  // Rendering must leave the statistics file byte for byte as it was.
  EXPECT_EQ(ReadAll(data), SmallFile());
}

// Files no statistics file looks like are refused at once with the reason and
// status 1, in every mode; an empty file is no statistics yet, which is fine.
TEST(Program, HostileFilesAreRefusedAtOnceAndAnEmptyFileIsNoStatisticsYet) {
  TempDir dir;
  fs::create_directories(dir.File("folder"));
  // Ten MiB on one line must be refused as too long, and so must ten MiB of blanks, which the
  // loader stops skipping after one line's worth.
  dir.Write("one-line.data", std::string(10 << 20, '7'));
  dir.Write("blanks.data", std::string(10 << 20, ' '));
  dir.Write("big.data", "");
  // One byte over the 64 MiB limit, written as a sparse file.
  fs::resize_file(dir.File("big.data"), (64LL << 20) + 1);  // sparse: takes no room
  dir.Write("empty.data", "");
  dir.Write("blank.data", "\r\n  \r\n");
  struct Case {
    std::string file;
    const char* reason;  // in the messages on standard error; nullptr: read fine
    const char* message;
  } cases[] = {
      {"/dev/zero", "is not a regular file", kFailed},
      {dir.File("folder"), "is a directory", kFailed},
      {dir.File("one-line.data"), "line 1 is too long", kFailed},
      {dir.File("blanks.data"), "line 1 is too long", kFailed},
      {dir.File("big.data"), "more than the 67108864", kFailed},
      {dir.File("none.data"), "No such file or directory", kFailed},
      {dir.File("empty.data"), nullptr, "No statistics yet."},
      {dir.File("blank.data"), nullptr, "No statistics yet."},
  };
  for (const Case& c : cases) {
    // Every file is tried both in text mode and in PNG mode.
    for (const std::string mode : {std::string("--text"), "--png " + dir.File("p.png") + " --page 0"}) {
      // timeout 20 ends a run that hangs, and its exit status 124 fails the check below.
      RunResult r = RunDuelrec(dir, mode + " --file \"" + c.file + "\"", "timeout 20");
      // Success is expected exactly when no reason is given.
      EXPECT_EQ(r.status == 0, c.reason == nullptr) << c.file << " " << mode << ": " << r.err;
      EXPECT_NE(r.status >> 8, 124) << c.file << " " << mode << " took too long";
      if (c.reason) EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.file << " " << mode << ": " << r.err;
      if (mode == "--text") {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
        // None of these files may report "Stats loaded OK.".
        EXPECT_EQ(r.err.find(kLoaded), std::string::npos) << c.file;
      }
    }
  }
}

TEST(Program, BadArgumentsAreRefused) {
  TempDir dir;
  // Each of these argument lists must fail and print the usage text on standard error.
  const char* cases[] = {"--page 5 --png x.png", "--page 1", "--png", "--bogus", "--text --png x.png", "--page x --png y"};
  for (const char* args : cases) {
    RunResult r = RunDuelrec(dir, args);
    EXPECT_NE(r.status, 0) << args;
    EXPECT_NE(r.err.find("usage: duelrec"), std::string::npos) << args;
  }
  // --help succeeds and prints the usage on standard output.
  RunResult help = RunDuelrec(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--png PATH"), std::string::npos);
}

}  // namespace
