#pragma once
// What the fight asks of the layers above it. The fight runs the fighters'
// move sets and the computer opponent (fighters/) and reports to the arcade
// game around it (game/) what happened: a round decided, a hit that counts
// for the statistics, a frame of fighting done. The game fills the hooks in
// at start-up (InstallGameHooks); a hook not filled in does nothing (and a
// round without the game is never in play, no side has won a round).
inline void NoFightHook() {}
inline bool NoRoundInPlay() { return false; }
inline int NoRoundsWon(int) { return 0; }
inline void NoDuelTime(int, int, double) {}
inline void NoDuelTouch(int, int, bool) {}
inline void NoDuelDamage(int, int, bool, bool, double) {}

struct FightHooks {
  // fighters/
  void (*runMoveSet)() = NoFightHook;           // the move set of fighter currentPlayer, one step
  void (*runComputerOpponent)() = NoFightHook;  // the computer's command words for fighter currentPlayer
  // game/
  bool (*roundInPlay)() = NoRoundInPlay;        // the fighters have their controls
  void (*roundDecided)() = NoFightHook;         // a knock-out or the round timer set fight.roundWinner
  int (*roundsWon)(int side) = NoRoundsWon;     // rounds the side has won in this match
  void (*developerKeys)() = NoFightHook;        // at the start of a fight frame
  void (*developerControls)() = NoFightHook;    // after fighter currentPlayer's command words are read
  void (*fightFrameDone)() = NoFightHook;       // the game's part of a fight frame, after the fight's
  // The statistics of computer-controlled fighters (roster numbers).
  void (*countDuelTime)(int fighter, int opponent, double seconds) = NoDuelTime;
  void (*countDuelTouch)(int attacker, int defender, bool attackerComputer) = NoDuelTouch;
  void (*countDuelDamage)(int attacker, int defender, bool attackerComputer, bool defenderComputer,
                          double damage) = NoDuelDamage;
};

extern FightHooks fightHooks;
