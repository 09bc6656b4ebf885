#pragma once
// One frame of the fight: both fighters' controls, move sets and movement in
// alternating order, then the push-apart, projectiles, knock-out, slow
// motion, health bars, combos, camera and round timer; the game's part of
// the frame (the round flow, continue, joining) follows through its hook
// (fight/fight_hooks.h).

void UpdateFight();
// Fills the command words of fighter currentPlayer (from its player or the
// computer) and applies walking and the jump start.
void ReadFighterControls();
void UpdateCamera();
