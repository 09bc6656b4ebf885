#pragma once
// The two fighters and everything the fight shares: one record type for both
// fighters, the fight-level values every fight routine reads and writes, the
// projectile table and the blood pool. All plain values, so the whole fight
// can be copied, compared and restored, and nothing is allocated while it
// runs.
//
// Each record's fields are listed once, in an X-macro: the list declares the
// fields with their start-up values and writes them to the frame trace, so
// the two can never drift apart.
#include <cstdint>

#include "engine/fixed_text.h"
#include "engine/roster_size.h"

class JsonOut;

using StateWord = FixedText<16>;

// A fighter's health at the start of a round (and the most it can have).
constexpr double kFullHealth = 280;

// X(type, name, start-up value)
#define KVO_FIGHTER_FIELDS(X)                                                                  \
  /* identity and control */                                                                   \
  X(int16_t, characterId, 0)                                                                   \
  X(int16_t, controller, 0)                                                                    \
  X(int16_t, colourSet, 1)                                                                     \
  X(int16_t, skinPose, 0)                                                                      \
  /* body and motion */                                                                        \
  X(double, x, 0)                                                                              \
  X(double, y, 400)                                                                            \
  X(double, vx, 0)                                                                             \
  X(double, vy, 0)                                                                             \
  X(int16_t, facing, 1)                                                                        \
  X(int16_t, airborne, 0)                                                                      \
  X(int16_t, pushMode, 0)                                                                      \
  X(int16_t, wallContact, 0)                                                                   \
  X(int16_t, knockedDown, 0)                                                                   \
  /* animation and move state */                                                               \
  X(int16_t, step, 1)                                                                          \
  X(double, stepTimer, 100)                                                                    \
  X(StateWord, state, "STAND")                                                                 \
  X(int16_t, pose, 0)                                                                          \
  X(int16_t, grabState, 0)                                                                     \
  X(int16_t, controlsLive, 0)                                                                  \
  X(int16_t, attackStrength, 0)                                                                \
  X(int16_t, hitsLanded, 0)                                                                    \
  X(int16_t, holdsItem, 1)                                                                     \
  X(double, multiHitDelay, 0)                                                                  \
  X(int16_t, attackStarted, 0)                                                                 \
  X(int16_t, travelDir, 1)                                                                     \
  X(double, drawAngle, 0)                                                                      \
  /* boxes from the current pose */                                                            \
  X(double, bodyLeft, 0)                                                                       \
  X(double, bodyRight, 0)                                                                      \
  X(double, bodyTop, 0)                                                                        \
  X(double, bodyBottom, 0)                                                                     \
  X(double, strikeX, 0)                                                                        \
  X(double, strikeY, 0)                                                                        \
  X(double, reachX, 0)                                                                         \
  X(double, reachY, 0)                                                                         \
  /* combat */                                                                                 \
  X(double, health, kFullHealth)                                                               \
  X(double, healthShown, kFullHealth)                                                          \
  X(double, defence, 0)                                                                        \
  X(double, blockDefence, 1.0)                                                                 \
  X(double, attackPower, 1.0)                                                                  \
  X(double, balance, 0)                                                                        \
  X(double, airHits, 0)                                                                        \
  X(double, airComboTimer, 0)                                                                  \
  X(int32_t, comboHits, 0)                                                                     \
  X(int32_t, chainHits, 0)                                                                     \
  X(double, chainTimer, 0)                                                                     \
  X(int32_t, score, 0)                                                                         \
  X(double, invulnerable, 0)                                                                   \
  X(double, throwLockout, 0)                                                                   \
  X(int16_t, projectileThreat, 0)                                                              \
  X(double, deathTimer, 0)                                                                     \
  X(int16_t, deathCried, 0)                                                                    \
  /* motion input */                                                                           \
  X(double, holdLeft, 0)                                                                       \
  X(double, holdRight, 0)                                                                      \
  X(double, holdDown, 0)                                                                       \
  X(double, releaseLeft, 0)                                                                    \
  X(double, releaseRight, 0)                                                                   \
  X(double, releaseDown, 0)                                                                    \
  X(DirectionLog, directionLog, "_____________")                                               \
  X(double, directionAge, 0)                                                                   \
  X(double, specialMotion, -1)                                                                 \
  /* the item DEVOZIRE can lose */                                                             \
  X(int16_t, itemFlying, 0)                                                                    \
  X(double, itemX, 0)                                                                          \
  X(double, itemY, 0)                                                                          \
  X(double, itemVx, 0)                                                                         \
  X(double, itemVy, 0)                                                                         \
  X(double, itemAngle, 0)                                                                      \
  X(int16_t, itemDir, 0)                                                                       \
  /* computer personality and the option it carries out */                                     \
  X(int16_t, aiLevel, 0)                                                                       \
  X(int16_t, aiWeightAttack, 1)                                                                \
  X(int16_t, aiWeightBlock, 3)                                                                 \
  X(int16_t, aiWeightJump, 1)                                                                  \
  X(int16_t, aiWeightDuck, 1)                                                                  \
  X(int16_t, aiWeightSpecial, 1)                                                               \
  X(int16_t, aiWeightWalkTo, 1)                                                                \
  X(int16_t, aiWeightWalkAway, 1)                                                              \
  X(OptionName, aiOption, "")                                                                  \
  X(int16_t, aiButton, 0)                                                                      \
  X(double, aiTimer, 0)                                                                        \
  X(double, personalityTimer, 0)                                                               \
  X(int16_t, dozeState, 0)                                                                     \
  X(double, dozeTimer, 0)

