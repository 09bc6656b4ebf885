// The monkey soak: plays the headless game for hours of game time with random
// presses on every key of both players (coins, starts, sticks, buttons, pause)
// and checks after every frame what must always hold. On the first broken rule
// it stops the game, writes the keys of every frame so far as a key script and
// prints how to replay it; a sanitizer report does the same from its death
// callback. scripts/soak.sh runs it in the sanitizer build.
//
//   kvo_soak --workdir DIR --hours H [--seed S] [--frame-ms T] [--record FILE] [--no-coins]
//            [--rematch] [-- GAME OPTIONS]
//
// --rematch starts the next match 5 s after a match has ended, between two
// fighters drawn from those built (side 1 the monkey's, side 2 the
// computer's), for soaking many fights in one run while the screens after a
// match wait for players.
//
// Game options (for example --fight GEN:cpu-GEN) are taken as kvo_system
// takes them.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/log.h"
#include "engine/runner.h"
#include "fight/fighter.h"
#include "fighters/moveset.h"
#include "fighters/roster.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "platform/platform.h"

// In the sanitizer build a report ends the run through our callback.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define KVO_SOAK_DEATH_CALLBACK 1
#endif

namespace {

// ---- The monkey ------------------------------------------------------------

// How a key is pressed: the chance per frame of pressing it while it is up
// and of letting go while it is down, in 1/65536.
struct MonkeyKey {
  int vk;
  uint32_t press;
  uint32_t release;
};

constexpr uint32_t Chance(double p) { return static_cast<uint32_t>(p * 65536.0); }

const MonkeyKey kMonkeyKeys[] = {
    // Player 1: stick, six buttons, coin and start.
    {VK_LEFT_KEY, Chance(0.05), Chance(0.12)}, {VK_RIGHT_KEY, Chance(0.05), Chance(0.12)},
    {VK_UP_KEY, Chance(0.02), Chance(0.2)},    {VK_DOWN_KEY, Chance(0.03), Chance(0.15)},
    {'Z', Chance(0.04), Chance(0.3)},          {'X', Chance(0.04), Chance(0.3)},
    {'C', Chance(0.04), Chance(0.3)},          {'A', Chance(0.04), Chance(0.3)},
    {'S', Chance(0.04), Chance(0.3)},          {'D', Chance(0.04), Chance(0.3)},
    {'1', Chance(0.0015), Chance(0.3)},        {VK_RETURN_KEY, Chance(0.004), Chance(0.3)},
    // Player 2.
    {'J', Chance(0.05), Chance(0.12)},         {'K', Chance(0.05), Chance(0.12)},
    {'I', Chance(0.02), Chance(0.2)},          {'M', Chance(0.03), Chance(0.15)},
    {'V', Chance(0.04), Chance(0.3)},          {'B', Chance(0.04), Chance(0.3)},
    {'N', Chance(0.04), Chance(0.3)},          {'F', Chance(0.04), Chance(0.3)},
    {'G', Chance(0.04), Chance(0.3)},          {'H', Chance(0.04), Chance(0.3)},
    {'2', Chance(0.001), Chance(0.3)},         {'4', Chance(0.003), Chance(0.3)},
    // Shift now and then (Shift+P must not pause).
    {VK_SHIFT_KEY, Chance(0.003), Chance(0.1)},
};
constexpr int kMonkeyKeyCount = static_cast<int>(sizeof kMonkeyKeys / sizeof kMonkeyKeys[0]);

// The monkey's own generator (the game's is left alone): its presses depend on
// the seed and the frame number only, so the keys of any frame can be played
// again without the game.
struct Monkey {
  uint64_t state = 0;
  bool held[kMonkeyKeyCount] = {};
  int pauseFrames = 0;   // frames P stays down
  int shiftPFrames = 0;  // frames Shift+P stays down
  int unpauseAt = 0;     // frame of the press that ends a pause (0: none due)
  int lastFrame = 0;
  bool noCoins = false;
};

uint32_t Next16(Monkey& m) {
  // splitmix64
  uint64_t z = (m.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) & 0xFFFF);
}

