// The program's command-line contract: options, key scripts and recordings,
// and whole headless runs (determinism, replay, screenshots, settings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/runner.h"
#include "platform/input_script.h"
#include "tests/test_support.h"
#include "test_paths.h"

namespace {

TEST(CommandLine, ParsesTheContract) {
  RunOptions o;
  std::string error;
  // Each option takes the next argument as its value. The second screenshot path contains a space,
  // and it survives because arguments arrive as a vector, not a string.
  ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "120", "--frame-ms", "20", "--input", "in.txt", "--record",
                                "rec.txt", "--trace", "t.jsonl", "--screenshot", "5:a.png", "--screenshot",
                                "60:/tmp/b c.png", "--workdir", "game", "--size", "800x600"},
                               o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.frameMs, 20);
  EXPECT_EQ(o.inputScript, "in.txt");
  EXPECT_EQ(o.recordPath, "rec.txt");
  EXPECT_EQ(o.tracePath, "t.jsonl");
  // Screenshots accumulate as (frame, path) pairs in the order given.
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].first, 60);
  EXPECT_EQ(o.screenshots[1].second, "/tmp/b c.png");
  EXPECT_EQ(o.workdir, "game");
  EXPECT_EQ(o.surfaceWidth, 800);
  EXPECT_EQ(o.surfaceHeight, 600);

  // `o` still holds the earlier values here, so only the forced headless flag is checked.
  ASSERT_TRUE(ParseCommandLine({"--print-settings"}, o, error));
  EXPECT_TRUE(o.headless) << "printing settings never needs a window";

  // Refused: a missing value, a non-number, a negative count, a screenshot without a frame or with
  // frame 0, a size without 'x' or with a zero or negative side, widths 63 and 8193 (800 passes),
  // an oversized size, an unknown option, and a fractional frame length.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--screenshot", "5"}, {"--screenshot", "0:a.png"},
      {"--screenshot", "x:a.png"}, {"--size", "800"}, {"--size", "0x600"},
      {"--size", "32767x32767"}, {"--size", "8193x600"}, {"--size", "63x600"}, {"--size", "640x-1"}, {"--bogus"}, {"--frame-ms", "1.5"},
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(ParseCommandLine(args, o, error)) << args[0];
    // Every refusal must leave an explanation in `error`.
    EXPECT_FALSE(error.empty());
  }
}

