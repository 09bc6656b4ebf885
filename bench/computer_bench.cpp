// Computer fights at full speed: the throughput of whole game frames of a
// computer-against-computer match in the statistics mode (fixed 20 ms step,
// nothing drawn), in game seconds per real second; and one run of the
// computer opponent in a busy situation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/pinman.h"
#include "fight/fighter.h"
#include "fighters/computer.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/settings.h"
#include "platform/platform.h"

namespace {

constexpr int kStepMs = 20;  // "stats demo fps 50"

// A headless game with the real poses, in the statistics mode.
void OpenGame() {
  PlatformClose();
  ResetEngineState();
  InstallGameHooks();
  ResetGameState();
  PlatformOptions o;
  o.headless = true;
  o.frameMs = kStepMs;
  std::string error;
  if (!PlatformOpen(o, error) || !LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  ComputeScreenSize();
  fyr.statsDemoMode = 1;
  fyr.statsDemoFps = 1000 / kStepMs;
}


// Whole frames, match after match. One iteration is one frame.
void BM_ComputerFightThroughput(benchmark::State& state) {
  OpenGame();
  StartComputerMatch(9, 9, 3);
  int frame = 0;
  double gameMs = 0;
  int matches = 0;
  for (auto _ : state) {
    PlatformBeginFrame(++frame);
    RunFrame();
    gameMs += engine.frameDelta;
    if (game.gameState != kStateFight) {
      ++matches;
      StartComputerMatch(9, 9, 3);
    }
  }
  state.counters["game_s_per_s"] = benchmark::Counter(gameMs / 1000, benchmark::Counter::kIsRate);
  state.counters["matches"] = matches;
  PlatformClose();
}
BENCHMARK(BM_ComputerFightThroughput)->Unit(benchmark::kMicrosecond);

// Both computers at close quarters at level 9: the opponent attacking
// after a combo, a fireball on its way, a thrower in reach, GEN's charge
// full: the largest tables the generic options make.
void BM_ComputerOpponentRun(benchmark::State& state) {
  OpenGame();
  fyr.difficulty = 9;
  FillFightSettings();
  StartComputerMatch(9, 9, 3);
  game.phase = "PLAY";
  engine.frameDelta = kStepMs;
  int frame = 0;
  for (auto _ : state) {
    PlatformBeginFrame(++frame);
    Fighter& me = fighter[2];
    Fighter& them = fighter[1];
    them.x = 400;
    me.x = 460;
    me.facing = 0;
    me.aiLevel = 9;
    me.holdDown = 2000;
    me.personalityTimer = 1e9;
    me.aiOption = "WALK TO";
    me.aiTimer = 500;
    them.state = "LOW_ATTACK";
    them.step = 160;
    them.comboHits = 5;
    Projectile& p = fight.projectile[0];
    p.type = 2;
    p.owner = 1;
    p.x = 420;
    p.y = 350;
    fight.currentPlayer = 2;
    fight.opponent = 1;
    RunComputerOpponent();
    benchmark::DoNotOptimize(fight.cmdX);
  }
  state.counters["options"] = fight.optionCount + 1;
  PlatformClose();
}
BENCHMARK(BM_ComputerOpponentRun)->Unit(benchmark::kNanosecond);

} // namespace
