#pragma once
// Moving the fighters through the world: boxes from poses, speed and
// gravity, the stage walls, pushing overlapping fighters apart, the heavy
// landing after a knock-down, the slow-motion defeat and the flight of the
// item DEVOZIRE can lose.

// Scale a fighter is drawn and collided at.
double FigureScale(int characterId);

// Hurt box, strike point and reach point of fighter `player` in pose `pose`.
void ComputeBoxes(int pose, int player);
// Speed into position, walls, friction, gravity, balance drain, speed cap.
void StepPhysics();
// Keeps the two hurt boxes from overlapping.
void SeparateFighters();
void LandFromKnockdown();
void HandleDefeat();
void UpdateLostItem();
