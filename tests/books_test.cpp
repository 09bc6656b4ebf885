// The cabinet's books: a scripted coin, start and game counted into
// books.data by the real program, counted on top at the next start; what the
// step reports is counted only after the step (a re-step counts nothing);
// CLEAR BOOKS in the service menu asks twice and keeps the totals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/events.h"
#include "game/books.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

// The line of a record in the books text ("" when it is not there): "COINS",
// or "FIGHTS\",3 for the fights of fighter 3.
std::string Record(const std::string& books, const std::string& start) {
  const bool named = start.find('"') == std::string::npos;
  const size_t at = books.find("\"" + start + (named ? "\"," : ","));
  if (at == std::string::npos) return "";
  return books.substr(at, books.find("\r\n", at) - at);
}

void SetLine(const std::string& path, const std::string& key, const std::string& line) {
  std::string text = ReadFile(path);
  const size_t at = text.find("\n" + key);
  ASSERT_NE(at, std::string::npos) << key;
  text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Books, AScriptedCoinStartAndGameAreCountedAndTheNextStartCountsOnTop) {
  TempDir dir;
  const std::string game = CopyOfGame(dir);
  // A short game: one round of 10 s decides the match; nobody continues.
  SetLine(game + "/fyr.conf", "max rounds to win ", "max rounds to win 1");
  SetLine(game + "/fyr.conf", "max game timer ", "max game timer 10");
  // Coin, start (frame 20), DEVOZIRE confirmed; the game is lost and over
  // (back in the attract sequence) at frame 1408 of 50 ms.
  ASSERT_TRUE(RunProgramIn(dir, game, "--frames 1500 --frame-ms 50", "10 1\n20 RETURN\n80 Z\n"));
  const std::string first = ReadFile(game + "/books.data");
  const std::string today(TodayText().View());
  EXPECT_EQ(Record(first, "DATES"), "\"DATES\",\"" + today + "\",\"" + today + "\"");
  EXPECT_EQ(Record(first, "COINS"), "\"COINS\",1,1");
  EXPECT_EQ(Record(first, "CREDITS PLAYED"), "\"CREDITS PLAYED\",1,1");
  EXPECT_EQ(Record(first, "ONE PLAYER STARTS"), "\"ONE PLAYER STARTS\",1,1");
  EXPECT_EQ(Record(first, "TWO PLAYER STARTS"), "\"TWO PLAYER STARTS\",0,0");
  EXPECT_EQ(Record(first, "CONTINUES"), "\"CONTINUES\",0,0");
  // From the start (frame 20) to the attract sequence (frame 1408): 1388
  // frames of 50 ms; the attract frames after it are nobody's game.
  EXPECT_EQ(Record(first, "PLAY SECONDS"), "\"PLAY SECONDS\",69.4,69.4");
  EXPECT_EQ(Record(first, "FIGHTS\",1"), "\"FIGHTS\",1,\"DEVOZIRE\",1,1");
  EXPECT_EQ(Record(first, "FIGHTS\",2"), "\"FIGHTS\",2,\"DAZIDI\",0,0");
  EXPECT_EQ(Count(first, "\r\n"), 1 + 6 + 12);

  // The next start reads them and counts on top: two coins on both sides
  // in one frame, no game.
  ASSERT_TRUE(RunProgramIn(dir, game, "--frames 30", "10 1+2\n"));
  const std::string second = ReadFile(game + "/books.data");
  EXPECT_EQ(Record(second, "COINS"), "\"COINS\",3,3");
  EXPECT_EQ(Record(second, "PLAY SECONDS"), "\"PLAY SECONDS\",69.4,69.4");
  EXPECT_EQ(Record(second, "FIGHTS\",1"), "\"FIGHTS\",1,\"DEVOZIRE\",1,1");
}

// A demonstration fight, a quick fight from the command line and the attract
// sequence are nobody's game: nothing is counted and no file is written.
TEST(Books, TheAttractSequenceAndQuickFightsCountNothing) {
  TempDir dir;
  const std::string game = CopyOfGame(dir);
  ASSERT_TRUE(RunProgramIn(dir, game, "--frames 1200 --frame-ms 50", ""));
  ASSERT_TRUE(RunProgramIn(dir, game, "--frames 300 --fight GEN:cpu-GEN", "20-40 Z\n"));
  EXPECT_FALSE(std::filesystem::exists(game + "/books.data"));
}

class BooksInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<TempDir>();
    ResetGameState();
  }
  void TearDown() override {
    EndFrameEvents();
    DropFrameEvents();
    ResetGameState();
    dir_.reset();
  }
  std::unique_ptr<TempDir> dir_;
};

