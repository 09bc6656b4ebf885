/*
 * Saves and restores the game state by copying each global record named in KVO_STATE_RECORDS into
 * or out of a GameStateBuffer. It also hashes a saved state with its padding left out, and names
 * the fields in which two states differ. The hash uses a byte mask, built once by walking every
 * record's fields through overloaded MarkRecord functions. Those overloads expand the field-list
 * X-macros, which compile-time checks tie to each record's real layout. DescribeStateDifferences
 * walks the same lists field by field. InstallStateHooks hands these operations to the engine
 * through untyped buffer pointers.
 */
#include "game/game_state.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/hooks.h"

// Each record is copied whole with memcpy, padding included; the checksum later ignores the
// padding through the mask. The size is taken from the live global, and the buffer member has the
// same type by decltype, so both sides always match.
void SaveState(GameStateBuffer& out) {
#define KVO_SAVE(name) std::memcpy(&out.name, &::name, sizeof(::name));
  KVO_STATE_RECORDS(KVO_SAVE)
#undef KVO_SAVE
  // The view offsets are the drawing's own, set from the camera at the start
  // of every drawn fight frame: no step reads them.
  out.fight.viewOffsetX = 0;
  out.fight.viewOffsetY = 0;
}

// Overwrites every live record wholesale. The view offsets therefore read back as zero until the
// next drawn fight frame sets them from the camera.
void LoadState(const GameStateBuffer& in) {
#define KVO_LOAD(name) std::memcpy(&::name, &in.name, sizeof(::name));
  KVO_STATE_RECORDS(KVO_LOAD)
#undef KVO_LOAD
}

namespace {

// Which bytes of a saved state hold values: the padding the compiler puts
// between and after fields is not copied by every means the same way (and two
// processes never agree on it), so the checksum leaves it out. The mask is
// built once from the records' field lists.
struct ValueMask {
  // Holds 0xFF at each byte that belongs to a field and 0 at each padding byte. It has the
  // buffer's exact size, so it can be ANDed with a saved state word by word.
  unsigned char bytes[sizeof(GameStateBuffer)] = {};
};

// Turns a field's address into an offset from base, the start of the probe buffer. Every address
// passed to Set must therefore lie inside that buffer.
struct MaskBuilder {
  ValueMask& mask;
  const unsigned char* base;
  void Set(const void* at, size_t size) {
    const size_t from = static_cast<size_t>(static_cast<const unsigned char*>(at) - base);
    // For example, a 4-byte field at offset 16 marks bytes 16 to 19. The bound on the mask's size
    // keeps the marks inside the mask.
    for (size_t i = 0; i < size && from + i < sizeof mask.bytes; ++i) mask.bytes[from + i] = 0xFF;
  }
};

// Declared ahead so the inline RandomState overload below can call it.
template <typename T>
void Mark(MaskBuilder& b, const T& value);

// These overloads are declared before Mark's body because Mark calls MarkRecord unqualified from a
// template. Argument-dependent lookup cannot reach functions in this unnamed namespace, so only
// declarations visible at Mark's definition are found. The bodies follow the field-list macros
// further down.
void MarkRecord(MaskBuilder& b, const EngineState& r);
void MarkRecord(MaskBuilder& b, const CabinetClock& r);
void MarkRecord(MaskBuilder& b, const RandomState& r) { Mark(b, r.state); }
void MarkRecord(MaskBuilder& b, const PlayerInput& r);
void MarkRecord(MaskBuilder& b, const GameFlow& r);
void MarkRecord(MaskBuilder& b, const GameSide& r);
void MarkRecord(MaskBuilder& b, const Fighter& r);
void MarkRecord(MaskBuilder& b, const FightState& r);
void MarkRecord(MaskBuilder& b, const Projectile& r);
void MarkRecord(MaskBuilder& b, const BloodDrop& r);
void MarkRecord(MaskBuilder& b, const ComputerOption& r);
void MarkRecord(MaskBuilder& b, const DuelStats& r);
void MarkRecord(MaskBuilder& b, const HighScoreEntry& r);
// Marks the characters and the length separately, so any padding between or after them stays
// unmarked.
template <int N>
void MarkRecord(MaskBuilder& b, const FixedText<N>& r) {
  b.Set(r.text, sizeof r.text);
  b.Set(&r.length, sizeof r.length);
}

template <typename T>
void Mark(MaskBuilder& b, const T& value) {
  // Scalars and enums mark their own bytes. Arrays recurse into each element, so a two-dimensional
  // table marks every cell. Any other type goes to its MarkRecord overload, and a record type
  // without one fails to compile.
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    b.Set(&value, sizeof value);
  } else if constexpr (std::is_array_v<T>) {
    for (const auto& element : value) Mark(b, element);
  } else {
    MarkRecord(b, value);
  }
}

} // namespace

