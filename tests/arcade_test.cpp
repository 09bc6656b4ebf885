// The arcade around the fights: the attract sequence, fighter select and the
// ladder, the versus screen, continue, name entry, game over and endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/sound_names.h"
#include "engine/trace.h"
#include "fight/fighter.h"
#include "fight/physics.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "game/roster.h"
#include "game/round.h"
#include "game/screens.h"
#include "game/settings.h"
#include "tests/test_support.h"

namespace {

struct Span {
  std::string phase;
  double length;  // ms the phase lasted
};

class ArcadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.reset();
    dir_ = std::make_unique<TempDir>();
    elapsed_ = 0;
    OpenHeadless("");
    for (PlayerInput& p : player) p = PlayerInput{};
    TakeEvents();
  }
  void TearDown() override {
    CloseHeadless();
    ResetGameState();
    for (PlayerInput& p : player) p = PlayerInput{};
    dir_.reset();
  }

  // One frame of `ms` through the game's update and drawing. Presses last
  // this one frame: afterwards every input word is up again.
  void Step(double ms = 50) {
    engine.rawFrameDelta = engine.frameDelta = ms;
    UpdateGame();
    RenderGame();
    elapsed_ += ms;
    for (int p = 1; p <= 2; ++p) {
      PlayerInput& in = player[p];
      in.stickX = in.stickY = 0;
      for (int16_t& b : in.button) b = 0;
      in.startButton = in.anyButton = in.coinButton = 0;
    }
  }
  // Frames until the condition holds (at most `limit` ms); true when it did.
  template <typename Condition>
  bool StepUntil(Condition done, double limit, double ms = 50) {
    for (double t = 0; t < limit; t += ms) {
      if (done()) return true;
      Step(ms);
    }
    return done();
  }
  static void PressButton(int side, int b) {
    player[side].button[b] = 1;
    player[side].anyButton = 1;
  }

  static std::string TakeEvents() {
    std::string events = TraceEventsText();
    TraceWriteFrame(0, 0);
    return events;
  }

  // A credited one-player game on side 1, already on the select screen with
  // the lock over.
  void StartOnePlayer() {
    game.credits = 1;
    player[1].startButton = 1;
    Step();
    ASSERT_EQ(game.gameState, kStateSelect);
    game.selectLockTimer = 0;
  }

  // Side `s` has lost its match on its own: the continue screen runs.
  void LoseMatch(int s, int32_t score, int16_t characterId) {
    game.attractMode = 0;
    SetDemoMode(0);
    game.gameState = kStateContinue;
    fighter[s].controller = static_cast<int16_t>(s);
    fighter[s].score = score;
    fighter[s].characterId = characterId;
    EnterContinue(s);
    RecountHumans();
  }

  // The phases the game passes through in `ms`, with their lengths.
  std::vector<Span> WatchPhases(double ms) {
    std::vector<Span> spans{{std::string(game.phase.View()), 0}};
    for (double at = 0; at < ms; at += 50) {
      Step(50);
      spans.back().length += 50;
      if (spans.back().phase != game.phase.View()) spans.push_back({std::string(game.phase.View()), 0});
    }
    return spans;
  }

  std::unique_ptr<TempDir> dir_;
  double elapsed_ = 0;
};

// ---- Attract sequence -----------------------------------------------------------

using AttractTest = ArcadeTest;

TEST_F(AttractTest, UnattendedCabinetCyclesTitleDemosAndHighScores) {
  struct Case {
    int16_t statsDemo;
    std::vector<Span> expected;
  };
  const Case cases[] = {
      // Start-up 11 s, title 10 s, demo 40 s, title, demo, high scores 7 s, title...
      {0,
       {{"STARTUP", 11000}, {"TITLE", 10000}, {"PLAY", 40000}, {"TITLE", 10000}, {"PLAY", 40000},
        {"HIGHSCORES", 7000}, {"TITLE", 10000}, {"PLAY", 40000}, {"TITLE", 10000}, {"PLAY", 40000},
        {"HIGHSCORES", 7000}}},
      // Gathering statistics: title and high scores pass at once, demos last 10 s.
      {1, {{"STARTUP", 11000}, {"PLAY", 10000}, {"PLAY", 10000}, {"PLAY", 10000}}},
  };
  for (const Case& c : cases) {
    SetUp();
    fyr.statsDemoMode = c.statsDemo;
    std::vector<Span> spans;
    // A phase that passes at once still shows for its one frame: left out.
    for (const Span& s : WatchPhases(250000))
      if (s.length > 50) spans.push_back(s);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      ASSERT_LT(i, spans.size());
      EXPECT_EQ(spans[i].phase, c.expected[i].phase) << "phase " << i << " stats demo " << c.statsDemo;
      EXPECT_NEAR(spans[i].length, c.expected[i].length, 50) << spans[i].phase << " #" << i;
    }
    TearDown();
  }
}

