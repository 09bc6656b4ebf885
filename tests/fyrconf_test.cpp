// The game settings file fyr.conf and the settings listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/trace.h"
#include "game/settings.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in its own directory under /tmp holding the trace and the settings file. The
// settings go back to their defaults at both ends, so one test's values never reach the next.
class FyrConfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvo_fyrconf_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::string error;
    // Load reads its events from this trace, so no test can run without it.
    ASSERT_TRUE(TraceOpen((dir_ / "trace.jsonl").string(), error)) << error;
    SetGameDefaults();
  }
  void TearDown() override {
    TraceClose();
    SetGameDefaults();
    fs::remove_all(dir_);
  }
  // Loads the text as a settings file; returns the events it produced.
  std::string Load(const std::string& text) {
    std::string path = (dir_ / "fyr.conf").string();
    std::ofstream(path, std::ios::binary) << text;
    // A frame is written before loading so the frame built next holds what this load produced. It
    // is written once more after building, so the next Load starts the same way.
    TraceWriteFrame(1, 0);
    LoadGameConfig(path);
    std::string frame = TraceBuildFrame(1, 0);
    TraceWriteFrame(1, 0);
    // Only the text from the events key on is returned, so counts of messageBox look at the events
    // and not the rest of the frame.
    return frame.substr(frame.find("\"events\":"));
  }
  fs::path dir_;
};

// The setting is read through a function so its value is taken after the load. It is a double so
// whole and fractional fields compare alike.
struct LineCase {
  const char* text;                 // the file
  std::function<double()> setting;  // the setting it should change
  double expected;
};

TEST_F(FyrConfTest, LinesSetTheirSettings) {
  // Blood amount 900 and 40000 both end at 500 while 120 is kept. Demo shadow 1 gives a pick range
  // of 12, and a later demo shadow 0 gives 11. A key with extra letters, as in difficultyx, is
  // skipped, so difficulty keeps its default 4.
  const LineCase cases[] = {
      {"MAX GAME TIMER 60\n", [] { return fyr.maxGameTimer; }, 60},  // key in capitals
      {"max game timer 0\n", [] { return fyr.maxGameTimer; }, 0},    // no round timer
      {"com handicap 1.5\n", [] { return fyr.comHandicap; }, 1.5},   // decimal keeps the fraction
      {"max rounds to win 2.9\n", [] { return fyr.maxRoundsToWin; }, 2},  // whole rounds down
      {"difficulty -1.5\n", [] { return fyr.difficulty; }, -2},           // down means toward minus infinity
      {"max time unit length 1500.7\n", [] { return fyr.maxTimeUnitLength; }, 1500},
      {"camera wall limit 99999.9\n", [] { return fyr.cameraWallLimit; }, 99999},
      {"escape level   .5x\n", [] { return fyr.escapeLevel; }, 0.5},     // reading stops at the x
      {"human handicap 2 5\n", [] { return fyr.humanHandicap; }, 2},      // ... and at a blank
      {"com add handicap lots\n", [] { return fyr.comAddHandicap; }, 0},  // no number gives 0, no error
      {"sanopek boss speed 1e1\n", [] { return fyr.sanopekBossSpeed; }, 10},
      {"blood amount 900\n", [] { return fyr.bloodAmount; }, 500},
      {"blood amount 40000\n", [] { return fyr.bloodAmount; }, 500},
      {"blood amount 120\n", [] { return fyr.bloodAmount; }, 120},
      {"blood off\n", [] { return fyr.bloodOn; }, 0},
      {"blood off\nBlood On\n", [] { return fyr.bloodOn; }, 1},
      {"blood off\nblood on \n", [] { return fyr.bloodOn; }, 0},  // a trailing blank is another line
      {"air damage off\r\n", [] { return fyr.airDamageOn; }, 0},  // CR LF line ends
      {"use true speed\n", [] { return fyr.useTrueSpeed; }, 1},
      {"use true speed please\n", [] { return fyr.useTrueSpeed; }, 0},
      {"demo shadow 1\n", [] { return fyr.demoPickRange; }, 12},
      {"Demo Shadow 1 (all twelve)\n", [] { return fyr.demoPickRange; }, 12},  // 13 characters decide
      {"demo shadow 1\ndemo shadow 0\n", [] { return fyr.demoPickRange; }, 11},
      {"credit 3\r\n", [] { return fyr.credit; }, 3},
      {"free play 1", [] { return fyr.freePlay; }, 1},  // last line without an ending
      {"stats demo mode 1\nstats demo fps 25\n", [] { return fyr.statsDemoFps; }, 25},
      {"demo music 0\n", [] { return fyr.demoMusic; }, 0},
      {"difficultyx 9\n", [] { return fyr.difficulty; }, 4},  // not the key: ignored
  };
  for (const LineCase& c : cases) {
    // Each case starts from the defaults, since some expected values, such as 4 for the skipped
    // difficultyx line, are defaults.
    SetGameDefaults();
    std::string events = Load(c.text);
    EXPECT_EQ(c.setting(), c.expected) << c.text;
    // No message box means the line was accepted, even where no number could be read and the
    // setting became 0.
    EXPECT_EQ(Count(events, "messageBox"), 0) << c.text << events;
  }
}

