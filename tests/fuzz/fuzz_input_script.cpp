// The key script of --input: any text is parsed or refused with a reason,
// a parsed script plays the same keys frame by frame however it is played,
// and its recording parses back to the same keys.
#include <array>
#include <string>
#include <vector>

#include "platform/input_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEntry> entries;
  std::string error;
  if (!ParseInputScript(text, entries, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  constexpr int kFrames = 48;
  KeyRecorder recorder;
  std::array<bool, kVirtualKeyCount> down{};
  for (int frame = 1; frame <= kFrames; ++frame) {
    KeysForFrame(entries, frame, down);
    recorder.Sample(frame, [&](int vk) { return down[static_cast<size_t>(vk)]; });
  }
  // The frame-by-frame player gives the same keys.
  ScriptPlayer player;
  player.Load(entries);
  std::array<bool, kVirtualKeyCount> played{};
  for (int frame = 1; frame <= kFrames; ++frame) {
    KeysForFrame(entries, frame, down);
    player.KeysFor(frame, played);
    FUZZ_CHECK(down == played);
  }
  std::vector<ScriptEntry> replayed;
  FUZZ_CHECK(ParseInputScript(recorder.Text(), replayed, error));
  std::array<bool, kVirtualKeyCount> again{};
  for (int frame = 1; frame <= kFrames; ++frame) {
    KeysForFrame(entries, frame, down);
    KeysForFrame(replayed, frame, again);
    FUZZ_CHECK(down == again);
  }
  return 0;
}
