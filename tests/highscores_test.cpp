// The high-score table: offers, the file format, loading and safe saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/trace.h"
#include "game/datafile.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kDefaultFile =
    "\"AAA\",50000,8,8\r\n\"BBB\",20000,7,8\r\n\"CCC\",10000,6,8\r\n\"DDD\",8000,5,8\r\n\"EEE\",6000,4,8\r\n"
    "\"FFF\",5000,3,8\r\n\"GGG\",4000,2,8\r\n\"HHH\",3000,1,8\r\n\"III\",2000,1,8\r\n\"JJJ\",1000,1,8\r\n";

// prefix followed by the number (built by appending: GCC 12 warns wrongly
// about "text" + std::to_string(...)).
std::string Numbered(const char* prefix, int number) {
  std::string text = prefix;
  text += std::to_string(number);
  return text;
}

class HighScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvo_highscores_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "fyr.highscores").string();
    std::string error;
    ASSERT_TRUE(TraceOpen((dir_ / "trace.jsonl").string(), error)) << error;
    ResetGameState();
  }
  void TearDown() override {
    TraceClose();
    dataFileFaultForTests = 0;
    ResetGameState();
    fs::remove_all(dir_);
  }
  std::string TakeEvents() {
    std::string frame = TraceBuildFrame(1, 0);
    TraceWriteFrame(1, 0);
    return frame.substr(frame.find("\"events\":"));
  }
  // A side at its game-over display with this name and score.
  void Offer(int side, const char* name, double score, int16_t fighterId = 3) {
    game.side[side].entryName = name;
    game.side[side].finalScore = score;
    ::fighter[side].score = static_cast<int32_t>(score);
    game.side[side].finalFighter = fighterId;
    InsertHighScore(side, file_.c_str());
  }
  void Load(const std::string& text) {
    std::ofstream(file_, std::ios::binary) << text;
    LoadHighScores(file_.c_str());
  }
  fs::path dir_;
  std::string file_;
};

TEST_F(HighScoreTest, DefaultTableWritesInTheFileFormat) {
  ASSERT_TRUE(SaveHighScores(file_.c_str()));
  EXPECT_EQ(ReadFile(file_), kDefaultFile);
  std::string events = TakeEvents();
  EXPECT_LT(events.find("Saving highscores..."), events.find("Highscores saved."));
}

struct OfferCase {
  const char* name;
  double score;
  int row;              // where it lands, 0 = not entered
  const char* stored;   // the name in the table
};

TEST_F(HighScoreTest, OffersEnterOnlyAboveALowerScore) {
  const OfferCase cases[] = {
      {"ZZZ", 1000, 0, ""},       // equal to the lowest row: not entered
      {"ZZZ", 1001, 10, "ZZZ"},   // one point more: row 10
      {"ZZZ", 999999, 1, "ZZZ"},
      {"ZZZ", 20000, 3, "ZZZ"},   // a tie goes below the existing equal score
      {"K?", 5500, 6, "K"},       // one letter and the end mark
      {"KLM?", 5500, 6, "KLM"},
      {"?", 5500, 6, ""},         // "?" alone: stored empty, but it enters
      {"", 900000, 0, ""},        // an empty name never enters
      {"A B", 4000.5, 7, "A B"},  // fractions and blanks are kept
  };
  for (const OfferCase& c : cases) {
    ResetGameState();
    Offer(1, c.name, c.score);
    if (c.row == 0) {
      for (int r = 1; r <= 10; ++r) { EXPECT_NE(highScores[r].name, "ZZZ"); }
      EXPECT_EQ(highScores[10].name, "JJJ") << c.name << " " << c.score;
      EXPECT_EQ(game.side[1].finalScore, c.score) << "a side that did not enter keeps its score";
      continue;
    }
    EXPECT_EQ(highScores[c.row].name, c.stored) << c.name << " " << c.score;
    EXPECT_EQ(highScores[c.row].score, c.score) << c.name;
    EXPECT_EQ(highScores[c.row].fighter, 3);
    for (int r = 1; r <= 10; ++r) { EXPECT_NE(highScores[r].name, "JJJ") << "the old row 10 is dropped"; }
    for (int r = 1; r < 10; ++r) { EXPECT_GE(highScores[r].score, highScores[r + 1].score); }
    // The same game is never entered twice.
    EXPECT_EQ(fighter[1].score, 0);
    EXPECT_EQ(game.side[1].finalScore, 0);
    EXPECT_EQ(game.side[1].entryName, "");
  }
}

TEST_F(HighScoreTest, EqualScoresOfTwoPlayersKeepTheOrderOfTheirOffers) {
  Offer(2, "TWO", 7000);
  Offer(1, "ONE", 7000);
  EXPECT_EQ(highScores[5].name, "TWO");
  EXPECT_EQ(highScores[6].name, "ONE");
  EXPECT_EQ(highScores[7].name, "EEE");
}

TEST_F(HighScoreTest, TheOfferIsEnteredOnceAndTheFileSavedEveryTime) {
  Offer(1, "NEW", 30000);
  std::string once = ReadFile(file_);
  EXPECT_NE(once.find("\"NEW\",30000,"), std::string::npos) << once;
  // The next frames of the game-over display offer the (now cleared) side again.
  fs::remove(file_);
  InsertHighScore(1, file_.c_str());
  EXPECT_EQ(ReadFile(file_), once);
  EXPECT_EQ(Count(once, "NEW"), 1);
  // An unchanged table over the file as it was left is not written again
  // (the display saves every frame) ...
  const auto inode = [&] {
    struct stat info {};
    stat(file_.c_str(), &info);
    return info.st_ino;
  };
  const auto first = inode();
  InsertHighScore(1, file_.c_str());
  EXPECT_EQ(inode(), first);
  // ... but a file changed behind our back is.
  std::ofstream(file_, std::ios::binary) << "garbage";
  InsertHighScore(1, file_.c_str());
  EXPECT_EQ(ReadFile(file_), once);
}

