#pragma once
// The training mode: a fight without rounds against a dummy the player sets
// up, with an input display, a frame meter and the move list. It sits beside
// the arcade game: it reads the fight's records, writes the dummy's input
// words and its own records, and only steps in where the mode asks for it
// (health refill, position reset, the dummy getting up at once). The fight
// rules know nothing of it.
#include <cstdint>
#include <string>
#include <vector>

#include "fighters/framedata.h"

enum DummyAction : int16_t {
  kDummyStand,
  kDummyCrouch,
  kDummyJump,
  kDummyBlockAll,
  kDummyBlockAfterHit,
  kDummyRandomBlock,
  kDummyComputer,
  kDummyPlaybackOnce,
  kDummyPlaybackLoop,
  kDummyActionCount
};

enum ResetPlace : int16_t { kPlaceCentre, kPlaceLeftCorner, kPlaceRightCorner, kPlaceSwapped, kPlaceCount };

// The menu's rows, top to bottom.
enum TrainingRow : int16_t {
  kRowResume,
  kRowDummy,
  kRowLevel,
  kRowRecord,
  kRowRecovery,
  kRowPosition,
  kRowRefill,
  kRowHitBoxes,
  kRowInputDisplay,
  kRowFrameMeter,
  kRowTimeScale,
  kRowDummyFighter,
  kRowMoveList,
  kRowLeave,
  kRowCount
};

inline constexpr int kTimeScaleCount = 4;  // 100 %, 50 %, 25 %, 10 %
inline constexpr double kTimeScales[kTimeScaleCount] = {1.0, 0.5, 0.25, 0.1};

// A recording keeps up to 10 s of game time of the dummy's input words.
inline constexpr double kRecordMaxMs = 10000;
inline constexpr int kRecordCapacity = 2400;  // frames: 10 s even at 240 frames a second

struct RecordedInput {
  int8_t stickX = 0;
  int8_t stickY = 0;
  int8_t button[6] = {};
};

struct TrainingMode {
  int16_t active = 0;
  int16_t humanSide = 1;
  int16_t dummySide = 2;
  // Settings of the menu.
  int16_t dummyAction = kDummyStand;
  int16_t computerLevel = 4;      // 1..7
  int16_t quickRecovery = 0;      // 1: the dummy gets up at once
  int16_t place = kPlaceCentre;
  int16_t refill = 1;             // 1: health refills 1 s after an exchange
  int16_t hitBoxes = 0;
  int16_t inputDisplay = 1;
  int16_t frameMeter = 1;
  int16_t timeScale = 0;          // index into kTimeScales
  // The menu.
  int16_t menuOpen = 0;
  int16_t menuRow = 0;
  int16_t moveListPage = 0;       // 1 while the move list is shown
  int16_t moveListTop = 0;        // first move shown
  int16_t moveListSide = 1;       // whose moves
  // Health refill: ms of game time both fighters have been free.
  double calmMs = 0;
  // The dummy's blocking.
  int16_t blockArmed = 0;         // block after the first hit: a hit has been taken
  double armedCalmMs = 0;
  int16_t threatSeen = 0;         // random block: the threat of this attack was seen
  int16_t blockThisThreat = 0;
  uint32_t randomState = 0x2545F491u;
  // Recording and playback.
  int16_t recording = 0;
  double recordedMs = 0;
  int32_t recordLength = 0;
  int16_t recordFacing = 0;       // the dummy's facing when the recording began
  int16_t playing = 0;
  int32_t playPosition = 0;
  int16_t recordKeyLatch = 0;
  int16_t resetKeyLatch = 0;
  RecordedInput record[kRecordCapacity];
  // Settings the mode changes while it runs, put back when it ends.
  int16_t savedMaxGameTimer = 99;
  int16_t savedDrawWhammys = 0;
};

extern TrainingMode training;

// The input display: per side the last 16 changes of its controls.
inline constexpr int kInputDisplayRows = 16;
struct InputDisplayEntry {
  int8_t x = 0, y = 0;       // the stick: -1, 0, 1 (y negative is up)
  uint8_t buttons = 0;       // bit n-1 for button n
  double ms = 0;             // game time held (shown as 60 Hz frames, at least 1)
};
struct InputDisplay {
  InputDisplayEntry entries[3][kInputDisplayRows];  // sides 1, 2; entry 0 is the newest
  int16_t count[3] = {};
};
// The 60 Hz frames an entry of the input display shows.
int InputDisplayFrames(const InputDisplayEntry& e);
extern InputDisplay inputDisplay;

// The frame meter: a strip per fighter, one cell a 60 Hz frame of game time.
inline constexpr int kMeterCells = 64;
struct FrameMeter {
  uint8_t cells[3][kMeterCells] = {};  // FramePhase values
  int16_t length = 0;                  // cells filled
  double carryMs = 0;
  int16_t lastStep[3] = {};
  int16_t inExchange = 0;
  int16_t starter = 0;                 // the side that began the exchange
  int16_t touched = 0;                 // the other side had to react
  int32_t cell = 0;                    // cells since the mode began
  int32_t lastBusy[3] = {};
  int16_t shown = 0;                   // an advantage is shown
  int16_t shownSide = 0;               // the side it is for
  int16_t advantage = 0;               // frames, + when that side acts first
  int32_t exchanges = 0;
};
extern FrameMeter frameMeter;

// ---- The mode ----------------------------------------------------------

// Starts a training session: `human` plays fighter `a` on its side, the other
// side is the dummy with fighter `b`, on `stage`.
void StartTraining(int human, int a, int b, int stage);
// Ends it: the settings it changed are put back.
void StopTraining();
// The fight frame in training (the game's fight handler while the mode runs).
void UpdateTraining();
// The fight's picture and the mode's (menu, input display, frame meter).
void DrawTraining();
// The mode's pictures over the fight (menu, move list, input display, frame
// meter), or an ordinary fight's input display.
void DrawTrainingOverlays();
// Ends the mode and opens fighter select, as after a credit.
void LeaveTrainingForSelect();
// Both fighters to a place: centre, a corner, or swapped sides.
void ResetPositions(int place);
// The menu from the players' input words (keys or a pad).
void UpdateTrainingMenu();
// Starts or stops recording the dummy (player 1's controls move it).
void ToggleRecording();
// With a playback chosen for the dummy, plays the recording from its start.
void RestartChosenPlayback();
// The move list page's controls: a line up or down, or the other side's
// moves from the top.
void ScrollMoveList(bool up, bool down, bool otherSide);

// ---- The widgets (also in ordinary fights) ---------------------------------

// One frame of the input display (after the fight's update).
void UpdateInputDisplay(double gameMs);
void DrawInputDisplay();
// One frame of the frame meter: the fighters' phases after their runs.
void UpdateFrameMeter(double gameMs);
void DrawFrameMeter();
void ResetFrameMeter();
// The pause overlay of an ordinary fight: the move list.
void DrawPauseMoveList(int side, int top);
// The move list page: the notation in words, then every move with its
// frame data.
void DrawMoveListPage(int side, int top, bool paused);
// The lines of a fighter's move list as the page shows them.
std::vector<std::string> MoveListLines(int characterId);

// ---- Wiring ----------------------------------------------------------------

// Takes "--training A:B[:STAGE]" and passes every other option to the game.
int ParseTrainingOption(const std::vector<std::string>& args, size_t index, std::string& error);
// Hooks the mode into the game: its options, the select screen's way in, the
// fight's handlers (the input display and pause overlay of ordinary fights),
// the trace. Call after InstallGameHooks.
void InstallTrainingHooks();
// Everything back to the start-up values (tests).
void ResetTraining();
