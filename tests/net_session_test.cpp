// The rollback session, the link's messages and the password proof.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input.h"
#include "net/netplay.h"
#include "net/protocol.h"
#include "net/session.h"
#include "net/sha256.h"

namespace {

// ---------------------------------------------------------------------------
// A made-up game whose state is a running hash of every step's controls:
// any control taken wrongly, or any step missed or doubled, shows.

struct FakeGame {
  // Starts at 1, the same state Straight starts from, so the confirmed states of a session and the
  // straight run can be compared value for value.
  uint64_t state = 1;
  // Saved states by slot; the checksum of a slot is the saved state itself, so two sides' checks
  // agree exactly when their states agree.
  uint64_t slots[kStateSlots] = {};
  std::vector<uint64_t> confirmed;  // state after each confirmed frame, from frame 1
  // steps counts every step call; again counts only the steps redone during a rollback, which the
  // lag test matches against the session's rolledBackFrames.
  int steps = 0, again = 0;
};
// The lambdas in FakeOps capture nothing and reach the game through this pointer, so it must point
// at the right side's game before any session call that may step, save, load or confirm.
FakeGame* current = nullptr;

// Packs the frame above bit 32, side 1's controls in bits 16 to 31 and side 2's in the low 16
// bits, XORs that into the state, then multiplies by an odd constant and adds 7. A missed, doubled
// or swapped step, or a wrong control word, changes every later state.
uint64_t Mix(uint64_t state, int frame, uint16_t a, uint16_t b) {
  return (state ^ (static_cast<uint64_t>(frame) << 32 | static_cast<uint64_t>(a) << 16 | b)) * 0x9E3779B97F4A7C15ULL + 7;
}

SessionGame FakeOps() {
  SessionGame g;
  // The again flag marks a re-step during rollback; it changes only the counters, never the state,
  // so a redone frame hashes like a first one.
  g.step = [](int frame, uint16_t a, uint16_t b, bool again) {
    current->state = Mix(current->state, frame, a, b);
    ++current->steps;
    if (again) ++current->again;
  };
  g.save = [](int slot) { current->slots[slot] = current->state; };
  g.load = [](int slot) { current->state = current->slots[slot]; };
  g.checksum = [](int slot) { return current->slots[slot]; };
  // Fails if a frame is confirmed twice or out of order: frame N must arrive when N-1 states are
  // already recorded.
  g.confirmed = [](int frame, int slot) {
    ASSERT_EQ(static_cast<size_t>(frame), current->confirmed.size() + 1) << "frames are confirmed in order, once";
    current->confirmed.push_back(current->slots[slot]);
  };
  return g;
}

// Each side's controls for a frame: they change often, so predictions fail.
uint16_t Controls(int side, int frame) {
  // Side 1 changes every 5 frames and side 2 every 7, each cycling through four phases; e.g. frame
  // 12 gives side 1 phase 12/5=2 (button 1) and side 2 phase 12/7=1 (left and up).
  const int phase = (frame / (side == 1 ? 5 : 7)) % 4;
  return static_cast<uint16_t>(side == 1 ? (phase == 0 ? kInputBitRight : phase == 2 ? kInputBitButton1 : 0)
                                         : (phase == 1 ? kInputBitLeft | kInputBitUp : phase == 3 ? kInputBitButton1 << 3 : 0));
}

// The game stepped straight with both sides' controls (what each frame
// confirms), with each side's controls taking effect `delay` frames late.
std::vector<uint64_t> Straight(int frames, int delay1, int delay2) {
  std::vector<uint64_t> out;
  uint64_t state = 1;
  // A control word taken for frame g takes effect at frame g+delay, and frames before the delay
  // has passed see nothing pressed; with delay 2, frames 1 and 2 use 0 and frame 3 uses
  // Controls(side, 1).
  for (int f = 1; f <= frames; ++f) {
    const uint16_t a = f > delay1 ? Controls(1, f - delay1) : 0;
    const uint16_t b = f > delay2 ? Controls(2, f - delay2) : 0;
    state = Mix(state, f, a, b);
    out.push_back(state);
  }
  return out;
}

struct Side {
  FakeGame game;
  RollbackSession session;
  // Frames 1 to sent of this side's controls are already queued for the other side; the next
  // message starts at sent+1.
  int sent = 0;  // this side's controls the other side has been given, up to this frame
};

// Two sessions stepping in turn; each side's controls reach the other
// `lag` steps after they were taken (and in one burst every `burst` steps).
void PlayLinked(int frames, int lag, int burst, int delay1, int delay2, Side& one, Side& two) {
  const SessionGame ops = FakeOps();
  // Set before each start because starting a session may already save or step through the
  // callbacks.
  current = &one.game;
  SessionStart(one.session, ops, 1, delay1);
  current = &two.game;
  SessionStart(two.session, ops, 2, delay2);
  // A message delivered once the tick reaches at, carrying the sender's controls for frames from
  // through to.
  struct Pending { int at; int from; int to; };
  std::vector<Pending> toTwo, toOne;
  int tick = 0;
  while (one.session.confirmedFrame < frames || two.session.confirmedFrame < frames) {
    ++tick;
    for (int s = 0; s < 2; ++s) {
      Side& me = s == 0 ? one : two;
      const int sideNumber = s == 0 ? 1 : 2;
      current = &me.game;
      if (SessionCanAdvance(me.session)) {
        // The word taken now applies to frame+1+delay, yet it is read for frame+1, matching
        // Straight: with delay 2 and frame 0, Controls(side, 1) is taken and acts at frame 3.
        const int inputFrame = me.session.frame + 1 + me.session.delay;
        SessionAdvance(me.session, ops, Controls(sideNumber, inputFrame - me.session.delay));
      }
      // Only on every burst-th tick does a side send, and then it sends every frame taken since
      // the last send in one message, delivered lag ticks later.
      if (tick % burst == 0 && me.session.localInputFrame > me.sent) {
        (s == 0 ? toTwo : toOne).push_back({tick + lag, me.sent + 1, me.session.localInputFrame});
        me.sent = me.session.localInputFrame;
      }
    }
    for (int s = 0; s < 2; ++s) {
      Side& me = s == 0 ? one : two;
      Side& them = s == 0 ? two : one;
      std::vector<Pending>& inbox = s == 0 ? toOne : toTwo;
      current = &me.game;
      for (size_t i = 0; i < inbox.size();) {
        if (inbox[i].at > tick) { ++i; continue; }
        std::vector<uint16_t> words;
        // The words come from the sender's own session, so the receiver gets exactly what the
        // sender stored for its side.
        for (int f = inbox[i].from; f <= inbox[i].to; ++f) words.push_back(SessionControls(them.session, them.session.localSide, f));
        SessionReceive(me.session, ops, static_cast<uint32_t>(inbox[i].from), static_cast<int>(words.size()), words.data());
        // Erasing without moving i visits the element that slid into place; messages not yet due
        // stay queued.
        inbox.erase(inbox.begin() + static_cast<long>(i));
      }
    }
    // Bounds the loop at 20 ticks per frame so a stalled session fails the test instead of hanging
    // it.
    ASSERT_LT(tick, frames * 20) << "the sessions stopped advancing";
  }
}

TEST(RollbackSession, ConfirmedFramesEqualTheStraightGameWhateverTheLag) {
  struct Case { int lag, burst, delay1, delay2; };
  // Each case is lag, burst, delay1, delay2; lag 0 and burst 1 deliver at once, larger values
  // force predictions that turn out wrong.
  const Case cases[] = {{0, 1, 2, 2}, {1, 1, 0, 0}, {3, 1, 2, 2}, {6, 1, 0, 3}, {10, 1, 2, 2}, {4, 5, 1, 8}, {0, 9, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("lag " + std::to_string(c.lag) + " burst " + std::to_string(c.burst) + " delays " +
                 std::to_string(c.delay1) + "/" + std::to_string(c.delay2));
    Side one, two;
    const int frames = 300;
    PlayLinked(frames, c.lag, c.burst, c.delay1, c.delay2, one, two);
    const std::vector<uint64_t> straight = Straight(frames, c.delay1, c.delay2);
    ASSERT_GE(one.game.confirmed.size(), static_cast<size_t>(frames));
    ASSERT_GE(two.game.confirmed.size(), static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      ASSERT_EQ(one.game.confirmed[static_cast<size_t>(f)], straight[static_cast<size_t>(f)]) << "side 1, frame " << f + 1;
      ASSERT_EQ(two.game.confirmed[static_cast<size_t>(f)], straight[static_cast<size_t>(f)]) << "side 2, frame " << f + 1;
    }
    EXPECT_EQ(one.session.desyncFrame, 0);
    // Only with enough lateness is a rollback certain; every rolled-back frame must be stepped
    // again exactly once.
    if (c.lag + c.burst > 2) {
      EXPECT_GT(one.session.rollbacks, 0) << "late controls that differ from the prediction roll back";
      EXPECT_EQ(one.session.rolledBackFrames, one.game.again);
    }
    // One rollback can redo no more frames than may be predicted ahead.
    EXPECT_LE(one.session.rolledBackFrames, one.session.rollbacks * kMaxPrediction);
  }
}

TEST(RollbackSession, PredictsAtMostEightFramesThenWaits) {
  FakeGame game;
  current = &game;
  const SessionGame ops = FakeOps();
  RollbackSession s;
  SessionStart(s, ops, 1, 2);
  int stepped = 0;
  // With nothing from the other side, advancing stops once kMaxPrediction unconfirmed frames are
  // stepped; the 100 cap keeps a broken limit from looping forever.
  while (SessionCanAdvance(s) && stepped < 100) {
    SessionAdvance(s, ops, kInputBitLeft);
    ++stepped;
  }
  EXPECT_EQ(stepped, kMaxPrediction);
  EXPECT_EQ(s.confirmedFrame, 0);
  // One frame of the other side's controls lets one more frame go.
  const uint16_t none = 0;
  // Frame 1 of the other side, one word with nothing pressed, confirms frame 1 and frees one slot
  // in the prediction window.
  SessionReceive(s, ops, 1, 1, &none);
  EXPECT_EQ(s.confirmedFrame, 1);
  EXPECT_TRUE(SessionCanAdvance(s));
  SessionAdvance(s, ops, 0);
  // The one freed slot is used again, so the window is full once more.
  EXPECT_FALSE(SessionCanAdvance(s));
}

TEST(RollbackSession, ControlsOutOfTurnOrRepeatedChangeNothing) {
  FakeGame game;
  current = &game;
  const SessionGame ops = FakeOps();
  RollbackSession s;
  SessionStart(s, ops, 1, 0);
  for (int i = 0; i < 4; ++i) SessionAdvance(s, ops, 0);
  const uint16_t words[3] = {kInputBitUp, kInputBitUp, kInputBitUp};
  // A message must continue from the last frame taken; one starting at frame 3 while frame 1 is
  // still missing is dropped whole.
  SessionReceive(s, ops, 3, 3, words);  // frames 1 and 2 are missing: nothing is taken
  EXPECT_EQ(s.remoteInputFrame, 0);
  SessionReceive(s, ops, 1, 3, words);
  EXPECT_EQ(s.remoteInputFrame, 3);
  // Up was received for frame 1 but nothing was predicted, so frame 1 is the earliest frame to
  // roll back from.
  EXPECT_EQ(s.wrongFrame, 1) << "frame 1 was predicted with nothing pressed";
  const uint16_t other[2] = {0, 0};
  // Frames 2 and 3 are already taken; the first word taken for a frame stands, as the check on
  // frame 3 shows.
  SessionReceive(s, ops, 2, 2, other);  // frames 2 and 3 again, different: already known, passed over
  EXPECT_EQ(s.remoteInputFrame, 3);
  EXPECT_EQ(SessionControls(s, 2, 3), kInputBitUp);
  const uint16_t far = kInputBitDown;
  SessionReceive(s, ops, 4, 1, &far);
  EXPECT_EQ(s.remoteInputFrame, 4);
  // These frames run far past the four frames stepped, so the session stops taking them and counts
  // them as ignored.
  for (int f = 5; f <= kInputRing; ++f) SessionReceive(s, ops, static_cast<uint32_t>(f), 1, &far);
  EXPECT_LT(s.remoteInputFrame, kInputRing) << "controls far past anything stepped are not taken";
  EXPECT_GT(s.remoteIgnored, 0);
}

TEST(RollbackSession, DifferentChecksumsOfAConfirmedFrameAreADesync) {
  Side one, two;
  PlayLinked(100, 2, 1, 2, 2, one, two);
  ASSERT_GE(one.session.confirmedFrame, 90);
  const Checkpoint mine = SessionLatestCheck(one.session);
  // Checkpoints fall only on multiples of kCheckEvery.
  ASSERT_EQ(mine.frame % kCheckEvery, 0);
  ASSERT_GT(mine.frame, 0);
  const int compared = one.session.checksCompared;
  SessionTheirCheck(one.session, static_cast<uint32_t>(mine.frame), mine.sum);
  EXPECT_EQ(one.session.desyncFrame, 0);
  EXPECT_EQ(one.session.checksCompared, compared + 1);
  SessionTheirCheck(one.session, 31, 1234);  // not a checked frame: ignored
  EXPECT_EQ(one.session.desyncFrame, 0);
  // Flipping the lowest bit gives a different sum for the same frame, which records that frame as
  // the desync.
  SessionTheirCheck(one.session, static_cast<uint32_t>(mine.frame), mine.sum ^ 1);
  EXPECT_EQ(one.session.desyncFrame, mine.frame);
}

// ---------------------------------------------------------------------------
// Messages.

std::vector<uint8_t> Encode(const NetMessage& m) {
  // Encoding writes at most kMaxNetMessageSize bytes and returns how many were used.
  uint8_t bytes[kMaxNetMessageSize];
  const size_t n = EncodeNetMessage(m, bytes);
  return std::vector<uint8_t>(bytes, bytes + n);
}

// The order is relied on: index 3 is the refuse message and index 4 the input message, which later
// tests take by index.
std::vector<NetMessage> SampleMessages() {
  std::vector<NetMessage> all;
  NetMessage c;
  c.kind = NetMessageKind::kChallenge;
  c.protocol = kNetProtocolVersion;
  c.build = "1.0-abcdef0123";
  c.rulesHash = 0x0123456789ABCDEFULL;
  c.name = "HOST";
  for (int i = 0; i < kNonceSize; ++i) c.nonce[i] = static_cast<uint8_t>(i * 17);
  c.passwordWanted = 1;
  all.push_back(c);
  NetMessage h = c;
  h.kind = NetMessageKind::kHello;
  h.passwordWanted = 0;
  h.name = "GUEST";
  for (int i = 0; i < kProofSize; ++i) h.proof[i] = static_cast<uint8_t>(255 - i);
  all.push_back(h);
  NetMessage w;
  w.kind = NetMessageKind::kWelcome;
  w.seed = 120000;
  w.proof[3] = 9;
  all.push_back(w);
  NetMessage r;
  r.kind = NetMessageKind::kRefuse;
  r.reason = "the two cabinets' game rules (fyr.conf) differ";
  all.push_back(r);
  NetMessage in;
  in.kind = NetMessageKind::kInput;
  in.firstFrame = 1000;
  in.count = kInputWindow;
  // Masked so every word holds only control bits and the sample decodes.
  for (int i = 0; i < kInputWindow; ++i) in.input[i] = static_cast<uint16_t>((i * 37) & kControlBitsMask);
  in.ackFrame = 998;
  in.frame = 1003;
  in.advantage = -3;
  in.checkFrame = 990;
  in.checkSum = 0xFEDCBA9876543210ULL;
  in.stamp = 123456;
  in.echo = 123400;
  in.echoAge = 12;
  all.push_back(in);
  NetMessage b;
  b.kind = NetMessageKind::kBye;
  b.byeReason = kByeFinished;
  all.push_back(b);
  return all;
}

TEST(NetMessages, EveryKindReadsBackAsWritten) {
  for (const NetMessage& m : SampleMessages()) {
    const std::vector<uint8_t> bytes = Encode(m);
    NetMessage back;
    ASSERT_TRUE(DecodeNetMessage(bytes.data(), bytes.size(), back)) << static_cast<int>(m.kind);
    // Comparing the re-encoded bytes checks every field without needing an equality operator on
    // NetMessage.
    EXPECT_EQ(Encode(back), bytes) << static_cast<int>(m.kind);
  }
}

TEST(NetMessages, CutOrLengthenedMessagesAreRefused) {
  for (const NetMessage& m : SampleMessages()) {
    std::vector<uint8_t> bytes = Encode(m);
    NetMessage back;
    // Every strict prefix, including the empty one, must be refused, as must one trailing byte too
    // many.
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(DecodeNetMessage(bytes.data(), n, back)) << n;
    bytes.push_back(0);
    EXPECT_FALSE(DecodeNetMessage(bytes.data(), bytes.size(), back));
  }
}

TEST(NetMessages, ValuesOutOfRangeAreRefused) {
  NetMessage in = SampleMessages()[4];
  struct Case { const char* what; void (*spoil)(NetMessage&); };
  const Case cases[] = {
      {"a control bit that is no control", [](NetMessage& m) { m.input[5] = 0x1000; }},
      {"frame 0", [](NetMessage& m) { m.firstFrame = 0; }},
      {"a frame past the limit", [](NetMessage& m) { m.frame = kMaxNetFrame + 1; }},
      {"a window running past the limit", [](NetMessage& m) { m.firstFrame = kMaxNetFrame - 3; }},
      {"an acknowledgement past the limit", [](NetMessage& m) { m.ackFrame = 0xFFFFFFFFu; }},
  };
  for (const Case& c : cases) {
    NetMessage bad = in;
    c.spoil(bad);
    const std::vector<uint8_t> bytes = Encode(bad);
    NetMessage back;
    EXPECT_FALSE(DecodeNetMessage(bytes.data(), bytes.size(), back)) << c.what;
  }
  // A count above the window, a text with a control character, an unknown
  // kind and a wrong mark, written by hand.
  std::vector<uint8_t> bytes = Encode(in);
  // In this layout the byte at offset 7 of an input message is the count, offset 5 of a refuse
  // message lies in its text, offset 2 is the kind and offset 0 is the mark.
  bytes[7] = kInputWindow + 1;
  NetMessage back;
  EXPECT_FALSE(DecodeNetMessage(bytes.data(), bytes.size(), back));
  std::vector<uint8_t> refuse = Encode(SampleMessages()[3]);
  refuse[5] = '\n';
  EXPECT_FALSE(DecodeNetMessage(refuse.data(), refuse.size(), back));
  refuse = Encode(SampleMessages()[3]);
  refuse[2] = 99;
  EXPECT_FALSE(DecodeNetMessage(refuse.data(), refuse.size(), back));
  refuse = Encode(SampleMessages()[3]);
  refuse[0] = 'X';
  EXPECT_FALSE(DecodeNetMessage(refuse.data(), refuse.size(), back));
}

// ---------------------------------------------------------------------------
// The password proof and the settings.

std::string Hex(const Sha256Digest& d) {
  // Each byte gives two lowercase digits, high nibble first.
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(NetProof, Sha256AndHmacMatchTheStandardVectors) {
  EXPECT_EQ(Hex(Sha256("abc", 3)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(Hex(Sha256(two.data(), two.size())), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  const std::string data = "what do ya want for nothing?";
  EXPECT_EQ(Hex(HmacSha256("Jefe", data.data(), data.size())),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // A 131-byte key is longer than the 64-byte SHA-256 block, so HMAC must hash the key before use.
  const std::string longKey(131, '\xaa');
  const std::string text = "Test Using Larger Than Block-Size Key - Hash Key First";
  EXPECT_EQ(Hex(HmacSha256(longKey, text.data(), text.size())),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(NetSettingsFile, KeysAreReadAndKeptInRange) {
  // Empty text gives the defaults: delay 2, info off, no password.
  const NetSettings none = ReadNetSettings("");
  EXPECT_EQ(none.delay, 2);
  EXPECT_EQ(none.info, 0);
  EXPECT_TRUE(none.password.empty());
  // Keys match in any case and CRLF endings are taken; unknown keys like glow are skipped,
  // trailing spaces are cut from the password, and the control byte is removed from the name.
  const NetSettings s = ReadNetSettings("glow 1\r\nNet Delay 5\r\nnet info 1\nnet password open sesame  \nnet name Fury\x01" "Fist\n");
  EXPECT_EQ(s.delay, 5);
  EXPECT_EQ(s.info, 1);
  EXPECT_EQ(s.password, "open sesame");
  EXPECT_EQ(s.name, "FuryFist");
  // Delays are clamped to 0 through 8, and a value that is no number keeps the default 2.
  EXPECT_EQ(ReadNetSettings("net delay 40\n").delay, 8);
  EXPECT_EQ(ReadNetSettings("net delay -3\n").delay, 0);
  EXPECT_EQ(ReadNetSettings("net delay lots\n").delay, 2);
}

TEST(NetSettingsFile, JoinAddresses) {
  struct Case { const char* text; bool ok; const char* host; int port; };
  const Case cases[] = {
      {"127.0.0.1", true, "127.0.0.1", kNetDefaultPort}, {"arcade.local:7301", true, "arcade.local", 7301},
      {"host:0", false, "", 0}, {"host:70000", false, "", 0}, {"host:", false, "", 0}, {":7300", false, "", 0},
      {"host:73x", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host, error;
    int port = 0;
    // On failure the parser must leave an error message; the host and port it sets are checked
    // only on success.
    EXPECT_EQ(ParseJoinAddress(c.text, host, port, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

} // namespace