TEST_F(AttractTest, DemoFightsPlayStageMusicAndTheHighScorePageStopsIt) {
  StepUntil([] { return game.phase == "PLAY"; }, 30000);
  EXPECT_EQ(game.gameState, kStateFight);
  EXPECT_EQ(game.attractMode, 1);
  EXPECT_EQ(fighter[1].controller, 0);
  EXPECT_EQ(fighter[2].controller, 0);
  // Only fighters whose moves exist are picked; a mirror match wears two colourings.
  EXPECT_TRUE(Playable(fighter[1].characterId));
  EXPECT_TRUE(Playable(fighter[2].characterId));
  if (fighter[1].characterId == fighter[2].characterId) {
    EXPECT_NE(fighter[1].colourSet, fighter[2].colourSet);
  }
  EXPECT_GE(game.stageNumber, 1);
  EXPECT_LE(game.stageNumber, fyr.demoPickRange);
  EXPECT_NE(TakeEvents().find("{\"music\":\"stage"), std::string::npos);
  StepUntil([] { return game.phase == "HIGHSCORES"; }, 120000);
  TakeEvents();
  StepUntil([] { return game.phase == "TITLE"; }, 8000);
  EXPECT_NE(TakeEvents().find("stopMusic"), std::string::npos);
}

TEST_F(AttractTest, AButtonDuringTheBuildUpSkipsToNineAndAHalfSeconds) {
  // {press at ms, title expected at ms}
  const std::pair<double, double> cases[] = {{1000, 2500}, {9000, 10500}, {9600, 11000}};
  for (const auto& [pressAt, titleAt] : cases) {
    SetUp();
    elapsed_ = 0;
    StepUntil([&] { return elapsed_ >= pressAt; }, 20000);
    PressButton(1, 2);
    StepUntil([] { return game.phase == "TITLE"; }, 20000);
    EXPECT_NEAR(elapsed_, titleAt, 50) << "press at " << pressAt;
    TearDown();
  }
}

TEST_F(AttractTest, StartLeavesEveryPhaseWithACreditOnly) {
  for (const char* phase : {"STARTUP", "TITLE", "PLAY", "HIGHSCORES"}) {
    SetUp();
    ASSERT_TRUE(StepUntil([&] { return game.phase == phase; }, 150000)) << phase;
    player[2].startButton = 1;  // no credit: nothing
    Step();
    EXPECT_EQ(game.attractMode, 1) << phase;
    game.credits = 2;
    player[2].startButton = 1;
    Step();
    EXPECT_EQ(game.gameState, kStateSelect) << phase;
    EXPECT_EQ(game.attractMode, 0) << phase;
    EXPECT_EQ(game.credits, 1) << phase;
    EXPECT_EQ(fighter[2].controller, 2) << phase;
    EXPECT_EQ(fighter[1].controller, 0) << phase;
    EXPECT_EQ(game.side[2].selectCursor, 2);
    TearDown();
  }
}

TEST_F(AttractTest, HiddenCodesSwitchTheDeveloperModeThenSwapColourChannels) {
  palette[0] = PaletteEntry{1, 2, 3};
  palette[5] = PaletteEntry{10, 20, 30};
  palette[512] = PaletteEntry{40, 50, 60};
  player[1].inputLog = "DLUR3";  // not yet in the developer mode: nothing
  Step();
  EXPECT_EQ(palette[5].red, 10);

  player[1].inputLog = "12ILXKWDCETJTGPCIFKJE";
  Step();
  EXPECT_EQ(engine.debugMode, 1);
  EXPECT_NE(TakeEvents().find("howdidhedothat.wav"), std::string::npos);

  struct Case {
    const char* code;
    int16_t red, green, blue;
    const char* sample;
  };
  const Case cases[] = {
      {"LDLUR3", 20, 10, 30, "smack3.wav"},  // red and green
      {"DLUR3", 10, 20, 30, "smack3.wav"},   // the same code again swaps back
      {"DLUR2", 30, 20, 10, "smack2.wav"},   // red and blue
      {"DLUR1", 30, 10, 20, "smack4.wav"},   // green and blue
  };
  for (const Case& c : cases) {
    player[1].inputLog = c.code;
    Step();
    EXPECT_EQ(palette[5].red, c.red) << c.code;
    EXPECT_EQ(palette[5].green, c.green) << c.code;
    EXPECT_EQ(palette[5].blue, c.blue) << c.code;
    EXPECT_EQ(player[1].inputLog.length, 0) << c.code;
    EXPECT_NE(TakeEvents().find(c.sample), std::string::npos) << c.code;
  }
  EXPECT_EQ(palette[512].red, 60);  // the last entry swaps too
  EXPECT_EQ(palette[0].red, 1);     // entry 0 never does
}

