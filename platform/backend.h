#pragma once
// The implementations of the platform layer: headless and an SDL window on
// the desktop, the page's canvas in a browser.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  virtual bool Open(const PlatformOptions& options, std::string& error) = 0;
  virtual void BeginFrame(int frameNumber) = 0;
  virtual bool KeyDown(int vk) = 0;
  virtual uint32_t TickCount() = 0;
  virtual std::string TimeOfDay() = 0;
  virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
  virtual bool GetDisplayMode(DisplayMode& mode) = 0;
  virtual bool SetDisplayMode(const DisplayMode& mode) = 0;
  virtual Surface GetSurface() = 0;
  virtual void ForceSurfaceSize(int width, int height) = 0;
  virtual void Present() = 0;
  virtual void ProcessEvents() = 0;
  virtual bool CloseRequested() = 0;
  // The rows of the surface the frame changed (see PlatformChangedRows).
  virtual void ChangedRows(int, int) {}
  // Key presses stamped when they arrived (see PlatformTakeKeyStamp).
  virtual bool TakeKeyStamp(int64_t&) { return false; }
  // The name of the controller playing for a player ("" for none).
  virtual std::string ControllerName(int) { return ""; }
};

// Stamps of key presses waiting for the next frame's input poll; a full
// queue keeps the earliest ones (they give the latency of that poll).
struct KeyStampQueue {
  static constexpr int kCapacity = 16;
  int64_t stamp[kCapacity] = {};
  int count = 0;
  void Add(int64_t us) {
    if (count < kCapacity) stamp[count++] = us;
  }
  bool Take(int64_t& us) {
    if (count == 0) return false;
    us = stamp[--count];
    return true;
  }
};

std::unique_ptr<PlatformBackend> MakeHeadlessBackend();
std::unique_ptr<PlatformBackend> MakeSdlBackend();
std::unique_ptr<PlatformBackend> MakeWebBackend();

// The machine's local time of day as "HH:MM:SS" (the window and the page).
std::string LocalTimeOfDay();

// A pixel buffer that can be resized; shared by the backends.
#include <vector>
struct PixelBuffer {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  void Resize(int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (w == width && h == height) return;
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
  Surface AsSurface() { return Surface{pixels.data(), width, height, width}; }
};
