#pragma once
// The fight on screen: stage, health bars, fighters, items, projectiles,
// blood, developer overlays and the head-up texts.

void DrawFightScene();
// The stage and both fighters as they stand, without the fight's head-up
// display (the ending draws the last fight's scene this way).
void DrawStageAndFighters();
// Scenery of stageNumber (world drawing; the zoom is the caller's).
void DrawStage();
void DrawProjectiles();
// Draws every live blood particle (only while blood is on; the fight's step
// moves them, fight/blood.h).
void DrawBlood();
// The computer opponent's options and weights (developer overlay).
void DrawComputerDebug();
