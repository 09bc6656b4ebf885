#pragma once
// The roster tables: names, captions, samples and colours of the twelve
// fighters (entry 0 is the placeholder "GOD", used for draws), and the stage
// interface colours. Plain data the game builds once at start-up
// (BuildRosterTables, game/roster.h); the fight reads its samples.
#include <cstdint>

#include "engine/fixed_text.h"

struct RosterTables {
  FixedText<8> fighterName[13];        // "DEVOZIRE"
  FixedText<12> fighterNameRight[13];  // the name right-aligned in 12 characters
  FixedText<13> winCaption[13];        // "DEVOZIRE WINS"; entry 0 "D   R   A   W"
  FixedText<20> winSample[13];         // victory pose sample
  FixedText<20> defeatSample[13];      // knock-out sample; entry 0 "perfect.wav"
  // Palette indexes of a fighter's texts, by colouring (index 1..12).
  int16_t textColour1[13] = {};
  int16_t textColour2[13] = {};
  int16_t outlineColour1[13] = {};
  int16_t outlineColour2[13] = {};
  // Interface colours A and B of each stage 1..12.
  int16_t stageColourA[13] = {};
  int16_t stageColourB[13] = {};
};

extern RosterTables rosterTables;