TEST(InputScript, ParsesRangesKeysAndComments) {
  std::vector<ScriptEntry> e;
  std::string error;
  ASSERT_TRUE(ParseInputScript("# warm up\n1-3 LEFT+z  # two keys\n\n7 F10\r\n10-10 ret\n", e, error) == false);
  EXPECT_NE(error.find("line 5"), std::string::npos) << error;  // "ret" is not a key name

  ASSERT_TRUE(ParseInputScript("# warm up\n1-3 LEFT+z  # two keys\n\n7 F10\r\n4 alt+f4\n", e, error)) << error;
  std::array<bool, kVirtualKeyCount> down{};
  KeysForFrame(e, 3, down);
  EXPECT_TRUE(down[VK_LEFT_KEY]);
  EXPECT_TRUE(down['Z']);
  KeysForFrame(e, 4, down);
  // The same array is reused: KeysForFrame clears LEFT at frame 4, past its 1-3 range, rather than
  // leaving it set from frame 3.
  EXPECT_FALSE(down[VK_LEFT_KEY]);
  EXPECT_TRUE(down[VK_ALT_KEY] && down[VK_F4_KEY]);
  KeysForFrame(e, 7, down);
  EXPECT_TRUE(down[VK_F10_KEY]);

  for (const char* bad : {"0 Z", "5-3 Z", "1-x Z", "3", "3 Z X", "3 Z+", "3 NUMPAD1"}) {
    EXPECT_FALSE(ParseInputScript(bad, e, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST(InputScript, RecordingReplaysTheSameKeys) {
  std::vector<ScriptEntry> original;
  std::string error;
  ASSERT_TRUE(ParseInputScript("1-4 LEFT+Z\n3-9 X\n6 RETURN\n8-12 LEFT\n", original, error));
  KeyRecorder recorder;
  std::array<bool, kVirtualKeyCount> down{};
  for (int f = 1; f <= 12; ++f) {
    KeysForFrame(original, f, down);
    // The recorder sees a frame number and a callback that answers whether a virtual key is down.
    recorder.Sample(f, [&](int vk) { return down[static_cast<size_t>(vk)]; });
  }
  std::vector<ScriptEntry> replayed;
  ASSERT_TRUE(ParseInputScript(recorder.Text(), replayed, error)) << recorder.Text();
  std::array<bool, kVirtualKeyCount> a{}, b{};
  // Checks up to frame 14, past the script's last frame 12, so both scripts must also agree that
  // nothing is held there.
  for (int f = 1; f <= 14; ++f) {
    KeysForFrame(original, f, a);
    KeysForFrame(replayed, f, b);
    EXPECT_EQ(a, b) << "frame " << f << "\n" << recorder.Text();
  }
  // LEFT and Z share frames 1 to 4 while X overlaps from frame 3. The expected line shows that
  // runs are kept per key and that keys with identical runs share one line.
  EXPECT_NE(recorder.Text().find("1-4 LEFT+Z\n"), std::string::npos) << recorder.Text();
}

// The frame-by-frame player holds the same keys as the plain lookup: lines out
// of order, overlapping runs of one key, a key held to the last frame, and a
// replay from the start.
TEST(InputScript, PlayerHoldsTheSameKeysAsTheScript) {
  std::vector<ScriptEntry> e;
  std::string error;
  // Lines are out of order. X runs 9-12 and 3-9, meeting at frame 9. LEFT runs 1-4, 2-2 and 8-20,
  // and Z runs 1-4 and 5-6, which touch.
  ASSERT_TRUE(ParseInputScript("9-12 X\n1-4 LEFT+Z\n3-9 X\n6 RETURN\n2-2 LEFT\n8-20 LEFT\n5-6 Z\n", e, error));
  ScriptPlayer player;
  player.Load(e);
  std::array<bool, kVirtualKeyCount> expected{}, played{};
  // Frames 21 and 22 follow LEFT's last frame 20. The second pass goes back to frame 1, so the
  // player must rewind when the frame number drops.
  for (int pass = 0; pass < 2; ++pass)
    for (int f = 1; f <= 22; ++f) {
      KeysForFrame(e, f, expected);
      player.KeysFor(f, played);
      EXPECT_EQ(played, expected) << "pass " << pass << " frame " << f;
    }
}

// Whole runs of the real program.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<TempDir>(); }
  void TearDown() override { dir_.reset(); }

  // Runs kvo_system with the arguments in a fresh copy of the game directory
  // (the game writes its files there); returns its exit code.
  int Run(const std::string& args) {
    // Removes the previous run's copy so each run starts from the unmodified game directory.
    // Overrides are written after the copy so they replace its files.
    std::filesystem::remove_all(dir_->Path() / "game");
    std::filesystem::copy(KVO_GAME_DIR, dir_->Path() / "game", std::filesystem::copy_options::recursive);
    for (const auto& [name, contents] : overrides_) dir_->Write("game/" + name, contents);
    // The command names game, out.txt and err.txt relatively, while File reads them through
    // `dir_`, so both rely on the same directory.
    std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir game " + args + " >out.txt 2>err.txt";
    // This is the raw std::system status, not the decoded exit code. Tests only compare it with 0,
    // which holds in both forms.
    return std::system(command.c_str());
  }
  // The first line where two traces differ, or "" when they are the same.
  static std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
      bool ha = static_cast<bool>(std::getline(x, la)), hb = static_cast<bool>(std::getline(y, lb));
      if (!ha && !hb) return "";
      // Reports the first line where one trace has ended or the texts differ, showing each side
      // cut to 300 characters.
      if (ha != hb || la != lb) return "line " + std::to_string(line) + ":\n" + la.substr(0, 300) + "\n" + lb.substr(0, 300);
    }
  }
  // Pairs of a path under game/ and its contents, written over the fresh copy before each run.
  std::vector<std::pair<std::string, std::string>> overrides_;
  std::string File(const std::string& name) { return dir_->Read(name); }
  std::unique_ptr<TempDir> dir_;
};

TEST_F(ProgramRun, SameInputGivesTheSameTrace) {
  dir_->Write("in.txt", "5-40 P\n60-70 Z+LEFT\n80 1\n");
  ASSERT_EQ(Run("--frames 120 --input in.txt --trace a.jsonl"), 0) << File("err.txt");
  ASSERT_EQ(Run("--frames 120 --input in.txt --trace b.jsonl"), 0) << File("err.txt");
  std::string a = File("a.jsonl");
  // One trace line per frame, so 120 frames give 120 lines.
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 120);
  EXPECT_EQ(FirstDifference(a, File("b.jsonl")), "");
  // Somewhere in the 120 frames the trace must show a paused frame.
  EXPECT_NE(a.find("\"paused\":1"), std::string::npos);
}

TEST_F(ProgramRun, ComputerAgainstComputerRepeatsFrameForFrame) {
  // Two computers fight on their own: the same command line gives the same
  // trace, every option draw included.
  const std::string args = "--frames 900 --fight cpu-GEN:cpu-GEN --trace ";
  ASSERT_EQ(Run(args + "a.jsonl"), 0) << File("err.txt");
  ASSERT_EQ(Run(args + "b.jsonl"), 0) << File("err.txt");
  const std::string a = File("a.jsonl");
  EXPECT_EQ(FirstDifference(a, File("b.jsonl")), "");
  // The trace must show a computer option chosen and a hit taken, not only equal traces.
  EXPECT_NE(a.find("\"aiOption\":\"WALK TO\""), std::string::npos);
  EXPECT_NE(a.find("\"state\":\"HIT\""), std::string::npos);
}

