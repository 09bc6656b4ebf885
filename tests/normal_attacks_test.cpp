// The eighteen normal attacks of each built fighter against the roster's
// table: the entry step each input starts, and the damage of every strike of
// the move in order.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/roster.h"

namespace {

// Each row is one normal attack of one fighter: the stance and button (1 to 6) that start it, the
// step it enters, and the damage of each striking note in step order. Three stances times six
// buttons give the eighteen rows per fighter.
struct Row {
  int characterId;
  Stance stance;
  int button;
  int entry;
  std::vector<double> damage;
};

// One-letter aliases keep each row of the table short enough to list four to a line.
constexpr Stance S = Stance::kStanding, C = Stance::kCrouching, J = Stance::kJumping;

const Row kTable[] = {
    // JABBER
    {3, S, 1, 130, {18}}, {3, S, 2, 120, {24}}, {3, S, 3, 110, {30}}, {3, S, 4, 70, {12}},
    {3, S, 5, 60, {22}}, {3, S, 6, 50, {32}}, {3, C, 1, 160, {17}}, {3, C, 2, 150, {24}},
    {3, C, 3, 140, {30}}, {3, C, 4, 100, {11}}, {3, C, 5, 90, {21}}, {3, C, 6, 80, {30}},
    {3, J, 1, 190, {17}}, {3, J, 2, 180, {25}}, {3, J, 3, 170, {12, 32}}, {3, J, 4, 220, {16}},
    {3, J, 5, 210, {25}}, {3, J, 6, 200, {32, 10}},
    // SKATO
    {4, S, 1, 100, {15}}, {4, S, 2, 90, {22}}, {4, S, 3, 80, {17, 20}}, {4, S, 4, 70, {11}},
    {4, S, 5, 60, {18}}, {4, S, 6, 50, {27}}, {4, C, 1, 170, {17}}, {4, C, 2, 160, {25}},
    {4, C, 3, 150, {34}}, {4, C, 4, 140, {11}}, {4, C, 5, 130, {25}}, {4, C, 6, 110, {22, 25}},
    {4, J, 1, 200, {16}}, {4, J, 2, 190, {21}}, {4, J, 3, 180, {15, 22}}, {4, J, 4, 230, {14}},
    {4, J, 5, 220, {20}}, {4, J, 6, 210, {29}},
};

TEST(NormalAttacks, EachInputStartsItsStepAndDealsTheTablesDamage) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(testing::Message() << "fighter " << row.characterId << ", stance " << static_cast<int>(row.stance)
                                    << ", button " << row.button);
    const FighterDef* def = BuiltFighter(row.characterId);
    ASSERT_NE(def, nullptr);
    const MoveDef* move = nullptr;
    // If several moves share a stance and button, the last one wins. If none matches, `move` stays
    // null and the ASSERT below ends the test.
    for (int m = 0; m < def->moveCount; ++m)
      if (def->moves[m].input.stance == row.stance && def->moves[m].input.button == row.button) move = &def->moves[m];
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->entry, row.entry);
    std::vector<double> damage;
    // Steps from `entry` to `entry + steps - 1` are walked in order, and each step's notes in list
    // order. Only notes whose strike has a nonzero hitPose count, so JABBER's jumping button 3
    // yields {12, 32}: two strikes on two steps.
    for (int step = move->entry; step < move->entry + move->steps; ++step)
      for (const StepNote& n : move->notes)
        if (n.step == step && n.strike.hitPose != 0) damage.push_back(n.strike.damage);
    EXPECT_EQ(damage, row.damage);
  }
}

}  // namespace
