// The fighters' move tables against the game's rules: each normal attack
// starts at its step and strikes with its damage, and every sound a move
// plays is a sample the game ships.
#include <gtest/gtest.h>

#include <string>

#include "engine/sound_names.h"
#include "game/roster.h"
#include "fighters/movelist.h"
#include "fighters/roster.h"

namespace {

// Checks each built fighter's move table against the game's rules. For fighters 1, 2 and 9, the
// stance and button of every normal attack must select exactly one move, and that move's entry
// step and damage text must match the table below. Across the whole roster, every sound named by a
// move or by one of its step notes must be among the game's samples.
struct Normal {
  int entry;
  const char* damage;  // the strikes in order, as the move list writes them
};

// Stand 1..6, crouch 1..6, jump 1..6.
struct FighterNormals {
  int characterId;
  Normal normals[18];
};

const FighterNormals kNormals[] = {
    {1,
     {{130, "10"}, {120, "20"}, {110, "10, 22"}, {90, "12"}, {100, "19"}, {50, "28"},
      {170, "12"}, {160, "18"}, {150, "28"}, {80, "14"}, {70, "21"}, {60, "27"},
      {220, "14"}, {210, "24"}, {200, "33"}, {250, "18"}, {240, "24"}, {230, "25 x2"}}},
    {2,
     {{140, "20"}, {120, "32"}, {100, "35, 15"}, {90, "20"}, {70, "30"}, {50, "35, 20"},
      {220, "14"}, {210, "23"}, {200, "30"}, {180, "17"}, {170, "27"}, {160, "37"},
      {250, "15"}, {240, "24"}, {230, "32"}, {280, "18"}, {270, "26"}, {260, "35"}}},
    {9,
     {{90, "22"}, {100, "25"}, {110, "29"}, {70, "18"}, {63, "21"}, {50, "33"},
      {180, "15"}, {170, "22"}, {160, "25"}, {151, "20"}, {140, "29"}, {120, "42"},
      {220, "18"}, {210, "27"}, {200, "29"}, {252, "24"}, {242, "31"}, {230, "37"}}},
};

TEST(FighterTables, EveryNormalAttackStartsAtItsStepWithItsDamage) {
  const Stance kStances[3] = {Stance::kStanding, Stance::kCrouching, Stance::kJumping};
  for (const FighterNormals& f : kNormals) {
    const FighterDef* def = BuiltFighter(f.characterId);
    ASSERT_NE(def, nullptr) << "fighter " << f.characterId;
    for (int i = 0; i < 18; ++i) {
      // Row i of a fighter's normals is stance i / 6 and button i % 6 + 1; for example, i = 9 is
      // crouching button 4, which is entry 80 for fighter 1.
      const Stance stance = kStances[i / 6];
      const int button = i % 6 + 1;
      SCOPED_TRACE("fighter " + std::to_string(f.characterId) + ", stance " + std::to_string(i / 6) + ", button " +
                   std::to_string(button));
      const MoveDef* found = nullptr;
      for (int m = 0; m < def->moveCount; ++m)
        if (def->moves[m].input.stance == stance && def->moves[m].input.button == button) {
          // The loop scans every move instead of stopping at the first match, so a second move on
          // the same input fails here.
          EXPECT_EQ(found, nullptr) << "two moves on one input";
          found = &def->moves[m];
        }
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->entry, f.normals[i].entry);
      // The damage is compared as text, so multi-strike rows such as "10, 22" or "25 x2" must
      // match the move list's own wording exactly.
      EXPECT_EQ(MoveDamageText(*found), f.normals[i].damage);
    }
  }
}

bool IsSample(const char* name) {
  // The roster tables are rebuilt before each lookup, and the sample list is then searched
  // linearly.
  BuildRosterTables();
  for (int i = 0; i < GameSampleCount(); ++i)
    if (GameSampleName(i) == name) return true;
  return false;
}

TEST(FighterTables, EverySoundAMovePlaysIsASample) {
  for (int id = 1; id <= kRosterSize; ++id) {
    const FighterDef* def = BuiltFighter(id);
    // Ids in the roster range with no built definition are skipped rather than failed.
    if (!def) continue;
    for (int m = 0; m < def->moveCount; ++m) {
      const MoveDef& move = def->moves[m];
      SCOPED_TRACE("fighter " + std::to_string(id) + " " + move.name);
      // A null sound, on the move itself or on a note, plays nothing and is not checked.
      if (move.sound) { EXPECT_TRUE(IsSample(move.sound)) << move.sound; }
      for (const StepNote& n : move.notes)
        if (n.sound) { EXPECT_TRUE(IsSample(n.sound)) << n.sound << " at step " << n.step; }
    }
  }
}

} // namespace
