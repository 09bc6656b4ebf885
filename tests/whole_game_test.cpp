// Whole games through the real program: coin, start, select, fight the
// ladder with the developer keys, lose or win, enter a name, and back to the
// attract sequence with the name in the high-score file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/test_support.h"
#include "test_paths.h"

namespace {

// A key script for 50 ms frames: single-frame presses and held ranges.
class Script {
 public:
  Script& Press(int frame, const char* keys) {
    text_ += std::to_string(frame) + " " + keys + "\n";
    return *this;
  }
  Script& Hold(int from, int to, const char* keys) {
    text_ += std::to_string(from) + "-" + std::to_string(to) + " " + keys + "\n";
    return *this;
  }
  // `count` presses of the same keys, one every other frame from `frame`;
  // returns the frame after the last one.
  int Repeat(int frame, const char* keys, int count) {
    for (int i = 0; i < count; ++i) Press(frame + 2 * i, keys);
    return frame + 2 * count;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Side 1 types a name on the stick (up = next letter) and confirms each
// letter with D (button 6); the last confirm lands on the end mark.
// (Letters only, in the cycle A..Z, blank, "?".)
int TypeName(Script& s, int frame, const char* name) {
  char cursor = 'A';
  for (const char* p = name; *p; ++p) {
    const int up = (*p - cursor + 28) % 28;  // A..Z, a blank and "?"
    frame = s.Repeat(frame, "UP", up);
    frame = s.Repeat(frame, "D", 1);
    cursor = *p;
  }
  return s.Repeat(frame, "D", 1);
}

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<TempDir>(); }
  void TearDown() override { dir_.reset(); }

  // Runs kvo_system headless in a fresh copy of the game directory with
  // extra fyr.conf lines; returns its exit code.
  int Run(const std::string& conf, const Script& script, int frames, const std::string& extra = "") {
    std::filesystem::copy(KVO_GAME_DIR, dir_->Path() / "game", std::filesystem::copy_options::recursive);
    dir_->Write("game/fyr.conf", dir_->Read("game/fyr.conf") + "\n" + conf);
    dir_->Write("keys.txt", script.Text());
    const std::string command = std::string(KVO_SYSTEM_EXE) +
                                " --headless --debug --frame-ms 50 --workdir game --input keys.txt --trace t.jsonl"
                                " --frames " +
                                std::to_string(frames) + " " + extra + " >out.txt 2>err.txt";
    return std::system(command.c_str());
  }
  // Coin, start, cursor from DEVOZIRE down and right to GEN, confirm.
  static Script CoinStartAndPickGen() {
    Script s;
    s.Press(2, "1").Press(4, "RETURN");
    s.Press(50, "DOWN").Press(52, "RIGHT").Press(54, "RIGHT").Press(56, "Z");
    return s;
  }
  std::string Trace() { return dir_->Read("t.jsonl"); }
  std::string HighScores() { return dir_->Read("game/fyr.highscores"); }

  std::unique_ptr<TempDir> dir_;
};

TEST_F(WholeGame, LosingGoesThroughContinueAndNameEntryToGameOver) {
  Script s = CoinStartAndPickGen();
  // Round 1 won at once (a perfect round: 10000 points), rounds 2 and 3 lost.
  s.Hold(190, 195, "SHIFT+P").Hold(380, 385, "SHIFT+O").Hold(570, 575, "SHIFT+O");
  s.Repeat(740, "Z", 12);  // hurry the countdown down to 0
  TypeName(s, 800, "BOB");
  ASSERT_EQ(Run("max rounds to win 2\n", s, 1100, "--screenshot 745:continue.png"), 0) << dir_->Read("err.txt");
  const std::string trace = Trace();
  for (const char* seen : {"\"statusLine\":\"INSERT COIN 9\"", "\"statusLine\":\"INSERT COIN 0\"",
                           "\"statusLine\":\"NAME  BOB?\"", "\"statusLine\":\"GAME OVER\"", "{\"music\":\"vs.mp3\""})
    EXPECT_NE(trace.find(seen), std::string::npos) << seen;
  EXPECT_NE(HighScores().find("\"BOB\",10000,0,9\r\n"), std::string::npos) << HighScores();
  // Back in the attract sequence at the title.
  const std::string last = trace.substr(trace.rfind("{\"frame\""));
  EXPECT_NE(last.find("\"phase\":\"TITLE\""), std::string::npos);
  EXPECT_NE(last.find("\"attractMode\":1"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_->Path() / "continue.png"));
}

TEST_F(WholeGame, BeatingTheLadderShowsTheEndingAndTheCreditsThenTheHighScores) {
  // Every opponent of the ladder knocked out at once: how many there are
  // depends on the fighters built, so a first run finds the frame at which
  // the name entry of the ending opens, and a second one types the name.
  auto knockOuts = [](int until) {
    Script s = CoinStartAndPickGen();
    for (int f = 190; f < until; f += 40) s.Hold(f, f + 5, "SHIFT+P");
    return s;
  };
  ASSERT_EQ(Run("max rounds to win 1\nhuman handicap 9\n", knockOuts(9000), 9000), 0) << dir_->Read("err.txt");
  std::string trace = Trace();
  const size_t entry = trace.find("\"entryMode\":2");
  ASSERT_NE(entry, std::string::npos) << "the ending never asked for a name";
  const size_t line = trace.rfind("{\"frame\":", entry);
  const int entryFrame = std::stoi(trace.substr(line + 9, 8));
  std::filesystem::remove_all(dir_->Path() / "game");

  Script s = knockOuts(entryFrame - 10);
  TypeName(s, entryFrame + 2, "WIN");
  ASSERT_EQ(Run("max rounds to win 1\nhuman handicap 9\n", s, entryFrame + 1950), 0) << dir_->Read("err.txt");
  trace = Trace();
  for (const char* seen : {"{\"music\":\"end.mp3\"", "\"phase\":\"PART1\"", "\"storyText\":\"       THE DRAGON PALM",
                           "\"phase\":\"CREDIT1\"", "\"phase\":\"CREDIT7\"", "\"phase\":\"HIGHSCORES\""})
    EXPECT_NE(trace.find(seen), std::string::npos) << seen;
  EXPECT_NE(HighScores().find("\"WIN\","), std::string::npos) << HighScores();
  EXPECT_NE(HighScores().find(",9\r\n"), std::string::npos) << HighScores();
}

} // namespace
