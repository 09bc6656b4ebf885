#pragma once
// The cabinet's whole game state: every record one game step changes,
// gathered so that it can be saved and restored by plain copies and hashed.
// The records are plain values (no pointers, fixed-capacity text), so a copy
// is the state. What the step does not own stays outside: settings, tables
// and content read at start-up, the drawing's own values, the sound device's
// handles (the music that plays is the device's business) and the files.
//
// The records and the fields of the records that have field lists are named
// in X-macros, so a comparison of two states names what differs.
#include <cstddef>
#include <cstdint>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/random.h"
#include "fight/fighter.h"
#include "game/duelstats.h"
#include "game/gameflow.h"
#include "game/highscores.h"

// X(global record)
#define KVO_STATE_RECORDS(X) \
  X(engine)                  \
  X(cabinetClock)            \
  X(gameRandom)              \
  X(effectsRandom)           \
  X(player)                  \
  X(game)                    \
  X(fighter)                 \
  X(fight)                   \
  X(duelStats)               \
  X(highScores)

#define KVO_STATE_MEMBER(name) decltype(::name) name;
struct GameStateBuffer {
  KVO_STATE_RECORDS(KVO_STATE_MEMBER)
};
#undef KVO_STATE_MEMBER

constexpr size_t kGameStateSize = sizeof(GameStateBuffer);

// Copies the live records into the buffer, and back.
void SaveState(GameStateBuffer& out);
void LoadState(const GameStateBuffer& in);
// A 64-bit hash of the values of the saved state: the padding bytes between
// and after fields are left out, so two copies that hold the same values hash
// the same whatever their padding holds (two linked cabinets compare it).
uint64_t StateChecksum(const GameStateBuffer& state);
// How many bytes of the state hold values (the rest is padding).
size_t StateValueBytes();

// The names of the fields that differ between two states, as
// "fighter[1].x, fight.blood[12].dropY, game", comma separated, at most
// `capacity` - 1 characters (a record without a field list is named whole).
// Returns the number of differences found (0: only padding differs).
int DescribeStateDifferences(const GameStateBuffer& a, const GameStateBuffer& b, char* out, size_t capacity);

// Hands the state to the engine (its sync test) through the game hooks.
void InstallStateHooks();
