// duelrec.data: any file is read as far as it goes, and what is saved reads
// back to the same figures, bit for bit.
#include <unistd.h>

#include <cstring>
#include <string>

#include "game/duelstats.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  ::unlink("duelrec.data.damaged");  // room for the damaged copy of this input
  FuzzWriteFile("duelrec.data", data, size);
  ClearDuelStats();
  LoadDuelStats("duelrec.data");
  if (!SaveDuelStats("duelrec.data")) return 0;
  const DuelStats saved = duelStats;
  ClearDuelStats();
  LoadDuelStats("duelrec.data");
  // Negative zero is written as 0; everything else comes back exactly.
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      const double pairs[5][2] = {{saved.hitsThrown[i][j], duelStats.hitsThrown[i][j]},
                                  {saved.hitsWon[i][j], duelStats.hitsWon[i][j]},
                                  {saved.damageDealt[i][j], duelStats.damageDealt[i][j]},
                                  {saved.damageTaken[i][j], duelStats.damageTaken[i][j]},
                                  {saved.timeFought[i][j], duelStats.timeFought[i][j]}};
      for (const auto& p : pairs) FUZZ_CHECK(p[0] == 0 ? p[1] == 0 : std::memcmp(&p[0], &p[1], sizeof(double)) == 0);
    }
  return 0;
}
