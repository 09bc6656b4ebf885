// The computer opponent: which options it offers in telling situations, how
// it carries each one out through the command words, the block and its
// counter, the crouch guard, dozing, and whole computer-against-computer
// matches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "fight/fighter.h"
#include "fighters/computer.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/settings.h"
#include "platform/platform.h"
#include "tests/fight_fixture.h"

namespace {

class ComputerTest : public FightTest {
 protected:
  // GEN against a computer GEN at `distance`: fighter 1 at x 400 facing +x,
  // fighter 2 (the computer under test) to its right facing -x, both
  // standing, fixed weights and no personality re-roll.
  void Place(double distance, int level = 4) {
    StartFight(9, 9, true);
    Fighter& me = fighter[2];
    Fighter& them = fighter[1];
    them.x = 400;
    me.x = 400 + distance;
    me.facing = 0;
    them.facing = 1;
    me.aiLevel = static_cast<int16_t>(level);
    me.aiWeightAttack = 2;
    me.aiWeightBlock = 3;
    me.aiWeightJump = 1;
    me.aiWeightDuck = 1;
    me.aiWeightSpecial = 0;
    me.aiWeightWalkTo = 2;
    me.aiWeightWalkAway = 1;
    me.personalityTimer = 1e9;
    me.holdDown = 0;  // GEN's flurry stays out of the table
    me.dozeState = 0;
    me.dozeTimer = 1e9;  // awake (below level 4 it would doze now and then)
    engine.frameDelta = 16;
  }
  // All weights 0: nothing the computer could pick replaces a given option.
  void NothingToPick() {
    Fighter& me = fighter[2];
    me.aiWeightAttack = me.aiWeightBlock = me.aiWeightJump = me.aiWeightDuck = 0;
    me.aiWeightSpecial = me.aiWeightWalkTo = me.aiWeightWalkAway = 0;
  }
  // A computer HYKER with its strike point inside an attacking GEN and
  // nothing else to pick.
  void ThrowInReach(int level) {
    Place(60, level);
    NothingToPick();
    fighter[2].characterId = 5;
    fighter[1].bodyLeft = 380, fighter[1].bodyRight = 440, fighter[1].bodyTop = 250, fighter[1].bodyBottom = 400;
    fighter[2].strikeX = 430, fighter[2].strikeY = 300;
    fighter[1].state = "ATTACK";
  }
  void Give(const char* option, int button = 0, double timer = 1000) {
    fighter[2].aiOption = option;
    fighter[2].aiButton = static_cast<int16_t>(button);
    fighter[2].aiTimer = timer;
  }
  // One run of the computer for fighter 2, as the controls step makes it.
  static void Run() {
    fight.currentPlayer = 2;
    fight.opponent = 1;
    for (int b = 1; b <= 6; ++b) CommandButton(b) = 0;
    fight.cmdX = fight.cmdY = 0;
    RunComputerOpponent();
  }
  // The option table as "NAME xN|NAME xN", empty entries skipped.
  static std::string Table() {
    std::string text;
    for (int i = 0; i <= fight.optionCount; ++i) {
      const ComputerOption& o = fight.optionTable[i];
      if (o.name.length == 0) continue;
      int copies = 1;
      while (i + copies <= fight.optionCount && fight.optionTable[i + copies].name == o.name) ++copies;
      if (!text.empty()) text += "|";
      text += std::string(o.name.View()) + " x" + std::to_string(copies);
      i += copies - 1;
    }
    return text;
  }
  static std::string Buttons() {
    std::string b;
    for (int n = 1; n <= 6; ++n) b += std::to_string(CommandButton(n));
    return b;
  }
};

// ---- The options offered ------------------------------------------------------

struct OfferCase {
  const char* name;
  double distance;
  int level;
  std::function<void(Fighter& me, Fighter& them)> setup;
  const char* table;
};

TEST_F(ComputerTest, OffersTheOptionsTheSituationAllows) {
  auto nothing = [](Fighter&, Fighter&) {};
  auto crouching = [](Fighter& f) {
    f.state = "DUCK";
    f.step = 21;
  };
  auto projectile = [](double x, int owner) {
    return [x, owner](Fighter& me, Fighter&) {
      Projectile& p = fight.projectile[3];
      p.type = 2;
      p.owner = static_cast<int16_t>(owner);
      p.x = me.x + x;
      p.y = 350;
    };
  };
  const OfferCase cases[] = {
      {"distance 60 on the ground", 60, 4, nothing, "ATTACK GROUND x2|DUCK x1"},
      {"distance 80: GEN's long attack and walking in", 80, 4, nothing, "ATTACK LONG x1|WALK TO x2|DUCK x1"},
      {"both crouching close: two groups of attacks", 60, 4,
       [&](Fighter& me, Fighter& them) { crouching(me), crouching(them); }, "ATTACK GROUND x4"},
      {"out of reach and far: walk, jump in or away, duck", 300, 4, nothing,
       "WALK TO x2|JUMP INTO x1|JUMP AWAY x1|DUCK x1"},
      {"far beyond ducking range", 600, 4,
       [](Fighter& me, Fighter& them) {
         them.x = 100;
         me.x = 700;
       },
       "WALK TO x2|JUMP INTO x1|JUMP AWAY x1"},
      {"the wall close behind: no jump away", 300, 4, [](Fighter& me, Fighter&) { me.x = fight.wallRight - 150; },
       "WALK TO x2|JUMP INTO x1|DUCK x1"},
      {"an attacking opponent: block, back off", 200, 4, [](Fighter&, Fighter& them) { them.state = "ATTACK"; },
       "WALK TO x2|WALK AWAY x1|JUMP INTO x1|JUMP AWAY x1|DUCK x1|BLOCK x3"},
      {"an air attack beyond 310 px is no threat", 320, 4,
       [](Fighter&, Fighter& them) { them.state = "AIR_ATTACK"; }, "WALK TO x2|JUMP INTO x1|JUMP AWAY x1|DUCK x1"},
      {"an opponent getting up: back off", 300, 4, [](Fighter&, Fighter& them) { them.step = -6; },
       "WALK TO x2|WALK AWAY x1|JUMP INTO x1|JUMP AWAY x1|DUCK x1"},
      {"an opponent in the air: no walking in", 200, 4, [](Fighter&, Fighter& them) { them.y = 300; },
       "JUMP INTO x1|JUMP AWAY x1|DUCK x1"},
      {"in the air itself: nothing to do", 200, 4, [](Fighter& me, Fighter&) { me.y = 300; }, ""},
      {"a projectile in the threat zone at level 2: block, no jumps", 300, 2, projectile(-150, 1),
       "WALK TO x2|DUCK x1|BLOCK x3"},
      {"the same at level 1 still jumps", 300, 1, projectile(-150, 1),
       "WALK TO x2|JUMP INTO x1|JUMP AWAY x1|DUCK x1|BLOCK x3"},
      {"a projectile 39 px behind counts", 300, 2, projectile(39, 1), "WALK TO x2|DUCK x1|BLOCK x3"},
      {"a projectile 40 px behind does not", 300, 2, projectile(40, 1),
       "WALK TO x2|JUMP INTO x1|JUMP AWAY x1|DUCK x1"},
      {"the computer's own projectile is no threat", 300, 2, projectile(-150, 2),
       "WALK TO x2|JUMP INTO x1|JUMP AWAY x1|DUCK x1"},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.distance, c.level);
    c.setup(fighter[2], fighter[1]);
    Run();
    EXPECT_EQ(Table(), c.table);
  }
}

