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

// What the values of one setting are, in one place for the start-up readers
// and the service menu: where the value lives, how a number given for it is
// rounded, the values a line may give it (beyond them the reader reports a
// bad line), its default, and the range an operator tunes it in with the
// step of one press.
enum class SettingRounding : int16_t {
  kNone,      // kept with its fraction
  kDown,      // rounded down (toward minus infinity)
  kHalfEven,  // to the nearest whole number, halves to even
};
struct SettingRule {
  int16_t* whole = nullptr;  // the live value: a 16-bit one, or
  double* real = nullptr;    // a double
  SettingRounding rounding = SettingRounding::kNone;
  double lowest = -32768, highest = 32767;
  double fallback = 0;
  double tuneLowest = 0, tuneHighest = 1, step = 1;
};
// The ends of the tuning range: never past what a line may give.
double TuneLowest(const SettingRule& rule);
double TuneHighest(const SettingRule& rule);
// The number as the rule rounds it.
double RoundSettingValue(const SettingRule& rule, double value);
// The value one step up (+1) or down (-1): rounded by the rule and kept in
// its tuning range, which never reaches past what a line may give.
double StepSettingValue(const SettingRule& rule, double value, int direction);
// The value the game runs with now, and setting it.
double SettingValueNow(const SettingRule& rule);
void StoreSettingValue(const SettingRule& rule, double value);

// The rule of a kvo.conf key (with its trailing blank, "music volume ");
// false for a key the file does not have.
bool EngineSettingRule(std::string_view key, SettingRule& rule);

// Engine settings.
void SetEngineDefaults();
void LoadEngineConfig(const std::string& path);
// Every engine setting as "name=value" lines.
std::string EngineSettingsText();