using DirectionLog = FixedText<16>;
using OptionName = FixedText<32>;

#define KVO_DECLARE_FIELD(type, name, init) type name{init};

struct Fighter {
  KVO_FIGHTER_FIELDS(KVO_DECLARE_FIELD)
};

// A thrown object: a knife (type 1) or another projectile (type 2).
#define KVO_PROJECTILE_FIELDS(X) \
  X(double, x, 0)                \
  X(double, y, 0)                \
  X(double, vx, 0)               \
  X(double, vy, 0)               \
  X(int16_t, type, 0)            \
  X(int16_t, owner, 0)           \
  X(int16_t, dir, 0)             \
  X(double, angle, 0)            \
  X(double, life, 0)             \
  X(int16_t, bounced, 0)         \
  X(int16_t, soundStage, 0)      \
  X(double, age, 0)

struct Projectile {
  KVO_PROJECTILE_FIELDS(KVO_DECLARE_FIELD)
};

// One blood particle; dropFrame 0 marks a free slot.
#define KVO_BLOOD_FIELDS(X)     \
  X(double, dropX, 0)           \
  X(double, dropY, 0)           \
  X(int16_t, dropFlip, 0)       \
  X(double, dropLife, 0)        \
  X(int16_t, dropFrame, 0)      \
  X(double, dropVx, 0)          \
  X(double, dropVy, 0)          \
  X(double, dropFrameTimer, 0)

struct BloodDrop {
  KVO_BLOOD_FIELDS(KVO_DECLARE_FIELD)
};

// One entry of the computer opponent's option table.
#define KVO_OPTION_FIELDS(X)      \
  X(OptionName, name, "")         \
  X(int16_t, button, 0)           \
  X(int16_t, interruptible, 0)    \
  X(double, duration, 0)          \
  X(int16_t, extraWhole, 0)       \
  X(double, extraValue, 0)

struct ComputerOption {
  KVO_OPTION_FIELDS(KVO_DECLARE_FIELD)
};

constexpr int kProjectileCount = 7;    // records 0..6
constexpr int kBloodCount = 501;       // records 0..500
constexpr int kOptionCount = 51;       // entries 0..50
constexpr double kGroundY = 400;

