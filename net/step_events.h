#pragma once
// The events of a stepped frame as a linked cabinet plays them. A frame may be
// stepped more than once: first on a guess of the other side's input, again
// after a rollback when the real input arrived. What the first step already
// carried out is not carried out again (a sound plays once), and a sound only
// the first step had is stopped, since the correction took it away.
#include <cstdint>

#include "engine/events.h"
#include "engine/sound.h"

// What one frame's step carried out, kept until the frame is stepped again.
struct PlayedFrameEvents {
  int16_t count = 0;
  FrameEvent event[kFrameEventCapacity];
  SampleVoice voice[kFrameEventCapacity];  // the effect each sound event started
};

struct StepEventActions {
  // Carries the event out; a sound gives the voice it sounds on.
  SampleVoice (*carryOut)(const FrameEvent& e) = nullptr;
  void (*stop)(SampleVoice voice) = nullptr;
};

// Plays `now`, the events of the frame just stepped, and keeps them in
// `played`, that frame's record. `again`: `played` holds what an earlier step
// of the same frame carried out.
void PlayStepEvents(PlayedFrameEvents& played, const FrameEvents& now, bool again, const StepEventActions& act);
