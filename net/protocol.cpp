/*
 * Turns link messages into bytes and back: two magic bytes, a kind byte, then that kind's fields,
 * each integer written low byte first. EncodeNetMessage pushes fields through a Writer into the
 * caller's buffer, which does no length checks, so the buffer has to hold the whole message.
 * DecodeNetMessage reads the same fields in the same order through a Reader whose ok flag stays
 * false after any short or invalid read. Decoding also fails on an unknown kind, an out-of-range
 * field, or bytes left over at the end.
 */
#include "net/protocol.h"

#include <cstring>
#include <string_view>

#include "engine/input.h"

namespace {

constexpr uint8_t kMagic0 = 'K', kMagic1 = 'V';

struct Writer {
  uint8_t* out;
  size_t used = 0;
  void U8(uint8_t v) { out[used++] = v; }
  // Low byte first: 0x1234 is written as 0x34 then 0x12, and Reader::U16 rebuilds it in the same
  // order.
  void U16(uint16_t v) { for (int i = 0; i < 2; ++i) U8(static_cast<uint8_t>(v >> (8 * i))); }
  void U32(uint32_t v) { for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i))); }
  void U64(uint64_t v) { for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i))); }
  void Bytes(const uint8_t* p, size_t n) { std::memcpy(out + used, p, n); used += n; }
  template <int N>
  void Text(const FixedText<N>& t) {
    const size_t n = static_cast<size_t>(t.length);
    U8(static_cast<uint8_t>(n));
    Bytes(reinterpret_cast<const uint8_t*>(t.text), n);
  }
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool ok = true;
  bool Has(size_t n) {
    // Writing the test as size - at < n cannot wrap, because at never passes size. Once ok is
    // false it stays false, and every later read returns zero.
    if (!ok || size - at < n) ok = false;
    return ok;
  }
  uint8_t U8() { return Has(1) ? data[at++] : 0; }
  uint16_t U16() { uint16_t v = 0; if (Has(2)) { for (int i = 0; i < 2; ++i) v |= static_cast<uint16_t>(data[at++] << (8 * i)); } return v; }
  uint32_t U32() { uint32_t v = 0; if (Has(4)) { for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[at++]) << (8 * i); } return v; }
  uint64_t U64() { uint64_t v = 0; if (Has(8)) { for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data[at++]) << (8 * i); } return v; }
  void Bytes(uint8_t* p, size_t n) { if (Has(n)) { std::memcpy(p, data + at, n); at += n; } }
  template <int N>
  void Text(FixedText<N>& t) {
    const size_t n = U8();
    // The length must fit the FixedText capacity N and the bytes must be present, or nothing is
    // assigned.
    if (n > static_cast<size_t>(N) || !Has(n)) { ok = false; return; }
    // Only printable ASCII (0x20 to 0x7E) is accepted, so a name or reason cannot carry control
    // bytes.
    for (size_t i = 0; i < n; ++i)
      if (data[at + i] < 0x20 || data[at + i] > 0x7E) { ok = false; return; }
    t.Assign(std::string_view(reinterpret_cast<const char*>(data + at), n));
    at += n;
  }
  bool Frame(uint32_t& f) {
    f = U32();
    if (f > kMaxNetFrame) ok = false;
    return ok;
  }
};

} // namespace

