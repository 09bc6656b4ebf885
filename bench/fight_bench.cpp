// The fight's costs on the real content: one update of a busy GEN-against-GEN
// frame (both attacking, blood flying, a knife in the air), the drawing of
// that frame at 640 x 480 and 1920 x 1440, and a whole 99-second round in
// the fixed-step statistics mode, where nothing is drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "bench/bench_content.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/glow.h"
#include "engine/events.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "game/fight_draw.h"
#include "fight/fight_update.h"
#include "fight/fighter.h"
#include "fight/hits.h"
#include "game/game_state.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/settings.h"
#include "platform/platform.h"

void RunFrame();

namespace {

// A headless game in the built game directory with GEN against GEN.
bool OpenFight(benchmark::State& state, int width, int height, const std::string& script, bool computers,
               int stage = 3) {
  InstallGameHooks();
  if (chdir(KVO_GAME_DIR) != 0) {
    state.SkipWithError("no game directory");
    return false;
  }
  std::string error;
  if (!OpenHeadlessContent(width, height, script, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  ComputeScreenSize();
  InitInputDevices();
  PreloadSamples();
  QuickFight q;
  q.requested = 1;
  q.characterId[1] = q.characterId[2] = 9;
  q.computer[1] = q.computer[2] = computers ? 1 : 0;
  q.stageNumber = static_cast<int16_t>(stage);
  StartQuickFight(q);
  return true;
}

// Both players walking in and attacking, then blood and a knife on top.
struct Snapshot {
  Fighter fighters[3];
  FightState fightState;
};
Snapshot busy;

bool MakeBusyFight(benchmark::State& state, int width, int height, int stage = 3) {
  std::string script;
  for (int f = 1; f < 200; f += 24) {
    script += std::to_string(f) + "-" + std::to_string(f + 8) + " RIGHT+J\n";
    script += std::to_string(f + 10) + " Z+V\n";
    script += std::to_string(f + 18) + " D+F\n";
  }
  if (!OpenFight(state, width, height, script, false, stage)) return false;
  game.phase = "PLAY";
  for (int f = 1; f <= 90; ++f) {
    PlatformBeginFrame(f);
    RunFrame();
  }
  fight.currentPlayer = 1;
  fight.opponent = 2;
  SpawnBlood(120, fighter[2].x, 320);
  SpawnBlood(80, fighter[1].x, 300);
  SpawnProjectile(fighter[1].pose, 1, 0.3, 1);
  busy.fighters[1] = fighter[1];
  busy.fighters[2] = fighter[2];
  busy.fightState = fight;
  return true;
}

void Restore() {
  fighter[1] = busy.fighters[1];
  fighter[2] = busy.fighters[2];
  fight = busy.fightState;
  engine.frameDelta = engine.rawFrameDelta = 16;
  engine.timeScale = 1;
}

void BM_UpdateFightBusyFrame(benchmark::State& state) {
  if (!MakeBusyFight(state, 640, 480)) return;
  for (auto _ : state) {
    Restore();
    UpdateFight();
    benchmark::DoNotOptimize(fighter[1].x);
  }
  PlatformClose();
}
BENCHMARK(BM_UpdateFightBusyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The cost of Restore alone, to subtract from the update.
void BM_RestoreSnapshot(benchmark::State& state) {
  if (!MakeBusyFight(state, 640, 480)) return;
  for (auto _ : state) {
    Restore();
    benchmark::DoNotOptimize(fight.blood[0].dropX);
  }
  PlatformClose();
}
BENCHMARK(BM_RestoreSnapshot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The drawing of the busy frame, with the vector-monitor glow added back at
// its end (glow 1) or without it (glow 0).
void BM_DrawFightSceneBusyFrame(benchmark::State& state) {
  if (!MakeBusyFight(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(2))))
    return;
  kvo.glow = static_cast<int16_t>(state.range(3));
  ResetGlow();
  for (auto _ : state) {
    Restore();
    DrawFightScene();
    ApplyGlow();
    benchmark::DoNotOptimize(PlatformSurface().pixels[0]);
    benchmark::ClobberMemory();
  }
  PlatformClose();
}
BENCHMARK(BM_DrawFightSceneBusyFrame)
    ->ArgNames({"w", "h", "stage", "glow"})
    ->Args({640, 480, 3, 1})
    ->Args({640, 480, 3, 0})
    ->Args({640, 480, 11, 1}) // the most scenery lines on screen
    ->Args({640, 480, 11, 0})
    ->Args({1920, 1440, 3, 1})
    ->Args({1920, 1440, 3, 0})
    ->Args({1920, 1440, 11, 1})
    ->Args({1920, 1440, 11, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame as the game draws it: the clear (of what the last frame drew),
// the scene and its glow (kvo.conf's default, glow 1) or without it.
void BM_ClearAndDrawFightSceneBusyFrame(benchmark::State& state) {
  if (!MakeBusyFight(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 3)) return;
  kvo.glow = static_cast<int16_t>(state.range(2));
  ResetGlow();
  for (auto _ : state) {
    Restore();
    ClearCanvas();
    DrawFightScene();
    ApplyGlow();
    benchmark::DoNotOptimize(PlatformSurface().pixels[0]);
    benchmark::ClobberMemory();
  }
  PlatformClose();
}
BENCHMARK(BM_ClearAndDrawFightSceneBusyFrame)
    ->ArgNames({"w", "h", "glow"})
    ->Args({640, 480, 1})
    ->Args({640, 480, 0})
    ->Args({1920, 1440, 1})
    ->Args({1920, 1440, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole round between two computer sides in the fixed-step statistics
// mode, from the match start to the round's decision. Reports the game
// seconds played per real second.
void BM_WholeRoundFixedStep(benchmark::State& state) {
  double gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!OpenFight(state, 640, 480, "", true)) return;
    fyr.statsDemoMode = 1;
    state.ResumeTiming();
    int f = 0;
    while (fight.roundWinner == 0 && f < 100000) {
      PlatformBeginFrame(++f);
      RunFrame();
    }
    gameSeconds += f * 0.02;
  }
  state.counters["game_s_per_real_s"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  PlatformClose();
}
BENCHMARK(BM_WholeRoundFixedStep)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The game state of the busy frame: saving, loading and hashing it, one game
// step (timing, input, the game update; no drawing) from it, and the same
// step with the sync test's work for a rollback of 8 frames (save, step,
// hash, load the older state, 8 re-steps, save, hash).
GameStateBuffer busyState, scratch, older;

bool MakeBusyState(benchmark::State& state) {
  if (!MakeBusyFight(state, 640, 480)) return false;
  Restore();
  PlatformBeginFrame(91);
  SaveState(busyState);
  state.counters["state_bytes"] = static_cast<double>(sizeof(GameStateBuffer));
  return true;
}

void BM_SaveStateBusyFight(benchmark::State& state) {
  if (!MakeBusyState(state)) return;
  for (auto _ : state) {
    SaveState(scratch);
    benchmark::ClobberMemory();
  }
  PlatformClose();
}
BENCHMARK(BM_SaveStateBusyFight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadStateBusyFight(benchmark::State& state) {
  if (!MakeBusyState(state)) return;
  for (auto _ : state) {
    LoadState(busyState);
    benchmark::ClobberMemory();
  }
  PlatformClose();
}
BENCHMARK(BM_LoadStateBusyFight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StateChecksumBusyFight(benchmark::State& state) {
  if (!MakeBusyState(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(StateChecksum(busyState));
  PlatformClose();
}
BENCHMARK(BM_StateChecksumBusyFight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Includes one LoadState to start every step from the busy frame.
void BM_GameStepBusyFight(benchmark::State& state) {
  if (!MakeBusyState(state)) return;
  for (auto _ : state) {
    LoadState(busyState);
    StepFrame();
    DropFrameEvents();
    benchmark::DoNotOptimize(fighter[1].x);
  }
  PlatformClose();
}
BENCHMARK(BM_GameStepBusyFight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameStepSyncTest8BusyFight(benchmark::State& state) {
  if (!MakeBusyState(state)) return;
  for (auto _ : state) {
    LoadState(busyState);
    SaveState(older);
    StepFrame();
    DropFrameEvents();
    SaveState(scratch);
    benchmark::DoNotOptimize(StateChecksum(scratch));
    LoadState(older);
    for (int i = 0; i < 8; ++i) {
      StepFrame();
      DropFrameEvents();
    }
    SaveState(scratch);
    benchmark::DoNotOptimize(StateChecksum(scratch));
  }
  PlatformClose();
}
BENCHMARK(BM_GameStepSyncTest8BusyFight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A linked cabinet's rollback: the state before the first wrong frame is
// loaded and that many frames of the busy fight are stepped again, each with
// both sides' controls held and its state saved, as the session does.
GameStateBuffer rollbackSlots[8];
void BM_RollbackBusyFight(benchmark::State& state) {
  if (!MakeBusyState(state)) return;
  static const bool noKeys[kVirtualKeyCount] = {};
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LoadState(busyState);
    for (int f = 0; f < frames; ++f) {
      HoldPlayerControls(kInputBitRight | (f % 3 == 0 ? kInputBitButton1 : 0), kInputBitLeft);
      PlatformHoldInput(noKeys, engine.lastTick + 17);
      StepFrame();
      PlatformReleaseInput();
      ReleasePlayerControls();
      DropFrameEvents();
      SaveState(rollbackSlots[f]);
    }
    benchmark::DoNotOptimize(fighter[1].x);
  }
  PlatformClose();
}
BENCHMARK(BM_RollbackBusyFight)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