// ---- Fighter select and the ladder -----------------------------------------------

TEST_F(ArcadeTest, CursorMovesWrapEachRowOnItself) {
  struct Case {
    int16_t from, stickX, stickY, to;
  };
  const Case cases[] = {
      {1, -1, 0, 6},  {7, -1, 0, 12}, {6, 1, 0, 1},  {12, 1, 0, 7},  {3, 1, 0, 4},  {9, -1, 0, 8},
      {9, 0, -1, 3},  {3, 0, -1, 3},  {4, 0, 1, 10}, {10, 0, 1, 10},
      {1, -1, 1, 12},  // a diagonal first press moves twice: left to 6, down to 12
      {8, 2, 2, 8},    // a held direction does not move
  };
  StartOnePlayer();
  for (const Case& c : cases) {
    game.side[1].selectCursor = c.from;
    player[1].stickX = c.stickX;
    player[1].stickY = c.stickY;
    TakeEvents();
    Step();
    EXPECT_EQ(game.side[1].selectCursor, c.to) << c.from << " " << c.stickX << "," << c.stickY;
    EXPECT_EQ(Count(TakeEvents(), "choose.wav") > 0, c.from != c.to) << c.from;
  }
}

TEST_F(ArcadeTest, SelectIgnoresPressesDuringItsLockAndOnFightersNotBuilt) {
  game.credits = 1;
  player[1].startButton = 1;
  Step();
  game.side[1].selectCursor = 9;
  PressButton(1, 1);
  Step(500);  // still locked
  EXPECT_EQ(game.side[1].selectConfirmed, 0);
  StepUntil([] { return game.selectLockTimer <= 0; }, 3000);
  for (int id = 1; id <= 12; ++id) game.playable[id] = id == 9 ? 1 : 0;
  game.side[1].selectCursor = 3;
  PressButton(1, 1);
  Step();
  EXPECT_EQ(game.side[1].selectConfirmed, 0) << "no moves, no choice";
  game.side[1].selectCursor = 9;
  PressButton(1, 1);
  TakeEvents();
  Step();
  EXPECT_EQ(game.side[1].selectConfirmed, 1);
  EXPECT_EQ(fighter[1].colourSet, 1) << "a button keeps the colouring";
  std::string events = TakeEvents();
  EXPECT_NE(events.find("select.wav"), std::string::npos);
  EXPECT_NE(events.find("gen.wav"), std::string::npos);
  // One side confirmed: after the launch delay the versus screen with GEN against GEN.
  StepUntil([] { return game.gameState == kStateVersus; }, 2100);
  EXPECT_EQ(game.gameState, kStateVersus);
  EXPECT_EQ(fighter[1].characterId, 9);
  EXPECT_EQ(fighter[2].characterId, 9);
  EXPECT_EQ(fighter[2].colourSet, 2);
  EXPECT_EQ(game.stageNumber, 9);
}

TEST_F(ArcadeTest, TwoSidesOnOneFighterNeverWearTheSameColours) {
  for (int id = 1; id <= 12; ++id) game.playable[id] = 1;
  StartOnePlayer();
  game.credits = 1;
  player[2].startButton = 1;  // side 2 joins on the select screen
  Step();
  ASSERT_EQ(game.humanCount, 2);
  ASSERT_EQ(game.side[2].selectCursor, 2);
  struct Case {
    int16_t cursor1;
    const char* how1;  // "button" or "start"
    int16_t stickX2;   // side 2's move afterwards from cursor 2
    int16_t colour1, colour2;
  };
  const Case cases[] = {
      {3, "button", 1, 1, 2},  // 2 -> 3 onto side 1's fighter in colouring 1
      {3, "start", 1, 2, 1},   // side 1 took colouring 2 with start
      {1, "start", -1, 2, 1},
      {4, "button", 1, 1, 1},  // different fighters: both colouring 1
  };
  for (const Case& c : cases) {
    game.side[1].selectCursor = c.cursor1;
    game.side[1].selectConfirmed = 0;
    game.side[2].selectConfirmed = 0;
    game.side[2].selectCursor = 2;
    fighter[1].colourSet = 1;
    game.selectLaunchTimer = 100000;
    if (std::string(c.how1) == "start") {
      player[1].startButton = 1;
    } else {
      PressButton(1, 3);
    }
    Step();
    player[2].stickX = c.stickX2;
    Step();
    EXPECT_EQ(fighter[1].colourSet, c.colour1) << c.cursor1 << c.how1;
    EXPECT_EQ(fighter[2].colourSet, c.colour2) << c.cursor1 << c.how1;
    // Confirming with start does not take the colouring the other side holds.
    player[2].startButton = 1;
    Step();
    if (game.side[2].selectCursor == game.side[1].selectCursor) {
      EXPECT_NE(fighter[1].colourSet, fighter[2].colourSet) << c.cursor1 << c.how1;
    }
  }
}

