#pragma once
// What the fight asks of the layers above it. The fight runs the fighters'
// move sets and the computer opponent (fighters/) and reports to the arcade
// game around it (game/) what happened: a round decided, a hit that counts
// for the statistics, a frame of fighting done. The game fills the hooks in
// at start-up (InstallGameHooks); an empty hook does nothing (and a round
// without the game is never in play).
struct FightHooks {
  // fighters/
  void (*runMoveSet)();           // the move set of fighter currentPlayer, one step
  void (*runComputerOpponent)();  // the computer's command words for fighter currentPlayer
  // game/
  bool (*roundInPlay)();          // the fighters have their controls
  void (*roundDecided)();         // a knock-out or the round timer set fight.roundWinner
  int (*roundsWon)(int side);     // rounds the side has won in this match
  void (*developerKeys)();        // at the start of a fight frame
  void (*developerControls)();    // after fighter currentPlayer's command words are read
  void (*fightFrameDone)();       // the game's part of a fight frame, after the fight's
  // The statistics of computer-controlled fighters (roster numbers).
  void (*countDuelTime)(int fighter, int opponent, double seconds);
  void (*countDuelTouch)(int attacker, int defender, bool attackerComputer);
  void (*countDuelDamage)(int attacker, int defender, bool attackerComputer, bool defenderComputer,
                          double damage);
};

extern FightHooks fightHooks;
