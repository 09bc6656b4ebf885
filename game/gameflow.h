#pragma once
// The arcade game flow: credits, game state, attract mode and phases.
#include <cstdint>
#include <string>

#include "engine/fixed_text.h"

struct GameFlow {
  int16_t gameState = 0;   // 0 attract only, 1 fight, 2 select, 3 versus, 4 continue, 5 ending
  int16_t attractMode = 1;
  int16_t demoMode = 1;
  int16_t credits = 0;
  FixedText<16> phase{"STARTUP"};
  double phaseTimer = 0;
};

extern GameFlow game;

// Game start-up: settings, tables, poses, sheets, statistics, high scores.
// False (with a reason) stops the program.
bool InitGameFlow(std::string& error);
void UpdateGame();
void RenderGame();
// Resets every game-flow record to its start-up value (tests use it).
void ResetGameState();
