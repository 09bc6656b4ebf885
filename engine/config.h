#pragma once
// The settings-file line syntax shared by kvo.conf and fyr.conf: a line sets
// a key when its first characters, lower-cased, equal the key (with its
// trailing blank); the value is the rest of the line.
#include <cstdint>
#include <string>
#include <string_view>

// True when the line starts with the key (compared in lower case).
bool ConfigLineMatches(std::string_view line, std::string_view key);

// The leading number of a text, as a BASIC Val reads it: blanks are skipped,
// an optional sign, digits with an optional point and exponent; reading stops
// at the first character that does not fit. No number gives 0.
double ValLeadingNumber(std::string_view text);

// A whole text converted to a number (blanks around it allowed). False when
// the text is not a number.
bool ParseNumberText(std::string_view text, double& value);

// A whole number: the text as a number, rounded down, as a 16-bit integer.
// False when the text is not a number or the result is out of 16-bit range.
bool ParseWholeNumber16(std::string_view text, int16_t& value);

// Rounds to the nearest whole number, halves to even, as a 16-bit integer.
// False when the result is out of 16-bit range.
bool RoundHalfEven16(double value, int16_t& result);

// Shortest text that reads back as the same double ("1", "0.8", "1e-07").
std::string FormatNumber(double value);

// Engine settings.
void SetEngineDefaults();
void LoadEngineConfig(const std::string& path);
// Every engine setting as "name=value" lines.
std::string EngineSettingsText();