void MonkeyKeys(Monkey& m, int frame, std::array<bool, kVirtualKeyCount>& down) {
  down.fill(false);
  m.lastFrame = frame;
  for (int i = 0; i < kMonkeyKeyCount; ++i) {
    const MonkeyKey& k = kMonkeyKeys[i];
    uint32_t roll = Next16(m);
    m.held[i] = m.held[i] ? roll >= k.release : roll < k.press;
    if (m.noCoins && (k.vk == '1' || k.vk == '2' || k.vk == '4' || k.vk == VK_RETURN_KEY)) m.held[i] = false;
    if (m.held[i]) down[static_cast<size_t>(k.vk)] = true;
  }
  // Pause: a press every few thousand frames, and the press that ends the
  // pause a few seconds later, so most of the time runs.
  uint32_t roll = Next16(m);
  if (m.pauseFrames > 0) {
    --m.pauseFrames;
  } else if (m.unpauseAt != 0 && frame >= m.unpauseAt) {
    m.unpauseAt = 0;
    m.pauseFrames = 1 + static_cast<int>(roll % 6);
  } else if (m.unpauseAt == 0 && roll < Chance(0.0004)) {
    m.pauseFrames = 1 + static_cast<int>(roll % 6);
    m.unpauseAt = frame + 30 + static_cast<int>(Next16(m) % 300);
  }
  if (m.pauseFrames > 0) {
    // A pausing press is a plain P: with Shift it would not toggle, and the
    // pauses would lose step with their ends.
    down['P'] = true;
    down[VK_SHIFT_KEY] = false;
  } else if (m.shiftPFrames > 0) {
    --m.shiftPFrames;
    down['P'] = down[VK_SHIFT_KEY] = true;  // Shift+P, which does nothing
  } else if (Next16(m) < Chance(0.0003)) {
    m.shiftPFrames = 3;
  }
}

// ---- The run -----------------------------------------------------------------

struct SoakOptions {
  std::string workdir;
  std::string recordPath = "soak-keys.txt";
  double hours = 0;
  uint64_t seed = 1;
  int frameMs = 16;
  bool noCoins = false;  // leave the coin and start keys alone
  bool rematch = false;  // a new match (the game options again) once a match is over
  std::string commandLine;  // the soak's own, for the replay
  std::vector<std::string> gameOptions;
  std::string gameOptionsText;  // for the replay command
};

SoakOptions options;
Monkey monkey;
Monkey drawer;  // draws the fighters of rematches
GameHooks gameOwn;  // the game's hooks; ours wrap them

// What the rules compare frame to frame.
struct Watch {
  int16_t lastStep[3] = {};
  int16_t lastGameState = -1;
  double sameStepMs[3] = {};
  bool healthClamped[3] = {};
  double virtualMs = 0;
  double runningMs = 0;  // not paused
  long baselineKb = 0;
  long endKb = 0;
  int fightsEntered = 0;
  int rematches = 0;
  double outOfFightMs = 0;
  int gamesStarted = 0;
  int16_t mostCredits = 0;
  bool broken = false;
};
Watch watch;

constexpr double kStuckMs = 60000;   // one step for a minute of game time
constexpr double kFullHealth = 280;
constexpr long kMemoryMarginKb = 32 * 1024;

const char* const kPhaseWords[] = {"", "STARTUP", "TITLE", "PLAY", "PREWIN", "HIGHSCORES", "PREROUND",
                                   "ROUND",   "NUMBER", "FIGHT", "PREPERFECT", "PERFECT", "WINS", "POSTWIN"};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Writes the keys of frames 1..last as a script, played again from the seed.
void WriteKeyScript(int last) {
  Monkey replay;
  replay.state = options.seed;
  replay.noCoins = options.noCoins;
  KeyRecorder recorder;
  std::array<bool, kVirtualKeyCount> down{};
  for (int frame = 1; frame <= last; ++frame) {
    MonkeyKeys(replay, frame, down);
    recorder.Sample(frame, [&](int vk) { return down[static_cast<size_t>(vk)]; });
  }
  std::ofstream out(options.recordPath, std::ios::binary);
  out << recorder.Text();
}

