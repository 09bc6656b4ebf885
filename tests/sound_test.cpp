// Sound effects and music: the game's rules checked against a recording
// audio backend, the silent headless backend, and SDL2_mixer itself on
// SDL's dummy device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sound.h"
#include "engine/trace.h"
#include "game/gameflow.h"
#include "game/settings.h"
#include "platform/audio.h"
#include "tests/test_support.h"

namespace {

// What the recording backend was asked to do, and how it should answer.
struct AudioScript {
  // Version 2.6.2 passes the start-up check; the first test lowers it to 1.2.12 so InitSound
  // refuses before any device is opened.
  AudioLibraryVersion version{2, 6, 2};
  // Returned by every Open. Silent makes InitSound log one warning but still return true, and
  // effects keep loading and playing.
  AudioOpenResult openResult = AudioOpenResult::Playing;
  // Load answers handle 0 for these paths and adds nothing to loaded, while still recording the
  // load call.
  std::set<std::string> missing;     // paths that do not load
  // The load succeeds and gets a handle, but PlayMusic answers false, which the game logs as a
  // play error.
  std::set<std::string> unplayable;  // music that loads but does not play
  // Every backend call as text in call order; TakeCalls swaps it out, so each check sees only the
  // calls since the previous one.
  std::vector<std::string> calls;
  // Handles are erased when freed, so after CloseSound an empty map shows every sample and track
  // was let go, and its size counts what is still held.
  std::map<int32_t, std::string> loaded;  // live handles and their paths
  // Incremented before use, so the first handle is 1, no handle is ever reused, and 0 keeps
  // meaning a failed load.
  int32_t lastHandle = 0;
};

// The backend the Sound fixture installs: it answers from an AudioScript it only refers to, so the
// fixture's audio_ must outlive the installed backend.
class RecordingAudio : public AudioBackend {
 public:
  explicit RecordingAudio(AudioScript& script) : s_(script) {}
  AudioLibraryVersion LibraryVersion() override { return s_.version; }
  AudioOpenResult Open() override {
    s_.calls.push_back("open");
    return s_.openResult;
  }
  void Close() override { s_.calls.push_back("close"); }
  int32_t LoadSample(const std::string& path) override { return Load("loadSample", path); }
  void PlaySample(int32_t h) override { s_.calls.push_back("playSample " + Name(h)); }
  void FreeSample(int32_t h) override { Free("freeSample", h); }
  int32_t LoadMusic(const std::string& path) override { return Load("loadMusic", path); }
  // Recorded even for a failed load, where Name gives "#0"; true only for a live handle whose path
  // is not in unplayable.
  bool PlayMusic(int32_t h, bool loop) override {
    s_.calls.push_back("playMusic " + Name(h) + (loop ? " loop" : " once"));
    return s_.loaded.count(h) && !s_.unplayable.count(s_.loaded[h]);
  }
  void FreeMusic(int32_t h) override { Free("freeMusic", h); }
  void StopMusic() override { s_.calls.push_back("stopMusic"); }
  void SetMusicVolume(int percent) override { s_.calls.push_back("volume " + std::to_string(percent)); }

 private:
  // The call is recorded before the missing check, so a failed load still shows in the call list,
  // as the missing-effect test expects.
  int32_t Load(const char* what, const std::string& path) {
    s_.calls.push_back(std::string(what) + " " + path);
    if (s_.missing.count(path)) return 0;
    s_.loaded[++s_.lastHandle] = path;
    return s_.lastHandle;
  }
  // The call is recorded before erasing, so Name still finds the path; erasing an unknown handle
  // does nothing.
  void Free(const char* what, int32_t h) {
    s_.calls.push_back(std::string(what) + " " + Name(h));
    s_.loaded.erase(h);
  }
  // A live handle reads as its path; anything else as "#" and its number, so a failed music load
  // shows as "#0".
  std::string Name(int32_t h) {
    auto it = s_.loaded.find(h);
    return it == s_.loaded.end() ? "#" + std::to_string(h) : it->second;
  }
  AudioScript& s_;
};

class Sound : public ::testing::Test {
 protected:
  // AudioShutDown first drops whatever backend an earlier test left; the recording backend is
  // installed last, so its calls start with this test.
  void SetUp() override {
    AudioShutDown();
    OpenHeadless();
    ResetSoundState();
    AudioInstall(std::make_unique<RecordingAudio>(audio_));
  }
  // ResetSoundState runs while the recording backend is still installed, before AudioShutDown
  // removes it.
  void TearDown() override {
    ResetSoundState();
    AudioShutDown();
    CloseHeadless();
  }