// The field lists of the records whose headers have none (also used to name
// differences below). A field added to one of these records belongs here
// too, or it is neither hashed nor named.
#define KVO_ENGINE_STATE_FIELDS(X)                                                                         \
  X(frameDelta) X(rawFrameDelta) X(timeScale) X(lastTick) X(firstFrame) X(paused) X(pauseKeyLatch)         \
  X(quitRequested) X(frameCounter) X(framesPerSecond) X(lastSecondText) X(debugMode) X(screenWidth)        \
  X(screenHeight) X(screenCentreX) X(screenCentreY) X(zoomX) X(zoomY) X(applyTimeScale) X(useTrueSpeed)    \
  X(fixedStepMs)
#define KVO_CABINET_CLOCK_FIELDS(X) X(startSeed) X(startSecond) X(elapsedMs) X(lastStepMs)
#define KVO_PLAYER_INPUT_FIELDS(X)                                                                          \
  X(inputDevice) X(stickX) X(stickY) X(button) X(coinButton) X(startButton) X(anyButton) X(inputLog)        \
  X(inputHistory) X(inputIdleTime) X(pressAge)
#define KVO_GAME_FLOW_FIELDS(X)                                                                             \
  X(gameState) X(attractMode) X(demoMode) X(credits) X(phase) X(phaseTimer) X(humanCount) X(stageNumber)    \
  X(ladderOpponent) X(demoCount) X(beaten) X(promptBlinkTimer) X(selectLockTimer) X(selectLaunchTimer)      \
  X(selectBlinkTimer) X(entryBlinkTimer) X(selectMusicStarted) X(versusMusicStarted) X(versusSlide1)        \
  X(versusSlide2) X(quickWatch) X(playable) X(endingFighter) X(storyText) X(storyShown) X(storyCharTimer)   \
  X(storyOffset) X(paradeCount) X(paradeFighter) X(paradeStart) X(paradeNext)
#define KVO_GAME_SIDE_FIELDS(X)                                                                             \
  X(roundsWon) X(selectCursor) X(selectConfirmed) X(entrySlot) X(entryMode) X(continueCount) X(entryTimer)  \
  X(entryName) X(statusLine) X(finalScore) X(finalFighter)
// A record that grows without its list growing would hide a difference in
// the new field. So the build lays each record out again from its list alone
// (in declaration order, every field at the next offset its alignment
// allows) and asks for the record's own size: a field missing from the list
// makes them differ (unless it hides in padding), whatever the sizes of the
// fields, the roster's among them.
namespace {

// The size and alignment of one field, which is all the layout check needs.
struct FieldShape {
  size_t size;
  size_t align;
};

template <size_t N>
constexpr size_t LaidOutSize(const FieldShape (&fields)[N], size_t recordAlign) {
  size_t at = 0;
  // Places each field at the next multiple of its alignment. For {int16_t, double} with record
  // alignment 8: at goes 0 to 2, rounds up to 8, then reaches 16, and 16 rounded to 8 stays 16. If
  // the double were missing from the list, 2 would round to 8, which differs from the record's
  // size of 16.
  for (const FieldShape& f : fields) at = (at + f.align - 1) / f.align * f.align + f.size;
  return (at + recordAlign - 1) / recordAlign * recordAlign;
}

} // namespace