TEST_F(ArcadeTest, LadderRotatesTheFirstSevenThenClimbsToSanopekThenEnds) {
  for (int id = 1; id <= 12; ++id) game.playable[id] = 1;
  SetDemoMode(0);
  game.attractMode = 0;
  fighter[1].controller = 1;
  game.side[1].selectCursor = 9;
  std::vector<int> order;
  for (int match = 0; match < 13 && game.gameState != kStateEnding; ++match) {
    ChooseNextOpponent();
    if (game.gameState == kStateEnding) break;
    order.push_back(game.ladderOpponent);
    EXPECT_EQ(fighter[2].characterId, game.ladderOpponent);
    EXPECT_EQ(game.stageNumber, game.ladderOpponent);
    EXPECT_EQ(fighter[1].characterId, 9);
    // GEN against GEN: the computer takes the other colouring.
    EXPECT_EQ(fighter[2].colourSet, game.ladderOpponent == 9 ? 2 : 1);
    game.beaten[game.ladderOpponent] = 1;
  }
  ASSERT_EQ(order.size(), 12u);
  // The first seven in a random order...
  std::vector<int> first(order.begin(), order.begin() + 7);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // ...then SHADOW, GEN, SNAKEY, PYTHON and SANOPEK.
  EXPECT_EQ(std::vector<int>(order.begin() + 7, order.end()), (std::vector<int>{8, 9, 10, 11, 12}));
  EXPECT_EQ(game.gameState, kStateEnding);
  EXPECT_EQ(game.ladderOpponent, 12);
}

TEST_F(ArcadeTest, LadderPassesOverFightersWhoseMovesDoNotExist) {
  for (int id = 1; id <= 12; ++id) game.playable[id] = id == 5 || id == 9 ? 1 : 0;
  fighter[1].controller = 1;
  game.side[1].selectCursor = 9;
  ChooseNextOpponent();
  EXPECT_EQ(game.ladderOpponent, 5);
  game.beaten[5] = 1;
  ChooseNextOpponent();
  EXPECT_EQ(game.ladderOpponent, 9);
  game.beaten[9] = 1;
  ChooseNextOpponent();
  EXPECT_EQ(game.gameState, kStateEnding);
}

TEST_F(ArcadeTest, VersusScreenCanBeHurriedAfterOneSecondOnly) {
  // {press at ms, match starts at ms}
  // The screen runs 4 s; a skip jumps it to 3.95 s and the match starts 50 ms later.
  const std::pair<double, double> cases[] = {{500, 4050}, {2000, 2100}, {3900, 4000}};
  for (const auto& [pressAt, startAt] : cases) {
    SetUp();
    game.attractMode = 0;
    SetDemoMode(0);
    fighter[1].controller = 1;
    fighter[1].characterId = fighter[2].characterId = 9;
    game.stageNumber = 9;
    game.gameState = kStateVersus;
    ResetVersusSlides();
    game.phaseTimer = 0;
    elapsed_ = 0;
    TakeEvents();
    StepUntil([&] { return elapsed_ >= pressAt; }, 5000);
    PressButton(1, 1);
    StepUntil([] { return game.gameState == kStateFight; }, 5000);
    EXPECT_NEAR(elapsed_, startAt, 1) << "press at " << pressAt;
    EXPECT_EQ(game.phase, "PREROUND");
    std::string events = TakeEvents();
    EXPECT_EQ(Count(events, "{\"music\":\"vs.mp3\""), 1);
    EXPECT_NE(events.find("stage9.mp3"), std::string::npos);
    EXPECT_EQ(game.versusSlide1, 24);
    TearDown();
  }
}

// ---- Continue, name entry and game over -----------------------------------------

