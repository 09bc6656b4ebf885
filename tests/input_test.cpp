// The input poll driven through the headless platform with key scripts, and
// the game-controller mapping that presses the players' keys.
#include <SDL.h>  // only for the virtual pads of the window backend test
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "platform/controller_map.h"
#include "platform/platform.h"
#include "tests/test_support.h"

namespace {

// Fixture for driving the input poll from key scripts: Start opens the headless platform with a
// script and resets the devices and the frame counter, and Poll then plays one script frame per
// call. Every test calls Start before its first Poll, and loops over cases call Start again for
// each case.
class InputPoll : public ::testing::Test {
 protected:
  // Closing the headless platform after each test keeps the next test's script from seeing this
  // one's platform.
  void TearDown() override { CloseHeadless(); }

  // Opens the headless platform with a key script and resets the input.
  void Start(const std::string& script) {
    OpenHeadless(script);
    InitInputDevices();
    // Reset so that the first Poll after Start asks for frame 1, which is the first frame the
    // scripts name.
    frame_ = 0;
  }

  // One frame: the script's keys for the next frame, a frame step, a poll.
  void Poll(double frameDelta = 16) {
    // The pre-increment makes the first call begin frame 1, so a script line "1 Z" is the key
    // state of the first poll. frameDelta is set before PollInput because the idle time and pause
    // marks are built from it.
    PlatformBeginFrame(++frame_);
    engine.frameDelta = frameDelta;
    PollInput();
  }

  // Number of the last script frame begun; only Start and Poll touch it.
  int frame_ = 0;
};

using WordOf = int (*)(const PlayerInput&);
// These accessors let one case table check different words of a player through the single WordOf
// pointer.
int StickX(const PlayerInput& p) { return p.stickX; }
int StickY(const PlayerInput& p) { return p.stickY; }
int Button1(const PlayerInput& p) { return p.button[1]; }
int Button4(const PlayerInput& p) { return p.button[4]; }
int AnyButton(const PlayerInput& p) { return p.anyButton; }
int Coin(const PlayerInput& p) { return p.coinButton; }
int Start(const PlayerInput& p) { return p.startButton; }

// One scripted case: the test polls exactly expected.size() times and reads the chosen word of
// player playerNo after each poll.
struct WordCase {
  const char* name;
  const char* script;
  int playerNo;
  WordOf word;
  std::vector<int> expected;  // the word after each poll
  const char* history;        // inputHistory after the last poll
};

// Rules shown by the cases: a button word goes 1 on press, 2 while held and 0 on release, while
// anyButton goes on to 3. A stick word moves one step a frame towards the held side and drops to 0
// with no key. A symbol is logged whenever a word becomes 1 or -1. For example, "right to left"
// gives 1,2,2,1,0,-1,0, so R is logged at frames 1 and 4 and L at frame 6, giving "RRL". Left
// beats right and up beats down, and coin and start are never logged.
const WordCase kWordCases[] = {
    {"tap of Z lasts one frame", "1 Z", 1, Button1, {1, 0, 0}, "1"},
    {"held Z counts to 2 and stays", "1-4 Z", 1, Button1, {1, 2, 2, 2, 0}, "1"},
    {"held Z: any-button counts to 3", "1-4 Z", 1, AnyButton, {1, 2, 3, 3, 0}, "1"},
    {"any-button runs on across buttons", "1-2 Z\n2-4 X", 1, AnyButton, {1, 2, 3, 3, 0}, "12"},
    {"second press is a new press", "1 Z\n3 Z", 1, Button1, {1, 0, 1, 0}, "11"},
    {"held left logs L once", "1-3 LEFT", 1, StickX, {-1, -2, -2, 0}, "L"},
    {"right to left passes +1 and 0", "1-3 RIGHT\n4-6 LEFT", 1, StickX, {1, 2, 2, 1, 0, -1, 0}, "RRL"},
    {"left to right passes -1 and 0", "1-2 LEFT\n3-5 RIGHT", 1, StickX, {-1, -2, -1, 0, 1, 0}, "LLR"},
    {"left wins over right", "1-3 LEFT+RIGHT", 1, StickX, {-1, -2, -2}, "L"},
    {"up wins over down", "1-2 UP+DOWN", 1, StickY, {-1, -2}, "U"},
    {"down is positive", "1-2 DOWN", 1, StickY, {1, 2, 0}, "D"},
    {"coin counts but is not logged", "1-3 1", 1, Coin, {1, 2, 2, 0}, ""},
    {"start counts but is not logged", "1-2 RETURN", 1, Start, {1, 2, 0}, ""},
    {"player 2 left is J", "1-2 J", 2, StickX, {-1, -2}, "L"},
    {"player 2 right is K", "1-2 K", 2, StickX, {1, 2}, "R"},
    {"player 2 up is I", "1 I", 2, StickY, {-1}, "U"},
    {"player 2 down is M", "1 M", 2, StickY, {1}, "D"},
    {"player 2 coin is 2", "1-2 2", 2, Coin, {1, 2}, ""},
    {"player 2 start is 4", "1-2 4", 2, Start, {1, 2}, ""},
    {"player 2 keys leave player 1 alone", "1-3 J+K+I+M+V+B+N+F+G+H+2+4", 1, AnyButton, {0, 0, 0}, ""},
    {"player 1 keys leave player 2 alone", "1-3 LEFT+UP+Z+X+C+A+S+D+1+RETURN", 2, AnyButton, {0, 0, 0}, ""},
    {"player 1 button 4 is A", "1-2 A", 1, Button4, {1, 2}, "4"},
    {"player 2 button 4 is F", "1-2 F", 2, Button4, {1, 2}, "4"},
};

TEST_F(InputPoll, WordsStepFrameByFrame) {
  // Each case restarts the platform, and SCOPED_TRACE names the failing case in the message.
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(c.name);
    Start(c.script);
    std::vector<int> got;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Poll();
      // player is indexed by player number, 1 or 2.
      got.push_back(c.word(player[c.playerNo]));
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(player[c.playerNo].inputHistory.View(), c.history);
  }
}

