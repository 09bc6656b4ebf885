/*
 * Builds a plain-text move list for a fighter, one fixed-width row per move with its name,
 * notation, option, damage summary, time to first strike and frame data. MoveListText walks the
 * moves and calls MoveDamageText and FrameDataText for each one. Timing and frame values come from
 * FirstStrikeStep, MsToStep and ReadFrameData. Values that are absent are written as "-".
 */
#include "fighters/movelist.h"

#include <cstdio>

#include "fighters/framedata.h"

namespace {

// "%g" drops trailing zeros, so 12.0 prints as "12" and 12.5 as "12.5".
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string StrikeDamage(const StrikeDef& s) {
  // If all three strength values are zero, only the plain damage is shown, e.g. "10". Otherwise
  // three slash-separated values are shown, e.g. "10/12/15".
  if (s.byStrength[0] == 0 && s.byStrength[1] == 0 && s.byStrength[2] == 0) return Number(s.damage);
  // A strength without its own value deals the plain damage (see IssueStrike).
  std::string out;
  for (int i = 0; i < 3; ++i) out += (i ? "/" : "") + Number(s.byStrength[i] != 0 ? s.byStrength[i] : s.damage);
  return out;
}

} // namespace

std::string MoveDamageText(const MoveDef& move) {
  // Strikes in step order; a run of equal ones is written once with its count.
  std::string out, last;
  int repeat = 0;
  // Appends the pending run, so three strikes of "8" followed by one of "20" give "8 x3, 20".
  auto flush = [&]() {
    if (repeat == 0) return;
    out += (out.empty() ? "" : ", ") + last + (repeat > 1 ? " x" + std::to_string(repeat) : "");
  };
  for (int step = move.entry; step < move.entry + move.steps; ++step)
    for (const StepNote& n : move.notes) {
      // Notes with a hitPose of 0 are not strikes and add nothing.
      if (n.step != step || n.strike.hitPose == 0) continue;
      std::string d = StrikeDamage(n.strike);
      if (d == last) {
        ++repeat;
        continue;
      }
      flush();
      last = d;
      repeat = 1;
    }
  flush();
  return out.empty() ? "-" : out;
}

std::string AdvantageText(bool known, int frames) {
  if (!known) return "-";
  // Only positive values get a sign: 3 gives "+3", -2 gives "-2" and 0 gives "0".
  return (frames > 0 ? "+" : "") + std::to_string(frames);
}

std::string FrameDataText(const MoveDef& move, const FrameRules& rules) {
  const MoveFrameData d = ReadFrameData(move, rules);
  char text[160];
  // Moves without strikes show only their total.
  if (!d.strikes) {
    std::snprintf(text, sizeof text, "startup -  active -  recovery -  total %d  block -  hit -", d.total);
    return text;
  }
  // A looping move has no fixed recovery.
  const std::string recovery = d.loops ? "-" : std::to_string(d.recovery);
  // Throws show "unblockable" and "down" in place of advantage numbers.
  const std::string block = d.throws ? "unblockable" : AdvantageText(d.advantageKnown, d.blockAdvantage);
  const std::string hit = d.throws ? "down" : AdvantageText(d.advantageKnown, d.hitAdvantage);
  std::snprintf(text, sizeof text, "startup %d  active %d  recovery %s  block %s  hit %s", d.startup, d.active,
                recovery.c_str(), block.c_str(), hit.c_str());
  return text;
}

std::string MoveListText(const FighterDef& def, const FrameRules& rules) {
  std::string out;
  char line[400];
  for (int m = 0; m < def.moveCount; ++m) {
    const MoveDef& move = def.moves[m];
    const int strike = FirstStrikeStep(move);
    // A step of zero is treated as no strike and shown as "-".
    const std::string time = strike ? std::to_string(MsToStep(move, strike)) + " ms" : "-";
    // An empty option prints "-". Rows longer than the 400-byte buffer are cut short.
    std::snprintf(line, sizeof line, "%-14s  %-26s  %-24s  damage %-16s  first strike %-7s  %s\n", move.name,
                  move.notation, move.option[0] ? move.option : "-", MoveDamageText(move).c_str(), time.c_str(),
                  FrameDataText(move, rules).c_str());
    out += line;
  }
  return out;
}
