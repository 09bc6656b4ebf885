#include "engine/config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <charconv>
#include <cstdlib>
#include <cctype>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/keyconfig.h"

bool ConfigLineMatches(std::string_view line, std::string_view key) {
  if (line.size() < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
    if (c != key[i]) return false;
  }
  return true;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans a number at the start of text (no blanks inside). Returns the number
// of characters used, 0 when there is no number. Copies the characters that
// make the number, with the exponent letter normalised, into out.
size_t ScanNumber(std::string_view text, std::string& out) {
  size_t i = 0;
  out.clear();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) { out += text[i++]; ++digits; }
  if (i < text.size() && text[i] == '.') {
    out += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) { out += text[i++]; ++digits; }
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t expDigits = 0;
    while (j < text.size() && IsDigit(text[j])) { exponent += text[j++]; ++expDigits; }
    if (expDigits > 0) { out += exponent; i = j; }
  }
  return i;
}

// The scanned number as a double (overflow gives an infinity, which the
// callers treat as out of range). The game never changes the C locale, so
// the decimal separator is the point.
double ToDouble(const std::string& number) { return std::strtod(number.c_str(), nullptr); }

} // namespace

double ValLeadingNumber(std::string_view text) {
  // Val ignores blanks anywhere in the number.
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    compact += c;
  }
  std::string number;
  if (ScanNumber(compact, number) == 0) return 0.0;
  double value = ToDouble(number);
  return std::isfinite(value) ? value : 0.0;
}

bool ParseNumberText(std::string_view text, double& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string_view core = text.substr(begin, end - begin);
  std::string number;
  size_t used = ScanNumber(core, number);
  if (used == 0 || used != core.size()) return false;
  value = ToDouble(number);
  return std::isfinite(value);
}

bool ParseWholeNumber16(std::string_view text, int16_t& value) {
  double number = 0;
  if (!ParseNumberText(text, number)) return false;
  double whole = std::floor(number);
  if (whole < -32768.0 || whole > 32767.0) return false;
  value = static_cast<int16_t>(whole);
  return true;
}

bool RoundHalfEven16(double value, int16_t& result) {
  if (!std::isfinite(value)) return false;
  double rounded = std::nearbyint(value); // default rounding mode: halves to even
  if (rounded < -32768.0 || rounded > 32767.0) return false;
  result = static_cast<int16_t>(rounded);
  return true;
}

