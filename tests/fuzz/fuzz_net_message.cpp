// The link's message reader: any datagram is read or refused; one that is
// read is exactly what writing its message gives back, its controls are
// controls, and handing it to a session never takes a frame it should not.
#include <cstring>

#include "engine/input.h"
#include "net/protocol.h"
#include "net/session.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
uint64_t state = 0;
uint64_t slots[kStateSlots] = {};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NetMessage m;
  if (!DecodeNetMessage(data, size, m)) return 0;
  uint8_t again[kMaxNetMessageSize];
  const size_t n = EncodeNetMessage(m, again);
  FUZZ_CHECK(n == size);
  FUZZ_CHECK(std::memcmp(again, data, size) == 0);
  if (m.kind != NetMessageKind::kInput) return 0;
  FUZZ_CHECK(m.count <= kInputWindow);
  for (int i = 0; i < m.count; ++i) FUZZ_CHECK((m.input[i] & ~kControlBitsMask) == 0);
  SessionGame game;
  game.step = [](int frame, uint16_t a, uint16_t b, bool) { state = state * 31 + static_cast<uint64_t>(frame) + a + b; };
  game.save = [](int slot) { slots[slot] = state; };
  game.load = [](int slot) { state = slots[slot]; };
  game.checksum = [](int slot) { return slots[slot]; };
  static RollbackSession s;
  SessionStart(s, game, 1, 2);
  for (int i = 0; i < 5; ++i) SessionAdvance(s, game, 0);
  SessionReceive(s, game, m.firstFrame, m.count, m.input);
  SessionTheirCheck(s, m.checkFrame, m.checkSum);
  FUZZ_CHECK(s.remoteInputFrame <= s.frame + kInputRing / 2);
  FUZZ_CHECK(s.wrongFrame == 0 || (s.wrongFrame >= 1 && s.wrongFrame <= s.frame));
  if (SessionCanAdvance(s)) SessionAdvance(s, game, 0);
  FUZZ_CHECK(s.confirmedFrame <= s.frame);
  return 0;
}
