#pragma once
// Shared set-up for the fight tests: a headless engine with the game's own
// pose file, both fighter records at their round start, and helpers to run
// whole frames, read the sounds played, and build poses by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pinman.h"
#include "engine/trace.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/settings.h"
#include "tests/test_support.h"
#include "test_paths.h"

class FightTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(""); }
  void TearDown() override { CloseHeadless(); }

  // A fresh headless game with this key script and the game's poses.
  void Open(const std::string& script, int frameMs = 16) {
    OpenHeadless(script, frameMs);
    InitInputDevices();
    std::string error;
    ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
    frame_ = 0;
    TakeEvents();
  }

  // A match between two roster numbers, already in play (the announcer
  // skipped unless asked for). Both sides are players (with no keys pressed,
  // side 2 stands still) unless side 2 is asked to be the computer.
  void StartFight(int a, int b, bool computer2 = false, int stage = 3, bool skipAnnouncer = true) {
    QuickFight q;
    q.requested = 1;
    q.characterId[1] = static_cast<int16_t>(a);
    q.characterId[2] = static_cast<int16_t>(b);
    q.computer[2] = computer2 ? 1 : 0;
    q.stageNumber = static_cast<int16_t>(stage);
    StartQuickFight(q);
    if (skipAnnouncer) game.phase = "PLAY";
    TakeEvents();
  }

  // Whole frames as the main loop runs them (keys from the script).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) RunOneFrame(++frame_);
  }
  // Frames until the condition holds (at most `limit`); true when it did.
  template <typename Condition>
  bool RunUntil(Condition done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // The events recorded since the last call (sounds, music, log texts).
  static std::string TakeEvents() {
    std::string events = TraceEventsText();
    TraceWriteFrame(0, 0);
    return events;
  }
  static std::string Sound(const char* name) { return std::string("{\"sound\":\"") + name + "\"}"; }

  // A pose with only its collision points: hurt box corners (38, 39),
  // strike point (40) and reach point (37).
  static void BoxPose(int pose, double left, double top, double right, double bottom, double strikeX = 0,
                      double strikeY = 0, double reachX = 0, double reachY = 0) {
    PinmanPose& p = pinmanPose[pose];
    p = PinmanPose{};
    p.pointX[38] = left;
    p.pointY[38] = top;
    p.pointX[39] = right;
    p.pointY[39] = bottom;
    p.pointX[40] = strikeX;
    p.pointY[40] = strikeY;
    p.pointX[37] = reachX;
    p.pointY[37] = reachY;
  }

  int frame_ = 0;
};
