#pragma once
// The fighters whose moves are built, by roster number.
#include "fighters/moveset.h"

// The definition of roster number 1..kRosterSize, or nullptr while it is not built.
const FighterDef* BuiltFighter(int characterId);

// Each fighter's definition lives in its own file.
extern const FighterDef kDevozireFighter;
extern const FighterDef kDazidiFighter;
extern const FighterDef kGenFighter;
extern const FighterDef kJabberFighter;
extern const FighterDef kSkatoFighter;
extern const FighterDef kMakoFighter;
extern const FighterDef kShadowFighter;
extern const FighterDef kHykerFighter;
extern const FighterDef kBeakerFighter;
extern const FighterDef kSnakeyFighter;
extern const FighterDef kPythonFighter;
extern const FighterDef kSanopekFighter;