  // The trace events recorded since the last call, as a JSON array.
  std::string TakeEvents() {
    std::string events = "[" + TraceEventsText() + "]";
    // Writing frame 1 after reading starts a new batch, which is how the next call returns only
    // newer events.
    TraceWriteFrame(1, 0);
    return events;
  }

  // The backend calls since the last call.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    // Swapping leaves audio_.calls empty for the next batch.
    calls.swap(audio_.calls);
    return calls;
  }

  AudioScript audio_;
};

using Calls = std::vector<std::string>;

// --- Start-up -------------------------------------------------------------

TEST_F(Sound, TooOldSoundLibraryStopsStartUpWithAMessage) {
  // 1.2.12 is below the 2.0 the message asks for, so start-up stops with a log line and a message
  // box.
  audio_.version = {1, 2, 12};
  EXPECT_FALSE(InitSound());
  EXPECT_EQ(TakeCalls(), Calls{}) << "no device is opened";
  std::string events = TakeEvents();
  EXPECT_NE(events.find("{\"log\":\"An incorrect version of SDL2_mixer was loaded.\"}"), std::string::npos) << events;
  EXPECT_NE(events.find("\"messageBox\":\"An incorrect version of SDL2_mixer was loaded (found 1.2.12, 2.0 or newer"),
            std::string::npos)
      << events;
}

TEST_F(Sound, StartUpOpensTheDevice) {
  struct Case {
    AudioLibraryVersion version;
    AudioOpenResult result;
    const char* events;
  } cases[] = {
      {{2, 0, 0}, AudioOpenResult::Playing, "[]"},
      {{2, 6, 2}, AudioOpenResult::Playing, "[]"},
      // No sound device: one warning, and the game plays on silently.
      {{2, 6, 2}, AudioOpenResult::Silent, "[{\"log\":\"Can't initialize output device\"}]"},
  };
  // The cases share one fixture, and each InitSound opens the device once more, so each case
  // expects exactly one "open".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    audio_.version = c.version;
    audio_.openResult = c.result;
    // Even with a Silent device start-up succeeds; only the log shows the missing device.
    EXPECT_TRUE(InitSound());
    EXPECT_EQ(TakeCalls(), Calls{"open"});
    EXPECT_EQ(TakeEvents(), c.events);
  }
}

TEST_F(Sound, EffectsStillLoadAndPlayOnASilentDevice) {
  audio_.openResult = AudioOpenResult::Silent;
  ASSERT_TRUE(InitSound());
  TakeCalls();
  TakeEvents();
  PlaySample("credit.wav");
  EXPECT_EQ(TakeCalls(), (Calls{"loadSample data/sound/credit.wav", "playSample data/sound/credit.wav"}));
  EXPECT_EQ(TakeEvents(), "[{\"sound\":\"credit.wav\"}]");
}

// --- Effects --------------------------------------------------------------

TEST_F(Sound, EachEffectIsLoadedOnceAndReused) {
  // The first play of a name loads it and later plays reuse the cached handle: four plays, two
  // loads.
  PlaySample("hit1.wav");
  PlaySample("hit2.wav");
  PlaySample("hit1.wav");
  PlaySample("hit1.wav");
  EXPECT_EQ(TakeCalls(), (Calls{"loadSample data/sound/hit1.wav", "playSample data/sound/hit1.wav",
                                "loadSample data/sound/hit2.wav", "playSample data/sound/hit2.wav",
                                "playSample data/sound/hit1.wav", "playSample data/sound/hit1.wav"}));
  EXPECT_EQ(TakeEvents(), "[{\"sound\":\"hit1.wav\"},{\"sound\":\"hit2.wav\"},{\"sound\":\"hit1.wav\"},"
                          "{\"sound\":\"hit1.wav\"}]");
}

