#pragma once
// SNAKEY and PYTHON: two serpent fighters on one move set. They share every
// step, pose and special; what makes them two fighters is this table of
// numbers (damages, speeds, step times, sounds) and their stances.
#include <array>
#include <cstdint>

#include "fighters/moveset.h"

struct SerpentNumbers {
  int16_t characterId;
  // Damage of the normal attacks by button 1..6; the second strike of the
  // moves that strike twice (crouch 3, jump 3).
  double stand[6], crouch[6], jump[6];
  double crouch3Second, jump3Second;
  double tailLash;           // the chain out of the lunging bite
  // Neck bite: damage and the length D of its steps by strength 3 / 2 / 1
  // (the strike step lasts 1.5 D), its push and stun.
  double bite[3];
  int16_t biteStep[3];
  double bitePush, biteStun;
  const char* biteSound;
  // Slither: speed along the floor, the times of steps 501..503 and of the
  // looping steps 504..506, the unslither's steps.
  double slitherSpeed;
  int16_t slitherStart, slitherLoop, unslitherStep;
  const char* slitherSound;
  // The slither chains into a crouching attack: button and the step it enters.
  int16_t slitherChainButton, slitherChainStep;
  // Flying bite: the lunge's speed, the times of its first steps, its damage.
  double lungeSpeed;
  int16_t lungeStep;
  double flyingBite;
  const char* flyingSound;
};

constexpr int kSerpentMoveCount = 23;

// Steps of the specials.
constexpr int16_t kFlyingBiteEntry = 300;
constexpr int16_t kNeckBiteEntry = 400;
constexpr int16_t kSlitherEntry = 500;
constexpr int16_t kUnslitherEntry = 510;

std::array<MoveDef, kSerpentMoveCount> SerpentMoves(const SerpentNumbers& n);
// The common poses with this standing cycle (steps 1..4).
CommonPoses SerpentPoses(int16_t stand, int16_t sway, int16_t shift);

// The serpents' own code: special inputs, and the slither and lunge while they run.
void SerpentSpecials(MoveRun& run);
void SerpentPerFrame(MoveRun& run);
void SerpentComputerSpecials(const ComputerView& view);

// The numbers of a serpent roster number (SNAKEY unless PYTHON).
const SerpentNumbers& SerpentNumbersOf(int characterId);
extern const SerpentNumbers kSnakeyNumbers;
extern const SerpentNumbers kPythonNumbers;
