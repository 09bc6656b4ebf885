#pragma once
// How the engine reaches the game without knowing it: the game fills these
// in before the program starts (see game/main.cpp), and the engine calls
// them at the points of its start-up, frame and shutdown. A hook left empty
// does nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JsonOut;

struct GameHooks {
  // Start-up after the engine's own: settings, tables and content. False
  // (with a reason) stops the program.
  bool (*startUp)(std::string& error) = nullptr;
  // Once per frame after the input poll, then the drawing.
  void (*update)() = nullptr;
  void (*render)() = nullptr;
  // When set, the main loop calls it for every frame instead of RunFrame:
  // linked play decides how many game steps a frame runs, then draws.
  void (*driveFrame)() = nullptr;
  // Program end (files saved).
  void (*shutDown)() = nullptr;
  // The game's values in the frame trace.
  void (*trace)(JsonOut& out) = nullptr;
  // Every game setting as "name=value" lines.
  std::string (*settingsText)() = nullptr;

  // The game's own command-line options. parseOption looks at args[index]:
  // it returns how many arguments it took (0 when the option is not the
  // game's), or -1 with a reason in error.
  int (*parseOption)(const std::vector<std::string>& args, size_t index, std::string& error) = nullptr;
  // Lines for --help.
  const char* usage = "";
  // Called once start-up is complete, before the first frame: applies the
  // options parseOption took.
  void (*applyOptions)() = nullptr;
  // Options that print something and end the program instead of playing
  // (e.g. a move list). Returns -1 to play on, else the exit status.
  int (*runCommand)() = nullptr;

  // The game state one frame changes, as a plain block of stateSize bytes
  // (the sync test saves, restores and compares it; engine/synctest.h).
  // describeDifferences names the records or fields two states differ in
  // and returns how many (0: the bytes differ only where no value lives).
  size_t stateSize = 0;
  void (*saveState)(void* buffer) = nullptr;
  void (*loadState)(const void* buffer) = nullptr;
  uint64_t (*stateChecksum)(const void* buffer) = nullptr;
  int (*describeDifferences)(const void* a, const void* b, char* out, size_t capacity) = nullptr;
};

extern GameHooks gameHooks;
