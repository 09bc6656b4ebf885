// The link's messages: writing and reading an input message with a full
// window of controls (what a cabinet sends and reads every frame when the
// other side acknowledges late).
#include <benchmark/benchmark.h>

#include "engine/input.h"
#include "net/protocol.h"

namespace {

NetMessage FullWindow() {
  NetMessage m;
  m.kind = NetMessageKind::kInput;
  m.firstFrame = 12000;
  m.count = kInputWindow;
  for (int i = 0; i < kInputWindow; ++i) m.input[i] = static_cast<uint16_t>((i * 97) & kControlBitsMask);
  m.ackFrame = 11990;
  m.frame = 12060;
  m.advantage = 2;
  m.checkFrame = 11970;
  m.checkSum = 0x0123456789ABCDEFULL;
  m.stamp = 99999;
  m.echo = 99950;
  m.echoAge = 4;
  return m;
}

void BM_EncodeInputWindow(benchmark::State& state) {
  const NetMessage m = FullWindow();
  uint8_t bytes[kMaxNetMessageSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodeNetMessage(m, bytes));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(EncodeNetMessage(m, bytes));
}
BENCHMARK(BM_EncodeInputWindow)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DecodeInputWindow(benchmark::State& state) {
  uint8_t bytes[kMaxNetMessageSize];
  const size_t size = EncodeNetMessage(FullWindow(), bytes);
  NetMessage m;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeNetMessage(bytes, size, m));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeInputWindow)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
