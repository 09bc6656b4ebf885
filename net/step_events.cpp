/*
 * Matches each event of a re-stepped frame with an unmatched event from the earlier step. A
 * matched event takes over the earlier voice and is not carried out again. Any earlier sound left
 * without a match is stopped. On a first step (again false) nothing matches, so every event is
 * carried out.
 */
#include "net/step_events.h"

#include <algorithm>

namespace {

bool SameEvent(const FrameEvent& a, const FrameEvent& b) {
  return a.kind == b.kind && a.loop == b.loop && a.errand == b.errand && a.text.View() == b.text.View();
}

}  // namespace

void PlayStepEvents(PlayedFrameEvents& played, const FrameEvents& now, bool again, const StepEventActions& act) {
  // Clamping keeps an out-of-range count from indexing past the arrays.
  const int count = std::clamp<int>(now.count, 0, kFrameEventCapacity);
  const int before = again ? std::clamp<int>(played.count, 0, kFrameEventCapacity) : 0;
  bool matched[kFrameEventCapacity] = {};
  SampleVoice voice[kFrameEventCapacity];
  for (int i = 0; i < count; ++i) {
    const FrameEvent& e = now.event[i];
    int same = -1;
    for (int j = 0; j < before && same < 0; ++j)
      if (!matched[j] && SameEvent(played.event[j], e)) same = j;
    if (same >= 0) {
      matched[same] = true;
      voice[i] = played.voice[same];
    } else if (act.carryOut) {
      voice[i] = act.carryOut(e);
    }
  }
  for (int j = 0; j < before; ++j)
    if (!matched[j] && played.event[j].kind == FrameEventKind::kSound && act.stop) act.stop(played.voice[j]);
  played.count = static_cast<int16_t>(count);
  for (int i = 0; i < count; ++i) {
    played.event[i] = now.event[i];
    played.voice[i] = voice[i];
  }
}