TEST_F(HighScoreTest, LevelCountsTheFightersBeatenInTheRun) {
  for (int i = 1; i <= 12; ++i) game.beaten[i] = 1;
  Offer(1, "WIN", 100000, 12);
  EXPECT_EQ(highScores[1].level, 12);
  EXPECT_EQ(highScores[1].fighter, 12);
  game.beaten[4] = 0;
  game.beaten[9] = 0;
  Offer(2, "TWO", 90000);
  EXPECT_EQ(highScores[2].level, 10);
}

TEST_F(HighScoreTest, SaveAndLoadGiveBackTheTable) {
  Offer(1, "Q", 12345.25);
  Offer(2, "", 99999);
  highScores[9].name = "";
  ASSERT_TRUE(SaveHighScores(file_.c_str()));
  HighScoreEntry saved[11];
  std::copy(std::begin(highScores), std::end(highScores), std::begin(saved));
  SetDefaultHighScores();
  LoadHighScores(file_.c_str());
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(highScores[r].name, saved[r].name.View()) << r;
    EXPECT_EQ(highScores[r].score, saved[r].score) << r;
    EXPECT_EQ(highScores[r].level, saved[r].level) << r;
    EXPECT_EQ(highScores[r].fighter, saved[r].fighter) << r;
  }
  EXPECT_EQ(Count(TakeEvents(), "Highscores loaded."), 1);
}

TEST_F(HighScoreTest, LongerFilesAreReadAgainFromRowOne) {
  std::string text;
  for (int r = 1; r <= 10; ++r) text += "\"OLD\"," + std::to_string(100000 - r) + ",1,1\r\n";
  for (int r = 1; r <= 10; ++r) {
    text += '"';
    text += Numbered("N", r % 10) + "\"," + std::to_string(9000 - r) + ",2,5\n";
  }
  Load(text);
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(highScores[r].name, Numbered("N", r % 10)) << r;
    EXPECT_EQ(highScores[r].score, 9000 - r);
    EXPECT_EQ(highScores[r].fighter, 5);
  }
  EXPECT_EQ(Count(TakeEvents(), "Highscores loaded."), 1);
}

TEST_F(HighScoreTest, ShortOrDamagedFilesKeepDefaultsForTheRowsNotRead) {
  const std::pair<const char*, int> cases[] = {
      {"\"X1\",90000,3,2\r\n\"X2\",80000,3,2\r\n\"X3\",70000,3,2\r\n", 3},    // too few records
      {"\"X1\",90000,3,2\r\n\"X2\",80000,3,2\r\n\"X3\",lots,3,2\r\n", 2},     // a field that is not a number
      {"\"X1\",90000,3,2\r\n\"X2\",80000,3\r\n", 1},                          // a record cut short
      {"", 0},
  };
  for (const auto& [text, rowsRead] : cases) {
    SetDefaultHighScores();
    TakeEvents();
    Load(text);
    EXPECT_EQ(Count(TakeEvents(), "No Highscores found. Using defaults?"), 1) << text;
    for (int r = 1; r <= rowsRead; ++r) { EXPECT_EQ(highScores[r].name, Numbered("X", r)) << text; }
    // The defaults below, in order.
    EXPECT_EQ(highScores[10].name, "JJJ") << text;
    for (int r = 1; r < 10; ++r) { EXPECT_GE(highScores[r].score, highScores[r + 1].score) << text; }
  }
}

TEST_F(HighScoreTest, MissingFileKeepsTheDefaults) {
  LoadHighScores((dir_ / "none").c_str());
  EXPECT_EQ(highScores[1].name, "AAA");
  EXPECT_EQ(Count(TakeEvents(), "No Highscores found. Using defaults?"), 1);
}

TEST_F(HighScoreTest, UnquotedAndUnsortedRecordsAreReadIntoAnOrderedTable) {
  std::string text;
  for (int r = 1; r <= 10; ++r) text += Numbered("R", r % 10) + " , " + std::to_string(r * 100) + " ,1,1\n";
  Load(text);
  EXPECT_EQ(highScores[1].name, "R0");
  EXPECT_EQ(highScores[1].score, 1000);
  EXPECT_EQ(highScores[10].name, "R1");
  // Offers still land where they belong.
  Offer(1, "MID", 550);
  EXPECT_EQ(highScores[6].name, "MID");
}

TEST_F(HighScoreTest, AFailedSaveLeavesThePreviousFile) {
  ASSERT_TRUE(SaveHighScores(file_.c_str()));
  const std::string before = ReadFile(file_);

  // The temporary file cannot be created (here: a directory is in the way).
  const std::string temp = file_ + ".tmp." + std::to_string(getpid());  // this process's temporary file
  fs::create_directories(temp + "/x");
  Offer(1, "NEW", 60000);
  EXPECT_EQ(highScores[1].name, "NEW") << "the table in memory is kept";
  EXPECT_EQ(ReadFile(file_), before);
  EXPECT_EQ(Count(TakeEvents(), "Could not save highscores"), 1);
  fs::remove_all(temp);

  // The program dies in the middle of writing.
  dataFileFaultForTests = 1;
  EXPECT_FALSE(SaveHighScores(file_.c_str()));
  EXPECT_EQ(ReadFile(file_), before);

  // The next save goes through.
  EXPECT_TRUE(SaveHighScores(file_.c_str()));
  EXPECT_NE(ReadFile(file_).find("\"NEW\",60000,"), std::string::npos);
  EXPECT_FALSE(fs::exists(temp));
}

} // namespace
