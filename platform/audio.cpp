// Which sound backend plays, and the silent one used when headless.
#include <cstdio>
#include <unordered_set>

#include "platform/audio.h"
#include "platform/platform.h"

AudioLibraryVersion LinkedSoundLibraryVersion(); // audio_sdl.cpp or audio_web.cpp

namespace {

std::unique_ptr<AudioBackend> installed;

// Plays nothing and opens no device, but loads succeed and fail for the
// same files as with a sound card, so headless runs log the same errors.
class SilentAudio : public AudioBackend {
 public:
  AudioLibraryVersion LibraryVersion() override { return LinkedSoundLibraryVersion(); }
  AudioOpenResult Open() override { return AudioOpenResult::Playing; }
  void Close() override {
    samples_.clear();
    music_.clear();
  }
  int32_t LoadSample(const std::string& path) override {
    if (!Readable(path)) return 0;
    samples_.insert(++lastHandle_);
    return lastHandle_;
  }
  void PlaySample(int32_t) override {}
  void FreeSample(int32_t sample) override { samples_.erase(sample); }
  int32_t LoadMusic(const std::string& path) override {
    if (!Readable(path)) return 0;
    music_.insert(++lastHandle_);
    return lastHandle_;
  }
  bool PlayMusic(int32_t music, bool) override { return music_.count(music) != 0; }
  void FreeMusic(int32_t music) override { music_.erase(music); }
  void StopMusic() override {}
  void SetMusicVolume(int) override {}

 private:
  // A file that opens and is not empty.
  static bool Readable(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool any = std::fgetc(f) != EOF;
    std::fclose(f);
    return any;
  }
  int32_t lastHandle_ = 0;
  std::unordered_set<int32_t> samples_;
  std::unordered_set<int32_t> music_;
};

} // namespace

std::unique_ptr<AudioBackend> MakeSilentAudio() { return std::make_unique<SilentAudio>(); }

void AudioInstall(std::unique_ptr<AudioBackend> backend) {
  if (installed) installed->Close();
  installed = std::move(backend);
}

void AudioChooseBackend() {
#ifdef __EMSCRIPTEN__
  if (!installed) installed = PlatformIsHeadless() ? MakeSilentAudio() : MakeWebAudio();
#else
  if (!installed) installed = PlatformIsHeadless() ? MakeSilentAudio() : MakeSdlAudio();
#endif
}

bool AudioInstalled() { return installed != nullptr; }

AudioBackend& Audio() {
  AudioChooseBackend();
  return *installed;
}

void AudioShutDown() {
  if (installed) installed->Close();
  installed.reset();
}
