// The fight statistics: counting, the duelrec.data format, loading and safe
// saving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/trace.h"
#include "game/datafile.h"
#include "game/duelstats.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Splits the text at each CR LF, so a bare LF stays inside a line. Text after the last CR LF is
// not returned as a line and fails the check below. Example: "a\r\nb\r\n" gives {"a", "b"} and
// leaves start at 6, the text's size.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // start reaches the text's size only when nothing follows the final CR LF, so an unterminated
  // last line is reported here.
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// Compares the raw bytes, so a round trip must give back the exact same double, down to the sign
// of zero, and not just a value that compares equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each test gets its own temporary directory holding the stats file and a trace file, and starts
// and ends with cleared tables.
class DuelStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the name must sit in a writable array; the
    // rewritten name becomes the directory.
    char pattern[] = "/tmp/kvo_duelstats_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "duelrec.data").string();
    std::string error;
    // The trace is opened before any load or save because their failure messages are read back
    // from the trace's events by TakeEvents.
    ASSERT_TRUE(TraceOpen((dir_ / "trace.jsonl").string(), error)) << error;
    ClearDuelStats();
  }
  void TearDown() override {
    TraceClose();
    // Resets the injected write fault so that a test which sets it cannot make a later test's
    // saves fail.
    dataFileFaultForTests = 0;
    ClearDuelStats();
    fs::remove_all(dir_);
  }
  // Builds frame 1's trace text, writes the frame, and returns only the part from the events key
  // onward, where tests count the logged messages.
  std::string TakeEvents() {
    std::string frame = TraceBuildFrame(1, 0);
    TraceWriteFrame(1, 0);
    return frame.substr(frame.find("\"events\":"));
  }
  // Binary mode writes the text byte for byte, so CR LF and bare LF line ends reach the loader
  // exactly as given.
  void Load(const std::string& text) {
    std::ofstream(file_, std::ios::binary) << text;
    LoadDuelStats(file_.c_str());
  }
  fs::path dir_;
  std::string file_;
};

// A save asked for inside a game step is the step's errand: the file is
// written when the frame's events are played, with the tables as they stood
// at the call, and a dropped event list (a sync test's re-step) writes nothing.
TEST_F(DuelStatsTest, ASaveInsideAStepIsWrittenWithTheFramesEvents) {
  // Runs the same step twice: once with its events played and once with them dropped.
  for (bool played : {true, false}) {
    SCOPED_TRACE(played ? "played" : "dropped");
    fs::remove(file_);
    // This is the value the table holds at the moment of the save call.
    duelStats.hitsThrown[3][4] = 5;
    BeginFrameEvents();
    EXPECT_TRUE(SaveDuelStats(file_.c_str()));
    duelStats.hitsThrown[3][4] = 6;  // later in the same step
    EndFrameEvents();
    EXPECT_FALSE(fs::exists(file_)) << "written inside the step";
    if (played) PlayFrameEvents();
    else DropFrameEvents();
    // Only playing the events writes the file. A dropped step leaves no file, because the loop
    // removed it first.
    ASSERT_EQ(fs::exists(file_), played);
    // The pair (3, 4) is line (3 - 1) x 12 + (4 - 1) = 27. Reading 5 rather than the later 6 shows
    // that the tables were taken at the call.
    if (played) EXPECT_EQ(Lines(ReadFile(file_))[2 * 12 + 3], "5,0,0,0,0");
  }
}

// Twelve by twelve pairs give 144 lines, one for each pair, each holding that pair's value from
// the five tables.
TEST_F(DuelStatsTest, AFreshTableIs144LinesOfFiveZeros) {
  ASSERT_TRUE(SaveDuelStats(file_.c_str()));
  std::vector<std::string> lines = Lines(ReadFile(file_));
  ASSERT_EQ(lines.size(), 144u);
  for (const std::string& line : lines) { EXPECT_EQ(line, "0,0,0,0,0"); }
}

TEST_F(DuelStatsTest, LinesRunOpponentInsideFighterWithTheFiveTablesInOrder) {
  duelStats.hitsThrown[1][2] = 7;
  duelStats.hitsWon[2][1] = 3;
  duelStats.damageDealt[2][1] = 42.5;
  duelStats.damageTaken[2][1] = 0.25;
  duelStats.timeFought[12][12] = 1e-7;
  duelStats.timeFought[12][11] = 1e21;
  ASSERT_TRUE(SaveDuelStats(file_.c_str()));
  std::vector<std::string> lines = Lines(ReadFile(file_));
  ASSERT_EQ(lines.size(), 144u);
  EXPECT_EQ(lines[1], "7,0,0,0,0");          // (1, 2)
  EXPECT_EQ(lines[12], "0,3,42.5,0.25,0");   // (2, 1)
  EXPECT_EQ(lines[143], "0,0,0,0,0.0000001");  // (12, 12): plain decimal, no exponent
  // 1e21 is also written out in full digits, with no exponent.
  EXPECT_EQ(lines[142], "0,0,0,0,1000000000000000000000");
}

