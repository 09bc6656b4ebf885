#include <string>
#include <vector>

#include "engine/runner.h"
#include "game/gameflow.h"

int main(int argc, char** argv) {
  InstallGameHooks();
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunProgram(args);
}
