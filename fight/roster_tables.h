#pragma once
// The roster tables: names, captions, samples, colours, skins and the
// computer's personality of the kRosterSize fighters (entry 0 is the
// placeholder "GOD", used for draws), and the stage interface colours. Plain
// data the game copies out of its roster (game/roster.h) once at start-up;
// the fight reads them.
#include <cstdint>

#include "engine/fixed_text.h"
#include "engine/roster_size.h"

// The computer opponent's personality: the base of each of its seven weights
// (attack, block, jump, duck, special, walk to, walk away) and which random
// term each one adds (2, 3 or 4: a whole number below it, drawn once per
// roll; 0: none).
struct ComputerPersonality {
  int8_t base[7];
  int8_t term[7];
};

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
  // Skin poses by colouring (index 1..kRosterSize; 0: none).
  int16_t skin1[kRosterSize + 1] = {};
  int16_t skin2[kRosterSize + 1] = {};
  ComputerPersonality personality[kRosterSize + 1] = {};
  double figureSize[kRosterSize + 1] = {};  // the figure's size, 1 the usual
  // Interface colours A and B of each stage 1..kRosterSize (each fighter's own).
  int16_t stageColourA[kRosterSize + 1] = {};
  int16_t stageColourB[kRosterSize + 1] = {};
};

extern RosterTables rosterTables;
