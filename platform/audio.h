#pragma once
// Sound output behind the platform layer: sample effects that are loaded
// once and fired off, and one music stream with a loop switch and a global
// volume. Handles are plain numbers, 0 meaning "nothing"; the game keeps
// them, the backend owns what they stand for.
//
// A window run plays through SDL2_mixer (WebAudio in a browser); a headless
// run uses a silent backend that checks the files but touches no audio
// device. Tests can install a backend of their own.
#include <cstdint>
#include <memory>
#include <string>

struct AudioLibraryVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

enum class AudioOpenResult {
  Playing,   // the sound device is open
  Silent,    // no usable device: everything works but nothing is heard
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The version of the sound library actually loaded.
  virtual AudioLibraryVersion LibraryVersion() = 0;
  virtual AudioOpenResult Open() = 0;
  // Closes the device; every sample and music handle is freed.
  virtual void Close() = 0;

  // A sound effect from a file: a handle, or 0 when it cannot be loaded.
  virtual int32_t LoadSample(const std::string& path) = 0;
  // Plays a loaded effect once on a free mixer channel; effects overlap.
  virtual void PlaySample(int32_t sample) = 0;
  // The same, giving the channel it sounds on (-1: none, or a backend that
  // cannot stop one effect).
  virtual int32_t PlaySampleVoice(int32_t sample) {
    PlaySample(sample);
    return -1;
  }
  // Stops the effect started on `voice`, if that channel still plays this
  // sample (a channel goes on to other effects once one ends).
  virtual void StopSampleVoice(int32_t sample, int32_t voice) {
    (void)sample;
    (void)voice;
  }
  virtual void FreeSample(int32_t sample) = 0;

  // A music track from a file: a handle, or 0 when it cannot be opened.
  virtual int32_t LoadMusic(const std::string& path) = 0;
  // Starts the track from its beginning, replacing what plays. False when
  // it cannot be played (handle 0 or a decoder failure).
  virtual bool PlayMusic(int32_t music, bool loop) = 0;
  // Stops and forgets the track.
  virtual void FreeMusic(int32_t music) = 0;
  virtual void StopMusic() = 0;
  // The volume of all music, 0..100 percent.
  virtual void SetMusicVolume(int percent) = 0;
};

// Mixer channels for effects: this many may sound at once.
constexpr int kAudioEffectChannels = 32;

std::unique_ptr<AudioBackend> MakeSdlAudio();
std::unique_ptr<AudioBackend> MakeWebAudio();  // the browser's WebAudio
std::unique_ptr<AudioBackend> MakeSilentAudio();

// The backend in use. Until one is installed, AudioStart picks one: SDL in
// a window run (WebAudio in a browser), silent when headless.
void AudioInstall(std::unique_ptr<AudioBackend> backend);
AudioBackend& Audio();
// Installs the backend for this run if none is installed yet.
void AudioChooseBackend();
bool AudioInstalled();
// Closes and removes the backend (at exit, and between tests).
void AudioShutDown();
