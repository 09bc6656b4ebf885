#pragma once
// The move list: a fighter's moves as players read them, printed from the same
// step tables the fight runs.
#include <string>

#include "fighters/framedata.h"
#include "fighters/moveset.h"

// One line a move: name, input, the computer's option name ("-" for none),
// the damage of each strike (by strength 3/2/1 where it depends on it) and
// the ms from the input to the first strike, then its frame data (60 Hz
// frames: startup, active, recovery, and the advantage after a block and
// after a hit; "-" where the tables cannot tell).
std::string MoveListText(const FighterDef& def, const FrameRules& rules = {});
// The frame-data columns of one move.
std::string FrameDataText(const MoveDef& move, const FrameRules& rules = {});
// An advantage in frames as the columns show it: "+3", "0", "-5", or "-"
// when the tables cannot tell.
std::string AdvantageText(bool known, int frames);
// The damage column of one move: "33", "12, 35", "0, 35/30/26 x5".
std::string MoveDamageText(const MoveDef& move);
