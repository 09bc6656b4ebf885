/*
 * Runs a linked two-cabinet match over ENet on top of the game's own frame loop. InstallNetHooks
 * wraps the game's option, start-up, render and shut-down hooks, and ApplyNetOptions takes over
 * the per-frame drive once a net mode is chosen. DriveFrame walks the link through its phases:
 * waiting or connecting, then a handshake of challenge, hello and welcome with an optional HMAC
 * proof over both sides' nonces, then linked play, then an ended notice, then back to the game's
 * own frames. While linked, RunLinkedFrame paces frames to real time, feeds controls into the
 * rollback session and resends unacknowledged controls every frame. The session calls back into
 * StepGame, SaveSlot, LoadSlot, SlotChecksum and Confirmed, which share the single Net record and
 * the state buffers beside it.
 */
#include "net/netplay.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/hooks.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/replay.h"
#include "engine/runner.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/trace.h"
#include "game/game_state.h"
#include "game/linked.h"
#include "net/protocol.h"
#include "net/session.h"
#include "net/step_events.h"
#include "net/sha256.h"
#include "platform/input_script.h"
#include "platform/platform.h"

namespace {

// The game's frame length in ms. FramesAhead uses it to express the round trip in frames, and it
// stays at 60 a second even when --net-rate changes the real pace.
constexpr double kFrameMs = 1000.0 / 60.0;
// How long the session must stand still for the other side's controls before the overlay shows the
// waiting notice; shorter stalls pass unseen.
constexpr double kWaitNoticeMs = 500;
// While linked, hearing nothing from the other side for this long ends the link as lost.
constexpr double kSilenceMs = 3000;
// How long an end message stays on screen in the ended phase before the game returns to its own
// frames, or quits when the end asked for it.
constexpr double kEndShownMs = 2500;
constexpr int kToggleInfoKey = 120;  // F9
constexpr int kEscapeKey = 27;
constexpr int kEventsPerService = 256;  // a flood cannot hold a frame up longer
// Reliable handshake, refusal and bye messages use channel 0, and unsequenced controls use channel
// 1. The host and the connection are both created with two channels to match.
constexpr uint8_t kChannelHandshake = 0;
constexpr uint8_t kChannelInput = 1;

// kLocal runs the rollback session with no network at all: side 2's controls come from a key
// script.
enum class Mode { kOff, kHost, kJoin, kLocal };
// A host starts in kWaiting and a joiner in kConnecting. Both pass through kHandshake to kLinked,
// and every end goes through kEnded before kOff.
enum class Phase { kOff, kWaiting, kConnecting, kHandshake, kLinked, kEnded };

struct NetOptions {
  Mode mode = Mode::kOff;
  int port = kNetDefaultPort;
  std::string address;
  int framesLimit = 0;      // --net-frames: end the session after this many confirmed frames
  double rateHz = 60;       // --net-rate: real frames per second (headless tests may hurry)
  std::string localScript;  // --net-local: side 2's keys, for a run without a link
};

// All link state lives in this one record, held in the single instance net below.
struct Net {
  NetOptions options;
  NetSettings settings;
  Phase phase = Phase::kOff;
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool enetStarted = false;
  // Each side's fresh random bytes for this handshake. Both nonces go into the password proofs, so
  // a proof depends on both cabinets' bytes.
  uint8_t ownNonce[kNonceSize] = {};
  uint8_t theirNonce[kNonceSize] = {};
  std::string theirName;
  // The first eight bytes of a SHA-256 over the game's settings text and the canvas size. Mismatch
  // refuses the link when the two sides' values differ.
  uint64_t rulesHash = 0;
  // Starts as this cabinet's start seed. The joiner replaces it with the host's seed from the
  // welcome, so both start the random generator alike.
  uint64_t seed = 0;
  // Used by the joiner while connecting: DriveFrame retries every 500 ms after lastTry and gives
  // up 15000 ms after connectStarted.
  double connectStarted = 0;
  double lastTry = 0;
  // The session and its states.
  RollbackSession session;
  SessionGame game;
  // The real time (NowMs) at which the next game frame is due. It advances by one period per
  // frame, plus a quarter period when time sync holds this side back.
  double nextFrameAt = 0;
  // -1 while the session can advance; otherwise the time it first could not.
  double waitingSince = -1;
  double lastHeard = 0;
  double endedAt = 0;
  std::string endText;
  bool quitAfterEnd = false;
  int32_t theirAck = 0;       // our frames the other side holds
  // The frame number and the advantage the other side last reported. FramesAhead and time sync
  // compare them with this side's own.
  int32_t theirFrame = 0;
  int8_t theirAdvantage = 0;
  // The newest clock stamp received and when it came. SendInputs echoes it back with its age, so
  // the other side can measure the round trip.
  uint32_t theirStamp = 0;
  double theirStampAt = 0;
  double rttMs = 0;
  int64_t framesWaited = 0;
  int64_t badPackets = 0;
  // A ring of the last 60 frames' rollback counts, written at rollbackAt. CurrentNetFigures sums
  // it.
  int rollbackSecond[60] = {};  // rolled-back frames per frame of the last second
  int rollbackAt = 0;
  bool infoShown = false;
  bool infoKeyLatch = false;
  // Set when the other side has said it finished and all its controls up to the limit are here. A
  // disconnect then does not cut the last frames short.
  bool finishing = false;
  bool desyncReported = false;
  // Side 2's keys for --net-local.
  std::vector<ScriptEntry> localEntries;
};

Net net;
// The state right after start-up. Every session loads it, so both cabinets start from the same
// place.
GameStateBuffer bootState;
// Session states and the events each frame played, indexed by StateSlot(frame).
GameStateBuffer stateSlots[kStateSlots];
// A copy that CanonicalChecksum can blank without touching a slot that rollback may still load.
GameStateBuffer scratchState;
PlayedFrameEvents slotEvents[kStateSlots];

// The game's hooks before ours.
int (*gameParseOption)(const std::vector<std::string>&, size_t, std::string&) = nullptr;
// The game's own hooks, called from ours so its behaviour still runs under the link.
void (*gameApplyOptions)() = nullptr;
void (*gameRender)() = nullptr;
void (*gameShutDown)() = nullptr;
// Holds the usage text that gameHooks.usage points to, so that pointer stays valid for the whole
// run.
std::string netUsage;

// Platform microseconds turned into milliseconds as a double.
double NowMs() { return static_cast<double>(PlatformMicroseconds()) / 1000.0; }

// To the log (which a headless run also writes on standard error).
void Say(const std::string& text) { LogMessage(text); }

// ---------------------------------------------------------------------------
// The game step as the session sees it.

uint32_t FrameTick(int frame) { return static_cast<uint32_t>(static_cast<int64_t>(frame) * 1000 / 60); }

// Runs one game frame with both sides' control words held. The platform input is held with no keys
// down and a tick taken from the frame number (frame 61 gives 1016 ms), so a frame steps the same
// on both cabinets whatever this keyboard or clock holds. again is true when the session re-steps
// a frame after a rollback.
void StepGame(int frame, uint16_t side1, uint16_t side2, bool again) {
  static const bool noKeys[kVirtualKeyCount] = {};
  HoldPlayerControls(side1, side2);
  PlatformHoldInput(noKeys, FrameTick(frame));
  StepFrame();
  PlatformReleaseInput();
  ReleasePlayerControls();
  // What the step asked for: a re-stepped frame plays only the events its
  // earlier step did not, and stops a sound the correction took away.
  static const StepEventActions actions{CarryOutFrameEvent, StopSampleVoice};
  PlayStepEvents(slotEvents[StateSlot(frame)], frameEvents, again, actions);
  // Dropped after playing, so the next step's events start empty.
  DropFrameEvents();
}

// The session's save and load callbacks; the session picks the slot.
void SaveSlot(int slot) { SaveState(stateSlots[slot]); }
void LoadSlot(int slot) { LoadState(stateSlots[slot]); }

// The checksum two cabinets compare: the state without what each machine
// has for itself (its window's size, its quit keys, its own statistics and
// high-score files, which a linked match never changes).
uint64_t CanonicalChecksum(const GameStateBuffer& state) {
  // The copy keeps the slot's own machine values in place for later loads. Only the copy is
  // blanked and hashed.
  std::memcpy(&scratchState, &state, sizeof state);
  scratchState.engine.screenWidth = scratchState.engine.screenHeight = 0;
  scratchState.engine.screenCentreX = scratchState.engine.screenCentreY = 0;
  scratchState.engine.zoomX = scratchState.engine.zoomY = 0;
  scratchState.engine.quitRequested = 0;
  scratchState.duelStats = DuelStats{};
  for (auto& h : scratchState.highScores) h = HighScoreEntry{};
  return StateChecksum(scratchState);
}

// The session's checksum callback for a saved slot.
uint64_t SlotChecksum(int slot) { return CanonicalChecksum(stateSlots[slot]); }

// Writes one recorded frame event into the trace in its own kind's form.
void TraceEventOf(const FrameEvent& e) {
  switch (e.kind) {
    case FrameEventKind::kLog: TraceLogEvent(e.text.View()); break;
    case FrameEventKind::kSound: TraceSoundEvent(e.text.View()); break;
    case FrameEventKind::kMusic: TraceMusicEvent(e.text.View(), e.loop); break;
    case FrameEventKind::kStopMusic: TraceStopMusicEvent(); break;
    case FrameEventKind::kErrand: break;  // what it does, it tells itself
  }
}

// Called by the session once a frame's controls are final on both sides; its only work is tracing.
// Frames past --net-frames are not traced, because play may run up to kMaxPrediction frames beyond
// the limit.
void Confirmed(int frame, int slot) {
  if (net.options.framesLimit > 0 && frame > net.options.framesLimit) return;
  if (TraceActive()) {
    // The frame's line from its saved state (whatever the drawing left in
    // the live records stays out) and its own events.
    static GameStateBuffer live;
    // The live state is saved and restored around the trace, so the drawing continues from where
    // it was.
    SaveState(live);
    LoadState(stateSlots[slot]);
    TraceDiscardEvents();
    for (int i = 0; i < slotEvents[slot].count; ++i) TraceEventOf(slotEvents[slot].event[i]);
    TraceWriteConfirmedFrame(frame, engine.lastTick);
    LoadState(live);
  }
}

// ---------------------------------------------------------------------------
// Sending.

// A reliable message goes on the handshake channel, an unreliable one (the
// controls) on the input channel.
void SendOn(ENetPeer* peer, const NetMessage& m, bool reliable) {
  if (!peer) return;
  uint8_t bytes[kMaxNetMessageSize];
  const size_t size = EncodeNetMessage(m, bytes);
  // The controls go unsequenced because each message repeats every unacknowledged frame: a lost or
  // late message is covered by the next one.
  ENetPacket* packet = enet_packet_create(bytes, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (!packet) return;
  // After a successful send ENet owns the packet. When the send fails it is still ours and is
  // destroyed here.
  if (enet_peer_send(peer, reliable ? kChannelHandshake : kChannelInput, packet) != 0) enet_packet_destroy(packet);
}

void SendRefusal(ENetPeer* peer, const std::string& reason) {
  NetMessage m;
  m.kind = NetMessageKind::kRefuse;
  m.reason = reason;
  SendOn(peer, m, true);
  // Flushed at once so the refusal is queued out before the disconnect, which ENet sends only
  // after the queued packets.
  enet_host_flush(net.host);
  enet_peer_disconnect_later(peer, 0);
}

// How many frames this side runs ahead of the other, allowing for the time
// its frame number took to come.
double FramesAhead() {
  // For example, with a 50 ms round trip (3 frames), own frame 100 and theirs 97, this side is 100
  // - (97 + 1.5) = 1.5 frames ahead.
  const double rttFrames = net.rttMs / kFrameMs;
  return net.session.frame - (net.theirFrame + rttFrames / 2);
}

// A time (NowMs) as the 32-bit stamp a message carries.
uint32_t ClockStamp(double ms) { return static_cast<uint32_t>(static_cast<uint64_t>(ms) & 0xFFFFFFFFu); }

// Sends every control frame the other side has not acknowledged, from theirAck + 1 to the newest,
// capped at kInputWindow. When more are owed, the oldest go first and the rest follow once
// acknowledged. The message also carries the ack, the frame, the advantage, the latest check and
// the clock stamps.
void SendInputs() {
  if (!net.peer || net.phase != Phase::kLinked) return;
  const RollbackSession& s = net.session;
  NetMessage m;
  m.kind = NetMessageKind::kInput;
  int first = net.theirAck + 1;
  // Frames count from 1, so an ack of 0 starts the window at frame 1.
  if (first < 1) first = 1;
  int count = s.localInputFrame - first + 1;
  // With nothing new the message is still sent with a count of 0. It still carries the ack, the
  // checks and the clock stamps.
  if (count < 0) count = 0;
  if (count > kInputWindow) count = kInputWindow;
  m.firstFrame = static_cast<uint32_t>(first);
  m.count = static_cast<uint8_t>(count);
  for (int i = 0; i < count; ++i) m.input[i] = s.localInput[InputIndex(first + i)];
  m.ackFrame = static_cast<uint32_t>(s.remoteInputFrame);
  m.frame = static_cast<uint32_t>(s.frame);
  const double advantage = FramesAhead();
  // Clamped to ±100 to fit the message's int8_t.
  m.advantage = static_cast<int8_t>(advantage > 100 ? 100 : advantage < -100 ? -100 : advantage);
  // The newest checksum this side has. The other side compares it with its own for the same frame.
  const Checkpoint check = SessionLatestCheck(s);
  m.checkFrame = static_cast<uint32_t>(check.frame);
  m.checkSum = check.sum;
  const double now = NowMs();
  m.stamp = ClockStamp(now);
  // HandleInput treats a stamp of 0 as "none", so a clock that wraps to 0 is sent as 1.
  if (m.stamp == 0) m.stamp = 1;
  m.echo = net.theirStamp;
  // How long the other side's stamp waited here before this echo, capped at 65535 ms. The other
  // side subtracts it, so this side's frame pacing is not counted in the round trip.
  const double age = net.theirStamp ? now - net.theirStampAt : 0;
  m.echoAge = static_cast<uint16_t>(age < 0 ? 0 : age > 65535 ? 65535 : age);
  SendOn(net.peer, m, false);
}

// Flushed at once because callers end or disconnect right after.
void SendBye(uint8_t reason) {
  if (!net.peer) return;
  NetMessage m;
  m.kind = NetMessageKind::kBye;
  m.byeReason = reason;
  SendOn(net.peer, m, true);
  enet_host_flush(net.host);
}

// ---------------------------------------------------------------------------
// The handshake.

std::string OwnName() {
  // The name from kvo.conf, or a default for the role.
  if (!net.settings.name.empty()) return net.settings.name;
  return net.options.mode == Mode::kJoin ? "GUEST" : "HOST";
}

// Computes an HMAC-SHA-256 keyed with the net password over a four-byte role tag, then the host's
// nonce, then the joiner's nonce, cut to kProofSize bytes. Both sides pass the host's nonce first
// whichever side they are. The "host" and "join" tags make the two sides' proofs differ.
void Proof(const char* role, uint8_t out[kProofSize], const uint8_t hostNonce[kNonceSize],
           const uint8_t joinNonce[kNonceSize]) {
  uint8_t data[4 + 2 * kNonceSize];
  std::memcpy(data, role, 4);
  std::memcpy(data + 4, hostNonce, kNonceSize);
  std::memcpy(data + 4 + kNonceSize, joinNonce, kNonceSize);
  const Sha256Digest d = HmacSha256(net.settings.password, data, sizeof data);
  std::memcpy(out, d.data(), kProofSize);
}

// ORs together the differences of every byte instead of stopping at the first one, so the time
// taken does not depend on where the proofs differ.
bool SameProof(const uint8_t a[kProofSize], const uint8_t b[kProofSize]) {
  uint8_t diff = 0;
  for (int i = 0; i < kProofSize; ++i) diff |= static_cast<uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

// Fills the nonce one byte at a time from std::random_device.
void FreshNonce(uint8_t out[kNonceSize]) {
  std::random_device device;
  for (int i = 0; i < kNonceSize; ++i) out[i] = static_cast<uint8_t>(device() & 0xFF);
}

// Why the other cabinet cannot play with this one ("" when it can).
std::string Mismatch(const NetMessage& m) {
  // Checked in this order, and the first difference found is the reason given.
  if (m.protocol != kNetProtocolVersion)
    return "the other cabinet speaks link protocol " + std::to_string(m.protocol) + ", this one " +
           std::to_string(kNetProtocolVersion);
  if (m.build.View() != BuildVersion())
    return "the other cabinet runs build " + std::string(m.build.View()) + ", this one " + BuildVersion();
  if (m.rulesHash != net.rulesHash) return "the two cabinets' game rules (fyr.conf) differ";
  return "";
}

// Hashes the text the game's settingsText hook gives (empty without the hook) plus a canvas size
// line, then reads the digest's first eight bytes most significant first. Both cabinets must get
// the same value to link.
uint64_t RulesHash() {
  std::string text = gameHooks.settingsText ? gameHooks.settingsText() : std::string();
  text += "canvas=" + std::to_string(kvo.canvasWidth) + "x" + std::to_string(kvo.canvasHeight) + "\n";
  const Sha256Digest d = Sha256(text.data(), text.size());
  uint64_t h = 0;
  for (int i = 0; i < 8; ++i) h = h << 8 | d[static_cast<size_t>(i)];
  return h;
}

void StartSession();

// Ignored once the link has ended or is off, so the first reason stays. quit asks for the program
// to end once the message has been shown.
void EndLink(const std::string& text, bool quit) {
  if (net.phase == Phase::kEnded || net.phase == Phase::kOff) return;
  net.phase = Phase::kEnded;
  net.endText = text;
  net.endedAt = NowMs();
  net.quitAfterEnd = quit;
  Say(text);
  if (net.peer) {
    enet_peer_disconnect_later(net.peer, 0);
    enet_host_flush(net.host);
  }
  if (PlatformIsHeadless()) {
    // A headless cabinet has nobody to show it to: the run ends here, as a
    // quit does (files saved).
    const NetFigures f = CurrentNetFigures();
    // The figures go to standard error as one line, so a test can read them from a headless run.
    std::fprintf(stderr,
                 "kvo_system: link figures: frames %d confirmed %d rollbacks %lld rolled-back-frames %lld "
                 "frames-waited %lld rtt-ms %.1f bad-packets %lld checks-compared %d desync-frame %d\n",
                 f.frame, f.confirmedFrame, static_cast<long long>(f.rollbacks),
                 static_cast<long long>(f.rolledBackFrames), static_cast<long long>(f.framesWaited), f.rttMs,
                 static_cast<long long>(f.badPackets), f.checksCompared, f.desyncFrame);
    RunnerStop(0, "");
  }
}

// The link ends before it was made: the reason stays on screen a while.
void EndBeforeLink(const std::string& text) {
  // Unlike EndLink, this does not look at the phase or disconnect a peer. A headless run stops
  // with status 1 instead of 0.
  net.phase = Phase::kEnded;
  net.endText = text;
  net.endedAt = NowMs();
  if (PlatformIsHeadless()) RunnerStop(1, "");
}

// The joiner turns the host down.
void RefuseHost(ENetPeer* from, const std::string& why) {
  Say("refused the host: " + why);
  SendRefusal(from, why);
  EndBeforeLink("refused: " + why);
}

// The host waits for another cabinet to join.
void BackToWaiting() {
  // The peer is forgotten, so the next CONNECT event is taken as a new cabinet.
  net.peer = nullptr;
  net.phase = Phase::kWaiting;
}

// What each cabinet tells of itself in the handshake: the host's challenge,
// the joiner's hello.
NetMessage Introduction(NetMessageKind kind) {
  // The nonce sent is net.ownNonce, so it must be fresh before this is called.
  NetMessage m;
  m.kind = kind;
  m.protocol = kNetProtocolVersion;
  m.build = BuildVersion();
  m.rulesHash = net.rulesHash;
  m.name = OwnName();
  std::memcpy(m.nonce, net.ownNonce, kNonceSize);
  return m;
}

// The host answers a hello by checking it and sending a welcome. The joiner answers a challenge
// with a hello, and a welcome by starting. A refusal ends the attempt on either side. Both sides
// call StartSession at the end: the host right after sending the welcome, the joiner on receiving
// it.
void HandleHandshake(ENetPeer* from, const NetMessage& m) {
  if (net.options.mode == Mode::kHost) {
    if (m.kind == NetMessageKind::kRefuse) {
      Say("the other cabinet refused: " + std::string(m.reason.View()));
      BackToWaiting();
      if (PlatformIsHeadless()) RunnerStop(1, "");
      return;
    }
    if (m.kind != NetMessageKind::kHello) return;
    std::string why = Mismatch(m);
    // The proof is checked only when the cabinets agree otherwise and this host has a password.
    if (why.empty() && !net.settings.password.empty()) {
      uint8_t expected[kProofSize];
      // The proof the joiner should have made: this host's nonce first, then the joiner's.
      Proof("join", expected, net.ownNonce, m.nonce);
      if (!SameProof(expected, m.proof)) why = "wrong net password";
    }
    if (!why.empty()) {
      Say("refused the cabinet that joined: " + why);
      SendRefusal(from, why);
      BackToWaiting();
      if (PlatformIsHeadless()) RunnerStop(1, "");
      return;
    }
    std::memcpy(net.theirNonce, m.nonce, kNonceSize);
    net.theirName = std::string(m.name.View());
    NetMessage w;
    w.kind = NetMessageKind::kWelcome;
    w.seed = net.seed;
    // The welcome carries the host's own proof, so the joiner can check that the host also knows
    // the password.
    if (!net.settings.password.empty()) Proof("host", w.proof, net.ownNonce, net.theirNonce);
    SendOn(from, w, true);
    // Flushed so the welcome leaves before the host's first unreliable controls.
    enet_host_flush(net.host);
    StartSession();
    return;
  }
  // The joiner.
  if (m.kind == NetMessageKind::kRefuse) {
    Say("the host refused: " + std::string(m.reason.View()));
    enet_peer_disconnect_later(from, 0);
    EndBeforeLink("refused: " + std::string(m.reason.View()));
    return;
  }
  if (m.kind == NetMessageKind::kChallenge) {
    std::string why = Mismatch(m);
    // The joiner refuses at once when the host wants a password it lacks, instead of sending a
    // hello whose proof would fail.
    if (why.empty() && m.passwordWanted == 1 && net.settings.password.empty())
      why = "the host asks for a net password (kvo.conf \"net password\")";
    if (!why.empty()) {
      RefuseHost(from, why);
      return;
    }
    std::memcpy(net.theirNonce, m.nonce, kNonceSize);
    net.theirName = std::string(m.name.View());
    NetMessage h = Introduction(NetMessageKind::kHello);
    if (!net.settings.password.empty()) Proof("join", h.proof, net.theirNonce, net.ownNonce);
    SendOn(from, h, true);
    return;
  }
  if (m.kind == NetMessageKind::kWelcome) {
    // The joiner checks the host's proof only when it has a password itself.
    if (!net.settings.password.empty()) {
      uint8_t expected[kProofSize];
      Proof("host", expected, net.theirNonce, net.ownNonce);
      if (!SameProof(expected, m.proof)) {
        RefuseHost(from, "the host does not know the net password");
        return;
      }
    }
    net.seed = m.seed;
    StartSession();
  }
}

void HandleInput(const NetMessage& m) {
  RollbackSession& s = net.session;
  // An ack beyond the newest control this side has made cannot be right. The whole message is
  // counted as bad and dropped.
  if (m.ackFrame > static_cast<uint32_t>(s.localInputFrame)) {
    ++net.badPackets;  // acknowledges controls never sent
    return;
  }
  SessionReceive(s, net.game, m.firstFrame, m.count, m.input);
  // Only raised, never lowered, because unsequenced messages may arrive out of order.
  if (static_cast<int32_t>(m.ackFrame) > net.theirAck) net.theirAck = static_cast<int32_t>(m.ackFrame);
  net.theirFrame = static_cast<int32_t>(m.frame);
  net.theirAdvantage = m.advantage;
  if (m.checkFrame > 0) SessionTheirCheck(s, m.checkFrame, m.checkSum);
  if (m.stamp != 0) {
    net.theirStamp = m.stamp;
    net.theirStampAt = NowMs();
  }
  if (m.echo != 0) {
    const uint32_t now = ClockStamp(NowMs());
    // The echoed stamp's age in 32-bit wrapping arithmetic, minus the time it waited on the other
    // side. Sent at 1000, held 20 ms there, back at 1080: 80 - 20 = 60 ms. The first sample is
    // taken as it is, and later ones are blended 0.9 old to 0.1 new (60, then 80, gives 62).
    const double sample = static_cast<double>(static_cast<int32_t>(now - m.echo)) - m.echoAge;
    if (sample >= 0 && sample < 10000) net.rttMs = net.rttMs == 0 ? sample : net.rttMs * 0.9 + sample * 0.1;
  }
}

void Receive(ENetPeer* from, const ENetPacket* packet) {
  NetMessage m;
  // Decoded before the sender is checked, so undecodable packets from anyone are counted.
  if (!DecodeNetMessage(packet->data, packet->dataLength, m)) {
    ++net.badPackets;
    return;
  }
  if (from != net.peer) return;  // only the cabinet that shook hands is heard
  if (net.phase == Phase::kHandshake || net.phase == Phase::kConnecting) {
    HandleHandshake(from, m);
    return;
  }
  if (net.phase != Phase::kLinked) return;
  // Any decoded message counts as hearing the other side, which keeps the silence check away.
  net.lastHeard = NowMs();
  switch (m.kind) {
    case NetMessageKind::kInput: HandleInput(m); break;
    case NetMessageKind::kBye:
      // A finished bye is honoured only in a run with --net-frames whose remote controls have
      // reached the limit. Any other bye ends the link at once.
      if (m.byeReason == kByeFinished && net.options.framesLimit > 0 &&
          net.session.remoteInputFrame >= net.options.framesLimit) {
        net.finishing = true;  // all its controls are here: play on to the end
      } else {
        EndLink("the other side left", false);
      }
      break;
    case NetMessageKind::kRefuse: EndLink("the other side refused: " + std::string(m.reason.View()), false); break;
    default: break;  // handshake messages again: nothing new
  }
}

// Waits up to waitMs for the first event, then drains the rest without waiting. It stops after
// kEventsPerService events; those left wait for the next call.
void Service(uint32_t waitMs) {
  if (!net.host) return;
  ENetEvent event;
  int handled = 0;
  int result = enet_host_service(net.host, &event, waitMs);
  while (result > 0 && handled < kEventsPerService) {
    ++handled;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (net.options.mode == Mode::kHost) {
          // A host takes a connecting cabinet only while waiting with no peer. The new peer gets a
          // fresh nonce in its challenge, so each handshake uses different bytes.
          if (net.phase == Phase::kWaiting && net.peer == nullptr) {
            net.peer = event.peer;
            net.phase = Phase::kHandshake;
            FreshNonce(net.ownNonce);
            NetMessage c = Introduction(NetMessageKind::kChallenge);
            c.passwordWanted = net.settings.password.empty() ? 0 : 1;
            SendOn(event.peer, c, true);
          } else {
            // A second cabinet while one is linked (or shaking hands).
            SendRefusal(event.peer, "this cabinet is already linked");
          }
        } else if (event.peer == net.peer && net.phase == Phase::kConnecting) {
          // The joiner has nothing to send yet: it waits for the host's challenge.
          net.phase = Phase::kHandshake;
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Receive(event.peer, event.packet);
        // Receive does not keep the packet, so it is destroyed here.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // Disconnects from any other peer, such as a refused second cabinet, are ignored.
        if (event.peer == net.peer) {
          if (net.phase == Phase::kLinked) {
            if (!net.finishing) EndLink("the other side left", false);
          } else if (net.options.mode == Mode::kHost && net.phase == Phase::kHandshake) {
            BackToWaiting();
          } else if (net.options.mode == Mode::kJoin && (net.phase == Phase::kConnecting || net.phase == Phase::kHandshake)) {
            net.peer = nullptr;  // no answer yet: tried again below
            net.phase = Phase::kConnecting;
          }
        }
        break;
      default: break;
    }
    result = enet_host_service(net.host, &event, 0);
  }
  // An error from ENet is counted with the bad packets.
  if (result < 0) ++net.badPackets;
}

// The address is resolved again on every try. A failure leaves net.peer null, and DriveFrame tries
// again after 500 ms.
void ConnectToHost() {
  ENetAddress address;
  if (enet_address_set_host(&address, net.options.address.c_str()) != 0) return;
  address.port = static_cast<enet_uint16>(net.options.port);
  net.peer = enet_host_connect(net.host, &address, 2, 0);
  // A ping timeout of 3000 to 5000 ms while connecting. StartSession widens it to 4000 to 6000 ms
  // once linked.
  if (net.peer) enet_peer_timeout(net.peer, 0, 3000, 5000);
}

// ---------------------------------------------------------------------------
// The session.

void StartSession() {
  // Remembered because LoadState below would overwrite a quit already asked for.
  const int16_t quit = engine.quitRequested;
  // The statistics and high scores gathered while this cabinet waited
  // (demonstration fights count) are kept: only the game starts afresh.
  static DuelStats keptStats;
  static HighScoreEntry keptScores[std::size(highScores)];
  keptStats = duelStats;
  std::copy(std::begin(highScores), std::end(highScores), keptScores);
  // Both cabinets load the same boot state and seed. The kept statistics and scores may differ,
  // which is why CanonicalChecksum leaves them out.
  LoadState(bootState);
  duelStats = keptStats;
  std::copy(std::begin(keptScores), std::end(keptScores), highScores);
  StartRandom(net.seed);
  engine.firstFrame = 1;
  engine.quitRequested = quit;
  StopMusicNow();
  StartLinkedPlay();
  // Events recorded in an earlier session must not be compared with this one's frames.
  for (PlayedFrameEvents& e : slotEvents) e.count = 0;
  // The joiner is always side 2, the host (and a local run) side 1.
  const int side = net.options.mode == Mode::kJoin ? 2 : 1;
  SessionStart(net.session, net.game, side, net.settings.delay);
  net.phase = Phase::kLinked;
  net.nextFrameAt = NowMs();
  net.lastHeard = NowMs();
  net.waitingSince = -1;
  if (net.options.mode != Mode::kLocal) {
    if (net.peer) enet_peer_timeout(net.peer, 0, 4000, 6000);
    Say("linked with " + (net.theirName.empty() ? std::string("the other cabinet") : net.theirName) + " as side " +
        std::to_string(side) + " (seed " + std::to_string(net.seed) + ", input delay " +
        std::to_string(net.settings.delay) + ")");
  }
}

// Both cabinets read their own controls with SampleControls(1).
uint16_t LocalControls(int frame) {
  if (PlatformIsHeadless()) {
    // A headless cabinet plays its key script by game frame, so a run gives
    // the same controls at the same frames however the link behaves.
    PlatformBeginFrame(frame);
  }
  return SampleControls(1);
}

// Holds the script's keys for that frame, samples them as a control word, then releases them. Each
// call costs one hold and release.
uint16_t LocalSide2Controls(int frame) {
  std::array<bool, kVirtualKeyCount> down{};
  KeysForFrame(net.localEntries, frame, down);
  PlatformHoldInput(down.data(), 0);
  const uint16_t word = SampleControls(1);
  PlatformReleaseInput();
  return word;
}

void AdvanceOne() {
  RollbackSession& s = net.session;
  // Controls are collected delay frames ahead: at frame 10 with a delay of 2, they are for frame
  // 13.
  const int inputFrame = s.frame + 1 + s.delay;
  const uint16_t local = LocalControls(inputFrame);
  if (net.options.mode == Mode::kLocal) {
    // No link: the other side's controls are known at once.
    const uint16_t other = LocalSide2Controls(inputFrame);
    // Without a link every frame the session lacks is fed, from remoteInputFrame + 1 to
    // inputFrame, up to kInputWindow at a time. Normally that is just the one new frame.
    const int first = s.remoteInputFrame + 1;
    uint16_t window[kInputWindow];
    int count = 0;
    for (int f = first; f <= inputFrame && count < kInputWindow; ++f) window[count++] = f == inputFrame ? other : LocalSide2Controls(f);
    SessionReceive(s, net.game, static_cast<uint32_t>(first), count, window);
  }
  const int again = SessionAdvance(s, net.game, local);
  // The number of frames this advance re-stepped goes into the one-second ring.
  net.rollbackSecond[net.rollbackAt] = again;
  net.rollbackAt = (net.rollbackAt + 1) % 60;
}

void CheckDesync() {
  const RollbackSession& s = net.session;
  // Reported once only, at the first frame found to differ.
  if (s.desyncFrame > 0 && !net.desyncReported) {
    net.desyncReported = true;
    Say("desync: the two cabinets' games differ at frame " + std::to_string(s.desyncFrame));
  }
}

void FinishIfDone() {
  const int limit = net.options.framesLimit;
  if (limit <= 0 || net.session.confirmedFrame < limit) return;
  // Our controls up to the end are with the other side too (or there is no
  // other side): leave together.
  if (net.options.mode == Mode::kLocal || net.theirAck >= limit || net.finishing) {
    if (net.options.mode != Mode::kLocal) {
      // One more send before the bye, so the last controls go too.
      SendInputs();
      SendBye(kByeFinished);
    }
    EndLink("linked session finished after " + std::to_string(limit) + " frames", true);
  }
}

void RunLinkedFrame() {
  RollbackSession& s = net.session;
  const double period = 1000.0 / net.options.rateHz;
  // Wait for the frame's time, hearing the other side meanwhile.
  for (;;) {
    const double now = NowMs();
    if (now >= net.nextFrameAt) break;
    const double left = net.nextFrameAt - now;
    // With a host, the network is served until about half a millisecond before the frame is due. A
    // local run has no host and simply sleeps.
    if (net.host) Service(static_cast<uint32_t>(left > 1 ? left - 0.5 : 0));
    else std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(left * 1000)));
    // A message or disconnect handled while waiting may have ended the link.
    if (net.phase != Phase::kLinked) return;
  }
  Service(0);
  if (net.phase != Phase::kLinked) return;
  const double now = NowMs();
  // Up to two frames when late; far behind (a stalled machine), start afresh.
  if (now - net.nextFrameAt > 100) net.nextFrameAt = now;
  int advanced = 0;
  while (advanced < 2 && now >= net.nextFrameAt && net.phase == Phase::kLinked) {
    // The session stops kMaxPrediction frames past the limit. The finished session waits there for
    // the end instead of running on.
    if (net.options.framesLimit > 0 && s.frame >= net.options.framesLimit + kMaxPrediction) break;
    // When the session cannot advance, the frame's time is still used up and counted as waited, so
    // the schedule does not pile up.
    if (!SessionCanAdvance(s)) {
      if (net.waitingSince < 0) net.waitingSince = now;
      ++net.framesWaited;
      net.nextFrameAt += period;
      break;
    }
    net.waitingSince = -1;
    AdvanceOne();
    ++advanced;
    net.nextFrameAt += period;
    // Time sync: the side that runs ahead of the other gives up a little
    // time each frame until they are level.
    if (net.options.mode != Mode::kLocal) {
      // Halving shares the gap between the two sides. Ahead by 3 while the other reports -1 gives
      // (3 + 1) / 2 = 2, so this side waits an extra quarter period, about 4.2 ms at 60 Hz.
      if ((FramesAhead() - net.theirAdvantage) / 2 >= 1) net.nextFrameAt += period / 4;
    }
  }
  SendInputs();
  if (net.host) enet_host_flush(net.host);
  CheckDesync();
  FinishIfDone();
  // Local runs have no other side to hear, so they are not checked for silence.
  if (net.phase == Phase::kLinked && net.options.mode != Mode::kLocal && NowMs() - net.lastHeard > kSilenceMs)
    EndLink("connection lost", false);
}

void ReturnToAttract() {
  EndLinkedPlay();
  if (net.host) {
    // Reset drops the peer at once without notice. Any goodbye was already sent when the link
    // ended.
    if (net.peer) enet_peer_reset(net.peer);
    net.peer = nullptr;
  }
  net.phase = Phase::kOff;
}

// Escape or F10 leaves the match, sending a bye only while linked. F10 also quits, both at once
// and after the end notice. F9 toggles the figures line on the press only, through the latch.
void LeaveKeys() {
  if (PlatformIsHeadless()) return;
  const bool f10 = PlatformKeyDown(VK_F10_KEY);
  if (PlatformKeyDown(kEscapeKey) || f10) {
    if (net.phase == Phase::kLinked) SendBye(kByeLeft);
    EndLink("you left the linked match", f10);
    if (f10) engine.quitRequested = 1;  // the quit key quits at once
  }
  const bool info = PlatformKeyDown(kToggleInfoKey);
  if (info && !net.infoKeyLatch) net.infoShown = !net.infoShown;
  net.infoKeyLatch = info;
}

void DriveFrame() {
  // Remembered so a quit asked before this frame survives whatever the phase's steps do to
  // engine.quitRequested.
  const int16_t quit = engine.quitRequested;
  switch (net.phase) {
    case Phase::kWaiting:
    case Phase::kConnecting:
    case Phase::kHandshake: {
      Service(0);
      // The joiner retries while it has no peer, and gives up 15 seconds after starting.
      if (net.options.mode == Mode::kJoin && net.phase == Phase::kConnecting && net.peer == nullptr) {
        const double now = NowMs();
        if (now - net.connectStarted > 15000) {
          Say("no cabinet answers at " + net.options.address + ":" + std::to_string(net.options.port));
          EndBeforeLink("NO CABINET ANSWERS");
        } else if (now - net.lastTry > 500) {
          net.lastTry = now;
          ConnectToHost();
        }
      }
      // The handshake can finish inside Service. The first linked frame then runs on the next
      // call.
      if (net.phase == Phase::kLinked) break;
      if (!PlatformIsHeadless() && PlatformKeyDown(kEscapeKey)) {
        EndLink("you stopped waiting for the other side", false);
        break;
      }
      // While not yet linked, the game runs its own frames under the overlay.
      RunFrame();
      // Headless cabinets waiting for each other need not spin.
      if (PlatformIsHeadless()) Service(5);
      break;
    }
    case Phase::kLinked:
      LeaveKeys();
      // LeaveKeys may just have ended the link.
      if (net.phase == Phase::kLinked) RunLinkedFrame();
      DrawFrame();
      break;
    case Phase::kEnded:
      Service(0);
      DrawFrame();
      if (NowMs() - net.endedAt > kEndShownMs) {
        if (net.quitAfterEnd) engine.quitRequested = 1;
        ReturnToAttract();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      break;
    case Phase::kOff:
      RunFrame();
      break;
  }
  if (quit) engine.quitRequested = 1;
}

// ---------------------------------------------------------------------------
// On screen.

void Line(double row, const std::string& text, int colour) { DrawText(1, row, text, colour, 0, 0.05, 72, 40); }

void DrawNetOverlay() {
  if (net.phase == Phase::kOff) return;
  const double now = NowMs();
  // A notice in the middle of the screen, smaller when it is long, so it
  // always fits between the edges.
  auto centred = [](const std::string& text, double row) {
    // At least 40 columns, or the text plus 4 when longer. A 50-character text gets 54 columns and
    // starts at column 2, with a scale of 0.09 × 40 / 54 ≈ 0.067 and its row scaled to 8 × 54 / 40
    // = 10.8.
    const int columns = text.size() + 4 > 40 ? static_cast<int>(text.size()) + 4 : 40;
    const double column = (columns - static_cast<double>(text.size())) / 2;
    DrawText(column, row * columns / 40.0, text, 11, 9, 0.09 * 40 / columns, columns, columns / 2);
  };
  switch (net.phase) {
    case Phase::kWaiting:
      centred("WAITING FOR THE OTHER SIDE", 8);
      Line(38, "HOSTING ON PORT " + std::to_string(net.options.port) + "   ESCAPE STOPS", 13);
      return;
    case Phase::kConnecting:
    case Phase::kHandshake:
      centred("JOINING " + net.options.address, 8);
      return;
    case Phase::kEnded: {
      std::string text = net.endText;
      // End texts are shown in capitals.
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      centred(text, 8);
      return;
    }
    default: break;
  }
  // Shown only after the session has stood still for kWaitNoticeMs.
  if (net.waitingSince >= 0 && now - net.waitingSince > kWaitNoticeMs) centred("WAITING FOR THE OTHER SIDE", 8);
  if (net.session.desyncFrame > 0) Line(2, "DESYNC AT FRAME " + std::to_string(net.session.desyncFrame), 11);
  if (net.infoShown) {
    const NetFigures f = CurrentNetFigures();
    char text[128];
    // The round trip is rounded to whole ms, and the rollback count covers the last 60 frames.
    std::snprintf(text, sizeof text, "RTT %d MS  ROLLBACK %d  WAITED %lld  DELAY %d", static_cast<int>(f.rttMs + 0.5),
                  f.rollbackFramesLastSecond, static_cast<long long>(f.framesWaited), f.delay);
    Line(38.6, text, 13);
  }
}

void RenderWithOverlay() {
  if (gameRender) gameRender();
  DrawNetOverlay();
}

// ---------------------------------------------------------------------------
// Options and start-up.

// A whole number from low to high, the whole text of an option.
bool WholeNumberIn(const std::string& text, long low, long high, long& value) {
  // The whole text must be a base-10 number in range, so "12x" fails. The empty check is needed
  // because strtol leaves end at the terminator for "".
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == 0 && value >= low && value <= high;
}

// Returns how many arguments it used (1 or 2), -1 with error set, or whatever the game's parser
// returns for an option not its own. An argument starting with "--" is never taken as a value, so
// "--host --join x" hosts on the default port.
int ParseNetOption(const std::vector<std::string>& args, size_t index, std::string& error) {
  const std::string& a = args[index];
  const bool hasValue = index + 1 < args.size() && args[index + 1].rfind("--", 0) != 0;
  if (a == "--host") {
    net.options.mode = Mode::kHost;
    if (hasValue) {
      const std::string& v = args[index + 1];
      long port = 0;
      if (!WholeNumberIn(v, 1, 65535, port)) {
        error = "--host needs a port from 1 to 65535, not '" + v + "'";
        return -1;
      }
      net.options.port = static_cast<int>(port);
      return 2;
    }
    return 1;
  }
  if (a == "--join") {
    if (!hasValue) {
      error = "--join needs HOST[:PORT]";
      return -1;
    }
    net.options.mode = Mode::kJoin;
    if (!ParseJoinAddress(args[index + 1], net.options.address, net.options.port, error)) return -1;
    return 2;
  }
  if (a == "--net-frames" || a == "--net-rate") {
    if (!hasValue) {
      error = a + " needs a number";
      return -1;
    }
    const std::string& v = args[index + 1];
    // --net-frames takes 1 to 10000000, --net-rate 10 to 1000.
    const long low = a == "--net-frames" ? 1 : 10, high = a == "--net-frames" ? 10000000 : 1000;
    long n = 0;
    if (!WholeNumberIn(v, low, high, n)) {
      error = a + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + v + "'";
      return -1;
    }
    if (a == "--net-frames") net.options.framesLimit = static_cast<int>(n);
    else net.options.rateHz = static_cast<double>(n);
    return 2;
  }
  if (a == "--net-local") {
    if (!hasValue) {
      error = "--net-local needs the other side's key script";
      return -1;
    }
    net.options.mode = Mode::kLocal;
    std::string text;
    if (!ReadScriptFile(args[index + 1], text, error) ||
        !ParseInputScript(text, net.localEntries, error, args[index + 1]))
      return -1;
    return 2;
  }
  if (gameParseOption) return gameParseOption(args, index, error);
  return 0;
}

// The game applies its options first. Without a net mode nothing else changes. Otherwise the net
// settings come from kvo.conf, the session callbacks are set, and the boot state is saved after
// the game's start-up. Then either a local session starts at once or ENet starts hosting or
// joining.
void ApplyNetOptions() {
  if (gameApplyOptions) gameApplyOptions();
  if (net.options.mode == Mode::kOff) return;
  std::string settingsText;  // no kvo.conf: the link's defaults
  ReadDataFile("kvo.conf", settingsText);
  net.settings = ReadNetSettings(settingsText);
  net.infoShown = net.settings.info == 1;
  net.rulesHash = RulesHash();
  // Only the host's value survives: the joiner's is replaced by the welcome.
  net.seed = cabinetClock.startSeed;
  net.game.step = StepGame;
  net.game.save = SaveSlot;
  net.game.load = LoadSlot;
  net.game.checksum = SlotChecksum;
  net.game.confirmed = Confirmed;
  // The state both cabinets start their session from: the one after start-up.
  SaveState(bootState);
  // From here the trace holds only frames the session has confirmed, written by Confirmed.
  TraceConfirmedFramesOnly(true);
  gameHooks.driveFrame = DriveFrame;
  if (net.options.mode == Mode::kLocal) {
    StartSession();
    return;
  }
  if (enet_initialize() != 0) {
    RunnerStop(1, "the network library did not start");
    return;
  }
  net.enetStarted = true;
  FreshNonce(net.ownNonce);
  if (net.options.mode == Mode::kHost) {
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(net.options.port);
    // Room for four peers, so later cabinets can connect and be refused. Two channels, with no
    // bandwidth limits.
    net.host = enet_host_create(&address, 4, 2, 0, 0);
    if (!net.host) {
      RunnerStop(1, "cannot host on port " + std::to_string(net.options.port) + " (is it in use?)");
      return;
    }
    net.phase = Phase::kWaiting;
    Say("hosting a linked match on port " + std::to_string(net.options.port));
  } else {
    net.host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!net.host) {
      RunnerStop(1, "the network library could not open a socket");
      return;
    }
    net.phase = Phase::kConnecting;
    net.connectStarted = NowMs();
    net.lastTry = NowMs();
    ENetAddress probe;
    // Resolved once here so a bad host name stops the run at once instead of retrying for 15
    // seconds.
    if (enet_address_set_host(&probe, net.options.address.c_str()) != 0) {
      RunnerStop(1, "cannot find the host '" + net.options.address + "'");
      return;
    }
    ConnectToHost();
  }
}

void ShutDownNet() {
  // A linked peer gets a bye and an immediate disconnect, since the program is about to end.
  if (net.phase == Phase::kLinked && net.peer) {
    SendBye(kByeLeft);
    enet_peer_disconnect_now(net.peer, 0);
  }
  if (net.host) enet_host_destroy(net.host);
  net.host = nullptr;
  net.peer = nullptr;
  // ENet is shut down only when ApplyNetOptions started it.
  if (net.enetStarted) enet_deinitialize();
  net.enetStarted = false;
  if (linkedPlay.active) EndLinkedPlay();
  if (gameShutDown) gameShutDown();
}

} // namespace

