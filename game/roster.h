#pragma once
// The roster: one record per fighter with everything the game keeps of it,
// by roster number 1..kRosterSize; entry 0 is the placeholder "GOD", used for
// draws. Its move set lives in its move file (fighters/NAME.cpp, listed in
// BuiltFighter, fighters/roster.cpp), with the computer opponent's specials
// and reach.
//
// BuildRosterTables copies what the layers below read out of it once at
// start-up: the fight's part into the roster tables (fight/roster_tables.h),
// the samples and stage music into the engine's sound list
// (engine/sound_names.h).
#include <cstdint>

#include "engine/roster_size.h"
#include "fight/roster_tables.h"
#include "game/stages.h"

struct RosterEntry {
  const char* name;           // "DEVOZIRE", at most 8 characters
  const char* caption;        // win caption, 13 characters: "DEVOZIRE WINS"
  int16_t textColour[2];      // palette index of its texts, by colouring 1 and 2
  int16_t outlineColour[2];   // and of their outlines
  int16_t portrait[2];        // portrait pose, by colouring 1 and 2
  int16_t skin[2];            // skin pose, by colouring 1 and 2
  double figureSize;          // drawn and boxed at 0.7 x this in a fight
  ComputerPersonality personality;  // the computer's weights when it plays this fighter
  // Its samples (data/sound/): its name said by the announcer, its victory
  // shout and its defeat cry.
  const char* nameSample;
  const char* winSample;
  const char* defeatSample;
  // Its stage: interface colours A and B, the right wall's x (the left one
  // is at 30), the music (data/music/) and the scenery (up to
  // kMaxSceneryItems, ending at the first item without a pose).
  int16_t stageColour[2];
  int16_t wallRight;
  const char* stageMusic;
  SceneryItem scenery[kMaxSceneryItems];
  // Ending story: two parts of three lines, in the font's characters only
  // (letters, digits, blanks, "." "!" "?"), each fitting the 40-column story grid.
  const char* story[2][3];
};

// The record of a roster number; entry 0 for any number outside 1..kRosterSize.
const RosterEntry& RosterEntryOf(int number);

// Fills the roster tables and adds the fighters' samples and stage music to
// the sound list.
void BuildRosterTables();
