// The operator's service menu, run through the headless program on key
// scripts: a setting changed and saved with every other line kept, a key
// remapped with a conflict swapped or refused, a read-only settings file
// left as it was with the reason on screen and in kvo.log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/config.h"
#include "engine/engine.h"
#include "engine/sound_names.h"
#include "game/roster.h"
#include "game/service.h"
#include "game/settings.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

struct MenuRun {
  std::string game;                // the game folder the program ran in
  std::vector<std::string> trace;  // one line a frame
  bool ran = false;
};

// Runs `--service` on the key script in a private copy of the game folder;
// prepare may change the folder first.
MenuRun RunMenu(const TempDir& dir, const std::string& keys, int frames, void (*prepare)(const std::string&) = nullptr) {
  MenuRun run;
  run.game = CopyOfGame(dir);
  if (prepare) prepare(run.game);
  dir.Write("keys.txt", keys);
  const std::string path = (dir.Path() / "trace.jsonl").string();
  const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --service --workdir " + run.game +
                              " --frames " + std::to_string(frames) + " --input " +
                              (dir.Path() / "keys.txt").string() + " --trace " + path + " > /dev/null 2>&1";
  run.ran = std::system(command.c_str()) == 0;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) run.trace.push_back(line);
  return run;
}

// The file with one line replaced (the line must be there once).
std::string WithLine(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find("\n" + from + "\n");
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at + 1, from.size(), to);
  return text;
}

// Down n times from frame `from`, one press every 4 frames.
std::string Downs(int from, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += std::to_string(from + 4 * i) + " DOWN\n";
  return keys;
}

// (From the main page's first entry UP wraps round to EXIT.)
bool InMenu(const std::string& line) { return line.find("\"service\":{") != std::string::npos; }

TEST(ServiceMenu, AChangedSettingIsSavedAloneWithEveryOtherLineKept) {
  TempDir dir;
  const std::string kvoBefore = ReadFile(std::string(KVO_GAME_DIR) + "/kvo.conf");
  const std::string fyrBefore = ReadFile(std::string(KVO_GAME_DIR) + "/fyr.conf");
  ASSERT_NE(kvoBefore.find("\nmusic volume 80\n"), std::string::npos);
  // Settings; music volume up one step (80 -> 85); down to BLOOD (row 13)
  // and off; back; down to EXIT; leave.
  std::string keys = "10 Z\n20 RIGHT\n" + Downs(30, 13) + "90 LEFT\n100 X\n110 UP\n130 Z\n";
  MenuRun run = RunMenu(dir, keys, 200);
  ASSERT_TRUE(run.ran);
  ASSERT_GE(run.trace.size(), 200u);
  EXPECT_TRUE(InMenu(run.trace[5]));
  EXPECT_FALSE(InMenu(run.trace[150]));
  EXPECT_NE(run.trace[150].find("\"phase\":\"TITLE\""), std::string::npos);
  EXPECT_NE(run.trace[150].find("\"attractMode\":1"), std::string::npos);
  // Applied at once while the menu was open.
  EXPECT_NE(run.trace[25].find("\"musicVolume\":85"), std::string::npos);
  EXPECT_NE(run.trace[95].find("\"bloodOn\":0"), std::string::npos);
  EXPECT_EQ(ReadFile(run.game + "/kvo.conf"), WithLine(kvoBefore, "music volume 80", "music volume 85"));
  EXPECT_EQ(ReadFile(run.game + "/fyr.conf"), WithLine(fyrBefore, "blood on", "blood off"));
}

