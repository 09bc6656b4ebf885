// The files the game writes (statistics, high scores) may be found damaged at
// start-up. What could not be read is never lost: the damaged file is kept
// beside it before the first save replaces it, once: the same damage found
// again is not copied again, and at most five copies are kept, the oldest
// giving way, so a damaged file never stops a good save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/trace.h"
#include "game/books.h"
#include "game/datafile.h"
#include "game/duelstats.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string DuelLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + ",2,3,4,5\r\n";
  return text;
}

std::string ScoreLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "\"R" + std::to_string(i) + "\"," + std::to_string(90000 - i) + ",1,3\r\n";
  return text;
}

std::string BookLines(int coins) {
  return "\"DATES\",\"2026-12-01\",\"2026-01-02\"\r\n\"COINS\"," + std::to_string(coins) + "," +
         std::to_string(coins * 10) + "\r\n\"CONTINUES\",1,2\r\n\"FIGHTS\",3,\"JABBER\",1,4\r\n";
}

struct DataFileKind {
  const char* file;
  void (*load)(const char* path);
  bool (*save)(const char* path);
};

const DataFileKind kStats = {"duelrec.data", [](const char* p) { ClearDuelStats(); LoadDuelStats(p); },
                             [](const char* p) { return SaveDuelStats(p); }};
const DataFileKind kScores = {"fyr.highscores",
                              [](const char* p) {
                                ForgetLastHighScoreSave();
                                SetDefaultHighScores();
                                LoadHighScores(p);
                              },
                              [](const char* p) { return SaveHighScores(p); }};

const DataFileKind kBooks = {"books.data", [](const char* p) { ClearBooks(); LoadBooks(p); },
                             [](const char* p) { return SaveBooks(p); }};

struct DamageCase {
  const char* name;
  const DataFileKind* kind;
  std::string first;   // the damaged file found at the first start
  std::string second;  // another damage at a later start
};

const DamageCase kDamageCases[] = {
    {"statistics with one bad field on line 2", &kStats, "1,1,1,1,1\r\n1,x,1,1,1\r\n" + DuelLines(142),
     DuelLines(3) + "7,7,7\r\n"},
    {"statistics cut short", &kStats, DuelLines(100), DuelLines(144) + DuelLines(12)},
    {"statistics with a foreign byte", &kStats, DuelLines(50) + "1,2,3,4,5\xE9\r\n" + DuelLines(93),
     "\x01\x02\x03"},
    {"high scores with a score that is no number", &kScores, ScoreLines(4) + "\"BAD\",many,1,3\r\n" + ScoreLines(5),
     ScoreLines(9)},
    {"high scores cut short", &kScores, ScoreLines(7), ScoreLines(10) + "\"X\",1"},
    {"books with a figure that is no number", &kBooks, BookLines(5) + "\"COINS\",many,7\r\n", BookLines(6) + "\x01"},
    {"books with a record of nobody", &kBooks, BookLines(5) + "\"TIPS\",1,2\r\n", BookLines(7) + "\"COINS\",-1,2\r\n"},
    {"books cut short", &kBooks, BookLines(5) + "\"CONTINUES\",3", BookLines(8) + "\"FIGHTS\",13,\"X\",1,1\r\n"},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<TempDir>();
    std::string error;
    ASSERT_TRUE(TraceOpen((dir_->Path() / "trace.jsonl").string(), error)) << error;
    ResetGameState();
  }
  void TearDown() override {
    TraceClose();
    ResetGameState();
    dir_.reset();
  }
  std::string TakeEvents() {
    std::string frame = TraceBuildFrame(1, 0);
    TraceWriteFrame(1, 0);
    return frame.substr(frame.find("\"events\":"));
  }
  std::string Path(const std::string& suffix = "") const { return GetParam().kind->file + suffix; }
  // A start of the game that finds this file, then a save.
  void StartAndSave(const std::string& found, bool saved = true) {
    dir_->Write(Path(), found);
    GetParam().kind->load(Path().c_str());
    EXPECT_EQ(GetParam().kind->save(Path().c_str()), saved);
  }
  std::unique_ptr<TempDir> dir_;
};

TEST_P(DamagedFile, IsKeptAsideBeforeTheFirstSaveAndNeverOverwritten) {
  const DamageCase& c = GetParam();
  StartAndSave(c.first);
  EXPECT_EQ(dir_->Read(Path(".damaged")), c.first) << "the damaged bytes are kept as they were";
  EXPECT_NE(dir_->Read(Path()), c.first) << "the save replaced the file";
  EXPECT_NE(TakeEvents().find(Path() + " could not be read completely; the damaged file is kept as " +
                              Path(".damaged")),
            std::string::npos);

  // A later damage goes beside it; the first copy stays.
  StartAndSave(c.second);
  EXPECT_EQ(dir_->Read(Path(".damaged")), c.first);
  EXPECT_EQ(dir_->Read(Path(".damaged.2")), c.second);
  EXPECT_NE(TakeEvents().find("kept as " + Path(".damaged.2")), std::string::npos);
}

TEST_P(DamagedFile, TheSameDamageIsKeptOnceHoweverOftenItIsFound) {
  const DamageCase& c = GetParam();
  // The file stays damaged (another program keeps writing it so, or the
  // save fails): every start-up finds the same bytes.
  for (int start = 0; start < 4; ++start) StartAndSave(c.first);
  for (int n = 2; n <= kDamagedCopyLimit; ++n) EXPECT_FALSE(fs::exists(dir_->Path() / Path(".damaged." + std::to_string(n))));
  StartAndSave(c.first);
  EXPECT_EQ(dir_->Read(Path(".damaged")), c.first);
  EXPECT_NE(TakeEvents().find("kept as " + Path(".damaged") + " (kept there already)"), std::string::npos);
}

