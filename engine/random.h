#pragma once
// The game's random generators and the cabinet's own clock.
//
// The game generator is seeded once at start-up. Where the computer opponent
// "reseeds from the clock" it reads the cabinet's clock: the start seed and
// the milliseconds the frames have measured since, both kept here with the
// game state, so a match is a function of its seed, its keys and its frame
// lengths, never of the wall clock. Effects that only show (blood spread and
// its frames) draw from a second generator that nothing of the fight reads.
// Every state here is plain numbers, copied and compared with the rest of the
// game state.
#include <cstdint>
#include <string>

struct RandomState {
  uint64_t state = 0x853c49e6748fea9bULL;
};

struct CabinetClock {
  uint64_t startSeed = 0;      // the seed the cabinet started with
  int32_t startSecond = 0;     // time of day at start-up, seconds after midnight
  uint64_t elapsedMs = 0;      // sum of the measured frame lengths since
  uint32_t lastStepMs = 0;     // the measured length of the current frame
};

extern RandomState gameRandom;
extern RandomState effectsRandom;
extern CabinetClock cabinetClock;

// Seeds the game generator (and nothing else).
void Randomize(uint64_t seed);
// Start-up: seeds both generators and sets the cabinet's clock. A seed that
// reads as a time of day HHMMSS (every seed taken from a clock does) starts
// the cabinet's clock at that time; another starts it at seed mod 86400 s.
void StartRandom(uint64_t seed);
// Adds one frame's measured length to the cabinet's clock.
void AdvanceCabinetClock(uint32_t stepMs);
// Reseeds the game generator from the cabinet's clock: its time of day as
// HHMMSS times 1000 plus its milliseconds within the second.
void ReseedFromClock();
// The cabinet's time of day, "HH:MM:SS".
std::string CabinetTimeOfDay();
// The platform clock's time of day as the number HHMMSS (the start seed of a
// cabinet not given one).
uint64_t TimeOfDaySeed();
// A number in [0, 1) from the game generator.
double Rnd();
// A number in [0, 1) from the effects generator.
double EffectRnd();