// What a step reports is counted when the step's events are carried out,
// never by the step itself, and a step done again (the sync test's, a
// rollback's) whose events are dropped counts nothing.
TEST_F(BooksInProcess, TheStepReportsAndTheBooksCountAfterIt) {
  BeginFrameEvents();
  AddCredit();
  AddCredit();
  EXPECT_EQ(books.total.coins, 0) << "nothing is counted inside the step";
  EndFrameEvents();
  DropFrameEvents();  // the re-step
  EXPECT_EQ(books.total.coins, 0);

  BeginFrameEvents();
  AddCredit();
  ASSERT_TRUE(SpendCredit());
  EndFrameEvents();
  PlayFrameEvents();
  EXPECT_EQ(books.since.coins, 1);
  EXPECT_EQ(books.total.coins, 1);
  EXPECT_EQ(books.total.credits, 1);
  // Outside a step (a test, start-up) it is counted at once.
  BookContinue();
  EXPECT_EQ(books.total.continues, 1);
  // A match counts a fight for each human side's fighter; a demonstration
  // fight counts nothing.
  game.demoMode = 0;
  fighter[1].controller = 1;
  fighter[1].characterId = 12;
  fighter[2].controller = 0;
  fighter[2].characterId = 3;
  BookMatchStarted();
  game.demoMode = 1;
  fighter[2].controller = 2;
  BookMatchStarted();
  EXPECT_EQ(books.total.fights[12], 1);
  EXPECT_EQ(books.since.fights[12], 1);
  EXPECT_EQ(books.total.fights[3], 0);
}

// Saved and read again, every figure comes back; clearing keeps the totals
// and starts the figures since today.
TEST_F(BooksInProcess, SaveReadBackAndClear) {
  books.since.coins = 3;
  books.total.coins = 40;
  books.since.playSeconds = 12.25;
  books.total.playSeconds = 1e6 + 0.5;
  books.since.fights[7] = 2;
  books.total.fights[7] = 9;
  books.sinceDate = "2026-02-03";
  books.firstDate = "2025-01-01";
  books.changed = 1;
  ASSERT_TRUE(SaveBooks("books.data"));
  const Books saved = books;
  ClearBooks();
  LoadBooks("books.data");
  EXPECT_EQ(books.since.coins, 3);
  EXPECT_EQ(books.total.coins, 40);
  EXPECT_EQ(books.since.playSeconds, 12.25);
  EXPECT_EQ(books.total.playSeconds, saved.total.playSeconds);
  EXPECT_EQ(books.total.fights[7], 9);
  EXPECT_EQ(books.sinceDate.View(), "2026-02-03");
  EXPECT_EQ(books.firstDate.View(), "2025-01-01");
  EXPECT_EQ(books.changed, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_->Path() / "books.data.damaged"));

  BookClear();  // saves at once
  EXPECT_EQ(books.since.coins, 0);
  EXPECT_EQ(books.since.fights[7], 0);
  EXPECT_EQ(books.total.coins, 40);
  EXPECT_EQ(books.sinceDate.View(), TodayText().View());
  EXPECT_EQ(books.firstDate.View(), "2025-01-01");
  const std::string file = dir_->Read("books.data");
  EXPECT_EQ(Record(file, "COINS"), "\"COINS\",0,40");
  EXPECT_TRUE(std::regex_search(file, std::regex("^\"DATES\",\"\\d{4}-\\d\\d-\\d\\d\",\"2025-01-01\"\r\n")));
}

// --service; BOOKS is the entry above EXIT on the main page.
// The menu's part of a trace line, for the failure messages.
std::string Menu(const std::string& line) {
  const size_t at = line.find("\"service\":{");
  return at == std::string::npos ? "(no menu)" : line.substr(at, line.find('}', at) - at + 1);
}

bool RunMenu(const TempDir& dir, const std::string& game, const std::string& keys, std::vector<std::string>& trace) {
  return RunProgramIn(dir, game, "--service --frames 120", keys, &trace) && trace.size() == 120;
}

TEST(Books, ClearBooksAsksTwiceAndKeepsTheTotals) {
  const std::string before =
      "\"DATES\",\"2026-11-02\",\"2026-01-15\"\r\n\"COINS\",12,340\r\n\"FIGHTS\",4,\"SKATO\",2,30\r\n";
  const std::string toBooks = "10 UP\n14 UP\n22 Z\n";  // BOOKS: the entry above EXIT
  {
    // Chosen twice, then button 2: nothing cleared.
    TempDir dir;
    const std::string game = CopyOfGame(dir);
    dir.Write("game/books.data", before);
    std::vector<std::string> trace;
    ASSERT_TRUE(RunMenu(dir, game, toBooks + "30 Z\n40 Z\n50 X\n", trace));
    EXPECT_NE(trace[35].find("\"message\":\"CLEAR THE BOOKS SINCE 2026.11.02? BUTTON 1 AGAIN"), std::string::npos)
        << Menu(trace[35]);
    EXPECT_NE(trace[45].find("\"clearAsked\":2"), std::string::npos) << Menu(trace[45]);
    EXPECT_NE(trace[55].find("\"message\":\"NOT CLEARED\""), std::string::npos) << Menu(trace[55]);
    EXPECT_EQ(ReadFile(game + "/books.data"), before);
  }
  {
    TempDir dir;
    const std::string game = CopyOfGame(dir);
    dir.Write("game/books.data", before);
    std::vector<std::string> trace;
    ASSERT_TRUE(RunMenu(dir, game, toBooks + "30 Z\n40 Z\n50 Z\n", trace));
    EXPECT_NE(trace[55].find("\"message\":\"BOOKS CLEARED\""), std::string::npos) << Menu(trace[55]);
    const std::string after = ReadFile(game + "/books.data");
    EXPECT_EQ(Record(after, "DATES"), "\"DATES\",\"" + std::string(TodayText().View()) + "\",\"2026-01-15\"");
    EXPECT_EQ(Record(after, "COINS"), "\"COINS\",0,340");
    EXPECT_EQ(Record(after, "FIGHTS\",4"), "\"FIGHTS\",4,\"SKATO\",0,30");
  }
}

} // namespace
