// The training mode's frame: the dummy's controls, recording and playback,
// position reset, health refill, the time scale, and the menu.
#include "training/training.h"

#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "fight/fight_update.h"
#include "fight/fighter.h"
#include "fighters/moveset.h"
#include "game/gameflow.h"
#include "game/quickfight.h"
#include "game/round.h"
#include "game/settings.h"
#include "platform/platform.h"

// The one shared training state; ResetTraining copies a default-constructed value over it.
TrainingMode training;

namespace {

// Both fighters must be free and grounded this long before health is refilled.
constexpr double kRefillAfterMs = 1000;
constexpr double kArmedCalmMs = 500;   // block after the first hit: the exchange is over after this
constexpr double kCornerGap = 150;     // distance between the fighters in a corner
constexpr double kCornerMargin = 50;   // the cornered fighter's distance from the wall

// Any side value other than 1 maps to fighter 2, so indexing stays on 1 or 2.
Fighter& Dummy() { return fighter[training.dummySide == 1 ? 1 : 2]; }
Fighter& Human() { return fighter[training.humanSide == 1 ? 1 : 2]; }
PlayerInput& DummyInput() { return player[training.dummySide == 1 ? 1 : 2]; }
PlayerInput& HumanInput() { return player[training.humanSide == 1 ? 1 : 2]; }
const char* HumanKeyboard() { return training.humanSide == 2 ? "KEYBOARD2" : "KEYBOARD1"; }

// A 32-bit xorshift step (shifts 13, 17, 5) whose state lives in training.randomState.
uint32_t NextRandom() {
  uint32_t x = training.randomState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  training.randomState = x;
  return x;
}

// StepDirection and StepButton carry each word over from the last frame, as the poll does for a
// player. Start and coin are cleared each frame.
void SetDummyWords(int x, int y, const bool buttons[6]) {
  PlayerInput& in = DummyInput();
  // The poll's own stepping, so the dummy's words read like a player's.
  in.stickX = StepDirection(in.stickX, x < 0, x > 0);
  in.stickY = StepDirection(in.stickY, y < 0, y > 0);
  bool any = false;
  for (int b = 1; b <= 6; ++b) {
    in.button[b] = CapHeld(StepButton(in.button[b], buttons[b - 1]));
    any = any || buttons[b - 1];
  }
  in.anyButton = StepAnyButton(in.anyButton, any);
  in.startButton = 0;
  in.coinButton = 0;
}

// Recorded words are copied as stored, since they were already stepped when recorded. stickX is
// negated when the dummy now faces differently from when it was recorded, so forward stays
// forward.
void SetDummyRecorded(const RecordedInput& r, bool mirror) {
  PlayerInput& in = DummyInput();
  in.stickX = static_cast<int16_t>(mirror ? -r.stickX : r.stickX);
  in.stickY = r.stickY;
  bool any = false;
  for (int b = 1; b <= 6; ++b) {
    in.button[b] = r.button[b - 1];
    any = any || r.button[b - 1] > 0;
  }
  in.anyButton = StepAnyButton(in.anyButton, any);
  in.startButton = 0;
  in.coinButton = 0;
}

// Each side's phase once the frame's fight has run (index 0 unused): nothing
// after it in the frame changes a fighter's step or state.
struct Phases {
  FramePhase of[3];
  bool Free(int side) const { return of[side] == FramePhase::kIdle; }
};

// Index 0 is filled with idle only to complete the array.
Phases PhasesNow() { return {{FramePhase::kIdle, PhaseOfFighter(fighter[1], false), PhaseOfFighter(fighter[2], false)}}; }

// The dummy holds away from the player (down and away against low attacks).
void HoldBlock(int& x, int& y) {
  // Away means -1 when the dummy is left of the human or level with it, otherwise 1. Down is held
  // only against a human in the LOW_ATTACK state.
  x = Dummy().x <= Human().x ? -1 : 1;
  y = Human().state == "LOW_ATTACK" ? 1 : 0;
}

void ApplyComputerControl() {
  Fighter& d = Dummy();
  // 0 hands the dummy to the computer; otherwise it stays on its own side's controls.
  const int16_t wanted = training.dummyAction == kDummyComputer ? 0 : training.dummySide;
  if (d.controller != wanted) {
    // AI state is cleared on a switch, so nothing from an earlier spell under the computer carries
    // over.
    d.controller = wanted;
    d.aiOption.Clear();
    d.aiButton = 0;
    d.aiTimer = 0;
  }
  if (wanted == 0) d.aiLevel = training.computerLevel;
  RecountHumans();
}

// The dummy's words for the next frame, from what the fight looks like now.
void DriveDummy(double gameMs, const Phases& phases) {
  bool buttons[6] = {};
  int x = 0, y = 0;
  const Fighter& d = Dummy();
  const bool threat = ThreatensBlock(d, Human());
  switch (training.dummyAction) {
    case kDummyCrouch: y = 1; break;
    case kDummyJump: y = -1; break;
    case kDummyBlockAll:
      if (threat) HoldBlock(x, y);
      break;
    case kDummyBlockAfterHit: {
      const FramePhase phase = phases.of[training.dummySide == 1 ? 1 : 2];
      // A hit or knockdown arms blocking. It disarms after 500 ms of both fighters free with no
      // threat, and any busy or threatening frame restarts that count: 32 calm frames of 16 ms
      // give 512 ms and disarm.
      if (phase == FramePhase::kHitStun || phase == FramePhase::kDown) {
        training.blockArmed = 1;
        training.armedCalmMs = 0;
      }
      if (training.blockArmed == 1) {
        if (phases.Free(1) && phases.Free(2) && !threat) {
          training.armedCalmMs += gameMs;
          if (training.armedCalmMs >= kArmedCalmMs) training.blockArmed = 0;
        } else {
          training.armedCalmMs = 0;
        }
      }
      if (training.blockArmed == 1 && threat) HoldBlock(x, y);
      break;
    }
    case kDummyRandomBlock:
      // The choice is made once per threat, on its first frame, from bit 7 of the random value.
      // threatSeen holds the previous frame's threat.
      if (threat && training.threatSeen == 0) training.blockThisThreat = (NextRandom() >> 7) & 1;
      training.threatSeen = threat ? 1 : 0;
      if (threat && training.blockThisThreat == 1) HoldBlock(x, y);
      break;
    case kDummyPlaybackOnce:
    case kDummyPlaybackLoop:
      if (training.playing == 1 && training.recordLength > 0) {
        if (training.playPosition >= training.recordLength) {
          // A loop rewinds. A single play stops, and break falls through to neutral words.
          if (training.dummyAction == kDummyPlaybackLoop) {
            training.playPosition = 0;
          } else {
            training.playing = 0;
            break;
          }
        }
        SetDummyRecorded(training.record[training.playPosition], Dummy().facing != training.recordFacing);
        training.playPosition += 1;
        // Returns so the recorded words are not overwritten by SetDummyWords.
        return;
      }
      break;
    default: break;
  }
  SetDummyWords(x, y, buttons);
}

void RecordFrame(double gameMs) {
  const PlayerInput& in = DummyInput();
  // Hitting either cap stops recording, and that frame is not stored.
  if (training.recordLength >= kRecordCapacity || training.recordedMs >= kRecordMaxMs) {
    ToggleRecording();
    return;
  }
  // Stores the dummy's words as they are before this frame's fight, since the human's keys drive
  // the dummy's device while recording.
  RecordedInput& r = training.record[training.recordLength++];
  r.stickX = static_cast<int8_t>(in.stickX);
  r.stickY = static_cast<int8_t>(in.stickY);
  for (int b = 1; b <= 6; ++b) r.button[b - 1] = static_cast<int8_t>(in.button[b]);
  training.recordedMs += gameMs;
}

// Health back to full once both fighters have been free for a second (and
// at once for a fighter a blow would finish: training never ends).
void Refill(double gameMs, const Phases& phases) {
  for (int s = 1; s <= 2; ++s) {
    Fighter& f = fighter[s];
    // Runs whether or not refill is on, so no fighter stays dead.
    if (f.health <= 0) {
      f.health = f.healthShown = kFullHealth;
      f.deathTimer = 0;
      f.deathCried = 0;
    }
  }
  if (training.refill == 0) return;
  const bool calm = phases.Free(1) && phases.Free(2) && fighter[1].airborne == 0 && fighter[2].airborne == 0;
  // Any frame that is not calm restarts the count.
  training.calmMs = calm ? training.calmMs + gameMs : 0;
  if (training.calmMs < kRefillAfterMs) return;
  for (int s = 1; s <= 2; ++s) {
    Fighter& f = fighter[s];
    if (f.health < kFullHealth) f.health = f.healthShown = kFullHealth;
    f.balance = 0;
  }
}

// A finished fighter is not the end of a training round: the round carries on.
void KeepTheRoundGoing() {
  // The round timer is pinned every call, and a fight that has moved past PLAY is put back.
  fight.roundTimer = fyr.maxGameTimer;
  if (game.phase == "PLAY") return;
  if (game.phase == "PREWIN" || fight.roundWinner != 0) {
    fight.roundWinner = 0;
    for (int s = 1; s <= 2; ++s) {
      Fighter& f = fighter[s];
      // Steps of 1000 and over are put back to standing at step 1.
      if (f.step >= 1000) {
        f.step = 1;
        f.stepTimer = 100;
        f.state = "STAND";
      }
    }
  }
  game.phase = "PLAY";
  game.phaseTimer = 0;
}

void QuickRecovery() {
  if (training.quickRecovery == 0) return;
  Fighter& d = Dummy();
  // Lying down (step -5 holds the fall's lying time): up at once.
  if (d.step == -5 && d.health > 0 && d.y >= kGroundY) d.stepTimer = 0;
}

// The latch keeps last frame's key state, so this is true only on the first frame the key is down.
bool KeyPressed(int vk, int16_t& latch) {
  const bool down = PlatformKeyDown(vk);
  const bool pressed = down && latch == 0;
  latch = down ? 1 : 0;
  return pressed;
}

void StartPlayback() {
  // Plays only if something is recorded.
  training.playing = training.recordLength > 0 ? 1 : 0;
  training.playPosition = 0;
}

} // namespace

