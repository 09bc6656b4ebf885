#pragma once
// What two linked cabinets say to each other. Every message is a few bytes
// in a fixed order (little-endian numbers, texts with their length first);
// the reader checks every length and range before anything is used, and a
// message that fails is dropped whole.
//
// The handshake, on the reliable channel:
//   host -> joiner  kChallenge: versions, rules hash, host name, host nonce,
//                   whether a password is wanted
//   joiner -> host  kHello: the joiner's versions, rules hash, name, nonce
//                   and, with a password, its proof (a keyed hash of both
//                   nonces; the password itself never travels)
//   host -> joiner  kWelcome: the start seed and the host's proof, or
//   either side     kRefuse: a one-line reason; the link ends
// Then, on the unsequenced channel, kInput both ways every frame, and
// kBye (reliable) when a side leaves.
#include <cstddef>
#include <cstdint>

#include "engine/fixed_text.h"

constexpr uint16_t kNetProtocolVersion = 1;
constexpr int kNetDefaultPort = 7300;
// Inputs one message can carry: every local input the other side has not
// acknowledged, oldest first.
constexpr int kInputWindow = 64;
constexpr int kNonceSize = 16;
constexpr int kProofSize = 32;
// Frames are counted from 1; a frame number above this is refused.
constexpr uint32_t kMaxNetFrame = 1u << 30;

enum class NetMessageKind : uint8_t {
  kChallenge = 1,
  kHello = 2,
  kWelcome = 3,
  kRefuse = 4,
  kInput = 5,
  kBye = 6,
};

// Why a side left (kBye).
enum : uint8_t { kByeLeft = 0, kByeFinished = 1 };

struct NetMessage {
  NetMessageKind kind = NetMessageKind::kInput;
  // kChallenge, kHello
  uint16_t protocol = 0;
  FixedText<40> build;
  uint64_t rulesHash = 0;
  FixedText<15> name;
  uint8_t nonce[kNonceSize] = {};
  uint8_t passwordWanted = 0;   // kChallenge
  uint8_t proof[kProofSize] = {};  // kHello, kWelcome (zeros without a password)
  // kWelcome
  uint64_t seed = 0;
  // kRefuse
  FixedText<100> reason;
  // kInput: inputs of frames firstFrame .. firstFrame + count - 1
  uint32_t firstFrame = 1;
  uint8_t count = 0;
  uint16_t input[kInputWindow] = {};
  uint32_t ackFrame = 0;        // the last of the receiver's frames the sender holds (all before it too)
  uint32_t frame = 0;           // the sender's current game frame
  int8_t advantage = 0;         // the sender's frames ahead of the receiver, as it sees it
  uint32_t checkFrame = 0;      // a confirmed frame of the sender (0: none yet) and its checksum
  uint64_t checkSum = 0;
  uint32_t stamp = 0;           // sender's clock (ms), echoed to measure the round trip
  uint32_t echo = 0;            // the last stamp received from the receiver
  uint16_t echoAge = 0;         // ms the echo was held before this message left
  // kBye
  uint8_t byeReason = kByeLeft;
};

constexpr size_t kMaxNetMessageSize = 512;

// Writes the message into out (at least kMaxNetMessageSize bytes). Returns
// the size.
size_t EncodeNetMessage(const NetMessage& message, uint8_t* out);
// Reads one message. False when the bytes are not exactly one valid message
// (wrong size, unknown kind, a text with bytes outside plain printable
// ASCII, a count above the window, frames out of range, input words with
// bits that are no control).
bool DecodeNetMessage(const uint8_t* data, size_t size, NetMessage& out);
