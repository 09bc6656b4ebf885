#pragma once
// The rules of the fight an operator tunes in fyr.conf. The game reads the
// file into its own settings and fills this record from them (at start-up,
// after every load and before each frame); the fight and the fighters read
// only this one.
#include <cstdint>

struct FightSettings {
  int16_t difficulty = 4;            // computer opponent level
  int16_t maxGameTimer = 99;         // round timer start value; 0 = no round timer
  double maxTimeUnitLength = 1000;   // ms per round-timer unit (whole)
  int16_t duelrec = 0;               // 1 or 2: computer-opponent overlay of that side
  double cameraWallLimit = 230;      // whole
  double playerDistance = 550;       // whole
  int16_t balanceStun = 1;
  int16_t balanceGrab = 1;
  double recoverTime = 200;          // ms (whole)
  double escapeLevel = 0.44;
  int16_t maxAirHits = 8;
  double maxNumbTime = 1000;         // ms (whole)
  double sanopekBossSpeed = 2.0;
  int16_t bloodOn = 1;               // "blood on" / "blood off"
  int16_t airDamageOn = 1;           // "air damage on" / "air damage off"
  int16_t bloodAmount = 500;         // at most 500
};

extern FightSettings fightSettings;
