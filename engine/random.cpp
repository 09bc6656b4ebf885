/*
 * Holds the two splitmix64 generator states and the cabinet clock, and derives seeds, the time of
 * day and reseeds from them. StartRandom seeds both generators from one seed and sets the clock's
 * starting second. AdvanceCabinetClock then adds each frame's measured length, and SecondOfDay,
 * CabinetTimeOfDay and ReseedFromClock read only that state.
 */
#include "engine/random.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"

RandomState gameRandom;
RandomState effectsRandom;
CabinetClock cabinetClock;

namespace {

uint64_t Mix(uint64_t seed) { return seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL; }

double Next(RandomState& r) {
  // splitmix64: small, fast and good enough for a game.
  uint64_t z = (r.state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 53 bits divided by 2^53 give a value in [0, 1) that a double holds exactly.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

int32_t SecondOfDay() {
  // Wraps past midnight: a start of 86000 s plus 1000 s elapsed reads as 600.
  return static_cast<int32_t>((static_cast<uint64_t>(cabinetClock.startSecond) + cabinetClock.elapsedMs / 1000) % 86400);
}

} // namespace

void Randomize(uint64_t seed) { gameRandom.state = Mix(seed); }

void StartRandom(uint64_t seed) {
  Randomize(seed);
  effectsRandom.state = Mix(seed ^ 0xB100DB100DB100DULL);
  cabinetClock = CabinetClock{};
  cabinetClock.startSeed = seed;
  const uint64_t h = seed / 10000, m = seed / 100 % 100, s = seed % 100;
  // For example, seed 134502 reads as 13:45:02 and starts the clock at 48302 s. Seed 999999 is not
  // a time, so it starts at 999999 mod 86400 = 49599 s.
  if (seed <= 235959 && m < 60 && s < 60 && h < 24) cabinetClock.startSecond = static_cast<int32_t>(h * 3600 + m * 60 + s);
  else cabinetClock.startSecond = static_cast<int32_t>(seed % 86400);
}

void AdvanceCabinetClock(uint32_t stepMs) {
  cabinetClock.lastStepMs = stepMs;
  cabinetClock.elapsedMs += stepMs;
}

double Rnd() { return Next(gameRandom); }
double EffectRnd() { return Next(effectsRandom); }

std::string CabinetTimeOfDay() {
  const int32_t t = SecondOfDay();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
  return text;
}

uint64_t TimeOfDaySeed() {
  std::string t = PlatformTimeOfDay();
  uint64_t seed = 0;
  for (char c : t)
    if (c >= '0' && c <= '9') seed = seed * 10 + static_cast<uint64_t>(c - '0');
  return seed;
}

void ReseedFromClock() {
  const int32_t t = SecondOfDay();
  const uint64_t hhmmss = static_cast<uint64_t>(t / 3600) * 10000 + static_cast<uint64_t>(t / 60 % 60) * 100 +
                          static_cast<uint64_t>(t % 60);
  // For example, a clock at 13:45:02 with 12345 ms elapsed seeds 134502345.
  Randomize(hhmmss * 1000 + cabinetClock.elapsedMs % 1000);
}