TEST(ServiceMenu, LimitsHoldAndNothingChangedWritesNothing) {
  TempDir dir;
  // Rounds to win (row 11) pushed far past its highest (5); then back to
  // where it was: nothing differs, nothing is written.
  std::string keys = "10 Z\n" + Downs(20, 11);
  for (int i = 0; i < 8; ++i) keys += std::to_string(70 + 4 * i) + " RIGHT\n";
  MenuRun high = RunMenu(dir, keys, 110);
  ASSERT_TRUE(high.ran);
  EXPECT_NE(high.trace[105].find("\"maxRoundsToWin\":5"), std::string::npos);

  TempDir again;
  keys = "10 Z\n" + Downs(20, 11) + "70 RIGHT\n80 LEFT\n90 X\n100 UP\n120 Z\n";
  const std::string fyrBefore = ReadFile(std::string(KVO_GAME_DIR) + "/fyr.conf");
  MenuRun same = RunMenu(again, keys, 150);
  ASSERT_TRUE(same.ran);
  EXPECT_FALSE(InMenu(same.trace[140]));
  EXPECT_EQ(ReadFile(same.game + "/fyr.conf"), fyrBefore);
  EXPECT_EQ(ReadFile(same.game + "/kvo.log").find("fyr.conf saved"), std::string::npos);
}

// Controls: player 1's left given J, player 2's left. Button 1 swaps the two
// keys, button 2 keeps both as they were.
TEST(ServiceMenu, AKeyTakenAlreadyIsSwappedOrRefused) {
  const std::string kvoBefore = ReadFile(std::string(KVO_GAME_DIR) + "/kvo.conf");
  // Controls; row 0 (left) of player 1: choose, let go, press J.
  const std::string start = "10 DOWN\n20 Z\n30 Z\n40-42 J\n";
  const std::string leave = "70 X\n80 UP\n100 Z\n";
  {
    TempDir dir;
    MenuRun run = RunMenu(dir, start + "55 Z\n" + leave, 130);
    ASSERT_TRUE(run.ran);
    EXPECT_NE(run.trace[45].find("\"message\":\"J IS P2 left."), std::string::npos) << run.trace[45];
    EXPECT_NE(run.trace[60].find("\"message\":\"SWAPPED\""), std::string::npos) << run.trace[60];
    EXPECT_FALSE(InMenu(run.trace[120]));
    std::string expected = WithLine(kvoBefore, "key 1 left Left", "key 1 left J");
    expected = WithLine(expected, "key 2 left J", "key 2 left Left");
    EXPECT_EQ(ReadFile(run.game + "/kvo.conf"), expected);
  }
  {
    TempDir dir;
    MenuRun run = RunMenu(dir, start + "55 X\n" + leave, 130);
    ASSERT_TRUE(run.ran);
    EXPECT_NE(run.trace[60].find("\"message\":\"NOT CHANGED\""), std::string::npos) << run.trace[60];
    EXPECT_EQ(ReadFile(run.game + "/kvo.conf"), kvoBefore);
  }
}

// A new key that nobody has: taken at once, saved as a key line, and the next
// start plays with it.
TEST(ServiceMenu, ARemappedKeyIsSavedAndPlaysInTheNextStart) {
  TempDir dir;
  // Controls; down to button 1 (row 4); choose; press Q; back; leave with
  // start (Z is nobody's button 1 any more).
  const std::string keys = "10 DOWN\n20 Z\n" + Downs(30, 4) + "50 Z\n60-62 Q\n70 X\n80 UP\n100 RETURN\n";
  MenuRun run = RunMenu(dir, keys, 130);
  ASSERT_TRUE(run.ran);
  const std::string saved = ReadFile(run.game + "/kvo.conf");
  EXPECT_NE(saved.find("\nkey 1 button 1 Q\n"), std::string::npos);
  EXPECT_EQ(saved.find("key 1 button 1 Z"), std::string::npos);
  // The next start in that folder: Q is player 1's button 1.
  const std::string script = (dir.Path() / "q.txt").string();
  dir.Write("q.txt", "20 Q\n");
  const std::string trace = (dir.Path() / "t2.jsonl").string();
  ASSERT_EQ(std::system((std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + run.game +
                         " --frames 30 --fight GEN:cpu-GEN --input " + script + " --trace " + trace +
                         " > /dev/null 2>&1")
                            .c_str()),
            0);
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 20u);
  const std::string& frame20 = lines[19];
  const size_t p1 = frame20.find("\"player1\":{");
  EXPECT_EQ(frame20.compare(frame20.find("\"button\":[", p1), 12, "\"button\":[1,"), 0) << frame20;
}

