#pragma once
// The blood pool's frames: the sheet cell each frame is drawn from and the
// frame that follows it. The pool moves on in the fight's step (UpdateBlood)
// and is only looked at by the drawing, so drawing it or not never changes
// the fight.
#include <cstdint>

struct BloodFrame {
  int16_t frame;
  int16_t sx, sy, w, h;
  bool otherSheet;
  int16_t next;
  int16_t time;      // ms of the next frame; with spread, Int(Rnd * spread) + time
  int16_t spread;
};

// The frame's entry, or nullptr for a code with no picture.
const BloodFrame* FindBloodFrame(int frame);

// Moves every live particle on by frameDelta: frames, life, flight, landing.
// Its random draws come from the effects generator.
void UpdateBlood();
