// A linked cabinet steps a frame on a guess of the other side's input and
// again when the real input arrives: each sound is heard once, and a sound
// that only the guess made is cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/step_events.h"

namespace {

std::vector<std::string> started, stopped;
int nextChannel = 0;

SampleVoice Start(const FrameEvent& e) {
  started.push_back(std::string(e.text.View()));
  if (e.kind != FrameEventKind::kSound) return {};
  return {100, nextChannel++};
}

void Stop(SampleVoice v) { stopped.push_back("channel " + std::to_string(v.channel)); }

FrameEvents Events(std::vector<std::string> sounds, FrameEventKind kind = FrameEventKind::kSound) {
  FrameEvents list;
  for (const std::string& s : sounds) {
    FrameEvent& e = list.event[list.count++];
    e.kind = kind;
    e.text = s;
  }
  return list;
}

struct Case {
  const char* what;
  std::vector<std::string> guessed, corrected;
  std::vector<std::string> startedAgain, stoppedChannels;
};

TEST(NetStepEvents, ARestepPlaysWhatIsNewAndStopsWhatIsGone) {
  const Case cases[] = {
      {"the same frame again", {"SMACK1.WAV", "FALL.WAV"}, {"SMACK1.WAV", "FALL.WAV"}, {}, {}},
      {"a hit the guess missed", {}, {"SMACK2.WAV"}, {"SMACK2.WAV"}, {}},
      {"a hit only the guess had", {"SMACK2.WAV"}, {}, {}, {"channel 0"}},
      {"one hit for another", {"SMACK1.WAV", "FALL.WAV"}, {"BLOCK.WAV", "FALL.WAV"}, {"BLOCK.WAV"}, {"channel 0"}},
      {"two of one sound become one", {"SWIPE1.WAV", "SWIPE1.WAV"}, {"SWIPE1.WAV"}, {}, {"channel 1"}},
      {"one becomes two", {"SWIPE1.WAV"}, {"SWIPE1.WAV", "SWIPE1.WAV"}, {"SWIPE1.WAV"}, {}},
  };
  const StepEventActions act{Start, Stop};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayedFrameEvents played;
    started.clear();
    stopped.clear();
    nextChannel = 0;
    PlayStepEvents(played, Events(c.guessed), false, act);
    EXPECT_EQ(started, c.guessed);
    started.clear();
    PlayStepEvents(played, Events(c.corrected), true, act);
    EXPECT_EQ(started, c.startedAgain);
    EXPECT_EQ(stopped, c.stoppedChannels);
    // A third step of the same frame starts and stops nothing more.
    started.clear();
    stopped.clear();
    PlayStepEvents(played, Events(c.corrected), true, act);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(stopped.empty());
  }
}

TEST(NetStepEvents, AFrameSteppedForTheFirstTimeStopsNothingOfTheFrameItsRecordHeldBefore) {
  const StepEventActions act{Start, Stop};
  PlayedFrameEvents played;
  started.clear();
  stopped.clear();
  PlayStepEvents(played, Events({"SMACK1.WAV"}), false, act);
  // The record is reused for a later frame: that is no correction.
  PlayStepEvents(played, Events({"FALL.WAV"}), false, act);
  EXPECT_EQ(started, (std::vector<std::string>{"SMACK1.WAV", "FALL.WAV"}));
  EXPECT_TRUE(stopped.empty());
  // Log lines and music a correction takes away are not undone (only sounds stop).
  stopped.clear();
  PlayStepEvents(played, Events({"a line"}, FrameEventKind::kLog), false, act);
  PlayStepEvents(played, Events({}), true, act);
  EXPECT_TRUE(stopped.empty());
}

}  // namespace