void RestartChosenPlayback() {
  if (training.dummyAction == kDummyPlaybackOnce || training.dummyAction == kDummyPlaybackLoop) StartPlayback();
}

void ToggleRecording() {
  // Starting recording changes a computer dummy to standing so the AI does not fight the player's
  // keys. The human's side loses its device and words, so that fighter stands.
  if (training.recording == 0) {
    training.recording = 1;
    training.recordLength = 0;
    training.recordedMs = 0;
    training.recordFacing = Dummy().facing;
    training.playing = 0;
    if (training.dummyAction == kDummyComputer) training.dummyAction = kDummyStand;
    ApplyComputerControl();
    // The player's keys move the dummy; the player's own fighter stands.
    DummyInput().inputDevice = HumanKeyboard();
    PlayerInput& h = HumanInput();
    h.inputDevice = "NONE";
    h.stickX = h.stickY = 0;
    for (int b = 1; b <= 6; ++b) h.button[b] = 0;
    h.anyButton = 0;
    PlaySample("select.wav");
  } else {
    training.recording = 0;
    DummyInput().inputDevice = "NONE";
    HumanInput().inputDevice = HumanKeyboard();
    // With a recording made, the action becomes a single playback unless it is already a loop, and
    // playback starts at once.
    if (training.recordLength > 0 && training.dummyAction != kDummyPlaybackLoop)
      training.dummyAction = kDummyPlaybackOnce;
    StartPlayback();
    PlaySample("choose.wav");
  }
}

