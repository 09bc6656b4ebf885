// The training mode through the headless runner: the frame data the move
// list prints against what a scripted fight measures, the frame meter
// against the trace, every dummy action, recording and playback, position
// reset, and the menu by keys and by a pad's keys.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fight/fighter.h"
#include "fighters/framedata.h"
#include "fighters/roster.h"
#include "platform/controller_map.h"
#include "platform/keys.h"
#include "tests/test_support.h"
#include "training/training.h"
#include "test_paths.h"

namespace {

// ---- Reading the trace ------------------------------------------------------------

std::string ObjectIn(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":{";
  const size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size() - 1;
  int depth = 0;
  for (size_t i = start; i < line.size(); ++i) {
    if (line[i] == '{') ++depth;
    if (line[i] == '}' && --depth == 0) return line.substr(start, i - start + 1);
  }
  return "";
}

double NumberIn(const std::string& text, const std::string& field) {
  const std::string key = "\"" + field + "\":";
  const size_t at = text.find(key);
  return at == std::string::npos ? NAN : std::atof(text.c_str() + at + key.size());
}

std::string WordIn(const std::string& text, const std::string& field) {
  const std::string key = "\"" + field + "\":\"";
  const size_t at = text.find(key);
  if (at == std::string::npos) return "";
  const size_t end = text.find('"', at + key.size());
  return text.substr(at + key.size(), end - at - key.size());
}

struct Side {
  std::string state;
  double x = 0, health = 0;
  int step = 0, controller = 0, aiLevel = 0, facing = 0;
};

struct Words {
  int stickX = 0, stickY = 0;
  std::string buttons;
  bool operator==(const Words& o) const { return stickX == o.stickX && stickY == o.stickY && buttons == o.buttons; }
};

struct Frame {
  Side f[3];
  Words words[3];
  double gameMs = 0;  // the fighters' time this frame
  std::string training;
  std::string phase;
};

std::vector<Frame> Read(const std::vector<std::string>& trace) {
  std::vector<Frame> frames;
  for (const std::string& line : trace) {
    Frame fr;
    for (int s = 1; s <= 2; ++s) {
      const std::string o = ObjectIn(line, s == 1 ? "fighter1" : "fighter2");
      fr.f[s].state = WordIn(o, "state");
      fr.f[s].x = NumberIn(o, "x");
      fr.f[s].health = NumberIn(o, "health");
      fr.f[s].step = static_cast<int>(NumberIn(o, "step"));
      fr.f[s].controller = static_cast<int>(NumberIn(o, "controller"));
      fr.f[s].aiLevel = static_cast<int>(NumberIn(o, "aiLevel"));
      fr.f[s].facing = static_cast<int>(NumberIn(o, "facing"));
      const std::string p = ObjectIn(line, s == 1 ? "player1" : "player2");
      fr.words[s].stickX = static_cast<int>(NumberIn(p, "stickX"));
      fr.words[s].stickY = static_cast<int>(NumberIn(p, "stickY"));
      const size_t b = p.find("\"button\":[");
      fr.words[s].buttons = b == std::string::npos ? "" : p.substr(b + 10, p.find(']', b) - b - 10);
    }
    fr.gameMs = std::nearbyint(NumberIn(line, "frameDelta"));
    fr.training = ObjectIn(line, "training");
    fr.phase = WordIn(line, "phase");
    frames.push_back(fr);
  }
  return frames;
}

int T(const Frame& fr, const char* field) { return static_cast<int>(NumberIn(fr.training, field)); }

// ---- Writing key scripts -----------------------------------------------------------

struct Keys {
  std::string text;
  int frame = 1;
  Keys& Hold(int from, int to, const std::string& key) {
    text += std::to_string(from) + "-" + std::to_string(to) + " " + key + "\n";
    return *this;
  }
  // A tap of two frames, then two frames free.
  Keys& Tap(const std::string& key) {
    Hold(frame, frame + 1, key);
    frame += 4;
    return *this;
  }
  Keys& Wait(int frames) {
    frame += frames;
    return *this;
  }
};

// The menu: open with P, go down `row` rows, move the value right `right`
// times, then close with P (or take the row with Z when `take`).
Keys& MenuSet(Keys& k, int row, int right, bool take = false) {
  k.Tap("P");
  for (int i = 0; i < row; ++i) k.Tap("DOWN");
  for (int i = 0; i < right; ++i) k.Tap("RIGHT");
  k.Tap(take ? "Z" : "P");
  return k;
}

std::vector<Frame> RunTraining(const std::string& options, const Keys& keys) {
  std::vector<std::string> trace;
  EXPECT_TRUE(RunProgram(options, keys.text, trace)) << options;
  return Read(trace);
}

// Game ms from frame `from` (exclusive) to frame `to` (inclusive).
int Ms(const std::vector<Frame>& fr, size_t from, size_t to) {
  double ms = 0;
  for (size_t i = from + 1; i <= to && i < fr.size(); ++i) ms += fr[i].gameMs;
  return static_cast<int>(ms);
}

size_t FirstFrom(const std::vector<Frame>& fr, size_t from, bool (*test)(const Frame&)) {
  for (size_t i = from; i < fr.size(); ++i)
    if (test(fr[i])) return i;
  return fr.size();
}

const MoveDef& MoveNamed(int id, const char* name) {
  const FighterDef& def = *BuiltFighter(id);
  for (int m = 0; m < def.moveCount; ++m)
    if (std::string(def.moves[m].name) == name) return def.moves[m];
  ADD_FAILURE() << name;
  return def.moves[0];
}

// Walks side 1 into the dummy on 1 ms frames, lets it stop, then `move`.
Keys WalkIn() {
  Keys k;
  k.Hold(1, 1100, "RIGHT");
  k.frame = 2000;
  return k;
}

constexpr const char* kMsFrames = " --frame-ms 1 --frames 4200";

} // namespace

