#include "engine/sound_names.h"

#include <cstdint>

#include "engine/fixed_text.h"

namespace {

// The whole list: the engine's own names, then those the game adds. Fixed
// room, filled once at start-up; the same on every cabinet of one build.
constexpr int kNameLength = 31;
constexpr int kSampleRoom = static_cast<int>(kSoundSampleCount) + 64;
constexpr int kTrackRoom = static_cast<int>(kMusicTrackCount) + 32;

struct SoundList {
  FixedText<kNameLength> sample[kSampleRoom];
  int sampleCount = 0;
  FixedText<kNameLength> track[kTrackRoom];
  int8_t trackLoop[kTrackRoom] = {};
  int trackCount = 0;
};

// Appends a name not yet in names[0..count-1]; false when it is not added.
template <int N>
bool Append(FixedText<kNameLength> (&names)[N], int& count, std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kNameLength) || count >= N) return false;
  for (int i = 0; i < count; ++i)
    if (names[i] == name) return false;
  names[count++] = name;
  return true;
}

SoundList& List() {
  static SoundList list = [] {
    SoundList l;
    for (const char* name : kSoundSamples) Append(l.sample, l.sampleCount, name);
    for (const MusicTrackName& t : kMusicTracks)
      if (Append(l.track, l.trackCount, t.name)) l.trackLoop[l.trackCount - 1] = static_cast<int8_t>(t.loop);
    return l;
  }();
  return list;
}

} // namespace

void AddGameSample(std::string_view name) {
  SoundList& l = List();
  Append(l.sample, l.sampleCount, name);
}

void AddGameTrack(std::string_view name, int loop) {
  SoundList& l = List();
  if (Append(l.track, l.trackCount, name)) l.trackLoop[l.trackCount - 1] = static_cast<int8_t>(loop);
}

int GameSampleCount() { return List().sampleCount; }
int GameTrackCount() { return List().trackCount; }

std::string_view GameSampleName(int index) {
  const SoundList& l = List();
  return index >= 0 && index < l.sampleCount ? l.sample[index].View() : std::string_view();
}

std::string_view GameTrackName(int index) {
  const SoundList& l = List();
  return index >= 0 && index < l.trackCount ? l.track[index].View() : std::string_view();
}

int GameTrackLoop(int index) {
  const SoundList& l = List();
  return index >= 0 && index < l.trackCount ? l.trackLoop[index] : 0;
}