void ResetPositions(int place) {
  // Any out-of-range place is treated as the centre.
  if (place < 0 || place >= kPlaceCount) place = kPlaceCentre;
  const double left = fight.wallLeft, right = fight.wallRight;
  const double centre = 0.5 * (left + right);
  // Uses the configured start distance only when it is positive and fits 100 inside the walls,
  // else 200. Walls 0 and 1000 with distance 300 put the fighters at 350 and 650; the left corner
  // puts the dummy at 50 and the human at 200.
  const double half = 0.5 * (fyr.playerStartDistance > 0 && fyr.playerStartDistance < right - left - 100
                                  ? fyr.playerStartDistance
                                  : 200);
  double humanX = centre - half, dummyX = centre + half;
  switch (place) {
    case kPlaceLeftCorner:
      dummyX = left + kCornerMargin;
      humanX = dummyX + kCornerGap;
      break;
    case kPlaceRightCorner:
      dummyX = right - kCornerMargin;
      humanX = dummyX - kCornerGap;
      break;
    case kPlaceSwapped:
      humanX = centre + half;
      dummyX = centre - half;
      break;
    default: break;
  }
  auto put = [](Fighter& f, double x, bool facingRight) {
    StandFighterAt(f, x, facingRight);
    f.health = f.healthShown = kFullHealth;
  };
  // Each faces the other.
  put(Human(), humanX, humanX < dummyX);
  put(Dummy(), dummyX, dummyX < humanX);
  for (Projectile& p : fight.projectile) p = Projectile{};
  const double limit = fyr.cameraWallLimit;
  double camera = 0.5 * (humanX + dummyX);
  // The camera stays at least cameraWallLimit from each wall.
  if (camera < left + limit) camera = left + limit;
  if (camera > right - limit) camera = right - limit;
  fight.cameraX = fight.viewX = camera;
  fight.hitFreeze = 0;
  // The reset also clears the time scale, the calm and armed timers and the frame meter, and
  // rewinds any chosen playback.
  engine.timeScale = 1.0;
  training.calmMs = 0;
  training.blockArmed = 0;
  RestartChosenPlayback();
  ResetFrameMeter();
}

