// Sound through the browser's WebAudio: the same effect and music files,
// decoded by the browser, effects on at most kAudioEffectChannels voices at
// once, one music track with its loop switch and volume. Browsers keep sound
// off until the player presses a key or clicks; the page shows a one-line
// prompt until then (platform/web/pre.js), music started before that begins
// at the first press and effects before it are not heard.
#include <emscripten.h>

#include "platform/audio.h"

// WebAudio does everything the mixer version check asks for.
AudioLibraryVersion LinkedSoundLibraryVersion() { return {2, 0, 0}; }

EM_JS(int, WebAudioOpen, (int voices), { return Module.kvoAudio.open(voices) ? 1 : 0; });
EM_JS(void, WebAudioClose, (), { Module.kvoAudio.close(); });
EM_JS(int, WebAudioLoad, (const char* path, int music), {
  return Module.kvoAudio.load(UTF8ToString(path), music !== 0);
});
EM_JS(void, WebAudioPlaySample, (int handle), { Module.kvoAudio.playSample(handle); });
EM_JS(void, WebAudioFree, (int handle), { Module.kvoAudio.free(handle); });
EM_JS(int, WebAudioPlayMusic, (int handle, int loop), {
  return Module.kvoAudio.playMusic(handle, loop !== 0) ? 1 : 0;
});
EM_JS(void, WebAudioStopMusic, (), { Module.kvoAudio.stopMusic(); });
EM_JS(void, WebAudioSetMusicVolume, (int percent), { Module.kvoAudio.setMusicVolume(percent); });

namespace {

class WebAudio : public AudioBackend {
 public:
  ~WebAudio() override { Close(); }
  AudioLibraryVersion LibraryVersion() override { return LinkedSoundLibraryVersion(); }
  AudioOpenResult Open() override {
    if (WebAudioOpen(kAudioEffectChannels)) return AudioOpenResult::Playing;
    // A browser without WebAudio: the files are still checked.
    fallback_ = MakeSilentAudio();
    return AudioOpenResult::Silent;
  }
  void Close() override {
    if (fallback_) fallback_->Close();
    fallback_.reset();
    WebAudioClose();
  }
  int32_t LoadSample(const std::string& path) override {
    if (fallback_) return fallback_->LoadSample(path);
    return WebAudioLoad(path.c_str(), 0);
  }
  void PlaySample(int32_t sample) override {
    if (fallback_) return fallback_->PlaySample(sample);
    WebAudioPlaySample(sample);
  }
  void FreeSample(int32_t sample) override {
    if (fallback_) return fallback_->FreeSample(sample);
    WebAudioFree(sample);
  }
  int32_t LoadMusic(const std::string& path) override {
    if (fallback_) return fallback_->LoadMusic(path);
    return WebAudioLoad(path.c_str(), 1);
  }
  bool PlayMusic(int32_t music, bool loop) override {
    if (fallback_) return fallback_->PlayMusic(music, loop);
    return WebAudioPlayMusic(music, loop ? 1 : 0) != 0;
  }
  void FreeMusic(int32_t music) override {
    if (fallback_) return fallback_->FreeMusic(music);
    WebAudioFree(music);
  }
  void StopMusic() override {
    if (fallback_) return fallback_->StopMusic();
    WebAudioStopMusic();
  }
  void SetMusicVolume(int percent) override {
    if (fallback_) return fallback_->SetMusicVolume(percent);
    WebAudioSetMusicVolume(percent < 0 ? 0 : percent > 100 ? 100 : percent);
  }

 private:
  std::unique_ptr<AudioBackend> fallback_;
};

} // namespace

std::unique_ptr<AudioBackend> MakeWebAudio() { return std::make_unique<WebAudio>(); }