TEST_F(DuelStatsTest, SavedFiguresReadBackUnchanged) {
  // The figures include values without a short decimal form, the largest finite double, a
  // subnormal and the smallest subnormal. The modulo cycles through them over all 720 cells.
  const double awkward[] = {1e-7, 1.0 / 3, 123456.789, 0.1 + 0.2, 2.5e-300, 1.7976931348623157e308,
                            4.9406564584124654e-324, 12, 0};
  const int n = static_cast<int>(std::size(awkward));
  int k = 0;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      // k moves on once per table, so neighbouring cells and tables get different figures.
      // Dividing by 7 and adding i produce further values that need every digit to survive the
      // round trip.
      duelStats.hitsThrown[i][j] = awkward[k++ % n];
      duelStats.hitsWon[i][j] = awkward[k++ % n];
      duelStats.damageDealt[i][j] = awkward[k++ % n] / 7;
      duelStats.damageTaken[i][j] = awkward[k++ % n];
      duelStats.timeFought[i][j] = awkward[k++ % n] + i;
    }
  // The copy is taken before the save, because ClearDuelStats zeroes the live tables.
  const DuelStats saved = duelStats;
  ASSERT_TRUE(SaveDuelStats(file_.c_str()));
  ClearDuelStats();
  LoadDuelStats(file_.c_str());
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      EXPECT_TRUE(SameBits(duelStats.hitsThrown[i][j], saved.hitsThrown[i][j])) << i << "," << j;
      EXPECT_TRUE(SameBits(duelStats.hitsWon[i][j], saved.hitsWon[i][j])) << i << "," << j;
      EXPECT_TRUE(SameBits(duelStats.damageDealt[i][j], saved.damageDealt[i][j])) << i << "," << j;
      EXPECT_TRUE(SameBits(duelStats.damageTaken[i][j], saved.damageTaken[i][j])) << i << "," << j;
      EXPECT_TRUE(SameBits(duelStats.timeFought[i][j], saved.timeFought[i][j])) << i << "," << j;
    }
  // A clean round trip logs no failure to load or save.
  EXPECT_EQ(Count(TakeEvents(), "Could not"), 0);
}

TEST_F(DuelStatsTest, ReaderTakesNumbersWithOrWithoutLeadingZeroAndExponent) {
  // Five forms of 0.5, one per table: with and without a leading zero, with a lower or upper case
  // exponent, and with blanks around the value.
  std::string text = "0.5,.5,5e-1,5E-1, 0.05e1 \r\n";
  for (int cell = 2; cell <= 144; ++cell) text += "1,2,3,4,5\n";  // LF alone also ends a line
  Load(text);
  EXPECT_EQ(duelStats.hitsThrown[1][1], 0.5);
  EXPECT_EQ(duelStats.hitsWon[1][1], 0.5);
  EXPECT_EQ(duelStats.damageDealt[1][1], 0.5);
  EXPECT_EQ(duelStats.damageTaken[1][1], 0.5);
  EXPECT_EQ(duelStats.timeFought[1][1], 0.5);
  // Cell (12, 12) comes from a line ended by LF alone, so a 5 there shows that all 144 lines were
  // read.
  EXPECT_EQ(duelStats.timeFought[12][12], 5);
  EXPECT_EQ(Count(TakeEvents(), "Could not load"), 0);
}

TEST_F(DuelStatsTest, ADamagedFileIsReadAsFarAsItGoes) {
  std::string text;
  // Ten good lines fill (1, 1) to (1, 10). Each has its own timeFought, so the last cell read can
  // be told apart.
  for (int cell = 1; cell <= 10; ++cell) text += "1,1,1,1," + std::to_string(cell) + "\r\n";
  // The eleventh line is bad only in its third field, yet the check below shows that even its
  // readable first field is not kept. Reading stops there and logs one failure.
  text += "1,2,oops,4,5\r\n";
  text += "9,9,9,9,9\r\n";
  Load(text);
  EXPECT_EQ(duelStats.timeFought[1][10], 10);
  EXPECT_EQ(duelStats.hitsThrown[1][11], 0) << "the damaged cell stays 0";
  EXPECT_EQ(duelStats.hitsThrown[1][12], 0) << "nothing after the damage is read";
  EXPECT_EQ(Count(TakeEvents(), "Could not load duelrec but no worries, maybe it doesn't exist."), 1);

  // A file that ends early.
  ClearDuelStats();
  // The second line has only three fields, so (1, 2) stays 0 while (1, 1) keeps its 4.
  Load("4,4,4,4,4\r\n4,4,4\r\n");
  EXPECT_EQ(duelStats.hitsThrown[1][1], 4);
  EXPECT_EQ(duelStats.hitsThrown[1][2], 0);
  EXPECT_EQ(Count(TakeEvents(), "Could not load duelrec"), 1);
}

// A 145th line wraps round to cell (1, 1) and overwrites it with 8, while (1, 2) keeps the 1 from
// the first pass.
TEST_F(DuelStatsTest, ALongerFileIsReadAgainFromTheFirstCell) {
  std::string text;
  for (int cell = 1; cell <= 144; ++cell) text += "1,1,1,1,1\r\n";
  text += "8,8,8,8,8\r\n";
  Load(text);
  EXPECT_EQ(duelStats.hitsThrown[1][1], 8);
  EXPECT_EQ(duelStats.hitsThrown[1][2], 1);
}

// A path that does not exist logs the load failure once and leaves the tables as they stood.
TEST_F(DuelStatsTest, AMissingFileLeavesZeros) {
  duelStats.hitsWon[3][3] = 0;
  LoadDuelStats((dir_ / "none.data").c_str());
  EXPECT_EQ(duelStats.hitsWon[3][3], 0);
  EXPECT_EQ(Count(TakeEvents(), "Could not load duelrec"), 1);
}

TEST_F(DuelStatsTest, AFailedOrInterruptedSaveLeavesThePreviousFile) {
  duelStats.hitsThrown[5][6] = 11;
  ASSERT_TRUE(SaveDuelStats(file_.c_str()));
  const std::string before = ReadFile(file_);
  duelStats.hitsThrown[5][6] = 12;

  const std::string temp = file_ + ".tmp." + std::to_string(getpid());  // this process's temporary file
  fs::create_directories(temp + "/blocked");  // the temporary file cannot be made
  // The blocked save returns false and leaves the previous file unchanged byte for byte. It logs
  // one message, and the 12 in memory is kept.
  EXPECT_FALSE(SaveDuelStats(file_.c_str()));
  EXPECT_EQ(ReadFile(file_), before);
  EXPECT_EQ(Count(TakeEvents(), "Could not save duelrec - this isn't a good thing!"), 1);
  EXPECT_EQ(duelStats.hitsThrown[5][6], 12) << "the figures in memory stay";
  // The blocking directory must be removed before the next save can create its temporary file.
  fs::remove_all(temp);

  dataFileFaultForTests = 1;  // the program dies half way through the write
  EXPECT_FALSE(SaveDuelStats(file_.c_str()));
  EXPECT_EQ(ReadFile(file_), before);
  ClearDuelStats();
  // Reloading gives back the 11 from the first save, so the interrupted write left the old file in
  // place.
  LoadDuelStats(file_.c_str());
  EXPECT_EQ(duelStats.hitsThrown[5][6], 11);

  // A target that cannot be replaced (a directory) fails the same way.
  fs::path other = dir_ / "stats";
  fs::create_directories(other / "inside");
  // Saving onto a path that is a directory fails and leaves the directory's contents alone.
  EXPECT_FALSE(SaveDuelStats(other.c_str()));
  EXPECT_TRUE(fs::is_directory(other / "inside"));
  EXPECT_FALSE(fs::exists(other.string() + ".tmp." + std::to_string(getpid()))) << "no temporary file is left behind";
}

// One hit's inputs, and the figures expected in the tables after counting it.
struct HitCase {
  bool attackerComputer, defenderComputer, blocked;
  double thrown, won, dealt, taken;
};

// With a damage of 20 for each hit: thrown, won and dealt go to [attacker][defender], and only
// when the attacker is a computer side. Taken goes to [defender][attacker], and only when the
// defender is one. A blocked hit counts only as thrown, even against a computer defender.
TEST_F(DuelStatsTest, OnlyComputerSidesCount) {
  const HitCase cases[] = {
      {true, true, false, 1, 1, 20, 20},
      {true, false, false, 1, 1, 20, 0},   // a computer opponent fighting a human
      {false, true, false, 0, 0, 0, 20},   // the human's hit is taken by the computer side
      {false, false, false, 0, 0, 0, 0},
      {true, true, true, 1, 0, 0, 0},      // blocked: thrown only
  };
  for (const HitCase& c : cases) {
    ClearDuelStats();
    CountDuelHit(4, 9, c.attackerComputer, c.defenderComputer, c.blocked, 20);
    EXPECT_EQ(duelStats.hitsThrown[4][9], c.thrown);
    EXPECT_EQ(duelStats.hitsWon[4][9], c.won);
    EXPECT_EQ(duelStats.damageDealt[4][9], c.dealt);
    EXPECT_EQ(duelStats.damageTaken[9][4], c.taken) << "taken is counted for the defender against the attacker";
    EXPECT_EQ(duelStats.damageTaken[4][9], 0);
  }
  // Mirror matches count on the diagonal; numbers outside the roster are ignored.
  ClearDuelStats();
  // In a mirror match, one hit of 5 lands on the diagonal as both thrown[7][7] and taken[7][7].
  CountDuelHit(7, 7, true, true, false, 5);
  // These calls use fighter numbers outside 1 to 12. Only thrown[0][7] is checked to stay
  // unchanged.
  CountDuelHit(0, 7, true, true, false, 5);
  CountDuelHit(7, 13, true, true, false, 5);
  CountDuelTime(7, 7, 0.016);
  CountDuelTime(-1, 7, 1);
  EXPECT_EQ(duelStats.hitsThrown[7][7], 1);
  EXPECT_EQ(duelStats.damageTaken[7][7], 5);
  EXPECT_EQ(duelStats.timeFought[7][7], 0.016);
  EXPECT_EQ(duelStats.hitsThrown[0][7], 0);
}

} // namespace
