// The move list: printed by `kvo_system --moves NAME` from the step tables the
// fight runs, so the damage and the time to the first strike it shows are
// what the fight does.
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fighters/movelist.h"
#include "fighters/roster.h"
#include "tests/fight_fixture.h"
#include "test_paths.h"

namespace {

struct Printed {
  int status;
  std::string out, err;
};

Printed RunMoves(const std::string& args) {
  TempDir dir;
  const std::string command = std::string(KVO_SYSTEM_EXE) + " " + args + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out.txt"), dir.Read("err.txt")};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MoveList, PrintsEveryMoveOfGenWithItsInputDamageAndTiming) {
  const Printed p = RunMoves("--moves gen");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  const auto lines = Lines(p.out);
  const FighterDef& gen = *BuiltFighter(9);
  ASSERT_EQ(lines.size(), static_cast<size_t>(gen.moveCount)) << p.out;
  for (int m = 0; m < gen.moveCount; ++m)
    EXPECT_EQ(lines[m].rfind(std::string(gen.moves[m].name) + " ", 0), 0u) << lines[m];
  // A plain strike, a chain of two strikes, a lingering strike, and the
  // flurry whose first strike carries no damage and the rest by strength.
  const std::vector<std::string> expected[] = {
      {"stand 6 ", "damage 33 ", "first strike 260 ms"},
      {"hook chain ", "6 during the palm chain", "damage 12, 35 ", "first strike 180 ms"},
      {"sliding sweep ", "down + 3", "damage 25 ", "first strike 190 ms"},
      {"charge flurry ", "down-charge, up + 3/2/1", "damage 0, 35/30/26 x5 ", "first strike 140 ms"},
  };
  for (const auto& parts : expected) {
    SCOPED_TRACE(parts[0]);
    std::string line;
    for (const auto& l : lines)
      if (l.rfind(parts[0], 0) == 0) line = l;
    for (const auto& part : parts) { EXPECT_NE(line.find(part), std::string::npos) << "'" << part << "' in: " << line; }
  }
}

TEST(MoveList, RefusesAFighterNotBuiltOrUnknownWithOneLine) {
  // A fighter whose moves are not built yet, while there is one.
  static const char* const kNames[13] = {"",    "DEVOZIRE", "DAZIDI", "JABBER", "SKATO",  "HYKER",  "BEAKER",
                                         "MAKO", "SHADOW",   "GEN",    "SNAKEY", "PYTHON", "SANOPEK"};
  int unbuilt = 0;
  for (int id = 12; id >= 1; --id)
    if (!BuiltFighter(id)) unbuilt = id;
  const std::string name = kNames[unbuilt], number = std::to_string(unbuilt);
  const std::string notBuilt = "--moves: " + name + "'s moves are not built yet";
  const std::string byName = "--moves " + name, byNumber = "--moves " + number;
  std::vector<std::pair<const char*, const char*>> cases = {
      {"--moves NOBODY", "--moves: unknown fighter 'NOBODY'"},
      {"--moves 13", "--moves: unknown fighter '13'"},
      {"--moves", "--moves needs a fighter name"},
  };
  if (unbuilt != 0) {
    cases.push_back({byName.c_str(), notBuilt.c_str()});
    cases.push_back({byNumber.c_str(), notBuilt.c_str()});
  }
  for (auto [args, message] : cases) {
    SCOPED_TRACE(args);
    const Printed p = RunMoves(args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    ASSERT_EQ(Lines(p.err).size(), 1u) << p.err;
    EXPECT_NE(p.err.find(message), std::string::npos) << p.err;
  }
}

// The time the list gives is the time the fight takes: run every move of GEN
// that starts on the ground, on 1 ms frames, from its entry step until the
// row entering its first strike step has run. A step lasts its time, or one
// frame more when the timer runs out between frames.
class MoveListTiming : public FightTest {
 protected:
  void SetUp() override {
    OpenHeadless("", 1);
    std::string error;
    ASSERT_TRUE(LoadPinmanData(std::string(KVO_GAME_DIR) + "/fyr.data", error)) << error;
  }
};

TEST_F(MoveListTiming, FirstStrikeComesAfterTheListedTime) {
  StartFight(9, 9, false);
  const FighterDef& gen = *BuiltFighter(9);
  int checked = 0;
  for (int m = 0; m < gen.moveCount; ++m) {
    const MoveDef& move = gen.moves[m];
    const int strike = FirstStrikeStep(move);
    if (move.input.stance != Stance::kStanding && move.input.stance != Stance::kCrouching &&
        move.input.stance != Stance::kChain)
      continue;
    SCOPED_TRACE(move.name);
    Fighter& me = fighter[1];
    // Far apart, standing still, so nothing lands and slows the clock.
    me.x = 200, fighter[2].x = 900, me.vx = fighter[2].vx = 0;
    me.state = move.input.stance == Stance::kCrouching ? "LOW_ATTACK" : "ATTACK";
    me.step = move.entry;
    me.stepTimer = 0;
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return ++frames, me.step == strike; }, 2000));
    const int listed = MsToStep(move, strike);
    const int steps = strike - move.entry - 1;
    EXPECT_GE(frames - 2, listed);
    EXPECT_LE(frames - 2, listed + steps);
    me.state = "STAND", me.step = 1, me.stepTimer = 0;
    Frames(1);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