// The values every fight routine shares, one instance each.
#define KVO_FIGHT_FIELDS(X)                                                  \
  X(int16_t, currentPlayer, 1)                                               \
  X(int16_t, opponent, 2)                                                    \
  X(int16_t, firstMover, 1)                                                  \
  /* command words of the fighter being updated */                           \
  X(int16_t, cmdButton1, 0)                                                  \
  X(int16_t, cmdButton2, 0)                                                  \
  X(int16_t, cmdButton3, 0)                                                  \
  X(int16_t, cmdButton4, 0)                                                  \
  X(int16_t, cmdButton5, 0)                                                  \
  X(int16_t, cmdButton6, 0)                                                  \
  X(int16_t, cmdX, 0)                                                        \
  X(int16_t, cmdY, 0)                                                        \
  /* physics of the fighter being updated, loaded by its move set */         \
  X(double, maxSpeedX, 0)                                                    \
  X(double, gravity, 0)                                                      \
  X(double, maxFallSpeed, 0)                                                 \
  X(double, groundFriction, 0)                                               \
  X(double, airFriction, 0)                                                  \
  X(double, walkAcceleration, 0)                                             \
  X(double, jumpSpeed, 0)                                                    \
  /* hit stop, stage and camera */                                           \
  X(double, hitFreeze, 0)                                                    \
  X(int16_t, forceHit, 0)                                                    \
  X(int16_t, wallLeft, 30)                                                   \
  X(int16_t, wallRight, 1000)                                                \
  X(double, cameraX, 530)                                                    \
  X(double, cameraY, 240)                                                    \
  X(double, shakeX, 0)                                                       \
  X(double, shakeY, 0)                                                       \
  X(double, viewX, 530)                                                      \
  X(double, viewY, 240)                                                      \
  X(double, viewOffsetX, 210)                                                \
  X(double, viewOffsetY, 0)                                                  \
  X(double, stageOriginX, 530)                                               \
  /* the round */                                                            \
  X(int16_t, roundNumber, 1)                                                 \
  X(int16_t, roundWinner, 0)                                                 \
  X(int16_t, roundTimer, 99)                                                 \
  X(double, timeUnitLeft, 1000)                                              \
  /* the computer opponent's option table (entries in optionTable) */        \
  X(int16_t, optionCount, 0)                                                 \
  X(double, aiDistance, 0)                                                   \
  X(double, aiHeight, 0)

struct FightState {
  KVO_FIGHT_FIELDS(KVO_DECLARE_FIELD)
  Projectile projectile[kProjectileCount];
  BloodDrop blood[kBloodCount];
  ComputerOption optionTable[kOptionCount];
};

// Fighters 1 and 2 (index 0 unused) and the shared fight values.
extern Fighter fighter[3];
extern FightState fight;

// The command words as an array view: button 1..6.
int16_t& CommandButton(int button);

// Everything back to the start-up values (start-up and tests): both fighters
// with defence 0, block defence 1.0, no skin and no controller.
void ResetFightState();

// Puts a fighter down standing still on the ground at x, facing +x
// (facingRight) or -x, out of every move, grab, fall and hit count: where a
// round starts and where training's position reset puts the fighters. What
// else each keeps or sets (health, held stick, the item) is theirs.
void StandFighterAt(Fighter& f, double x, bool facingRight);

// The fight's values in the frame trace: fighter1, fighter2, the shared
// values at the top level, the projectiles and the live blood.
void TraceFightSection(JsonOut& out);

// ---- Set-up of a round --------------------------------------------------

// skinPose from characterId and colourSet.
void ChooseSkin(int player);
// The computer personality of fighter currentPlayer.
void RollComputerPersonality();
// Lets fighter currentPlayer take an option from the option table.
void PickComputerOption();

// Helpers shared by the fight code.
inline Fighter& Current() { return fighter[fight.currentPlayer == 2 ? 2 : 1]; }
inline Fighter& Other() { return fighter[fight.opponent == 2 ? 2 : 1]; }
// A roster number the tables can be indexed with (0 for anything else).
inline int RosterIndex(int characterId) { return InRosterRange(characterId) ? characterId : 0; }
