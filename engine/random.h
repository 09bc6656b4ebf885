#pragma once
// The game's one random generator. Its whole state is one number, so it is
// copied and compared with the rest of the game state, and a headless run
// seeded from the virtual clock repeats exactly.
#include <cstdint>

struct RandomState {
  uint64_t state = 0x853c49e6748fea9bULL;
};

extern RandomState gameRandom;

void Randomize(uint64_t seed);
// A number in [0, 1).
double Rnd();
