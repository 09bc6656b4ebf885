#pragma once
// Stick motions of the fighter being updated: charge times, the log of
// recent directions in keypad digits (6 right, 4 left, 8 up, 2 down, 9 7 3 1
// the diagonals), the uppercut-type motion of this frame and the struggle
// out of a hold.

// Neutral log after a pause or a release through neutral.
inline constexpr const char* kClearedDirectionLog = "__________";
inline constexpr int kDirectionLogLength = 10;

void ReadMotions();

// True when the direction log ends with the text.
bool DirectionLogEndsWith(const char* text);
