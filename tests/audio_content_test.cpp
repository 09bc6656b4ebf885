// The game's audio content: every sample and music track the game can play
// exists in the game directory and is a file the audio layer can take
// (mono 16-bit PCM WAV for effects, MPEG audio layer III for music).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sound_names.h"
#include "game/roster.h"
#include "platform/audio.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Little-endian reads in the byte order WAV headers use. There is no bounds check, so the caller
// must keep o+1 (o+3 for Le32) inside the buffer. For example, the bytes 0x44 0xAC 0x00 0x00 read
// as 44100.
uint32_t Le16(const Bytes& b, size_t o) { return b[o] | (b[o + 1] << 8); }
uint32_t Le32(const Bytes& b, size_t o) { return Le16(b, o) | (Le16(b, o + 2) << 16); }
// True only when the four bytes at o match tag. The size test comes first so that a short file is
// never read past its end.
bool TagAt(const Bytes& b, size_t o, const char* tag) {
  return o + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<long>(o));
}

// ---------------------------------------------------------------- WAV check

struct WavReport {
  std::string problem;  // empty when the file is fine
  // The sample rate from the fmt chunk, or zero if the check stopped before reading it.
  int rate = 0;
  // The sample frames in the data chunk, taken as bytes / 2 because effects are mono 16-bit. It
  // stays zero when the check stops before the data chunk.
  size_t frames = 0;
};

// A sound effect must be RIFF/WAVE, PCM, mono, 16-bit at 22050 or 44100 Hz,
// non-empty, unclipped, and must start sounding within 10 ms.
WavReport CheckWav(const Bytes& b) {
  WavReport r;
  // Twelve bytes cover the RIFF tag, its size field and the WAVE tag, so the first chunk starts at
  // offset 12.
  if (b.size() < 12 || !TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) {
    r.problem = "not a RIFF/WAVE file";
    return r;
  }
  bool haveFormat = false;
  int channels = 0, bits = 0, format = 0;
  size_t pos = 12;
  // Each chunk is an 8-byte header (a tag and a little-endian length) followed by its body. Chunks
  // other than fmt and data are stepped over. The format rules run only when data is met, so fmt
  // must come first.
  while (pos + 8 <= b.size()) {
    const size_t len = Le32(b, pos + 4);
    const size_t body = pos + 8;
    if (TagAt(b, pos, "fmt ")) {
      // The fields read below reach body+15, so a fmt chunk shorter than 16 bytes, or one cut off
      // by the end of the file, is refused before any of them is read.
      if (len < 16 || body + 16 > b.size()) {
        r.problem = "short fmt chunk";
        return r;
      }
      format = static_cast<int>(Le16(b, body));
      channels = static_cast<int>(Le16(b, body + 2));
      r.rate = static_cast<int>(Le32(b, body + 4));
      // Bits per sample sits at offset 14, after the byte rate (offset 8) and the block align
      // (offset 12).
      bits = static_cast<int>(Le16(b, body + 14));
      haveFormat = true;
    } else if (TagAt(b, pos, "data")) {
      if (!haveFormat) { r.problem = "data before fmt"; return r; }
      // Only the first failing property is reported, in this order: format, channels, bits, rate.
      // An 8-bit stereo file is therefore reported for its channels.
      if (format != 1) { r.problem = "not PCM (format " + std::to_string(format) + ")"; return r; }
      if (channels != 1) { r.problem = std::to_string(channels) + " channels, effects must be mono"; return r; }
      if (bits != 16) { r.problem = std::to_string(bits) + "-bit, expected 16-bit"; return r; }
      if (r.rate != 22050 && r.rate != 44100) { r.problem = "sample rate " + std::to_string(r.rate); return r; }
      // The declared length is used only once it fits in the file. A file cut short after its
      // header was written, like the truncated fixture, stops here.
      if (body + len > b.size()) { r.problem = "data chunk runs past the end of the file"; return r; }
      r.frames = len / 2;
      if (r.frames == 0) { r.problem = "no samples"; return r; }
      // onset keeps the value frames until some sample's magnitude reaches 328. Both extremes
      // count as clipped, so 32767 and -32767 fail as well as -32768.
      size_t onset = r.frames;
      for (size_t i = 0; i < r.frames; ++i) {
        const int v = static_cast<int16_t>(Le16(b, body + 2 * i));
        if (v >= 32767 || v <= -32767) { r.problem = "clipped sample at " + std::to_string(i); return r; }
        if (onset == r.frames && std::abs(v) >= 328) onset = i;  // -40 dBFS
      }
      // onset * 100 > rate tests for more than 10 ms of silence without division. At 22050 Hz the
      // limit is 220.5 frames. The late-start fixture has 441 zeros plus sin(0) = 0, so onset is
      // 442 and the report says 20 ms.
      if (onset * 100 > static_cast<size_t>(r.rate)) {
        r.problem = "starts late: " + std::to_string(onset * 1000 / r.rate) + " ms of silence";
        return r;
      }
      // The walk ends at the first data chunk; nothing after it is examined.
      return r;
    }
    // Chunk bodies are padded to an even length, so an odd len skips one extra byte.
    pos = body + len + (len & 1);
  }
  r.problem = haveFormat ? "no data chunk" : "no fmt chunk";
  return r;
}

