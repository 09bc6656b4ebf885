#pragma once
// One frame of the fight: both fighters' controls, move sets and movement in
// alternating order, then the push-apart, projectiles, knock-out, slow
// motion, health bars, combos, camera, round timer and the round flow.

void UpdateFight();
// Fills the command words of fighter currentPlayer (from its player or the
// computer) and applies walking and the jump start.
void ReadFighterControls();
void UpdateCamera();
