// The browser backend: the drawing surface is copied into the page's
// <canvas> after every frame, keys and pads come from the page's events and
// the Gamepad API, the clock from performance.now(). Between two frames the
// program waits for the browser's next animation frame, so the same frame
// loop as on the desktop runs inside requestAnimationFrame.
//
// With the headless option (the page's test mode) the clock is the headless
// one (virtual milliseconds per frame) and the keys come from the key script,
// so a scripted run draws exactly the frames of a desktop headless run.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/web_input.h"

// The page's side (platform/web/pre.js holds the rest).
EM_JS(void, WebShowFrame, (const uint8_t* rgba, int width, int height), {
  Module.kvoShowFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, WebShowMessage, (const char* caption, const char* text), {
  Module.kvoShowMessage(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(void, WebToggleFullscreen, (), { Module.kvoToggleFullscreen(); });
EM_JS(void, WebKeepFiles, (), { Module.kvoKeepFiles(); });
EM_JS(void, WebClosed, (), { Module.kvoClosed(); });
EM_JS(int, WebScreenWidth, (), { return (window.screen && screen.width) | 0; });
EM_JS(int, WebScreenHeight, (), { return (window.screen && screen.height) | 0; });
// Waits for the next animation frame (or the page's own pace in its tests).
EM_ASYNC_JS(void, WebWaitForNextFrame, (), { await Module.kvoNextFrame(); });

namespace {

class WebBackend : public PlatformBackend {
 public:
  ~WebBackend() override {
    // No key event may reach this backend once it is gone.
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, nullptr);
    emscripten_set_keyup_callback(window, nullptr, true, nullptr);
    emscripten_set_blur_callback(window, nullptr, true, nullptr);
    // The last frame stays on the canvas; the written files are kept once
    // more, since the game saves on its way out.
    WebKeepFiles();
    WebClosed();
  }

  bool Open(const PlatformOptions& o, std::string& error) override {
    // The drawing surface lives in memory as in a headless run (the page
    // scales the canvas, not the surface); in the test mode the headless
    // clock and key script run too.
    memory_ = MakeHeadlessBackend();
    if (!memory_->Open(o, error)) return false;
    if (o.headless) script_ = memory_.get();
    startMs_ = emscripten_get_now();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, &WebBackend::OnKeyDown);
    emscripten_set_keyup_callback(window, this, true, &WebBackend::OnKeyUp);
    emscripten_set_blur_callback(window, this, true, &WebBackend::OnBlur);
    int w = WebScreenWidth(), h = WebScreenHeight();
    if (w > 0 && h > 0) {
      desktop_.width = w;
      desktop_.height = h;
    }
    return true;
  }

  void BeginFrame(int frameNumber) override {
    if (script_) script_->BeginFrame(frameNumber);
  }

  bool KeyDown(int vk) override {
    if (script_) return script_->KeyDown(vk);
    size_t k = static_cast<size_t>(vk);
    return held_[k] || tapped_[k] || padKeys_[k];
  }

  uint32_t TickCount() override {
    if (script_) return script_->TickCount();
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - startMs_));
  }

  std::string TimeOfDay() override { return script_ ? script_->TimeOfDay() : LocalTimeOfDay(); }

  void MessageBox(const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    WebShowMessage(caption.c_str(), text.c_str());
  }

  bool GetDisplayMode(DisplayMode& mode) override {
    mode = desktop_;
    return true;
  }
  // A page cannot switch the screen's mode: a forced mode only sizes the
  // drawing surface, which the page scales.
  bool SetDisplayMode(const DisplayMode&) override { return true; }

  Surface GetSurface() override { return memory_->GetSurface(); }
  void ForceSurfaceSize(int width, int height) override { memory_->ForceSurfaceSize(width, height); }

  void Present() override {
    Surface surface = memory_->GetSurface();
    size_t count = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
    if (rgba_.size() != count) rgba_.assign(count, 0);
    // 0x00RRGGBB to the canvas's bytes R, G, B, A (little-endian words).
    uint32_t* out = rgba_.data();
    for (int y = 0; y < surface.height; ++y) {
      const uint32_t* in = surface.pixels + static_cast<size_t>(y) * static_cast<size_t>(surface.pitch);
      for (int x = 0; x < surface.width; ++x) {
        uint32_t p = in[x];
        *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
      }
    }
    WebShowFrame(reinterpret_cast<const uint8_t*>(rgba_.data()), surface.width, surface.height);
  }

  void ProcessEvents() override {
    WebKeepFiles();
    // A key pressed and released again between two frames still counts as
    // down in the next frame, so a quick tap is never lost.
    tapped_.fill(false);
    WebWaitForNextFrame();
    SamplePads();
  }

  bool CloseRequested() override { return false; }

 private:
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebBackend*>(self)->Key(e, true);
  }
  static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebBackend*>(self)->Key(e, false);
  }
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    // Keys released while the page has no focus send no key-up.
    static_cast<WebBackend*>(self)->held_.fill(false);
    return false;
  }

  EM_BOOL Key(const EmscriptenKeyboardEvent* e, bool down) {
    int vk = VirtualKeyFromDomCode(e->code);
    if (vk < 0) return false;
    size_t k = static_cast<size_t>(vk);
    if (down && !e->repeat) {
      tapped_[k] = true;
      if (vk == VK_F11_KEY) WebToggleFullscreen();  // inside the key event, as browsers demand
    }
    held_[k] = down;
    return GameTakesKey(vk, e->ctrlKey || e->metaKey);
  }

  // The keys every connected pad holds. Pads are known by their place in the
  // browser's list, which stays theirs while they are connected.
  void SamplePads() {
    padKeys_.fill(false);
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int count = emscripten_get_num_gamepads();
    bool connected[ControllerSlots::kCapacity] = {};
    for (int index = 0; index < count && index < ControllerSlots::kCapacity; ++index) {
      if (emscripten_get_gamepad_status(index, &pad_) != EMSCRIPTEN_RESULT_SUCCESS || !pad_.connected) continue;
      connected[index] = true;
      if (ControllerSlotOf(slots_, index) == 0 && AddController(slots_, index))
        std::fprintf(stderr, "kvo_system: controller \"%s\" plays for player %d\n", pad_.id,
                     ControllerSlotOf(slots_, index));
      int slot = ControllerSlotOf(slots_, index);
      if (slot == 0) continue;
      bool buttons[64];
      int buttonCount = pad_.numButtons < 64 ? pad_.numButtons : 64;
      for (int b = 0; b < buttonCount; ++b) buttons[b] = pad_.digitalButton[b] != 0;
      int axisCount = pad_.numAxes < 64 ? pad_.numAxes : 64;
      MergeControllerKeys(ControllerStateFromStandardPad(buttons, buttonCount, pad_.axis, axisCount), slot, padKeys_);
    }
    for (int i = slots_.count - 1; i >= 0; --i) {
      int32_t id = slots_.id[i];
      if (id < 0 || id >= ControllerSlots::kCapacity || !connected[id]) RemoveController(slots_, id);
    }
  }

  std::unique_ptr<PlatformBackend> memory_;  // the drawing surface (and the test mode's clock and keys)
  PlatformBackend* script_ = nullptr;         // memory_ in the test mode
  double startMs_ = 0;
  std::vector<uint32_t> rgba_;                // the frame in the canvas's byte order
  DisplayMode desktop_{1024, 768, 32, 60};
  std::array<bool, kVirtualKeyCount> held_{};
  std::array<bool, kVirtualKeyCount> tapped_{};  // pressed since the last frame
  std::array<bool, kVirtualKeyCount> padKeys_{};
  ControllerSlots slots_;
  EmscriptenGamepadEvent pad_{};
};

} // namespace

std::unique_ptr<PlatformBackend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

// Screenshots of a web run are taken from the page's canvas.
bool PlatformWritePng(const Surface&, const std::string& path, std::string& error) {
  error = "cannot write '" + path + "': in the browser the picture is on the page's canvas";
  return false;
}
