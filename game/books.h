#pragma once
// The cabinet's books: what it has earned and how it is played, for the
// operator (the service menu's BOOKS page). Kept in "books.data" beside the
// statistics and saved at the same moments.
//
// The game step only reports what happened (a coin, a credit played, a game
// started, ...) as errands in the frame's event list (engine/events.h); the
// books count them after the step, outside the game state, so counting never
// changes a step and a sync test's re-step counts nothing twice.
//
// Every figure is kept twice: since the date the books were last cleared
// (CLEAR BOOKS on the BOOKS page) and in total since the books were first
// kept. The file, plain text in the data-file convention, one record a line:
//   "DATES","2026-12-13","2026-11-02"     since, first kept
//   "COINS",12,340                        since, total
//   "CREDITS PLAYED",11,320
//   "ONE PLAYER STARTS",9,250             games started from the attract sequence
//   "TWO PLAYER STARTS",2,70              a second player joining a game
//   "CONTINUES",3,88
//   "PLAY SECONDS",1234.5,40000           time of credited games
//   "FIGHTS",1,"DEVOZIRE",4,100           matches played by a player with fighter 1
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fixed_text.h"
#include "engine/roster_size.h"

inline constexpr const char* kBooksFile = "books.data";

struct BookFigures {
  double coins = 0;
  double credits = 0;      // credits played
  double starts = 0;       // games started by one player (from the attract sequence)
  double joins = 0;        // second players joining a game: two-player games
  double continues = 0;
  double playSeconds = 0;  // time of credited games
  double fights[kRosterSize + 1] = {};  // matches played by a player, by the fighter chosen (1..kRosterSize)
};

struct Books {
  BookFigures since;           // since sinceDate
  BookFigures total;           // since firstDate
  FixedText<10> sinceDate;     // "YYYY-MM-DD"; empty until the books are first kept
  FixedText<10> firstDate;
  int16_t saveRefused = 0;     // the file was damaged and could not be kept aside
  int16_t changed = 0;         // figures changed since the last save
  int16_t playing = 0;         // a credited game runs
  uint64_t playingFromMs = 0;  // the cabinet clock its time is counted from
};

extern Books books;

// Start-up: no figures, no file.
void ClearBooks();
// Reads the file over the figures as far as it can be read; a damaged file is
// kept aside (as the statistics are) and logged, a missing one is the first run.
void LoadBooks(const char* path = kBooksFile);
// Writes the file through a temporary file (the old one survives any
// failure); nothing is written while nothing changed. False when it could not
// be written (logged).
bool SaveBooks(const char* path = kBooksFile);

// What the game step reports. Each is an errand counted after the step (at
// once when no step runs).
void BookCoin();
void BookCreditPlayed();
void BookGameStarted();      // a one-player start from the attract sequence
void BookPlayerJoined();     // a second player joins: a two-player game
void BookContinue();
void BookMatchStarted();     // a match begins: a fight for each human side's fighter
void BookGameOver();         // the cabinet is back in the attract sequence
void BookSave();             // the statistics are being saved: the books too
void BookClear();            // CLEAR BOOKS: the figures since start again today

// Today's date, "YYYY-MM-DD" (local time).
FixedText<10> TodayText();
// "12H 05M", "4M 07S" below an hour, "123H" from 100 hours (the vector
// font has no colon).
std::string BookTimeText(double seconds);
// A count as the books page shows it: "12345", "12345K" from ten million.
std::string BookFigureText(double figure);
