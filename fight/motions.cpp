#include "fight/motions.h"

#include <string_view>

#include "engine/engine.h"
#include "engine/input.h"
#include "fight/fight_settings.h"
#include "fight/fighter.h"

namespace {

// Uppercut-type motions, tested in this order; a later match wins.
struct MotionPattern {
  const char* digits;
  int8_t toward;  // 1 toward +x, 0 toward -x
};
const MotionPattern kUppercuts[] = {
    {"623", 1},   {"613", 1},   {"6323", 1},   {"632123", 1},   {"421", 0},     {"431", 0},
    {"4121", 0},  {"412321", 0}, {"63236", 1}, {"6321236", 1}, {"41214", 0},  {"4123214", 0},
};

// Quarter circles in either sense: rotating the stick out of a hold.
const char* const kQuarterCircles[] = {"236", "698", "874", "412", "214", "478", "896", "632"};

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The keypad digit of a stick position, 0 for neutral.
char DirectionDigit(int x, int y) {
  if (y == 0 && x > 0) return '6';
  if (y == 0 && x < 0) return '4';
  if (y > 0 && x > 0) return '3';
  if (y > 0 && x < 0) return '1';
  if (y < 0 && x > 0) return '9';
  if (y < 0 && x < 0) return '7';
  if (y < 0 && x == 0) return '8';
  if (y > 0 && x == 0) return '2';
  return 0;
}

void CountDown(double& value, double by) {
  value -= by;
  if (value < 0) value = 0;
}

} // namespace

bool DirectionLogEndsWith(const char* text) { return EndsWith(Current().directionLog.View(), text); }

void ReadMotions() {
  Fighter& f = Current();
  const Fighter& other = Other();
  const int c = f.controller;
  if (c == 1 || c == 2) {
    const double raw = engine.rawFrameDelta;
    const int x = player[c].stickX;
    const int y = player[c].stickY;
    // Charge times: a release of up to 200 ms keeps the charge.
    if (x < 0) { f.holdLeft += raw; f.releaseLeft = 200; }
    if (x > 0) { f.holdRight += raw; f.releaseRight = 200; }
    if (y > 0) { f.holdDown += raw; f.releaseDown = 200; }
    if (x >= 0) CountDown(f.releaseLeft, raw);
    if (x <= 0) CountDown(f.releaseRight, raw);
    if (y <= 0) CountDown(f.releaseDown, raw);
    if (f.releaseLeft == 0 && x >= 0) f.holdLeft = 0;
    if (f.releaseRight == 0 && x <= 0) f.holdRight = 0;
    if (f.releaseDown == 0 && y <= 0) f.holdDown = 0;

    // The direction log: a held direction is logged once.
    char digit = DirectionDigit(x, y);
    if (digit != 0) {
      std::string_view log = f.directionLog.View();
      if (log.empty() || log.back() != digit) {
        f.directionLog.Append(std::string_view(&digit, 1));
        f.directionLog.KeepLast(kDirectionLogLength);
        f.directionAge = 0;
      }
    } else {
      f.directionLog = kClearedDirectionLog;  // a motion may not pass through neutral
    }
    f.directionAge += engine.frameDelta;
    if (f.directionAge >= 200) {
      f.directionAge = 200;
      f.directionLog = kClearedDirectionLog;
    }

    // Rotating the stick while held in DAZIDI's grab fills the escape meter.
    if (other.grabState == 1 && other.characterId == 2 && f.grabState == 2) {
      for (const char* q : kQuarterCircles) {
        if (EndsWith(f.directionLog.View(), q)) {
          f.balance += fightSettings.escapeLevel * engine.frameDelta;
          break;
        }
      }
    }

    f.specialMotion = -1;
    for (const MotionPattern& m : kUppercuts)
      if (EndsWith(f.directionLog.View(), m.digits)) f.specialMotion = m.toward;
  }
  if (f.holdLeft > 5000) f.holdLeft = 5000;
  if (f.holdRight > 5000) f.holdRight = 5000;
  if (f.holdDown > 5000) f.holdDown = 5000;
}