void StartTraining(int human, int a, int b, int stage) {
  // A running session is stopped first, so its saved settings are restored before being saved
  // again.
  if (training.active == 1) StopTraining();
  ResetTraining();
  training.humanSide = static_cast<int16_t>(human == 2 ? 2 : 1);
  training.dummySide = static_cast<int16_t>(3 - training.humanSide);
  QuickFight q;
  q.requested = 1;
  q.characterId[training.humanSide] = static_cast<int16_t>(a);
  q.characterId[training.dummySide] = static_cast<int16_t>(b);
  // Both sides start human-controlled; ApplyComputerControl then decides the dummy's controller.
  q.computer[training.humanSide] = 0;
  q.computer[training.dummySide] = 0;
  q.stageNumber = static_cast<int16_t>(stage);
  StartQuickFight(q);
  training.active = 1;
  // Saved after StartQuickFight and restored by StopTraining.
  training.savedMaxGameTimer = fyr.maxGameTimer;
  training.savedDrawWhammys = fyr.drawWhammys;
  fyr.maxGameTimer = 0;
  fight.roundTimer = 0;
  game.phase = "PLAY";
  game.phaseTimer = 0;
  PlayerInput& d = DummyInput();
  // The dummy has no device, so only DriveDummy sets its words.
  d.inputDevice = "NONE";
  d.stickX = d.stickY = 0;
  for (int b = 1; b <= 6; ++b) d.button[b] = 0;
  d.anyButton = 0;
  HumanInput().inputDevice = HumanKeyboard();
  ApplyComputerControl();
  ResetPositions(kPlaceCentre);
  inputDisplay = InputDisplay{};
  engine.paused = 0;
}

void StopTraining() {
  if (training.active == 0) return;
  training.active = 0;
  training.recording = 0;
  training.menuOpen = 0;
  fyr.maxGameTimer = training.savedMaxGameTimer;
  fyr.drawWhammys = training.savedDrawWhammys;
  // Both sides go back to their own keyboards whatever they used before.
  player[1].inputDevice = "KEYBOARD1";
  player[2].inputDevice = "KEYBOARD2";
  engine.paused = 0;
}

// Order per frame: menu, keys, settings, scaled time, recording, the fight, then refill, recovery,
// displays and the dummy's next words. The frame deltas are restored last, so scaling does not
// build up from frame to frame.
void UpdateTraining() {
  if (training.active == 0) {
    UpdateFight();
    return;
  }
  // Start (P on the keys, start on a pad) opens the menu; the engine's pause
  // stops the game time while it shows.
  if (training.menuOpen == 0 && training.recording == 0 && HumanInput().startButton == 1) engine.paused = 1;
  if (engine.paused == 1) {
    if (training.menuOpen == 0) {
      training.menuOpen = 1;
      training.moveListPage = 0;
      training.menuRow = 0;
      PlaySample("select.wav");
    } else {
      UpdateTrainingMenu();
    }
    return;
  }
  // Reached only when not paused, so a pause cleared elsewhere also closes the menu.
  training.menuOpen = 0;

  // Backspace (the select button of a pad, which is the coin key) puts both
  // fighters back; Tab starts and stops recording.
  if (KeyPressed(VK_BACKSPACE_KEY, training.resetKeyLatch) || HumanInput().coinButton == 1) {
    if (training.recording == 1) ToggleRecording();
    ResetPositions(training.place);
  }
  if (KeyPressed(VK_TAB_KEY, training.recordKeyLatch)) ToggleRecording();

  fyr.drawWhammys = training.hitBoxes;
  ApplyComputerControl();
  KeepTheRoundGoing();

  // The time scale slows the fight's clock (not the menu's).
  const double frameDelta = engine.frameDelta, rawFrameDelta = engine.rawFrameDelta;
  // An out-of-range time scale falls back to index 0.
  const double scale = kTimeScales[training.timeScale >= 0 && training.timeScale < kTimeScaleCount ? training.timeScale : 0];
  engine.frameDelta *= scale;
  engine.rawFrameDelta *= scale;
  const double gameMs = std::nearbyint(engine.frameDelta);
  if (training.recording == 1) RecordFrame(gameMs);

  UpdateFight();

  KeepTheRoundGoing();
  const Phases phases = PhasesNow();
  Refill(gameMs, phases);
  QuickRecovery();
  UpdateInputDisplay(gameMs);
  UpdateFrameMeter(gameMs);
  // While recording, the player's keys drive the dummy, so it is not driven here.
  if (training.recording == 0) DriveDummy(gameMs, phases);
  engine.frameDelta = frameDelta;
  engine.rawFrameDelta = rawFrameDelta;
}

void ResetTraining() {
  // Built once and copied, so every reset starts from the same defaults.
  static const TrainingMode kDefaults{};
  training = kDefaults;
  inputDisplay = InputDisplay{};
  frameMeter = FrameMeter{};
}
