// The fight statistics the game keeps in "duelrec.data": five tables indexed
// by fighter and opponent (roster numbers 1..kRosterSize; index 0 is never used). The file stores
// kStoredRosterSize x kStoredRosterSize records whatever the roster's size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/roster_size.h"

struct DuelStats {
  double hitsThrown[kRosterSize + 1][kRosterSize + 1];
  double hitsWon[kRosterSize + 1][kRosterSize + 1];
  double damageDealt[kRosterSize + 1][kRosterSize + 1];
  double damageTaken[kRosterSize + 1][kRosterSize + 1];
  double timeFought[kRosterSize + 1][kRosterSize + 1];
};

// The name of roster number 1..kRosterSize (the game's roster); "" for any other.
const char* FighterName(int number);

void ClearDuelStats(DuelStats& stats);

// What a load did: `ok` is false for a missing or damaged file, `problem` then
// says where it stopped (for the command-line modes; the window shows only the
// load messages), `records` counts the records read.
struct DuelStatsLoad {
  bool ok = false;
  bool empty = false;  // the file holds nothing yet: ok, "No statistics yet."
  int records = 0;
  std::string problem;
  std::vector<std::string> messages;  // the lines the viewer prints
};

// Reads a statistics file into `stats`, which the caller has cleared. The file
// is read record by record until its end (a file longer than one table is read
// again from cell (1, 1)); a missing file or a record that cannot be read stops
// the load, and the cells read until then keep their values. The same limits
// as the game's readers hold: a path that is not a regular file, a file larger
// than kStatsFileLimit or a line longer than kStatsLineLimit is refused at
// once. A file with nothing but blank space is no failure: no statistics yet.
constexpr long long kStatsFileLimit = 64LL * 1024 * 1024;
constexpr size_t kStatsLineLimit = 4096;
DuelStatsLoad LoadDuelStats(const std::string& path, DuelStats& stats);

// One number of the file: plain decimal with or without a leading 0, an
// optional sign and an optional exponent part; blanks around it are allowed.
// Anything else (empty, "inf", hex, trailing junk, out of range) is refused.
bool ParseStatNumber(std::string_view text, double& value);
