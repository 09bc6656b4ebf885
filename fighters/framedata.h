#pragma once
// Frame data: a move's startup, active and recovery frames, its damage and
// who acts first after it was blocked or landed, all read from the step
// tables the fight runs. Steps last milliseconds of game time; frames here are
// 60 Hz frames of game time (16.7 ms), counted from the frame of the input
// (frame 1), whatever the display's refresh. The training mode's frame meter
// classifies the fighters' frames with the same reading.
#include <cstdint>

#include "fighters/moveset.h"

inline constexpr double kMsPerFrame = 1000.0 / 60.0;

// The 60 Hz frame (from 1) that holds the millisecond `ms` after the input.
int FrameOfMs(double ms);

// How the opponent's stun ends after a hit: by its own time only, or also as
// soon as the attacker stands again ("balance stun 1").
struct FrameRules {
  bool stunEndsWithAttacker = true;
};

struct MoveFrameData {
  bool strikes = false;       // the move strikes at all (else only `total` is known)
  bool loops = false;         // the move runs on by itself (a roll): no end to count to
  bool projectile = false;    // the strike leaves the fighter (its advantage depends on the flight)
  bool throws = false;        // the strike is a throw's slam: unblockable, knocks down
  int firstStrikeMs = 0;      // ms from the input to the first strike
  int lastStrikeMs = 0;       // ... to the last frame a strike is live
  int openMs = 0;             // ... to the end of the threat a blocker waits out (OPEN or the end)
  int endMs = 0;              // ... to the row that hands back (the fighter acts from the next frame)
  int startup = 0;            // frame of the first strike (the input frame is 1)
  int active = 0;             // frames from the first strike to the last, both counted
  int recovery = 0;           // frames after the last strike until the fighter can act
  int total = 0;              // the last frame the fighter cannot act
  double damage = 0;          // the damage of all strikes together (strength 3 where it varies)
  bool advantageKnown = false;
  int blockAdvantage = 0;     // frames the attacker acts before (+) or after (-) a blocker
  int hitAdvantage = 0;       // the same after a hit that leaves the opponent on its feet
};

MoveFrameData ReadFrameData(const MoveDef& move, const FrameRules& rules = {});

// What a fighter is doing on a frame, as the frame meter colours it.
enum class FramePhase : uint8_t {
  kIdle,       // free to act (standing, walking, crouching, in a jump)
  kStartup,    // a move before its first strike
  kActive,     // a strike is live
  kRecovery,   // a move after its last strike
  kHitStun,    // reeling from a hit, or held in a throw
  kBlockStun,  // in a block
  kDown,       // launched, falling, lying or getting up
};

// The phase of a fighter after its run this frame: `entered` tells that the
// step was entered on this frame (the row leading into a strike step issues
// its strike on that frame only).
FramePhase PhaseOfFighter(const Fighter& f, bool entered);