TEST_F(ComputerTest, OptionsCarryTheirButtonsDurationsAndFlags) {
  Place(80);
  Run();
  for (int i = 0; i <= fight.optionCount; ++i) {
    const ComputerOption& o = fight.optionTable[i];
    SCOPED_TRACE(std::string(o.name.View()));
    if (o.name == "ATTACK LONG") {
      EXPECT_EQ(o.button, 3);  // GEN's preferred button
      EXPECT_EQ(o.interruptible, 1);
      EXPECT_EQ(o.duration, 120);
    } else if (o.name == "WALK TO") {
      EXPECT_EQ(o.interruptible, 0);
      EXPECT_GE(o.duration, 100);
      EXPECT_LT(o.duration, 1500);
    } else if (o.name == "DUCK") {
      EXPECT_EQ(o.interruptible, 0);
      EXPECT_GE(o.duration, 250);
      EXPECT_LT(o.duration, 1650);
    }
  }
  // Close in: the random attack button is one of the six, and the two
  // copies of one offer share it.
  Place(60);
  Run();
  const ComputerOption& a = fight.optionTable[0];
  ASSERT_EQ(a.name, "ATTACK GROUND");
  EXPECT_GE(a.button, 1);
  EXPECT_LE(a.button, 6);
  EXPECT_EQ(fight.optionTable[1].button, a.button);
  EXPECT_EQ(a.duration, 40);
}

