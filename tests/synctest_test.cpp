// The sync test: a game step saved, rolled back and stepped again must come
// out the same. Its own check catches state kept outside the game state, and
// whole runs of the program (human matches, computer pairings, the attract
// sequence) pass it with rollbacks of 1 and 8 frames.
#include <cstring>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/synctest.h"
#include "fight/fighter.h"
#include "game/game_state.h"
#include "tests/match_script.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

// ---------------------------------------------------------------------------
// The check itself.

int outsideCounter = 0;
void (*realUpdate)() = nullptr;
// An update that keeps a count outside the game state and writes it into
// fighter 1: a rollback cannot take it back.
void UpdateWithHiddenState() {
  realUpdate();
  fighter[1].x = 100 + ++outsideCounter;
}

TEST(SyncTestCheck, StateKeptOutsideTheGameStateIsFoundAndNamed) {
  struct Case {
    bool hidden;
    int frames;
  } cases[] = {{false, 1}, {false, 8}, {true, 1}, {true, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hidden ? "hidden state, " : "clean, ") << c.frames);
    OpenHeadless();
    InstallGameHooks();
    realUpdate = gameHooks.update;
    if (c.hidden) gameHooks.update = UpdateWithHiddenState;
    std::string error;
    ASSERT_TRUE(SyncTestOpen(c.frames, error)) << error;
    bool clean = true;
    int frame = 1;
    for (; frame <= 40 && clean; ++frame) {
      PlatformBeginFrame(frame);
      clean = SyncTestFrame(frame, error);
    }
    SyncTestClose();
    gameHooks.update = realUpdate;
    CloseHeadless();
    if (!c.hidden) {
      EXPECT_TRUE(clean) << error;
      continue;
    }
    ASSERT_FALSE(clean);
    EXPECT_EQ(frame - 1, c.frames) << "the first frame that can be rolled back";
    EXPECT_NE(error.find("frame " + std::to_string(c.frames) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find("fighter[1].x"), std::string::npos) << error;
    EXPECT_EQ(error.find("fighter[2]"), std::string::npos) << error;
  }
}

TEST(SyncTestCheck, SaveLoadAndChecksumGiveBackTheSameState) {
  OpenHeadless();
  InstallGameHooks();
  static GameStateBuffer saved, again;
  fighter[2].health = 123;
  fight.blood[300].dropX = 7;
  SaveState(saved);
  const uint64_t sum = StateChecksum(saved);
  fighter[2].health = 5;
  fight.blood[300].dropX = 8;
  game.phase = "TITLE";
  SaveState(again);
  EXPECT_NE(StateChecksum(again), sum);
  char names[200];
  EXPECT_EQ(DescribeStateDifferences(saved, again, names, sizeof names), 3);
  EXPECT_STREQ(names, "fighter[2].health, fight.blood[300].dropX, game.phase");
  LoadState(saved);
  EXPECT_EQ(fighter[2].health, 123);
  EXPECT_EQ(fight.blood[300].dropX, 7);
  SaveState(again);
  EXPECT_EQ(StateChecksum(again), sum);
  EXPECT_EQ(DescribeStateDifferences(saved, again, names, sizeof names), 0);
  CloseHeadless();
}

// Two cabinets compare checksums of states they built apart: the bytes the
// compiler leaves between fields must not count. Every byte of a saved state
// is changed in turn: where no value differs (padding) the checksum stays,
// where one does it changes.
TEST(SyncTestCheck, ChecksumCountsValuesNotPadding) {
  OpenHeadless();
  InstallGameHooks();
  static GameStateBuffer saved, changed;
  fighter[1].x = 321.5;
  fight.blood[17].dropY = 3;
  game.phase = "PLAY";
  SaveState(saved);
  const uint64_t sum = StateChecksum(saved);
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&saved);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&changed);
  int padding = 0, values = 0;
  char names[64];
  for (size_t i = 0; i < sizeof saved; ++i) {
    std::memcpy(&changed, &saved, sizeof saved);
    bytes[i] = static_cast<unsigned char>(base[i] ^ 0x5A);
    // Only the records the difference list knows byte by byte are asked.
    if (DescribeStateDifferences(saved, changed, names, sizeof names) == 0) {
      ++padding;
      ASSERT_EQ(StateChecksum(changed), sum) << "padding byte " << i << " changed the checksum";
    } else {
      ++values;
      ASSERT_NE(StateChecksum(changed), sum) << "byte " << i << " (" << names << ") left the checksum unchanged";
    }
  }
  EXPECT_GT(padding, 0) << "the state has padding to leave out";
  EXPECT_EQ(static_cast<size_t>(values), StateValueBytes());
  CloseHeadless();
}

