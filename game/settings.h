#pragma once
// Game settings read from fyr.conf.
#include <cstdint>
#include <string>

struct GameSettings {
  int16_t useTrueSpeed = 0;
  int16_t statsDemoMode = 0;
  int16_t statsDemoFps = 50;
  int16_t demoMusic = 1;
};

extern GameSettings fyr;

// Every game setting as "name=value" lines.
std::string GameSettingsText();