TEST_F(Sound, MissingEffectIsLoggedAtEveryPlayAndTheGameGoesOn) {
  // Played twice but looked for once: the failed name is remembered, while the log line repeats at
  // every play.
  audio_.missing = {"data/sound/nothere.wav"};
  PlaySample("nothere.wav");
  PlaySample("nothere.wav");
  PlaySample("credit.wav");
  EXPECT_EQ(TakeCalls(), (Calls{"loadSample data/sound/nothere.wav", "loadSample data/sound/credit.wav",
                                "playSample data/sound/credit.wav"}))
      << "a missing file is looked for once";
  EXPECT_EQ(TakeEvents(), "[{\"sound\":\"nothere.wav\"},{\"log\":\"Can't load file (note samples must be mono)\"},"
                          "{\"sound\":\"nothere.wav\"},{\"log\":\"Can't load file (note samples must be mono)\"},"
                          "{\"sound\":\"credit.wav\"}]");
}

// a.wav was played twice yet is freed once; samples go first, then the held track, then the device
// closes and musicStream returns to 0.
TEST_F(Sound, LoadedEffectsAndMusicAreFreedAtExit) {
  PlaySample("a.wav");
  PlaySample("b.wav");
  PlaySample("a.wav");
  PlayMusic("title.mp3", 1);
  TakeCalls();
  CloseSound();
  Calls calls = TakeCalls();
  EXPECT_EQ(calls, (Calls{"freeSample data/sound/a.wav", "freeSample data/sound/b.wav",
                          "freeMusic data/music/title.mp3", "close"}));
  EXPECT_TRUE(audio_.loaded.empty());
  EXPECT_EQ(sound.musicStream, 0);
}

// 300 names against a cache of at most 256 handles held; fx299, just played, is still cached, so
// replaying it only plays.
TEST_F(Sound, ManyDifferentEffectsReplaceOldOnesWhenTheCacheIsFull) {
  // Far more names than the game has: the oldest are let go, nothing leaks.
  for (int i = 0; i < 300; ++i) PlaySample("fx" + std::to_string(i) + ".wav");
  EXPECT_LE(audio_.loaded.size(), 256u);
  TakeCalls();
  PlaySample("fx299.wav");
  EXPECT_EQ(TakeCalls(), Calls{"playSample data/sound/fx299.wav"});
  std::string longName(100, 'x');
  PlaySample(longName + "1.wav");
  PlaySample(longName + "2.wav");
  CloseSound();
  EXPECT_TRUE(audio_.loaded.empty());
}

// --- Music ----------------------------------------------------------------

TEST_F(Sound, WhenMusicMayPlay) {
  // Music off never plays; a credited game (demoMode 0) plays whatever demoMusic says; in demo
  // mode demoMusic decides.
  struct Case {
    int16_t musicOn;
    int16_t demoMode;
    int16_t demoMusic;
    bool plays;
  } cases[] = {
      {1, 0, 1, true},  {1, 0, 0, true},   // a credited game ignores the demo setting
      {1, 1, 1, true},  {1, 1, 0, false},  // attract and demo fights follow it
      {0, 0, 1, false}, {0, 1, 1, false},  // music off: never
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "musicOn " << c.musicOn << " demoMode " << c.demoMode << " demoMusic "
                                    << c.demoMusic);
    // Each case starts from a reset state with calls and events drained, so one case's track
    // cannot show in the next.
    ResetSoundState();
    TakeCalls();
    TakeEvents();
    kvo.musicOn = c.musicOn;
    fyr.demoMusic = c.demoMusic;
    SetDemoMode(c.demoMode);
    PlayMusic("playerselect.mp3", 1);
    if (c.plays) {
      EXPECT_EQ(TakeEvents(), "[{\"music\":\"playerselect.mp3\",\"loop\":1}]");
      EXPECT_NE(sound.musicStream, 0);
      EXPECT_EQ(sound.musicLoop, 1);
    } else {
      EXPECT_EQ(TakeCalls(), Calls{});
      EXPECT_EQ(TakeEvents(), "[]");
      EXPECT_EQ(sound.musicStream, 0);
      EXPECT_EQ(sound.musicLoop, 0);
    }
  }
}

