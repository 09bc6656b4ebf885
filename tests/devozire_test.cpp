// DEVOZIRE: her specials' inputs against their near misses, the whizz that
// cuts again each time its delay runs out, the iron fan a heavy combo knocks
// out of her hand, and a scripted match against GEN to its end.
#include <gtest/gtest.h>

#include <string>

#include "fight/hits.h"
#include "fighters/roster.h"
#include "tests/fight_fixture.h"
#include "tests/match_script.h"

namespace {

class Devozire : public FightTest {};

bool InMove(int step, int entry) { return InMoveOf(1, step, entry); }

// Cobra: down charge, then up with 6 / 5 / 4, crouching. Whizz: back charge,
// then toward with 3 / 2 / 1, on the ground.
TEST_F(Devozire, SpecialsStartFromTheirInputsAndNotFromTheNearMiss) {
  struct Case {
    const char* what;
    const char* keys;  // held on the first frame
    const char* state;
    double y, holdDown, holdLeft;
    int entry, strength;  // entry 0: no special starts
  } cases[] = {
      {"cobra, kick 6", "UP+D", "DUCK", 400, 1000, 0, 300, 3},
      {"cobra, kick 5", "UP+S", "DUCK", 400, 1000, 0, 300, 2},
      {"cobra, kick 4", "UP+A", "DUCK", 400, 1000, 0, 300, 1},
      {"cobra, 6 and 4 together: the lowest decides", "UP+D+A", "DUCK", 400, 1000, 0, 300, 1},
      {"cobra after a charge of 999 ms", "UP+D", "DUCK", 400, 999, 0, 0, 0},
      {"cobra from standing", "UP+D", "STAND", 400, 1000, 0, 0, 0},
      {"cobra without up", "D", "DUCK", 400, 1000, 0, 0, 0},
      {"whizz, punch 3", "RIGHT+C", "STAND", 400, 0, 1000, 400, 3},
      {"whizz, punch 2", "RIGHT+X", "STAND", 400, 0, 1000, 400, 2},
      {"whizz, punch 1, crouching", "RIGHT+Z", "DUCK", 400, 0, 1000, 400, 1},
      {"whizz after a charge of 999 ms", "RIGHT+C", "STAND", 400, 0, 999, 0, 0},
      {"whizz in the air", "RIGHT+C", "JUMP", 300, 0, 1000, 0, 0},
      {"whizz with a kick button", "RIGHT+D", "STAND", 400, 0, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(std::string("1 ") + c.keys + "\n");
    StartFight(1, 9, false);
    Fighter& dev = fighter[1];
    fighter[2].x = dev.x + 150;
    dev.state = c.state;
    dev.step = std::string(c.state) == "DUCK" ? 21 : std::string(c.state) == "JUMP" ? 12 : 1;
    dev.stepTimer = 100;
    dev.y = c.y;
    dev.airborne = c.y < 400 ? 1 : 0;
    dev.holdDown = c.holdDown;
    dev.releaseDown = c.holdDown > 0 ? 200 : 0;
    dev.holdLeft = c.holdLeft;
    dev.releaseLeft = c.holdLeft > 0 ? 200 : 0;
    Frames(1);
    if (c.entry == 0) {
      EXPECT_FALSE(InMove(dev.step, 300) || InMove(dev.step, 400)) << "step " << dev.step;
    } else {
      EXPECT_TRUE(InMove(dev.step, c.entry)) << "step " << dev.step;
      EXPECT_STREQ(dev.state.CStr(), "ATTACK");
      EXPECT_EQ(dev.attackStrength, c.strength);
      // The charge a move uses is spent.
      EXPECT_DOUBLE_EQ(c.entry == 300 ? dev.holdDown : dev.holdLeft, 0);
    }
    CloseHeadless();
  }
  Open("");
}

// The whizz's cutting step strikes again each time 150 ms have passed since
// its last connecting cut, and never sooner.
TEST_F(Devozire, TheWhizzCutsAgainEachTimeItsDelayRunsOut) {
  Open("1 RIGHT+C\n", 10);
  StartFight(1, 9, false);
  Fighter& dev = fighter[1];
  dev.holdLeft = 1000;
  dev.releaseLeft = 200;
  fighter[2].x = dev.x + 95;
  Frames(1);
  ASSERT_TRUE(InMove(dev.step, 400));
  int hits = 0;
  double lastHealth = fighter[2].health, delayBefore = 0, msSinceHit = 0;
  for (int i = 0; i < 400 && InMove(dev.step, 400); ++i) {
    Frames(1);
    msSinceHit += engine.frameDelta;
    if (fighter[2].health < lastHealth) {
      ++hits;
      EXPECT_EQ(dev.step, 402) << "only the cutting step strikes";
      EXPECT_LE(delayBefore, engine.frameDelta + 1e-9) << "cut again before the delay ran out";
      if (hits > 1) { EXPECT_GE(msSinceHit, 150 - 1e-9); }
      EXPECT_DOUBLE_EQ(dev.multiHitDelay, 150);
      msSinceHit = 0;
    }
    lastHealth = fighter[2].health;
    delayBefore = dev.multiHitDelay;
  }
  EXPECT_GE(hits, 2) << "the fan comes round more than once";
  EXPECT_EQ(dev.step, 1);
}

// Only an opponent who has already won a round knocks the fan away, and only
// with a long combo; the fan flies off behind her, spinning, and is gone once
// it falls below the screen.
TEST_F(Devozire, AHeavyComboKnocksHerFanAwayAndItFliesOff) {
  struct Case {
    const char* what;
    int roundsWon, comboHits;
    bool loses;
  } cases[] = {
      {"fifth hit of a combo, a round already won", 1, 4, true},
      {"fourth hit of a combo", 1, 3, false},
      {"no round won yet", 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open("");
    StartFight(9, 1, false);
    Fighter& dev = fighter[2];
    game.side[1].roundsWon = static_cast<int16_t>(c.roundsWon);
    fighter[1].comboHits = c.comboHits;
    fighter[1].step = 1;
    fighter[1].airComboTimer = 1000;  // the opponent stood on the ground till now
    fight.currentPlayer = 1;
    fight.opponent = 2;
    fight.forceHit = 1;
    Strike(680, 4, 10, 200, 0, 0, 10, 0);
    if (!c.loses) {
      EXPECT_EQ(dev.holdsItem, 1);
      EXPECT_EQ(dev.itemFlying, 0);
      CloseHeadless();
      continue;
    }
    ASSERT_EQ(dev.holdsItem, 0);
    ASSERT_EQ(dev.itemFlying, 1);
    EXPECT_EQ(dev.itemDir, dev.facing);
    EXPECT_GT(dev.itemVx * (dev.facing == 1 ? -1 : 1), 0) << "it flies off behind her";
    double lowest = dev.itemY;
    for (int i = 0; i < 400 && dev.itemFlying == 1; ++i) {
      Frames(1);
      lowest = std::max(lowest, dev.itemY);
      EXPECT_GE(dev.itemAngle, 0);
      EXPECT_LT(dev.itemAngle, 360);
    }
    EXPECT_EQ(dev.itemFlying, 0);
    EXPECT_GE(lowest, 550);
    EXPECT_EQ(dev.holdsItem, 0) << "the fan does not come back within the round";
    CloseHeadless();
  }
  Open("");
}

// The real program: DEVOZIRE against a standing GEN, closing in and using
// both specials again and again, to the end of the match.
TEST(WholeMatch, ScriptedDevozireAgainstGenUsesBothSpecialsAndWins) {
  KeyScript keys;
  keys.Wait(239);  // the announcer
  for (int cycle = 0; cycle < 14; ++cycle) {
    keys.Hold(41, "RIGHT");
    keys.Hold(75, "DOWN+LEFT");  // both charges at once
    keys.Hold(2, "UP");
    keys.Hold(1, "UP+D");        // the cobra
    keys.Wait(72);
    keys.Hold(31, "RIGHT");
    keys.Hold(75, "DOWN+LEFT");
    keys.Hold(2, "RIGHT");
    keys.Hold(1, "RIGHT+C");     // the whizz
    keys.Wait(72);
    keys.Hold(1, "D");
    keys.Wait(39);
  }
  const MatchTrace match = RunScriptedMatch("DEVOZIRE:GEN", 5200, keys);
  ASSERT_TRUE(match.ran);
  bool cobra = false, whizz = false;
  for (int s : match.steps1) cobra = cobra || InMove(s, 300), whizz = whizz || InMove(s, 400);
  EXPECT_TRUE(cobra);
  EXPECT_TRUE(whizz);
  EXPECT_TRUE(match.side1Won);
}

} // namespace
