#pragma once
// Sound effects and music. Effects are played by file name from
// "data/sound/", music tracks from "data/music/"; one track plays at a time.
#include <cstdint>
#include <string>
#include <string_view>

struct SoundState {
  int32_t musicStream = 0;  // handle of the current music track, 0 = none
  int16_t musicLoop = 0;    // the loop argument of the last PlayMusic
  int16_t musicQuiet = 0;   // 1: PlayMusic does nothing (the game sets it, e.g. a quiet attract sequence)
};

extern SoundState sound;

// Start-up of the sound output. False (after telling the player) when the
// sound library is too old to use, which ends the program. A machine without
// a sound device plays silently: that is logged once and the game goes on.
bool InitSound();
// Plays "data/sound/" + fileName once. Several effects may sound together.
// Each file is loaded on its first play and kept until exit.
void PlaySample(std::string_view fileName);
// An effect that sounds: what it takes to cut it short (channel -1: nothing
// to stop).
struct SampleVoice {
  int32_t sample = 0;
  int32_t channel = -1;
};
// The same carried out at once (the frame's event list plays them so; see
// engine/events.h).
SampleVoice PlaySampleNow(std::string_view fileName);
// Stops an effect PlaySampleNow started, if it still sounds.
void StopSampleVoice(SampleVoice voice);
void PlayMusicNow(std::string_view fileName, int loop);
void StopMusicNow();
// Starts "data/music/" + fileName from its beginning, replacing the track
// that plays; loop 1 repeats it endlessly. Nothing happens with music off,
// nor while the game keeps the music quiet (sound.musicQuiet).
void PlayMusic(const std::string& fileName, int loop);
// The music volume and switch of kvo as they are now, for the music playing
// (the service menu changes them while it plays).
void ApplyMusicSettings();
// Stops the current track.
void StopMusic();
// Frees every loaded effect and the music and closes the sound output (at
// exit; InitSound arranges for it).
void CloseSound();
// Loads every effect of the game's sample list (engine/sound_names.h) not
// loaded yet, so that no file is read in the middle of a fight (a missing
// one is logged on its first play). The game calls it again after adding
// its fighters' samples.
void PreloadSamples();
// Forgets every loaded effect and the music state (tests use it).
void ResetSoundState();