TEST_F(Sound, MusicVolumeIsSetBeforeEachTrackStarts) {
  struct Case {
    int16_t musicVolume;
    const char* call;
  } cases[] = {{0, "volume 0"}, {80, "volume 80"}, {100, "volume 100"}, {150, "volume 100"}, {-5, "volume 0"}};
  // A credited game, so the demo setting cannot hold the track back.
  game.demoMode = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    kvo.musicVolume = c.musicVolume;
    TakeCalls();
    PlayMusic("vs.mp3", 0);
    Calls calls = TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    // The volume call comes just before playMusic, so every track starts at the current setting.
    EXPECT_EQ(calls[calls.size() - 2], c.call);
    EXPECT_EQ(calls.back(), "playMusic data/music/vs.mp3 once");
  }
}

// Each new track frees the held one before loading its own; the same track is freed and loaded
// again rather than reused.
TEST_F(Sound, ANewTrackReplacesThePlayingOneFromItsBeginning) {
  kvo.musicVolume = 50;
  PlayMusic("title.mp3", 1);
  PlayMusic("vs.mp3", 0);
  PlayMusic("vs.mp3", 1);  // the same track again starts over
  EXPECT_EQ(TakeCalls(), (Calls{"loadMusic data/music/title.mp3", "volume 50", "playMusic data/music/title.mp3 loop",
                                "freeMusic data/music/title.mp3", "loadMusic data/music/vs.mp3", "volume 50",
                                "playMusic data/music/vs.mp3 once", "freeMusic data/music/vs.mp3",
                                "loadMusic data/music/vs.mp3", "volume 50", "playMusic data/music/vs.mp3 loop"}));
  EXPECT_EQ(audio_.loaded.size(), 1u) << "only the playing track is held";
  EXPECT_EQ(sound.musicLoop, 1);
  EXPECT_EQ(TakeEvents(), "[{\"music\":\"title.mp3\",\"loop\":1},{\"music\":\"vs.mp3\",\"loop\":0},"
                          "{\"music\":\"vs.mp3\",\"loop\":1}]");
}

// Only 1 loops: 2 plays once, though musicLoop keeps the 2 it was given.
TEST_F(Sound, LoopArgument) {
  struct Case {
    int loop;
    const char* play;
  } cases[] = {{1, "playMusic data/music/end.mp3 loop"}, {0, "playMusic data/music/end.mp3 once"},
               {2, "playMusic data/music/end.mp3 once"}};
  for (const auto& c : cases) {
    TakeCalls();
    PlayMusic("end.mp3", c.loop);
    EXPECT_EQ(TakeCalls().back(), c.play);
    EXPECT_EQ(sound.musicLoop, c.loop);
  }
}