void Report(int frame, const std::string& rule) {
  if (watch.broken) return;
  watch.broken = true;
  std::printf("BROKEN at frame %d (%.3f h of game time): %s\n", frame, watch.virtualMs / 3.6e6, rule.c_str());
  WriteKeyScript(frame);
  std::printf("keys of frames 1..%d: %s\n", frame, options.recordPath.c_str());
  std::printf("replay it in a fresh copy of the game directory:\n");
  if (watch.rematches == 0)
    std::printf("  kvo_system --headless --frame-ms %d --frames %d --input %s --workdir COPY%s\n", options.frameMs,
                frame, options.recordPath.c_str(), options.gameOptionsText.c_str());
  else
    std::printf("  (the key script replays the first match with kvo_system; this run started %d more)\n",
                watch.rematches);
  std::printf("  the soak itself, which gives the same frames:%s (with --workdir COPY)\n", options.commandLine.c_str());
  std::fflush(stdout);
  engine.quitRequested = 1;
}

#ifdef KVO_SOAK_DEATH_CALLBACK
void OnSanitizerReport() { Report(RunnerFrameNumber(), "a sanitizer report (above)"); }
#endif

bool Finite(double v) { return std::isfinite(v); }

bool KnownStateWord(std::string_view word) {
  for (int w = kStand; w < kWordCount; ++w)
    if (word == WordText(static_cast<Word>(w))) return true;
  return false;
}

bool KnownPhase(std::string_view word) {
  for (const char* p : kPhaseWords)
    if (word == p) return true;
  return false;
}

void CheckFighter(int frame, int side) {
  const Fighter& f = fighter[side];
  const std::string who = "fighter " + std::to_string(side);
  if (!Finite(f.health) || f.health > kFullHealth) Report(frame, who + " health " + std::to_string(f.health));
  if (f.health >= kFullHealth) watch.healthClamped[side] = false;  // a new round
  if (f.health == 0) watch.healthClamped[side] = true;
  if (watch.healthClamped[side] && f.health < 0)
    Report(frame, who + " health below zero after it was clamped: " + std::to_string(f.health));
  if (!Finite(f.x) || !Finite(f.y) || !Finite(f.vx) || !Finite(f.vy))
    Report(frame, who + " position or speed not finite");
  if (!KnownStateWord(f.state.View())) Report(frame, who + " state word '" + std::string(f.state.View()) + "'");
  // The walls keep the hurt box inside; x itself may lie beyond a wall by as
  // much as the box reaches from it (and the box fields are those of the
  // pose before the wall's push), so x has that much slack.
  constexpr double kWallSlack = 150;
  if (game.gameState == kStateFight && f.pushMode != -1 &&
      (f.x < fight.wallLeft - kWallSlack || f.x > fight.wallRight + kWallSlack))
    Report(frame, who + " x " + std::to_string(f.x) + " beyond the walls " + std::to_string(fight.wallLeft) + ".." +
                      std::to_string(fight.wallRight));
  // Stuck: the same step for a minute of fight time.
  if (game.gameState == kStateFight && game.phase == "PLAY" && f.step == watch.lastStep[side]) {
    watch.sameStepMs[side] += engine.frameDelta;
    if (watch.sameStepMs[side] > kStuckMs)
      Report(frame, who + " stuck in step " + std::to_string(f.step) + " (" + std::string(f.state.View()) +
                        ") for a minute of game time");
  } else {
    watch.sameStepMs[side] = 0;
  }
  watch.lastStep[side] = f.step;
}

// The next match: two fighters that are built, drawn by a generator of the
// soak's own (so the run stays the same for a seed, and the keys do not
// depend on when matches end), side 1 played by the
// monkey and side 2 by the computer, on a stage of side 2's.
void StartRematch() {
  int built[kRosterSize + 1];
  int count = 0;
  for (int id = 1; id <= kRosterSize; ++id)
    if (BuiltFighter(id)) built[count++] = id;
  if (count == 0) return;
  QuickFight q = quickFight;
  q.requested = 1;
  q.characterId[1] = static_cast<int16_t>(built[Next16(drawer) % count]);
  q.characterId[2] = static_cast<int16_t>(built[Next16(drawer) % count]);
  q.computer[1] = 0;
  q.computer[2] = 1;
  q.stageNumber = q.characterId[2];
  StartQuickFight(q);
}

