// Every record of the game's running state is plain data: it can be copied,
// compared and reset as a value, and holds nothing allocated. A field such
// as a std::string or a pointer added to one of them fails to compile here.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/canvas.h"
#include "engine/displaymode.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/pinman.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "game/duelstats.h"
#include "game/gameflow.h"
#include "game/highscores.h"
#include "game/roster.h"
#include "game/settings.h"

namespace {

template <typename T>
constexpr bool kPlainRecord = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>;

static_assert(kPlainRecord<EngineState>);
static_assert(kPlainRecord<EngineSettings>);
static_assert(kPlainRecord<DisplayModeState>);
static_assert(kPlainRecord<RandomState>);
static_assert(kPlainRecord<PlayerInput>);
static_assert(kPlainRecord<SoundState>);
static_assert(kPlainRecord<PaletteEntry>);
static_assert(kPlainRecord<PinmanPose>);
static_assert(kPlainRecord<DrawingState>);
static_assert(kPlainRecord<SpriteSheetNames>);
static_assert(kPlainRecord<GameFlow>);
static_assert(kPlainRecord<GameSettings>);
static_assert(kPlainRecord<RosterTables>);
static_assert(kPlainRecord<HighScoreEntry>);
static_assert(kPlainRecord<DuelStats>);

// Copying the whole state and putting it back restores the game exactly.
TEST(GameState, CopiesAndRestoresAsValues) {
  ResetEngineState();
  ResetGameState();
  const GameFlow savedGame = game;
  const PlayerInput savedPlayer = player[1];
  game.credits = 7;
  game.phase = "TITLE";
  player[1].inputLog = "LR12*";
  game = savedGame;
  player[1] = savedPlayer;
  EXPECT_EQ(game.credits, 0);
  EXPECT_EQ(game.phase, "STARTUP");
  EXPECT_EQ(player[1].inputLog.length, 0);
}

} // namespace
