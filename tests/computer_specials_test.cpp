// The computer opponent's use of each fighter's specials: in a situation
// that offers a special, the computer picks it and its inputs really start
// the move; and every fighter, played by the computer against a computer
// GEN, fights a match to its end and uses its specials on the way.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/engine.h"
#include "fight/fighter.h"
#include "fighters/computer.h"
#include "fighters/moveset.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/settings.h"
#include "tests/fight_fixture.h"

namespace {

struct SpecialCase {
  const char* option;
  int characterId;
  double myX, theirX;  // the computer (side 2) and GEN (side 1, pressing nothing)
  std::function<void(Fighter& me, Fighter& them)> setup;
  bool theyAttack;     // GEN is kept in an attack (a threat)
  int entry;           // the special's first step
  int direction;       // the way the move carries the fighter: +1 / -1 in x, 0 any
};

class ComputerSpecialsTest : public FightTest {
 protected:
  // The computer fighter on side 2 against GEN, both standing, facing each
  // other; it neither attacks, blocks, jumps nor walks in.
  void Place(const SpecialCase& c) {
    StartFight(9, c.characterId, true);
    Fighter& me = fighter[2];
    Fighter& them = fighter[1];
    me.x = c.myX;
    them.x = c.theirX;
    me.facing = me.x < them.x ? 1 : 0;
    them.facing = me.facing == 1 ? 0 : 1;
    me.aiLevel = 9;
    me.aiWeightAttack = me.aiWeightBlock = me.aiWeightJump = 0;
    me.aiWeightDuck = 2;  // crouched, a charge is released at once
    me.aiWeightWalkTo = 0;
    me.aiWeightWalkAway = c.option == std::string("SPECIAL BACKFLIP") ? 2 : 0;  // the backflip's copies
    me.aiWeightSpecial = 2;
    me.personalityTimer = 1e9;
    me.holdDown = me.holdLeft = me.holdRight = 1200;
  }
};

// DAZIDI holding the opponent overhead after his grab.
void HoldingOverhead(Fighter& me, Fighter& them) {
  me.state = "MONKEY";
  me.step = 453;
  me.grabState = 1;
  them.grabState = 2;
  them.state = "MONKEY_GRABBED";
}

bool InMove(const Fighter& f, int entry) {
  const FighterDef* def = FighterDefinition(f.characterId);
  const MoveDef* move = def ? FindMove(*def, static_cast<int16_t>(entry)) : nullptr;
  return move && f.step >= entry && f.step < entry + move->steps;
}

TEST_F(ComputerSpecialsTest, EachSpecialOptionIsPickedAndStartsItsMove) {
  auto none = [](Fighter&, Fighter&) {};
  auto crouching = [](Fighter& me, Fighter&) {
    me.state = "DUCK";
    me.step = 21;
  };
  // In the air at the top of a jump, `above` px over the ground.
  auto jumping = [](double above) {
    return [above](Fighter& me, Fighter&) {
      me.state = "JUMP";
      me.step = 12;
      me.airborne = 1;
      me.y = kGroundY - above;
      me.vy = 0;
    };
  };
  // Coming down in MAKO's or SHADOW's titoo jump.
  auto titooJump = [](Fighter& me, Fighter&) {
    me.state = "AIR_ATTACK";
    me.step = 403;
    me.attackStrength = 2;
    me.airborne = 1;
    me.y = kGroundY - 150;
    me.vy = 0.1;
  };
  // Slithering toward the opponent and nearly under him.
  auto slithering = [](Fighter& me, Fighter&) {
    me.state = "ATTACK";
    me.step = 504;
    me.travelDir = -1;
  };
  const SpecialCase cases[] = {
      {"SPECIAL COBRA", 1, 600, 400, none, false, 300, -1},
      {"SPECIAL WHIZZ", 1, 520, 400, none, false, 400, 0},
      {"SPECIAL MONKEYFLIP", 2, 540, 400, none, false, 300, -1},
      {"SPECIAL MONKEYFLING", 2, 440, 400, HoldingOverhead, false, 500, 0},
      {"SPECIAL KNIFE", 3, 700, 400, none, false, 400, 0},
      {"SPECIAL JABBERUPPERCUT", 3, 460, 400, none, false, 300, 0},
      {"SPECIAL JABBEROVERHEAD", 3, 460, 400, crouching, false, 500, 0},
      {"SPECIAL FIREBALL", 4, 700, 400, none, false, 400, 0},
      {"SPECIAL OVERHEAD", 4, 520, 400, none, false, 550, -1},
      {"SPECIAL BACKFLIP", 4, 480, 400, none, true, 500, 1},
      {"SPECIAL ROLL MIDDLE", 5, 460, 400, none, false, 400, 0},
      {"SPECIAL ROLL LEFT", 5, 550, 400, none, false, 400, -1},
      {"SPECIAL ROLL RIGHT", 6, 250, 400, none, false, 400, 1},
      {"SPECIAL ROLL RIGHT", 6, 480, 400, none, false, 400, 1},  // away from an opponent close in
      {"SPECIAL TITOOJUMP INTO", 7, 700, 400, none, false, 400, -1},
      {"SPECIAL TITOOJUMP AWAY", 8, 500, 400, none, false, 400, 1},
      {"SPECIAL TITOO STAMP", 7, 420, 400, titooJump, false, 450, 0},
      {"SPECIAL LOONGA", 8, 460, 400, crouching, false, 500, 0},
      {"NECK BITE", 10, 460, 400, none, false, 400, 0},
      {"SLITHER", 11, 650, 400, none, false, 500, -1},
      {"UNSLITHER", 10, 420, 400, slithering, false, 510, 0},
      {"FLYING BITE", 11, 600, 400, jumping(150), false, 300, -1},
  };
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " for fighter " + std::to_string(c.characterId));
    Place(c);
    Fighter& me = fighter[2];
    c.setup(me, fighter[1]);
    const double fullHealth = fighter[1].health;
    std::string carried;  // the option carried out on the frame about to run
    const bool started = RunUntil(
        [&] {
          if (c.theyAttack) {  // GEN held in the wind-up of his stand 6
            fighter[1].state = "ATTACK";
            fighter[1].step = 81;
            fighter[1].stepTimer = 1000;
          }
          if (InMove(me, c.entry) && carried == c.option) return true;
          carried = me.aiOption.CStr();
          // Until then the situation stays: an attack or another special may
          // have knocked the opponent away or moved the computer.
          fighter[1].health = fullHealth;
          if ((me.state == "STAND" || me.state == "DUCK") && me.y >= kGroundY) me.x = c.myX, fighter[1].x = c.theirX;
          return false;
        },
        1500);
    EXPECT_TRUE(started) << "not started by the option: step " << me.step << ", state " << me.state.CStr() << ", option "
                         << me.aiOption.CStr() << ", x " << me.x << ", opponent x " << fighter[1].x;
    if (started && c.direction != 0) {
      const double from = me.x;
      Frames(12);  // under way
      EXPECT_EQ(me.x > from ? 1 : -1, c.direction) << "from x " << from << " to " << me.x;
    }
  }
}

