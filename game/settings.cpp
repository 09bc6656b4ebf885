#include "game/settings.h"

#include <cmath>
#include <sstream>

#include "engine/config.h"
#include "engine/data_values.h"
#include "engine/engine.h"
#include "fight/fight_settings.h"

GameSettings fyr;

namespace {

enum class Kind {
  Whole16,      // 16-bit integer, rounded down
  WholeDouble,  // a number rounded down, kept as a double
  Decimal,      // a decimal number with its fraction
  BloodAmount,  // 16-bit integer, values above 500 stored as 500
};

struct ValueKey {
  const char* key;  // with its trailing blank
  Kind kind;
  int16_t GameSettings::*whole;
  double GameSettings::*real;
};

// In file order: a line is tested against every key in this order.
const ValueKey kValueKeys[] = {
    {"difficulty ", Kind::Whole16, &GameSettings::difficulty, nullptr},
    {"max game timer ", Kind::Whole16, &GameSettings::maxGameTimer, nullptr},
    {"max time unit length ", Kind::WholeDouble, nullptr, &GameSettings::maxTimeUnitLength},
    {"max rounds to win ", Kind::Whole16, &GameSettings::maxRoundsToWin, nullptr},
    {"credit ", Kind::Whole16, &GameSettings::credit, nullptr},
    {"draw true stage ", Kind::Whole16, &GameSettings::drawTrueStage, nullptr},
    {"draw whammys ", Kind::Whole16, &GameSettings::drawWhammys, nullptr},
    {"duelrec ", Kind::Whole16, &GameSettings::duelrec, nullptr},
    {"camera wall limit ", Kind::WholeDouble, nullptr, &GameSettings::cameraWallLimit},
    {"player distance ", Kind::WholeDouble, nullptr, &GameSettings::playerDistance},
    {"player start distance ", Kind::WholeDouble, nullptr, &GameSettings::playerStartDistance},
    {"demo music ", Kind::Whole16, &GameSettings::demoMusic, nullptr},
    {"balance stun ", Kind::Whole16, &GameSettings::balanceStun, nullptr},
    {"balance grab ", Kind::Whole16, &GameSettings::balanceGrab, nullptr},
    {"recover time ", Kind::WholeDouble, nullptr, &GameSettings::recoverTime},
    {"com handicap ", Kind::Decimal, nullptr, &GameSettings::comHandicap},
    {"human handicap ", Kind::Decimal, nullptr, &GameSettings::humanHandicap},
    {"com add handicap ", Kind::Decimal, nullptr, &GameSettings::comAddHandicap},
    {"escape level ", Kind::Decimal, nullptr, &GameSettings::escapeLevel},
    // (the demo shadow lines come here in the file table)
    {"max air hits ", Kind::Whole16, &GameSettings::maxAirHits, nullptr},
    {"max numb time ", Kind::WholeDouble, nullptr, &GameSettings::maxNumbTime},
    {"sanopek boss speed ", Kind::Decimal, nullptr, &GameSettings::sanopekBossSpeed},
    // (the blood and air damage flag lines come here)
    {"blood amount ", Kind::BloodAmount, &GameSettings::bloodAmount, nullptr},
    // (the use true speed flag line comes here)
    {"free play ", Kind::Whole16, &GameSettings::freePlay, nullptr},
    {"stats demo mode ", Kind::Whole16, &GameSettings::statsDemoMode, nullptr},
    {"stats demo fps ", Kind::Whole16, &GameSettings::statsDemoFps, nullptr},
};

// Flag lines: the whole line (lower-cased) must equal the text, except the
// demo shadow lines which are matched on their 13 characters.
struct FlagLine {
  const char* text;
  bool wholeLine;
  int16_t GameSettings::*target;
  int16_t value;
};

const FlagLine kFlagLines[] = {
    {"demo shadow 0", false, &GameSettings::demoPickRange, 11},
    {"demo shadow 1", false, &GameSettings::demoPickRange, 12},
    {"blood on", true, &GameSettings::bloodOn, 1},
    {"blood off", true, &GameSettings::bloodOn, 0},
    {"air damage on", true, &GameSettings::airDamageOn, 1},
    {"air damage off", true, &GameSettings::airDamageOn, 0},
    {"use true speed", true, &GameSettings::useTrueSpeed, 1},
};

// A decimal value: leading blanks skipped, then the number as far as it goes.
double ReadDecimal(std::string_view value) {
  size_t start = 0;
  while (start < value.size() && (value[start] == ' ' || value[start] == '\t')) ++start;
  value.remove_prefix(start);
  size_t end = 0;
  while (end < value.size() && value[end] != ' ' && value[end] != '\t') ++end;
  return ValLeadingNumber(value.substr(0, end));
}

bool ApplyValueKey(const ValueKey& k, std::string_view value) {
  switch (k.kind) {
    case Kind::Whole16:
      return ParseWholeNumber16(value, fyr.*(k.whole));
    case Kind::WholeDouble: {
      double number = 0;
      if (!ParseNumberText(value, number)) return false;
      fyr.*(k.real) = std::floor(number);
      return true;
    }
    case Kind::Decimal:
      fyr.*(k.real) = ReadDecimal(value);
      return true;
    case Kind::BloodAmount: {
      double number = 0;
      if (!ParseNumberText(value, number)) return false;
      number = std::floor(number);
      if (number > 500) number = 500;
      if (number < -32768) return false;
      fyr.*(k.whole) = static_cast<int16_t>(number);
      return true;
    }
  }
  return false;
}

bool LineEquals(std::string_view line, std::string_view text) {
  return line.size() == text.size() && ConfigLineMatches(line, text);
}

void ReportGameConfigError(const std::string& line) {
  LogMessage("ERROR with GAME ROM command: " + line);
  ShowMessageBox("GAME ROM Config Error: " + line, "KVO Hyperdeck");
}

// Applies every key that matches the line. False on a value that cannot be
// read as its key needs.
bool ApplyLine(std::string_view line) {
  for (const ValueKey& k : kValueKeys) {
    if (!ConfigLineMatches(line, k.key)) continue;
    if (!ApplyValueKey(k, line.substr(std::string_view(k.key).size()))) return false;
  }
  for (const FlagLine& f : kFlagLines) {
    bool match = f.wholeLine ? LineEquals(line, f.text) : ConfigLineMatches(line, f.text);
    if (match) fyr.*(f.target) = f.value;
  }
  return true;
}

std::string SettingName(const char* key) {
  std::string name(key);
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

} // namespace

void SetGameDefaults() {
  fyr = GameSettings{};
  FillFightSettings();
}

void LoadGameConfig(const std::string& path) {
  LogMessage("LOADING KVO CONFIG: " + path);
  std::string contents;
  if (!ReadDataFile(path, contents)) {
    ReportGameConfigError("cannot open " + path);
    return;
  }
  std::istringstream lines(contents);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ApplyLine(line)) {
      ReportGameConfigError(line);
      break;
    }
  }
  FillFightSettings();
}