TEST_F(ComputerTest, ComboGuardFloodsTheTableWithBlocksFromLevelSix) {
  struct Case {
    int level, hits;
    bool guard;
  };
  const Case cases[] = {{5, 4, false}, {6, 2, false}, {6, 3, true}, {7, 1, false}, {7, 2, true},
                        {8, 0, false}, {8, 1, true},  {9, 3, false}, {9, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.hits) + " hits");
    Place(200, c.level);
    fighter[1].state = "ATTACK";
    fighter[1].comboHits = c.hits;
    Run();
    EXPECT_EQ(Table(), std::string("WALK TO x2|WALK AWAY x1|JUMP INTO x1|JUMP AWAY x1|DUCK x1|BLOCK x") +
                           (c.guard ? "28" : "3"));
  }
  // Chained hits count as well.
  Place(200, 8);
  fighter[1].state = "LOW_ATTACK";
  fighter[1].chainHits = 1;
  Run();
  EXPECT_NE(Table().find("BLOCK x28"), std::string::npos) << Table();
}

TEST_F(ComputerTest, ThrowersThrowWhenTheirStrikePointIsInsideTheOpponent) {
  struct Case {
    int characterId, level;
    const char* state;
    bool inside;
    int groups;  // of aiWeightAttack copies; the fourth lasts 100 ms
  };
  const Case cases[] = {
      {5, 3, "STAND", true, 3},  {5, 6, "STAND", true, 4},  {2, 4, "STAND", true, 4}, {5, 2, "STAND", true, 0},
      {5, 6, "DUCK", true, 0},   {5, 6, "STAND", false, 0}, {9, 6, "STAND", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fighter " + std::to_string(c.characterId) + " level " + std::to_string(c.level) + " " + c.state);
    Place(60, c.level);
    Fighter& me = fighter[2];
    Fighter& them = fighter[1];
    me.characterId = static_cast<int16_t>(c.characterId);
    me.state = c.state;
    if (std::string(c.state) == "DUCK") me.step = 21;
    them.bodyLeft = 380, them.bodyRight = 440, them.bodyTop = 250, them.bodyBottom = 400;
    me.strikeX = c.inside ? 430 : 450;
    me.strikeY = 300;
    Run();
    int throws = 0, short_ = 0;
    for (int i = 0; i <= fight.optionCount; ++i) {
      const ComputerOption& o = fight.optionTable[i];
      if (!(o.name == "THROW")) continue;
      ++throws;
      EXPECT_EQ(o.button, 6);
      EXPECT_EQ(o.interruptible, 1);
      if (o.duration == 100) ++short_;
    }
    EXPECT_EQ(throws, c.groups * me.aiWeightAttack);
    EXPECT_EQ(short_, c.groups == 4 ? me.aiWeightAttack : 0);
    // Above level 5 the throw is in hand at once: the option slot holds a
    // throw or whatever the pick of the same run put there, never nothing.
    if (c.groups > 0 && c.level > 5) {
      EXPECT_NE(me.aiOption.View(), "");
    }
  }
  // With nothing else to pick, the slot keeps "HACKED THROW" for 30 ms: a
  // standing thrower drops even a running block for it.
  for (int level : {5, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ThrowInReach(level);
    Fighter& me = fighter[2];
    Give("BLOCK", 0, 2000);
    Run();
    EXPECT_EQ(me.aiOption.View(), level == 6 ? "HACKED THROW" : "BLOCK");
    if (level == 6) {
      EXPECT_EQ(me.aiTimer, 14);
      EXPECT_EQ(Buttons(), "000000");
      EXPECT_EQ(fight.cmdX, 0);
    }
  }
}

TEST_F(ComputerTest, AddComputerOptionFillsTheLowestFreeEntriesUpTo49) {
  Place(300);
  for (ComputerOption& o : fight.optionTable) o = ComputerOption{};
  fight.currentPlayer = 2;
  AddComputerOption("WALK TO", 0, 0, 500, 30);
  AddComputerOption("BLOCK", 0, 1, 2000, 30);  // only 20 fit
  EXPECT_EQ(fight.optionCount, 49);
  EXPECT_EQ(Table(), "WALK TO x30|BLOCK x20");
  EXPECT_EQ(fight.optionTable[50].name, "");
  // A hole is filled first; the copies that find no room are dropped.
  fight.optionTable[7] = ComputerOption{};
  AddComputerOption("DUCK", 0, 0, 300, 3);
  EXPECT_EQ(fight.optionTable[7].name, "DUCK");
  EXPECT_EQ(fight.optionTable[50].name, "");
  EXPECT_EQ(fight.optionCount, 49);
  // Nothing at all for no copies.
  for (ComputerOption& o : fight.optionTable) o = ComputerOption{};
  AddComputerOption("DUCK", 0, 0, 300, 0);
  EXPECT_EQ(fight.optionCount, 0);
  EXPECT_EQ(Table(), "");
}

TEST_F(ComputerTest, SomeFightersTakeNoOptionsInTheMiddleOfCertainMoves) {
  struct Case {
    int characterId, step;
    const char* option;
    bool added;
  };
  const Case cases[] = {
      {7, 420, "JUMP INTO", false},          {7, 420, "SPECIAL TITOO STAMP", true}, {8, 449, "BLOCK", false},
      {8, 450, "BLOCK", true},               {7, 399, "WALK TO", true},             {12, 305, "ATTACK GROUND", false},
      {12, 305, "HORNS", true},              {12, 310, "ATTACK LONG", true},        {9, 420, "JUMP INTO", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.characterId) + " at step " + std::to_string(c.step) + ": " + c.option);
    Place(300);
    for (ComputerOption& o : fight.optionTable) o = ComputerOption{};
    fight.optionCount = 0;
    fight.currentPlayer = 2;
    fighter[2].characterId = static_cast<int16_t>(c.characterId);
    fighter[2].step = static_cast<int16_t>(c.step);
    AddComputerOption(c.option, 1, 1, 100, 2);
    EXPECT_EQ(Table(), c.added ? std::string(c.option) + " x2" : "");
  }
}

// ---- Carrying out an option ----------------------------------------------------

struct CarryCase {
  const char* option;
  int button;
  double timer;
  std::function<void()> setup;  // after the placing
  int cmdX, cmdY;
  const char* buttons;
  std::function<void()> check;  // further expectations
};

TEST_F(ComputerTest, CarriesOutEachOptionThroughTheCommandWords) {
  // The computer stands at x 600 facing -x, the opponent at x 400: toward
  // and forward are -2, away and back +2.
  auto none = [] {};
  auto logEnds = [](const char* digits) {
    return [digits] {
      const std::string log(fighter[2].directionLog.View());
      EXPECT_EQ(log.substr(log.size() - 3), digits);
      EXPECT_EQ(fighter[2].aiOption.View(), "");  // a motion fires once
    };
  };
  auto inputLog = [](const char* text) { return [text] { EXPECT_EQ(player[2].inputLog.View(), text); }; };
  auto raw = [](int x, int y) {
    return [x, y] {
      EXPECT_EQ(player[2].stickX, x);
      EXPECT_EQ(player[2].stickY, y);
    };
  };
  auto optionIs = [](const char* name) { return [name] { EXPECT_EQ(fighter[2].aiOption.View(), name); }; };
  auto at = [](double x) { return [x] { fighter[2].x = x; }; };
  auto atStep = [](int step) { return [step] { fighter[2].step = static_cast<int16_t>(step); }; };
  const CarryCase cases[] = {
      {"THROW", 6, 150, none, -2, 0, "000001", none},
      {"WALK TO", 0, 900, none, -2, 0, "000000", none},
      {"WALK AWAY", 0, 900, none, 2, 0, "000000", none},
      {"ATTACK LONG", 3, 120, none, 0, 0, "001000", [] { EXPECT_EQ(fighter[2].directionLog, ""); }},
      {"ATTACK GROUND", 5, 40, none, 0, 0, "000010", none},
      {"DUCK", 0, 900, none, 0, 2, "000000", none},
      {"JUMP INTO", 0, 50, none, -2, -2, "000000", none},
      {"JUMP AWAY", 0, 50, none, 2, -2, "000000", none},
      {"SPECIAL WHIZZ", 2, 280, none, -2, 0, "010000", none},
      {"SPECIAL KNIFE", 4, 280, none, -2, 0, "000100", none},
      {"SPECIAL FIREBALL", 5, 280, none, 0, 0, "000010", logEnds("214")},
      {"SPECIAL MONKEYFLIP", 1, 280, at(200), 0, 0, "100000", logEnds("236")},
      {"SPECIAL BACKFLIP", 1, 220, none, 0, 0, "100000", logEnds("236")},
      {"SPECIAL SKATOUPPERCUT", 6, 220, none, 0, 0, "000001", logEnds("421")},
      {"SPECIAL BRAINDAMAGE", 4, 250, at(200), 0, 0, "000100", logEnds("623")},
      {"SPECIAL ROLL LEFT", 2, 300, none, -2, 2, "000000", none},
      {"SPECIAL ROLL RIGHT", 2, 90, none, 2, -1, "010000", none},
      {"SPECIAL TITOOJUMP INTO", 3, 90, none, -2, -1, "001000", none},
      {"SPECIAL TITOOJUMP AWAY", 3, 90, atStep(405), 2, -1, "000000", none},
      {"SPECIAL MONKEYFLING", 0, 300, none, 0, 2, "000000", none},
      {"SPECIAL MONKEYFLING", 0, 40, none, 0, 2, "000001", none},
      {"SPECIAL TITOO STAMP", 2, 100, none, 0, 0, "010000", none},
      {"NECK BITE", 0, 600, none, -2, 0, "000000", inputLog("RRL6")},
      {"NECK BITE", 0, 600, atStep(401), 0, 0, "000000", none},
      {"FLYING BITE", 0, 400, none, -2, 0, "000001", inputLog("LL6")},
      {"SLITHER", 0, 500, none, -2, 0, "000000", inputLog("DDL")},
      {"UNSLITHER", 0, 200, atStep(504), 0, -1, "000000", inputLog("U")},
      {"CHARGE", 0, 4000, none, -2, 0, "000000",
       [] {
         EXPECT_EQ(player[2].inputLog.View(), "LLL");
         EXPECT_EQ(player[2].stickX, -2);
         EXPECT_EQ(fighter[2].aiOption.View(), "CHARGE");  // 200 px to go
       }},
      {"CHARGE", 0, 4000, at(495), -2, 0, "000000", optionIs("")},  // within 100 px: done
      {"HORNS", 0, 150, none, -2, 0, "000001", raw(-2, 0)},
      {"SUPERJUMP", 0, 200, none, -2, -2, "000000", raw(-2, -2)},
      {"SUPERJUMP", 0, 200, [] { fighter[2].y = 290; }, -2, 2, "000001",
       [] {
         EXPECT_EQ(fighter[2].aiOption.View(), "DOWNWARD STRIKE");
         EXPECT_EQ(fighter[2].aiTimer, 500 - 16);
         EXPECT_EQ(player[2].stickY, 2);
       }},
      {"DOWNWARD STRIKE", 0, 500, none, -2, 2, "000001", raw(-2, 2)},
      {"DOWNWARD STRIKE", 0, 500, at(430), 0, 2, "000001", raw(0, 2)},
      {"DO NOTHING!", 0, 500, none, 0, 0, "000000", none},
      {"HACKED THROW", 0, 30, none, 0, 0, "000000", none},
  };
  for (const CarryCase& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " with " + std::to_string(c.timer) + " ms left");
    Place(200);
    NothingToPick();
    player[2] = PlayerInput{};
    c.setup();
    Give(c.option, c.button, c.timer);
    Run();
    EXPECT_EQ(fight.cmdX, c.cmdX);
    EXPECT_EQ(fight.cmdY, c.cmdY);
    EXPECT_EQ(Buttons(), c.buttons);
    c.check();
  }
}

