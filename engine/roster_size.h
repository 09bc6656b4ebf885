#pragma once
// The size of the roster. Fighters are numbered 1..kRosterSize; a table
// indexed by roster number has kRosterSize + 1 entries, entry 0 standing for
// no fighter (or the draw, the perfect round, ...).
//
// Header only: the statistics viewer, a program of its own, reads it too.
inline constexpr int kRosterSize = 12;

// The statistics file "duelrec.data" stores a fixed square of cells, fighter
// by opponent, whatever the roster's size: peers and older files rely on that
// form. Fighters beyond it are not stored; stored fighters beyond the roster
// are written as zero and skipped when read.
inline constexpr int kStoredRosterSize = 12;

// True for a roster number 1..kRosterSize.
inline constexpr bool InRosterRange(int number) { return number >= 1 && number <= kRosterSize; }