void FillFightSettings() {
  FightSettings& s = fightSettings;
  s.difficulty = fyr.difficulty;
  s.maxGameTimer = fyr.maxGameTimer;
  s.maxTimeUnitLength = fyr.maxTimeUnitLength;
  s.duelrec = fyr.duelrec;
  s.cameraWallLimit = fyr.cameraWallLimit;
  s.playerDistance = fyr.playerDistance;
  s.balanceStun = fyr.balanceStun;
  s.balanceGrab = fyr.balanceGrab;
  s.recoverTime = fyr.recoverTime;
  s.escapeLevel = fyr.escapeLevel;
  s.maxAirHits = fyr.maxAirHits;
  s.maxNumbTime = fyr.maxNumbTime;
  s.sanopekBossSpeed = fyr.sanopekBossSpeed;
  s.bloodOn = fyr.bloodOn;
  s.airDamageOn = fyr.airDamageOn;
  s.bloodAmount = fyr.bloodAmount;
}

std::string GameSettingsText() {
  // In the order of the file table; flag lines under their own names.
  auto line = [](const std::string& name, double value) { return name + "=" + FormatNumber(value) + "\n"; };
  std::string out;
  for (const ValueKey& k : kValueKeys) {
    std::string_view key(k.key);
    if (key == "max air hits ") out += line("demo pick range", fyr.demoPickRange);
    if (key == "blood amount ") {
      out += line("blood", fyr.bloodOn);
      out += line("air damage", fyr.airDamageOn);
    }
    if (key == "free play ") out += line("use true speed", fyr.useTrueSpeed);
    out += line(SettingName(k.key), k.real ? fyr.*(k.real) : static_cast<double>(fyr.*(k.whole)));
  }
  return out;
}
