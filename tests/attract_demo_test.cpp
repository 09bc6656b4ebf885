// A demonstration fight in the attract sequence ends 3 s after a knock-out,
// as if its time were up, in the shown attract sequence and in the
// statistics mode (which then stops counting time fought against a fighter
// who is down). Run through the real program: a developer key knocks out
// side 2 in the middle of a demo fight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/test_support.h"

namespace {

// The number after "key": in a trace line, or -1e9 when it has none.
double Number(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return -1e9;
  return std::atof(line.c_str() + at + key.size() + 3);
}

bool Has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The program on a key script with extra fyr.conf lines; the trace lines.
std::vector<std::string> RunWithConf(const std::string& options, const std::string& keys, const std::string& conf) {
  TempDir dir;
  const std::string game = CopyOfGame(dir);
  std::ofstream(game + "/fyr.conf", std::ios::app) << conf;
  dir.Write("keys.txt", keys);
  const std::string trace = (dir.Path() / "trace.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --debug --workdir " + game + " " + options +
                              " --input " + (dir.Path() / "keys.txt").string() + " --trace " + trace +
                              " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::string> lines;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct DemoCase {
  const char* name;
  std::string options;
  std::string conf;
  int knockOutFrame;  // Shift+P held on this frame (side 2 down)
  double frameMs;     // the frames' length in the run (the attract clock)
  double fightStepMs; // the fight's step (the statistics mode's fixed step)
};

TEST(AttractDemo, AKnockOutEndsTheDemoFight3sLater) {
  const DemoCase cases[] = {
      // Start-up 11 s and title 10 s at 50 ms: the demo fight begins near frame 421.
      {"shown attract sequence", "--frame-ms 50 --frames 1400", "", 560, 50, 50},
      // Statistics mode: start-up at 16 ms frames, the title passes at once,
      // 10 s fights on fixed 20 ms steps.
      {"statistics mode", "--frames 1400", "stats demo mode 1\r\nstats demo fps 50\r\n", 900, 16, 20},
  };
  for (const DemoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string keys = std::to_string(c.knockOutFrame) + " SHIFT+P\n";
    const std::vector<std::string> trace = RunWithConf(c.options, keys, c.conf);
    ASSERT_GT(trace.size(), 1000u);
    // The frame of the knock-out (the round decided in the demo fight), and
    // the frame where the demo fight is over.
    int start = -1, knockOut = -1, over = -1;
    double foughtAtKnockOut = 0, foughtAtEnd = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
      const std::string& line = trace[i];
      const bool demo = Has(line, "\"gameState\":1,") && Has(line, "\"demoMode\":1,");
      if (demo && start < 0) start = static_cast<int>(i);
      if (demo && knockOut < 0 && Number(line, "roundWinner") > 0) {
        knockOut = static_cast<int>(i);
        foughtAtKnockOut = Number(line, "timeFoughtTotal");
      }
      if (knockOut >= 0 && over < 0 && !demo) {
        over = static_cast<int>(i);
        foughtAtEnd = Number(trace[i - 1], "timeFoughtTotal");
        EXPECT_TRUE(Has(line, "\"phase\":\"TITLE\"") || Has(line, "\"phase\":\"HIGHSCORES\"") ||
                    Has(line, "\"phase\":\"START PLAY\"") || Has(line, "\"phase\":\"PLAY\""))
            << line.substr(0, 400);
      }
    }
    ASSERT_GE(start, 0) << "no demo fight";
    ASSERT_GT(knockOut, start) << "no knock-out in the demo fight";
    ASSERT_GT(over, knockOut) << "the demo fight went on after the knock-out";
    const double after = (over - knockOut) * c.frameMs;
    EXPECT_GE(after, 3000 - 2 * c.frameMs);
    EXPECT_LE(after, 3000 + 2 * c.frameMs);
    // Time fought goes on only for those 3 s (two computer fighters).
    EXPECT_LE(foughtAtEnd - foughtAtKnockOut, 2 * (over - knockOut + 1) * c.fightStepMs / 1000);
    EXPECT_GT(foughtAtKnockOut, 0);
    // Until the knock-out the demo fight ran as usual.
    EXPECT_EQ(Has(trace[knockOut - 1], "\"phase\":\"PLAY\""), true);
  }
}

} // namespace
