#pragma once
// A match is a series of rounds between side 1 and side 2 on one stage: the
// announcer before and after the fighting, how a round is decided and what
// follows the end of a match.

// Stage width: wallRight of a stage (wallLeft is always 30).
int StageWallRight(int stageNumber);

// A new match on stageNumber: no rounds won, the stage's walls, round 1.
void StartMatch();
// Both fighters back to their round-start values, the announcer from the top.
void StartRound();
// The announcer and the end of a round, every frame the round is not in play.
void UpdateRoundFlow();
// The banner texts of the announcer phases.
void DrawRoundBanner();
// The announcer says a fighter's name (roster number 1..kRosterSize).
void SayFighterName(int rosterNumber);