TEST_F(ComputerTest, ChargeAndReleaseCrouchesThenPressesInTheLast100Ms) {
  Place(200);
  NothingToPick();
  Give("SPECIAL JABBEROVERHEAD", 2, 190);
  int frames = 0;
  while (fighter[2].aiOption == "SPECIAL JABBEROVERHEAD" && frames < 50) {
    const double left = fighter[2].aiTimer;
    SCOPED_TRACE(std::to_string(left) + " ms left");
    Run();
    ++frames;
    if (left > 100) {
      EXPECT_EQ(fight.cmdY, 2);
      EXPECT_EQ(Buttons(), "000000");
    } else {
      EXPECT_EQ(fight.cmdY, -1);
      EXPECT_EQ(Buttons(), "010000");
    }
  }
  EXPECT_EQ(frames, 12);  // 190 ms in steps of 16
}

// GEN's charge flurry is a player's move: a computer GEN charged in front of
// an open opponent, with every copy going to specials, is offered no special
// option and never flurries; the option's name is not one it carries out.
TEST_F(ComputerTest, AComputerGenOffersNoSpecial) {
  for (const char* theirState : {"OPEN", "STAND"}) {
    SCOPED_TRACE(theirState);
    Place(200, 9);
    NothingToPick();
    fighter[2].aiWeightSpecial = 10;
    for (int frame = 0; frame < 300; ++frame) {
      fighter[2].holdDown = 5000;
      fighter[2].state = "STAND";
      fighter[2].step = 0;
      fighter[1].state = theirState;
      Run();
      ASSERT_EQ(Table().find("SPECIAL"), std::string::npos) << Table();
      ASSERT_FALSE(fighter[2].aiOption.View().starts_with("SPECIAL")) << fighter[2].aiOption.CStr();
    }
  }
  EXPECT_FALSE(ComputerCarriesOut("SPECIAL FLURRY"));

  // Given the flurry's old name anyway, he carries out nothing.
  Place(200);
  NothingToPick();
  fighter[2].holdDown = 1200;
  Give("SPECIAL FLURRY", 3, 190);
  for (int frame = 0; frame < 12; ++frame) {
    Run();
    EXPECT_EQ(fight.cmdY, 0);
    EXPECT_EQ(Buttons(), "000000");
  }
}

