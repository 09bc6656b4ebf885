// Game-state dispatcher, credits, start from the attract sequence, joining,
// start-up from the shipped settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/trace.h"
#include "game/duelstats.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "game/screens.h"
#include "game/settings.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh working directory with the trace open, so the
// files the game writes and the events it records can be inspected.
class GameFlowTest : public ::testing::Test {
 protected:
  // Runs each test inside a new directory under /tmp, so files written by relative name, such as
  // duelrec.data and fyr.conf, land there and are deleted afterwards.
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kvo_gameflow_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The old directory is kept so TearDown can step out of the temporary one before removing it.
    oldDir_ = fs::current_path();
    fs::current_path(dir_);
    // The generated content the start-up loads besides the settings.
    for (const char* name : {"fyr.data", "pal.data", "data"})
      fs::copy(fs::path(KVO_GAME_DIR) / name, dir_ / name, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(TraceOpen((dir_ / "trace.jsonl").string(), error)) << error;
    // The player inputs and the recorded calls are static, so they outlive each test and are
    // cleared here as well as reset.
    ResetEngineState();
    ResetGameState();
    for (PlayerInput& p : player) p = PlayerInput{};
    calls.clear();
  }
  void TearDown() override {
    // The trace is closed before its directory is removed, and the working directory is restored
    // before remove_all deletes the current one.
    TraceClose();
    ResetGameState();
    for (PlayerInput& p : player) p = PlayerInput{};
    fs::current_path(oldDir_);
    fs::remove_all(dir_);
  }
  // The events recorded since the last call.
  std::string TakeEvents() {
    // The frame is built before it is written, so the text holds the pending events; cutting at
    // the "events": key drops the state fields before it, so counts of words like "sound" see only
    // events.
    std::string frame = TraceBuildFrame(1, 0);
    TraceWriteFrame(1, 0);
    return frame.substr(frame.find("\"events\":"));
  }

  fs::path dir_, oldDir_;

 public:
  // Static so the captureless lambdas made by RECORD can append to it without capturing the
  // fixture.
  static std::vector<std::string> calls;
};

std::vector<std::string> GameFlowTest::calls;

// A coin value of 1 is a new press and 2 a held key; sounds is how many credit.wav events the
// frame must record.
struct CoinCase {
  int16_t creditsBefore;
  int16_t coin1, coin2;
  int16_t creditsAfter;
  int sounds;
};

TEST_F(GameFlowTest, CoinsBecomeCreditsUpToNinetyNineAndAlwaysSound) {
  const CoinCase cases[] = {
      {0, 1, 1, 2, 2},    // both sides in one frame: two credits, two sounds
      {0, 1, 0, 1, 1},
      {0, 2, 2, 0, 0},    // a held coin key is not a new coin
      {98, 1, 0, 99, 1},
      {99, 1, 0, 99, 1},  // at the ceiling the sound still plays
      {98, 1, 1, 99, 2},
  };
  for (const CoinCase& c : cases) {
    // Each case starts from reset state, with an empty attract handler so only the coin handling
    // changes anything.
    ResetGameState();
    screenHandlers.updateAttract = [] {};
    game.credits = c.creditsBefore;
    player[1].coinButton = c.coin1;
    player[2].coinButton = c.coin2;
    // Discards the events left over from setup, so only this frame's sounds are counted.
    TakeEvents();
    UpdateGame();
    EXPECT_EQ(game.credits, c.creditsAfter) << "from " << c.creditsBefore;
    EXPECT_EQ(Count(TakeEvents(), "{\"sound\":\"credit.wav\"}"), c.sounds) << "from " << c.creditsBefore;
  }
}

// Makes a handler that logs its name and, when next is 0 or more, switches the game state, so a
// test can see which handlers one UpdateGame call reaches and in what order. A next of -1 leaves
// the state alone.
#define RECORD(name, next)                       \
  [] {                                           \
    GameFlowTest::calls.push_back(name);         \
    if ((next) >= 0) game.gameState = (next);    \
  }

// The chain runs through states 0, 2, 3, 1, 4 and 5, and all six handlers run in one frame. That
// shows the dispatcher tests the states in this order, each against the state the previous handler
// left.
TEST_F(GameFlowTest, EachStateTestSeesTheStateEnteredEarlierInTheFrame) {
  screenHandlers.updateAttract = RECORD("attract", 2);
  screenHandlers.updateSelect = RECORD("select", 3);
  screenHandlers.updateVersus = RECORD("versus", 1);
  screenHandlers.updateFight = RECORD("fight", 4);
  screenHandlers.updateGameOver = RECORD("continue", 5);
  screenHandlers.updateEnding = RECORD("ending", -1);
  UpdateGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"attract", "select", "versus", "fight", "continue", "ending"}));
}

