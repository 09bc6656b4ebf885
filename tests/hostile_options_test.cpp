// The program run as an operator or an attacker might run it: options that
// name the wrong kind of file, files without end, outputs that cannot be
// written, two games in one folder, a stop by signal. Every case ends with a
// clear one-line reason and the stated status; nothing aborts, nothing hangs,
// nothing is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/test_support.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status; 128 + n when ended by signal n; 124 when it took too long
  std::string err;
};

// Runs kvo_system headless in the game folder with these options, for at most
// 60 s.
Outcome RunIn(const TempDir& dir, const std::string& game, const std::string& options) {
  const std::string err = (dir.Path() / "err.txt").string();
  const std::string command = "timeout 60 " + std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + game + " " +
                              options + " > /dev/null 2> " + err;
  int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  o.err = ReadFile(err);
  return o;
}

int Lines(const std::string& text) { return Count(text, "\n"); }

class HostileOptions : public ::testing::Test {
 protected:
  void SetUp() override { game_ = CopyOfGame(dir_); }
  std::string At(const std::string& name) const { return (dir_.Path() / name).string(); }
  TempDir dir_;
  std::string game_;
};

// --input naming what is no key script, or a script past the limits: refused
// at once with status 2 and one line that names the file (and the line).
TEST_F(HostileOptions, KeyScriptsThatCannotBePlayedAreRefusedWithTheReason) {
  fs::create_directories(At("folder"));
  dir_.Write("long-line.keys", "1 A\n2 " + std::string(5000, 'B') + "\n");
  dir_.Write("one-huge-line.keys", std::string(50 << 20, 'x'));
  dir_.Write("too-many-frames.keys", "1-5 LEFT\n7-10000001 Z\n");
  dir_.Write("big.keys", "");
  fs::resize_file(At("big.keys"), (64LL << 20) + 1);  // sparse: takes no room
  ASSERT_EQ(mkfifo(At("pipe.keys").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {At("folder"), "input script '" + At("folder") + "' is a directory, not a key script"},
      {"/dev/zero", "input script '/dev/zero' is a device, not a key script"},
      {At("pipe.keys"), "input script '" + At("pipe.keys") + "' is a pipe, not a key script"},
      {At("none.keys"), "input script '" + At("none.keys") + "' cannot be read: No such file or directory"},
      {At("long-line.keys"),
       "input script '" + At("long-line.keys") + "' line 2: longer than the 4096 bytes a line may have"},
      {At("one-huge-line.keys"),
       "input script '" + At("one-huge-line.keys") + "' line 1: longer than the 4096 bytes a line may have"},
      {At("too-many-frames.keys"), "input script '" + At("too-many-frames.keys") +
                                       "' line 2: frame 10000001 is past the last frame a script may name (10000000)"},
      {At("big.keys"), "input script '" + At("big.keys") + "' is 67108865 bytes, more than the 67108864"},
  };
  for (const Case& c : cases) {
    Outcome o = RunIn(dir_, game_, "--frames 3 --input " + c.path);
    EXPECT_EQ(o.status, 2) << c.path << ": " << o.err;
    EXPECT_EQ(o.err.rfind("kvo_system: " + c.reason, 0), 0u) << c.path << ": " << o.err;
    EXPECT_EQ(Lines(o.err), 1) << c.path << ": " << o.err;
  }
  EXPECT_FALSE(fs::exists(fs::path(game_) / "kvo.log")) << "a refused run starts nothing";
  // The last frame a script may name is fine.
  dir_.Write("last-frame.keys", "10000000 Z\n");
  EXPECT_EQ(RunIn(dir_, game_, "--frames 3 --input " + At("last-frame.keys")).status, 0);
}

// Outputs that cannot be written: said once on standard error and in kvo.log,
// and the run ends with status 1; a folder that does not exist is refused at
// the start with status 2.
TEST_F(HostileOptions, OutputsThatCannotBeWrittenAreFailures) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    std::string options;
    int status;
    std::string said;
  } cases[] = {
      {"--record /dev/full", 1, "cannot write the key recording '/dev/full': No space left on device"},
      {"--trace /dev/full", 1, "cannot write the trace file '/dev/full': No space left on device"},
      {"--screenshot 2:/dev/full", 1, "screenshot: cannot "},
      {"--record " + At("no/such/folder/keys.txt"), 2, "cannot write the key recording '" + At("no/such/folder/keys.txt") +
                                                          "': No such file or directory"},
      {"--trace " + At("no/such/folder/t.jsonl"), 2, "cannot write the trace file '" + At("no/such/folder/t.jsonl") +
                                                         "': No such file or directory"},
  };
  for (const Case& c : cases) {
    fs::remove(fs::path(game_) / "kvo.log");
    Outcome o = RunIn(dir_, game_, "--frames 40 " + c.options);
    EXPECT_EQ(o.status, c.status) << c.options << ": " << o.err;
    EXPECT_EQ(Count(o.err, c.said), 1) << c.options << ": " << o.err;
    if (c.status == 1) {
      std::string log = ReadFile(fs::path(game_) / "kvo.log");
      EXPECT_EQ(Count(log, c.said), 1) << c.options << ": " << log;
      EXPECT_NE(log.find("Saving duelrec.data ..."), std::string::npos) << "the run still ends as a quit does";
    }
  }
}

