// A match is a function of its seed, its keys and its frame lengths: drawing
// it or not changes nothing, and a recording plays back to the same trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/replay.h"
#include "fight/fighter.h"
#include "tests/fight_fixture.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Drawn or not.

class DrawnOrNot : public FightTest {
 protected:
  // A computer MAKO against a computer HYKER, 20 ms frames, blood on; the
  // trace of every frame without the values only the drawing sets.
  std::vector<std::string> ComputerFight(bool drawn, int frames) {
    Open("", 20);
    fyr.bloodOn = 1;
    fyr.bloodAmount = 500;
    StartRandom(4711);
    screenHandlers = DefaultScreenHandlers();
    if (!drawn) screenHandlers.drawFight = [] {};
    QuickFight q;
    q.requested = 1;
    q.characterId[1] = 7;
    q.characterId[2] = 5;
    q.computer[1] = q.computer[2] = 1;
    q.stageNumber = 3;
    StartQuickFight(q);
    const std::string path = (dir_.Path() / (drawn ? "drawn.jsonl" : "undrawn.jsonl")).string();
    std::string error;
    TraceClose();
    EXPECT_TRUE(TraceOpen(path, error)) << error;
    for (int i = 1; i <= frames; ++i) {
      Frames(1);
      TraceWriteFrame(i, 0);
    }
    TraceClose();
    screenHandlers = DefaultScreenHandlers();
    const std::regex drawingOnly("\"(viewOffsetX|viewOffsetY|pinmanAngle|zoomX|zoomY)\":[^,}]*");
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(std::regex_replace(line, drawingOnly, ""));
    return lines;
  }
  TempDir dir_;
};

TEST_F(DrawnOrNot, AComputerFightWithBloodIsTheSameDrawnOrNot) {
  const int kFrames = 900;
  const std::vector<std::string> drawn = ComputerFight(true, kFrames);
  const int health1 = static_cast<int>(fighter[1].health), health2 = static_cast<int>(fighter[2].health);
  const std::vector<std::string> undrawn = ComputerFight(false, kFrames);
  ASSERT_EQ(drawn.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(undrawn.size(), drawn.size());
  int bloodFrames = 0;
  for (const std::string& line : drawn)
    if (line.find("\"bloodLive\":0") == std::string::npos) ++bloodFrames;
  EXPECT_GT(bloodFrames, 50) << "the fight must spill blood to show anything";
  EXPECT_TRUE(health1 < 280 || health2 < 280) << "the fighters must hit each other";
  int differing = 0, first = 0;
  for (size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i] != undrawn[i]) {
      ++differing;
      if (first == 0) first = static_cast<int>(i) + 1;
    }
  EXPECT_EQ(differing, 0) << "first differing frame " << first;
}

// ---------------------------------------------------------------------------
// Recordings.

struct RunResult {
  int status = -1;
  std::string trace;
  std::string errors;
};

// A fresh copy of the game directory for each run: a run writes its
// statistics and scores, and the next one would start from them.
std::string FreshGame(const TempDir& dir) {
  static int runs = 0;
  const fs::path game = dir.Path() / ("game" + std::to_string(++runs));
  fs::create_directories(game);
  for (const fs::directory_entry& entry : fs::directory_iterator(KVO_GAME_DIR)) {
    const fs::path to = game / entry.path().filename();
    if (entry.is_directory()) fs::create_directory_symlink(entry.path(), to);
    else fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
  }
  return game.string();
}

// Runs the program in a fresh copy of the game directory with these
// options; its trace and standard error. `conf` replaces fyr.conf when given.
RunResult RunIn(const TempDir& dir, const std::string& options, const std::string& conf = "") {
  const std::string game = FreshGame(dir);
  if (!conf.empty()) std::ofstream(fs::path(game) / "fyr.conf", std::ios::binary) << conf;
  const std::string trace = (dir.Path() / "trace.jsonl").string();
  const std::string errors = (dir.Path() / "errors.txt").string();
  fs::remove(trace);
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --workdir " + game + " " + options + " --trace " +
                              trace + " > /dev/null 2> " + errors;
  RunResult run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.trace = ReadFile(trace);
  run.errors = ReadFile(errors);
  return run;
}

