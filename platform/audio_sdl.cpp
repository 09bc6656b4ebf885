// Sound through SDL2_mixer: effects on a pool of mixer channels, music as
// one stream.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <unordered_map>

#include "platform/audio.h"

// Gives all zeros when the mixer reports no version.
AudioLibraryVersion LinkedSoundLibraryVersion() {
  const SDL_version* v = Mix_Linked_Version();
  if (!v) return {};
  return {v->major, v->minor, v->patch};
}

namespace {

// Holds loaded chunks and music under handles from one counter that starts at 1, so a number names
// at most one sample or track. While fallback_ is set, most calls are passed on to it.
class SdlAudio : public AudioBackend {
 public:
  ~SdlAudio() override { Close(); }

  AudioLibraryVersion LibraryVersion() override { return LinkedSoundLibraryVersion(); }

  // On failure, undoes the partial start and retries on SDL's dummy driver. If that also fails,
  // the silent backend takes over. Both fallbacks return Silent.
  AudioOpenResult Open() override {
    if (TryOpen()) return AudioOpenResult::Playing;
    // No sound card (or no sound server): run on SDL's dummy device, which
    // consumes the sound without playing it, so the game goes on silently.
    std::fprintf(stderr, "kvo_system: no sound output (%s); playing silently\n", SDL_GetError());
    Shut();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = TryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the choice holds for this device only
    if (!opened) {
      // Not even that: no SDL audio at all, the files are still checked.
      std::fprintf(stderr, "kvo_system: the silent sound device failed too (%s)\n", SDL_GetError());
      Shut();
      fallback_ = MakeSilentAudio();
    }
    return AudioOpenResult::Silent;
  }

  // The fallback is closed first. With no open mixer the method returns early, so a second Close,
  // as the destructor makes, does nothing.
  void Close() override {
    if (fallback_) fallback_->Close();
    fallback_.reset();
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& s : samples_) Mix_FreeChunk(s.second);
    for (auto& m : music_) Mix_FreeMusic(m.second);
    samples_.clear();
    music_.clear();
    Shut();
  }

  int32_t LoadSample(const std::string& path) override {
    if (fallback_) return fallback_->LoadSample(path);
    // Without an open mixer there is nothing to load into, so the handle is 0.
    if (!open_) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return 0;
    samples_[++lastHandle_] = chunk;
    return lastHandle_;
  }

  void PlaySample(int32_t sample) override { PlaySampleVoice(sample); }

  int32_t PlaySampleVoice(int32_t sample) override {
    if (fallback_) return fallback_->PlaySampleVoice(sample);
    auto it = samples_.find(sample);
    if (it == samples_.end()) return -1;
    // With channel -1, SDL_mixer picks a free channel and returns its number, or -1 when none is
    // free or playing fails. That number is the voice.
    return Mix_PlayChannel(-1, it->second, 0);
  }

  void StopSampleVoice(int32_t sample, int32_t voice) override {
    if (fallback_) return fallback_->StopSampleVoice(sample, voice);
    auto it = samples_.find(sample);
    if (voice < 0 || voice >= kAudioEffectChannels || it == samples_.end()) return;
    // The channel may have moved on to another effect, so it is halted only while it plays this
    // sample's chunk.
    if (Mix_Playing(voice) && Mix_GetChunk(voice) == it->second) Mix_HaltChannel(voice);
  }

  void FreeSample(int32_t sample) override {
    if (fallback_) return fallback_->FreeSample(sample);
    auto it = samples_.find(sample);
    if (it == samples_.end()) return;
    Mix_FreeChunk(it->second); // halts the channels still playing it
    samples_.erase(it);
  }

  int32_t LoadMusic(const std::string& path) override {
    if (fallback_) return fallback_->LoadMusic(path);
    if (!open_) return 0;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return 0;
    music_[++lastHandle_] = music;
    return lastHandle_;
  }

  bool PlayMusic(int32_t music, bool loop) override {
    if (fallback_) return fallback_->PlayMusic(music, loop);
    auto it = music_.find(music);
    if (it == music_.end()) return false;
    // -1 repeats endlessly; 1 plays the track once.
    return Mix_PlayMusic(it->second, loop ? -1 : 1) == 0;
  }

  void FreeMusic(int32_t music) override {
    if (fallback_) return fallback_->FreeMusic(music);
    auto it = music_.find(music);
    if (it == music_.end()) return;
    Mix_FreeMusic(it->second); // stops it first when it is the one playing
    music_.erase(it);
  }

  void StopMusic() override {
    // With a fallback in place, open_ is false, so this and SetMusicVolume do nothing.
    if (open_) Mix_HaltMusic();
  }

  void SetMusicVolume(int percent) override {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // Maps percent onto the mixer's scale with rounding. Example: 50 with MIX_MAX_VOLUME 128 gives
    // (6400 + 50) / 100 = 64.
    if (open_) Mix_VolumeMusic((percent * MIX_MAX_VOLUME + 50) / 100);
  }

 private:
  bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Set before the mixer opens, so Shut can undo the SDL subsystem even when Mix_OpenAudio
    // fails.
    audioInit_ = true;
    // 44100 Hz, stereo, 1024-sample buffer.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MOD);
    // The channel count matches kAudioEffectChannels, which StopSampleVoice uses to bound voice
    // numbers.
    Mix_AllocateChannels(kAudioEffectChannels);
    open_ = true;
    return true;
  }

  // Closes only what is open, so it can be called after a half-finished TryOpen or more than once.
  void Shut() {
    if (open_) {
      Mix_CloseAudio();
      Mix_Quit();
    }
    open_ = false;
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
  }

  bool audioInit_ = false;
  bool open_ = false;
  int32_t lastHandle_ = 0;
  std::unordered_map<int32_t, Mix_Chunk*> samples_;
  std::unordered_map<int32_t, Mix_Music*> music_;
  // Set only when even the dummy driver failed.
  std::unique_ptr<AudioBackend> fallback_;
};

} // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio() { return std::make_unique<SdlAudio>(); }