TEST_F(FyrConfTest, ABadLineStopsTheReadingAndKeepsWhatCameBefore) {
  // Reading stops at credit x. The three settings before it keep their new values, and the comment
  // line between them raises no error. Credit keeps its default 0, and max rounds to win keeps 2
  // rather than the 3 on the line after.
  std::string events = Load(
      "difficulty 7\n"
      "max game timer 60\n"
      "# a comment\n"
      "com handicap 1.25\n"
      "credit x\n"
      "max rounds to win 3\n");
  EXPECT_EQ(fyr.difficulty, 7);
  EXPECT_EQ(fyr.maxGameTimer, 60);
  EXPECT_EQ(fyr.comHandicap, 1.25);
  EXPECT_EQ(fyr.credit, 0);
  EXPECT_EQ(fyr.maxRoundsToWin, 2) << "lines after the bad one are not read";
  EXPECT_EQ(Count(events, "{\"messageBox\":\"GAME ROM Config Error: credit x\",\"caption\":\"KVO Hyperdeck\"}"), 1)
      << events;
  EXPECT_EQ(Count(events, "{\"log\":\"ERROR with GAME ROM command: credit x\"}"), 1);
}

TEST_F(FyrConfTest, ValuesThatAreNotWholeNumbersAreBadLines) {
  // Each of these lines raises one error box and changes nothing. Keys differ in strictness: blood
  // amount lots is refused while com add handicap lots reads as 0, and max game timer 99999 is
  // refused while camera wall limit takes 99999.9.
  for (const char* line : {"credit \n", "difficulty 3 # hard\n", "max game timer 99999\n", "recover time fast\n",
                           "blood amount lots\n"}) {
    SetGameDefaults();
    std::string events = Load(line);
    EXPECT_EQ(Count(events, "messageBox"), 1) << line;
    // The listing after the refused line is compared with the listing of freshly set defaults.
    EXPECT_EQ(GameSettingsText(), (SetGameDefaults(), GameSettingsText())) << line;
  }
}

TEST_F(FyrConfTest, AMissingFileIsReportedAndDefaultsStay) {
  // Setting 9 first shows that the defaults are restored before the load, so the 4 checked at the
  // end is a default the failed load left alone.
  fyr.difficulty = 9;
  SetGameDefaults();
  TraceWriteFrame(1, 0);
  LoadGameConfig((dir_ / "nothere.conf").string());
  std::string frame = TraceBuildFrame(1, 0);
  EXPECT_EQ(Count(frame, "\"messageBox\":\"GAME ROM Config Error: "), 1) << frame;
  EXPECT_EQ(Count(frame, "\"caption\":\"KVO Hyperdeck\""), 1);
  EXPECT_EQ(fyr.difficulty, 4);
}

// Loading the shipped fyr.conf over the defaults must leave the listing unchanged, so every value
// the file sets equals its default. Each key must also appear after a hash and a blank.
TEST_F(FyrConfTest, ShippedFileLoadsCleanlyWithTheDefaults) {
  std::ifstream in(fs::path(KVO_SOURCE_DIR) / "content" / "fyr.conf", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  std::string defaults = GameSettingsText();
  std::string events = Load(text);
  EXPECT_EQ(Count(events, "messageBox"), 0) << events;
  EXPECT_EQ(GameSettingsText(), defaults);
  // Every setting is documented in the file.
  for (const char* key : {"difficulty ", "max game timer ", "max time unit length ", "max rounds to win ",
                          "credit ", "draw true stage ", "draw whammys ", "duelrec ", "camera wall limit ",
                          "player distance ", "player start distance ", "demo music ", "balance stun ",
                          "balance grab ", "recover time ", "com handicap ", "human handicap ",
                          "com add handicap ", "escape level ", "demo shadow 0", "demo shadow 1",
                          "max air hits ", "max numb time ", "sanopek boss speed ", "blood on", "blood off",
                          "air damage on", "air damage off", "blood amount ", "use true speed", "free play ",
                          "stats demo mode ", "stats demo fps "})
    EXPECT_NE(text.find(std::string("# ") + key), std::string::npos) << key;
}

TEST_F(FyrConfTest, SettingsListingNamesEveryValueAndTheFlags) {
  Load("com handicap 1.5\nblood off\nuse true speed\ndemo shadow 1\nmax time unit length 800\n");
  std::string text = GameSettingsText();
  for (const char* line : {"difficulty=4\n", "com handicap=1.5\n", "escape level=0.44\n", "blood=0\n",
                           "air damage=1\n", "use true speed=1\n", "demo pick range=12\n",
                           "max time unit length=800\n", "blood amount=500\n", "stats demo fps=50\n"})
    EXPECT_EQ(Count(text, line), 1) << line << text;
  EXPECT_EQ(Count(text, "\n"), 30) << text;
}

TEST(FyrConfProgram, PrintSettingsListsTheGameSettings) {
  TempDir dir;  // the start-up writes its log
  // Runs the built program on a copy of the game in the temporary directory. 2>&1 merges error
  // output, so a config error printed there is caught too.
  std::string command = std::string(KVO_SYSTEM_EXE) + " --print-settings --workdir " + CopyOfGame(dir) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(Count(output, "Config Error"), 0) << output;
  // The leading newline makes each match start at the beginning of a line, so difficulty=4 is not
  // found inside a longer key.
  for (const char* line : {"\ndifficulty=4\n", "\nmax game timer=99\n", "\nblood=1\n", "\nair damage=1\n",
                           "\nuse true speed=0\n", "\ndemo pick range=11\n", "\nstats demo fps=50\n"})
    EXPECT_EQ(Count(output, line), 1) << line << output;
}

} // namespace
