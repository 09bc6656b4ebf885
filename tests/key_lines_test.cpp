// The players' keys in kvo.conf: the readable key lines, a bad one stopping
// the reading like any bad line, and a remapped key driving a fighter.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/config.h"
#include "engine/engine.h"
#include "engine/keyconfig.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

// Reads a kvo.conf with `line` between two good lines: a good one reads on to
// the end, a bad one stops the reading with the Config Error box naming it.
// The headless platform stays open for the caller's own checks.
void ExpectLineReadOrRefused(const std::string& line, bool good) {
  TempDir dir;
  OpenHeadless();
  dir.Write("kvo.conf", "music volume 7\n" + line + "\ndraw fps 1\n");
  SetEngineDefaults();
  const std::string& events = TraceEventsText();
  if (good) {
    EXPECT_EQ(events.find("messageBox"), std::string::npos) << line << events;
    EXPECT_EQ(kvo.drawFps, 1) << line;
  } else {
    EXPECT_NE(events.find("{\"messageBox\":\"Config Error: " + line + "\""), std::string::npos) << line << events;
    EXPECT_EQ(kvo.drawFps, 0) << line;  // after it: not read
  }
}

TEST(KeyLines, GoodLinesSetTheKeyAndBadLinesStopTheReading) {
  struct Case {
    const char* line;
    bool good;
  };
  const Case cases[] = {
      {"key 1 left Q", true},       {"KEY 2 Button 4 space", true}, {"key 1 coin 9", true},
      {"key 2 start return", true}, {"key 1 up  Ctrl ", true},
      {"key 3 left Q", false},      {"key 1 button 7 Q", false},    {"key 1 button Q", false},
      {"key 1 jump Q", false},      {"key 1 left", false},          {"key 1 left F10", false},
      {"key 1 left Q W", false},    {"key 1 left Escape", false}, {"key 2 up p", false},   {"key 1 left NOSUCHKEY", false},
  };
  for (const Case& c : cases) {
    ExpectLineReadOrRefused(c.line, c.good);
    if (!c.good) {
      EXPECT_EQ(kvo.musicVolume, 7) << c.line;  // before the bad line: kept
      EXPECT_EQ(playerKeySets[1].left, VK_LEFT_KEY) << c.line;
    }
    CloseHeadless();
  }
  // The good lines land where they say.
  TempDir dir;
  OpenHeadless();
  dir.Write("kvo.conf", "key 1 left Q\nkey 2 button 4 Space\nkey 1 coin 9\nkey 2 start Return\n");
  SetEngineDefaults();
  EXPECT_EQ(playerKeySets[1].left, 'Q');
  EXPECT_EQ(playerKeySets[2].button[4], VK_SPACE_KEY);
  EXPECT_EQ(playerKeySets[1].coin, '9');
  EXPECT_EQ(playerKeySets[2].start, VK_RETURN_KEY);
  EXPECT_EQ(playerKeySets[1].right, VK_RIGHT_KEY);  // the others keep the default layout
  // A fresh start-up without key lines is the default layout again.
  dir.Write("kvo.conf", "draw fps 0\n");
  SetEngineDefaults();
  EXPECT_EQ(playerKeySets[1].left, VK_LEFT_KEY);
  CloseHeadless();
}

// Every key line written back reads as the same key (names round-trip).
TEST(KeyLines, WrittenLinesReadBackAndTheShippedFileHoldsTheDefaults) {
  ResetPlayerKeys();
  for (int side = 1; side <= 2; ++side)
    for (int c = 0; c < kControlCount; ++c) {
      const std::string line = KeyLineText(side, c);
      int& key = KeyOfControl(playerKeySets[side], c);
      const int before = key;
      key = 0;
      ASSERT_TRUE(ApplyKeyLine(std::string_view(line).substr(4))) << line;
      EXPECT_EQ(key, before) << line;
    }
  std::string shipped = ReadFile(std::string(KVO_SOURCE_DIR) + "/content/kvo.conf");
  for (int side = 1; side <= 2; ++side)
    for (int c = 0; c < kControlCount; ++c)
      EXPECT_NE(shipped.find("\n" + KeyLineText(side, c) + "\n"), std::string::npos) << KeyLineText(side, c);
  EXPECT_NE(shipped.find("\nkey 1 left Left\n"), std::string::npos);
}

// Runs the program on a key script in a game folder whose kvo.conf gets the
// extra lines; the trace lines come back.
bool RunWithKvoLines(const std::string& lines, const std::string& options, const std::string& keys,
                     std::vector<std::string>& trace) {
  TempDir dir;
  const std::string game = CopyOfGame(dir);
  {
    std::ofstream out(game + "/kvo.conf", std::ios::app);
    out << lines;
  }
  dir.Write("keys.txt", keys);
  const std::string path = (dir.Path() / "trace.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + game + " " + options +
                              " --input " + (dir.Path() / "keys.txt").string() + " --trace " + path +
                              " > /dev/null 2>&1";
  const bool ran = std::system(command.c_str()) == 0;
  trace.clear();
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) trace.push_back(line);
  return ran;
}