NetFigures CurrentNetFigures() {
  NetFigures f;
  f.rttMs = net.rttMs;
  // The rollback figure is the sum over the last 60 frames.
  for (int n : net.rollbackSecond) f.rollbackFramesLastSecond += n;
  f.framesWaited = net.framesWaited;
  f.rollbacks = net.session.rollbacks;
  f.rolledBackFrames = net.session.rolledBackFrames;
  f.badPackets = net.badPackets;
  f.confirmedFrame = net.session.confirmedFrame;
  f.frame = net.session.frame;
  f.desyncFrame = net.session.desyncFrame;
  f.checksCompared = net.session.checksCompared;
  f.delay = net.session.delay;
  return f;
}

// Later lines override earlier ones, and lines that do not parse are skipped without error. The
// numbers passed to value are the key lengths. Delay is clamped to 0 through kMaxInputDelay. Info
// is 1 only for 1. The password is kept as written, with trailing blanks cut. The name keeps at
// most 15 printable ASCII characters.
NetSettings ReadNetSettings(const std::string& text) {
  NetSettings s;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto value = [&](size_t keyLength) {
      std::string v = line.substr(keyLength);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
      return v;
    };
    auto printable = [](const std::string& v, size_t most) {
      std::string out;
      for (char c : v)
        if (c >= 0x20 && c <= 0x7E && out.size() < most) out += c;
      return out;
    };
    if (ConfigLineMatches(line, "net delay ")) {
      int16_t n = 0;
      if (ParseWholeNumber16(value(10), n)) s.delay = n < 0 ? 0 : n > kMaxInputDelay ? kMaxInputDelay : n;
    } else if (ConfigLineMatches(line, "net info ")) {
      int16_t n = 0;
      if (ParseWholeNumber16(value(9), n)) s.info = n == 1 ? 1 : 0;
    } else if (ConfigLineMatches(line, "net password ")) {
      s.password = value(13);
    } else if (ConfigLineMatches(line, "net name ")) {
      s.name = printable(value(9), 15);
    }
  }
  return s;
}

