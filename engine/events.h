#pragma once
// What a game step asks of the world outside it: sounds, music changes, log
// lines and the game's own errands such as saving a file. While a step runs they are written into the frame's event list
// instead of being carried out; the main loop plays the list after the step
// (trace events, the sound device, the log file), in the order the step wrote
// it, and a sync test's re-step writes nothing (engine/synctest.h). Outside a
// step (start-up, drawing, tests calling a routine directly) they happen at
// once.
#include <cstdint>
#include <string_view>

#include "engine/fixed_text.h"
#include "engine/sound.h"

enum class FrameEventKind : int16_t { kLog, kSound, kMusic, kStopMusic, kErrand };

struct FrameEvent {
  FrameEventKind kind = FrameEventKind::kLog;
  int16_t loop = 0;        // music: 1 to loop
  FixedText<240> text;     // the log line or the file name
  void (*errand)() = nullptr;  // an errand: what the game does after the step
};

constexpr int kFrameEventCapacity = 64;

struct FrameEvents {
  int16_t count = 0;
  int16_t capturing = 0;   // 1 while a step runs
  FrameEvent event[kFrameEventCapacity];
};

extern FrameEvents frameEvents;

// Around a step: from here on events are written into the list.
void BeginFrameEvents();
void EndFrameEvents();
// Writes one event. False when no step runs or the list is full: the caller
// carries it out at once then.
bool QueueFrameEvent(FrameEventKind kind, std::string_view text, int loop = 0);
// An errand of the game (a file saved, say) for after the step: false when no
// step runs or the list is full, and the caller does it at once then.
bool QueueFrameErrand(void (*errand)(), std::string_view what);
// Carries out one event now; a sound gives the voice it sounds on.
SampleVoice CarryOutFrameEvent(const FrameEvent& e);
// Carries out the frame's events in order and empties the list.
void PlayFrameEvents();
// Empties the list without carrying anything out.
void DropFrameEvents();
