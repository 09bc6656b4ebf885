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
// Reseeds from the platform's clock: the time of day and the millisecond
// tick (both virtual in headless runs, so those repeat exactly).
void ReseedFromClock();
// The time of day as a number (start-up seed).
uint64_t TimeOfDaySeed();
// A number in [0, 1).
double Rnd();
