#include "fighters/framedata.h"

#include <cmath>
#include <string_view>

namespace {

bool Lasts(const StepNote& n) { return (n.flags & (kLinger | kMultiHit)) && n.strike.hitPose != 0; }

bool InMove(const MoveDef& m, int step) { return step >= m.entry && step < m.entry + m.steps; }

double StrikeDamage(const StrikeDef& s) { return s.byStrength[0] != 0 ? s.byStrength[0] : s.damage; }

const MoveDef* MoveOfStep(const FighterDef& def, int step) {
  for (int m = 0; m < def.moveCount; ++m)
    if (InMove(def.moves[m], step)) return &def.moves[m];
  return nullptr;
}

} // namespace

int FrameOfMs(double ms) {
  if (!(ms > 0)) return 1;
  // A hair under a whole frame's end still belongs to it (the ms are whole).
  return static_cast<int>(std::floor(ms / kMsPerFrame + 1e-9)) + 1;
}

MoveFrameData ReadFrameData(const MoveDef& move, const FrameRules& rules) {
  MoveFrameData d;
  d.endMs = MsToStep(move, move.entry + move.steps);
  d.loops = move.end.step >= move.entry && move.end.step < move.entry + move.steps;
  d.openMs = move.open > 0 && InMove(move, move.open) ? MsToStep(move, move.open) : d.endMs;
  d.total = FrameOfMs(d.endMs);
  // A throw holds the opponent from its first step: its strikes cannot be
  // blocked and the slam knocks down.
  d.throws = std::string_view(move.option) == "THROW";
  int lastStrikeStunMs = 0;
  for (int step = move.entry; step < move.entry + move.steps; ++step) {
    for (const StepNote& n : move.notes) {
      if (n.step != step) continue;
      if (n.flags & kForceHit) d.throws = true;
      if (!IsStrikeNote(n)) continue;
      if (n.flags & kReleases) d.projectile = true;
      const int from = MsToStep(move, step);
      const int to = Lasts(n) ? MsToStep(move, step + 1) - 1 : from;
      if (!d.strikes || from < d.firstStrikeMs) d.firstStrikeMs = from;
      if (!d.strikes || to >= d.lastStrikeMs) {
        d.lastStrikeMs = to;
        lastStrikeStunMs = static_cast<int>(n.strike.stun);
      }
      d.strikes = true;
      if (n.strike.hitPose != 0) d.damage += StrikeDamage(n.strike);
    }
  }
  if (!d.strikes) return d;
  d.startup = FrameOfMs(d.firstStrikeMs);
  d.active = FrameOfMs(d.lastStrikeMs) - d.startup + 1;
  d.recovery = d.total - FrameOfMs(d.lastStrikeMs);
  if (d.recovery < 0) d.recovery = 0;
  // The advantage counts from the last busy ms of each side. The attacker is
  // busy up to and including the row that hands back. A blocker holding its
  // block stays in it while the move threatens (up to "OPEN", or the end). A
  // reeling opponent's stun runs from the strike; with the stun ending as the
  // attacker stands, its row runs on the frame after.
  const bool air = move.input.stance == Stance::kJumping || move.end.word == kJump;
  d.advantageKnown = !d.loops && !d.projectile && !d.throws && !air && lastStrikeStunMs > 0;
  if (d.advantageKnown) {
    const int attackerBusy = d.endMs;
    const int blockerBusy = d.openMs;
    int victimBusy = d.lastStrikeMs + lastStrikeStunMs;
    if (rules.stunEndsWithAttacker && victimBusy > attackerBusy + 1) victimBusy = attackerBusy + 1;
    d.blockAdvantage = FrameOfMs(blockerBusy) - FrameOfMs(attackerBusy);
    d.hitAdvantage = FrameOfMs(victimBusy) - FrameOfMs(attackerBusy);
  }
  return d;
}

FramePhase PhaseOfFighter(const Fighter& f, bool entered) {
  if (f.step >= -6 && f.step <= -3) return FramePhase::kDown;
  if (f.step == -1 || f.step == -2 || f.state == "HIT") return FramePhase::kHitStun;
  if (f.state == "MONKEY_GRABBED" || f.state == "SUPLEX_GRABBED") return FramePhase::kHitStun;
  if (f.state == "BLOCK" || f.state == "BLOCK_LOW") return FramePhase::kBlockStun;
  const FighterDef* def = FighterDefinition(f.characterId);
  const MoveDef* move = def ? MoveOfStep(*def, f.step) : nullptr;
  if (!move) return FramePhase::kIdle;
  int first = 0, last = 0;
  bool lastLasts = false;
  bool here = false, hereLasts = false;
  for (const StepNote& n : move->notes) {
    if (!IsStrikeNote(n)) continue;
    if (first == 0 || n.step < first) first = n.step;
    if (n.step >= last) {
      last = n.step;
      lastLasts = Lasts(n);
    }
    if (n.step == f.step) {
      here = true;
      hereLasts = Lasts(n);
    }
  }
  if (first == 0) return FramePhase::kRecovery;
  if (here && (hereLasts || entered)) return FramePhase::kActive;
  if (f.step < first) return FramePhase::kStartup;
  if (f.step > last || (f.step == last && !lastLasts)) return FramePhase::kRecovery;
  return FramePhase::kActive;
}
