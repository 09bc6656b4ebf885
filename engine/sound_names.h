#pragma once
// Every sound sample and music track the game can play, in one place.
// Game code takes its file names from here (the plain names in the tables,
// the numbered ones from the functions below), and the content test checks
// that each file exists under data/sound/ or data/music/ and is well-formed.
// Nothing here allocates: all names are string literals.

#include <cstddef>

#include "engine/roster_size.h"

// ---------------------------------------------------------------- samples (data/sound/)

// Every sample file the game plays, by any route.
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
    // fighter names said by the announcer
    "devozire.wav", "dazidi.wav", "jabber.wav", "skato.wav", "hyker.wav", "beaker.wav", "mako.wav",
    "shadow.wav", "gen.wav", "snakey.wav", "python.wav", "sanopek.wav",
    // victory shouts (the fighters without one of their own use a swing sound)
    "devozire_win.wav", "dazidi_win.wav", "jabber_win.wav", "shadow_win.wav", "gen_win.wav", "snakey_win.wav",
    "python_win.wav", "sanopek_win.wav",
    // defeat cries
    "devozire_die.wav", "dazidi_die.wav", "jabber_die.wav", "skato_die.wav", "hyker_die.wav", "beaker_die.wav",
    "mako_die.wav", "shadow_die.wav", "gen_die.wav", "snakey_die.wav", "python_die.wav", "sanopek_die.wav",
    // special moves
    "cobrastrike.wav", "vultiriagrunt.wav", "khorgigrunt.wav", "sbdamage.wav", "jabbergensha.wav",
    "jabbergrunt.wav", "sha.wav", "flame.wav", "skatoflip.wav", "backdrop.wav", "makosuplex.wav",
    "snake1.wav", "snake2.wav", "snake3.wav", "snake4.wav", "snake5.wav", "sanopek_horns.wav",
    "sanopek_downward.wav", "knifewall.wav",
};
inline constexpr std::size_t kSoundSampleCount = sizeof(kSoundSamples) / sizeof(kSoundSamples[0]);

// Announcer sample of a fighter, by roster number 1..kRosterSize; nullptr for any other number.
inline constexpr const char* kFighterNameSamples[kRosterSize + 1] = {
    nullptr, "devozire.wav", "dazidi.wav", "jabber.wav", "skato.wav", "hyker.wav", "beaker.wav",
    "mako.wav", "shadow.wav", "gen.wav", "snakey.wav", "python.wav", "sanopek.wav"};

// Victory sample by roster number 0..kRosterSize (0 is the placeholder entry).
inline constexpr const char* kWinSamples[kRosterSize + 1] = {
    "tovlaugh.wav", "devozire_win.wav", "dazidi_win.wav", "jabber_win.wav", "swipe3.wav", "swipe4.wav",
    "swipe2.wav", "swipe3.wav", "shadow_win.wav", "gen_win.wav", "snakey_win.wav", "python_win.wav",
    "sanopek_win.wav"};

// Defeat sample by roster number 0..kRosterSize.
inline constexpr const char* kDefeatSamples[kRosterSize + 1] = {
    "perfect.wav", "devozire_die.wav", "dazidi_die.wav", "jabber_die.wav", "skato_die.wav", "hyker_die.wav",
    "beaker_die.wav", "mako_die.wav", "shadow_die.wav", "gen_die.wav", "snakey_die.wav", "python_die.wav",
    "sanopek_die.wav"};

inline constexpr const char* FighterNameSample(int rosterNumber) {
  return InRosterRange(rosterNumber) ? kFighterNameSamples[rosterNumber] : nullptr;
}
inline constexpr const char* WinSample(int rosterNumber) {
  return rosterNumber >= 0 && rosterNumber <= kRosterSize ? kWinSamples[rosterNumber] : nullptr;
}
inline constexpr const char* DefeatSample(int rosterNumber) {
  return rosterNumber >= 0 && rosterNumber <= kRosterSize ? kDefeatSamples[rosterNumber] : nullptr;
}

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

inline constexpr MusicTrackName kMusicTracks[] = {
    {"playerselect.mp3", 1}, {"vs.mp3", 0},       {"stage1.mp3", 1},  {"stage2.mp3", 1},
    {"stage3.mp3", 1},       {"stage4.mp3", 1},   {"stage5.mp3", 1},  {"stage6.mp3", 1},
    {"stage7.mp3", 1},       {"stage8.mp3", 1},   {"stage9.mp3", 1},  {"stage10.mp3", 1},
    {"stage11.mp3", 1},      {"stage12.mp3", 1},  {"end.mp3", 0},
};
inline constexpr std::size_t kMusicTrackCount = sizeof(kMusicTracks) / sizeof(kMusicTracks[0]);

// Each fighter has its stage, numbered as the fighter: one track per stage
// between the select and versus tracks and the ending's.
static_assert(kMusicTrackCount == 3 + kRosterSize);

// Stage music by stage number 1..kRosterSize ("stage" + number + ".mp3"); nullptr otherwise.
inline constexpr const char* StageMusic(int stageNumber) {
  return InRosterRange(stageNumber) ? kMusicTracks[1 + stageNumber].name : nullptr;
}
