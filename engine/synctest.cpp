#include "engine/synctest.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/trace.h"
#include "platform/platform.h"

namespace {

struct FrameInput {
  std::array<bool, kVirtualKeyCount> keys{};
  uint32_t tick = 0;
};

struct SyncTest {
  int frames = 0;
  size_t stateSize = 0;
  std::vector<unsigned char> states;  // frames + 1 states: before each of the last frames, and one spare
  std::vector<FrameInput> inputs;     // the input of each of the last frames
  bool held = false;
};

SyncTest sync;

unsigned char* StateAt(int slot) { return sync.states.data() + static_cast<size_t>(slot) * sync.stateSize; }

void Capture(FrameInput& input) {
  for (int vk = 0; vk < kVirtualKeyCount; ++vk) input.keys[static_cast<size_t>(vk)] = PlatformKeyDown(vk);
  input.tick = PlatformTickCount();
}

} // namespace

bool OutputHeld() { return sync.held; }

bool SyncTestActive() { return sync.frames > 0; }

bool SyncTestOpen(int frames, std::string& error) {
  if (!gameHooks.saveState || !gameHooks.loadState || !gameHooks.stateChecksum || gameHooks.stateSize == 0) {
    error = "the game offers no state to roll back";
    return false;
  }
  if (frames < 1 || frames > 64) {
    error = "--synctest needs a number of frames from 1 to 64";
    return false;
  }
  sync.frames = frames;
  sync.stateSize = gameHooks.stateSize;
  sync.states.assign(static_cast<size_t>(frames + 1) * sync.stateSize, 0);
  sync.inputs.assign(static_cast<size_t>(frames), FrameInput{});
  return true;
}

void SyncTestClose() { sync = SyncTest{}; }

bool SyncTestFrame(int frameNumber, std::string& error) {
  const int n = sync.frames;
  const int slot = (frameNumber - 1) % n;
  // This frame's keys and tick, kept for its re-steps.
  FrameInput& input = sync.inputs[static_cast<size_t>(slot)];
  Capture(input);
  PlatformHoldInput(input.keys.data(), input.tick);
  gameHooks.saveState(StateAt(slot));
  StepFrame();
  PlatformReleaseInput();
  PlayFrameEvents();
  if (frameNumber >= n) {
    // The state after this frame, then the last n frames once more from the
    // state before the first of them.
    unsigned char* after = StateAt(n);
    gameHooks.saveState(after);
    const uint64_t expected = gameHooks.stateChecksum(after);
    const int first = frameNumber - n + 1;
    gameHooks.loadState(StateAt((first - 1) % n));
    sync.held = true;
    for (int f = first; f <= frameNumber; ++f) {
      const FrameInput& again = sync.inputs[static_cast<size_t>((f - 1) % n)];
      PlatformHoldInput(again.keys.data(), again.tick);
      StepFrame();
      PlatformReleaseInput();
      DropFrameEvents();
    }
    sync.held = false;
    // The re-stepped state goes into the spare slot of the state before the
    // first frame, which is not needed any more.
    unsigned char* redone = StateAt((first - 1) % n);
    gameHooks.saveState(redone);
    if (gameHooks.stateChecksum(redone) != expected) {
      char names[400] = "";
      int count = gameHooks.describeDifferences ? gameHooks.describeDifferences(after, redone, names, sizeof names) : 1;
      if (count > 0) {
        // KVO_SYNCTEST_DUMP=FILE writes both states as trace lines (the
        // normal step's first) to compare value by value.
        if (const char* dump = std::getenv("KVO_SYNCTEST_DUMP")) {
          if (FILE* out = std::fopen(dump, "w")) {
            gameHooks.loadState(after);
            std::fprintf(out, "%s\n", TraceBuildFrame(frameNumber, engine.lastTick).c_str());
            gameHooks.loadState(redone);
            std::fprintf(out, "%s\n", TraceBuildFrame(frameNumber, engine.lastTick).c_str());
            std::fclose(out);
          }
        }
        error = "synctest: frame " + std::to_string(frameNumber) + ": after a rollback of " + std::to_string(n) +
                " frames the state differs in " + (names[0] ? std::string(names) : std::string("its records"));
        return false;
      }
    }
    // Go on from the state of the normal step (they are the same).
    gameHooks.loadState(after);
  }
  DrawFrame();
  return true;
}
