#pragma once
// Game settings read from fyr.conf: the rules an operator tunes.
#include <cstdint>
#include <string>

struct GameSettings {
  int16_t difficulty = 4;            // computer opponent level
  int16_t maxGameTimer = 99;         // round timer start value; 0 = no round timer
  double maxTimeUnitLength = 1000;   // ms per round-timer unit (whole)
  int16_t maxRoundsToWin = 2;
  int16_t credit = 0;                // credits at start-up
  int16_t drawTrueStage = 0;
  int16_t drawWhammys = 0;
  int16_t duelrec = 0;               // 1 or 2: computer-opponent overlay of that side
  double cameraWallLimit = 230;      // whole
  double playerDistance = 550;       // whole
  double playerStartDistance = 400;  // whole
  int16_t demoMusic = 1;             // 0: no music while demoMode is 1
  int16_t balanceStun = 1;
  int16_t balanceGrab = 1;
  double recoverTime = 200;          // ms (whole)
  double comHandicap = 1.0;
  double humanHandicap = 1.0;
  double comAddHandicap = 0.0;
  double escapeLevel = 0.44;
  int16_t demoPickRange = 11;        // "demo shadow 0" = 11, "demo shadow 1" = 12
  int16_t maxAirHits = 8;
  double maxNumbTime = 1000;         // ms (whole)
  double sanopekBossSpeed = 2.0;
  int16_t bloodOn = 1;               // "blood on" / "blood off"
  int16_t airDamageOn = 1;           // "air damage on" / "air damage off"
  int16_t bloodAmount = 500;         // at most 500
  int16_t useTrueSpeed = 0;          // "use true speed": frameDelta not slowed by the fight
  int16_t freePlay = 0;              // 1: credits held at 99
  int16_t statsDemoMode = 0;         // 1: fixed time step, fights not drawn, short attract
  int16_t statsDemoFps = 50;         // the fixed step is 1000 / this ms
};

extern GameSettings fyr;

// Every setting back to its default.
void SetGameDefaults();
// Reads a game settings file over the current settings. Stops at the first
// bad line (message box "GAME ROM Config Error: " + line); a missing file is
// reported the same way. Lines read before keep their effect.
void LoadGameConfig(const std::string& path);
// The fight's rules (fight/fight_settings.h) from these settings. Loading
// and the defaults do it; UpdateGame does it before every frame, so a
// setting changed on the way (the service menu) reaches the next fight frame.
void FillFightSettings();
// Every game setting as "name=value" lines.
std::string GameSettingsText();
