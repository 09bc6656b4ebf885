#pragma once
// The screens the game-state dispatcher runs. Each pair lives in its own file.
#include <cstdint>
#include <string_view>

// Attract sequence (title build-up, title, demo fight, high-score page).
void UpdateAttract();
void DrawAttract();
// Spends a credit and opens fighter select for side 1 or 2.
void StartFromAttract(int side);
// The blinking start prompt on a row of the 64 x 32 text grid.
void DrawStartPrompt(double row);
// The hidden codes typed on side 1's stick and buttons: the developer mode,
// and (in it) the palette channel swaps.
void CheckDebugCode();
void CheckPaletteCodes();

// Fighter select and the versus screen.
void UpdateSelect();
void DrawSelect();
void UpdateVersus();
void DrawVersus();
// The ladder: the next computer opponent and its stage, or the ending.
void ChooseNextOpponent();
// After a cursor move: a side's colouring, so that two sides on one fighter
// never wear the same colours.
void MatchColourSet(int side);
// Both large figures of the versus screen back to their starting places.
void ResetVersusSlides();
// True when the fighter (1..kRosterSize) can be played: its move set exists.
bool Playable(int characterId);
// The portrait pose of a fighter in a colouring (1 or 2); pose 4 for a
// number outside the roster.
int PortraitPose(int characterId, int colourSet);
// A fighter's text and outline colours in a colouring (roster tables).
int16_t FighterTextColour(int characterId, int colourSet);
int16_t FighterOutlineColour(int characterId, int colourSet);
// "1 CREDIT" / "N CREDITS" at the foot of the screen (not in free play).
void DrawCreditCount();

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
// A side that lost its match: its continue countdown starts and the computer
// takes over its fighter.
void EnterContinue(int side);
// The status lines of the sides nobody plays, in the top row.
void DrawTopStatusLines();
// Ends every continue or name entry still running (the name as it stands
// goes to the high-score table): used when the game returns to the attract
// sequence.
void FinishPendingEntries();
// The symbol after / before c in the letter cycle of name entry.
char NextEntryLetter(char c);
char PreviousEntryLetter(char c);

// The ending story.
void UpdateEnding();
void DrawEnding();
// A beaten ladder: the ending story of the winning fighter.
void StartEnding();
// The three lines of a fighter's ending story (part 1 or 2, line 1..3) and
// of the four credits texts (1..4), uncentred; "" outside the tables.
std::string_view EndingStoryLine(int characterId, int part, int line);
std::string_view CreditsLine(int text, int line);
// Lines of the ending texts are centred on a grid this many columns wide.
inline constexpr int kStoryColumns = 40;

// The clocks of the screens that run with their drawing (the attract
// prompt's blink, the versus screen's clock and slides, the ending's
// typewriter and scroll), kept by UpdateGame for the screens it leaves to be
// drawn, so the drawing changes nothing.
void AdvanceAttractClocks();
void AdvanceVersusClock();
void AdvanceEndingClocks();