TEST(ServiceMenu, AReadOnlySettingsFileIsKeptAndTheReasonShown) {
  TempDir dir;
  const std::string fyrBefore = ReadFile(std::string(KVO_GAME_DIR) + "/fyr.conf");
  // Blood off, back, exit: refused; exit again leaves unsaved.
  std::string keys = "10 Z\n" + Downs(20, 13) + "80 LEFT\n90 X\n100 UP\n120 Z\n140 Z\n";
  MenuRun run = RunMenu(dir, keys, 170, [](const std::string& game) {
    ::chmod((game + "/fyr.conf").c_str(), 0444);
  });
  ASSERT_TRUE(run.ran);
  EXPECT_TRUE(InMenu(run.trace[130]));
  EXPECT_NE(run.trace[130].find("\"message\":\"fyr.conf NOT SAVED. Permission denied. EXIT AGAIN TO LEAVE\""),
            std::string::npos)
      << run.trace[130];
  EXPECT_FALSE(InMenu(run.trace[150]));
  EXPECT_EQ(ReadFile(run.game + "/fyr.conf"), fyrBefore);
  EXPECT_NE(ReadFile(run.game + "/kvo.log").find("fyr.conf could not be saved (Permission denied); the old file is kept"),
            std::string::npos);
}

// F2 opens the menu from the attract sequence only; in a game it does nothing.
TEST(ServiceMenu, F2OpensTheMenuFromTheAttractSequenceOnly) {
  std::vector<std::string> trace;
  ASSERT_TRUE(RunProgram("--frames 60", "10 F2\n30 F2\n", trace));
  EXPECT_FALSE(InMenu(trace[5]));
  EXPECT_TRUE(InMenu(trace[15]));
  EXPECT_FALSE(InMenu(trace[35]));  // F2 on the main page leaves
  ASSERT_TRUE(RunProgram("--frames 60 --fight GEN:GEN", "10 F2\n", trace));
  EXPECT_FALSE(InMenu(trace[15]));
}

// Sound test (the fourth entry): the third sample played on button 1, the
// second track on the next row, the volume turned down there; leaving the
// page stops the track, leaving the menu saves the volume.
TEST(ServiceMenu, TheSoundTestPlaysEverySampleAndTrackByName) {
  TempDir dir;
  const std::string kvoBefore = ReadFile(std::string(KVO_GAME_DIR) + "/kvo.conf");
  const std::string keys = "10 DOWN\n14 DOWN\n18 DOWN\n22 Z\n30 RIGHT\n34 RIGHT\n40 Z\n" // smack3.wav
                           "50 DOWN\n54 LEFT\n60 Z\n"                                   // the last track (wraps round)
                           "70 DOWN\n74 LEFT\n80 X\n90 UP\n100 Z\n";
  MenuRun run = RunMenu(dir, keys, 130);
  ASSERT_TRUE(run.ran);
  auto events = [&](int from, int to) {
    std::string all;
    for (int f = from; f <= to; ++f) all += run.trace[f - 1].substr(run.trace[f - 1].find("\"events\":"));
    return all;
  };
  EXPECT_NE(run.trace[44].find("\"message\":\"PLAYING smack3.wav\""), std::string::npos);
  EXPECT_NE(events(40, 40).find("{\"sound\":\"smack3.wav\"}"), std::string::npos) << events(40, 40);
  BuildRosterTables();  // the stages' tracks join the list, as at the cabinet's start
  const std::string lastTrack(GameTrackName(GameTrackCount() - 1));
  EXPECT_NE(events(60, 60).find("{\"music\":\"" + lastTrack + "\",\"loop\":1}"), std::string::npos) << events(60, 60);
  EXPECT_NE(run.trace[76].find("\"musicVolume\":75"), std::string::npos);
  EXPECT_NE(events(80, 80).find("{\"stopMusic\":1}"), std::string::npos) << events(80, 80);
  EXPECT_FALSE(InMenu(run.trace[110]));
  EXPECT_EQ(ReadFile(run.game + "/kvo.conf"), WithLine(kvoBefore, "music volume 80", "music volume 75"));
}