TEST_P(DamagedFile, AtMostFiveCopiesTheOldestGivesWayAndTheSaveGoesOn) {
  const DamageCase& c = GetParam();
  // Five different damages kept already, the second one the oldest.
  const std::string names[] = {"", ".damaged", ".damaged.2", ".damaged.3", ".damaged.4", ".damaged.5"};
  for (int n = 1; n <= kDamagedCopyLimit; ++n) {
    dir_->Write(Path(names[n]), "old " + std::to_string(n));
    auto when = fs::file_time_type::clock::now() - std::chrono::hours(n == 2 ? 48 : 24 - n);
    fs::last_write_time(dir_->Path() / Path(names[n]), when);
  }
  StartAndSave(c.first);  // saved
  EXPECT_NE(dir_->Read(Path()), c.first) << "the save replaced the damaged file";
  EXPECT_EQ(dir_->Read(Path(".damaged.2")), c.first) << "the oldest copy gave its name to the new damage";
  for (int n : {1, 3, 4, 5}) EXPECT_EQ(dir_->Read(Path(names[n])), "old " + std::to_string(n));
  EXPECT_FALSE(fs::exists(dir_->Path() / Path(".damaged.6")));
  EXPECT_NE(TakeEvents().find("kept as " + Path(".damaged.2")), std::string::npos);
}

TEST_P(DamagedFile, IsLeftAloneWhenNoCopyCanBeKept) {
  const DamageCase& c = GetParam();
  // Every place for a copy is taken by something that is not a copy of ours.
  fs::create_directories(dir_->Path() / Path(".damaged") / "x");
  for (int n = 2; n <= kDamagedCopyLimit; ++n)
    fs::create_directories(dir_->Path() / Path(".damaged." + std::to_string(n)) / "x");
  StartAndSave(c.first, false);
  EXPECT_EQ(dir_->Read(Path()), c.first) << "no save replaces what could not be kept";
  std::string events = TakeEvents();
  EXPECT_NE(events.find("could not be kept aside (no place for a damaged copy beside it); it is not saved over"),
            std::string::npos)
      << events;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return TestCaseName(info.param.name); });

// Files that hold nothing to lose make no copy: a sound file, a missing one,
// an empty one.
TEST(DamagedFileNot, SoundMissingOrEmptyFilesMakeNoCopy) {
  struct Case {
    const DataFileKind* kind;
    const char* contents;  // nullptr: no file
  };
  const std::string statsWhole = DuelLines(144), scoresWhole = ScoreLines(10), booksWhole = BookLines(4);
  const Case cases[] = {{&kStats, statsWhole.c_str()}, {&kStats, nullptr}, {&kStats, "\r\n \r\n"},
                        {&kScores, scoresWhole.c_str()}, {&kScores, nullptr}, {&kScores, ""},
                        {&kBooks, booksWhole.c_str()}, {&kBooks, nullptr}, {&kBooks, "\r\n"}};
  for (const Case& c : cases) {
    TempDir dir;
    ResetGameState();
    if (c.contents) dir.Write(c.kind->file, c.contents);
    c.kind->load(c.kind->file);
    EXPECT_TRUE(c.kind->save(c.kind->file)) << c.kind->file;
    EXPECT_FALSE(fs::exists(dir.Path() / (std::string(c.kind->file) + ".damaged"))) << c.kind->file;
  }
  ResetGameState();
}

// A save cut short by a crash leaves its temporary file; the next start-up
// removes those of processes that are gone, never one of a living process.
TEST(DamagedFileNot, TemporaryFilesOfDeadSavesAreRemovedAtStartUp) {
  for (const DataFileKind* kind : {&kStats, &kScores, &kBooks}) {
    TempDir dir;
    ResetGameState();
    const std::string file = kind->file;
    const std::string own = file + ".tmp." + std::to_string(getpid());
    const char* kept[] = {".tmp.1", ".tmp.", ".tmp.12x", ".tmp"};  // init lives; the others are not ours
    for (const char* k : kept) dir.Write(file + k, "x");
    dir.Write(file + ".tmp.999999999", "half a save");
    dir.Write(own, "x");
    kind->load(kind->file);
    EXPECT_FALSE(fs::exists(dir.Path() / (file + ".tmp.999999999"))) << file;
    for (const char* k : kept) EXPECT_TRUE(fs::exists(dir.Path() / (file + k))) << file << k;
    EXPECT_TRUE(fs::exists(dir.Path() / own)) << file;
  }
  ResetGameState();
}

// Megabytes of random bytes where the high scores belong, found at every
// start-up: one copy is kept, and the new high score of every game is saved.
TEST(DamagedFileNot, ARandomHighScoreFileNeverCostsANewHighScore) {
  TempDir dir;
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (char& b : noise) b = static_cast<char>(random());
  for (int start = 1; start <= 11; ++start) {
    dir.Write("fyr.highscores", noise);
    ResetGameState();
    LoadHighScores("fyr.highscores");
    GameSide& side = game.side[1];
    side.entryName = "BOB";
    side.finalScore = 70000 + start;
    side.finalFighter = 3;
    InsertHighScore(1, "fyr.highscores");
    EXPECT_NE(dir.Read("fyr.highscores").find("\"BOB\"," + std::to_string(70000 + start)), std::string::npos)
        << "start-up " << start;
  }
  EXPECT_EQ(dir.Read("fyr.highscores.damaged"), noise);
  for (int n = 2; n <= 9; ++n)
    EXPECT_FALSE(fs::exists(dir.Path() / ("fyr.highscores.damaged." + std::to_string(n)))) << n;
  ResetGameState();
}

} // namespace