TEST_F(ArcadeTest, ContinueCountdownTicksEveryTwoSecondsAndButtonsHurryIt) {
  LoseMatch(1, 1234, 9);
  Step();
  EXPECT_EQ(game.side[1].statusLine, "INSERT COIN 9");
  StepUntil([] { return game.side[1].continueCount == 8; }, 3000);
  EXPECT_NEAR(elapsed_, 2000, 50);
  game.credits = 1;
  Step();
  EXPECT_EQ(game.side[1].statusLine, "CONTINUE 8");
  for (int i = 0; i < 12; ++i) {  // more presses than digits: it stops at 0
    PressButton(1, 1 + i % 6);
    Step();
  }
  EXPECT_EQ(game.side[1].continueCount, 0);
  EXPECT_EQ(game.side[1].entryMode, 1) << "the countdown ends only at its next tick";
  StepUntil([] { return game.side[1].entryMode == 2; }, 2100);
  EXPECT_EQ(game.side[1].entryName, "A");
  EXPECT_EQ(game.side[1].finalScore, 1234);
  EXPECT_EQ(game.side[1].finalFighter, 9);
}

TEST_F(ArcadeTest, ContinueWithACreditPlaysOnFromSelectKeepingScoreAndLadder) {
  game.beaten[3] = 1;
  LoseMatch(1, 5000, 9);
  Step(3000);
  game.credits = 1;
  player[1].startButton = 1;
  Step();
  EXPECT_EQ(game.gameState, kStateSelect);
  EXPECT_EQ(fighter[1].controller, 1);
  EXPECT_EQ(game.side[1].entrySlot, 0);
  EXPECT_EQ(game.side[1].entryMode, 0);
  EXPECT_EQ(game.side[1].selectCursor, 9);
  EXPECT_EQ(fighter[1].score, 5000);
  EXPECT_EQ(game.beaten[3], 1);
  EXPECT_EQ(game.credits, 0);
  EXPECT_EQ(game.humanCount, 1);
}

TEST_F(ArcadeTest, LetterCycleRunsThroughTwentyEightSymbols) {
  const std::pair<char, char> steps[] = {{'A', 'B'}, {'Y', 'Z'}, {'Z', ' '}, {' ', '?'}, {'?', 'A'}};
  for (const auto& [from, to] : steps) {
    EXPECT_EQ(NextEntryLetter(from), to) << from;
    EXPECT_EQ(PreviousEntryLetter(to), from) << to;
  }
  char c = 'A';
  for (int i = 0; i < 28; ++i) c = NextEntryLetter(c);
  EXPECT_EQ(c, 'A');
}

// Name entry on side 1 after a lost game worth 7777 points.
class NameEntryTest : public ArcadeTest {
 protected:
  void SetUp() override {
    ArcadeTest::SetUp();
    LoseMatch(1, 7777, 9);
    game.side[1].continueCount = 0;
    StepUntil([] { return game.side[1].entryMode == 2; }, 2100);
  }
  void Type(const std::string& keys) {
    for (char k : keys) {
      if (k == 'u') player[1].stickY = -1;
      if (k == 'r') player[1].stickX = 1;
      if (k == 'd') player[1].stickY = 1;
      if (k == 'l') player[1].stickX = -1;
      if (k == '!') PressButton(1, 5);
      if (k == 'x') PressButton(1, 1);  // not a confirm button
      Step();
    }
  }
  // The name the table received (empty when none did).
  std::string Stored() {
    StepUntil([] { return game.side[1].entryMode == 0; }, 20000);
    for (int r = 1; r <= 10; ++r)
      if (highScores[r].score == 7777) return std::string(highScores[r].name.View()) + "|";
    return "";
  }
};

TEST_F(NameEntryTest, ConfirmsBuildTheNameAndTheEndMarkFinishesIt) {
  struct Case {
    const char* keys;
    const char* name;    // entryName at the end of the keys
    int16_t mode;        // entryMode then
    const char* stored;  // the name in the table, with a closing "|"
  };
  const Case cases[] = {
      {"u!", "BB", 2, "BB|"},            // a confirm repeats the letter under the cursor
      {"!!!", "AAA?", 2, "AAA|"},        // after three letters the cursor shows the end mark
      {"!!!u", "AAA?", 2, "AAA|"},       // which cannot be changed
      {"!!!!", "AAA?", 3, "AAA|"},       // a confirm on it ends the entry
      {"u!d!lll!", "BAZ?", 2, "BAZ|"},   // back from A: "?", a blank, Z
      {"!dd!", "A  ", 2, "A  |"},        // blanks are letters too
      {"l!", "?", 3, "|"},               // "?" first: an empty name, still entered
      {"!l!", "A?", 3, "A|"},            // one letter and the end mark
      {"x!", "AA", 2, "AA|"},            // buttons 1..3 do not confirm
  };
  for (const Case& c : cases) {
    SetUp();
    Type(c.keys);
    EXPECT_EQ(game.side[1].entryName, c.name) << c.keys;
    EXPECT_EQ(game.side[1].entryMode, c.mode) << c.keys;
    EXPECT_EQ(Stored(), c.stored) << c.keys;
    TearDown();
  }
}