// ---------------------------------------------------------------- MP3 check

struct Mp3Report {
  std::string problem;
  int rate = 0;
  size_t frames = 0;
  double seconds = 0;
};

// Walks the file frame by frame: every frame header must carry the sync word,
// describe MPEG audio layer III with a valid bit rate and sample rate, and be
// followed directly by the next frame (or by an ID3v1 tag at the very end).
Mp3Report CheckMp3(const Bytes& b) {
  Mp3Report r;
  size_t pos = 0;
  // A leading ID3v2 tag is skipped. Its size, in bytes 6 to 9, holds seven bits per byte. The test
  // header ends in 20, so the tag is 20 bytes long and the first frame is at byte 30.
  if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    const size_t tagSize = ((b[6] & 0x7F) << 21) | ((b[7] & 0x7F) << 14) | ((b[8] & 0x7F) << 7) | (b[9] & 0x7F);
    pos = 10 + tagSize;
  }
  // The row is chosen by version. Indexes 0 and 15 are refused below, so their zero entries are
  // never used.
  static const int kBitrates[2][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2 and 2.5
  // The row is the header's version field. Row 1 is the reserved version, which is refused below,
  // so its zeros are never divided by.
  static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  size_t samples = 0;
  while (pos < b.size()) {
    // A trailing ID3v1 tag is accepted only when exactly its 128 bytes remain.
    if (b.size() - pos == 128 && b[pos] == 'T' && b[pos + 1] == 'A' && b[pos + 2] == 'G') break;  // ID3v1
    if (pos + 4 > b.size()) { r.problem = "truncated frame header at byte " + std::to_string(pos); return r; }
    const uint32_t h = (b[pos] << 24) | (b[pos + 1] << 16) | (b[pos + 2] << 8) | b[pos + 3];
    // The top 11 bits of every frame header must all be set. A gap or stray byte between frames
    // fails here.
    if ((h & 0xFFE00000u) != 0xFFE00000u) { r.problem = "lost frame sync at byte " + std::to_string(pos); return r; }
    const int version = (h >> 19) & 3;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    const int layer = (h >> 17) & 3;    // 1 = layer III
    const int bitrateIndex = (h >> 12) & 15;
    const int rateIndex = (h >> 10) & 3;
    const int padding = (h >> 9) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
      r.problem = "invalid frame header at byte " + std::to_string(pos);
      return r;
    }
    const int rate = kRates[version][rateIndex];
    const int kbps = kBitrates[version == 3 ? 0 : 1][bitrateIndex];
    const size_t perFrame = version == 3 ? 1152 : 576;
    // Frame length in bytes, using integer division. Example: 1152 / 8 = 144, and 144 * 128 * 1000
    // / 44100 = 417.96, giving 417 plus the padding bit. That is the 417 that MakeMp3Frames
    // writes.
    const size_t length = (perFrame / 8) * kbps * 1000 / rate + padding;
    // Every frame must keep the sample rate of the first frame.
    if (r.rate != 0 && rate != r.rate) { r.problem = "sample rate changes at byte " + std::to_string(pos); return r; }
    r.rate = rate;
    if (pos + length > b.size()) { r.problem = "last frame cut short"; return r; }
    samples += perFrame;
    r.frames++;
    pos += length;
  }
  // At least two frames are required. An empty file, or one holding only tags, fails here and
  // leaves seconds at zero.
  if (r.frames < 2) { r.problem = "no audio frames"; return r; }
  // For example, 40 frames of 1152 samples at 44100 Hz give about 1.045 s.
  r.seconds = static_cast<double>(samples) / r.rate;
  return r;
}

