#pragma once
// Every sound sample and music track the game can play, in one list: the
// engine's own names here (the plain names in the tables, the numbered ones
// from the functions below), followed by those the game adds at start-up
// (each fighter's samples and its stage's music, from its roster entry).
// The engine loads every sample of the list before the first frame, the
// sound test of the service menu offers them all, and the content test
// checks that each file exists under data/sound/ or data/music/ and is
// well-formed.

#include <cstddef>
#include <string_view>

// ---------------------------------------------------------------- samples (data/sound/)

// The engine's own samples: every sample file the game plays that is not one
// fighter's.
inline constexpr const char* kSoundSamples[] = {
    // hits: impact sounds 1..7 of a strike, 8 a fall; a blocked strike
    "smack1.wav", "smack2.wav", "smack3.wav", "smack4.wav", "smack5.wav", "smack6.wav", "smack7.wav",
    "fall.wav", "block.wav",
    // swings, lightest to heaviest
    "swipe1.wav", "swipe2.wav", "swipe3.wav", "swipe4.wav", "swipe5.wav", "swipe6.wav", "swipe7.wav",
    // coins and menus
    "credit.wav", "start.wav", "select.wav", "choose.wav",
    // the announcer: round numbers and the round flow
    "1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "round.wav", "final.wav", "fight.wav", "wins.wav",
    "perfect.wav", "draw.wav", "holyshitdraw.wav",
    // combo, chain and hold-break exclamations
    "fuck.wav", "holyfuck.wav", "howdidhedothat.wav", "insanecombo.wav", "ridiclious.wav", "whatacunt.wav",
    "tovlaugh.wav", "insane.wav",
    // special moves
    "cobrastrike.wav", "vultiriagrunt.wav", "khorgigrunt.wav", "sbdamage.wav", "jabbergensha.wav",
    "jabbergrunt.wav", "sha.wav", "flame.wav", "skatoflip.wav", "backdrop.wav", "makosuplex.wav",
    "snake1.wav", "snake2.wav", "snake3.wav", "snake4.wav", "snake5.wav", "sanopek_horns.wav",
    "sanopek_downward.wav", "knifewall.wav",
};
inline constexpr std::size_t kSoundSampleCount = sizeof(kSoundSamples) / sizeof(kSoundSamples[0]);

// Impact sound of a strike: 1..7 "smack1.wav".."smack7.wav", 8 "fall.wav", anything else nothing.
inline constexpr const char* ImpactSample(int impactSound) {
  constexpr const char* names[9] = {nullptr, "smack1.wav", "smack2.wav", "smack3.wav", "smack4.wav",
                                    "smack5.wav", "smack6.wav", "smack7.wav", "fall.wav"};
  return impactSound >= 1 && impactSound <= 8 ? names[impactSound] : nullptr;
}

// Swing sound 1..7 ("swipe1.wav".."swipe7.wav"); nullptr otherwise.
inline constexpr const char* SwipeSample(int n) {
  constexpr const char* names[8] = {nullptr, "swipe1.wav", "swipe2.wav", "swipe3.wav", "swipe4.wav",
                                    "swipe5.wav", "swipe6.wav", "swipe7.wav"};
  return n >= 1 && n <= 7 ? names[n] : nullptr;
}

// The announcer's round number: rounds 1..5 have their own sample ("1.wav".."5.wav"); nullptr otherwise.
inline constexpr const char* RoundNumberSample(int roundNumber) {
  constexpr const char* names[6] = {nullptr, "1.wav", "2.wav", "3.wav", "4.wav", "5.wav"};
  return roundNumber >= 1 && roundNumber <= 5 ? names[roundNumber] : nullptr;
}

// ---------------------------------------------------------------- music (data/music/)

struct MusicTrackName {
  const char* name;
  int loop;  // the loop argument the game passes to PlayMusic
};

// The engine's own tracks (each stage's comes from its fighter's roster entry).
inline constexpr MusicTrackName kMusicTracks[] = {
    {"playerselect.mp3", 1},
    {"vs.mp3", 0},
    {"end.mp3", 0},
};
inline constexpr std::size_t kMusicTrackCount = sizeof(kMusicTracks) / sizeof(kMusicTracks[0]);

// ---------------------------------------------------------------- the whole list

// Adds a sample or a track (with its loop argument) to the list; a name
// already listed, an empty one or one past the list's room is not added.
// The game adds its fighters' names once at start-up.
void AddGameSample(std::string_view name);
void AddGameTrack(std::string_view name, int loop);

// The list, the engine's own names first: entries 0..count-1; any other
// index gives an empty name (and loop 0).
int GameSampleCount();
std::string_view GameSampleName(int index);
int GameTrackCount();
std::string_view GameTrackName(int index);
int GameTrackLoop(int index);
