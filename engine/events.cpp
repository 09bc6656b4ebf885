/*
 * Keeps one frame's list of requests to the world outside the game step. While capturing is on,
 * QueueFrameEvent and QueueFrameErrand append to the fixed array. PlayFrameEvents later carries
 * the list out in order through CarryOutFrameEvent, and DropFrameEvents discards it.
 */
#include "engine/events.h"

#include <string>

#include "engine/engine.h"
#include "engine/sound.h"

FrameEvents frameEvents;

void BeginFrameEvents() { frameEvents.capturing = 1; }
void EndFrameEvents() { frameEvents.capturing = 0; }

bool QueueFrameEvent(FrameEventKind kind, std::string_view text, int loop) {
  if (frameEvents.capturing == 0 || frameEvents.count >= kFrameEventCapacity) return false;
  if (text.size() > 240) return false;  // too long to keep: said at once, not cut
  FrameEvent& e = frameEvents.event[frameEvents.count++];
  e.kind = kind;
  e.loop = static_cast<int16_t>(loop);
  e.text = text;
  return true;
}

bool QueueFrameErrand(void (*errand)(), std::string_view what) {
  // The errand pointer is set after queueing, so the slot it belongs to is the last one filled,
  // count - 1.
  if (!QueueFrameEvent(FrameEventKind::kErrand, what)) return false;
  frameEvents.event[frameEvents.count - 1].errand = errand;
  return true;
}

SampleVoice CarryOutFrameEvent(const FrameEvent& e) {
  switch (e.kind) {
    case FrameEventKind::kLog: LogMessageNow(e.text.View()); break;
    // Only a sound yields a voice; every other kind ends with an empty one.
    case FrameEventKind::kSound: return PlaySampleNow(e.text.View());
    case FrameEventKind::kMusic: PlayMusicNow(e.text.View(), e.loop); break;
    case FrameEventKind::kStopMusic: StopMusicNow(); break;
    case FrameEventKind::kErrand:
      if (e.errand) e.errand();
      break;
  }
  return {};
}

void PlayFrameEvents() {
  // Capturing is off while the list plays, so anything a carried-out event logs or plays happens
  // at once instead of being appended to the list being read; the earlier flag comes back
  // afterwards.
  const int16_t capturing = frameEvents.capturing;
  frameEvents.capturing = 0;
  for (int i = 0; i < frameEvents.count; ++i) CarryOutFrameEvent(frameEvents.event[i]);
  frameEvents.count = 0;
  frameEvents.capturing = capturing;
}

void DropFrameEvents() { frameEvents.count = 0; }