// GEN's standing jab on a standing dummy and on one that blocks everything,
// measured on 1 ms frames: the strike's frame, the frame GEN acts again and
// the frame the dummy does, in 60 Hz frames from the frame of the press.
TEST(TrainingFrameData, GenJabMatchesTheFightFrameByFrame) {
  const MoveFrameData d = ReadFrameData(MoveNamed(9, "stand 1"));
  for (bool block : {false, true}) {
    SCOPED_TRACE(block ? "blocked" : "hit");
    Keys k = WalkIn();
    if (block) MenuSet(k, 1, 3);  // dummy: block all
    k.frame = 2600;
    k.Tap("Z");
    const auto fr = RunTraining("--training GEN:GEN" + std::string(kMsFrames), k);
    ASSERT_GT(fr.size(), 3000u);
    if (block) EXPECT_EQ(T(fr[2500], "dummyAction"), 3);
    const size_t press = FirstFrom(fr, 2500, [](const Frame& f) { return f.f[1].state == "ATTACK"; });
    ASSERT_LT(press, fr.size());
    const size_t strike = FirstFrom(fr, press, [](const Frame& f) { return f.f[2].state == "HIT"; });
    const size_t blocked = FirstFrom(fr, press, [](const Frame& f) { return f.f[2].state == "BLOCK"; });
    // The strike: on a block the dummy is already blocking; the hit is seen in the dummy's state.
    if (!block) {
      ASSERT_LT(strike, fr.size());
      EXPECT_EQ(FrameOfMs(Ms(fr, press, strike)), d.startup);
    } else {
      ASSERT_LT(blocked, fr.size());
      EXPECT_EQ(strike, fr.size()) << "the blocking dummy was hit";
    }
    const size_t free1 = FirstFrom(fr, press + 1, [](const Frame& f) { return f.f[1].state == "STAND"; });
    ASSERT_LT(free1, fr.size());
    EXPECT_EQ(FrameOfMs(Ms(fr, press, free1)), d.total);
    const size_t from2 = block ? blocked : strike;
    size_t free2 = from2;
    while (free2 < fr.size() && fr[free2].f[2].state != "STAND") ++free2;
    ASSERT_LT(free2, fr.size());
    const int advantage = FrameOfMs(Ms(fr, press, free2)) - FrameOfMs(Ms(fr, press, free1));
    EXPECT_EQ(advantage, block ? d.blockAdvantage : d.hitAdvantage);
  }
}

