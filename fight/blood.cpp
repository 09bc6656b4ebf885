/*
 * Advances the fight's blood particles once per fight frame. Each live drop follows the frame
 * table's next links on timers, loses life and falls under capped gravity. On reaching the ground
 * its frame range decides whether it bounces, comes to rest or just stays clamped there.
 */
#include "fight/blood.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/random.h"
#include "fight/fighter.h"

namespace {

int Int(double v) { return static_cast<int>(std::floor(v)); }

const BloodFrame kBloodFrames[] = {
    {1, 1, 1, 16, 16, false, 2, 40, 50},         {2, 18, 1, 16, 16, false, 3, 40, 70},
    {3, 35, 1, 16, 16, false, 4, 100, 100},      {4, 52, 1, 16, 16, false, 5, 150, 200},
    {5, 69, 1, 16, 16, false, 5, 200, 0},        {10, 1, 18, 14, 13, false, 11, 50, 0},
    {11, 16, 18, 21, 17, false, 12, 40, 50},     {12, 38, 18, 26, 18, false, 13, 40, 80},
    {13, 65, 18, 28, 25, false, 14, 90, 0},      {14, 94, 18, 33, 26, false, 15, 90, 0},
    {15, 128, 18, 29, 30, false, 0, 0, 0},       {20, 37, 60, 35, 33, false, 21, 30, 0},
    {21, 1, 60, 35, 33, false, 22, 30, 0},       {22, 1, 60, 35, 33, true, 23, 30, 0},
    {23, 37, 60, 35, 33, true, 20, 30, 0},       {30, 1, 94, 24, 24, false, 31, 150, 0},
    {31, 27, 94, 44, 43, false, 32, 150, 0},     {32, 71, 94, 53, 49, false, 0, 0, 0},
    {40, 39, 37, 25, 9, false, 40, 500, 0},      {41, 1, 36, 32, 11, false, 41, 500, 0},
    {42, 1, 48, 43, 11, false, 42, 500, 0},
};

// Frees a slot by zeroing every field, dropFrame included, except dropFlip, which is kept when the
// slot is reused.
void FreeDrop(BloodDrop& d) {
  const int16_t flip = d.dropFlip;
  d = BloodDrop{};
  d.dropFlip = flip;
}

} // namespace

const BloodFrame* FindBloodFrame(int frame) {
  for (const BloodFrame& b : kBloodFrames)
    if (b.frame == frame) return &b;
  return nullptr;
}

void UpdateBlood() {
  const double dt = engine.frameDelta;
  for (BloodDrop& d : fight.blood) {
    if (d.dropFrame <= 0) continue;
    const BloodFrame* frame = FindBloodFrame(d.dropFrame);
    d.dropFrameTimer -= dt;
    if (d.dropFrameTimer <= 0) {
      d.dropFrameTimer = 0;
      if (frame) {
        d.dropFrame = frame->next;
        // Any overshoot past 0 is dropped. For example, frame 1 holds for floor(EffectRnd() * 50)
        // + 40 ms and then moves to frame 2.
        d.dropFrameTimer = frame->spread > 0 ? Int(EffectRnd() * frame->spread) + frame->time : frame->time;
      } else {
        d.dropFrame = 0;  // a frame with no picture ends the particle
      }
      // A next of 0, as frame 15 has, ends the drop here.
      if (d.dropFrame == 0) {
        FreeDrop(d);
        continue;
      }
    }
    d.dropLife -= dt;
    if (d.dropLife <= 0) {
      FreeDrop(d);
      continue;
    }
    d.dropX += d.dropVx * dt;
    d.dropY += d.dropVy * dt;
    // Gravity adds 0.0011 per ms, which is 0.0176 per frame at 16 ms, up to the 1.2 cap.
    d.dropVy += 0.0011 * dt;
    if (d.dropVy >= 1.2) d.dropVy = 1.2;
    if (d.dropY >= 400) {
      d.dropY = 400;
      // Frames 20..29 bounce up from 398 with 80% of their speed reversed. Frames up to 9 stop and
      // switch to resting frame 40, 41 or 42; each of these repeats itself until dropLife runs
      // out.
      if (d.dropFrame >= 20 && d.dropFrame <= 29) {
        d.dropY = 398;
        d.dropVy = -0.8 * d.dropVy;
      } else if (d.dropFrame <= 9) {
        d.dropVx = d.dropVy = 0;
        d.dropFrame = static_cast<int16_t>(40 + Int(EffectRnd() * 3));
      }
    }
  }
}