TEST_F(NameEntryTest, EntryEndsFifteenSecondsAfterTheLastPressWithTheNameShown) {
  Type("u!");
  Step(10000);
  Type("u");  // a press starts the fifteen seconds again
  elapsed_ = 0;
  StepUntil([] { return game.side[1].entryMode != 2; }, 20000);
  EXPECT_NEAR(elapsed_, 15000, 50);
  Step();
  EXPECT_EQ(game.side[1].statusLine, "GAME OVER");
  EXPECT_EQ(Stored(), "BC|");
  // The table is on disk and the game is offered only once.
  EXPECT_NE(dir_->Read("fyr.highscores").find("\"BC\",7777,0,9\r\n"), std::string::npos);
  EXPECT_EQ(fighter[1].score, 0);
  EXPECT_EQ(game.gameState, kStateNone);
  EXPECT_EQ(game.phase, "TITLE");
  EXPECT_EQ(game.attractMode, 1);
}

TEST_F(NameEntryTest, BlinkingCursorBlanksTheLetterUnderIt) {
  Type("u");
  EXPECT_EQ(game.side[1].statusLine, "NAME  B");
  Step(350);
  EXPECT_EQ(game.side[1].statusLine, "NAME   ");
}

// ---- Two players ------------------------------------------------------------------

TEST_F(ArcadeTest, JoinGameDuringAFightTakesTheNewcomerToSelect) {
  StartOnePlayer();
  game.gameState = kStateFight;
  game.phase = "PLAY";
  fighter[1].characterId = 9;
  fighter[2].characterId = 4;
  fighter[2].score = 999;
  engine.timeScale = 0.3;
  player[2].startButton = 1;  // no credit
  Step();
  EXPECT_EQ(game.gameState, kStateFight);
  game.credits = 1;
  player[2].startButton = 1;
  TakeEvents();
  Step();
  EXPECT_EQ(game.gameState, kStateSelect);
  EXPECT_EQ(game.humanCount, 2);
  EXPECT_EQ(fighter[2].controller, 2);
  EXPECT_EQ(fighter[2].score, 0);
  EXPECT_EQ(game.side[1].selectCursor, 9);
  EXPECT_EQ(game.side[2].selectCursor, 1);
  EXPECT_EQ(game.credits, 0);
  EXPECT_EQ(engine.timeScale, 1.0);
  EXPECT_NE(TakeEvents().find("start.wav"), std::string::npos);
}

TEST_F(ArcadeTest, JoiningBesideACountdownLeavesTheCountdownRunning) {
  // Side 1 lost and counts down; side 2 joins with a credit.
  LoseMatch(1, 4000, 9);
  Step(5000);
  const GameSide before = game.side[1];
  game.credits = 1;
  JoinGame(2);
  EXPECT_EQ(game.gameState, kStateSelect);
  EXPECT_EQ(game.side[1].entrySlot, before.entrySlot);
  EXPECT_EQ(game.side[1].entryMode, 1);
  EXPECT_EQ(game.side[1].continueCount, before.continueCount);
  EXPECT_EQ(game.side[1].entryTimer, before.entryTimer);
  EXPECT_EQ(game.side[1].finalScore, 4000);
  // The countdown goes on beside the select screen, and can still continue.
  StepUntil([&] { return game.side[1].continueCount < before.continueCount; }, 2100);
  EXPECT_EQ(game.side[1].continueCount, before.continueCount - 1);
  game.selectLockTimer = 0;
  game.credits = 1;
  player[1].startButton = 1;
  Step();
  EXPECT_EQ(fighter[1].controller, 1);
  EXPECT_EQ(game.humanCount, 2);
  EXPECT_EQ(fighter[1].score, 4000);
}

TEST_F(ArcadeTest, PointsTheComputerScoresWithALoserFighterAreNotTheLosers) {
  // Two players: side 2 lost and counts down while the computer plays its slot.
  LoseMatch(2, 3000, 4);
  fighter[1].controller = 1;
  RecountHumans();
  game.gameState = kStateFight;
  game.phase = "PLAY";
  fighter[2].characterId = 9;
  fighter[2].score = 3000 + 4500;  // the computer's hits
  game.side[2].continueCount = 0;
  StepUntil([] { return game.side[2].entryMode == 2; }, 2100);
  EXPECT_EQ(game.side[2].finalScore, 3000);
  EXPECT_EQ(game.side[2].finalFighter, 4);
}

