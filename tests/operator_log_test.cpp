// The operator's log: kvo.log and standard error get every log line, the file
// starts afresh and stops at its limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace {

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
  EXPECT_NE(err.find("kvo_system: duelrec.data: No space left on device\n"), std::string::npos) << err;

  // Closed: lines reach the trace only.
  ::testing::internal::CaptureStderr();
  LogMessage("after the end");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(dir.Read("kvo.log").find("after the end"), std::string::npos);
}

TEST(OperatorLog, TheFileStopsAtItsLimitAndSaysSo) {
  TempDir dir;
  ::testing::internal::CaptureStderr();
  LogOpen("kvo.log", 200);
  for (int i = 0; i < 50; ++i) LogWriteLine("Saving duelrec.data ...");
  LogWriteLine("the last word");
  std::string err = ::testing::internal::GetCapturedStderr();
  LogClose();
  std::string log = dir.Read("kvo.log");
  EXPECT_LE(log.size(), 200u);
  EXPECT_EQ(log.substr(0, 24), "Saving duelrec.data ...\n");
  EXPECT_NE(log.find("kvo.log is full: later lines go to standard error only\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("the last word"), std::string::npos);
  EXPECT_NE(err.find("kvo_system: the last word\n"), std::string::npos) << "standard error gets every line";
}

TEST(OperatorLog, AnUnwritableFileIsSaidOnceAndLinesStillReachStandardError) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "kvo.log");
  ::testing::internal::CaptureStderr();
  LogOpen();
  LogWriteLine("Highscores saved.");
  LogClose();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write the log file 'kvo.log'"), std::string::npos) << err;
  EXPECT_NE(err.find("kvo_system: Highscores saved.\n"), std::string::npos) << err;
}

} // namespace
