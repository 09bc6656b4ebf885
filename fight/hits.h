#pragma once
#include <cstdint>

// Strikes, thrown objects and blood: one operation tests and applies every
// strike of every fighter; projectiles are launched, flown and resolved once
// per frame; blood particles are spawned into a fixed pool.

// Tests the strike segment of pose hitPose of the attacker (currentPlayer)
// against the opponent's hurt box and applies the hit or the block. kind:
// 1 strike point and two inner points, 2 reach point only, 3 or more all
// four. kind, push and balanceAdd are written back as the strike used them.
void ResolveAttack(int hitPose, int& kind, double damage, double stun, double& push, int blood, double& balanceAdd,
                   int impactSound);
// The same with values that need not come back.
void Strike(int hitPose, int kind, double damage, double stun, double push, int blood, double balanceAdd,
            int impactSound);

// Launches a knife (type 1) or another projectile (type 2) for currentPlayer
// from the strike point (point 1) or the reach point (point 2) of hitPose.
void SpawnProjectile(int hitPose, int point, double speed, int type);
// Moves, bounces and resolves every projectile.
void UpdateProjectiles();
// Three bursts of blood (drops, chunks, splats) at the hit point.
void SpawnBlood(int amount, double hitX, double hitY);

// Adds points to a score, held within the range a score can hold.
void AddScore(int32_t& score, double points);