// ---- Endings ----------------------------------------------------------------------

// Side 1 has beaten the ladder with this fighter and score.
void BeatLadder(int16_t characterId, int32_t score) {
  SetDemoMode(0);
  game.attractMode = 0;
  fighter[1].controller = 1;
  fighter[1].characterId = characterId;
  fighter[1].score = score;
  game.beaten[12] = 1;
  StartEnding();
}

TEST_F(ArcadeTest, EndingTypesTheStoryThenTheCreditsThenShowsTheHighScores) {
  TakeEvents();
  BeatLadder(1, 60000);
  EXPECT_EQ(game.gameState, kStateEnding);
  EXPECT_EQ(game.endingFighter, 1);
  EXPECT_EQ(fighter[2].characterId, 12);
  EXPECT_EQ(game.side[1].entryMode, 2) << "straight to name entry";
  EXPECT_NE(TakeEvents().find("{\"music\":\"end.mp3\",\"loop\":0}"), std::string::npos);

  // {phase, starting at ms}
  const std::pair<const char*, double> timeline[] = {
      {"PART1", 5000},    {"PART2", 25000},   {"PART3", 26000},   {"CREDIT1", 60050}, {"CREDIT2", 65000},
      {"CREDIT3", 67050}, {"CREDIT4", 72000}, {"CREDIT5", 74050}, {"CREDIT6", 84000}, {"CREDIT7", 86050},
      {"CREDIT8", 93000}, {"HIGHSCORES", 95000}};
  elapsed_ = 0;
  for (const auto& [phase, at] : timeline) {
    StepUntil([&] { return game.phase == phase; }, 100000);
    EXPECT_NEAR(elapsed_, at, 50) << phase;
    if (std::string(phase) == "PART1") {
      EXPECT_EQ(game.storyText.View().substr(0, 32), "         YOU ARE THE GREAT BIRD#");
    }
    if (std::string(phase) == "PART3") {
      // The typewriter shows one more character every 120 ms.
      EXPECT_EQ(game.storyShown, 1);
      Step(50);
      Step(50);
      Step(50);
      EXPECT_EQ(game.storyShown, 2);
    }
  }
  EXPECT_EQ(game.attractMode, 1);
  EXPECT_EQ(game.gameState, kStateNone);
  EXPECT_EQ(game.beaten[12], 0);
  // The name entry ran out meanwhile: "A" was entered.
  EXPECT_EQ(highScores[1].name, "A");
  EXPECT_EQ(highScores[1].score, 60000);
  EXPECT_EQ(highScores[1].level, 1);
}

TEST_F(ArcadeTest, AnEntryStillRunningWhenTheEndingFinishesStillReachesTheTable) {
  BeatLadder(9, 70000);
  // A player who keeps turning the letters keeps the entry alive past 95 s.
  for (int i = 0; game.gameState == kStateEnding && i < 4000; ++i) {
    if (i % 100 == 0) player[1].stickY = -1;
    Step();
  }
  Step();
  EXPECT_EQ(game.side[1].entrySlot, 0);
  EXPECT_EQ(highScores[1].score, 70000);
  EXPECT_EQ(fighter[1].controller, 0);
}

TEST(EndingTexts, EveryStoryAndCreditsTextFitsTheGridTheFontAndItsTime) {
  auto check = [](std::string_view line, const std::string& what) {
    EXPECT_LE(line.size(), static_cast<size_t>(kStoryColumns)) << what;
    for (char c : line)
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '!' || c == '?')
          << what << ": '" << c << "'";
  };
  // Typed length of a text: each non-empty line centred, lines joined by "#".
  auto typed = [](auto lineOf) {
    size_t n = 2;
    for (int line = 1; line <= 3; ++line) {
      const std::string_view s = lineOf(line);
      n += s.empty() ? 0 : (kStoryColumns - s.size()) / 2 + s.size();
    }
    return n;
  };
  for (int id = 1; id <= kRosterSize; ++id)
    for (int part = 1; part <= 2; ++part) {
      for (int line = 1; line <= 3; ++line) {
        const std::string_view s = EndingStoryLine(id, part, line);
        EXPECT_FALSE(s.empty()) << id << " " << part << " " << line;
        check(s, "fighter " + std::to_string(id));
      }
      // Part 1 is typed between 5 s and 25 s, part 2 before the scroll at 51 s.
      const double window = part == 1 ? 20000 : 25000;
      EXPECT_LT(typed([&](int l) { return EndingStoryLine(id, part, l); }) * 120.0, window) << id << " " << part;
    }
  EXPECT_EQ(EndingStoryLine(1, 1, 1), "YOU ARE THE GREAT BIRD");
  const double windows[4] = {5000, 5000, 10000, 7000};
  for (int t = 1; t <= 4; ++t) {
    for (int line = 1; line <= 3; ++line) check(CreditsLine(t, line), "credits " + std::to_string(t));
    EXPECT_LT(typed([&](int l) { return CreditsLine(t, l); }) * 120.0, windows[t - 1]) << "credits " << t;
  }
  EXPECT_EQ(EndingStoryLine(0, 1, 1), "");
  EXPECT_EQ(EndingStoryLine(kRosterSize + 1, 1, 1), "");
  EXPECT_EQ(CreditsLine(5, 1), "");
}