// The failed load leaves stream 0, yet PlayMusic is still called with it, giving both a load and a
// play error; title.mp3 was freed first.
TEST_F(Sound, MissingTrackIsLoggedAndTheNextOnePlays) {
  audio_.missing = {"data/music/stage9.mp3"};
  PlayMusic("title.mp3", 1);
  PlayMusic("stage9.mp3", 1);
  EXPECT_EQ(sound.musicStream, 0);
  // With stream 0 there is no backend call, only the stopMusic trace event; end.mp3 then loads
  // with nothing to free.
  StopMusic();  // nothing to stop
  PlayMusic("end.mp3", 0);
  EXPECT_NE(sound.musicStream, 0);
  EXPECT_EQ(TakeCalls(), (Calls{"loadMusic data/music/title.mp3", "volume 0", "playMusic data/music/title.mp3 loop",
                                "freeMusic data/music/title.mp3", "loadMusic data/music/stage9.mp3", "volume 0",
                                "playMusic #0 loop", "loadMusic data/music/end.mp3", "volume 0",
                                "playMusic data/music/end.mp3 once"}));
  EXPECT_EQ(TakeEvents(), "[{\"music\":\"title.mp3\",\"loop\":1},{\"music\":\"stage9.mp3\",\"loop\":1},"
                          "{\"log\":\"Music load error: data/music/stage9.mp3\"},"
                          "{\"log\":\"Music play error: data/music/stage9.mp3\"},{\"stopMusic\":1},"
                          "{\"music\":\"end.mp3\",\"loop\":0}]");
}

// A track that loads but cannot play logs only the play error, no load error.
TEST_F(Sound, TrackThatLoadsButWillNotPlayIsLogged) {
  audio_.unplayable = {"data/music/broken.mp3"};
  PlayMusic("broken.mp3", 1);
  EXPECT_EQ(TakeEvents(),
            "[{\"music\":\"broken.mp3\",\"loop\":1},{\"log\":\"Music play error: data/music/broken.mp3\"}]");
}

// Stopping makes a single stopMusic call and keeps the handle, so no freeMusic follows.
TEST_F(Sound, StopMusicStopsButKeepsTheTrack) {
  PlayMusic("title.mp3", 1);
  int32_t stream = sound.musicStream;
  TakeCalls();
  StopMusic();
  EXPECT_EQ(TakeCalls(), Calls{"stopMusic"});
  EXPECT_EQ(sound.musicStream, stream);
}

// --- The silent backend of headless runs ------------------------------------

// A small mono 8-bit WAV: a tenth of a second of a square wave.
std::string MonoWav() {
  // 800 samples at 8000 Hz make a tenth of a second.
  const int rate = 8000, count = 800;
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data;
  // The level flips every 20 samples, a period of 40 samples: 8000 / 40 = 200 Hz.
  for (int i = 0; i < count; ++i) data += static_cast<char>((i / 20) % 2 ? 0xC0 : 0x40);
  // 36 + count is the RIFF size after its own field (4 + 8 + 16 + 8 header bytes plus the data);
  // PCM format 1, one channel, byte rate equal to the sample rate since each sample is one byte,
  // block align 1, 8 bits.
  return "RIFF" + u32(36 + count) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate) + u16(1) +
         u16(8) + "data" + u32(count) + data;
}

// Loading the same file twice gives two distinct handles; a missing or empty file gives 0, and
// freed music no longer plays.
TEST(SilentAudio, ChecksTheFilesAndPlaysNothing) {
  TempDir dir;
  dir.Write("hit.wav", MonoWav());
  dir.Write("empty.wav", "");
  std::string wav = "hit.wav", empty = "empty.wav";
  auto audio = MakeSilentAudio();
  EXPECT_GE(audio->LibraryVersion().major, 2);
  EXPECT_EQ(audio->Open(), AudioOpenResult::Playing);
  int32_t a = audio->LoadSample(wav);
  int32_t b = audio->LoadSample(wav);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, a);
  EXPECT_EQ(audio->LoadSample("none.wav"), 0);
  EXPECT_EQ(audio->LoadSample(empty), 0);
  int32_t m = audio->LoadMusic(wav);
  EXPECT_TRUE(audio->PlayMusic(m, true));
  audio->FreeMusic(m);
  EXPECT_FALSE(audio->PlayMusic(m, true));
  EXPECT_FALSE(audio->PlayMusic(0, false));
  audio->Close();
}