// The uppercut-motion options write "623" / "421" into the direction log,
// but motion recognition follows a player's stick only: the button starts
// the fighter's normal attack of that button, never the special.
TEST_F(ComputerSpecialsTest, UppercutMotionOptionsStartOnlyTheButtonsNormalAttack) {
  auto none = [](Fighter&, Fighter&) {};
  auto jumping = [](Fighter& me, Fighter&) {
    me.state = "JUMP";
    me.step = 12;
    me.airborne = 1;
    me.y = kGroundY - 120;
    me.vy = 0;
  };
  struct Case {
    SpecialCase place;
    int button;
    const char* motion;   // written toward the opponent at -x
    const char* attack;   // the state of the normal attack
  };
  const Case cases[] = {
      {{"SPECIAL SKATOUPPERCUT", 4, 460, 400, none, false, 300, 0}, 6, "421", "ATTACK"},
      {{"SPECIAL SKATOUPPERCUT", 4, 460, 400, none, false, 300, 0}, 4, "421", "ATTACK"},
      {{"SPECIAL BRAINDAMAGE", 2, 440, 400, jumping, false, 400, 0}, 5, "421", "AIR_ATTACK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place.option) + " with button " + std::to_string(c.button));
    Place(c.place);
    Fighter& me = fighter[2];
    me.aiWeightSpecial = me.aiWeightDuck = 0;  // only the given option
    c.place.setup(me, fighter[1]);
    me.aiOption = c.place.option;
    me.aiButton = static_cast<int16_t>(c.button);
    me.aiTimer = 220;
    bool wroteMotion = false, attacked = false, special = false;
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      const std::string_view log = me.directionLog.View();
      if (log.size() >= 3 && log.substr(log.size() - 3) == c.motion) wroteMotion = true;
      if (me.state == c.attack) attacked = true;
      if (InMove(me, c.place.entry)) special = true;
    }
    EXPECT_TRUE(wroteMotion);
    EXPECT_TRUE(attacked) << "state " << me.state.CStr() << ", step " << me.step;
    EXPECT_FALSE(special);
  }
}