// Pad buttons: the third column of CONTROLS is player 1's pad; button 1 on
// a button's row gives it the next pad button and the control that had that
// one takes the old; saved as pad lines.
TEST(ServiceMenu, APadButtonIsGivenWithASwapAndSavedAsPadLines) {
  TempDir dir;
  const std::string kvoBefore = ReadFile(std::string(KVO_GAME_DIR) + "/kvo.conf");
  // Controls; row 4 (button 1, pad x); right to the pad column; two presses:
  // y (button 2 takes x), then leftshoulder (button 6 takes y).
  const std::string keys = "10 DOWN\n20 Z\n" + Downs(30, 4) + "50 RIGHT\n60 Z\n70 Z\n80 X\n90 UP\n100 Z\n";
  MenuRun run = RunMenu(dir, keys, 130);
  ASSERT_TRUE(run.ran);
  EXPECT_NE(run.trace[64].find("\"message\":\"P1 button 1 IS PAD y. button 2 IS PAD x\""), std::string::npos);
  EXPECT_FALSE(InMenu(run.trace[120]));
  std::string expected = WithLine(kvoBefore, "pad 1 button 1 x", "pad 1 button 1 leftshoulder");
  expected = WithLine(expected, "pad 1 button 2 y", "pad 1 button 2 x");
  expected = WithLine(expected, "pad 1 button 6 leftshoulder", "pad 1 button 6 y");
  EXPECT_EQ(ReadFile(run.game + "/kvo.conf"), expected);
}

// The menu and the start-up readers share the rules of every value: the
// default the menu shows is what a start-up without the line runs with, the
// line the menu writes at either end of its range reads back as that value,
// and a step never leaves what a line may give.
TEST(ServiceSettingRules, TheMenuAndTheReadersAgreeOnEveryValue) {
  for (int i = 0; i < kServiceSettingCount; ++i) {
    const ServiceSetting& s = ServiceSettingAt(i);
    const SettingRule rule = ServiceSettingRule(i);
    ASSERT_TRUE(rule.whole || rule.real) << s.label;
    const char* file = s.file == 0 ? "kvo.conf" : "fyr.conf";
    auto startWith = [&](const std::string& text) {
      TempDir dir;
      OpenHeadless();
      dir.Write(file, text);
      SetEngineDefaults();
      SetGameDefaults();
      LoadGameConfig("fyr.conf");
      const double value = CurrentSettingValue(i);
      CloseHeadless();
      return value;
    };
    EXPECT_EQ(startWith("# nothing\n"), rule.fallback) << s.label;
    const double low = std::max(rule.tuneLowest, rule.lowest), high = std::min(rule.tuneHighest, rule.highest);
    EXPECT_LT(low, high) << s.label;
    EXPECT_EQ(SteppedSettingValue(i, low, -1), low) << s.label;
    EXPECT_EQ(SteppedSettingValue(i, high, 1), high) << s.label;
    for (double v : {low, high, SteppedSettingValue(i, low, 1)})
      EXPECT_EQ(startWith(SettingLineText(i, v) + "\n"), v) << s.label << " " << SettingLineText(i, v);
  }
}

// Setting lines: the last line of a key is the one replaced, line ends and
// comments stay, a missing line is added with the file's own line end.
TEST(ServiceSettingLines, ReplaceTheLastLineOrAddOne) {
  const ServiceSetting& volume = ServiceSettingAt(0);
  std::string text = "# music volume 5 is a comment\r\nmusic volume 10\r\nMUSIC VOLUME 20\r\ndraw fps 0\r\n";
  SetSettingLine(text, volume, "music volume 30");
  EXPECT_EQ(text, "# music volume 5 is a comment\r\nmusic volume 10\r\nmusic volume 30\r\ndraw fps 0\r\n");
  std::string none = "draw fps 0";
  SetSettingLine(none, volume, "music volume 30");
  EXPECT_EQ(none, "draw fps 0\nmusic volume 30\n");
  const ServiceSetting& blood = ServiceSettingAt(13);
  std::string fyr = "blood on\nblood amount 500\n";
  SetSettingLine(fyr, blood, "blood off");
  EXPECT_EQ(fyr, "blood off\nblood amount 500\n");
}

} // namespace