std::string FormatNumber(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------------------
// kvo.conf

namespace {

enum class Conversion { Whole, Val, RoundedVal };

// Each value has the range the picture stays sound in: a canvas or a stretch
// of zero, below zero or past these bounds draws nothing, a mirror image or
// coordinates out of all proportion, and a drawing surface beyond the largest
// display would cost gigabytes and seconds per frame.
struct EngineKey {
  const char* key;
  Conversion conversion;
  int16_t EngineSettings::*whole;
  double EngineSettings::*real;
  double lowest = -32768;
  double highest = 32767;
  // The range the service menu offers and its step (switches: 0 or 1).
  double tuneLowest = 0;
  double tuneHighest = 1;
  double step = 1;
};
constexpr double kWholeLowest = -32768, kWholeHighest = 32767;

constexpr double kLowestCanvas = 16, kHighestCanvas = 16384;
constexpr double kLowestStretch = 0.05, kHighestStretch = 20;

const EngineKey kEngineKeys[] = {
    {"res force ", Conversion::Whole, &EngineSettings::resForce, nullptr},  // a switch
    {"canvas width ", Conversion::Whole, &EngineSettings::canvasWidth, nullptr, kLowestCanvas, kHighestCanvas},
    {"canvas height ", Conversion::Whole, &EngineSettings::canvasHeight, nullptr, kLowestCanvas, kHighestCanvas},
    {"res width ", Conversion::Whole, &EngineSettings::resWidth, nullptr, kMinSurfaceSide, kMaxSurfaceSide, 320, 3840,
     160},
    {"res height ", Conversion::Whole, &EngineSettings::resHeight, nullptr, kMinSurfaceSide, kMaxSurfaceSide, 240,
     2160, 120},
    {"res hz ", Conversion::Whole, &EngineSettings::resHz, nullptr},
    {"res bits ", Conversion::Whole, &EngineSettings::resBits, nullptr},
    {"sound on ", Conversion::Whole, &EngineSettings::soundOn, nullptr},
    {"music on ", Conversion::Whole, &EngineSettings::musicOn, nullptr},
    {"aspect width ", Conversion::Val, nullptr, &EngineSettings::aspectWidth, kLowestStretch, kHighestStretch},
    {"aspect height ", Conversion::Val, nullptr, &EngineSettings::aspectHeight, kLowestStretch, kHighestStretch},
    // Percent; a value past 0..100 plays as the nearest of them.
    {"music volume ", Conversion::RoundedVal, &EngineSettings::musicVolume, nullptr, kWholeLowest, kWholeHighest, 0,
     100, 5},
    // 0 none, 1 the frame rate, 2 the frame-time graph.
    {"draw fps ", Conversion::Whole, &EngineSettings::drawFps, nullptr, kWholeLowest, kWholeHighest, 0, 2, 1},
    // Our own addition: anti-aliased lines (1) or hard pixel lines (0).
    {"smooth lines ", Conversion::Whole, &EngineSettings::smoothLines, nullptr},
    // Also ours: line width follows the canvas scale (1) or stays one pixel (0).
    {"line weight ", Conversion::Whole, &EngineSettings::lineWeight, nullptr},
    // Also ours: the vector-monitor glow round every line (1) or none (0).
    {"glow ", Conversion::Whole, &EngineSettings::glow, nullptr, 0, 1},
    // Also ours: the input display of the training mode in every fight (1) or only there (0).
    {"input display ", Conversion::Whole, &EngineSettings::inputDisplay, nullptr, 0, 1},
    // Also ours: a charge special's button may come up to 3 frames before the stick's release (1).
    {"easy charge ", Conversion::Whole, &EngineSettings::easyCharge, nullptr, 0, 1},
};

// Converts the value; a value that is no number of its kind, or out of the
// key's range, changes nothing and fails.
bool ApplyEngineKey(const EngineKey& k, std::string_view value) {
  double number = 0;
  int16_t whole = 0;
  switch (k.conversion) {
    case Conversion::Whole:
      if (!ParseWholeNumber16(value, whole)) return false;
      number = whole;
      break;
    case Conversion::Val:
      number = ValLeadingNumber(value);
      break;
    case Conversion::RoundedVal:
      if (!RoundHalfEven16(ValLeadingNumber(value), whole)) return false;
      number = whole;
      break;
  }
  if (!(number >= k.lowest && number <= k.highest)) {
    std::string name(k.key);
    name.pop_back();
    LogMessage("kvo.conf: " + name + " must be " + FormatNumber(k.lowest) + " to " + FormatNumber(k.highest));
    return false;
  }
  if (k.real) kvo.*(k.real) = number;
  else kvo.*(k.whole) = whole;
  return true;
}

const EngineKey* FindEngineKey(std::string_view key) {
  for (const EngineKey& k : kEngineKeys)
    if (key == k.key) return &k;
  return nullptr;
}

void ReportEngineConfigError(const std::string& line) {
  LogMessage("ERROR with command: " + line);
  ShowMessageBox("Config Error: " + line, "KVO Hyperdeck");
}

} // namespace

double RoundSettingValue(const SettingRule& rule, double value) {
  switch (rule.rounding) {
    case SettingRounding::kDown: return std::floor(value);
    case SettingRounding::kHalfEven: return std::nearbyint(value);
    default: return value;
  }
}

double TuneLowest(const SettingRule& rule) { return std::max(rule.tuneLowest, rule.lowest); }
double TuneHighest(const SettingRule& rule) { return std::min(rule.tuneHighest, rule.highest); }

double StepSettingValue(const SettingRule& rule, double value, int direction) {
  double next = value + (direction < 0 ? -rule.step : direction > 0 ? rule.step : 0);
  // Decimal steps stay on tenths so 0.1 + 0.2 stays 0.3.
  next = RoundSettingValue(rule, std::round(next * 10) / 10);
  return std::clamp(next, TuneLowest(rule), TuneHighest(rule));
}

double SettingValueNow(const SettingRule& rule) {
  if (rule.whole) return *rule.whole;
  return rule.real ? *rule.real : 0;
}

void StoreSettingValue(const SettingRule& rule, double value) {
  value = std::clamp(RoundSettingValue(rule, value), rule.lowest, rule.highest);
  if (rule.whole) *rule.whole = static_cast<int16_t>(value);
  else if (rule.real) *rule.real = value;
}

bool EngineSettingRule(std::string_view key, SettingRule& rule) {
  const EngineKey* k = FindEngineKey(key);
  if (!k) return false;
  static const EngineSettings kDefaults{};
  rule = SettingRule{};
  rule.whole = k->whole ? &(kvo.*(k->whole)) : nullptr;
  rule.real = k->real ? &(kvo.*(k->real)) : nullptr;
  rule.rounding = k->conversion == Conversion::Whole       ? SettingRounding::kDown
                  : k->conversion == Conversion::RoundedVal ? SettingRounding::kHalfEven
                                                            : SettingRounding::kNone;
  rule.lowest = k->lowest;
  rule.highest = k->highest;
  rule.fallback = k->whole ? kDefaults.*(k->whole) : kDefaults.*(k->real);
  rule.tuneLowest = k->tuneLowest;
  rule.tuneHighest = k->tuneHighest;
  rule.step = k->step;
  return true;
}

void SetEngineDefaults() {
  kvo = EngineSettings{};
  ResetPlayerKeys();
  LoadEngineConfig("kvo.conf");
}

void LoadEngineConfig(const std::string& path) {
  LogMessage("LOADING KVO CONFIG: " + path);
  std::string contents;
  if (!ReadDataFile(path, contents)) {
    // No line was read: the box says what is wrong with the file itself.
    std::string reason;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
      reason = errno == ENOENT ? path + " is missing" : path + " cannot be read (" + std::strerror(errno) + ")";
    else if (S_ISDIR(info.st_mode))
      reason = path + " is a directory, not a settings file";
    else if (!S_ISREG(info.st_mode))
      reason = path + " is not a regular file";
    else
      reason = path + " cannot be read";
    LogMessage("Config Error: " + reason + "; every engine setting keeps its default");
    ShowMessageBox("Config Error: " + reason, "KVO Hyperdeck");
    return;
  }
  std::istringstream lines(contents);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A player's key ("key 1 left Left"): a bad one is a bad line like any.
    if (ConfigLineMatches(line, "key ")) {
      if (!ApplyKeyLine(std::string_view(line).substr(4))) {
        ReportEngineConfigError(line);
        return;
      }
      continue;
    }
    // A pad button of a player ("pad 1 button 4 a"), the same way.
    if (ConfigLineMatches(line, "pad ")) {
      if (!ApplyPadLine(std::string_view(line).substr(4))) {
        ReportEngineConfigError(line);
        return;
      }
      continue;
    }
    for (const EngineKey& k : kEngineKeys) {
      if (!ConfigLineMatches(line, k.key)) continue;
      std::string_view value = std::string_view(line).substr(std::string_view(k.key).size());
      if (!ApplyEngineKey(k, value)) {
        ReportEngineConfigError(line);
        return;
      }
    }
  }
}

std::string EngineSettingsText() {
  std::string out;
  for (const EngineKey& k : kEngineKeys) {
    std::string name(k.key);
    name.pop_back();
    out += name + "=";
    out += k.real ? FormatNumber(kvo.*(k.real)) : std::to_string(kvo.*(k.whole));
    out += "\n";
  }
  return out;
}