TEST_F(HostileOptions, TheCommandLineAndTheGameFolderSayWhatIsWrong) {
  dir_.Write("file", "x");
  fs::create_directories(At("empty"));
  struct Case {
    std::string options;
    int status;
    std::string said;
  } cases[] = {
      {"--workdir " + At("none"), 2, "the game folder '" + At("none") + "' (--workdir) does not exist"},
      {"--workdir " + At("file"), 2, "the game folder '" + At("file") + "' (--workdir) is not a directory"},
      {"--workdir " + At("empty") + " --frames 3", 1, "Config Error: kvo.conf is missing"},
      {"--workdir " + At("empty") + " --frames 3", 1, "The palette file 'pal.data' is missing"},
      {"--trace ''", 2, "--trace needs a value, not an empty text"},
      {"--frames", 2, "--frames needs a value"},
      {"--frames many", 2, "--frames needs a whole number, not 'many'"},
  };
  for (const Case& c : cases) {
    // The later --workdir wins over the one RunIn gives.
    Outcome o = RunIn(dir_, game_, c.options);
    EXPECT_EQ(o.status, c.status) << c.options << ": " << o.err;
    EXPECT_NE(o.err.find(c.said), std::string::npos) << c.options << ": " << o.err;
  }
}

// A program of ours running in the background, its standard error in a file.
struct Background {
  pid_t pid = -1;
  int Wait() {
    int raw = 0;
    waitpid(pid, &raw, 0);
    pid = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  ~Background() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      Wait();
    }
  }
};

void Start(Background& b, const std::string& game, const std::string& err) {
  b.pid = fork();
  if (b.pid == 0) {
    FILE* e = std::freopen(err.c_str(), "w", stderr);
    FILE* o = std::freopen("/dev/null", "w", stdout);
    (void)e;
    (void)o;
    execl(KVO_SYSTEM_EXE, KVO_SYSTEM_EXE, "--headless", "--workdir", game.c_str(), "--frames", "100000000", nullptr);
    _exit(127);
  }
}

// Waits until the first game has started (its log says it loaded the
// statistics).
bool WaitForStart(const std::string& game) {
  for (int i = 0; i < 600; ++i) {
    if (ReadFile(fs::path(game) / "kvo.log").find("Loading duelrec.data ...") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A second game in the same folder is refused with status 2 and leaves the
// first one's files alone; SIGTERM ends the first as a quit does (saved,
// status 0); once a game has died, however it died, the folder is free.
TEST_F(HostileOptions, OneGameAFolderAndASignalEndsItAsAQuit) {
  Background first;
  Start(first, game_, At("first-err.txt"));
  ASSERT_TRUE(WaitForStart(game_));
  const std::string logBefore = ReadFile(fs::path(game_) / "kvo.log");

  Outcome second = RunIn(dir_, game_, "--frames 3");
  EXPECT_EQ(second.status, 2) << second.err;
  EXPECT_EQ(second.err.rfind("kvo_system: another game is running in this folder (process " +
                                 std::to_string(first.pid) + "): ",
                             0),
            0u)
      << second.err;
  EXPECT_EQ(Lines(second.err), 1) << second.err;
  EXPECT_EQ(ReadFile(fs::path(game_) / "kvo.log").substr(0, logBefore.size()), logBefore)
      << "the second game does not start the first one's log afresh";

  // Another folder is another cabinet.
  const std::string other = (dir_.Path() / "other").string();
  fs::create_directories(other);
  for (const auto& entry : fs::directory_iterator(game_))
    if (entry.path().filename() != "kvo.lock" && entry.path().filename() != "kvo.log")
      fs::copy(entry.path(), fs::path(other) / entry.path().filename(), fs::copy_options::recursive);
  EXPECT_EQ(RunIn(dir_, other, "--frames 3").status, 0);

  fs::remove(fs::path(game_) / "duelrec.data");
  ASSERT_EQ(kill(first.pid, SIGTERM), 0);
  EXPECT_EQ(first.Wait(), 0) << ReadFile(At("first-err.txt"));
  const std::string log = ReadFile(fs::path(game_) / "kvo.log");
  EXPECT_NE(log.find("stopped by SIGTERM: the run ends as a quit does\nSaving duelrec.data ...\n"), std::string::npos)
      << log;
  EXPECT_EQ(Count(ReadFile(fs::path(game_) / "duelrec.data"), "\r\n"), 144) << "the statistics were saved whole";

  // A game killed outright leaves the folder free for the next one.
  Background killed;
  Start(killed, game_, At("killed-err.txt"));
  fs::remove(fs::path(game_) / "kvo.log");
  ASSERT_TRUE(WaitForStart(game_));
  ASSERT_EQ(kill(killed.pid, SIGKILL), 0);
  EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
  EXPECT_EQ(RunIn(dir_, game_, "--frames 3").status, 0);
}

} // namespace