// Fight is state 1 and is tested after select (state 2), so the change that fight makes is only
// seen on the next call. Attract is recorded here to show it does not run once attractMode is 0.
TEST_F(GameFlowTest, AStateEnteredLaterInTheOrderWaitsForTheNextFrame) {
  screenHandlers.updateAttract = RECORD("attract", -1);
  screenHandlers.updateSelect = RECORD("select", -1);
  screenHandlers.updateFight = RECORD("fight", 2);  // fight -> select: select runs next frame
  game.attractMode = 0;
  game.gameState = 1;
  UpdateGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"fight"}));
  calls.clear();
  UpdateGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"select"}));
}

TEST_F(GameFlowTest, DemoFightRunsAttractAndFightUpdateAndDrawingAttractFirst) {
  screenHandlers.updateAttract = RECORD("attract", -1);
  screenHandlers.updateFight = RECORD("fight", -1);
  screenHandlers.drawAttract = RECORD("draw attract", -1);
  screenHandlers.drawFight = RECORD("draw fight", -1);
  game.attractMode = 1;
  game.gameState = 1;
  UpdateGame();
  RenderGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"attract", "fight", "draw attract", "draw fight"}));

  // Gathering statistics: the fight is updated but never drawn.
  calls.clear();
  // With statsDemoMode set, only the fight drawing is dropped; both updates and the attract
  // drawing still run.
  fyr.statsDemoMode = 1;
  UpdateGame();
  RenderGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"attract", "fight", "draw attract"}));
}

TEST_F(GameFlowTest, StartWithACreditLeavesTheAttractSequenceInTheSameFrame) {
  screenHandlers.updateSelect = RECORD("select", -1);
  game.credits = 1;
  player[1].startButton = 1;
  // Side 1 is tested first and takes the single credit, so side 2 stays at controller 0.
  player[2].startButton = 1;  // the same frame: only one credit is spent
  TakeEvents();
  UpdateGame();
  EXPECT_EQ(game.gameState, 2);
  EXPECT_EQ(game.attractMode, 0);
  EXPECT_EQ(game.demoMode, 0);
  EXPECT_EQ(game.credits, 0);
  EXPECT_EQ(fighter[1].controller, 1);
  EXPECT_EQ(fighter[2].controller, 0);
  EXPECT_EQ(game.humanCount, 1);
  EXPECT_EQ(game.phase, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"select"}));
  for (int p = 1; p <= 2; ++p) {
    // The buttons are left at 2 (held), so the same press cannot start anything on the next frame.
    EXPECT_EQ(player[p].startButton, 2);
    EXPECT_EQ(player[p].anyButton, 2);
  }
  std::string events = TakeEvents();
  EXPECT_EQ(Count(events, "start.wav"), 1);
  // The statistics are saved before the credited game starts.
  EXPECT_TRUE(fs::exists("duelrec.data"));
  EXPECT_LT(events.find("Saving duelrec.data"), events.find("start.wav"));
}

TEST_F(GameFlowTest, StartWithoutCreditDoesNothingAndSideTwoCanStart) {
  player[1].startButton = 1;
  UpdateGame();
  EXPECT_EQ(game.gameState, 0);
  EXPECT_EQ(game.attractMode, 1);
  EXPECT_EQ(Count(TakeEvents(), "sound"), 0);

  game.credits = 3;
  // A held button does not start a game, so only side 2 starts; credits go from 3 to 2 and side 2
  // gets controller 2.
  player[1].startButton = 2;  // held from before: not a new press
  player[2].startButton = 1;
  UpdateGame();
  EXPECT_EQ(game.gameState, 2);
  EXPECT_EQ(fighter[2].controller, 2);
  EXPECT_EQ(fighter[1].controller, 0);
  EXPECT_EQ(game.credits, 2);
}

TEST_F(GameFlowTest, FreePlayHoldsCreditsInTheAttractSequence) {
  fyr.freePlay = 1;
  UpdateGame();
  EXPECT_EQ(game.credits, 99);
}

// JoinGame(2) is called during a fight (state 1) in which only side 1, with fighter 5, is human.
// Without a credit nothing changes. With 2 credits the game moves to select, one credit is spent,
// side 2's old score of 1234 is cleared, and the button side 1 had just pressed is marked as held.
TEST_F(GameFlowTest, JoinGameSpendsACreditAndNeedsOne) {
  game.attractMode = 0;
  game.demoMode = 0;
  game.gameState = 1;
  fighter[1].controller = 1;
  fighter[1].characterId = 5;
  game.humanCount = 1;
  JoinGame(2);
  EXPECT_EQ(game.gameState, 1) << "no credit, no join";
  EXPECT_EQ(fighter[2].controller, 0);

  game.credits = 2;
  fighter[2].score = 1234;
  player[1].anyButton = 1;
  JoinGame(2);
  EXPECT_EQ(game.gameState, 2);
  EXPECT_EQ(game.credits, 1);
  EXPECT_EQ(fighter[2].controller, 2);
  EXPECT_EQ(fighter[2].score, 0);
  EXPECT_EQ(game.humanCount, 2);
  EXPECT_EQ(game.side[1].selectCursor, 5);  // the staying side's cursor is on its fighter
  EXPECT_EQ(game.side[2].selectCursor, 1);
  EXPECT_EQ(player[1].anyButton, 2);
}

