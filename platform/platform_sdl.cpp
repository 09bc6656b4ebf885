// The SDL2 backend: a real, resizable window whose drawing surface follows
// its size, F11 for fullscreen, SDL message boxes, real key states.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/backend.h"
#include "platform/controller_map.h"

namespace {

const char* kWindowCaption = "KVO - Flint And Fury";
const char* kControllerMappingsFile = "gamecontrollerdb.txt";

// The scancodes that make up one virtual key (two for Shift, Ctrl, Alt).
int ScancodesFor(int vk, SDL_Scancode out[2]) {
  if (vk >= 'A' && vk <= 'Z') { out[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A')); return 1; }
  if (vk >= '1' && vk <= '9') { out[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1')); return 1; }
  if (vk == '0') { out[0] = SDL_SCANCODE_0; return 1; }
  if (vk >= 112 && vk <= 123) { out[0] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 112)); return 1; }
  switch (vk) {
    case 8: out[0] = SDL_SCANCODE_BACKSPACE; return 1;
    case 9: out[0] = SDL_SCANCODE_TAB; return 1;
    case 13: out[0] = SDL_SCANCODE_RETURN; out[1] = SDL_SCANCODE_KP_ENTER; return 2;
    case 16: out[0] = SDL_SCANCODE_LSHIFT; out[1] = SDL_SCANCODE_RSHIFT; return 2;
    case 17: out[0] = SDL_SCANCODE_LCTRL; out[1] = SDL_SCANCODE_RCTRL; return 2;
    case 18: out[0] = SDL_SCANCODE_LALT; out[1] = SDL_SCANCODE_RALT; return 2;
    case 27: out[0] = SDL_SCANCODE_ESCAPE; return 1;
    case 32: out[0] = SDL_SCANCODE_SPACE; return 1;
    case 37: out[0] = SDL_SCANCODE_LEFT; return 1;
    case 38: out[0] = SDL_SCANCODE_UP; return 1;
    case 39: out[0] = SDL_SCANCODE_RIGHT; return 1;
    case 40: out[0] = SDL_SCANCODE_DOWN; return 1;
    default: return 0;
  }
}

class SdlBackend : public PlatformBackend {
 public:
  ~SdlBackend() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    for (int i = 0; i < ControllerSlots::kCapacity; ++i)
      if (pads_[i]) SDL_GameControllerClose(pads_[i]);
    if (controllersOn_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool Open(const PlatformOptions& o, std::string& error) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    // Game controllers are a bonus: without them the keyboard still plays.
    // Pads already plugged in arrive as "added" events with the first poll.
    controllersOn_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersOn_) std::fprintf(stderr, "kvo_system: no game controllers (%s)\n", SDL_GetError());
    // The community's controller mappings, when the operator has put the
    // file in the game folder: a pad SDL does not know then plays as well.
    if (controllersOn_ && ::access(kControllerMappingsFile, R_OK) == 0) {
      int added = SDL_GameControllerAddMappingsFromFile(kControllerMappingsFile);
      if (added < 0)
        std::fprintf(stderr, "kvo_system: %s not read (%s)\n", kControllerMappingsFile, SDL_GetError());
      else
        std::fprintf(stderr, "kvo_system: %d controller mappings from %s\n", added, kControllerMappingsFile);
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) desktop_ = desktop;
    // Open at the largest whole multiple of the canvas that fits the desktop
    // comfortably.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = 1;
    while (o.preferredWidth * (scale + 1) <= usable.w * 9 / 10 && o.preferredHeight * (scale + 1) <= usable.h * 9 / 10)
      ++scale;
    int width = o.preferredWidth * scale, height = o.preferredHeight * scale;
    if (o.windowWidth > 0 && o.windowHeight > 0) {
      width = o.windowWidth;
      height = o.windowHeight;
    }
    window_ = SDL_CreateWindow(kWindowCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 160, 120);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    if (DrawStraightIntoWindow()) {
      // No renderer: the game draws into the window's own pixels.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      direct_ = true;
    } else {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderPresent(renderer_);
    }
    FollowWindowSize();
    if (direct_ && !windowSurface_) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    // A replay in the window: keys and clock come from the recording.
    if (o.replay) {
      replay_ = MakeHeadlessBackend();
      if (!replay_->Open(o, error)) return false;
    }
    return true;
  }

  void BeginFrame(int frameNumber) override {
    if (replay_) replay_->BeginFrame(frameNumber);
  }

  bool KeyDown(int vk) override {
    if (replay_) return replay_->KeyDown(vk);
    SDL_Scancode codes[2];
    int n = ScancodesFor(vk, codes);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int i = 0; i < n; ++i) {
      if (codes[i] < count && state[codes[i]]) return true;
      if (tapped_[codes[i]]) return true;
    }
    // A controller holds its player's keys.
    return vk >= 0 && vk < kVirtualKeyCount && padKeys_[static_cast<size_t>(vk)];
  }

  uint32_t TickCount() override { return replay_ ? replay_->TickCount() : SDL_GetTicks(); }

  std::string TimeOfDay() override { return replay_ ? replay_->TimeOfDay() : LocalTimeOfDay(); }

  void MessageBox(const std::string& text, const std::string& caption) override {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window_) != 0)
      std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
  }

  bool GetDisplayMode(DisplayMode& mode) override {
    mode.width = desktop_.w;
    mode.height = desktop_.h;
    mode.bits = static_cast<int>(SDL_BITSPERPIXEL(desktop_.format));
    mode.hz = desktop_.refresh_rate;
    return true;
  }

  bool SetDisplayMode(const DisplayMode& mode) override {
    if (mode.width == desktop_.w && mode.height == desktop_.h) {
      // Back to the desktop's own mode: an ordinary window again.
      forcedMode_ = false;
      return SDL_SetWindowFullscreen(window_, 0) == 0;
    }
    SDL_DisplayMode wanted{};
    wanted.w = mode.width;
    wanted.h = mode.height;
    wanted.refresh_rate = mode.hz;
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest)) return false;
    if (SDL_SetWindowDisplayMode(window_, &closest) != 0) return false;
    forcedMode_ = true;
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
  }

  Surface GetSurface() override {
    if (directPixels_) {
      return Surface{static_cast<uint32_t*>(windowSurface_->pixels), windowSurface_->w, windowSurface_->h,
                     windowSurface_->pitch / 4};
    }
    return buffer_.AsSurface();
  }

  void ForceSurfaceSize(int width, int height) override {
    forcedWidth_ = width;
    forcedHeight_ = height;
    FollowWindowSize();
  }

  void Present() override {
    if (direct_) {
      PresentDirect();
      return;
    }
    // Only the rows the frame changed go to the texture (the rest of it
    // still holds them from earlier frames).
    int top = 0, bottom = buffer_.height - 1;
    if (changedKnown_) {
      top = std::max(0, changedTop_);
      bottom = std::min(buffer_.height - 1, changedBottom_);
    }
    changedKnown_ = false;
    if (top <= bottom) {
      SDL_Rect rows{0, top, buffer_.width, bottom - top + 1};
      SDL_UpdateTexture(texture_, &rows, buffer_.pixels.data() + static_cast<size_t>(top) * buffer_.width,
                        buffer_.width * 4);
    }
    // A texture that covers the whole window leaves nothing to clear.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (outW != buffer_.width || outH != buffer_.height) SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void ChangedRows(int top, int bottom) override {
    changedKnown_ = true;
    changedTop_ = top;
    changedBottom_ = bottom;
  }

  void ProcessEvents() override {
    SDL_Event e;
    bool resized = false;
    // A key pressed and released again between two frames still counts as
    // down in the next frame, so a quick tap is never lost.
    tapped_.fill(false);
    for (auto& taps : padTaps_) taps = 0;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized = true;
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) exposed_ = true;
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
          if (!e.key.repeat && e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
            tapped_[static_cast<size_t>(e.key.keysym.scancode)] = true;
          if (!e.key.repeat) StampKey(e.key.timestamp);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          for (int i = 0; i < slots_.count; ++i)
            if (slots_.id[i] == e.cbutton.which && e.cbutton.button < 32) padTaps_[i] |= 1u << e.cbutton.button;
          break;
        case SDL_CONTROLLERDEVICEADDED:
          ControllerAdded(e.cdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          ControllerRemoved(e.cdevice.which);
          break;
        default:
          break;
      }
    }
    if (resized) FollowWindowSize();
    SamplePads();
  }

  bool CloseRequested() override { return closeRequested_; }

  bool TakeKeyStamp(int64_t& us) override { return stamps_.Take(us); }
  std::string ControllerName(int player) override {
    for (int i = 0; i < slots_.count; ++i)
      if (slots_.slot[i] == player && pads_[i]) {
        const char* name = SDL_GameControllerName(pads_[i]);
        return name ? name : "CONTROLLER";
      }
    return "";
  }

 private:
  // Whether the window's own pixels are the better target: when the renderer
  // would only draw in software too (no graphics card, a virtual X server),
  // every frame would cross the machine's memory three more times (texture,
  // renderer, window). KVO_PRESENT=window or =renderer decides it by hand.
  bool DrawStraightIntoWindow() {
    const char* choice = SDL_getenv("KVO_PRESENT");
    if (choice && SDL_strcmp(choice, "window") == 0) return true;
    if (choice && SDL_strcmp(choice, "renderer") == 0) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || SDL_strcmp(info.name, "software") == 0) return true;
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software"));
  }

  void PresentDirect() {
    if (!windowSurface_) return;
    if (!directPixels_) {
      // A forced size differs from the window's: scaled into it (or the
      // window's pixels are laid out differently: converted).
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(buffer_.pixels.data(), buffer_.width, buffer_.height,
                                                                32, buffer_.width * 4, SDL_PIXELFORMAT_RGB888);
      if (picture) {
        SDL_BlitScaled(picture, nullptr, windowSurface_, nullptr);
        SDL_FreeSurface(picture);
      }
      changedKnown_ = false;
    }
    int top = 0, bottom = windowSurface_->h - 1;
    if (changedKnown_ && !exposed_) {
      top = std::max(0, changedTop_);
      bottom = std::min(windowSurface_->h - 1, changedBottom_);
    }
    changedKnown_ = false;
    exposed_ = false;
    if (top > bottom) return;
    SDL_Rect rows{0, top, windowSurface_->w, bottom - top + 1};
    SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
  }

  // SDL stamps its events in milliseconds when it takes them from the
  // window system; the stamp is moved onto the microsecond clock.
  void StampKey(Uint32 eventTicks) {
    const Uint32 age = SDL_GetTicks() - eventTicks;
    stamps_.Add(PlatformMicroseconds() - static_cast<int64_t>(age < 1000 ? age : 0) * 1000);
  }

  void ToggleFullscreen() {
    Uint32 flags = SDL_GetWindowFlags(window_);
    bool full = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    Uint32 fullMode = forcedMode_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (full) {
      SDL_SetWindowFullscreen(window_, 0);
      // Without a window manager nothing gives the window its old size back.
      if (windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    } else {
      SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
      SDL_SetWindowFullscreen(window_, fullMode);
    }
    FollowWindowSize();
  }

  // A controller was plugged in (SDL gives its device index).
  void ControllerAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // A pad present at start-up may be announced twice.
    for (int i = 0; i < slots_.count; ++i) {
      if (slots_.id[i] == id) {
        SDL_GameControllerClose(pad);
        return;
      }
    }
    if (!AddController(slots_, id)) {
      SDL_GameControllerClose(pad);
      return;
    }
    pads_[slots_.count - 1] = pad;
    std::fprintf(stderr, "kvo_system: controller \"%s\" plays for player %d\n", SDL_GameControllerName(pad),
                 ControllerSlotOf(slots_, id));
  }

  // A controller was unplugged (SDL gives its instance id).
  void ControllerRemoved(SDL_JoystickID id) {
    int index = -1;
    for (int i = 0; i < slots_.count; ++i)
      if (slots_.id[i] == id) index = i;
    if (index < 0) return;
    SDL_GameControllerClose(pads_[index]);
    // The slot table closes the gap; the pads follow it.
    for (int i = index; i + 1 < ControllerSlots::kCapacity; ++i) {
      pads_[i] = pads_[i + 1];
      padTaps_[i] = padTaps_[i + 1];
    }
    pads_[ControllerSlots::kCapacity - 1] = nullptr;
    padTaps_[ControllerSlots::kCapacity - 1] = 0;
    RemoveController(slots_, id);
  }

  // The keys every connected controller holds, read once per event pass
  // (the keyboard state changes at the same moments).
  void SamplePads() {
    padKeys_.fill(false);
    for (int i = 0; i < slots_.count; ++i) {
      SDL_GameController* pad = pads_[i];
      if (!pad || slots_.slot[i] == 0) continue;
      uint32_t taps = padTaps_[i];
      auto button = [pad, taps](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0 || (taps & (1u << b)) != 0;
      };
      ControllerState s;
      s.dpadLeft = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      s.dpadRight = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
      s.dpadUp = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
      s.dpadDown = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      s.leftStickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
      s.leftStickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
      s.faceA = button(SDL_CONTROLLER_BUTTON_A);
      s.faceB = button(SDL_CONTROLLER_BUTTON_B);
      s.faceX = button(SDL_CONTROLLER_BUTTON_X);
      s.faceY = button(SDL_CONTROLLER_BUTTON_Y);
      s.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
      s.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
      s.back = button(SDL_CONTROLLER_BUTTON_BACK);
      s.start = button(SDL_CONTROLLER_BUTTON_START);
      MergeControllerKeys(s, slots_.slot[i], padKeys_);
    }
  }

  // The drawing surface takes the window's pixel size (or the forced size).
  void FollowWindowSize() {
    if (direct_) {
      windowSurface_ = SDL_GetWindowSurface(window_);
      exposed_ = true;
      // The game draws into the window's pixels when they have its layout
      // (0x00RRGGBB in 32 bits) and no size is forced.
      directPixels_ = windowSurface_ && forcedWidth_ <= 0 && windowSurface_->format->BytesPerPixel == 4 &&
                      windowSurface_->format->Rmask == 0xFF0000 && windowSurface_->format->Gmask == 0xFF00 &&
                      windowSurface_->format->Bmask == 0xFF && windowSurface_->pitch % 4 == 0;
      if (!directPixels_) {
        int w = forcedWidth_, h = forcedHeight_;
        if ((w <= 0 || h <= 0) && windowSurface_) {
          w = windowSurface_->w;
          h = windowSurface_->h;
        }
        buffer_.Resize(w, h);
      }
      return;
    }
    int w = forcedWidth_, h = forcedHeight_;
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (texture_ && w == buffer_.width && h == buffer_.height) return;
    buffer_.Resize(w, h);
    if (texture_) SDL_DestroyTexture(texture_);
    // The surface's own layout (0x00RRGGBB, the usual X11 and Windows
    // framebuffer): no alpha, so nothing is blended or converted on the way.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    changedKnown_ = false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  PixelBuffer buffer_;
  bool direct_ = false;                 // no renderer: the window's own pixels are shown
  bool directPixels_ = false;           // ... and the game draws straight into them
  bool exposed_ = true;                 // the window needs all of its picture again
  SDL_Surface* windowSurface_ = nullptr;
  SDL_DisplayMode desktop_{SDL_PIXELFORMAT_RGB888, 1024, 768, 60, nullptr};
  bool forcedMode_ = false;
  int windowedWidth_ = 0;   // the window's size before F11 made it fullscreen
  int windowedHeight_ = 0;
  int forcedWidth_ = 0;
  int forcedHeight_ = 0;
  bool closeRequested_ = false;
  bool controllersOn_ = false;
  ControllerSlots slots_;
  SDL_GameController* pads_[ControllerSlots::kCapacity] = {};  // in the order of slots_
  std::array<bool, kVirtualKeyCount> padKeys_{};
  std::unique_ptr<PlatformBackend> replay_;                // a replay's keys and clock
  std::array<bool, SDL_NUM_SCANCODES> tapped_{};          // keys pressed during the last event pass
  uint32_t padTaps_[ControllerSlots::kCapacity] = {};     // pad buttons pressed during it
  KeyStampQueue stamps_;
  // The rows the drawing changed since the last present, when it said so.
  bool changedKnown_ = false;
  int changedTop_ = 0;
  int changedBottom_ = -1;
};

} // namespace

std::unique_ptr<PlatformBackend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }
