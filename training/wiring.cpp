// How the training mode meets the game: its command-line option, the select
// screen's way in, the fight's handlers, the trace, and the way back to
// fighter select.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/sound.h"
#include "game/fight_draw.h"
#include "fight/fight_update.h"
#include "fight/fighter.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/screens.h"
#include "training/training.h"

namespace {

QuickFight trainingRequest;

constexpr const char* kTrainingUsage =
    "  --training A:B[:STAGE]  the training mode at once: A is the player's fighter, B the\n"
    "                        dummy's (names or roster numbers 1..12), STAGE 1..12 (default A's)\n";

std::string usageText;

// Game options are applied first, then a training session is started only if a valid --training
// was parsed, with the human always on side 1.
void ApplyOptions() {
  ApplyGameOptions();
  // characterId[1] is the player's fighter, characterId[2] the dummy's, and stageNumber the stage.
  if (trainingRequest.requested == 1)
    StartTraining(1, trainingRequest.characterId[1], trainingRequest.characterId[2], trainingRequest.stageNumber);
}

// The game's own trace section is written first, then a "training" object with the menu settings,
// the recording and playback state, and the frame meter's figures.
void Trace(JsonOut& out) {
  TraceGameSection(out);
  out.BeginObject("training");
  out.Field("active", training.active);
  out.Field("dummySide", training.dummySide);
  out.Field("dummyAction", training.dummyAction);
  out.Field("computerLevel", training.computerLevel);
  out.Field("quickRecovery", training.quickRecovery);
  out.Field("place", training.place);
  out.Field("refill", training.refill);
  out.Field("hitBoxes", training.hitBoxes);
  out.Field("inputDisplay", training.inputDisplay);
  out.Field("frameMeter", training.frameMeter);
  out.Field("timeScale", training.timeScale);
  out.Field("menuOpen", training.menuOpen);
  out.Field("menuRow", training.menuRow);
  out.Field("moveListPage", training.moveListPage);
  out.Field("recording", training.recording);
  out.Field("recordLength", training.recordLength);
  out.Field("playing", training.playing);
  out.Field("playPosition", training.playPosition);
  out.Field("blockArmed", training.blockArmed);
  out.Field("meterCell", frameMeter.cell);
  out.Field("meterExchanges", frameMeter.exchanges);
  out.Field("meterShown", frameMeter.shown);
  out.Field("meterSide", frameMeter.shownSide);
  out.Field("meterAdvantage", frameMeter.advantage);
  // The input display: rows per side and the newest row as "x y buttons frames".
  for (int side = 1; side <= 2; ++side) {
    // Only the row count and the newest entry of each side are traced, with the entry's held time
    // given as 60 Hz frames by InputDisplayFrames.
    out.Field(side == 1 ? "inputRows1" : "inputRows2", inputDisplay.count[side]);
    const InputDisplayEntry& e = inputDisplay.entries[side][0];
    char text[48];
    std::snprintf(text, sizeof text, "%d %d %d %d", e.x, e.y, e.buttons, InputDisplayFrames(e));
    out.Field(side == 1 ? "inputNewest1" : "inputNewest2", text);
  }
  out.EndObject();
}

// Start while holding button 6 on the select screen: training with the
// fighter under the cursor against a dummy of the same fighter.
void FromSelect(int side) {
  // Any side other than 2 counts as side 1.
  const int s = side == 2 ? 2 : 1;
  const int id = game.side[s].selectCursor;
  // If the cursor is off the roster or on a fighter that is not playable, nothing happens and no
  // sound plays.
  if (!InRosterRange(id) || !Playable(id)) return;
  PlaySample("select.wav");
  // The same roster id serves as both fighters and as the stage number.
  StartTraining(s, id, id, id);
  for (int p = 1; p <= 2; ++p) {
    player[p].startButton = 2;
    player[p].anyButton = 2;
  }
}

// The fight's update: training's frame, or the plain fight with the pause
// page's scrolling.
void UpdateFightHandler() {
  if (training.active == 1) {
    UpdateTraining();
    return;
  }
  if (engine.paused == 1) {
    const PlayerInput& a = player[1];
    const PlayerInput& b = player[2];
    ScrollMoveList(a.stickY == -1 || b.stickY == -1, a.stickY == 1 || b.stickY == 1,
                   a.stickX == -1 || a.stickX == 1 || b.stickX == -1 || b.stickX == 1);
  } else {
    training.moveListTop = 0;
    // Outside the pause, the list goes back to its top, and its side is 2 only when fighter 1 has
    // no controller and fighter 2 has one. Otherwise it is side 1, including when both sides are
    // human or both are computer.
    training.moveListSide = fighter[1].controller != 0 || fighter[2].controller == 0 ? 1 : 2;
  }
  UpdateFight();
  // The input display is stepped after the fight's update, with the frame delta rounded to a whole
  // number.
  if (kvo.inputDisplay == 1) UpdateInputDisplay(std::nearbyint(engine.frameDelta));
}

// A page over the fight (the menu, the move list) is drawn alone: the
// fighters' glow would shine through it.
void DrawFightHandler() {
  // In an ordinary paused fight outside attract mode, only the move list page is drawn, without
  // the fight scene.
  if (training.active == 0 && engine.paused == 1 && game.attractMode == 0) {
    DrawPauseMoveList(training.moveListSide, training.moveListTop);
    return;
  }
  // In training with the menu open, the scene is skipped. The overlays are always drawn, so
  // ordinary fights get their input display here too.
  if (training.active == 0 || training.menuOpen == 0) DrawFightScene();
  DrawTrainingOverlays();
}

// The mode's records ride along with the game state the sync test saves
// and restores, after the game's own block: a rolled-back frame replays the
// dummy exactly.
struct TrainingSnapshot {
  TrainingMode mode;
  InputDisplay display;
  FrameMeter meter;
};

// This is a copy of the game's own hooks, taken once by InstallTrainingHooks. A stateSize of 0
// means the hooks have not been wrapped yet.
GameHooks gameStateHooks;  // the game's own state hooks

// The training bytes start right after the game's own block. The buffer must hold stateSize plus
// sizeof(TrainingSnapshot) bytes, which is the size InstallTrainingHooks gives to
// gameHooks.stateSize.
unsigned char* TrainingPart(void* buffer) { return static_cast<unsigned char*>(buffer) + gameStateHooks.stateSize; }
const unsigned char* TrainingPart(const void* buffer) {
  return static_cast<const unsigned char*>(buffer) + gameStateHooks.stateSize;
}

void SaveWithTraining(void* buffer) {
  gameStateHooks.saveState(buffer);
  auto* snap = reinterpret_cast<TrainingSnapshot*>(TrainingPart(buffer));
  // These are raw byte copies, and the three structs hold only numbers and fixed arrays. Load
  // reads them back in the same order.
  std::memcpy(static_cast<void*>(&snap->mode), &training, sizeof training);
  std::memcpy(static_cast<void*>(&snap->display), &inputDisplay, sizeof inputDisplay);
  std::memcpy(static_cast<void*>(&snap->meter), &frameMeter, sizeof frameMeter);
}

void LoadWithTraining(const void* buffer) {
  // The game's block is restored first, then the mode's records, in the same order as in
  // SaveWithTraining.
  gameStateHooks.loadState(buffer);
  const auto* snap = reinterpret_cast<const TrainingSnapshot*>(TrainingPart(buffer));
  std::memcpy(static_cast<void*>(&training), &snap->mode, sizeof training);
  std::memcpy(static_cast<void*>(&inputDisplay), &snap->display, sizeof inputDisplay);
  std::memcpy(static_cast<void*>(&frameMeter), &snap->meter, sizeof frameMeter);
}

uint64_t ChecksumWithTraining(const void* buffer) {
  uint64_t h = gameStateHooks.stateChecksum(buffer);
  const unsigned char* p = TrainingPart(buffer);
  // This continues the game's checksum over every byte of the snapshot, as FNV-1a steps: XOR in a
  // byte, then multiply by the 64-bit FNV prime.
  for (size_t i = 0; i < sizeof(TrainingSnapshot); ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

int DescribeWithTraining(const void* a, const void* b, char* out, size_t capacity) {
  // The game's describer is optional. n counts the parts that differ, and the training block adds
  // at most one.
  int n = gameStateHooks.describeDifferences ? gameStateHooks.describeDifferences(a, b, out, capacity) : 0;
  if (std::memcmp(TrainingPart(a), TrainingPart(b), sizeof(TrainingSnapshot)) != 0) {
    const size_t used = std::strlen(out);
    // "training" is appended after any text already in out, with ", " in front when out is not
    // empty.
    std::snprintf(out + used, capacity - used, "%straining", used ? ", " : "");
    ++n;
  }
  return n;
}

} // namespace

// The mode ends and fighter select opens, as after a credit: the session's
// credit paid for it.
void LeaveTrainingForSelect() {
  // The human's side is read before StopTraining ends the session. Any value other than 2 counts
  // as 1.
  const int s = training.humanSide == 2 ? 2 : 1;
  StopTraining();
  game.selectLockTimer = 2000;
  game.gameState = kStateSelect;
  game.phase.Clear();
  game.phaseTimer = 0;
  // Both controllers are cleared, then only the human's side gets a controller, numbered after its
  // side, so select starts with one human player.
  fighter[1].controller = 0;
  fighter[2].controller = 0;
  fighter[s].controller = static_cast<int16_t>(s);
  game.humanCount = 1;
  // Neither side's choice counts as confirmed, so both pick again on the select screen.
  game.side[1].selectConfirmed = 0;
  game.side[2].selectConfirmed = 0;
  game.selectLaunchTimer = 2000;
  game.selectMusicStarted = 0;
  ClearBeaten();
  for (int p = 1; p <= 2; ++p) {
    player[p].startButton = 2;
    player[p].anyButton = 2;
  }
  SyncEnginePolicy();
}

// Returns how many arguments were used: 2 for "--training" and its value, or -1 with error set.
// Every other option goes to ParseGameOption.
int ParseTrainingOption(const std::vector<std::string>& args, size_t index, std::string& error) {
  if (args[index] != "--training") return ParseGameOption(args, index, error);
  if (index + 1 >= args.size()) {
    error = "--training needs a value";
    return -1;
  }
  QuickFight q;
  if (!ParseFightSpec(args[index + 1], q, error)) {
    // The spec parser is shared with --fight. An error text starting with "--fight" (7 characters)
    // is reworded to name --training.
    if (error.rfind("--fight", 0) == 0) error.replace(0, 7, "--training");
    return -1;
  }
  // The request is stored only when the spec parses, so a later --training replaces an earlier
  // one.
  trainingRequest = q;
  return 2;
}

void InstallTrainingHooks() {
  usageText = std::string(kGameOptionsUsage) + kTrainingUsage;
  // gameHooks keeps only the pointer, which is why the joined text lives in the namespace-scope
  // usageText.
  gameHooks.usage = usageText.c_str();
  gameHooks.parseOption = ParseTrainingOption;
  gameHooks.applyOptions = ApplyOptions;
  gameHooks.trace = Trace;
  screenHandlers.updateFight = UpdateFightHandler;
  screenHandlers.drawFight = DrawFightHandler;
  startTrainingFromSelect = FromSelect;
  // The state hooks are wrapped only when the game saves state and only once. On a second call,
  // gameStateHooks.stateSize is already non-zero, so the training block is not appended twice.
  if (gameHooks.saveState && gameHooks.stateSize > 0 && gameStateHooks.stateSize == 0) {
    gameStateHooks = gameHooks;
    // The buffers the game allocates grow by one TrainingSnapshot, which TrainingPart finds after
    // the game's bytes.
    gameHooks.stateSize = gameStateHooks.stateSize + sizeof(TrainingSnapshot);
    gameHooks.saveState = SaveWithTraining;
    gameHooks.loadState = LoadWithTraining;
    gameHooks.stateChecksum = ChecksumWithTraining;
    gameHooks.describeDifferences = DescribeWithTraining;
  }
}

void DrawTraining() { DrawFightHandler(); }