TEST_F(ComputerTest, BlockHoldsAgainstAnAttackAndCountersAtLevelFive) {
  struct Case {
    const char* name;
    int characterId, level;
    const char* theirState;
    int attackStarted;
    const char* myState;
    int cmdX, cmdY;
    const char* buttons;
    bool ended;
  };
  const Case cases[] = {
      {"an attack: hold back", 9, 4, "ATTACK", 0, "BLOCK", 2, 0, "000000", false},
      {"the attack is over: drop the block at once", 9, 4, "OPEN", 0, "BLOCK", 2, 0, "000000", true},
      {"a low attack: block low from level 2", 9, 2, "LOW_ATTACK", 0, "BLOCK", 2, 2, "000000", false},
      {"a low attack at level 1: stays high", 9, 1, "LOW_ATTACK", 0, "BLOCK", 2, 0, "000000", false},
      {"the strike comes at level 4: keep blocking", 9, 4, "ATTACK", 1, "BLOCK", 2, 0, "000000", false},
      {"the strike comes at level 5: GEN counters with 5", 9, 5, "ATTACK", 1, "BLOCK", 0, 0, "000010", true},
      {"a thrower in reach at level 6 throws instead", 5, 6, "ATTACK", 1, "BLOCK", -1, 0, "000001", true},
      {"JABBER counters with 4", 3, 6, "ATTACK", 1, "BLOCK", 0, 0, "000100", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(60, c.level);
    NothingToPick();
    Fighter& me = fighter[2];
    Fighter& them = fighter[1];
    me.characterId = static_cast<int16_t>(c.characterId);
    me.state = c.myState;
    them.state = c.theirState;
    them.attackStarted = static_cast<int16_t>(c.attackStarted);
    them.bodyLeft = 380, them.bodyRight = 470, them.bodyTop = 250, them.bodyBottom = 400;
    me.strikeX = 440, me.strikeY = 300;
    Give("BLOCK", 0, 2000);
    Run();
    EXPECT_EQ(fight.cmdX, c.cmdX);
    EXPECT_EQ(fight.cmdY, c.cmdY);
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_EQ(me.aiOption.View(), c.ended ? "" : "BLOCK");
  }
}

TEST_F(ComputerTest, ABlockAgainstAProjectileLastsWhileItThreatens) {
  Place(300);
  NothingToPick();
  fighter[2].projectileThreat = 1;
  Give("BLOCK", 0, 500);
  Run();
  EXPECT_EQ(fighter[2].aiOption.View(), "BLOCK");
  fighter[2].projectileThreat = 0;
  Run();
  EXPECT_EQ(fighter[2].aiOption.View(), "");
}

TEST_F(ComputerTest, CrouchGuardAgainstALowOpponentFromLevelFive) {
  struct Case {
    int level;
    const char* option;
    double distance;
    bool guard;
  };
  const Case cases[] = {{5, "WALK TO", 150, true},  {5, "ATTACK GROUND", 60, true}, {5, "DUCK", 150, false},
                        {4, "WALK TO", 150, false}, {5, "WALK TO", 210, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " at level " + std::to_string(c.level) + ", " +
                 std::to_string(c.distance) + " px");
    Place(c.distance, c.level);
    NothingToPick();
    fighter[1].state = "DUCK";
    fighter[1].step = 21;
    Give(c.option, 4, 1000);
    Run();
    if (c.guard) {
      EXPECT_EQ(fight.cmdY, 1);
      EXPECT_EQ(fight.cmdX, 1);  // away from the opponent on its left
      EXPECT_EQ(Buttons(), "000000");
    } else {
      EXPECT_NE(fight.cmdY, 1);
    }
  }
}

TEST_F(ComputerTest, AnEmptyTableLeavesTheOptionRunningUntilItsTimeIsUp) {
  Place(200);
  fighter[2].y = 300;  // in the air: nothing applies
  Give("WALK TO", 0, 40);
  Run();
  EXPECT_EQ(Table(), "");
  EXPECT_EQ(fighter[2].aiOption.View(), "WALK TO");
  EXPECT_EQ(fighter[2].aiTimer, 24);
  Run();
  Run();  // the walk's last frame
  EXPECT_EQ(fight.cmdX, -2);
  EXPECT_EQ(fighter[2].aiOption.View(), "");
  EXPECT_EQ(fighter[2].aiTimer, 0);
  Run();  // then it stands still
  EXPECT_EQ(fight.cmdX, 0);
  EXPECT_EQ(fight.cmdY, 0);
}

TEST_F(ComputerTest, IdleComputerPicksFromTheTableAndKeepsPickingOnlyInterruptibleOptions) {
  // Idle: anything in the table may be taken.
  Place(300);
  fighter[2].aiWeightWalkTo = 5;
  Run();
  EXPECT_NE(fighter[2].aiOption.View(), "");
  // Walking (not interruptible) while only a non-interruptible option is on
  // offer: the walk goes on.
  Place(300);
  Give("WALK AWAY", 0, 1000);
  Run();
  EXPECT_EQ(fighter[2].aiOption.View(), "WALK AWAY");
  // An attack within reach cuts in.
  Place(60);
  Give("WALK AWAY", 0, 1000);
  Run();
  EXPECT_EQ(fighter[2].aiOption.View(), "ATTACK GROUND");
}

TEST_F(ComputerTest, HoldTimesGrowEveryFrameAndThePersonalityIsRolledAgain) {
  Place(300);
  fighter[2].holdLeft = fighter[2].holdRight = 0;
  fighter[2].personalityTimer = 10;
  fighter[2].aiWeightBlock = 0;
  Run();
  EXPECT_EQ(fighter[2].holdLeft, 16);
  EXPECT_EQ(fighter[2].holdRight, 16);
  EXPECT_EQ(fighter[2].holdDown, 16);
  EXPECT_GE(fighter[2].personalityTimer, 4000);
  EXPECT_LT(fighter[2].personalityTimer, 10000);
  EXPECT_GE(fighter[2].aiWeightBlock, 4);  // GEN's block weight, rolled again
}

TEST_F(ComputerTest, WeakerComputersDozeAndLevelFourNeverDoes) {
  // The share of frames spent dozing over a minute of game time.
  auto dozing = [this](int level) {
    Place(60, level);
    fighter[2].dozeState = 0;
    fighter[2].dozeTimer = 0;
    int asleep = 0;
    const int frames = 3750;
    for (int f = 1; f <= frames; ++f) {
      PlatformBeginFrame(f);  // a new clock reading, so new random draws
      Run();
      if (fighter[2].aiOption == "DO NOTHING!") {
        ++asleep;
        EXPECT_EQ(Buttons(), "000000");
      }
    }
    return static_cast<double>(asleep) / frames;
  };
  const double level1 = dozing(1);
  const double level3 = dozing(3);
  EXPECT_GT(level1, 0.4);
  EXPECT_GT(level3, 0.02);
  EXPECT_LT(level3, level1 / 2);
  EXPECT_EQ(dozing(4), 0);
  EXPECT_GT(dozing(0), 0.4);  // a level below 1 dozes as level 1
}

TEST_F(ComputerTest, SpecialsComeOutWhateverElseTheTableOffers) {
  // An uppercut motion it writes goes into the log, but the motion reading
  // follows a player's stick only: no uppercut motion is seen, on that frame
  // or the next, and the option is done.
  Place(200);
  NothingToPick();
  Give("SPECIAL SKATOUPPERCUT", 6, 220);
  Run();
  EXPECT_EQ(fighter[2].specialMotion, -1);
  EXPECT_EQ(fighter[2].directionLog.View().substr(fighter[2].directionLog.length - 3), "421");
  EXPECT_EQ(Buttons(), "000001");
  EXPECT_EQ(fighter[2].aiOption.View(), "");
  Run();
  EXPECT_EQ(fighter[2].specialMotion, -1);

  // The option running, drawn again, keeps the time it has left (a charge
  // drawn anew every frame would never be released).
  Place(60);
  Give("ATTACK GROUND", 3, 40);
  Run();
  ASSERT_EQ(Table(), "ATTACK GROUND x2|DUCK x1");
  EXPECT_EQ(fighter[2].aiOption.View(), "ATTACK GROUND");
  EXPECT_EQ(fighter[2].aiTimer, 24);

  // Above level 5 a throw within reach takes the option slot, but not from
  // a throw or a special under way.
  struct Case {
    const char* running;
    const char* after;
  };
  const Case cases[] = {{"", "HACKED THROW"},
                        {"THROW", "THROW"},
                        {"SPECIAL ROLL MIDDLE", "SPECIAL ROLL MIDDLE"},
                        {"BLOCK", "HACKED THROW"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("running: ") + c.running);
    ThrowInReach(6);
    Fighter& me = fighter[2];
    Give(c.running, 6, 150);
    Run();
    EXPECT_EQ(me.aiOption.View(), c.after);
    if (std::string(c.after) == "THROW") {
      EXPECT_EQ(Buttons(), "000001");  // carried out: toward and button 6
      EXPECT_EQ(fight.cmdX, -2);
    }
  }
}

// ---- Whole fights -------------------------------------------------------------

TEST_F(ComputerTest, ComputerAgainstComputerPlaysAMatchToItsEnd) {
  StartComputerMatch(9, 9, 3);
  ASSERT_EQ(game.quickWatch, 1);
  int hits = 0, flurryFrames = 0;
  const bool ended = RunUntil(
      [&] {
        for (int s = 1; s <= 2; ++s) {
          if (fighter[s].state == "HIT") ++hits;
          if (fighter[s].step >= 400 && fighter[s].step <= 423) ++flurryFrames;
        }
        return game.quickWatch == 0;
      },
      3 * 6600);  // three whole rounds of 99 s at 16 ms
  ASSERT_TRUE(ended) << "round " << fight.roundNumber << ", phase " << game.phase.CStr();
  EXPECT_TRUE(game.side[1].roundsWon == fyr.maxRoundsToWin || game.side[2].roundsWon == fyr.maxRoundsToWin);
  EXPECT_GT(hits, 0);
  EXPECT_EQ(flurryFrames, 0);  // the flurry is a player's move: the computer's GEN never uses it
  // The winner's match is over: the game moved on to the next opponent.
  EXPECT_NE(game.gameState, kStateFight);
}

} // namespace
