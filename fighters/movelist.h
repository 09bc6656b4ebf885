#pragma once
// The move list: a fighter's moves as players read them, printed from the same
// step tables the fight runs.
#include <string>

#include "fighters/moveset.h"

// One line a move: name, input, the computer's option name ("-" for none),
// the damage of each strike (by strength 3/2/1 where it depends on it) and
// the ms from the input to the first strike.
std::string MoveListText(const FighterDef& def);
// The damage column of one move: "33", "12, 35", "0, 35/30/26 x5".
std::string MoveDamageText(const MoveDef& move);