// sizeof and decltype do not evaluate R::field, so no record object is needed. For an array field,
// alignof gives the element type's alignment.
#define KVO_FIELD_SHAPE(field) FieldShape{sizeof(R::field), alignof(decltype(R::field))},
// The immediately invoked constexpr lambda lets the shape array be built inside a static_assert. A
// mismatch stops the build with a message naming the record and its list.
#define KVO_CHECK_FIELD_LIST(Record, LIST)                                                 \
  static_assert(                                                                         \
      [] {                                                                               \
        using R = Record;                                                                \
        constexpr FieldShape shapes[] = {LIST(KVO_FIELD_SHAPE)};                         \
        return LaidOutSize(shapes, alignof(R));                                          \
      }() == sizeof(Record),                                                             \
      #Record " has a field its list " #LIST " lacks: add it there")
// GameFlow's check needs side as one more field at its place in the layout. GameSide's own list
// covers side's contents, and DescribeStateDifferences uses the flow list without side because it
// compares each side separately.
#define KVO_GAME_FLOW_AND_SIDES(X) KVO_GAME_FLOW_FIELDS(X) X(side)
KVO_CHECK_FIELD_LIST(EngineState, KVO_ENGINE_STATE_FIELDS);
KVO_CHECK_FIELD_LIST(CabinetClock, KVO_CABINET_CLOCK_FIELDS);
KVO_CHECK_FIELD_LIST(PlayerInput, KVO_PLAYER_INPUT_FIELDS);
KVO_CHECK_FIELD_LIST(GameFlow, KVO_GAME_FLOW_AND_SIDES);
KVO_CHECK_FIELD_LIST(GameSide, KVO_GAME_SIDE_FIELDS);
#undef KVO_CHECK_FIELD_LIST
#undef KVO_FIELD_SHAPE
#define KVO_DUEL_STATS_FIELDS(X) X(hitsThrown) X(hitsWon) X(damageDealt) X(damageTaken) X(timeFought)
#define KVO_HIGH_SCORE_FIELDS(X) X(name) X(score) X(level) X(fighter)

namespace {

#define KVO_MARK_FIELD(field) Mark(b, r.field);
// Accepts the three-argument entries of the fight lists (type, name, initial value) and uses only
// the name.
#define KVO_MARK_TYPED_FIELD(type, field, init) Mark(b, r.field);
void MarkRecord(MaskBuilder& b, const EngineState& r) { KVO_ENGINE_STATE_FIELDS(KVO_MARK_FIELD) }
void MarkRecord(MaskBuilder& b, const CabinetClock& r) { KVO_CABINET_CLOCK_FIELDS(KVO_MARK_FIELD) }
void MarkRecord(MaskBuilder& b, const PlayerInput& r) { KVO_PLAYER_INPUT_FIELDS(KVO_MARK_FIELD) }
void MarkRecord(MaskBuilder& b, const GameFlow& r) { KVO_GAME_FLOW_AND_SIDES(KVO_MARK_FIELD) }
void MarkRecord(MaskBuilder& b, const GameSide& r) { KVO_GAME_SIDE_FIELDS(KVO_MARK_FIELD) }
void MarkRecord(MaskBuilder& b, const Fighter& r) { KVO_FIGHTER_FIELDS(KVO_MARK_TYPED_FIELD) }
// The projectile, blood and option arrays are marked here, outside the list, and each element goes
// through its own record overload.
void MarkRecord(MaskBuilder& b, const FightState& r) {
  KVO_FIGHT_FIELDS(KVO_MARK_TYPED_FIELD)
  Mark(b, r.projectile);
  Mark(b, r.blood);
  Mark(b, r.optionTable);
}
void MarkRecord(MaskBuilder& b, const Projectile& r) { KVO_PROJECTILE_FIELDS(KVO_MARK_TYPED_FIELD) }
void MarkRecord(MaskBuilder& b, const BloodDrop& r) { KVO_BLOOD_FIELDS(KVO_MARK_TYPED_FIELD) }
void MarkRecord(MaskBuilder& b, const ComputerOption& r) { KVO_OPTION_FIELDS(KVO_MARK_TYPED_FIELD) }
void MarkRecord(MaskBuilder& b, const DuelStats& r) { KVO_DUEL_STATS_FIELDS(KVO_MARK_FIELD) }
void MarkRecord(MaskBuilder& b, const HighScoreEntry& r) { KVO_HIGH_SCORE_FIELDS(KVO_MARK_FIELD) }
#undef KVO_MARK_FIELD
#undef KVO_MARK_TYPED_FIELD

// Built on the first call only. It marks a static probe buffer, because the offsets depend only on
// the probe's addresses, never on its values. The probe is static, so a buffer as large as the
// whole state lives outside the stack, and C++ runs the initialisation once even across threads.
const ValueMask& StateValueMask() {
  static const ValueMask* mask = [] {
    static ValueMask built;
    static GameStateBuffer probe;
    MaskBuilder b{built, reinterpret_cast<const unsigned char*>(&probe)};
#define KVO_MARK_RECORD(name) Mark(b, probe.name);
    KVO_STATE_RECORDS(KVO_MARK_RECORD)
#undef KVO_MARK_RECORD
    return &built;
  }();
  return *mask;
}

} // namespace

// Counts the marked bytes, one at a time.
size_t StateValueBytes() {
  size_t n = 0;
  for (unsigned char m : StateValueMask().bytes) n += m != 0;
  return n;
}

// Processes eight words (64 bytes) per round, two per lane. Leftover whole words go to lane 0, and
// leftover bytes, when the size is not a multiple of 8, go to lane 1. A 1003-byte state, for
// example, gives 125 words: 15 rounds cover 120, lane 0 takes 5 more, and lane 1 takes 3 single
// bytes.
uint64_t StateChecksum(const GameStateBuffer& state) {
  // Four independent lanes keep the multiplier busy; each multiply takes two
  // 64-bit words (the second rotated in, so neither cancels the other out
  // in the usual changes), and the lanes are folded at the end. Every word
  // is masked to its value bytes first: padding never counts.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&state);
  const unsigned char* maskBytes = StateValueMask().bytes;
  const size_t words = sizeof state / 8;
  uint64_t h[4] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL, 0x27D4EB2F165667C5ULL};
  const uint64_t k = 0xFF51AFD7ED558CCDULL;
  auto rotl = [](uint64_t v, int r) { return (v << r) | (v >> (64 - r)); };
  size_t i = 0;
  for (; i + 8 <= words; i += 8) {
    uint64_t w[8], m[8];
    std::memcpy(w, bytes + i * 8, sizeof w);
    std::memcpy(m, maskBytes + i * 8, sizeof m);
    for (int l = 0; l < 8; ++l) w[l] &= m[l];
    // The multiply only carries bits upward, so adding h >> 31 feeds the high half back into the
    // low bits for the next round.
    for (int l = 0; l < 4; ++l) h[l] = (h[l] ^ w[2 * l] ^ rotl(w[2 * l + 1], 29)) * k + (h[l] >> 31);
  }
  for (; i < words; ++i) {
    uint64_t w, m;
    std::memcpy(&w, bytes + i * 8, 8);
    std::memcpy(&m, maskBytes + i * 8, 8);
    h[0] = (h[0] ^ (w & m)) * k + (h[0] >> 31);
  }
  // Tail bytes get no shift-back term: nothing further is mixed into lane 1 before the final fold.
  for (size_t b = words * 8; b < sizeof state; ++b) h[1] = (h[1] ^ (bytes[b] & maskBytes[b])) * k;
  // Each lane is rotated by a different amount before the XOR, so two lanes holding the same value
  // do not cancel each other. The shift–multiply–shift steps then spread every input bit over the
  // whole result.
  uint64_t out = h[0] ^ rotl(h[1], 17) ^ rotl(h[2], 31) ^ rotl(h[3], 47);
  out ^= out >> 33;
  out *= 0xC4CEB9FE1A85EC53ULL;
  out ^= out >> 33;
  return out;
}

namespace {

// Counts every difference but writes names only while room remains. Once used reaches capacity -
// 1, later Adds only raise count, so the count returned can exceed the names written. With
// capacity 0, out is never touched.
struct Differences {
  char* out;
  size_t capacity;
  size_t used = 0;
  int count = 0;
  void Add(const char* record, int index, const char* field, int subIndex = -1, const char* subField = nullptr) {
    ++count;
    if (capacity == 0 || used + 1 >= capacity) return;
    char name[96];
    // Builds one name in a local buffer, with ", " before every name but the first. For example,
    // Add("fight", -1, "blood", 12, "dropY") gives "fight.blood[12].dropY", and a later call with
    // record "gameRandom" and no field gives ", gameRandom".
    int n = std::snprintf(name, sizeof name, "%s%s", used > 0 ? ", " : "", record);
    if (index >= 0) n += std::snprintf(name + n, sizeof name - static_cast<size_t>(n), "[%d]", index);
    if (field) n += std::snprintf(name + n, sizeof name - static_cast<size_t>(n), ".%s", field);
    if (subIndex >= 0) n += std::snprintf(name + n, sizeof name - static_cast<size_t>(n), "[%d]", subIndex);
    if (subField) std::snprintf(name + n, sizeof name - static_cast<size_t>(n), ".%s", subField);
    // snprintf truncates to what fits and stays NUL-terminated, but it returns the untruncated
    // length. Clamping used to capacity - 1 makes every later Add stop at the guard.
    const int written = std::snprintf(out + used, capacity - used, "%s", name);
    if (written > 0) used += static_cast<size_t>(written);
    if (used >= capacity) used = capacity - 1;
  }
};

// Values compare by their bytes; text by its characters (the padding after
// a text is no value, and copies need not carry it).
template <typename T>
bool Same(const T& a, const T& b) {
  // Compares every byte. Two doubles holding +0 and -0 therefore differ, while two NaNs with
  // identical bytes are equal.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <int N>
bool Same(const FixedText<N>& a, const FixedText<N>& b) {
  // Compares the whole text array, not just the first length characters.
  return a.length == b.length && std::memcmp(a.text, b.text, sizeof a.text) == 0;
}


} // namespace

// Names differences in a fixed order: fighters 0 to 2, fight fields, projectiles, blood, options,
// engine, clock, both random states (named whole), players 0 to 2, flow fields, sides 0 to 2, duel
// statistics and high-score entries 0 to 10.
int DescribeStateDifferences(const GameStateBuffer& a, const GameStateBuffer& b, char* out, size_t capacity) {
  Differences d{out, capacity};
  // Leaves an empty string when nothing differs.
  if (capacity > 0) out[0] = 0;
  for (int f = 0; f < 3; ++f) {
#define KVO_CMP_FIGHTER(type, name, init) \
  if (!Same(a.fighter[f].name, b.fighter[f].name)) d.Add("fighter", f, #name);
    KVO_FIGHTER_FIELDS(KVO_CMP_FIGHTER)
#undef KVO_CMP_FIGHTER
  }
#define KVO_CMP_FIGHT(type, name, init) \
  if (!Same(a.fight.name, b.fight.name)) d.Add("fight", -1, #name);
  KVO_FIGHT_FIELDS(KVO_CMP_FIGHT)
#undef KVO_CMP_FIGHT
  for (int i = 0; i < kProjectileCount; ++i) {
#define KVO_CMP_PROJECTILE(type, name, init) \
  if (!Same(a.fight.projectile[i].name, b.fight.projectile[i].name)) d.Add("fight", -1, "projectile", i, #name);
    KVO_PROJECTILE_FIELDS(KVO_CMP_PROJECTILE)
#undef KVO_CMP_PROJECTILE
  }
  for (int i = 0; i < kBloodCount; ++i) {
#define KVO_CMP_BLOOD(type, name, init) \
  if (!Same(a.fight.blood[i].name, b.fight.blood[i].name)) d.Add("fight", -1, "blood", i, #name);
    KVO_BLOOD_FIELDS(KVO_CMP_BLOOD)
#undef KVO_CMP_BLOOD
  }
  for (int i = 0; i < kOptionCount; ++i) {
#define KVO_CMP_OPTION(type, name, init) \
  if (!Same(a.fight.optionTable[i].name, b.fight.optionTable[i].name)) d.Add("fight", -1, "optionTable", i, #name);
    KVO_OPTION_FIELDS(KVO_CMP_OPTION)
#undef KVO_CMP_OPTION
  }
// The index argument is pasted after the record name. An empty index compares a.engine.field, and
// [number] compares a.player[number].field. Add prints number only when it is 0 or more.
#define KVO_CMP_FIELD(record, index, field) \
  if (!Same(a.record index.field, b.record index.field)) d.Add(#record, number, #field);
  int number = -1;
#define X(field) KVO_CMP_FIELD(engine, , field)
  KVO_ENGINE_STATE_FIELDS(X)
#undef X
#define X(field) KVO_CMP_FIELD(cabinetClock, , field)
  KVO_CABINET_CLOCK_FIELDS(X)
#undef X
  if (!Same(a.gameRandom, b.gameRandom)) d.Add("gameRandom", -1, nullptr);
  if (!Same(a.effectsRandom, b.effectsRandom)) d.Add("effectsRandom", -1, nullptr);
  for (number = 0; number < 3; ++number) {
#define X(field) KVO_CMP_FIELD(player, [number], field)
    KVO_PLAYER_INPUT_FIELDS(X)
#undef X
  }
  // The player loop leaves number at 3. Without this reset, every flow field would be named as
  // "game[3].phase" and the like.
  number = -1;
#define X(field) KVO_CMP_FIELD(game, , field)
  KVO_GAME_FLOW_FIELDS(X)
#undef X
  for (int s = 0; s < 3; ++s) {
#define X(field) \
  if (!Same(a.game.side[s].field, b.game.side[s].field)) d.Add("game", -1, "side", s, #field);
    KVO_GAME_SIDE_FIELDS(X)
#undef X
  }
#define X(field) KVO_CMP_FIELD(duelStats, , field)
  KVO_DUEL_STATS_FIELDS(X)
#undef X
  for (number = 0; number < 11; ++number) {
#define X(field) KVO_CMP_FIELD(highScores, [number], field)
    KVO_HIGH_SCORE_FIELDS(X)
#undef X
  }
#undef KVO_CMP_FIELD
  return d.count;
}

// The lambdas capture nothing, and each casts the engine's untyped buffer, stateSize bytes long,
// back to a GameStateBuffer.
void InstallStateHooks() {
  gameHooks.stateSize = sizeof(GameStateBuffer);
  gameHooks.saveState = [](void* buffer) { SaveState(*static_cast<GameStateBuffer*>(buffer)); };
  gameHooks.loadState = [](const void* buffer) { LoadState(*static_cast<const GameStateBuffer*>(buffer)); };
  gameHooks.stateChecksum = [](const void* buffer) { return StateChecksum(*static_cast<const GameStateBuffer*>(buffer)); };
  gameHooks.describeDifferences = [](const void* a, const void* b, char* out, size_t capacity) {
    return DescribeStateDifferences(*static_cast<const GameStateBuffer*>(a), *static_cast<const GameStateBuffer*>(b),
                                    out, capacity);
  };
}