std::string Lines(const std::string& text, const char* word) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word, 0) == 0) out += line + "\n";
  return out;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {}
  std::string Path(const char* name) const { return (dir_.Path() / name).string(); }

  // A recording made by hand: this build's header, a seed, frame lengths
  // that change from frame to frame (long ones and a first frame of 0 too),
  // and player 1's keys.
  std::string HandMadeRecording(int frames) {
    RunResult probe = RunIn(dir_, "--headless --frames 2 --record " + Path("probe.rec"));
    EXPECT_EQ(probe.status, 0) << probe.errors;
    const std::string probeText = ReadFile(Path("probe.rec"));
    std::string text = Lines(probeText, "version") + Lines(probeText, "settings");
    text += "seed 99173\nstart-tick 5000\nsize 640x480\noptions --fight GEN:cpu-JABBER:4\nms 1 0\n";
    const int lengths[] = {16, 17, 15, 33, 8, 16, 120, 16, 1, 50};
    for (int f = 2; f <= frames; ++f) text += "ms " + std::to_string(f) + " " + std::to_string(lengths[f % 10]) + "\n";
    text += "200-260 RIGHT\n300 Z\n330-400 DOWN\n401 UP+A\n500-520 LEFT\n560 X\n600-640 RIGHT\n641 C\n";
    return text;
  }

  TempDir dir_;
};

TEST_F(Recording, AReplayGivesTheRecordedSessionsTraceFrameForFrame) {
  std::ofstream(Path("hand.rec")) << HandMadeRecording(1500);
  // The hand-made session, recorded again by the program as it plays it.
  RunResult first = RunIn(dir_, "--headless --replay " + Path("hand.rec") + " --record " + Path("again.rec"));
  ASSERT_EQ(first.status, 0) << first.errors;
  const std::string again = ReadFile(Path("again.rec"));
  EXPECT_EQ(Lines(again, "ms "), Lines(ReadFile(Path("hand.rec")), "ms ")) << "every frame's length is kept";
  EXPECT_EQ(Lines(again, "seed"), "seed 99173\n");
  EXPECT_EQ(Lines(again, "options"), "options --fight GEN:cpu-JABBER:4\n");
  RunResult second = RunIn(dir_, "--headless --replay " + Path("again.rec"));
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(Count(second.trace, "\n"), 1500);
  EXPECT_TRUE(first.trace == second.trace) << "the replay's trace differs from the session's";
  EXPECT_NE(first.trace.find("\"tick\":5000,"), std::string::npos) << "the first frame keeps its tick";
  // The computer opponent fought: JABBER's options were chosen and hits landed.
  EXPECT_NE(first.trace.find("\"aiOption\":\"WALK TO\""), std::string::npos);

  // The same keys on another seed make another fight.
  std::string reseeded = again;
  reseeded.replace(reseeded.find("seed 99173"), 10, "seed 12345");
  std::ofstream(Path("reseeded.rec")) << reseeded;
  RunResult other = RunIn(dir_, "--headless --replay " + Path("reseeded.rec"));
  ASSERT_EQ(other.status, 0) << other.errors;
  EXPECT_FALSE(other.trace == first.trace);

  // The recording is a key script too.
  RunResult keys = RunIn(dir_, "--headless --frames 700 --fight GEN:cpu-JABBER --input " + Path("again.rec"));
  EXPECT_EQ(keys.status, 0) << keys.errors;
}

TEST_F(Recording, ARecordingOfAnotherBuildOrOtherSettingsIsRefused) {
  const std::string good = HandMadeRecording(50);
  struct Case {
    const char* name;
    std::string from, to;   // a change to the recording
    bool changeSettings;    // or to fyr.conf
    const char* reason;
  } cases[] = {
      {"another build", "version", "version 0.0-other\nold", false, "recorded by build 0.0-other"},
      {"other settings", "", "", true, "other settings"},
      {"no frame lengths", "ms 1 0\n", "", false, "no frame lengths"},
      {"a broken length", "ms 2 ", "ms 2 x", false, "line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = good;
    if (!c.from.empty()) {
      const size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, c.from.size(), c.to);
    }
    if (c.from == "version") text = std::regex_replace(text, std::regex("\nold[^\n]*\n"), "\n");
    if (c.from == "ms 1 0\n") text = std::regex_replace(text, std::regex("ms [^\n]*\n"), "");
    std::ofstream(Path("case.rec")) << text;
    const std::string conf = ReadFile(fs::path(KVO_GAME_DIR) / "fyr.conf") + "difficulty 8\n";
    RunResult run = RunIn(dir_, "--headless --replay " + Path("case.rec"), c.changeSettings ? conf : "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    EXPECT_EQ(Count(run.errors, "\n"), 1) << "one line: " << run.errors;
    EXPECT_TRUE(run.trace.empty()) << "nothing played";
  }
}

TEST(Seed, TheSameSeedGivesTheSameAttractSequenceAndAnotherSeedAnother) {
  std::vector<std::string> a, b, c;
  ASSERT_TRUE(RunProgram("--frames 3000 --seed 7", "", a));
  ASSERT_TRUE(RunProgram("--frames 3000 --seed 7", "", b));
  ASSERT_TRUE(RunProgram("--frames 3000 --seed 8", "", c));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
}

} // namespace