// Each of the six button keys of both key sets is held for two frames. The first poll raises only
// that button to 1 and the second poll raises it to 2. That player logs the button's digit once,
// and the other player logs nothing.
TEST_F(InputPoll, EveryButtonKeyOfBothKeySets) {
  // Row 0 and column 0 are empty so that keys[p][n] is the key for player p's button n.
  const char* keys[3][7] = {{}, {"", "Z", "X", "C", "A", "S", "D"}, {"", "V", "B", "N", "F", "G", "H"}};
  for (int p = 1; p <= 2; ++p) {
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE(std::string("player ") + std::to_string(p) + " key " + keys[p][n]);
      Start(std::string("1-2 ") + keys[p][n]);
      Poll();
      for (int m = 1; m <= 6; ++m) { EXPECT_EQ(player[p].button[m], m == n ? 1 : 0); }
      Poll();
      EXPECT_EQ(player[p].button[n], 2);
      // Button n is logged as its digit; for example, n = 4 gives "4".
      EXPECT_EQ(player[p].inputHistory.View(), std::string(1, static_cast<char>('0' + n)));
      // 3 - p swaps 1 and 2, giving the other player.
      EXPECT_EQ(player[3 - p].inputHistory.View(), "");
    }
  }
}

// All symbols from one frame are logged in a fixed order: buttons in ascending order, then the
// horizontal symbol, then the vertical one, whatever order the script names the keys in. The third
// case shows a later frame's symbol following after them.
TEST_F(InputPoll, SymbolsOfOneFrameComeButtonsFirstThenLRUD) {
  struct Case {
    const char* script;
    const char* history;
  } cases[] = {
      {"1 UP+LEFT+D+S+A+C+X+Z", "123456LU"},
      {"1 DOWN+RIGHT+D+Z", "16RD"},
      {"1 LEFT+DOWN\n2 X", "LD2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    Poll();
    Poll();
    EXPECT_EQ(player[1].inputHistory.View(), c.history);
  }
}

// Both logs start as 28 blanks and the history starts empty. The first poll cuts each log to 20,
// even with a zero time step.
TEST_F(InputPoll, StartUpLogOf28BlanksIsCutTo20AtTheFirstPoll) {
  Start("");
  EXPECT_EQ(player[1].inputLog.View(), std::string(28, ' '));
  EXPECT_EQ(player[2].inputLog.View(), std::string(28, ' '));
  EXPECT_EQ(player[1].inputHistory.View(), "");
  EXPECT_EQ(player[1].inputDevice.View(), "KEYBOARD1");
  EXPECT_EQ(player[2].inputDevice.View(), "KEYBOARD2");
  Poll(0);
  EXPECT_EQ(player[1].inputLog.View(), std::string(20, ' '));
  EXPECT_EQ(player[2].inputLog.View(), std::string(20, ' '));
}

// With nothing pressed, a pause mark makes the (full) log 21 long in the
// poll that adds it; the next poll cuts it back to 20.
std::vector<int> PauseMarkFrames(const std::vector<int>& logLengths) {
  // Turns the per-poll log lengths into 1-based frame numbers; for example, lengths {20, 21, 20}
  // give {2}.
  std::vector<int> frames;
  for (size_t i = 0; i < logLengths.size(); ++i)
    if (logLengths[i] == 21) frames.push_back(static_cast<int>(i) + 1);
  return frames;
}

// Idle time adds each frame's step rounded half to even, and a mark is added once it reaches 350
// ms. At 1.6 ms (rounded to 2), 175 frames give exactly 350, while a single 349 ms step gives no
// mark. The mark resets idle to 0, so at 16 ms marks fall at frames 22 (352 ms) and 44, and at 20
// ms they fall at frames 18 (360 ms) and 36. Steps that round to 0 (0 and 0.5) never mark.
TEST_F(InputPoll, PauseMarksFollowGameTimeRoundedHalvesToEven) {
  struct Case {
    const char* name;
    double frameDelta;
    int frames;
    std::vector<int> markFrames;
  } cases[] = {
      {"16 ms frames: 22 frames make 352 ms", 16, 50, {22, 44}},
      {"fixed 20 ms step", 20, 40, {18, 36}},
      {"clamped 100 ms frames", 100, 8, {4, 8}},
      {"paused: no marks at all", 0, 1000, {}},
      {"slow motion 1.6 ms: 2 ms a frame after rounding", 1.6, 200, {175}},
      {"2.5 rounds to 2, 4.5 to 4: halves go to even", 2.5, 200, {175}},
      {"0.5 rounds to 0 every time", 0.5, 1000, {}},
      {"349.4 ms alone is not yet a pause", 349.4, 4, {2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start("");
    std::vector<int> lengths;
    for (int f = 0; f < c.frames; ++f) {
      Poll(c.frameDelta);
      lengths.push_back(player[1].inputLog.length);
      // Both players sit idle for the same time, so their logs, marks included, must match at
      // every poll.
      EXPECT_EQ(player[1].inputLog.View(), player[2].inputLog.View());
    }
    EXPECT_EQ(PauseMarkFrames(lengths), c.markFrames);
    EXPECT_EQ(player[1].inputHistory.View(), "") << "pause marks never enter the history";
  }
}

// After 21 polls of 16 ms the idle time is 336. The 22nd poll reaches 352, so the log is cut to 20
// blanks first and then gets the mark (21 chars), and idle returns to 0. The next poll cuts the
// log back to 20 and adds its 16 ms.
TEST_F(InputPoll, PauseMarkGoesAfterTheCutAndIsCutNextPoll) {
  Start("");
  for (int f = 1; f <= 21; ++f) Poll(16);
  EXPECT_EQ(player[1].inputIdleTime, 336);
  Poll(16);
  EXPECT_EQ(player[1].inputLog.View(), std::string(20, ' ') + "*");
  EXPECT_EQ(player[1].inputIdleTime, 0);
  Poll(16);
  EXPECT_EQ(player[1].inputLog.View(), std::string(19, ' ') + "*");
  EXPECT_EQ(player[1].inputIdleTime, 16);
}

TEST_F(InputPoll, SymbolRestartsTheIdleTime) {
  // Z in frame 10: idle is reset, then the frame's own step is added.
  Start("10 Z");
  // idle[i] holds the idle time after the poll of frame i + 1.
  std::vector<int> idle;
  for (int f = 1; f <= 32; ++f) {
    Poll(16);
    idle.push_back(player[1].inputIdleTime);
  }
  // Frame 9: nine idle frames of 16 ms give 144.
  EXPECT_EQ(idle[8], 144);
  EXPECT_EQ(idle[9], 16);
  // Frame 30: frames 10 to 30 are 21 steps of 16 ms, or 336 ms, still short of 350.
  EXPECT_EQ(idle[29], 336);
  EXPECT_EQ(idle[30], 0);  // frame 31: 22 frames after the press
  EXPECT_EQ(player[1].inputLog.View(), std::string(18, ' ') + "1*");  // frame 32, cut to 20 again
}

// Keys are pressed every third frame, but frames 60-119, 180-239 and 300-359 are skipped, since (f
// / 60) is odd there. These 60-frame rests (960 ms) are long enough for pause marks. Every frame,
// the log must stay within 21 chars and the history within 40, and the log with its blanks and
// marks removed must be the history's end. After 400 frames the history is full at 40.
TEST_F(InputPoll, LogsStayBoundedAndTheLogIsTheHistorysTail) {
  // A busy player: buttons and directions in a changing pattern, with rests
  // long enough for pause marks in between.
  std::string script;
  for (int f = 1; f <= 400; f += 3) {
    if ((f / 60) % 2 == 1) continue;
    static const char* keys[] = {"Z", "X+LEFT", "C", "A+UP", "S+RIGHT", "D", "DOWN", "Z+X+C+A+S+D"};
    // The key choice cycles through the eight entries as f advances by 3.
    script += std::to_string(f) + " " + keys[(f / 3) % 8] + "\n";
  }
  Start(script);
  bool sawPauseMark = false;
  for (int f = 1; f <= 400; ++f) {
    Poll(16);
    const PlayerInput& p = player[1];
    // The limit is 21 rather than 20 because a mark can sit one poll beyond the cut; ASSERT stops
    // the test at the first bad frame.
    ASSERT_LE(p.inputLog.length, 21) << "frame " << f;
    ASSERT_LE(p.inputHistory.length, 40) << "frame " << f;
    // Without the pause marks and the start-up blanks, the log is the end
    // of the history.
    std::string symbols(p.inputLog.View());
    if (symbols.find('*') != std::string::npos) sawPauseMark = true;
    symbols.erase(std::remove_if(symbols.begin(), symbols.end(), [](char c) { return c == '*' || c == ' '; }),
                  symbols.end());
    std::string history(p.inputHistory.View());
    ASSERT_GE(history.size(), symbols.size());
    // The ASSERT_GE above ensures the offset is not negative.
    ASSERT_EQ(history.substr(history.size() - symbols.size()), symbols) << "frame " << f;
  }
  EXPECT_EQ(player[1].inputHistory.length, 40);
  EXPECT_TRUE(sawPauseMark);
}

// Quit is requested by F10 alone, or by ALT and F4 held in the same frame. ALT followed by F4 on
// the next frame, and F4 with SHIFT or CTRL, do not quit. Two polls let the two-frame case play
// out.
TEST_F(InputPoll, QuitKeys) {
  struct Case {
    const char* script;
    int quit;
  } cases[] = {
      {"1 F10", 1}, {"1 ALT+F4", 1}, {"1 ALT", 0}, {"1 F4", 0}, {"1 ALT\n2 F4", 0}, {"1 SHIFT+F4", 0}, {"1 CTRL+F4", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    Poll();
    Poll();
    EXPECT_EQ(engine.quitRequested, c.quit);
  }
}

// With a device that has no keys, keyboard keys do not change the player's words, so the values
// set by the test survive every poll. Symbols are still logged from those words.
TEST_F(InputPoll, DevicesWithoutKeysKeepTheirWordsButStillLog) {
  for (const char* device : {"NONE", "JOYSTICK1"}) {
    SCOPED_TRACE(device);
    Start("1-3 LEFT+Z+RETURN");
    // This is set after Start because InitInputDevices gives player 1 KEYBOARD1.
    player[1].inputDevice = device;
    player[1].stickX = 1;
    player[1].button[2] = 1;
    for (int f = 0; f < 3; ++f) Poll();
    EXPECT_EQ(player[1].stickX, 1);
    EXPECT_EQ(player[1].button[1], 0);
    EXPECT_EQ(player[1].button[2], 1);
    EXPECT_EQ(player[1].startButton, 0);
    // The unchanged first-frame values are logged again at every poll.
    EXPECT_EQ(player[1].inputHistory.View(), "2R2R2R");
  }
}

// Frame 1 holds keys from both key sets. Player 1, moved to KEYBOARD2, reads J and V as left and
// button 1, while player 2 on NONE logs nothing.
TEST_F(InputPoll, APlayerOnTheOtherKeySetReadsThoseKeys) {
  Start("1 J+V\n1 LEFT+Z");
  player[1].inputDevice = "KEYBOARD2";
  player[2].inputDevice = "NONE";
  Poll();
  EXPECT_EQ(player[1].inputHistory.View(), "1L");
  EXPECT_EQ(player[2].inputHistory.View(), "");
}

// The poll steps on from whatever value the game wrote. A held start set to 2 stays at 2.
// anyButton set to 2 drops to 0 on the third poll, even though RETURN is still held then.
TEST_F(InputPoll, WordsSetByTheGameAreSteppedFrom) {
  // The select screen swallows a held start by setting it to 2; the key
  // still down keeps it at 2, never 1 again.
  Start("1-3 RETURN");
  Poll();
  player[1].startButton = 2;
  Poll();
  EXPECT_EQ(player[1].startButton, 2);
  player[1].anyButton = 2;  // as after a spent credit
  Poll();
  EXPECT_EQ(player[1].anyButton, 0);
}

// --- Game controllers -----------------------------------------------------

std::string HeldKeys(const ControllerState& s, int slot) {
  // The array starts all false, so only the keys this pad holds for the slot end up true. Their
  // names are joined with '+' in virtual-key order.
  std::array<bool, kVirtualKeyCount> down{};
  MergeControllerKeys(s, slot, down);
  std::string names;
  for (int vk = 0; vk < kVirtualKeyCount; ++vk) {
    if (!down[static_cast<size_t>(vk)]) continue;
    if (!names.empty()) names += '+';
    names += VirtualKeyName(vk);
  }
  return names;
}

// Each pad state is checked on both player slots. Slots 0 and 3 must give no keys at all.
struct PadCase {
  const char* name;
  ControllerState state;
  const char* player1Keys;  // keys held for slot 1
  const char* player2Keys;  // the same pad on slot 2
};

// Builds a resting state and applies one setter. The table's captureless lambdas convert to this
// function pointer.
ControllerState Pad(void (*set)(ControllerState&)) {
  ControllerState s;
  set(s);
  return s;
}

// The d-pad and the left stick map to the arrow keys on slot 1 and to J/K/I/M on slot 2. The face
// and shoulder buttons map to the six button keys, back maps to coin and start maps to start. A
// stick exactly at kStickDeadZone counts, and one unit inside it does not. A diagonal holds two
// directions at once.
const PadCase kPadCases[] = {
    {"resting pad", ControllerState{}, "", ""},
    {"d-pad left", Pad([](ControllerState& s) { s.dpadLeft = true; }), "LEFT", "J"},
    {"d-pad right", Pad([](ControllerState& s) { s.dpadRight = true; }), "RIGHT", "K"},
    {"d-pad up", Pad([](ControllerState& s) { s.dpadUp = true; }), "UP", "I"},
    {"d-pad down", Pad([](ControllerState& s) { s.dpadDown = true; }), "DOWN", "M"},
    {"d-pad left and right both held", Pad([](ControllerState& s) { s.dpadLeft = s.dpadRight = true; }), "LEFT+RIGHT",
     "J+K"},
    {"stick far left", Pad([](ControllerState& s) { s.leftStickX = -32768; }), "LEFT", "J"},
    {"stick far right", Pad([](ControllerState& s) { s.leftStickX = 32767; }), "RIGHT", "K"},
    {"stick up at the dead zone edge", Pad([](ControllerState& s) { s.leftStickY = -kStickDeadZone; }), "UP", "I"},
    {"stick down at the dead zone edge", Pad([](ControllerState& s) { s.leftStickY = kStickDeadZone; }), "DOWN", "M"},
    {"stick drifting inside the dead zone",
     Pad([](ControllerState& s) { s.leftStickX = -(kStickDeadZone - 1); s.leftStickY = kStickDeadZone - 1; }), "", ""},
    {"stick diagonal", Pad([](ControllerState& s) { s.leftStickX = 20000; s.leftStickY = 20000; }), "RIGHT+DOWN", "K+M"},
    {"X is button 1", Pad([](ControllerState& s) { s.faceX = true; }), "Z", "V"},
    {"Y is button 2", Pad([](ControllerState& s) { s.faceY = true; }), "X", "B"},
    {"right shoulder is button 3", Pad([](ControllerState& s) { s.rightShoulder = true; }), "C", "N"},
    {"A is button 4", Pad([](ControllerState& s) { s.faceA = true; }), "A", "F"},
    {"B is button 5", Pad([](ControllerState& s) { s.faceB = true; }), "S", "G"},
    {"left shoulder is button 6", Pad([](ControllerState& s) { s.leftShoulder = true; }), "D", "H"},
    {"back is coin", Pad([](ControllerState& s) { s.back = true; }), "1", "2"},
    {"start is start", Pad([](ControllerState& s) { s.start = true; }), "RETURN", "4"},
};

TEST(ControllerMap, PadHoldsItsPlayersKeys) {
  for (const PadCase& c : kPadCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HeldKeys(c.state, 1), c.player1Keys);
    EXPECT_EQ(HeldKeys(c.state, 2), c.player2Keys);
    EXPECT_EQ(HeldKeys(c.state, 0), "");
    EXPECT_EQ(HeldKeys(c.state, 3), "");
  }
}

// Merging only sets keys and never clears them: the keyboard's Q and left survive. Slot 1's X adds
// Z and slot 2's d-pad right adds K, and a count of 4 shows nothing else was set. Letter keys are
// indexed by their uppercase character.
TEST(ControllerMap, MergingAddsToKeysAlreadyHeld) {
  std::array<bool, kVirtualKeyCount> down{};
  down['Q'] = true;
  down[VK_LEFT_KEY] = true;  // the keyboard holds left
  ControllerState s;
  s.faceX = true;
  MergeControllerKeys(s, 1, down);
  ControllerState other;
  other.dpadRight = true;
  MergeControllerKeys(other, 2, down);
  EXPECT_TRUE(down['Q']);
  EXPECT_TRUE(down[VK_LEFT_KEY]);
  EXPECT_TRUE(down['Z']);
  EXPECT_TRUE(down['K']);
  EXPECT_EQ(std::count(down.begin(), down.end(), true), 4);
}

// The pad is turned into script keys ("J" and "F" for slot 2) and polled like a keyboard. It gives
// the same words and the same history as typing those keys would.
TEST_F(InputPoll, PadKeysMakeTheSameWordsAsTheKeyboard) {
  // A pad on player 2 holding d-pad left and A, turned into the keys it
  // holds, and polled like a keyboard.
  ControllerState s;
  s.dpadLeft = true;
  s.faceA = true;
  Start("1-2 " + HeldKeys(s, 2));
  Poll();
  Poll();
  EXPECT_EQ(player[2].stickX, -2);
  EXPECT_EQ(player[2].button[4], 2);
  EXPECT_EQ(player[2].inputHistory.View(), "4L");
  EXPECT_EQ(player[1].inputHistory.View(), "");
}

// One plug or unplug event for controller id.
struct SlotStep {
  char op;   // '+' plugged in, '-' unplugged
  int id;
};

// A sequence of events and the player each id must end on, where 0 means it plays for no one.
struct SlotCase {
  const char* name;
  std::vector<SlotStep> steps;
  std::vector<std::pair<int, int>> expected;  // controller id -> player (0 none)
};

// The first two connected pads play for players 1 and 2, and later pads wait. An unplug frees only
// that pad's player. The next new or waiting pad takes it, and waiting pads go in connection
// order, so 5 gets player 2 before 6. A repeated plug counts once, and unplugging an unknown id
// changes nothing.
const SlotCase kSlotCases[] = {
    {"first pad plays for player 1", {{'+', 7}}, {{7, 1}}},
    {"second pad plays for player 2", {{'+', 7}, {'+', 3}}, {{7, 1}, {3, 2}}},
    {"third pad waits", {{'+', 7}, {'+', 3}, {'+', 5}}, {{7, 1}, {3, 2}, {5, 0}}},
    {"player 2 keeps its pad when player 1's goes", {{'+', 7}, {'+', 3}, {'-', 7}}, {{7, 0}, {3, 2}}},
    {"a new pad takes the freed player", {{'+', 7}, {'+', 3}, {'-', 7}, {'+', 9}}, {{3, 2}, {9, 1}}},
    {"the waiting pad takes the freed player",
     {{'+', 7}, {'+', 3}, {'+', 5}, {'+', 6}, {'-', 3}},
     {{7, 1}, {5, 2}, {6, 0}}},
    {"the same pad announced twice counts once", {{'+', 7}, {'+', 7}, {'+', 3}}, {{7, 1}, {3, 2}}},
    {"unplugging an unknown pad changes nothing", {{'+', 7}, {'-', 4}}, {{7, 1}, {4, 0}}},
    {"replugged pad comes back", {{'+', 7}, {'-', 7}, {'+', 7}}, {{7, 1}}},
};

TEST(ControllerSlots, PlayersFollowTheOrderOfConnection) {
  for (const SlotCase& c : kSlotCases) {
    SCOPED_TRACE(c.name);
    // A fresh table for each case, so no pads carry over between cases.
    ControllerSlots slots;
    for (const SlotStep& s : c.steps) {
      if (s.op == '+') AddController(slots, s.id);
      else RemoveController(slots, s.id);
    }
    for (const auto& [id, slot] : c.expected) { EXPECT_EQ(ControllerSlotOf(slots, id), slot) << "pad " << id; }
  }
}

// Filling the table to kCapacity succeeds, and one more pad is refused and plays for no one.
// Removing pad 100 frees player 1 for 102, the first waiting pad. It also frees a table entry, so
// 999 now fits but waits.
TEST(ControllerSlots, FullTableRefusesMorePads) {
  ControllerSlots slots;
  for (int id = 0; id < ControllerSlots::kCapacity; ++id) { EXPECT_TRUE(AddController(slots, 100 + id)); }
  EXPECT_FALSE(AddController(slots, 999));
  EXPECT_EQ(ControllerSlotOf(slots, 999), 0);
  RemoveController(slots, 100);
  EXPECT_EQ(ControllerSlotOf(slots, 102), 1);
  EXPECT_TRUE(AddController(slots, 999));
  EXPECT_EQ(ControllerSlotOf(slots, 999), 0);
}

// --- Pads through the window backend ----------------------------------------

// SDL's virtual pads, plugged into the real window backend (on SDL's dummy
// video driver): from the pad to the player's words.
class PadsInTheWindow : public ::testing::Test {
 protected:
  // The hints are set before PlatformOpen so that the window backend starts on the dummy driver
  // with background pad events allowed. Any open platform is closed and the engine state is reset
  // first, so each test starts from a fresh window platform.
  void SetUp() override {
    // The dummy window never has the focus; let the pads talk anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    PlatformClose();
    ResetEngineState();
    PlatformOptions o;
    o.headless = false;
    std::string error;
    ASSERT_TRUE(PlatformOpen(o, error)) << error;
    InitInputDevices();
    PlatformProcessEvents();
  }
  void TearDown() override {
    while (!plugged_.empty()) Unplug(plugged_.front());
    PlatformClose();
  }

  // Plugs in a pad; returns its joystick.
  SDL_Joystick* Plug() {
    // Attaches a virtual game controller with every axis and button and no hats, and returns its
    // device index. The instance id is kept because device indexes can shift as pads come and go.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    plugged_.push_back(id);
    PlatformProcessEvents();  // the backend opens it here
    SDL_Joystick* j = SDL_JoystickFromInstanceID(id);
    EXPECT_NE(j, nullptr);
    return j;
  }
  // Looks up the device index by instance id before detaching it. The id must be in plugged_.
  void Unplug(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    plugged_.erase(std::find(plugged_.begin(), plugged_.end(), id));
    PlatformProcessEvents();
  }
  // One window frame: events, then a 16 ms poll. There is no script frame here.
  void Frame() {
    PlatformProcessEvents();
    engine.frameDelta = 16;
    PollInput();
  }

  std::vector<SDL_JoystickID> plugged_;
};

// The first plugged pad plays for player 1 and the second for player 2. X is button 1, a left
// stick at -30000 is left, and the second pad's start and d-pad up reach only player 2. Start is
// not logged, so player 2's history holds only U.
TEST_F(PadsInTheWindow, PadsPlayForPlayersInOrderOfConnection) {
  SDL_Joystick* first = Plug();
  SDL_Joystick* second = Plug();
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_X, 1);
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  Frame();
  EXPECT_EQ(player[1].button[1], 1);
  EXPECT_EQ(player[1].stickX, -1);
  EXPECT_EQ(player[1].startButton, 0);
  EXPECT_EQ(player[2].startButton, 1);
  EXPECT_EQ(player[2].stickY, -1);
  EXPECT_EQ(player[2].button[1], 0);
  Frame();
  EXPECT_EQ(player[1].button[1], 2);
  EXPECT_EQ(player[2].stickY, -2);
  EXPECT_EQ(player[1].inputHistory.View(), "1L");
  EXPECT_EQ(player[2].inputHistory.View(), "U");
}

// A press and release that both happen between two frames still show as a one-frame press, logged
// once, and the word is 0 the frame after.
TEST_F(PadsInTheWindow, QuickTapBetweenTwoFramesIsNotLost) {
  SDL_Joystick* pad = Plug();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();  // the press is seen ...
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  Frame();               // ... and released again before the frame
  EXPECT_EQ(player[1].button[4], 1);
  Frame();
  EXPECT_EQ(player[1].button[4], 0);
  EXPECT_EQ(player[1].inputHistory.View(), "4");
}

// Unplugging player 1's pad releases its held button while player 2's keeps counting. A newly
// plugged pad then plays for the freed player 1, so its back button is player 1's coin.
TEST_F(PadsInTheWindow, UnpluggedPadLetsGoAndANewOneTakesItsPlayer) {
  SDL_Joystick* first = Plug();
  SDL_Joystick* second = Plug();
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  Frame();
  EXPECT_EQ(player[1].button[5], 1);
  EXPECT_EQ(player[2].button[5], 1);
  Unplug(plugged_[0]);
  Frame();
  EXPECT_EQ(player[1].button[5], 0) << "the unplugged pad holds nothing";
  EXPECT_EQ(player[2].button[5], 2) << "player 2 keeps its pad";
  SDL_Joystick* third = Plug();
  SDL_JoystickSetVirtualButton(third, SDL_CONTROLLER_BUTTON_BACK, 1);
  Frame();
  EXPECT_EQ(player[1].coinButton, 1);
  EXPECT_EQ(player[2].coinButton, 0);
}

} // namespace