// Holding the opponent overhead, the computer DAZIDI flings him at any frame
// length: the fling's button comes in the option's last 50 ms, which frames of
// 50 ms or more may never show.
TEST_F(ComputerSpecialsTest, TheHoldEndsInAFlingAtEveryFrameLength) {
  for (int frameMs : {16, 33, 50, 100}) {
    SCOPED_TRACE(std::to_string(frameMs) + " ms frames");
    CloseHeadless();
    Open("", frameMs);
    const SpecialCase c{"SPECIAL MONKEYFLING", 2, 440, 400, HoldingOverhead, false, 500, 0};
    Place(c);
    Fighter& me = fighter[2];
    Fighter& them = fighter[1];
    c.setup(me, them);
    // Ten seconds of game time: ten copies each of walking, attacking and
    // flinging are on offer, so a fling is due long before.
    EXPECT_TRUE(RunUntil([&] { return InMove(me, 500); }, 10000 / frameMs))
        << "still holding: step " << me.step << ", option " << me.aiOption.CStr();
    EXPECT_TRUE(RunUntil([&] { return me.grabState == 0 && them.grabState == 0; }, 3000 / frameMs));
  }
}

TEST_F(ComputerSpecialsTest, EveryMoveTheComputerIsToDoHasAWayOfBeingCarriedOut) {
  ASSERT_NE(FighterDefinition(9), nullptr);
  for (int id = 1; id <= kRosterSize; ++id) {
    const FighterDef* def = FighterDefinition(id);
    if (!def) continue;
    for (int m = 0; m < def->moveCount; ++m) {
      const char* option = def->moves[m].option;
      if (option[0] != 0) { EXPECT_TRUE(ComputerCarriesOut(option)) << "fighter " << id << ": " << option; }
    }
  }
  EXPECT_FALSE(ComputerCarriesOut("SPECIAL NOTHING"));
}

// ---- Whole matches ---------------------------------------------------------------

TEST_F(ComputerSpecialsTest, EveryFighterFightsAComputerGenToTheEndAndUsesItsSpecials) {
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
    SCOPED_TRACE("fighter " + std::to_string(id));
    Open("", 20);
    StartComputerMatch(id, 9, 3);
    const FighterDef* def = FighterDefinition(id);
    ASSERT_NE(def, nullptr);
    // The entry steps of the fighter's own specials (a throw is generic).
    std::set<int> specials, used;
    for (int m = 0; m < def->moveCount; ++m) {
      const std::string option = def->moves[m].option;
      if (!option.empty() && option != "THROW") specials.insert(def->moves[m].entry);
    }
    const bool ended = RunUntil(
        [&] {
          for (int entry : specials)
            if (InMove(fighter[1], entry)) used.insert(entry);
          return game.quickWatch == 0;
        },
        3 * (99000 / 20 + 600));  // three whole rounds with their banners
    EXPECT_TRUE(ended) << "round " << fight.roundNumber << ", phase " << game.phase.CStr();
    EXPECT_TRUE(game.side[1].roundsWon == fyr.maxRoundsToWin || game.side[2].roundsWon == fyr.maxRoundsToWin);
    EXPECT_FALSE(used.empty()) << "no special started";
    CloseHeadless();
  }
}

} // namespace