// ---------------------------------------------------------------- fixtures

Bytes MakeWav(int channels, int bits, int rate, int format, const std::vector<int16_t>& samples) {
  // Builds a WAV with a 44-byte header: the RIFF size is 36 plus the data bytes, and the fmt chunk
  // is 16 bytes. Samples are always written as 16-bit values whatever bits says, so the 8-bit,
  // stereo and float fixtures differ from a good file only in their header fields.
  Bytes b;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255); };
  auto put16 = [&](uint32_t v) { b.push_back(v & 255); b.push_back((v >> 8) & 255); };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF"); put32(36 + dataBytes); tag("WAVE");
  tag("fmt "); put32(16); put16(format); put16(channels); put32(rate);
  // Byte rate and block align are derived from the other fields. For example, 22050 * 1 * 16 / 8
  // gives 44100 bytes per second, and the block align is 2.
  put32(rate * channels * bits / 8); put16(channels * bits / 8); put16(bits);
  tag("data"); put32(dataBytes);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  return b;
}

// silentFrames zeros come first, then a sine stepping 0.3 radians per frame. The first tone sample
// is sin(0) = 0. At amplitude 8000 the next sample is about 2364, far above the onset threshold,
// so sound begins one frame after the silence.
std::vector<int16_t> Tone(size_t silentFrames, size_t frames, int amplitude) {
  std::vector<int16_t> s(silentFrames, 0);
  for (size_t i = 0; i < frames; ++i) s.push_back(static_cast<int16_t>(amplitude * std::sin(i * 0.3)));
  return s;
}

// MPEG-1 layer III, 128 kbps, 44100 Hz, no padding: 417-byte frames.
Bytes MakeMp3Frames(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
    b.insert(b.end(), header, header + 4);
    // Each frame is the same header followed by 413 zero bytes.
    b.insert(b.end(), 417 - 4, 0);
  }
  return b;
}

// The game directory given to the tests; samples are looked up under data/sound and tracks under
// data/music.
fs::path GameDir() { return fs::path(KVO_GAME_DIR); }

// One line of assets/sound/voices.txt: name | style | check | voice | pitch | speed | shift | text.
struct VoiceLine {
  // The 1-based line number in voices.txt, used in failure messages.
  int line = 0;
  int copies = 0;  // lines with this name
  // The fields split on '|' and trimmed; the test expects eight of them.
  std::vector<std::string> fields;
};

// Strips spaces, tabs and carriage returns at both ends; an all-blank string gives "".
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::map<std::string, VoiceLine> ReadVoiceSource(const fs::path& path) {
  std::map<std::string, VoiceLine> voices;
  std::ifstream in(path);
  std::string text;
  // number counts every line, blank and comment lines included, so it matches the file's own line
  // numbers.
  for (int number = 1; std::getline(in, text); ++number) {
    if (Trimmed(text).empty() || Trimmed(text)[0] == '#') continue;
    VoiceLine v;
    v.line = number;
    std::stringstream ss(text);
    for (std::string field; std::getline(ss, field, '|');) v.fields.push_back(Trimmed(field));
    // A repeated name replaces the earlier entry, and copies carries the count forward. After a
    // second line with the same name, copies is 2 and only the later line's fields remain.
    v.copies = voices.count(v.fields[0]) ? voices[v.fields[0]].copies + 1 : 1;
    voices[v.fields[0]] = v;
  }
  return voices;
}

}  // namespace