size_t EncodeNetMessage(const NetMessage& m, uint8_t* out) {
  Writer w{out};
  w.U8(kMagic0);
  w.U8(kMagic1);
  w.U8(static_cast<uint8_t>(m.kind));
  switch (m.kind) {
    case NetMessageKind::kChallenge:
    case NetMessageKind::kHello:
      w.U16(m.protocol);
      w.Text(m.build);
      w.U64(m.rulesHash);
      w.Text(m.name);
      w.Bytes(m.nonce, kNonceSize);
      if (m.kind == NetMessageKind::kChallenge) w.U8(m.passwordWanted);
      else w.Bytes(m.proof, kProofSize);
      break;
    case NetMessageKind::kWelcome:
      w.U64(m.seed);
      w.Bytes(m.proof, kProofSize);
      break;
    case NetMessageKind::kRefuse:
      w.Text(m.reason);
      break;
    case NetMessageKind::kInput: {
      // The count is clamped to kInputWindow, so the count byte and the number of inputs written
      // always agree, and the message passes the decoder's window check.
      const int count = m.count > kInputWindow ? kInputWindow : m.count;
      w.U32(m.firstFrame);
      w.U8(static_cast<uint8_t>(count));
      for (int i = 0; i < count; ++i) w.U16(m.input[i]);
      w.U32(m.ackFrame);
      w.U32(m.frame);
      // The signed advantage travels as one byte; the decoder casts it back to int8_t, so -3 goes
      // out as 0xFD and returns as -3.
      w.U8(static_cast<uint8_t>(m.advantage));
      w.U32(m.checkFrame);
      w.U64(m.checkSum);
      w.U32(m.stamp);
      w.U32(m.echo);
      w.U16(m.echoAge);
      break;
    }
    case NetMessageKind::kBye:
      w.U8(m.byeReason);
      break;
  }
  return w.used;
}

bool DecodeNetMessage(const uint8_t* data, size_t size, NetMessage& m) {
  // Three bytes is the smallest message that still carries magic and kind.
  if (!data || size < 3 || size > kMaxNetMessageSize) return false;
  Reader r{data, size};
  if (r.U8() != kMagic0 || r.U8() != kMagic1) return false;
  const uint8_t kind = r.U8();
  // The message is reset so fields the kind does not carry come back as their defaults.
  m = NetMessage{};
  switch (kind) {
    case static_cast<uint8_t>(NetMessageKind::kChallenge):
    case static_cast<uint8_t>(NetMessageKind::kHello):
      m.kind = static_cast<NetMessageKind>(kind);
      m.protocol = r.U16();
      r.Text(m.build);
      m.rulesHash = r.U64();
      r.Text(m.name);
      r.Bytes(m.nonce, kNonceSize);
      if (m.kind == NetMessageKind::kChallenge) {
        m.passwordWanted = r.U8();
        if (m.passwordWanted > 1) return false;
      } else {
        r.Bytes(m.proof, kProofSize);
      }
      break;
    case static_cast<uint8_t>(NetMessageKind::kWelcome):
      m.kind = NetMessageKind::kWelcome;
      m.seed = r.U64();
      r.Bytes(m.proof, kProofSize);
      break;
    case static_cast<uint8_t>(NetMessageKind::kRefuse):
      m.kind = NetMessageKind::kRefuse;
      r.Text(m.reason);
      break;
    case static_cast<uint8_t>(NetMessageKind::kInput): {
      m.kind = NetMessageKind::kInput;
      if (!r.Frame(m.firstFrame) || m.firstFrame < 1) return false;
      m.count = r.U8();
      if (m.count > kInputWindow) return false;
      // The sum is taken in 64 bits so it cannot wrap. For example, firstFrame at kMaxNetFrame
      // with a count of 1 is rejected.
      if (static_cast<uint64_t>(m.firstFrame) + m.count > kMaxNetFrame) return false;
      for (int i = 0; i < m.count; ++i) {
        m.input[i] = r.U16();
        // Any bit outside kControlBitsMask rejects the whole message.
        if ((m.input[i] & ~kControlBitsMask) != 0) return false;
      }
      if (!r.Frame(m.ackFrame) || !r.Frame(m.frame)) return false;
      m.advantage = static_cast<int8_t>(r.U8());
      if (!r.Frame(m.checkFrame)) return false;
      m.checkSum = r.U64();
      m.stamp = r.U32();
      m.echo = r.U32();
      m.echoAge = r.U16();
      break;
    }
    case static_cast<uint8_t>(NetMessageKind::kBye):
      m.kind = NetMessageKind::kBye;
      m.byeReason = r.U8();
      if (m.byeReason > kByeFinished) return false;
      break;
    default:
      return false;
  }
  // The whole buffer must be used up, so a message with trailing bytes is refused even if every
  // field read cleanly.
  return r.ok && r.at == size;
}
