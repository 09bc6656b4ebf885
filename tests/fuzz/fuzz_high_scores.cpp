// fyr.highscores: any file is read as far as it goes, the table stays sorted
// with names that can be written back, the trace of the names stays valid
// UTF-8, and what is saved reads back and saves again to the same bytes.
#include <unistd.h>

#include <string>

#include "engine/json.h"
#include "game/highscores.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  ::unlink("fyr.highscores.damaged");  // room for the damaged copy of this input
  FuzzWriteFile("fyr.highscores", data, size);
  ForgetLastHighScoreSave();
  SetDefaultHighScores();
  LoadHighScores("fyr.highscores");
  std::string json;
  for (int r = 1; r <= 10; ++r) {
    if (r > 1) FUZZ_CHECK(highScores[r - 1].score >= highScores[r].score || highScores[r].score != highScores[r].score);
    for (char c : highScores[r].name.View()) FUZZ_CHECK(c != '"' && static_cast<unsigned char>(c) >= 0x20);
    JsonOut::AppendEscaped(json, highScores[r].name.View());
  }
  FUZZ_CHECK(IsValidUtf8(json));
  if (!SaveHighScores("fyr.highscores")) return 0;
  const std::string saved = FuzzReadFile("fyr.highscores");
  ForgetLastHighScoreSave();
  SetDefaultHighScores();
  LoadHighScores("fyr.highscores");
  FUZZ_CHECK(SaveHighScores("fyr.highscores"));
  FUZZ_CHECK(FuzzReadFile("fyr.highscores") == saved);
  return 0;
}