// ---------------------------------------------------------------- the name tables

namespace {

// The whole sound list, the fighters' names added (the game does so at start-up).
std::vector<std::string> AllSamples() {
  // The fighters' samples join the list only through BuildRosterTables, so it runs before reading.
  // The test further down shows that running it again does not grow the list.
  BuildRosterTables();
  std::vector<std::string> all;
  for (int i = 0; i < GameSampleCount(); ++i) all.emplace_back(GameSampleName(i));
  return all;
}
struct Track {
  std::string name;
  int loop;
};
std::vector<Track> AllTracks() {
  // Track names and their loop flags are read after the same rebuild.
  BuildRosterTables();
  std::vector<Track> all;
  for (int i = 0; i < GameTrackCount(); ++i) all.push_back({std::string(GameTrackName(i)), GameTrackLoop(i)});
  return all;
}

}  // namespace

TEST(SoundNames, EveryNameTheGameBuildsIsInTheSampleList) {
  // kSoundSamples is the fixed list. If its set is smaller than kSoundSampleCount, some entry
  // appears twice.
  const std::set<std::string> own(kSoundSamples, kSoundSamples + kSoundSampleCount);
  EXPECT_EQ(own.size(), kSoundSampleCount) << "a sample is listed twice";
  const std::vector<std::string> list = AllSamples();
  const std::set<std::string> all(list.begin(), list.end());
  EXPECT_EQ(all.size(), list.size()) << "the list holds a name twice";
  std::vector<const char*> built;
  // Id 0 contributes win and defeat samples, but fighter name samples start at id 1.
  for (int id = 0; id <= kRosterSize; ++id) {
    built.push_back(RosterEntryOf(id).winSample);
    built.push_back(RosterEntryOf(id).defeatSample);
    if (id >= 1) built.push_back(RosterEntryOf(id).nameSample);
  }
  // These ranges match the ones NumbersOutsideTheirRangeGiveNoName tests just past each end.
  for (int n = 1; n <= 8; ++n) built.push_back(ImpactSample(n));
  for (int n = 1; n <= 7; ++n) built.push_back(SwipeSample(n));
  for (int n = 1; n <= 5; ++n) built.push_back(RoundNumberSample(n));
  for (const char* name : built) {
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(all.count(name)) << name << " is played but missing from the sound list";
  }
}

TEST(SoundNames, NumbersOutsideTheirRangeGiveNoName) {
  BuildRosterTables();
  struct Case { const char* what; std::string_view name; };
  // The sample-number helpers may return null. text maps null to an empty view, so every case is
  // compared against "" in the same way.
  auto text = [](const char* name) { return name ? std::string_view(name) : std::string_view(); };
  const Case cases[] = {
      {"impact 0", text(ImpactSample(0))},   {"impact 9", text(ImpactSample(9))},
      {"impact -1", text(ImpactSample(-1))}, {"swipe 0", text(SwipeSample(0))},
      {"swipe 8", text(SwipeSample(8))},     {"round 0", text(RoundNumberSample(0))},
      {"round 6", text(RoundNumberSample(6))},
      {"sample -1", GameSampleName(-1)},     {"sample past the list", GameSampleName(GameSampleCount())},
      {"track -1", GameTrackName(-1)},       {"track past the list", GameTrackName(GameTrackCount())},
  };
  for (const Case& c : cases) { EXPECT_EQ(c.name, "") << c.what; }
}

TEST(SoundNames, TheListTakesANameOnceAndOnlyWhatFits) {
  BuildRosterTables();
  const int samples = GameSampleCount(), tracks = GameTrackCount();
  // An empty name, two ordinary sample names and an over-long one are all added. The counts
  // checked below must not change, so the list must take none of them.
  for (const char* name : {"", "smack1.wav", "devozire_win.wav", "a-name-longer-than-any-list-entry-can-hold.wav"})
    AddGameSample(name);
  AddGameTrack("stage1.mp3", 0);
  AddGameTrack("", 1);
  EXPECT_EQ(GameSampleCount(), samples);
  EXPECT_EQ(GameTrackCount(), tracks);
  // Rebuilding must also leave the counts as they were.
  BuildRosterTables();  // again, as a reset of the game does
  EXPECT_EQ(GameSampleCount(), samples);
  EXPECT_EQ(GameTrackCount(), tracks);
}