TEST_F(GameFlowTest, StartUpReadsTheShippedSettingsAndEntersTheAttractSequence) {
  fs::copy_file(fs::path(KVO_SOURCE_DIR) / "content" / "fyr.conf", "fyr.conf");
  // These values are set before start-up so the test shows that InitGameFlow resets them.
  game.gameState = 3;
  fighter[1].controller = 1;
  std::string error;
  ASSERT_TRUE(InitGameFlow(error)) << error;
  std::string events = TakeEvents();
  EXPECT_EQ(Count(events, "messageBox"), 0) << events;
  EXPECT_EQ(game.gameState, 0);
  EXPECT_EQ(game.attractMode, 1);
  EXPECT_EQ(game.demoMode, 1);
  EXPECT_EQ(game.phase, "STARTUP");
  EXPECT_EQ(fighter[1].controller, 0);
  EXPECT_EQ(fighter[1].characterId, 1);
  EXPECT_EQ(fighter[2].characterId, 2);
  EXPECT_EQ(game.side[2].continueCount, 9);
  EXPECT_EQ(highScores[1].name, "AAA");
  // Settings, high scores, then the statistics.
  EXPECT_LT(events.find("fyr.conf"), events.find("Load highscores"));
  EXPECT_LT(events.find("Load highscores"), events.find("Loading duelrec"));
}

TEST_F(GameFlowTest, StartUpCreditsComeFromTheSettingsWithinZeroToNinetyNine) {
  const std::pair<const char*, int16_t> cases[] = {{"credit 5\n", 5}, {"credit 150\n", 99}, {"credit -3\n", 0}};
  for (const auto& [line, credits] : cases) {
    // The temporary stream is flushed and closed at the end of this statement, before InitGameFlow
    // reads the file.
    std::ofstream("fyr.conf") << line;
    std::string error;
    ASSERT_TRUE(InitGameFlow(error));
    EXPECT_EQ(game.credits, credits) << line;
  }
}

// The value is written out, cleared from memory, then loaded back, so the check only passes if the
// file carried it.
TEST_F(GameFlowTest, ShutDownSavesTheStatistics) {
  duelStats.timeFought[3][4] = 12.5;
  ShutDownGameFlow();
  ClearDuelStats();
  LoadDuelStats();
  EXPECT_EQ(duelStats.timeFought[3][4], 12.5);
}

TEST_F(GameFlowTest, TraceCarriesTheGameFlowAndBothSides) {
  fighter[2].controller = 2;
  fighter[2].score = 700;
  std::string frame = TraceBuildFrame(1, 0);
  // Each key is matched as a substring, so entries such as "side1" are checked only up to the
  // fields listed.
  for (const char* key : {"\"gameState\":0", "\"attractMode\":1", "\"demoMode\":1", "\"credits\":0",
                          "\"phase\":\"STARTUP\"", "\"phaseTimer\":0", "\"humanCount\":0", "\"stageNumber\":1",
                          "\"side1\":{\"controller\":0,\"score\":0", "\"side2\":{\"controller\":2,\"score\":700",
                          "\"fighterName\":[\"GOD\",\"DEVOZIRE\"", "\"stageColourA\":[11,20,13",
                          "\"highScoreName\":[\"AAA\",\"BBB\"", "\"bloodAmount\":500"})
    EXPECT_NE(frame.find(key), std::string::npos) << key;
}

// Runs the built executable headless for 3 frames in the test directory, with its output thrown
// away, and requires exit status 0.
TEST_F(GameFlowTest, TheProgramSavesTheStatisticsWhenItEnds) {
  fs::copy_file(fs::path(KVO_SOURCE_DIR) / "content" / "kvo.conf", "kvo.conf");
  fs::copy_file(fs::path(KVO_SOURCE_DIR) / "content" / "fyr.conf", "fyr.conf");
  std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --frames 3 --workdir " + dir_.string() +
                        " --trace " + (dir_ / "run.jsonl").string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in("duelrec.data", std::ios::binary);
  // The extra parentheses stop the declaration being read as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The saved statistics must hold exactly 144 rows of all zeros.
  EXPECT_EQ(Count(text, "0,0,0,0,0\r\n"), 144);
  std::ifstream trace(dir_ / "run.jsonl");
  std::string lines((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Count(lines, "GAME ROM Config Error"), 0);
}

} // namespace