// GEN's charge flurry (down for a second, then up with button 1) and HYKER's
// throw (toward + 6 close): the frame of the first strike.
TEST(TrainingFrameData, ASpecialAndAThrowStrikeOnTheFrameTheTablesSay) {
  {
    SCOPED_TRACE("charge flurry");
    Keys k = WalkIn();
    k.Hold(2000, 3300, "DOWN");
    k.Hold(3301, 3340, "UP");
    k.Hold(3303, 3310, "Z");
    const auto fr = RunTraining("--training GEN:GEN" + std::string(kMsFrames), k);
    const size_t press = FirstFrom(fr, 3300, [](const Frame& f) { return f.f[1].state == "AIR_ATTACK"; });
    ASSERT_LT(press, fr.size());
    EXPECT_EQ(fr[press].f[1].step, 401);
    const size_t strike = FirstFrom(fr, press, [](const Frame& f) { return f.f[2].state == "HIT"; });
    ASSERT_LT(strike, fr.size());
    EXPECT_EQ(FrameOfMs(Ms(fr, press, strike)), ReadFrameData(MoveNamed(9, "charge flurry")).startup);
  }
  {
    SCOPED_TRACE("throw");
    Keys k;  // walking on into the dummy, then 6 while still holding toward it
    k.Hold(1, 2620, "RIGHT");
    k.Hold(2602, 2606, "D");
    const auto fr = RunTraining("--training HYKER:GEN" + std::string(kMsFrames), k);
    const size_t press = FirstFrom(fr, 2600, [](const Frame& f) { return f.f[1].step >= 300 && f.f[1].step < 310; });
    ASSERT_LT(press, fr.size());
    size_t slam = press;
    while (slam < fr.size() && fr[slam].f[2].health >= fr[press].f[2].health) ++slam;
    ASSERT_LT(slam, fr.size());
    const MoveFrameData d = ReadFrameData(MoveNamed(5, "throw"));
    EXPECT_TRUE(d.throws);
    EXPECT_EQ(FrameOfMs(Ms(fr, press, slam)), d.startup);
  }
}

namespace {

// A 16 ms session: GEN walks into GEN, the dummy set up through the menu.
Keys CloseIn() {
  Keys k;
  k.Hold(1, 70, "RIGHT");
  k.frame = 90;
  return k;
}

int Jabs(Keys& k, int count, int every) {
  const int first = k.frame;
  for (int i = 0; i < count; ++i) k.Hold(first + i * every, first + i * every + 1, "Z");
  k.frame = first + count * every;
  return first;
}

} // namespace