// KVO_SOAK_DUMP_FROM=N prints both fighters on every frame from N on, to
// see what led to a broken rule.
void DumpFrame(int frame) {
  static const long from = std::getenv("KVO_SOAK_DUMP_FROM") ? std::atol(std::getenv("KVO_SOAK_DUMP_FROM")) : 0;
  if (from <= 0 || frame < from) return;
  std::printf("%d %s t%d", frame, game.phase.CStr(), fight.roundTimer);
  for (int side = 1; side <= 2; ++side) {
    const Fighter& f = fighter[side];
    std::printf(" | %d c%d st%d %.0f %s p%d g%d x%.0f y%.0f h%.0f b%.1f ai'%s' %.0f cl%d", side, f.characterId, f.step,
                f.stepTimer, f.state.CStr(), f.pose, f.grabState, f.x, f.y, f.health, f.balance, f.aiOption.CStr(),
                f.aiTimer, f.controlsLive);
  }
  std::printf("\n");
}

void CheckFrame() {
  const int frame = RunnerFrameNumber();
  DumpFrame(frame);
  if (game.credits < 0 || game.credits > 99) Report(frame, "credits " + std::to_string(game.credits));
  if (game.gameState < kStateNone || game.gameState > kStateEnding)
    Report(frame, "game state " + std::to_string(game.gameState));
  if (!KnownPhase(game.phase.View())) Report(frame, "phase word '" + std::string(game.phase.View()) + "'");
  for (int side = 1; side <= 2; ++side) CheckFighter(frame, side);
  for (const Projectile& p : fight.projectile)
    if (!Finite(p.x) || !Finite(p.y) || !Finite(p.vx) || !Finite(p.vy)) Report(frame, "projectile not finite");
  for (const BloodDrop& b : fight.blood)
    if (!Finite(b.dropX) || !Finite(b.dropY)) Report(frame, "blood drop not finite");
  if (!Finite(fight.cameraX) || !Finite(fight.cameraY)) Report(frame, "camera not finite");

  if (game.gameState != watch.lastGameState) {
    if (game.gameState == kStateFight) ++watch.fightsEntered;
    if (game.gameState == kStateSelect) ++watch.gamesStarted;
    watch.lastGameState = game.gameState;
  }
  if (game.credits > watch.mostCredits) watch.mostCredits = game.credits;
  // A match is over and the screens after it wait for a player: the next
  // match starts as the game options start one.
  if (options.rematch && watch.fightsEntered > 0 && game.gameState != kStateFight) {
    watch.outOfFightMs += options.frameMs;
    if (watch.outOfFightMs >= 5000) {
      watch.outOfFightMs = 0;
      ++watch.rematches;
      StartRematch();
    }
  } else {
    watch.outOfFightMs = 0;
  }

  watch.virtualMs += options.frameMs;
  if (engine.paused == 0) watch.runningMs += options.frameMs;
  if (watch.baselineKb == 0 && watch.virtualMs >= 60000) watch.baselineKb = ResidentKb();
  if (frame % 225000 == 0 || (std::getenv("KVO_SOAK_VERBOSE") && frame % 500 == 0)) {
    std::printf("... %.2f h of game time, frame %d, %d fights, state %d '%s' credits %d paused %d, resident %ld kB\n",
                watch.virtualMs / 3.6e6, frame, watch.fightsEntered, game.gameState, game.phase.CStr(), game.credits,
                engine.paused, ResidentKb());
    std::fflush(stdout);
  }
  if (watch.virtualMs >= options.hours * 3.6e6) {
    watch.endKb = ResidentKb();
    engine.quitRequested = 1;
  }
}

void SoakRender() {
  if (gameOwn.render) gameOwn.render();
  CheckFrame();
}

void FeedKeys(int frame, std::array<bool, kVirtualKeyCount>& down) { MonkeyKeys(monkey, frame, down); }