// Every fighter's roster entry is whole: a name of its own that fits the
// fight screen, a win caption of 13 characters naming it, portraits and the
// colours of its texts, skins, size, the computer's personality, samples and
// a stage, and the layers below are handed what it says; a number outside
// the roster reads the placeholder.
TEST(RosterEntries, EveryFighterHasAWholeEntry) {
  BuildRosterTables();
  auto listed = [](std::string_view name, int count, std::string_view (*nameOf)(int)) {
    for (int i = 0; i < count; ++i)
      if (nameOf(i) == name) return true;
    return false;
  };
  std::set<std::string_view> names;
  for (int id = 1; id <= kRosterSize; ++id) {
    SCOPED_TRACE("fighter " + std::to_string(id));
    const RosterEntry& e = RosterEntryOf(id);
    const std::string_view name = e.name ? e.name : "";
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 8u);
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    const std::string_view caption = e.caption ? e.caption : "";
    EXPECT_EQ(caption.size(), 13u);
    EXPECT_NE(caption.find(name), std::string_view::npos) << caption;
    for (int c = 0; c < 2; ++c) {
      EXPECT_GT(e.portrait[c], 4) << "colouring " << c + 1;
      EXPECT_NE(e.textColour[c], 0) << "colouring " << c + 1;
      EXPECT_EQ(PortraitPose(id, c + 1), e.portrait[c]);
    }
    EXPECT_NE(e.stageColour[0], 0);
    // What the fight and the sound list are handed of it.
    EXPECT_NE(e.skin[0], 0);
    EXPECT_NE(e.skin[0], e.skin[1]);
    EXPECT_EQ(rosterTables.skin1[id], e.skin[0]);
    EXPECT_EQ(rosterTables.skin2[id], e.skin[1]);
    EXPECT_GT(e.figureSize, 0.5);
    EXPECT_LT(e.figureSize, 1.5);
    EXPECT_EQ(FigureScale(id), 0.7 * e.figureSize);
    for (int w = 0; w < 7; ++w) {
      EXPECT_GE(e.personality.base[w], 1) << "weight " << w;
      EXPECT_TRUE(e.personality.term[w] >= 2 && e.personality.term[w] <= 4) << "weight " << w;
      EXPECT_EQ(rosterTables.personality[id].base[w], e.personality.base[w]);
      EXPECT_EQ(rosterTables.personality[id].term[w], e.personality.term[w]);
    }
    for (const char* sample : {e.nameSample, e.winSample, e.defeatSample}) {
      ASSERT_NE(sample, nullptr);
      EXPECT_TRUE(listed(sample, GameSampleCount(), GameSampleName)) << sample;
    }
    EXPECT_EQ(rosterTables.winSample[id].View(), e.winSample);
    EXPECT_EQ(rosterTables.defeatSample[id].View(), e.defeatSample);
    // Its stage: wide enough for the camera's margins, with music and scenery.
    EXPECT_GE(e.wallRight, 1000);
    EXPECT_EQ(StageWallRight(id), e.wallRight);
    ASSERT_NE(e.stageMusic, nullptr);
    EXPECT_TRUE(listed(e.stageMusic, GameTrackCount(), GameTrackName)) << e.stageMusic;
    EXPECT_GT(SceneryOf(id).count, 0);
  }
  for (int outside : {0, -1, kRosterSize + 1}) {
    EXPECT_EQ(&RosterEntryOf(outside), &RosterEntryOf(0)) << outside;
    EXPECT_EQ(PortraitPose(outside, 1), 4) << outside;
  }
  EXPECT_EQ(std::string_view(RosterEntryOf(0).name), "GOD");
}

} // namespace
