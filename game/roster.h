#pragma once
// The roster: one record per fighter with everything the game keeps of it
// (name, win caption, colours, portraits, its stage's colours, ending story),
// by roster number 1..kRosterSize; entry 0 is the placeholder "GOD", used for
// draws. The layers below keep what they own in their own tables, indexed by
// the same number: the move set (BuiltFighter, fighters/roster.cpp), the
// computer's reach and specials (kConstants, fighters/computer.cpp), the skins
// and the computer's personality (kSkins, kWeights, fight/fighter.cpp), the
// stage's scenery (fight/stages.cpp) and the samples and stage music
// (engine/sound_names.h, with every other sound name).
//
// BuildRosterTables copies what the fight reads into the roster tables
// (fight/roster_tables.h) once at start-up.
#include <cstdint>

#include "engine/roster_size.h"
#include "fight/roster_tables.h"

struct RosterEntry {
  const char* name;           // "DEVOZIRE", at most 8 characters
  const char* caption;        // win caption, 13 characters: "DEVOZIRE WINS"
  int16_t textColour[2];      // palette index of its texts, by colouring 1 and 2
  int16_t outlineColour[2];   // and of their outlines
  int16_t stageColour[2];     // interface colours A and B of its stage
  int16_t portrait[2];        // portrait pose, by colouring 1 and 2
  // Ending story: two parts of three lines, in the font's characters only
  // (letters, digits, blanks, "." "!" "?"), each fitting the 40-column story grid.
  const char* story[2][3];
};

// The record of a roster number; entry 0 for any number outside 1..kRosterSize.
const RosterEntry& RosterEntryOf(int number);

void BuildRosterTables();