bool ParseJoinAddress(const std::string& text, std::string& host, int& port, std::string& error) {
  port = kNetDefaultPort;
  host = text;
  const size_t colon = text.rfind(':');
  // Split only when there is exactly one colon: "cab:7400" gives host cab and port 7400, while a
  // text with several colons is taken whole as the host.
  if (colon != std::string::npos && text.find(':') == colon) {
    host = text.substr(0, colon);
    long n = 0;
    if (!WholeNumberIn(text.substr(colon + 1), 1, 65535, n)) {
      error = "--join needs HOST[:PORT] with a port from 1 to 65535, not '" + text + "'";
      return false;
    }
    port = static_cast<int>(n);
  }
  // ":7400" leaves an empty host and is refused.
  if (host.empty()) {
    error = "--join needs a host name or address before the port";
    return false;
  }
  return true;
}

// Saves the game's hooks and puts ours in their place, so each of ours calls the game's. The net
// options are added to the usage text.
void InstallNetHooks() {
  gameParseOption = gameHooks.parseOption;
  gameApplyOptions = gameHooks.applyOptions;
  gameRender = gameHooks.render;
  gameShutDown = gameHooks.shutDown;
  gameHooks.parseOption = ParseNetOption;
  gameHooks.applyOptions = ApplyNetOptions;
  gameHooks.render = RenderWithOverlay;
  gameHooks.shutDown = ShutDownNet;
  netUsage = std::string(gameHooks.usage ? gameHooks.usage : "") +
             "  --host [PORT]         host a linked match (default port 7300): the cabinet waits for\n"
             "                        another to join, then both play from fighter select\n"
             "  --join HOST[:PORT]    join the cabinet hosting at HOST (default port 7300)\n"
             "  --net-frames N        (tests) leave the linked match after N confirmed frames\n"
             "  --net-rate HZ         (tests) run the linked game at HZ frames a second of real time\n"
             "  --net-local SCRIPT    (tests) the linked game without a link, side 2 playing SCRIPT\n";
  // Points into netUsage, which lives at file scope and outlives the hook.
  gameHooks.usage = netUsage.c_str();
}