bool ParseArgs(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) options.commandLine += std::string(" ") + argv[i];
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--") {
      for (int k = i + 1; k < argc; ++k) {
        options.gameOptions.push_back(argv[k]);
        options.gameOptionsText += std::string(" ") + argv[k];
      }
      argc = i;
      break;
    }
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--no-coins" || std::string_view(argv[i]) == "--rematch") {
      (std::string_view(argv[i]) == "--no-coins" ? options.noCoins : options.rematch) = true;
      for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
      --argc;
      --i;
    }
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--workdir") options.workdir = v;
    else if (a == "--hours") options.hours = std::atof(v.c_str());
    else if (a == "--seed") options.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (a == "--frame-ms") options.frameMs = std::atoi(v.c_str());
    else if (a == "--record") options.recordPath = v;
    else return false;
  }
  return argc % 2 == 1 && !options.workdir.empty() && options.hours > 0 && options.frameMs >= 1 &&
         options.frameMs <= 100;
}

} // namespace

int main(int argc, char** argv) {
  if (!ParseArgs(argc, argv)) {
    std::fprintf(stderr,
                 "usage: kvo_soak --workdir DIR --hours H [--seed S] [--frame-ms 1..100] [--record FILE] [--no-coins]"
                 " [--rematch] [-- GAME OPTIONS]\n");
    return 2;
  }
  char absolute[4096];
  if (options.recordPath[0] != '/' && getcwd(absolute, sizeof absolute))
    options.recordPath = std::string(absolute) + "/" + options.recordPath;
  if (chdir(options.workdir.c_str()) != 0) {
    std::fprintf(stderr, "kvo_soak: cannot enter '%s'\n", options.workdir.c_str());
    return 2;
  }
  // A cabinet like any other: one game a folder (scripts/soak.sh starts a
  // second one beside it to show the lock holds).
  std::string lockProblem;
  if (!LockGameFolder(lockProblem)) {
    std::fprintf(stderr, "kvo_soak: %s: %s\n", lockProblem.c_str(), options.workdir.c_str());
    return 2;
  }
  monkey.state = options.seed;
  monkey.noCoins = options.noCoins;
  drawer.state = options.seed ^ 0x5DEECE66Dull;
#ifdef KVO_SOAK_DEATH_CALLBACK
  __sanitizer_set_death_callback(OnSanitizerReport);
#endif

  // The same start as kvo_system --headless, keys from the monkey.
  InstallGameHooks();
  RunOptions gameRun;
  std::string error;
  if (!ParseCommandLine(options.gameOptions, gameRun, error)) {
    std::fprintf(stderr, "kvo_soak: %s\n", error.c_str());
    return 2;
  }
  gameOwn = gameHooks;
  gameHooks.render = SoakRender;
  LogOpen();
  PlatformOptions p;
  p.headless = true;
  p.frameMs = options.frameMs;
  p.keySource = FeedKeys;
  if (!PlatformOpen(p, error)) {
    std::fprintf(stderr, "kvo_soak: %s\n", error.c_str());
    return 1;
  }
  StartUp();
  if (gameHooks.applyOptions) gameHooks.applyOptions();
  RunMainLoop();
  ShutDown();
  LogClose();
  PlatformClose();

  const int frames = RunnerFrameNumber();
  const long endKb = watch.endKb;
  if (!watch.broken && watch.baselineKb > 0 && endKb > watch.baselineKb + kMemoryMarginKb)
    Report(frames, "resident size grew from " + std::to_string(watch.baselineKb) + " kB after the first minute to " +
                       std::to_string(endKb) + " kB");
  std::printf("soak: %d frames, %.3f h of game time (%.3f h not paused), seed %llu\n", frames,
              watch.virtualMs / 3.6e6, watch.runningMs / 3.6e6, static_cast<unsigned long long>(options.seed));
  std::printf("soak: %d games started, %d fights entered (%d rematches), most credits %d\n", watch.gamesStarted,
              watch.fightsEntered, watch.rematches, watch.mostCredits);
  std::printf("soak: resident %ld kB after the first minute, %ld kB at the end\n", watch.baselineKb, endKb);
  std::printf("soak: %s\n", watch.broken ? "a rule was broken (see above)" : "every rule held on every frame");
  return watch.broken ? 1 : 0;
}