// Only the files written here exist, so every other name must produce exactly one load or play
// error in the trace.
TEST(SilentAudio, HeadlessGameLogsExactlyTheMissingFiles) {
  AudioShutDown();
  TempDir dir;
  dir.Write("data/sound/credit.wav", MonoWav());
  dir.Write("data/music/title.mp3", "ID3 stands in for a track");
  OpenHeadless();
  ResetSoundState();
  game.demoMode = 0;
  ASSERT_TRUE(InitSound());  // headless: the silent backend, no device
  PlaySample("credit.wav");
  PlaySample("missing.wav");
  PlayMusic("title.mp3", 1);
  EXPECT_NE(sound.musicStream, 0);
  PlayMusic("missing.mp3", 0);
  // A failed track load drops the previous stream to 0 rather than keeping title.mp3.
  EXPECT_EQ(sound.musicStream, 0);
  EXPECT_EQ("[" + TraceEventsText() + "]",
            "[{\"sound\":\"credit.wav\"},{\"sound\":\"missing.wav\"},"
            "{\"log\":\"Can't load file (note samples must be mono)\"},{\"music\":\"title.mp3\",\"loop\":1},"
            "{\"music\":\"missing.mp3\",\"loop\":0},{\"log\":\"Music load error: data/music/missing.mp3\"},"
            "{\"log\":\"Music play error: data/music/missing.mp3\"}]");
  CloseSound();
  CloseHeadless();
}

// --- SDL2_mixer on SDL's dummy device ---------------------------------------

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  // The previous value, if any, is saved before overwriting so the destructor can restore it.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* before = std::getenv(name);
    had_ = before != nullptr;
    if (had_) saved_ = before;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset before is removed again rather than left empty.
    if (had_) setenv(name_, saved_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  bool had_ = false;
  std::string saved_;
};

TEST(SdlAudio, PlaysEffectsAndMusicOnTheDummyDevice) {
  // The dummy driver opens a device that plays without hardware, so Open answers Playing.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  dir.Write("hit.wav", MonoWav());
  dir.Write("junk.wav", "this is not a sound file at all");
  std::string wav = "hit.wav", junk = "junk.wav";
  auto audio = MakeSdlAudio();
  ASSERT_GE(audio->LibraryVersion().major, 2);
  EXPECT_EQ(audio->Open(), AudioOpenResult::Playing);  // SDL_AUDIODRIVER=dummy in the tests
  int32_t hit = audio->LoadSample(wav);
  ASSERT_NE(hit, 0);
  EXPECT_EQ(audio->LoadSample(junk), 0);
  EXPECT_EQ(audio->LoadSample("none.wav"), 0);
  // More effects at once than there are channels: the extra ones are dropped.
  for (int i = 0; i < kAudioEffectChannels + 8; ++i) audio->PlaySample(hit);
  // A zero handle and one never loaded are played without effect.
  audio->PlaySample(0);
  audio->PlaySample(12345);
  EXPECT_EQ(audio->LoadMusic("none.mp3"), 0);
  EXPECT_FALSE(audio->PlayMusic(0, true));
  int32_t music = audio->LoadMusic(wav);
  ASSERT_NE(music, 0);
  audio->SetMusicVolume(80);
  EXPECT_TRUE(audio->PlayMusic(music, true));
  audio->StopMusic();
  audio->FreeMusic(music);
  audio->FreeSample(hit);
  audio->Close();
  audio->Close();  // twice is harmless
}

TEST(SdlAudio, NoUsableDeviceFallsBackToSilence) {
  // A driver that does not exist stands for a machine without a sound card.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  TempDir dir;
  dir.Write("hit.wav", MonoWav());
  std::string wav = "hit.wav";
  auto audio = MakeSdlAudio();
  EXPECT_EQ(audio->Open(), AudioOpenResult::Silent);
  int32_t hit = audio->LoadSample(wav);
  EXPECT_NE(hit, 0);
  audio->PlaySample(hit);
  EXPECT_EQ(audio->LoadSample("none.wav"), 0);
  audio->Close();
  // The next device opened tries the real driver again.
  EXPECT_EQ(audio->Open(), AudioOpenResult::Silent);
  audio->Close();
}

} // namespace
