/*
 * Forwards each platform call to one backend chosen when the platform opens: headless or SDL, or
 * the web backend in a browser build. The backend sits in a file-scope pointer, and most calls
 * answer with a neutral value (false, 0, "" or "00:00:00") while none is open. PlatformHoldInput
 * sets a key array and a tick that key and tick queries answer from, ahead of the backend, until
 * PlatformReleaseInput. Microseconds come from the steady clock, not from the backend.
 */
#include "platform/platform.h"

#include <chrono>
#include <ctime>

#include "platform/backend.h"

namespace {
std::unique_ptr<PlatformBackend> backend;
bool headless = true;
const bool* heldKeys = nullptr;
uint32_t heldTick = 0;
} // namespace

bool PlatformOpen(const PlatformOptions& options, std::string& error) {
  headless = options.headless;
#ifdef __EMSCRIPTEN__
  // In a browser the page's canvas shows every run; a headless run there
  // keeps the headless clock and key script (the page's test mode).
  backend = MakeWebBackend();
#else
  backend = headless ? MakeHeadlessBackend() : MakeSdlBackend();
#endif
  // A backend that fails to open is dropped, so the guarded calls below see no backend and answer
  // neutrally.
  if (!backend->Open(options, error)) {
    backend.reset();
    return false;
  }
  return true;
}

void PlatformClose() { backend.reset(); }
bool PlatformIsHeadless() { return headless; }
void PlatformBeginFrame(int frameNumber) { backend->BeginFrame(frameNumber); }
bool PlatformKeyDown(int vk) {
  // Out-of-range codes are refused here, before either the held array (kVirtualKeyCount flags) or
  // the backend is indexed.
  if (vk < 0 || vk >= kVirtualKeyCount) return false;
  if (heldKeys) return heldKeys[vk];
  return backend && backend->KeyDown(vk);
}
uint32_t PlatformTickCount() {
  if (heldKeys) return heldTick;
  return backend ? backend->TickCount() : 0;
}
// Only the pointer is kept, so the caller's array must stay alive until PlatformReleaseInput.
void PlatformHoldInput(const bool* keys, uint32_t tick) {
  heldKeys = keys;
  heldTick = tick;
}
// heldTick is left as it is; it is read only while heldKeys is set.
void PlatformReleaseInput() { heldKeys = nullptr; }
std::string PlatformTimeOfDay() { return backend ? backend->TimeOfDay() : "00:00:00"; }
int64_t PlatformMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
bool PlatformTakeKeyStamp(int64_t& stampUs) { return backend && backend->TakeKeyStamp(stampUs); }
std::string PlatformControllerName(int player) { return backend ? backend->ControllerName(player) : ""; }
void PlatformMessageBox(const std::string& text, const std::string& caption) {
  if (backend) backend->MessageBox(text, caption);
}
bool PlatformGetDisplayMode(DisplayMode& mode) { return backend && backend->GetDisplayMode(mode); }
bool PlatformSetDisplayMode(const DisplayMode& mode) { return backend && backend->SetDisplayMode(mode); }
Surface PlatformSurface() { return backend ? backend->GetSurface() : Surface{}; }
void PlatformForceSurfaceSize(int width, int height) {
  if (backend) backend->ForceSurfaceSize(width, height);
}
void PlatformPresent() {
  if (backend) backend->Present();
}
void PlatformChangedRows(int top, int bottom) {
  if (backend) backend->ChangedRows(top, bottom);
}
void PlatformProcessEvents() {
  if (backend) backend->ProcessEvents();
}
bool PlatformCloseRequested() { return backend && backend->CloseRequested(); }

std::string LocalTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX form that fills the caller's struct.
  localtime_r(&now, &local);
  char text[16];
  // "HH:MM:SS" and its terminator take 9 bytes, within the 16 given.
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}