// ---------------------------------------------------------------------------
// Whole runs of the program.

struct Outcome {
  int status = -1;
  std::string errors;
};

// Runs the program on a key script in a copy of the game; `conf` is added to
// its fyr.conf, and with `trace` the frame trace comes back there.
Outcome RunSyncTest(const std::string& options, const std::string& keys = "", const std::string& conf = "",
                    std::string* trace = nullptr) {
  TempDir dir;
  dir.Write("keys.txt", keys);
  const std::string game = CopyOfGame(dir);
  if (!conf.empty()) dir.Write("game/fyr.conf", ReadFile(game + "/fyr.conf") + "\n" + conf);
  const std::string errors = (dir.Path() / "errors.txt").string();
  const std::string traceFile = (dir.Path() / "t.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + game + " " + options +
                              (trace ? " --trace " + traceFile : std::string()) + " --input " +
                              (dir.Path() / "keys.txt").string() + " > /dev/null 2> " + errors;
  const int status = std::system(command.c_str());
  if (trace) *trace = ReadFile(traceFile);
  Outcome out;
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (const std::string& line : {std::string("synctest")}) {
    const std::string text = ReadFile(errors);
    size_t at = text.find(line);
    if (at != std::string::npos) out.errors = text.substr(at, text.find('\n', at) - at);
  }
  return out;
}

const char* const kNames[13] = {"",      "DEVOZIRE", "DAZIDI", "JABBER", "SKATO",  "HYKER", "BEAKER",
                                "MAKO",  "SHADOW",   "GEN",    "SNAKEY", "PYTHON", "SANOPEK"};

// Player 1 walks in and attacks with every button, jumps, ducks and tries
// the charge motions.
KeyScript HumanKeys() {
  KeyScript k;
  k.Wait(200);
  for (int round = 0; round < 6; ++round) {
    k.Hold(40, "RIGHT");
    k.Hold(2, "Z");
    k.Wait(20);
    k.Hold(2, "X");
    k.Wait(20);
    k.Hold(2, "C");
    k.Wait(20);
    k.Hold(50, "DOWN");
    k.Hold(3, "UP+A");
    k.Wait(30);
    k.Hold(3, "S");
    k.Wait(10);
    k.Hold(3, "DOWN+D");
    k.Hold(10, "LEFT");
    k.Hold(60, "LEFT");
    k.Hold(3, "RIGHT+D");
    k.Hold(8, "UP");
    k.Hold(3, "X");
    k.Wait(30);
  }
  return k;
}

class HumanAgainstGen : public ::testing::TestWithParam<int> {};

TEST_P(HumanAgainstGen, ARollbackOfEightFramesStepsTheSameMatch) {
  const int id = GetParam();
  const Outcome out = RunSyncTest(
      "--frames 2200 --synctest 8 --seed 31 --fight " + std::string(kNames[id]) + ":cpu-GEN", HumanKeys().text);
  EXPECT_EQ(out.status, 0) << out.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryFighter, HumanAgainstGen, ::testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kNames[info.param]); });

TEST(SyncTestRuns, AHumanMatchWithRollbacksOfOneFrame) {
  const Outcome out = RunSyncTest("--frames 2200 --synctest 1 --fight SKATO:cpu-GEN", HumanKeys().text);
  EXPECT_EQ(out.status, 0) << out.errors;
}

TEST(SyncTestRuns, TheAttractSequenceWithItsDemoFightsForThreeMinutes) {
  for (const char* frames : {"1", "8"}) {
    SCOPED_TRACE(frames);
    const Outcome out = RunSyncTest(std::string("--frames 11250 --seed 5 --synctest ") + frames);
    EXPECT_EQ(out.status, 0) << out.errors;
  }
}

// Computer against computer over the pairings, one round at least (33 ms
// frames: 3200 frames are 105 s of game time, more than a round's clock).
// A sample by default; every one of the 66 with KVO_LONG_TESTS=1 (the
// "long" CTest label runs it so).
TEST(SyncTestRuns, ComputerPairings) {
  const bool all = std::getenv("KVO_LONG_TESTS") != nullptr;
  int run = 0;
  for (int a = 1; a <= 12; ++a)
    for (int b = a + 1; b <= 12; ++b) {
      if (!all && (a + 5 * b) % 11 != 0) continue;
      SCOPED_TRACE(std::string(kNames[a]) + " against " + kNames[b]);
      const Outcome out = RunSyncTest("--frames 3200 --frame-ms 33 --synctest " + std::string(run % 3 ? "8" : "1") +
                                      " --fight cpu-" + kNames[a] + ":cpu-" + kNames[b]);
      EXPECT_EQ(out.status, 0) << out.errors;
      ++run;
    }
  EXPECT_GE(run, all ? 66 : 5);
}

// The long runs (the "long" CTest label sets KVO_LONG_TESTS=1).
bool LongTestsWanted() { return std::getenv("KVO_LONG_TESTS") != nullptr; }

TEST(SyncTestLongRuns, TheAttractSequenceWithItsDemoFightsForFiveMinutes) {
  if (!LongTestsWanted()) GTEST_SKIP() << "a long test: KVO_LONG_TESTS=1 runs it";
  for (const char* frames : {"1", "8"}) {
    SCOPED_TRACE(frames);
    // 18750 frames of 16 ms: five minutes of game time, several demo fights.
    const Outcome out = RunSyncTest(std::string("--frames 18750 --frame-ms 16 --seed 11 --synctest ") + frames);
    EXPECT_EQ(out.status, 0) << out.errors;
  }
}

// Coin, start, GEN, and every opponent of the ladder knocked out with the
// developer keys (Shift+P) until the ending has been told and the game is
// back in the attract sequence (50 ms frames).
TEST(SyncTestLongRuns, AWholeLadderWonWithAScriptedInput) {
  if (!LongTestsWanted()) GTEST_SKIP() << "a long test: KVO_LONG_TESTS=1 runs it";
  std::string keys = "2 1\n4 RETURN\n50 DOWN\n52 RIGHT\n54 RIGHT\n56 Z\n";
  for (int f = 190; f < 6000; f += 40) keys += std::to_string(f) + "-" + std::to_string(f + 5) + " SHIFT+P\n";
  for (const char* frames : {"1", "8"}) {
    SCOPED_TRACE(frames);
    std::string trace;
    const Outcome out = RunSyncTest(std::string("--debug --frame-ms 50 --frames 9000 --seed 3 --synctest ") + frames,
                                    keys, "max rounds to win 1\nhuman handicap 9\n", &trace);
    EXPECT_EQ(out.status, 0) << out.errors;
    for (const char* seen : {"{\"music\":\"end.mp3\"", "\"phase\":\"PART1\"", "\"phase\":\"CREDIT7\""})
      EXPECT_NE(trace.find(seen), std::string::npos) << seen;
  }
}

TEST(SyncTestRuns, AnOutOfRangeNumberIsRefused) {
  for (const char* n : {"0", "65", "x"}) {
    const Outcome out = RunSyncTest(std::string("--frames 5 --synctest ") + n);
    EXPECT_EQ(out.status, 2) << n;
  }
}

} // namespace