// Each dummy action does what the menu says, in a scripted session.
TEST(TrainingDummy, EveryActionDoesWhatItSays) {
  struct Case {
    const char* name;
    int right;  // presses on the DUMMY row from STAND
    bool (*check)(const std::vector<Frame>& fr, std::string& why);
  };
  static const Case kCases[] = {
      {"stand", 0,
       [](const std::vector<Frame>& fr, std::string& why) {
         // Never crouches, jumps or blocks; the jabs hit it.
         bool hit = false;
         for (size_t i = 130; i < fr.size(); ++i) {
           const std::string& s = fr[i].f[2].state;
           if (s == "DUCK" || s == "JUMP" || s == "BLOCK" || s == "BLOCK_LOW") why = "dummy " + s;
           hit = hit || s == "HIT";
         }
         if (!hit) why = "never hit";
         return why.empty();
       }},
      {"crouch", 1,
       [](const std::vector<Frame>& fr, std::string& why) {
         if (fr[125].f[2].state != "DUCK") why = "not crouching: " + fr[125].f[2].state;
         return why.empty();
       }},
      {"jump", 2,
       [](const std::vector<Frame>& fr, std::string& why) {
         int jumps = 0;
         for (size_t i = 121; i < fr.size(); ++i)
           if (fr[i].f[2].state == "PREJUMP" && fr[i - 1].f[2].state != "PREJUMP") ++jumps;
         if (jumps < 2) why = "jumped " + std::to_string(jumps) + " times";
         return why.empty();
       }},
      {"block all", 3,
       [](const std::vector<Frame>& fr, std::string& why) {
         int blocks = 0;
         for (size_t i = 130; i < fr.size(); ++i) {
           if (fr[i].f[2].state == "HIT") why = "hit at frame " + std::to_string(i);
           if (fr[i].f[2].state == "BLOCK" && fr[i - 1].f[2].state != "BLOCK") ++blocks;
         }
         if (blocks < 4) why += " blocked " + std::to_string(blocks);
         if (fr.back().f[2].health != 280) why += " lost health";
         return why.empty();
       }},
      {"block after the first hit", 4,
       [](const std::vector<Frame>& fr, std::string& why) {
         // The first jab hits, the later ones of the same exchange are blocked.
         size_t firstHit = 0, firstBlock = 0;
         for (size_t i = 130; i < fr.size(); ++i) {
           if (fr[i].f[2].state == "HIT" && firstHit == 0) firstHit = i;
           if (fr[i].f[2].state == "BLOCK" && firstBlock == 0) firstBlock = i;
           if (firstBlock != 0 && fr[i].f[2].state == "HIT") why = "hit after blocking";
         }
         if (firstHit == 0 || firstBlock == 0 || firstBlock < firstHit) why += " hit, then block: not so";
         return why.empty();
       }},
      {"random block", 5,
       [](const std::vector<Frame>& fr, std::string& why) {
         int hits = 0, blocks = 0;
         for (size_t i = 131; i < fr.size(); ++i) {
           const std::string& s = fr[i].f[2].state;
           const std::string& before = fr[i - 1].f[2].state;
           if (s == "HIT" && before != "HIT") ++hits;
           if (s == "BLOCK" && before != "BLOCK") ++blocks;
         }
         if (hits == 0 || blocks == 0) why = std::to_string(hits) + " hits, " + std::to_string(blocks) + " blocks";
         return why.empty();
       }},
      {"computer", 6,
       [](const std::vector<Frame>& fr, std::string& why) {
         if (fr.back().f[2].controller != 0) why = "not the computer's";
         if (fr.back().f[2].aiLevel != 4) why += " level " + std::to_string(fr.back().f[2].aiLevel);
         bool moved = false;
         for (size_t i = 130; i < fr.size(); ++i) moved = moved || fr[i].f[2].state != "STAND";
         if (!moved) why += " never moved";
         return why.empty();
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Keys k = CloseIn();
    MenuSet(k, 1, c.right);
    k.frame = 130;
    // Jabs in pairs: the second one comes while the dummy still reels.
    for (int i = 0; i < 8; ++i) k.Hold(130 + i * 70, 131 + i * 70, "Z").Hold(152 + i * 70, 153 + i * 70, "Z");
    const auto fr = RunTraining("--training GEN:GEN --frames 700", k);
    ASSERT_EQ(fr.size(), 700u);
    EXPECT_EQ(T(fr.back(), "dummyAction"), c.right);
    std::string why;
    EXPECT_TRUE(c.check(fr, why)) << why;
  }
}

// The frame meter's advantage after a jab that hits and one that is
// blocked is what the trace shows: the last busy meter cell of the dummy
// minus GEN's; it is within a frame of the move list's (16 ms frames are not
// 60 Hz frames).
TEST(TrainingFrameMeter, AdvantageAfterAJabMatchesTheTrace) {
  const MoveFrameData d = ReadFrameData(MoveNamed(9, "stand 1"));
  for (bool block : {false, true}) {
    SCOPED_TRACE(block ? "blocked" : "hit");
    Keys k = CloseIn();
    if (block) MenuSet(k, 1, 3);
    k.Hold(140, 141, "Z");
    const auto fr = RunTraining("--training GEN:GEN --frames 260", k);
    ASSERT_EQ(fr.size(), 260u);
    int busy1 = -1, busy2 = -1;
    for (size_t i = 135; i < fr.size(); ++i) {
      const std::string& a = fr[i].f[1].state;
      const std::string& b = fr[i].f[2].state;
      if (a == "ATTACK" || a == "OPEN") busy1 = T(fr[i], "meterCell");
      if (b == "HIT" || b == "BLOCK") busy2 = T(fr[i], "meterCell");
    }
    ASSERT_GE(busy1, 0);
    ASSERT_GE(busy2, 0);
    const Frame& last = fr.back();
    EXPECT_EQ(T(last, "meterExchanges"), 1);
    EXPECT_EQ(T(last, "meterSide"), 1);
    EXPECT_EQ(T(last, "meterAdvantage"), busy2 - busy1);
    const int table = block ? d.blockAdvantage : d.hitAdvantage;
    EXPECT_LE(std::abs(T(last, "meterAdvantage") - table), 1) << "table " << table;
  }
}

// Tab records what player 1's keys do to the dummy (player 1's own fighter
// stands still meanwhile); Tab again stops, and the dummy plays the same
// input words back, frame for frame.
TEST(TrainingRecording, PlaybackRepeatsTheRecordedInputExactly) {
  Keys k;
  k.Hold(20, 21, "TAB");
  k.Hold(30, 45, "LEFT").Hold(40, 41, "Z").Hold(50, 60, "DOWN").Hold(55, 56, "A").Hold(70, 72, "X");
  k.Hold(75, 90, "RIGHT").Hold(92, 93, "D");
  k.Hold(110, 111, "TAB");
  const auto fr = RunTraining("--training GEN:GEN --frames 300", k);
  ASSERT_EQ(fr.size(), 300u);
  std::vector<Words> recorded, played;
  for (size_t i = 0; i < fr.size(); ++i) {
    if (T(fr[i], "recording") == 1 && T(fr[i - 1], "recording") == 1) recorded.push_back(fr[i].words[2]);
    if (T(fr[i], "playing") == 1 && T(fr[i], "playPosition") > 0) played.push_back(fr[i].words[2]);
  }
  ASSERT_GT(recorded.size(), 80u);
  EXPECT_EQ(T(fr.back(), "recordLength"), static_cast<int>(recorded.size()) + 1);
  ASSERT_GE(played.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    // The first recorded frame is the Tab frame's own; compare from there.
    EXPECT_EQ(played[i + 1], recorded[i]) << "frame " << i;
  }
  // The player's fighter stood still while the keys moved the dummy.
  EXPECT_DOUBLE_EQ(fr[25].f[1].x, fr[105].f[1].x);
  EXPECT_NE(fr[25].f[2].x, fr[105].f[2].x);
  EXPECT_EQ(T(fr.back(), "dummyAction"), 7);  // playback once
}

// Position reset by the menu (each place), by Backspace and by a pad's
// select (the coin key): both fighters where the place says, facing each other.
TEST(TrainingPositions, ResetPutsBothFightersWhereItSays) {
  // GEN's stage: walls 30 and 1200, centre 615, start distance 400.
  struct Case {
    int place;
    double human, dummy;
  };
  const Case kCases[] = {{0, 415, 815}, {1, 230, 80}, {2, 1000, 1150}, {3, 815, 415}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.place);
    Keys k;
    k.Hold(1, 40, "RIGHT");
    k.frame = 60;
    MenuSet(k, 5, c.place, true);
    const int taken = k.frame;
    k.Hold(taken + 5, taken + 30, "LEFT");
    k.Hold(taken + 40, taken + 41, "BACKSPACE");
    k.Hold(taken + 50, taken + 70, "RIGHT");
    k.Hold(taken + 80, taken + 81, "1");
    const auto fr = RunTraining("--training GEN:GEN --frames " + std::to_string(taken + 90), k);
    for (int at : {taken + 2, taken + 43, taken + 83}) {
      SCOPED_TRACE(at);
      const Frame& f = fr[static_cast<size_t>(at)];
      EXPECT_NEAR(f.f[1].x, c.human, 1.0);
      EXPECT_NEAR(f.f[2].x, c.dummy, 1.0);
      EXPECT_EQ(f.f[1].facing, c.human < c.dummy ? 1 : 0);
      EXPECT_EQ(f.f[2].facing, c.dummy < c.human ? 1 : 0);
    }
    EXPECT_EQ(T(fr.back(), "place"), c.place);
  }
}

// A reset in the middle of an exchange leaves nothing of it behind on either
// side: no chain, combo or air-hit count, no throw lock-out, multi-hit delay
// or started attack, nobody in the air.
TEST(TrainingPositions, AResetMidExchangeLeavesNoCountsBehind) {
  ResetFightState();
  training.humanSide = 1;
  training.dummySide = 2;
  fight.wallLeft = 30;
  fight.wallRight = 1200;
  for (int s = 1; s <= 2; ++s) {
    Fighter& f = fighter[s];
    f.y = 250;
    f.airborne = 1;
    f.wallContact = 1;
    f.multiHitDelay = 150;
    f.attackStarted = 1;
    f.airHits = 2;
    f.airComboTimer = 90;
    f.comboHits = 4;
    f.chainHits = 3;
    f.chainTimer = 250;
    f.throwLockout = 400;
    f.projectileThreat = 1;
  }
  ResetPositions(0);
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE(s);
    const Fighter& f = fighter[s];
    EXPECT_EQ(f.y, kGroundY);
    EXPECT_EQ(f.airborne, 0);
    EXPECT_EQ(f.wallContact, 0);
    EXPECT_EQ(f.multiHitDelay, 0);
    EXPECT_EQ(f.attackStarted, 0);
    EXPECT_EQ(f.airHits, 0);
    EXPECT_EQ(f.airComboTimer, 0);
    EXPECT_EQ(f.comboHits, 0);
    EXPECT_EQ(f.chainHits, 0);
    EXPECT_EQ(f.chainTimer, 0);
    EXPECT_EQ(f.throwLockout, 0);
    EXPECT_EQ(f.projectileThreat, 0);
    EXPECT_EQ(f.state, "STAND");
  }
  ResetFightState();
}

