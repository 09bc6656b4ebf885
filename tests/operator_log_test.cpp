// The operator's log: kvo.log and standard error get every log line, the file
// starts afresh and stops at its limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace {

// The file is seeded with an earlier run's line. The expected contents start with this run's first
// line, so LogOpen must truncate rather than append.
TEST(OperatorLog, LinesGoToTheFileAndStandardErrorAndTheFileStartsAfresh) {
  TempDir dir;
  dir.Write("kvo.log", "a line of an earlier run\n");
  ::testing::internal::CaptureStderr();
  LogOpen();
  LogMessage("Could not save duelrec - this isn't a good thing!");
  LogMessage("duelrec.data: No space left on device");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dir.Read("kvo.log"),
            "Could not save duelrec - this isn't a good thing!\nduelrec.data: No space left on device\n")
      << "every line is on the disk at once, without waiting for the exit";
  LogClose();
  // Standard error gets each line with a "kvo_system: " prefix that the file does not carry.
  EXPECT_NE(err.find("kvo_system: duelrec.data: No space left on device\n"), std::string::npos) << err;

  // Closed: lines reach the trace only.
  ::testing::internal::CaptureStderr();
  LogMessage("after the end");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(dir.Read("kvo.log").find("after the end"), std::string::npos);
}

TEST(OperatorLog, NearlyFullTheFileKeepsItsRoomForWarningsAndErrors) {
  TempDir dir;
  ::testing::internal::CaptureStderr();
  // A 1200-byte limit instead of the default. Each routine line is 24 bytes with its newline, so
  // 50 of them would need 1200 bytes on their own.
  LogOpen("kvo.log", 1200);
  for (int i = 0; i < 50; ++i) LogWriteLine("Saving duelrec.data ...");
  LogWriteLine("Could not save duelrec - this isn't a good thing!");
  LogWriteLine("Saving duelrec.data ...");
  LogWriteLine("duelrec.data: No space left on device");
  for (int i = 0; i < 20; ++i) LogWriteLine("Could not save highscores: No space left on device");
  LogWriteLine("the last word");
  std::string err = ::testing::internal::GetCapturedStderr();
  LogClose();
  std::string log = dir.Read("kvo.log");
  EXPECT_LE(log.size(), 1200u);
  EXPECT_EQ(log.substr(0, 24), "Saving duelrec.data ...\n");
  // 900 is three quarters of 1200, and 900 / 24 is 37. So at most 37 routine lines are kept, and
  // the remaining ones of the first 50 are dropped.
  EXPECT_LE(Count(log, "Saving duelrec.data ...\n"), 900 / 24) << "routine lines stop at three quarters";
  const int routine = Count(log, "Saving duelrec.data ...\n");
  // The next line that is not routine carries a bracketed count of the routine lines dropped
  // before it: 50 written minus those the file kept.
  EXPECT_NE(log.find("[" + std::to_string(50 - routine) +
                     " routine lines dropped: kvo.log is nearly full] Could not save duelrec - this isn't a good thing!\n"),
            std::string::npos)
      << log;
  // The count starts again after each report. The one routine line written between the two
  // warnings gives "[1 ...]".
  EXPECT_NE(log.find("[1 routine lines dropped: kvo.log is nearly full] duelrec.data: No space left on device\n"),
            std::string::npos)
      << log;
  // The twenty highscores errors fill the rest of the file. A closing notice is the last thing
  // written, and "the last word" is not in the file.
  EXPECT_NE(log.find("kvo.log is full: later lines go to standard error only\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("the last word"), std::string::npos);
  EXPECT_NE(err.find("kvo_system: the last word\n"), std::string::npos) << "standard error gets every line";
  // All 51 routine lines reach standard error, including the ones the file dropped.
  EXPECT_EQ(Count(err, "kvo_system: Saving duelrec.data ...\n"), 51);
}

// A line from a damaged file: cut to its limit and marked, every byte that is
// not printable text shown escaped, on the file and on standard error alike.
TEST(OperatorLog, LinesAreCutAndEscaped) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;  // the start of what the log shows
    bool cut;
  };
  // 29 bytes of prefix plus 1048576 'x' bytes, far past the line limit.
  const std::string longLine = "ERROR with GAME ROM command: " + std::string(1 << 20, 'x');
  const Case cases[] = {
      {"plain", "Highscores saved.", "Highscores saved.", false},
      {"control bytes", std::string("pal\x01\x1b[2J\n\r\x7f\0end", 15), "pal\\x01\\x1B[2J\\x0A\\x0D\\x7F\\x00end", false},
      {"utf-8 kept, a stray byte escaped", "caf\xc3\xa9 \xff\xc3", "caf\xc3\xa9 \\xFF\\xC3", false},
      {"a line of a mebibyte", longLine, "ERROR with GAME ROM command: xxxx", true},
      {"escapes that grow past the limit", std::string(600, '\x02'), "\\x02\\x02", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ::testing::internal::CaptureStderr();
    LogOpen();
    LogWriteLine(c.text);
    LogClose();
    std::string err = ::testing::internal::GetCapturedStderr();
    std::string log = dir.Read("kvo.log");
    ASSERT_FALSE(log.empty()) << c.name;
    // Drops the final newline. The check two lines below then proves there is no other newline.
    std::string line = log.substr(0, log.size() - 1);
    EXPECT_EQ(log.back(), '\n') << c.name;
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
    EXPECT_LE(line.size(), kLogLineLimit) << c.name;
    EXPECT_EQ(line.substr(0, c.shown.size()), c.shown) << c.name;
    if (!c.cut) EXPECT_EQ(line, c.shown) << c.name;
    // The cut marker states the input's byte count before escaping. It must appear exactly when
    // the case expects a cut.
    EXPECT_EQ(line.find("[cut: the line has " + std::to_string(c.text.size()) + " bytes]") != std::string::npos, c.cut)
        << c.name << ": " << line;
    // Bytes of 0x80 and above pass this check, which lets the kept UTF-8 through.
    for (unsigned char b : line) EXPECT_TRUE(b >= 0x20 && b != 0x7f) << c.name;
    // Standard error must show exactly the same escaped and cut line as the file, behind the
    // prefix.
    EXPECT_EQ(err, "kvo_system: " + line + "\n") << c.name;
  }
}

TEST(OperatorLog, AnUnwritableFileIsSaidOnceAndLinesStillReachStandardError) {
  TempDir dir;
  // A directory at the log's path makes opening the file for writing fail.
  std::filesystem::create_directories(dir.Path() / "kvo.log");
  ::testing::internal::CaptureStderr();
  LogOpen();
  LogWriteLine("Highscores saved.");
  LogClose();
  std::string err = ::testing::internal::GetCapturedStderr();
  // The error names the file. Logging goes on to standard error regardless.
  EXPECT_NE(err.find("cannot write the log file 'kvo.log'"), std::string::npos) << err;
  EXPECT_NE(err.find("kvo_system: Highscores saved.\n"), std::string::npos) << err;
}

} // namespace
