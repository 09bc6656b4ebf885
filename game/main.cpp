#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "game/gameflow.h"
#include "training/training.h"
#ifdef KVO_NETPLAY
#include "net/netplay.h"
#endif

int main(int argc, char** argv) {
  // Whatever the library throws (out of memory, a stream failure) ends the
  // program with a message and status 1, never with an abort.
  try {
    InstallGameHooks();
    InstallTrainingHooks();
#ifdef KVO_NETPLAY
    InstallNetHooks();
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunProgram(args);
  } catch (const std::exception& e) {
    return StopOnUnexpectedError(e.what());
  } catch (...) {
    return StopOnUnexpectedError("an unknown exception");
  }
}