TEST(SoundNames, EachStagePlaysItsOwnLoopingTrack) {
  const std::vector<Track> list = AllTracks();
  std::map<std::string, int> loopOf;
  for (const Track& t : list) loopOf[t.name] = t.loop;
  EXPECT_EQ(loopOf.size(), list.size()) << "a track is listed twice";
  for (int stage = 1; stage <= kRosterSize; ++stage) {
    const char* music = RosterEntryOf(stage).stageMusic;
    ASSERT_NE(music, nullptr) << stage;
    // Stage N's music must be named stageN.mp3 and appear in the track list with loop flag 1.
    EXPECT_EQ(std::string(music), "stage" + std::to_string(stage) + ".mp3");
    ASSERT_TRUE(loopOf.count(music)) << music;
    EXPECT_EQ(loopOf[music], 1) << music;
  }
}

// ---------------------------------------------------------------- the checkers themselves

TEST(AudioContentCheck, WavCheckerFindsEachFault) {
  struct Case { const char* what; Bytes file; const char* expected; };
  // 400 samples give an 844-byte file. Cutting 100 bytes leaves the header still claiming 800 data
  // bytes from offset 44, which run past the end.
  const Bytes whole = MakeWav(1, 16, 22050, 1, Tone(0, 400, 8000));
  const Bytes truncated(whole.begin(), whole.end() - 100);
  std::vector<int16_t> clipped = Tone(0, 400, 20000);
  // One -32768 sample inside a tone that otherwise stays below 20000 in magnitude.
  clipped[50] = -32768;
  const Case cases[] = {
      {"good mono effect", MakeWav(1, 16, 22050, 1, Tone(0, 400, 8000)), ""},
      {"good at 44100", MakeWav(1, 16, 44100, 1, Tone(100, 400, 8000)), ""},
      {"stereo", MakeWav(2, 16, 22050, 1, Tone(0, 400, 8000)), "channels"},
      {"8-bit", MakeWav(1, 8, 22050, 1, Tone(0, 400, 8000)), "8-bit"},
      {"float", MakeWav(1, 16, 22050, 3, Tone(0, 400, 8000)), "not PCM"},
      {"odd rate", MakeWav(1, 16, 11025, 1, Tone(0, 400, 8000)), "sample rate"},
      {"empty", MakeWav(1, 16, 22050, 1, {}), "no samples"},
      {"clipped", MakeWav(1, 16, 22050, 1, clipped), "clipped"},
      {"late start", MakeWav(1, 16, 22050, 1, Tone(441, 400, 8000)), "starts late"},
      {"truncated", truncated, "past the end"},
      {"not riff", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a RIFF"},
  };
  for (const Case& c : cases) {
    const WavReport r = CheckWav(c.file);
    // An empty expected string means the file must pass. Otherwise the reported problem must
    // contain that fragment.
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(r.problem, "") << c.what;
    } else {
      EXPECT_NE(r.problem.find(c.expected), std::string::npos) << c.what << ": got '" << r.problem << "'";
    }
  }
}