// The menu by a pad: its keys are the player's (start is Return, the d-pad
// the arrows, the left face button button 1, the top one button 2), so a
// pad opens the menu with start, moves and changes with the d-pad and
// leaves with button 2; P does the same on the keys.
TEST(TrainingMenu, DrivenByKeysAndByAPad) {
  std::array<bool, kVirtualKeyCount> down{};
  ControllerState pad;
  pad.start = pad.faceX = pad.faceY = pad.back = true;
  MergeControllerKeys(pad, 1, down);
  for (int vk : {static_cast<int>(VK_RETURN_KEY), static_cast<int>('Z'), static_cast<int>('X'), static_cast<int>('1')})
    EXPECT_TRUE(down[static_cast<size_t>(vk)]) << vk;

  for (bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "pad" : "keys");
    Keys k;
    k.frame = 20;
    k.Tap(byPad ? "RETURN" : "P");
    const int open = k.frame;
    k.Tap("DOWN").Tap("RIGHT").Tap("RIGHT");  // dummy: jump
    k.Tap("DOWN").Tap("DOWN").Tap("DOWN").Tap("DOWN").Tap("DOWN").Tap("LEFT");  // health refill off
    k.Tap("DOWN").Tap("Z");  // hit boxes on
    const int set = k.frame;
    k.Tap(byPad ? "X" : "P");
    const auto fr = RunTraining("--training GEN:GEN --frames " + std::to_string(k.frame + 20), k);
    EXPECT_EQ(T(fr[static_cast<size_t>(open)], "menuOpen"), 1);
    EXPECT_EQ(T(fr[static_cast<size_t>(set)], "menuRow"), 7);
    const Frame& last = fr.back();
    EXPECT_EQ(T(last, "menuOpen"), 0);
    EXPECT_EQ(T(last, "dummyAction"), 2);
    EXPECT_EQ(T(last, "refill"), 0);
    EXPECT_EQ(T(last, "hitBoxes"), 1);
    EXPECT_NE(last.f[2].state, "STAND");  // jumping again and again
    // Nothing of the fight moved while the menu was open.
    EXPECT_DOUBLE_EQ(fr[static_cast<size_t>(open)].f[1].x, fr[static_cast<size_t>(set)].f[1].x);
  }
}

