#pragma once
// The rollback session: both cabinets step the same game with both sides'
// controls. The local controls are used at once (after the input delay);
// the other side's are predicted, by repeating its last known controls, for
// at most kMaxPrediction frames. When its real controls arrive and differ
// from the prediction, the game is put back to the state before the first
// wrong frame and stepped again to the present, unseen. A frame whose
// controls are known from both sides is confirmed: it can never change.
//
// The session knows the game only through SessionGame (save, load, step),
// so it is tested and measured with any game.
#include <cstdint>

constexpr int kMaxPrediction = 8;
constexpr int kMaxInputDelay = 8;
// Saved states: one per frame, enough to reach back past every prediction.
constexpr int kStateSlots = 16;
// Controls kept per side (frames).
constexpr int kInputRing = 256;
// Confirmed frames whose checksums the cabinets compare.
constexpr int kCheckEvery = 30;
constexpr int kCheckRing = 64;

struct SessionGame {
  // Steps frame `frame` from the live state with both sides' controls;
  // `again` when the frame was stepped before (a rollback's re-step).
  void (*step)(int frame, uint16_t side1, uint16_t side2, bool again) = nullptr;
  void (*save)(int slot) = nullptr;
  void (*load)(int slot) = nullptr;
  uint64_t (*checksum)(int slot) = nullptr;
  // A frame is confirmed; its state is in the slot.
  void (*confirmed)(int frame, int slot) = nullptr;
};

struct Checkpoint {
  int32_t frame = 0;
  uint64_t sum = 0;
};

struct RollbackSession {
  int16_t localSide = 1;
  int16_t delay = 2;
  int32_t frame = 0;             // frames stepped: the live state is the one after it
  int32_t localInputFrame = 0;   // local controls are known up to this frame
  int32_t remoteInputFrame = 0;  // the other side's, every frame up to here
  int32_t confirmedFrame = 0;
  int32_t wrongFrame = 0;        // first stepped frame whose prediction proved wrong; 0 none
  uint16_t localInput[kInputRing] = {};
  uint16_t remoteInput[kInputRing] = {};
  uint16_t usedRemote[kInputRing] = {};  // what each stepped frame took for the other side
  // Checksums of confirmed frames (every kCheckEvery-th), ours and theirs.
  Checkpoint ownChecks[kCheckRing];
  Checkpoint theirChecks[kCheckRing];
  int32_t desyncFrame = 0;       // first checked frame where they differ; 0 none
  int32_t checksCompared = 0;    // checked frames both sides' checksums were compared for
  // Statistics.
  int64_t rollbacks = 0;
  int64_t rolledBackFrames = 0;  // frames stepped again
  int64_t remoteIgnored = 0;     // controls received for frames too far ahead
};

inline int StateSlot(int frame) { return ((frame % kStateSlots) + kStateSlots) % kStateSlots; }
inline int InputIndex(int frame) { return ((frame % kInputRing) + kInputRing) % kInputRing; }

// Starts at frame 0 with the live state (saved into its slot); the first
// `delay` frames of the local side have no controls pressed.
void SessionStart(RollbackSession& s, const SessionGame& game, int localSide, int delay);
// True when the next frame may be stepped: the other side's controls are
// known to within kMaxPrediction frames of it.
bool SessionCanAdvance(const RollbackSession& s);
// Rolls back first when a prediction proved wrong, then takes the local
// controls for frame + 1 + delay and steps frame + 1. Returns the frames
// stepped again (0 without a rollback).
int SessionAdvance(RollbackSession& s, const SessionGame& game, uint16_t localControls);
// The other side's controls for frames first .. first + count - 1 (any
// overlap with what is known is passed over). Marks the first wrong
// prediction and confirms what can be confirmed.
void SessionReceive(RollbackSession& s, const SessionGame& game, uint32_t first, int count, const uint16_t* controls);
// The other side's checksum of one of its confirmed frames.
void SessionTheirCheck(RollbackSession& s, uint32_t frame, uint64_t sum);
// The latest of our checked frames (frame 0 while there is none).
Checkpoint SessionLatestCheck(const RollbackSession& s);
// The controls of a side for a frame as the session holds them.
uint16_t SessionControls(const RollbackSession& s, int side, int frame);