TEST(AudioContentCheck, Mp3CheckerFollowsTheFrameChain) {
  const Bytes good = MakeMp3Frames(40);
  const Mp3Report ok = CheckMp3(good);
  EXPECT_EQ(ok.problem, "");
  EXPECT_EQ(ok.frames, 40u);
  EXPECT_EQ(ok.rate, 44100);
  EXPECT_NEAR(ok.seconds, 40 * 1152 / 44100.0, 1e-9);

  // Bytes 6 to 9 hold the tag size 20, and the 20 zero bytes of the tag follow.
  Bytes withId3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
  withId3.insert(withId3.end(), 20, 0);
  withId3.insert(withId3.end(), good.begin(), good.end());
  EXPECT_EQ(CheckMp3(withId3).problem, "");

  Bytes brokenSync = good;
  // Zeroes the first byte of the eighth frame, so the check reports lost sync at byte 2919.
  brokenSync[417 * 7] = 0x00;
  EXPECT_NE(CheckMp3(brokenSync).problem.find("lost frame sync"), std::string::npos);

  // The last frame ends 10 bytes short of its computed 417.
  const Bytes cut(good.begin(), good.end() - 10);
  EXPECT_NE(CheckMp3(cut).problem.find("cut short"), std::string::npos);

  Bytes layer2 = good;
  // This changes the header's two-bit layer field from 1 to 2.
  layer2[1] = 0xFD;  // layer II
  EXPECT_NE(CheckMp3(layer2).problem.find("invalid frame header"), std::string::npos);

  // A WAV begins with 'R', which is not a sync word, so it is rejected at byte 0.
  EXPECT_NE(CheckMp3(MakeWav(1, 16, 22050, 1, Tone(0, 400, 8000))).problem, "");
}

// ---------------------------------------------------------------- the shipped content

TEST(AudioContent, EverySampleIsAWellFormedMonoWav) {
  for (const std::string& name : AllSamples()) {
    const fs::path p = GameDir() / "data" / "sound" / name;
    if (!fs::exists(p)) {
      ADD_FAILURE() << "missing sample " << p;
      continue;
    }
    const WavReport r = CheckWav(ReadAll(p));
    EXPECT_EQ(r.problem, "") << name;
    // Effects are short: a long one would hold its channel through the next round.
    EXPECT_LT(static_cast<double>(r.frames) / std::max(r.rate, 1), 4.0) << name;
  }
}

TEST(AudioContent, EveryMusicTrackIsAnIntactMp3) {
  uintmax_t total = 0;
  for (const Track& t : AllTracks()) {
    const fs::path p = GameDir() / "data" / "music" / t.name;
    if (!fs::exists(p)) {
      ADD_FAILURE() << "missing track " << p;
      continue;
    }
    // Sizes are added before checking, so every existing track counts toward the 25 MiB limit.
    total += fs::file_size(p);
    const Mp3Report r = CheckMp3(ReadAll(p));
    EXPECT_EQ(r.problem, "") << t.name;
    EXPECT_EQ(r.rate, 44100) << t.name;
    // A looping track long enough not to nag; a one-shot one that is not a blip.
    if (t.loop == 1) {
      EXPECT_GE(r.seconds, 20.0) << t.name;
      EXPECT_LE(r.seconds, 120.0) << t.name;
    } else {
      EXPECT_GE(r.seconds, 3.0) << t.name;
    }
  }
  EXPECT_LT(total, 25u * 1024 * 1024) << "the music has grown past 25 MB";
}

