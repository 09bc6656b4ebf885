/*
 * Keeps the five per-pairing fight tables in memory, adds to them from hit and time events, and
 * reads and writes them as duelrec.data. A stored cell is five numbers (throws, wins, damage
 * dealt, damage taken, time) in that order, and cells follow one another row by row over a
 * kStoredRosterSize square. LoadDuelStats sets duelStatsFile.saveRefused, which WriteDuelStats
 * checks before it touches the file. Saves asked for through SaveDuelStats are normally put off to
 * a frame errand that writes a snapshot held in pendingSave.
 */
#include "game/duelstats.h"

#include <string>

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/fixed_text.h"
#include "game/datafile.h"

DuelStats duelStats;
DuelStatsFile duelStatsFile;

namespace {

// Field numbers follow the order of the five figures in a stored cell; any number past 3 selects
// timeFought.
double* CellField(DuelStats& stats, int i, int j, int field) {
  switch (field) {
    case 0: return &stats.hitsThrown[i][j];
    case 1: return &stats.hitsWon[i][j];
    case 2: return &stats.damageDealt[i][j];
    case 3: return &stats.damageTaken[i][j];
    default: return &stats.timeFought[i][j];
  }
}

// A refused save logs and fails without creating a temporary file, so a damaged file the load
// could not keep aside is not replaced. FinishDataFile is reached only when BeginDataFile
// succeeded.
bool WriteDuelStats(DuelStats& stats, const char* path) {
  LogMessage("Saving duelrec.data ...");
  if (duelStatsFile.saveRefused) {
    LogMessage("Could not save duelrec - this isn't a good thing!");
    LogMessage("duelrec.data: the damaged file is left as it was");
    return false;
  }
  DataFileWriter writer;
  bool ok = BeginDataFile(writer, path);
  if (ok) {
    // The stored square, whatever the roster's size (a cell beyond the
    // roster is written as zeros).
    for (int i = 1; i <= kStoredRosterSize; ++i)
      for (int j = 1; j <= kStoredRosterSize; ++j) {
        // Cells outside the roster are written as zeros, so the file always has the stored
        // square's size, which the load requires.
        const bool kept = InRosterRange(i) && InRosterRange(j);
        for (int f = 0; f < 5; ++f) {
          if (f > 0) WriteDataText(writer, ",");
          WriteDataNumber(writer, kept ? *CellField(stats, i, j, f) : 0.0);
        }
        WriteDataText(writer, "\r\n");
      }
    ok = FinishDataFile(writer);
  }
  if (!ok) {
    LogMessage("Could not save duelrec - this isn't a good thing!");
    LogMessage(std::string("duelrec.data: ") + DataFileErrorText(writer));
  }
  return ok;
}

// A save asked for inside a game step: the tables as they stood then, written
// after the step (a sync test's re-step asks again and is not heard).
struct PendingSave {
  DuelStats stats;
  FixedText<240> path;
};
PendingSave pendingSave;

// The result is dropped here; a failure is still logged by WriteDuelStats.
void WritePendingSave() { WriteDuelStats(pendingSave.stats, std::string(pendingSave.path.View()).c_str()); }

} // namespace

// Also clears saveRefused, so saves are allowed again until the next load sets it.
void ClearDuelStats() {
  duelStats = DuelStats{};
  duelStatsFile = DuelStatsFile{};
}

void LoadDuelStats(const char* path) {
  LogMessage("Loading duelrec.data ...");
  std::string contents;
  bool ok = ReadDataFile(path, contents);
  if (ok) {
    DataValueReader reader{contents};
    int cells = 0;
    while (!DataAtEnd(reader)) {
      // One line: the five figures of one cell. A longer file is read again
      // from cell (1, 1).
      double values[5];
      // Values are taken by count, not by line: any five consecutive values make a cell, whether
      // commas or line ends separate them. A missing or non-numeric value stops the read, and the
      // cells read before it stay stored in the tables.
      for (double& value : values) {
        std::string_view field;
        if (!DataNextValue(reader, field) || !ParseNumberText(field, value)) {
          ok = false;
          break;
        }
      }
      if (!ok) break;
      constexpr int kStoredCells = kStoredRosterSize * kStoredRosterSize;
      // Row by row over the stored square, wrapping: with cells = kStoredRosterSize + 2, i is 2
      // and j is 3, and cell number kStoredCells maps back to (1, 1).
      const int i = cells % kStoredCells / kStoredRosterSize + 1;
      const int j = cells % kStoredRosterSize + 1;
      if (InRosterRange(i) && InRosterRange(j))
        for (int f = 0; f < 5; ++f) *CellField(duelStats, i, j, f) = values[f];
      ++cells;
    }
    // An empty file, or one that stops part-way through a square, counts as not read whole.
    if (cells == 0 || cells % (kStoredRosterSize * kStoredRosterSize) != 0) ok = false;
  }
  if (!ok) LogMessage("Could not load duelrec but no worries, maybe it doesn't exist.");
  // Runs even when reading failed, so the fate of a missing or damaged file is settled here; a
  // refusal lasts until the next load or ClearDuelStats.
  duelStatsFile.saveRefused = SaveOverDataFileAllowed(path, ok, contents) ? 0 : 1;
  RemoveStaleTempFiles(path);  // of saves cut short by a crash
}

bool SaveDuelStats(const char* path) {
  const std::string_view name(path);
  // A path longer than pendingSave's 240-character text, or an errand that cannot be queued, falls
  // back to writing at once, and the answer is then the real outcome.
  if (name.size() <= 240) {
    // The snapshot is taken now; a second call before the errand runs replaces both the tables and
    // the path.
    pendingSave.stats = duelStats;
    pendingSave.path = name;
    if (QueueFrameErrand(WritePendingSave, "save duelrec.data")) return true;
  }
  return WriteDuelStats(duelStats, path);
}

void CountDuelTouch(int attacker, int defender, bool attackerComputer) {
  if (!InRosterRange(attacker) || !InRosterRange(defender)) return;
  if (attackerComputer) duelStats.hitsThrown[attacker][defender] += 1;
}

void CountDuelDamage(int attacker, int defender, bool attackerComputer, bool defenderComputer, double damage) {
  if (!InRosterRange(attacker) || !InRosterRange(defender)) return;
  if (attackerComputer) {
    duelStats.hitsWon[attacker][defender] += 1;
    duelStats.damageDealt[attacker][defender] += damage;
  }
  // damageTaken is indexed by the defender first, so every table reads as [computer
  // fighter][opponent].
  if (defenderComputer) duelStats.damageTaken[defender][attacker] += damage;
}

void CountDuelHit(int attacker, int defender, bool attackerComputer, bool defenderComputer, bool blocked,
                  double damage) {
  CountDuelTouch(attacker, defender, attackerComputer);
  if (!blocked) CountDuelDamage(attacker, defender, attackerComputer, defenderComputer, damage);
}

void CountDuelTime(int fighter, int opponent, double seconds) {
  if (!InRosterRange(fighter) || !InRosterRange(opponent)) return;
  duelStats.timeFought[fighter][opponent] += seconds;
}
