#pragma once
// The screens the game-state dispatcher runs. Each pair lives in its own file.

// Attract sequence (title build-up, title, demo fight, high-score page).
void UpdateAttract();
void DrawAttract();
// Spends a credit and opens fighter select for side 1 or 2.
void StartFromAttract(int side);

// Fighter select and the versus screen.
void UpdateSelect();
void DrawSelect();
void UpdateVersus();
void DrawVersus();
// The ladder: the next computer opponent and its stage, or the ending.
void ChooseNextOpponent();
// Both large figures of the versus screen back to their starting places.
void ResetVersusSlides();

// The fight (game state 1).
void UpdateFight();
void DrawFightScene();

// Continue / game-over screen and joining a running game.
void UpdateGameOverState();
void DrawContinueScreen();
// A side spends a credit to join the running game (nothing without a credit).
void JoinGame(int side);
// The continue countdown, name entry and game over of each side that has one.
void UpdateContinueAndEntry();

// The ending story.
void UpdateEnding();
void DrawEnding();
// A beaten ladder: the ending story of the winning fighter.
void StartEnding();