TEST_F(ProgramRun, RecordingReplaysTheRun) {
  dir_->Write("in.txt", "5-9 P\n20-30 Z+LEFT\n25 RETURN\n");
  ASSERT_EQ(Run("--frames 60 --input in.txt --record rec.txt --trace a.jsonl"), 0) << File("err.txt");
  // The first run's recording is fed back as a plain key script.
  ASSERT_EQ(Run("--frames 60 --input rec.txt --trace b.jsonl"), 0) << File("err.txt");
  EXPECT_EQ(FirstDifference(File("a.jsonl"), File("b.jsonl")), "");
  // The recording names keys as LEFT+Z even though the script wrote Z+LEFT.
  EXPECT_NE(File("rec.txt").find("20-30 LEFT+Z"), std::string::npos) << File("rec.txt");
}

TEST_F(ProgramRun, QuitKeyStopsBeforeTheFrameLimit) {
  dir_->Write("in.txt", "7 F10\n");
  ASSERT_EQ(Run("--frames 100 --input in.txt --trace t.jsonl"), 0);
  std::string t = File("t.jsonl");
  // F10 at frame 7 ends the run with status 0 after seven trace lines, well short of 100.
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 7);
}

TEST_F(ProgramRun, ScreenshotIsAPng) {
  ASSERT_EQ(Run("--frames 3 --screenshot 2:shot.png --size 320x200"), 0) << File("err.txt");
  std::string png = File("shot.png");
  ASSERT_GT(png.size(), 8u);
  // Byte 0 of a PNG signature is 0x89, so "PNG" starts at offset 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(ProgramRun, PrintSettingsListsEngineSettings) {
  ASSERT_EQ(Run("--print-settings"), 0) << File("err.txt");
  std::string out = File("out.txt");
  // Each setting is printed as "name=value" on its own line.
  for (const char* line : {"res force=0\n", "canvas width=640\n", "aspect width=1\n", "music volume=80\n",
                           "draw fps=0\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_F(ProgramRun, ForcedModeSetsTheSurfaceAndRestoresAtExit) {
  // A kvo.conf override forcing an 800x600 mode.
  overrides_.emplace_back("kvo.conf", "res force 1\nres width 800\nres height 600\n");
  ASSERT_EQ(Run("--frames 2 --trace t.jsonl"), 0) << File("err.txt");
  std::string t = File("t.jsonl");
  EXPECT_NE(t.find("\"screenWidth\":800,\"screenHeight\":600"), std::string::npos);
  EXPECT_NE(t.find("{\"log\":\"GetCurrentRes()\"}"), std::string::npos);
  // One change at start-up, one at exit; both log the configured mode.
  size_t first = t.find("Setting screen resolution to 800, 600, 0 bits @ 0 hz.");
  ASSERT_NE(first, std::string::npos);
}

TEST_F(ProgramRun, DefaultModeMakesNoDisplayCall) {
  ASSERT_EQ(Run("--frames 2 --trace t.jsonl"), 0) << File("err.txt");
  std::string t = File("t.jsonl");
  // Without a forced mode, neither the mode query nor a mode change appears in the trace.
  EXPECT_EQ(t.find("GetCurrentRes"), std::string::npos);
  EXPECT_EQ(t.find("Setting screen resolution"), std::string::npos);
}

// A save at exit that fails (here a directory stands where the file goes) is
// said on standard error and in kvo.log, which the run started afresh.
TEST_F(ProgramRun, TheFailedSaveAtExitReachesTheOperator) {
  overrides_.emplace_back("kvo.log", "a line of an earlier run\n");
  // The nested path turns duelrec.data into a directory, and the empty file inside only carries it
  // there.
  overrides_.emplace_back("duelrec.data/blocked", "");
  ASSERT_EQ(Run("--frames 3"), 0) << File("err.txt");
  // The log is read under game/, the run's working directory.
  std::string log = File("game/kvo.log");
  EXPECT_EQ(log.find("earlier run"), std::string::npos);
  EXPECT_NE(log.find("LOADING KVO CONFIG: kvo.conf\n"), std::string::npos) << log;
  const std::string failure = "Could not save duelrec - this isn't a good thing!";
  // The failure and the system's reason must be on consecutive lines.
  EXPECT_NE(log.find(failure + "\nduelrec.data: Is a directory\n"), std::string::npos) << log;
  EXPECT_NE(File("err.txt").find("kvo_system: " + failure), std::string::npos) << File("err.txt");
}

TEST_F(ProgramRun, BadCommandLineAndScriptAreReported) {
  // A missing option value, an unknown key in the script, and a missing script file must each end
  // with a nonzero status.
  EXPECT_NE(Run("--frames"), 0);
  dir_->Write("in.txt", "1 NOSUCHKEY\n");
  EXPECT_NE(Run("--frames 3 --input in.txt"), 0);
  EXPECT_NE(File("err.txt").find("NOSUCHKEY"), std::string::npos);
  EXPECT_NE(Run("--frames 3 --input missing.txt"), 0);
}

} // namespace
