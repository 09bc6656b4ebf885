// duelrec's statistics reader: any file is read or refused without harm.
#include "tests/fuzz/fuzz_support.h"
#include "viewer/stats_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  FuzzWriteFile("duelrec.data", data, size);
  DuelStats stats;
  ClearDuelStats(stats);
  DuelStatsLoad load = LoadDuelStats("duelrec.data", stats);
  if (!load.ok) FUZZ_CHECK(!load.messages.empty());
  return 0;
}
