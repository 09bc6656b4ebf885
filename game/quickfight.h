#pragma once
// The game's own command-line options: a quick fight straight from the
// command line, without the select screens, and the developer mode.
#include <cstdint>
#include <string>
#include <vector>

struct QuickFight {
  int16_t requested = 0;
  int16_t characterId[3] = {};  // sides 1 and 2
  int16_t computer[3] = {};     // 1: the side is computer-controlled
  int16_t stageNumber = 0;
  int16_t debug = 0;
  int16_t movesFor = 0;         // --moves: print this fighter's move list and stop
};

extern QuickFight quickFight;

inline constexpr const char* kGameOptionsUsage =
    "  --fight A:B[:STAGE]   start a match at once: A and B are fighter names or roster\n"
    "                        numbers 1..12, 'cpu-' before one makes that side the computer's;\n"
    "                        STAGE 1..12 (default: A's number), e.g. --fight GEN:cpu-GEN:3\n"
    "  --service             start in the operator's service menu (settings, controls,\n"
    "                        input, sound and screen tests, books); leaving it starts\n"
    "                        the attract sequence\n"
    "  --debug               start with the developer mode on (developer keys)\n"
    "  --moves NAME          print the fighter's moves (input, option, damage, time to the\n"
    "                        first strike) and stop; status 2 for a fighter not built yet\n";

// Takes "--fight", "--moves" and "--debug" (see the engine's hooks).
int ParseGameOption(const std::vector<std::string>& args, size_t index, std::string& error);
// Reads "A:B[:STAGE]". False with a one-line reason naming the bad part.
bool ParseFightSpec(const std::string& spec, QuickFight& out, std::string& error);
// After start-up: the developer mode and the quick fight.
void ApplyGameOptions();
// Options that print and end the program; -1 to play on.
int RunGameCommand();
// The sides set as if the versus screen had just ended, and the match started.
void StartQuickFight(const QuickFight& q);
// A match of two computer-controlled fighters on a stage, as --fight cpu-A:cpu-B:STAGE.
void StartComputerMatch(int a, int b, int stage);
void ResetQuickFight();
