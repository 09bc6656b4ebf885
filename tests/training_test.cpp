// The training mode through the headless runner: the frame data the move
// list prints against what a scripted fight measures, the frame meter
// against the trace, every dummy action, recording and playback, position
// reset, and the menu by keys and by a pad's keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fighters/framedata.h"
#include "fighters/roster.h"
#include "tests/test_support.h"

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
