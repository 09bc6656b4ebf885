#pragma once
// Fight statistics: how each fighter does against each other fighter while
// the computer controls it, kept in "duelrec.data" for the statistics viewer.
// Tables are indexed [fighter][opponent] by roster number 1..kRosterSize (index 0 is
// never used or stored).
#include <cstdint>

#include "engine/roster_size.h"

struct DuelStats {
  double hitsThrown[kRosterSize + 1][kRosterSize + 1] = {};   // attacks that reached the opponent, hit or blocked
  double hitsWon[kRosterSize + 1][kRosterSize + 1] = {};      // attacks that hit without being blocked
  double damageDealt[kRosterSize + 1][kRosterSize + 1] = {};  // damage of those hits
  double damageTaken[kRosterSize + 1][kRosterSize + 1] = {};  // damage received from the opponent's unblocked hits
  double timeFought[kRosterSize + 1][kRosterSize + 1] = {};   // seconds fought against the opponent
};

extern DuelStats duelStats;

// The file the tables came from: 1 when it was damaged or unreadable and could
// not be kept aside, so no save may replace it in this run.
struct DuelStatsFile {
  int16_t saveRefused = 0;
};
extern DuelStatsFile duelStatsFile;

inline constexpr const char* kDuelStatsFile = "duelrec.data";

void ClearDuelStats();
// Reads the file over the tables, as far as it can be read. A missing or
// damaged file is logged; the game goes on.
void LoadDuelStats(const char* path = kDuelStatsFile);
// Writes the stored kStoredRosterSize x kStoredRosterSize cells; the previous file survives any failure. False when
// the file could not be written (logged; the tables stay as they are).
// Inside a game step the tables as they stand are written after the step, with
// the frame's other events (engine/events.h), and the answer is true.
bool SaveDuelStats(const char* path = kDuelStatsFile);

// Hit resolution: an attack (or projectile) of a side playing fighter
// `attacker` reached a side playing `defender`. Only computer-controlled
// sides count. The damage is the strike's own value, before defence and
// attack power. Roster numbers outside 1..kRosterSize are ignored.
void CountDuelHit(int attacker, int defender, bool attackerComputer, bool defenderComputer, bool blocked,
                  double damage);
// The two halves of it: a strike that touched (hit or blocked), and a hit
// that counts (not blocked, not ruled out as a juggle).
void CountDuelTouch(int attacker, int defender, bool attackerComputer);
void CountDuelDamage(int attacker, int defender, bool attackerComputer, bool defenderComputer, double damage);
// Fight update, every frame for a computer-controlled side.
void CountDuelTime(int fighter, int opponent, double seconds);
