#include "engine/sound.h"

#include <cstdlib>

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/fixed_text.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/sound_names.h"
#include "engine/synctest.h"
#include "engine/trace.h"
#include "platform/audio.h"

SoundState sound;

namespace {

const char* kSoundFolder = "data/sound/";
const char* kMusicFolder = "data/music/";

// Effects loaded so far, by file name. A name that failed to load is kept
// with handle 0, so a missing file is not searched for at every hit (its
// error is still logged every time).
struct SampleCache {
  static constexpr int kCapacity = 256;
  static constexpr int kNameLength = 63;
  FixedText<kNameLength> name[kCapacity];
  int32_t handle[kCapacity] = {};
  int count = 0;
  int nextReplaced = 0;  // when full, entries are replaced round the table
  int32_t uncached = 0;  // the last effect whose name is too long to keep
};

SampleCache samples;

// The cache entry for a name, or -1.
int FindSample(std::string_view fileName) {
  for (int i = 0; i < samples.count; ++i)
    if (samples.name[i] == fileName) return i;
  return -1;
}

// Loads an effect and files it under its name.
int32_t LoadAndKeepSample(std::string_view fileName) {
  int32_t handle = Audio().LoadSample(std::string(kSoundFolder).append(fileName));
  if (fileName.size() > static_cast<size_t>(SampleCache::kNameLength)) {
    if (samples.uncached != 0) Audio().FreeSample(samples.uncached);
    samples.uncached = handle;
    return handle;
  }
  int slot = samples.count;
  if (slot < SampleCache::kCapacity) {
    ++samples.count;
  } else {
    slot = samples.nextReplaced;
    samples.nextReplaced = (samples.nextReplaced + 1) % SampleCache::kCapacity;
    if (samples.handle[slot] != 0) Audio().FreeSample(samples.handle[slot]);
  }
  samples.name[slot] = fileName;
  samples.handle[slot] = handle;
  return handle;
}

int ClampPercent(int value) { return value < 0 ? 0 : value > 100 ? 100 : value; }

} // namespace

bool InitSound() {
  AudioLibraryVersion v = Audio().LibraryVersion();
  if (v.major < 2) {
    LogMessage("An incorrect version of SDL2_mixer was loaded.");
    ShowMessageBox("An incorrect version of SDL2_mixer was loaded (found " + std::to_string(v.major) + "." +
                       std::to_string(v.minor) + "." + std::to_string(v.patch) + ", 2.0 or newer is needed)",
                   "KVO - Flint And Fury");
    return false;
  }
  if (Audio().Open() == AudioOpenResult::Silent) LogMessage("Can't initialize output device");
  static bool closeAtExit = false;
  if (!closeAtExit) {
    closeAtExit = true;
    std::atexit(CloseSound);
  }
  return true;
}

void PreloadSamples() {
  for (int i = 0; i < GameSampleCount(); ++i)
    if (FindSample(GameSampleName(i)) < 0) LoadAndKeepSample(GameSampleName(i));
}

void PlaySample(std::string_view fileName) {
  if (OutputHeld()) return;  // a sync test's re-step: it sounded once
  if (QueueFrameEvent(FrameEventKind::kSound, fileName)) return;
  PlaySampleNow(fileName);
}

SampleVoice PlaySampleNow(std::string_view fileName) {
  TraceSoundEvent(fileName);
  int i = FindSample(fileName);
  int32_t handle = i >= 0 ? samples.handle[i] : LoadAndKeepSample(fileName);
  if (handle == 0) {
    LogMessage("Can't load file (note samples must be mono)");
    // The operator also learns which one (the trace has it in the sound event).
    LogWriteLine("the sound that would not load: " + std::string(fileName));
    return {};
  }
  return {handle, Audio().PlaySampleVoice(handle)};
}

void StopSampleVoice(SampleVoice voice) {
  if (voice.sample != 0 && voice.channel >= 0) Audio().StopSampleVoice(voice.sample, voice.channel);
}

void PlayMusic(const std::string& fileName, int loop) {
  if (OutputHeld()) return;
  if (kvo.musicOn == 0) return;
  if (sound.musicQuiet == 1) return;
  if (QueueFrameEvent(FrameEventKind::kMusic, fileName, loop)) return;
  PlayMusicNow(fileName, loop);
}

void PlayMusicNow(std::string_view fileName, int loop) {
  TraceMusicEvent(fileName, loop);
  sound.musicLoop = static_cast<int16_t>(loop);
  std::string path = kMusicFolder + std::string(fileName);
  if (sound.musicStream != 0) Audio().FreeMusic(sound.musicStream);
  sound.musicStream = Audio().LoadMusic(path);
  if (sound.musicStream == 0) LogMessage("Music load error: " + path);
  Audio().SetMusicVolume(ClampPercent(kvo.musicVolume));
  if (!Audio().PlayMusic(sound.musicStream, sound.musicLoop == 1)) LogMessage("Music play error: " + path);
}

void ApplyMusicSettings() {
  Audio().SetMusicVolume(ClampPercent(kvo.musicVolume));
  if (kvo.musicOn == 0 && sound.musicStream != 0) Audio().StopMusic();
}

void StopMusic() {
  if (OutputHeld()) return;
  if (QueueFrameEvent(FrameEventKind::kStopMusic, "")) return;
  StopMusicNow();
}

void StopMusicNow() {
  TraceStopMusicEvent();
  if (sound.musicStream != 0) Audio().StopMusic();
}

void CloseSound() {
  ResetSoundState();
  AudioShutDown();
}

void ResetSoundState() {
  // Frees what the backend holds for us when one is running.
  if (AudioInstalled()) {
    for (int i = 0; i < samples.count; ++i)
      if (samples.handle[i] != 0) Audio().FreeSample(samples.handle[i]);
    if (samples.uncached != 0) Audio().FreeSample(samples.uncached);
    if (sound.musicStream != 0) Audio().FreeMusic(sound.musicStream);
  }
  samples = SampleCache{};
  sound = SoundState{};
}

void TraceSoundSection(JsonOut& out) {
  out.Field("musicStream", sound.musicStream);
  out.Field("musicLoop", sound.musicLoop);
  out.Field("musicQuiet", sound.musicQuiet);
}
