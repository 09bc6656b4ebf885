// The settings the service menu offers, and how it writes them back into
// kvo.conf and fyr.conf: only the lines whose values changed are touched,
// every comment and unknown line stays where it was.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "engine/keyconfig.h"
#include "engine/sound.h"
#include "game/datafile.h"
#include "game/service.h"
#include "game/settings.h"

namespace {

const char* const kSettingFiles[2] = {"kvo.conf", "fyr.conf"};

// What the menu offers, in its order. The values' rules (where each lives,
// its rounding, the values a line may give, the default and the range an
// operator tunes in) are the readers' own: engine/config.cpp for kvo.conf,
// game/settings.cpp for fyr.conf.
const ServiceSetting kSettings[kServiceSettingCount] = {
    {"MUSIC VOLUME", 0, "music volume ", nullptr, nullptr, 0, 1},
    {"MUSIC", 0, "music on ", nullptr, nullptr, 1, 1},
    {"FULLSCREEN", 0, "res force ", nullptr, nullptr, 1, 0},
    {"SCREEN WIDTH", 0, "res width ", nullptr, nullptr, 0, 0},
    {"SCREEN HEIGHT", 0, "res height ", nullptr, nullptr, 0, 0},
    {"LINE WEIGHT", 0, "line weight ", nullptr, nullptr, 1, 1},
    {"SMOOTH LINES", 0, "smooth lines ", nullptr, nullptr, 1, 1},
    {"DRAW FPS", 0, "draw fps ", nullptr, nullptr, 0, 1},
    {"CREDITS AT START", 1, "credit ", nullptr, nullptr, 0, 0},
    {"FREE PLAY", 1, "free play ", nullptr, nullptr, 1, 1},
    {"DIFFICULTY", 1, "difficulty ", nullptr, nullptr, 0, 1},
    {"ROUNDS TO WIN", 1, "max rounds to win ", nullptr, nullptr, 0, 1},
    {"ROUND TIMER", 1, "max game timer ", nullptr, nullptr, 0, 1},
    {"BLOOD", 1, nullptr, "blood off", "blood on", 1, 1},
    {"BLOOD AMOUNT", 1, "blood amount ", nullptr, nullptr, 0, 1},
    {"HUMAN HANDICAP", 1, "human handicap ", nullptr, nullptr, 0, 1},
    {"DEMO MUSIC", 1, "demo music ", nullptr, nullptr, 1, 1},
    {"GLOW", 0, "glow ", nullptr, nullptr, 1, 1},
    {"COM HANDICAP", 1, "com handicap ", nullptr, nullptr, 0, 1},
    {"COM ADD HANDICAP", 1, "com add handicap ", nullptr, nullptr, 0, 1},
    {"AIR DAMAGE", 1, nullptr, "air damage off", "air damage on", 1, 1},
};

int Clamp(int index) { return index < 0 ? 0 : index >= kServiceSettingCount ? kServiceSettingCount - 1 : index; }

// Splits the text into lines: calls f(begin, end) for each line without its
// line end; returns nothing.
template <class F>
void ForEachLine(const std::string& text, F f) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > begin && text[stop - 1] == '\r') --stop;
    f(begin, stop);
    begin = end + 1;
  }
}

// Replaces the last line that satisfies matches (or appends line).
template <class M>
void ReplaceLastLine(std::string& contents, std::string_view line, M matches) {
  size_t foundBegin = std::string::npos, foundEnd = 0;
  ForEachLine(contents, [&](size_t b, size_t e) {
    if (matches(std::string_view(contents).substr(b, e - b))) {
      foundBegin = b;
      foundEnd = e;
    }
  });
  if (foundBegin != std::string::npos) {
    contents.replace(foundBegin, foundEnd - foundBegin, line);
    return;
  }
  const bool crlf = contents.find("\r\n") != std::string::npos;
  if (!contents.empty() && contents.back() != '\n') contents += crlf ? "\r\n" : "\n";
  contents += line;
  contents += crlf ? "\r\n" : "\n";
}

bool SameLine(std::string_view line, std::string_view text) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line.size() == text.size() && ConfigLineMatches(line, text);
}

bool ReadWhole(const char* path, std::string& contents) {
  contents.clear();
  return ReadDataFile(path, contents);
}

} // namespace