// The key script names physical keys: with player 1's left on Q and button 1
// on T, holding Q walks and T strikes, the old keys do nothing.
TEST(KeyLines, ARemappedKeyDrivesTheFighterInAQuickFight) {
  const std::string keys = "200-240 Q\n300-302 T\n400-440 LEFT\n500-502 Z\n";
  std::vector<std::string> trace;
  ASSERT_TRUE(RunWithKvoLines("key 1 left Q\nkey 1 button 1 T\n", "--frames 560 --fight GEN:cpu-GEN", keys, trace));
  ASSERT_GE(trace.size(), 560u);
  auto stickX = [&](size_t frame) {
    const std::string& line = trace[frame - 1];
    size_t at = line.find("\"player1\":{");
    at = line.find("\"stickX\":", at);
    return std::atoi(line.c_str() + at + 9);
  };
  auto button1 = [&](size_t frame) {
    const std::string& line = trace[frame - 1];
    size_t at = line.find("\"player1\":{");
    at = line.find("\"button\":[", at);
    return std::atoi(line.c_str() + at + 10);
  };
  EXPECT_EQ(stickX(220), -2);
  EXPECT_EQ(button1(300), 1);
  EXPECT_EQ(stickX(420), 0);   // the arrow is nobody's key now
  EXPECT_EQ(button1(500), 0);  // nor is Z
  // The fighter answered: its step differs from standing while Q is held or
  // T strikes.
  int standing = 0, walking = 0, striking = 0;
  ASSERT_TRUE(Fighter1Step(trace[190], standing));
  ASSERT_TRUE(Fighter1Step(trace[230], walking));
  ASSERT_TRUE(Fighter1Step(trace[305], striking));
  EXPECT_NE(walking, standing);
  EXPECT_NE(striking, standing);
}

} // namespace

namespace {

// Pad lines: good ones give the control that pad button (the control that
// had it takes the old one), bad ones stop the reading like any bad line;
// the shipped file holds the default, and every written line reads back.
TEST(PadLines, GoodLinesSetThePadButtonAndBadLinesStopTheReading) {
  struct Case {
    const char* line;
    bool good;
  };
  const Case cases[] = {
      {"pad 1 button 4 x", true},   {"PAD 2 Coin Start", true},    {"pad 1 start leftshoulder", true},
      {"pad 2 button 6  b ", true}, {"pad 3 button 1 a", false},   {"pad 1 left a", false},
      {"pad 1 button 7 a", false},  {"pad 1 button 1", false},     {"pad 1 button 1 z", false},
      {"pad 1 button 1 a b", false}, {"pad 1 coin dpup", false},
  };
  for (const Case& c : cases) {
    ExpectLineReadOrRefused(c.line, c.good);
    CloseHeadless();
  }
  TempDir dir;
  OpenHeadless();
  dir.Write("kvo.conf", "pad 1 button 4 x\npad 2 coin start\n");
  SetEngineDefaults();
  EXPECT_EQ(padButtonSets[1].button[4], kPadX);
  EXPECT_EQ(padButtonSets[1].button[1], kPadA) << "button 1 had x: it takes button 4's a";
  EXPECT_EQ(padButtonSets[2].coin, kPadStart);
  EXPECT_EQ(padButtonSets[2].start, kPadBack);
  EXPECT_EQ(padButtonSets[2].button[4], kPadA) << "player 2's other buttons keep the default";
  dir.Write("kvo.conf", "draw fps 0\n");
  SetEngineDefaults();
  EXPECT_EQ(padButtonSets[1].button[4], kPadA) << "a start-up without pad lines has the default";
  CloseHeadless();

  // Every pad line written reads back, also after a shuffle; the shipped
  // file holds the default ones.
  ResetPlayerKeys();
  SetPadButton(1, kControlButton1 + 2, kPadStart);
  SetPadButton(2, kControlCoin, kPadY);
  const PadButtonSet shuffled[3] = {padButtonSets[0], padButtonSets[1], padButtonSets[2]};
  std::string lines;
  for (int side = 1; side <= 2; ++side)
    for (int c = 0; c < kControlCount; ++c)
      if (PadControl(c)) lines += PadLineText(side, c) + "\n";
  ResetPlayerKeys();
  for (size_t at = 0; at < lines.size();) {
    const size_t end = lines.find('\n', at);
    ASSERT_TRUE(ApplyPadLine(std::string_view(lines).substr(at + 4, end - at - 4)));
    at = end + 1;
  }
  for (int side = 1; side <= 2; ++side)
    EXPECT_EQ(std::memcmp(&padButtonSets[side], &shuffled[side], sizeof(PadButtonSet)), 0) << lines;
  ResetPlayerKeys();
  const std::string shipped = ReadFile(std::string(KVO_SOURCE_DIR) + "/content/kvo.conf");
  for (int side = 1; side <= 2; ++side)
    for (int c = 0; c < kControlCount; ++c)
      if (PadControl(c)) EXPECT_NE(shipped.find("\n" + PadLineText(side, c) + "\n"), std::string::npos) << c;
}

// A pad holds its player's keys by the pad buttons in use.
TEST(PadLines, APadPressesTheKeysItsButtonsAreGiven) {
  ResetPlayerKeys();
  SetPadButton(1, kControlButton1, kPadA);  // button 1 on A, button 4 on X
  ControllerState pad;
  pad.faceA = true;
  std::array<bool, kVirtualKeyCount> down{};
  MergeControllerKeys(pad, 1, down);
  EXPECT_TRUE(down[playerKeySets[1].button[1]]);
  EXPECT_FALSE(down[playerKeySets[1].button[4]]);
  down.fill(false);
  MergeControllerKeys(pad, 2, down);  // player 2's pad keeps the default: A is button 4
  EXPECT_TRUE(down[playerKeySets[2].button[4]]);
  EXPECT_FALSE(down[playerKeySets[2].button[1]]);
  ResetPlayerKeys();
}

} // namespace
