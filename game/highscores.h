#pragma once
// The high-score table: the ten best scores, best first, kept in
// "fyr.highscores".
#include <cstdint>

#include "engine/fixed_text.h"

struct HighScoreEntry {
  FixedText<3> name;     // up to three letters or blanks; may be empty
  double score = 0;
  int16_t level = 0;     // fighters beaten in the run, 0..kRosterSize
  int16_t fighter = 0;   // roster number of the fighter played
};

// Rows 1..10 (index 0 unused), sorted by score, highest first.
extern HighScoreEntry highScores[11];

inline constexpr const char* kHighScoreFile = "fyr.highscores";

void SetDefaultHighScores();
// Reads the table over the current rows. A missing or damaged file keeps the
// rows not read and logs one message.
void LoadHighScores(const char* path = kHighScoreFile);
// Writes the table; the previous file survives any failure. False when the
// file could not be written (logged; the table in memory stays valid).
// A save of an unchanged table over the file this program last wrote, still
// as it was left, does not touch the disk.
bool SaveHighScores(const char* path = kHighScoreFile);
// Forgets the last save, so the next one writes (tests use it).
void ForgetLastHighScoreSave();
// Offers the side's finished game (entryName, finalScore, finalFighter and
// the fighters beaten) to the table, then saves the table.
void InsertHighScore(int side, const char* path = kHighScoreFile);
