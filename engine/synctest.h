#pragma once
// The sync test, the way rollback netcode checks a game: every frame the
// game state is saved, the frame is stepped, then the last N frames are
// rolled back and stepped again with the same keys and frame lengths, and
// the state must come out the same. The re-steps play no sounds and write no
// events or log lines. The game hands over its state through the hooks of
// engine/hooks.h.
#include <string>

// Prepares the buffers for rollbacks of `frames` frames (1..64). False with
// a reason when the game offers no state or the number is out of range.
bool SyncTestOpen(int frames, std::string& error);
void SyncTestClose();
bool SyncTestActive();

// Runs frame `frameNumber` (from 1) with its rollback and re-steps, then
// draws it. False at the first mismatch, with the reason (frame number and
// the records that differ) in `error`.
bool SyncTestFrame(int frameNumber, std::string& error);

// True while a re-step runs: sounds, music, trace events and log lines are
// held back then.
bool OutputHeld();