// The spoken samples' source: every line is complete and names a sample the
// game plays, and every announcer sample the game builds from a table (round
// flow, fighter names) is one the listening check scores, each name with the
// pronunciation the check expects.
TEST(AudioContent, VoiceSourceCoversTheAnnouncerTheGamePlays) {
  const std::map<std::string, VoiceLine> voices = ReadVoiceSource(fs::path(KVO_SOURCE_DIR) / "assets/sound/voices.txt");
  ASSERT_FALSE(voices.empty());
  const std::vector<std::string> list = AllSamples();
  const std::set<std::string> samples(list.begin(), list.end());
  const std::set<std::string> styles = {"announcer", "laugh", "fighter"}, checks = {"word", "phrase", "name", "-"};
  for (const auto& [name, v] : voices) {
    SCOPED_TRACE("voices.txt:" + std::to_string(v.line) + " " + name);
    // ASSERT ends this entry's checks when the field count is wrong, because fields[7] is read
    // below.
    ASSERT_EQ(v.fields.size(), 8u);
    EXPECT_EQ(v.copies, 1) << "one sample made twice; the last line wins";
    EXPECT_TRUE(samples.count(name + ".wav")) << "the game never plays this sample";
    EXPECT_TRUE(styles.count(v.fields[1])) << v.fields[1];
    EXPECT_TRUE(checks.count(v.fields[2])) << v.fields[2];
    // rfind at position 0 tests whether the voice field starts with "flite:".
    if (v.fields[3].rfind("flite:", 0) == 0) {
      EXPECT_EQ(v.fields[4], "-") << "flite voices keep their own pitch";
    }
    EXPECT_FALSE(v.fields[7].empty()) << "says nothing";
  }

  std::ifstream dict(fs::path(KVO_SOURCE_DIR) / "tools/audio/names.dict");
  std::set<std::string> pronounced;
  // Only the first whitespace-separated word of each line is kept; rest takes the remainder. A
  // missing dictionary leaves the set empty, so every fighter name fails.
  for (std::string word, rest; dict >> word && std::getline(dict, rest);) pronounced.insert(word);

  auto checkOf = [&](const std::string& file) {
    // Dropping the last four characters (".wav") gives the key used in voices.txt.
    const std::string name = file.substr(0, file.size() - 4);
    return voices.count(name) ? voices.at(name).fields[2] : std::string("missing from voices.txt");
  };
  for (int id = 1; id <= kRosterSize; ++id) {
    const std::string file = RosterEntryOf(id).nameSample;
    EXPECT_EQ(checkOf(file), "name") << file;
    EXPECT_TRUE(pronounced.count(file.substr(0, file.size() - 4))) << file << " has no entry in names.dict";
  }
  std::vector<std::string> roundFlow = {"round.wav", "final.wav", "fight.wav", "wins.wav", "perfect.wav", "draw.wav"};
  for (int n = 1; n <= 5; ++n) roundFlow.push_back(RoundNumberSample(n));
  for (const std::string& file : roundFlow) { EXPECT_EQ(checkOf(file), "word") << file; }
}

// A file in the content tree that no code plays is almost always a misspelt
// name (the game would then play nothing).
TEST(AudioContent, ContentHoldsNoFileTheGameNeverPlays) {
  const fs::path content = fs::path(KVO_SOURCE_DIR) / "content" / "data";
  const std::vector<std::string> list = AllSamples();
  const std::set<std::string> samples(list.begin(), list.end());
  std::set<std::string> tracks;
  for (const Track& t : AllTracks()) tracks.insert(t.name);
  // Only file names are compared. A subdirectory would also be reported as stray, and a missing
  // folder makes directory_iterator throw.
  for (const auto& e : fs::directory_iterator(content / "sound"))
    EXPECT_TRUE(samples.count(e.path().filename().string())) << "stray sample " << e.path();
  for (const auto& e : fs::directory_iterator(content / "music"))
    EXPECT_TRUE(tracks.count(e.path().filename().string())) << "stray track " << e.path();
}

// Every sample and track loads through the real sound library, the way a
// window run plays them (on SDL's dummy audio device).
TEST(AudioContent, EveryFileLoadsThroughTheSoundLibrary) {
  std::unique_ptr<AudioBackend> audio = MakeSdlAudio();
  // The test expects the backend to report Playing on this device.
  ASSERT_EQ(audio->Open(), AudioOpenResult::Playing) << "the dummy audio device should open";
  for (const std::string& name : AllSamples()) {
    const std::string path = (GameDir() / "data" / "sound" / name).string();
    int32_t sample = audio->LoadSample(path);
    // A zero handle means the load failed; nothing is played or freed for it.
    EXPECT_NE(sample, 0) << path;
    if (sample != 0) {
      // Each sample is freed right after PlaySample, whose result is not checked.
      audio->PlaySample(sample);
      audio->FreeSample(sample);
    }
  }
  for (const Track& t : AllTracks()) {
    const std::string path = (GameDir() / "data" / "music" / t.name).string();
    int32_t music = audio->LoadMusic(path);
    EXPECT_NE(music, 0) << path;
    if (music != 0) {
      // The track's own loop flag is passed through, and PlayMusic must return true.
      EXPECT_TRUE(audio->PlayMusic(music, t.loop)) << path;
      audio->FreeMusic(music);
    }
  }
  // Close runs after every loaded sample and track has been freed.
  audio->Close();
}