const ServiceSetting& ServiceSettingAt(int index) { return kSettings[Clamp(index)]; }

SettingRule ServiceSettingRule(int index) {
  const ServiceSetting& s = ServiceSettingAt(index);
  SettingRule rule;
  const char* key = s.key ? s.key : s.onLine;
  if (s.file == 0) EngineSettingRule(key, rule);
  else GameSettingRule(key, rule);
  return rule;
}

double CurrentSettingValue(int index) { return SettingValueNow(ServiceSettingRule(index)); }

void ApplySettingValue(int index, double value) {
  const SettingRule rule = ServiceSettingRule(index);
  StoreSettingValue(rule, value);
  if (rule.whole == &kvo.musicVolume || rule.whole == &kvo.musicOn) ApplyMusicSettings();
}

double SteppedSettingValue(int index, double value, int direction) {
  return StepSettingValue(ServiceSettingRule(index), value, direction);
}

std::string SettingValueText(int index, double value) {
  const ServiceSetting& s = ServiceSettingAt(index);
  if (s.onOff == 1) return value != 0 ? "ON" : "OFF";
  return FormatNumber(value);
}

std::string SettingLineText(int index, double value) {
  const ServiceSetting& s = ServiceSettingAt(index);
  if (!s.key) return value != 0 ? s.onLine : s.offLine;
  return std::string(s.key) + FormatNumber(value);
}

void SetSettingLine(std::string& contents, const ServiceSetting& s, std::string_view line) {
  if (s.key) {
    ReplaceLastLine(contents, line, [&](std::string_view l) { return ConfigLineMatches(l, s.key); });
  } else {
    ReplaceLastLine(contents, line,
                    [&](std::string_view l) { return SameLine(l, s.onLine) || SameLine(l, s.offLine); });
  }
}

// Replaces the last "key " or "pad " line (the prefix, four characters) of a
// side's control with `line`.
void SetControlLine(std::string& contents, std::string_view prefix, int side, int control, const std::string& line) {
  ReplaceLastLine(contents, line, [&](std::string_view l) {
    if (!ConfigLineMatches(l, prefix)) return false;
    std::string_view rest = l.substr(prefix.size());
    int lineSide = 0, lineControl = 0;
    return KeyLineTarget(rest, lineSide, lineControl) && lineSide == side && lineControl == control;
  });
}

bool SaveServiceSettings(const double* value, const double* original, bool keysChanged, std::string& reason,
                         bool padsChanged) {
  bool allSaved = true;
  for (int file = 0; file < 2; ++file) {
    bool changed = file == 0 && (keysChanged || padsChanged);
    for (int i = 0; i < kServiceSettingCount; ++i)
      if (kSettings[i].file == file && value[i] != original[i]) changed = true;
    if (!changed) continue;
    const char* path = kSettingFiles[file];
    std::string contents;
    ReadWhole(path, contents);  // a missing file is written new
    for (int i = 0; i < kServiceSettingCount; ++i)
      if (kSettings[i].file == file && value[i] != original[i])
        SetSettingLine(contents, kSettings[i], SettingLineText(i, value[i]));
    if (file == 0 && keysChanged)
      for (int side = 1; side <= 2; ++side)
        for (int c = 0; c < kControlCount; ++c) SetControlLine(contents, "key ", side, c, KeyLineText(side, c));
    if (file == 0 && padsChanged)
      for (int side = 1; side <= 2; ++side)
        for (int c = 0; c < kControlCount; ++c)
          if (PadControl(c)) SetControlLine(contents, "pad ", side, c, PadLineText(side, c));
    int error = 0;
    // A file the operator has marked read-only is left alone, also for a
    // program running with the rights to replace it.
    struct stat info;
    const bool locked = ::stat(path, &info) == 0 && (info.st_mode & 0222) == 0;
    if (locked) error = EACCES;
    if (locked || !SaveFileAtomically(path, contents, error)) {
      reason = std::string(path) + " NOT SAVED. " + std::strerror(error) + ".";
      LogMessage(std::string("Service menu: ") + path + " could not be saved (" + std::strerror(error) +
                 "); the old file is kept");
      allSaved = false;
    } else {
      LogMessage(std::string("Service menu: ") + path + " saved");
    }
  }
  return allSaved;
}
