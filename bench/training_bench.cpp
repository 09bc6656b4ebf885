// The training mode's reading of the step tables: the frame data of every
// move of every fighter (what the move list page makes when it opens), and
// the frame meter's phase of a fighter (twice a frame).
#include <benchmark/benchmark.h>

#include "fighters/framedata.h"
#include "engine/roster_size.h"
#include "fighters/roster.h"

namespace {

void Build() {
  static bool built = false;
  if (built) return;
  char error[160];
  InitMoveSets(error, sizeof error);
  built = true;
}

void BM_FrameDataOfEveryMove(benchmark::State& state) {
  Build();
  for (auto _ : state) {
    int sum = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
      const FighterDef* def = FighterDefinition(id);
      if (!def) continue;
      for (int m = 0; m < def->moveCount; ++m) sum += ReadFrameData(def->moves[m]).total;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FrameDataOfEveryMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PhaseOfAFighterInAMove(benchmark::State& state) {
  Build();
  Fighter f;
  f.characterId = 9;
  f.state = "AIR_ATTACK";
  int step = 400;
  for (auto _ : state) {
    f.step = static_cast<int16_t>(step);
    benchmark::DoNotOptimize(PhaseOfFighter(f, (step & 1) != 0));
    step = step == 423 ? 400 : step + 1;
  }
}
BENCHMARK(BM_PhaseOfAFighterInAMove)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