// The way in from fighter select: a credit, start, the cursor to GEN, then
// start while button 6 is held; and RETURN TO SELECT in the menu goes back.
TEST(TrainingMenu, FromFighterSelectAndBack) {
  Keys k;
  k.Hold(2, 3, "1").Hold(6, 7, "RETURN");
  k.Hold(140, 141, "DOWN").Hold(144, 145, "RIGHT").Hold(148, 149, "RIGHT");
  k.Hold(152, 162, "D").Hold(156, 157, "RETURN");
  k.frame = 200;
  MenuSet(k, 13, 0, true);
  const auto fr = RunTraining("--frames " + std::to_string(k.frame + 10), k);
  const Frame& in = fr[190];
  EXPECT_EQ(T(in, "active"), 1);
  EXPECT_EQ(in.f[1].controller, 1);
  EXPECT_EQ(in.f[2].controller, 2);
  const Frame& last = fr.back();
  EXPECT_EQ(T(last, "active"), 0);
  EXPECT_EQ(last.phase, "");
}

TEST(TrainingMenu, RefusesABadTrainingOption) {
  for (const auto& [args, message] : std::vector<std::pair<std::string, std::string>>{
           {"--training NOBODY:GEN", "--training: unknown fighter 'NOBODY'"},
           {"--training GEN", "--training needs A:B[:STAGE]"},
           {"--training GEN:GEN:13", "--training: stage '13'"},
           {"--training", "--training needs a value"}}) {
    SCOPED_TRACE(args);
    TempDir dir;
    const int status = std::system((std::string(KVO_SYSTEM_EXE) + " --headless " + args + " 2>err.txt").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(dir.Read("err.txt").find(message), std::string::npos) << dir.Read("err.txt");
  }
}

// The mode's own records survive the sync test's save and load: a session
// with recording, playback, a reset and the menu steps the same when frames
// are rolled back and stepped again.
TEST(TrainingState, SyncTestStepsTheSameAfterRollback) {
  Keys k;
  k.Hold(1, 60, "RIGHT").Hold(80, 81, "Z").Hold(100, 101, "TAB").Hold(110, 130, "LEFT").Hold(115, 116, "X");
  k.Hold(140, 141, "TAB").Hold(200, 201, "BACKSPACE");
  k.frame = 250;
  MenuSet(k, 1, 5);  // random block
  k.Hold(300, 301, "Z").Hold(340, 341, "Z");
  std::vector<std::string> trace;
  EXPECT_TRUE(RunProgram("--training GEN:GEN --frames 420 --synctest 8", k.text, trace));
  ASSERT_EQ(trace.size(), 420u);
}

// "input display 1" in kvo.conf: an ordinary fight keeps each side's input
// changes too; without it, it keeps none.
TEST(TrainingInputDisplay, OrdinaryFightsShowItWhenKvoConfSaysSo) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    TempDir dir;
    const std::string game = CopyOfGame(dir);
    std::filesystem::remove(std::filesystem::path(game) / "kvo.conf");
    dir.Write("game/kvo.conf", ReadFile(std::string(KVO_GAME_DIR) + "/kvo.conf") + "\ninput display " + (on ? "1" : "0") + "\n");
    dir.Write("keys.txt", "300-330 LEFT\n320-321 Z\n");
    const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + game +
                                " --fight GEN:cpu-GEN --frames 330 --input keys.txt --trace t.jsonl >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string trace = dir.Read("t.jsonl");
    const std::string last = trace.substr(trace.rfind("{\"frame\""));
    const std::string t = ObjectIn(last, "training");
    EXPECT_EQ(NumberIn(t, "active"), 0);
    if (on) {
      EXPECT_GE(NumberIn(t, "inputRows1"), 3);
      // The newest: left held with button 1 released again after its two frames... left alone.
      EXPECT_EQ(WordIn(t, "inputNewest1").substr(0, 6), "-1 0 0");
    } else {
      EXPECT_EQ(NumberIn(t, "inputRows1"), 0);
    }
  }
}

