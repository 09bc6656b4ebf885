// The headless backend: no window and no device. A virtual clock advances a
// fixed number of milliseconds per frame, keys come from a script, and the
// drawing surface lives in memory.
#include <array>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/input_script.h"

namespace {

class HeadlessBackend : public PlatformBackend {
 public:
  bool Open(const PlatformOptions& o, std::string& error) override {
    frameMs_ = o.frameMs;
    std::vector<ScriptEntry> script;
    if (!ParseInputScript(o.inputScript, script, error)) return false;
    script_.Load(script);
    keySource_ = o.keySource;
    frameTicks_ = o.frameTicks;
    normalWidth_ = o.surfaceWidth;
    normalHeight_ = o.surfaceHeight;
    buffer_.Resize(normalWidth_, normalHeight_);
    down_.fill(false);
    return true;
  }
  void BeginFrame(int frameNumber) override {
    // Frame n runs at virtual time (n - 1) x frameMs.
    tick_ = static_cast<uint32_t>(static_cast<uint64_t>(frameNumber - 1) * static_cast<uint64_t>(frameMs_));
    const std::array<bool, kVirtualKeyCount> before = down_;
    // A replay's frames keep their recorded ticks (and go on at frameMs).
    const size_t n = static_cast<size_t>(frameNumber);
    if (!frameTicks_.empty())
      tick_ = n <= frameTicks_.size() ? frameTicks_[n - 1]
                                      : frameTicks_.back() + static_cast<uint32_t>((n - frameTicks_.size()) * frameMs_);
    if (keySource_) keySource_(frameNumber, down_);
    else script_.KeysFor(frameNumber, down_);
    // A scripted press arrives as the frame starts.
    for (size_t k = 0; k < down_.size(); ++k)
      if (down_[k] && !before[k]) {
        pressStamp_ = PlatformMicroseconds();
        break;
      }
  }
  bool TakeKeyStamp(int64_t& us) override {
    if (pressStamp_ == 0) return false;
    us = pressStamp_;
    pressStamp_ = 0;
    return true;
  }
  bool KeyDown(int vk) override { return down_[static_cast<size_t>(vk)]; }
  uint32_t TickCount() override { return tick_; }
  std::string TimeOfDay() override {
    // The virtual clock starts at noon. The text changes once a second but
    // is asked for several times a frame (every reseed), so it is kept.
    unsigned seconds = 12u * 3600u + tick_ / 1000u;
    if (seconds != timeSeconds_) {
      timeSeconds_ = seconds;
      std::snprintf(timeText_, sizeof timeText_, "%02u:%02u:%02u", (seconds / 3600u) % 24u, (seconds / 60u) % 60u,
                    seconds % 60u);
    }
    return timeText_;
  }
  void MessageBox(const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
  }
  bool GetDisplayMode(DisplayMode& mode) override {
    mode = desktop_;
    return true;
  }
  bool SetDisplayMode(const DisplayMode&) override { return true; }
  Surface GetSurface() override { return buffer_.AsSurface(); }
  void ForceSurfaceSize(int width, int height) override {
    if (width > 0 && height > 0) buffer_.Resize(width, height);
    else buffer_.Resize(normalWidth_, normalHeight_);
  }
  void Present() override {}
  void ProcessEvents() override {}
  bool CloseRequested() override { return false; }

 private:
  int frameMs_ = 16;
  uint32_t tick_ = 0;
  unsigned timeSeconds_ = ~0u;
  char timeText_[16] = {};
  ScriptPlayer script_;
  KeySource keySource_ = nullptr;
  std::vector<uint32_t> frameTicks_;
  std::array<bool, kVirtualKeyCount> down_{};
  PixelBuffer buffer_;
  int64_t pressStamp_ = 0;
  int normalWidth_ = 640;
  int normalHeight_ = 480;
  DisplayMode desktop_{1024, 768, 32, 60};
};

} // namespace

std::unique_ptr<PlatformBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }
