// Display-mode requests: the six cases and what is remembered between them.
#include <gtest/gtest.h>

#include "engine/displaymode.h"

namespace {

struct Request { int16_t w, h, b, f; };
struct RequestCase {
  Request request;
  int caseNumber;
  const char* kind;
  bool call;
  int recordW, recordH, recordB, recordF;
};

TEST(DisplayMode, SixCasesFromAKnownState) {
  // Before each request: the record holds the start-up query (1920x1080x32@60)
  // and the remembered values are 800x600x16@75.
  const RequestCase cases[] = {
      {{1024, 768, 0, 0}, 1, "ChangeResol", true, 1024, 768, 16, 75},
      {{0, 0, 24, 0}, 2, "ChangeColor", true, 800, 600, 24, 75},
      {{0, 0, 0, 50}, 3, "ChangeFreq", true, 800, 600, 16, 50},
      {{1024, 768, 32, 60}, 4, "ChangeAll", true, 1024, 768, 32, 60},
      {{0, 0, 0, 0}, 5, "", false, 1920, 1080, 32, 60},
      {{1024, 768, 32, 0}, 6, "", true, 1920, 1080, 32, 60},
      {{1024, 0, 0, 0}, 6, "", true, 1920, 1080, 32, 60},
  };
  for (const RequestCase& c : cases) {
    DisplayModeState s;
    s.modeWidth = 1920; s.modeHeight = 1080; s.modeBits = 32; s.modeHz = 60;
    s.lastWidth = 800; s.lastHeight = 600; s.lastBits = 16; s.lastHz = 75;
    DisplayModeState before = s;
    DisplayRequestResult r = ResolveDisplayRequest(s, c.request.w, c.request.h, c.request.b, c.request.f);
    SCOPED_TRACE(c.caseNumber);
    EXPECT_EQ(r.caseNumber, c.caseNumber);
    EXPECT_STREQ(r.kind, c.kind);
    EXPECT_EQ(r.callPlatform, c.call);
    EXPECT_EQ(s.modeWidth, c.recordW);
    EXPECT_EQ(s.modeHeight, c.recordH);
    EXPECT_EQ(s.modeBits, c.recordB);
    EXPECT_EQ(s.modeHz, c.recordF);
    EXPECT_EQ(s.modeFields, 0x5C0000);
    if (c.caseNumber >= 5) {
      EXPECT_EQ(s.lastWidth, before.lastWidth);
      EXPECT_EQ(s.lastBits, before.lastBits);
      EXPECT_EQ(s.lastHz, before.lastHz);
    }
  }
}

// Start-up request, then the restore at exit, as the game makes them.
TEST(DisplayMode, StartAndRestoreSequences) {
  struct Sequence {
    Request start;
    int startCase;
    int exitCase;
    int exitBits, exitHz;
  } sequences[] = {
      {{800, 600, 0, 0}, 1, 1, 0, 0},        // bits and hz 0 at the first change
      {{800, 600, 32, 0}, 6, 1, 0, 0},       // record left at the query: effectively unchanged
      {{1024, 768, 16, 60}, 4, 1, 16, 60},   // exit restores with the remembered 16 bits, 60 hz
  };
  for (const Sequence& q : sequences) {
    DisplayModeState s;
    s.modeWidth = 1920; s.modeHeight = 1080; s.modeBits = 32; s.modeHz = 60;  // the query
    s.savedWidth = 1920; s.savedHeight = 1080;
    DisplayRequestResult start = ResolveDisplayRequest(s, q.start.w, q.start.h, q.start.b, q.start.f);
    EXPECT_EQ(start.caseNumber, q.startCase);
    if (q.startCase == 6) {
      EXPECT_EQ(s.modeWidth, 1920);
      EXPECT_EQ(s.modeHeight, 1080);
    }
    DisplayRequestResult exit = ResolveDisplayRequest(s, s.savedWidth, s.savedHeight, 0, 0);
    EXPECT_EQ(exit.caseNumber, q.exitCase);
    EXPECT_EQ(s.modeWidth, 1920);
    EXPECT_EQ(s.modeHeight, 1080);
    EXPECT_EQ(s.modeBits, q.exitBits);
    EXPECT_EQ(s.modeHz, q.exitHz);
  }
}

} // namespace
