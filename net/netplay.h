#pragma once
// Two cabinets linked over the network: kvo_system --host [PORT] waits for
// the other cabinet, kvo_system --join HOST[:PORT] links to it. Once both
// have shaken hands they play from fighter select, host on side 1, joiner on
// side 2, each with its own player-1 controls, on a fixed 60 Hz step, with
// the rollback session of net/session.h. The link runs over ENet: the
// handshake on a reliable channel, controls on an unsequenced one.
//
// kvo.conf keys read here (the engine passes over lines it does not know):
//   net delay N      frames of input delay, 0..8 (default 2)
//   net info N       1 shows the link readout from the start (F9 toggles it)
//   net password X   both cabinets must name the same one (never sent)
//   net name X       the player's name shown to the other side
#include <cstdint>
#include <string>
#include <vector>

// Fills in the hooks: the options above the game's, the frame driver, the
// readout. Call after the game's hooks are installed.
void InstallNetHooks();

// The link's figures (the readout and the end-of-session line).
struct NetFigures {
  double rttMs = 0;
  int rollbackFramesLastSecond = 0;
  int64_t framesWaited = 0;
  int64_t rollbacks = 0;
  int64_t rolledBackFrames = 0;
  int64_t badPackets = 0;
  int32_t confirmedFrame = 0;
  int32_t frame = 0;
  int32_t desyncFrame = 0;
  int32_t checksCompared = 0;
  int16_t delay = 0;
};
NetFigures CurrentNetFigures();

// kvo.conf's net keys from a settings text (unknown or bad values keep their
// defaults; the delay is kept within 0..8).
struct NetSettings {
  int delay = 2;
  int info = 0;
  std::string password;
  std::string name;
};
NetSettings ReadNetSettings(const std::string& kvoConfText);

// "HOST[:PORT]" into its parts. False with a reason for a bad port.
bool ParseJoinAddress(const std::string& text, std::string& host, int& port, std::string& error);
