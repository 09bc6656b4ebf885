/*
 * Runs the rollback session. SessionAdvance steps the next frame with the local controls and a
 * guessed remote input, recording each guess in usedRemote. SessionReceive stores the other side's
 * controls in order and marks the earliest stepped frame whose guess was wrong; the next
 * SessionAdvance reloads the state saved before that frame and steps again up to the present.
 * Confirm moves confirmedFrame forward and stores a checksum every kCheckEvery frames.
 * SessionTheirCheck fills a matching ring with the other side's checksums, and Compare keeps the
 * first frame where the two rings disagree.
 */
#include "net/session.h"

namespace {

// Where a checked frame's checksum is kept in the ring.
int CheckSlot(int frame) { return (frame / kCheckEvery) % kCheckRing; }

// Returns the real controls for frames already received. Later frames repeat the last received
// controls, and 0 while nothing has arrived. Example: remoteInputFrame 10 and frame 13 give frame
// 10's controls.
uint16_t PredictedRemote(const RollbackSession& s, int frame) {
  if (frame <= s.remoteInputFrame) return s.remoteInput[InputIndex(frame)];
  return s.remoteInputFrame > 0 ? s.remoteInput[InputIndex(s.remoteInputFrame)] : 0;
}

// The guess goes into usedRemote so SessionReceive can check it later. The controls are passed as
// side 1, then side 2. The resulting state is saved in the frame's slot, which a rollback loads.
void Step(RollbackSession& s, const SessionGame& game, int frame, bool again) {
  const uint16_t local = s.localInput[InputIndex(frame)];
  const uint16_t remote = PredictedRemote(s, frame);
  s.usedRemote[InputIndex(frame)] = remote;
  if (s.localSide == 1) game.step(frame, local, remote, again);
  else game.step(frame, remote, local, again);
  game.save(StateSlot(frame));
}

// Counts a comparison only when both slots hold exactly this frame. A slot reused by a frame
// kCheckEvery*kCheckRing later fails that test. Only the first mismatch is kept.
void Compare(RollbackSession& s, int frame) {
  const Checkpoint& own = s.ownChecks[CheckSlot(frame)];
  const Checkpoint& their = s.theirChecks[CheckSlot(frame)];
  if (own.frame != frame || their.frame != frame) return;
  s.checksCompared += 1;
  if (own.sum != their.sum && s.desyncFrame == 0) s.desyncFrame = frame;
}

// limit is the lowest of: the stepped frame, the last received remote frame, and the frame before
// a pending wrong one. Example: frame 20, remoteInputFrame 15, wrongFrame 12 give limit 11, and
// frames 12..15 wait for the re-step.
void Confirm(RollbackSession& s, const SessionGame& game) {
  int limit = s.frame < s.remoteInputFrame ? s.frame : s.remoteInputFrame;
  if (s.wrongFrame > 0 && s.wrongFrame - 1 < limit) limit = s.wrongFrame - 1;
  while (s.confirmedFrame < limit) {
    const int f = ++s.confirmedFrame;
    if (game.confirmed) game.confirmed(f, StateSlot(f));
    if (f % kCheckEvery == 0 && game.checksum) {
      s.ownChecks[CheckSlot(f)] = Checkpoint{f, game.checksum(StateSlot(f))};
      Compare(s, f);
    }
  }
}

} // namespace

void SessionStart(RollbackSession& s, const SessionGame& game, int localSide, int delay) {
  // Resets every field, including the rings and statistics.
  s = RollbackSession{};
  s.localSide = static_cast<int16_t>(localSide == 2 ? 2 : 1);
  s.delay = static_cast<int16_t>(delay < 0 ? 0 : delay > kMaxInputDelay ? kMaxInputDelay : delay);
  // Frames 1..delay keep the zeroed local controls from the reset.
  s.localInputFrame = s.delay;  // frames 1..delay: nothing pressed
  game.save(StateSlot(0));
}

// Example: remoteInputFrame 4 lets the session step up to frame 12.
bool SessionCanAdvance(const RollbackSession& s) { return s.frame + 1 <= s.remoteInputFrame + kMaxPrediction; }

int SessionAdvance(RollbackSession& s, const SessionGame& game, uint16_t localControls) {
  int again = 0;
  if (s.wrongFrame > 0) {
    // The slot of wrongFrame - 1 holds the state after that frame, which is the last one still
    // right.
    game.load(StateSlot(s.wrongFrame - 1));
    for (int f = s.wrongFrame; f <= s.frame; ++f) {
      Step(s, game, f, true);
      ++again;
    }
    s.wrongFrame = 0;
    s.rollbacks += 1;
    s.rolledBackFrames += again;
    Confirm(s, game);
  }
  // Controls pressed now apply delay frames later. Example: frame 10 with delay 2 stores them for
  // frame 13.
  s.localInputFrame = s.frame + 1 + s.delay;
  s.localInput[InputIndex(s.localInputFrame)] = localControls;
  s.frame += 1;
  Step(s, game, s.frame, false);
  Confirm(s, game);
  return again;
}

// Accepts only the next missing frame in order. Frames already known are skipped, and a gap stops
// the loop. The int64 sum keeps first + i from overflowing.
void SessionReceive(RollbackSession& s, const SessionGame& game, uint32_t first, int count, const uint16_t* controls) {
  for (int i = 0; i < count; ++i) {
    const int64_t f = static_cast<int64_t>(first) + i;
    if (f <= s.remoteInputFrame) continue;
    if (f != s.remoteInputFrame + 1) break;
    // Controls far past what this side has stepped would overwrite ones it
    // still needs: no honest peer gets that far ahead.
    if (f > s.frame + kInputRing / 2) {
      s.remoteIgnored += 1;
      break;
    }
    const int frame = static_cast<int>(f);
    s.remoteInput[InputIndex(frame)] = controls[i];
    // Only frames already stepped can be wrong, and the earliest wrong frame is kept.
    if (frame <= s.frame && s.usedRemote[InputIndex(frame)] != controls[i] &&
        (s.wrongFrame == 0 || frame < s.wrongFrame))
      s.wrongFrame = frame;
    s.remoteInputFrame = frame;
  }
  Confirm(s, game);
}

void SessionTheirCheck(RollbackSession& s, uint32_t frame, uint64_t sum) {
  // Ignores frame 0, frames that are not checked frames, and frames more than kInputRing*8 past
  // confirmedFrame.
  if (frame == 0 || frame % kCheckEvery != 0 || frame > static_cast<uint32_t>(s.confirmedFrame) + kInputRing * 8u) return;
  const int f = static_cast<int>(frame);
  Checkpoint& their = s.theirChecks[CheckSlot(f)];
  if (their.frame == f && their.sum == sum) return;  // told again: compared already
  their = Checkpoint{f, sum};
  Compare(s, f);
}

Checkpoint SessionLatestCheck(const RollbackSession& s) {
  // Rounds down to a checked frame. Example: confirmedFrame 95 gives 90.
  const int f = s.confirmedFrame / kCheckEvery * kCheckEvery;
  if (f == 0) return Checkpoint{};
  return s.ownChecks[CheckSlot(f)];
}

uint16_t SessionControls(const RollbackSession& s, int side, int frame) {
  if (side == s.localSide) return s.localInput[InputIndex(frame)];
  return PredictedRemote(s, frame);
}