// DUMMY RECOVERY: a jumping dummy jabbed out of the air is knocked down; as
// the rules say it lies for a second, "at once" it gets up on the next frame.
TEST(TrainingDummy, RecoveryAtOnceGetsUpWithoutLying) {
  for (bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce);
    Keys k = CloseIn();
    k.frame = 150;
    k.Tap("P").Tap("DOWN").Tap("RIGHT").Tap("RIGHT");  // dummy: jump
    if (atOnce) k.Tap("DOWN").Tap("DOWN").Tap("DOWN").Tap("RIGHT");
    k.Tap("P");
    for (int f = 200; f < 560; f += 12) k.Hold(f, f + 1, "Z");
    const auto fr = RunTraining("--training GEN:GEN --frames 600", k);
    int lying = 0, longest = 0;
    bool down = false;
    for (const Frame& f : fr) {
      lying = f.f[2].step == -5 ? lying + 1 : 0;
      longest = std::max(longest, lying);
      down = down || f.f[2].step == -4;
    }
    ASSERT_TRUE(down) << "never knocked down";
    if (atOnce) EXPECT_LE(longest, 1);
    else EXPECT_GE(longest, 50);  // a second of 16 ms frames
  }
}

// "easy charge 1": GEN's flurry from a button pressed together with up after
// a down charge. The stick word steps 2, 1, 0, -1, so the press lands while
// the stick still reads down: by the rules a crouching attack; with easy
// charge the flurry, since the press is at most 3 frames old when up is read.
TEST(TrainingEasyCharge, ButtonWithTheReleaseStartsTheChargeSpecial) {
  for (bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    TempDir dir;
    const std::string game = CopyOfGame(dir);
    dir.Write("game/kvo.conf", ReadFile(std::string(KVO_GAME_DIR) + "/kvo.conf") + "\neasy charge " + (easy ? "1" : "0") + "\n");
    dir.Write("keys.txt", "1-40 RIGHT\n50-130 DOWN\n131-150 UP\n131-134 Z\n");
    const std::string command = std::string(KVO_SYSTEM_EXE) + " --headless --workdir " + game +
                                " --training GEN:GEN --frames 150 --input keys.txt --trace t.jsonl >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> lines;
    std::istringstream in(dir.Read("t.jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto fr = Read(lines);
    bool flurry = false, low = false;
    for (const Frame& f : fr) {
      flurry = flurry || (f.f[1].step >= 400 && f.f[1].step <= 423);
      low = low || f.f[1].state == "LOW_ATTACK";
    }
    EXPECT_EQ(flurry, easy);
    EXPECT_TRUE(low);  // the crouching attack starts either way; the flurry takes over from it
  }
}

// HEALTH REFILL: a second after the exchange both fighters are back to full
// health; switched off, the dummy keeps its loss.
TEST(TrainingRefill, HealthComesBackASecondAfterTheExchangeUnlessOff) {
  for (bool refill : {true, false}) {
    SCOPED_TRACE(refill);
    Keys k = CloseIn();
    if (!refill) MenuSet(k, 6, 1);
    k.Hold(140, 141, "Z");
    const auto fr = RunTraining("--training GEN:GEN --frames 300", k);
    size_t hit = 140;
    while (hit < fr.size() && fr[hit].f[2].health >= 280) ++hit;
    ASSERT_LT(hit, fr.size());
    size_t calm = hit;
    while (calm < fr.size() && (fr[calm].f[1].state != "STAND" || fr[calm].f[2].state != "STAND")) ++calm;
    ASSERT_LT(calm + 70, fr.size());
    EXPECT_LT(fr[calm + 55].f[2].health, 280);  // not before a second of calm (62 frames of 16 ms)
    if (refill) EXPECT_EQ(fr[calm + 70].f[2].health, 280);
    else EXPECT_LT(fr.back().f[2].health, 280);
  }
}

// BLOCK ALL blocks low attacks low: crouching jabs meet a crouching block.
TEST(TrainingDummy, BlockAllBlocksLowAttacksLow) {
  Keys k = CloseIn();
  MenuSet(k, 1, 3);
  k.Hold(130, 260, "DOWN");
  for (int f = 150; f < 250; f += 30) k.Hold(f, f + 1, "Z");
  const auto fr = RunTraining("--training GEN:GEN --frames 270", k);
  int low = 0;
  for (size_t i = 131; i < fr.size(); ++i) {
    EXPECT_NE(fr[i].f[2].state, "HIT") << i;
    if (fr[i].f[2].state == "BLOCK_LOW" && fr[i - 1].f[2].state != "BLOCK_LOW") ++low;
  }
  EXPECT_GE(low, 2);  // the later ones may be pushed out of reach
  EXPECT_EQ(fr.back().f[2].health, 280);
}
