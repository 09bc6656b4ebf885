#include "engine/random.h"

#include <string>

#include "platform/platform.h"

RandomState gameRandom;

void Randomize(uint64_t seed) {
  gameRandom.state = seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
}

double Rnd() {
  // splitmix64: small, fast and good enough for a game.
  uint64_t z = (gameRandom.state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t TimeOfDaySeed() {
  std::string t = PlatformTimeOfDay();
  uint64_t seed = 0;
  for (char c : t)
    if (c >= '0' && c <= '9') seed = seed * 10 + static_cast<uint64_t>(c - '0');
  return seed;
}

void ReseedFromClock() { Randomize(TimeOfDaySeed() * 1000 + PlatformTickCount() % 1000); }
