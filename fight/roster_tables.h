#pragma once
// The roster tables: names, captions, samples and colours of the kRosterSize
// fighters (entry 0 is the placeholder "GOD", used for draws), and the stage
// interface colours. Plain data the game builds once at start-up
// (BuildRosterTables, game/roster.h); the fight reads its samples.
#include <cstdint>

#include "engine/fixed_text.h"
#include "engine/roster_size.h"

struct RosterTables {
  FixedText<8> fighterName[kRosterSize + 1];        // "DEVOZIRE"
  FixedText<12> fighterNameRight[kRosterSize + 1];  // the name right-aligned in 12 characters
  FixedText<13> winCaption[kRosterSize + 1];        // "DEVOZIRE WINS"; entry 0 "D   R   A   W"
  FixedText<20> winSample[kRosterSize + 1];         // victory pose sample
  FixedText<20> defeatSample[kRosterSize + 1];      // knock-out sample; entry 0 "perfect.wav"
  // Palette indexes of a fighter's texts, by colouring (index 1..kRosterSize).
  int16_t textColour1[kRosterSize + 1] = {};
  int16_t textColour2[kRosterSize + 1] = {};
  int16_t outlineColour1[kRosterSize + 1] = {};
  int16_t outlineColour2[kRosterSize + 1] = {};
  // Interface colours A and B of each stage 1..kRosterSize (each fighter's own).
  int16_t stageColourA[kRosterSize + 1] = {};
  int16_t stageColourB[kRosterSize + 1] = {};
};

extern RosterTables rosterTables;
