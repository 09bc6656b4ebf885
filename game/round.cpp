/*
 * Runs a match between side 1 and side 2 on one stage. StartMatch clears the rounds won, sets the
 * stage walls and calls StartRound. StartRound resets the camera, both fighters, their attack
 * power and computer personalities, the projectiles and the blood, then opens the PREROUND phase
 * and the stage music. UpdateRoundFlow is called every frame the round is not in play. It moves
 * the announcer through PREROUND, ROUND, NUMBER, FIGHT and PLAY, and after a decided round through
 * PREWIN, WINS, the optional perfect phases and POSTWIN. EndOfRound then chooses what follows.
 * DrawRoundBanner draws the text of whichever phase is current.
 */
#include "game/round.h"
#include "game/linked.h"

#include <charconv>
#include <string_view>

#include "engine/engine.h"
#include "engine/sound.h"
#include "engine/sound_names.h"
#include "engine/text.h"
#include "fight/fighter.h"
#include "fight/hits.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "game/screens.h"
#include "game/settings.h"

namespace {

// Round-start values of one fighter.
void ResetForRound(Fighter& f, int side) {
  // The fighters stand symmetrically about cameraX. With cameraX 330 and a start distance of 200,
  // side 1 stands at 230 and side 2 at 430.
  const double half = 0.5 * fyr.playerStartDistance;
  StandFighterAt(f, side == 1 ? fight.cameraX - half : fight.cameraX + half, side == 1);
  f.controlsLive = 0;
  f.holdsItem = 1;
  f.health = kFullHealth;
  f.healthShown = kFullHealth;
  f.deathTimer = 0;
  f.deathCried = 0;
  f.holdLeft = f.holdRight = f.holdDown = 0;
  f.releaseLeft = f.releaseRight = f.releaseDown = 0;
  // A blank direction history of 13 underscores, with specialMotion at -1, so no input from the
  // previous round carries over.
  f.directionLog = "_____________";
  f.directionAge = 0;
  f.specialMotion = -1;
  f.itemFlying = 0;
  f.itemX = f.itemY = f.itemVx = f.itemVy = f.itemAngle = 0;
  f.itemDir = 0;
  f.aiOption.Clear();
  f.aiButton = 0;
  f.aiTimer = 0;
}

// Counts only numbers 1..kRosterSize, so entry 0 never counts. The result raises the computer's
// attack power in StartRound.
int BeatenCount() {
  int n = 0;
  for (int i = 1; i <= kRosterSize; ++i)
    if (game.beaten[i] != 0) ++n;
  return n;
}

// Only human sides take their select cursor; computer sides keep the fighter the ladder gave them.
void HumanSidesFromCursors() {
  for (int s = 1; s <= 2; ++s)
    if (fighter[s].controller != 0) fighter[s].characterId = game.side[s].selectCursor;
}

// A match ends only when a side 1 or side 2 winner has reached fyr.maxRoundsToWin; a draw (winner
// 0) never ends it. Whether or not the match ended, a new round starts unless the state is now the
// ending.
void EndOfRound() {
  const int winner = fight.roundWinner;
  if ((winner == 1 || winner == 2) && game.side[winner].roundsWon >= fyr.maxRoundsToWin) {
    // 3 - winner maps side 1 to side 2 and side 2 to side 1.
    const int loser = 3 - winner;
    game.quickWatch = 0;  // a watched match is over: the usual rules from here on
    if (linkedPlay.active == 1) {
      LogMessage("side " + std::to_string(winner) + " won the linked match");
      ReturnToLinkedSelect();  // linked cabinets: the rematch starts at select
    } else if (fighter[loser].controller == 0) {
      const int id = RosterIndex(fighter[loser].characterId);
      // A roster index of 0 is not recorded as beaten.
      if (id != 0) game.beaten[id] = 1;
      game.gameState = kStateVersus;
      ResetVersusSlides();
      game.phaseTimer = 0;
      ChooseNextOpponent();
      HumanSidesFromCursors();
    } else if (game.humanCount <= 1) {
      game.gameState = kStateContinue;
      game.phase.Clear();
      EnterContinue(loser);
    } else {
      EnterContinue(loser);
      Fighter& f = fighter[loser];
      // With no ladder opponent yet, the computer takes over the losing side as fighter 1.
      f.characterId = game.ladderOpponent == 0 ? 1 : game.ladderOpponent;
      game.gameState = kStateVersus;
      const Fighter& w = fighter[winner];
      // If the computer's fighter is the same as the winner's, in the same colouring, it switches
      // to the other colouring. Colouring 1 becomes 2, and 2 becomes 1.
      if (f.characterId == w.characterId && f.colourSet == w.colourSet)
        f.colourSet = static_cast<int16_t>(f.colourSet == 1 ? 2 : 1);
      ResetVersusSlides();
      game.phaseTimer = 0;
      HumanSidesFromCursors();
      RecountHumans();
    }
  }
  // ChooseNextOpponent can lead to the ending; in that case no further round is started.
  if (game.gameState != kStateEnding) {
    fight.roundNumber = static_cast<int16_t>(fight.roundNumber + 1);
    StartRound();
  }
}

// True only for a decided round in which the winner ended at full health or more.
bool PerfectWinner() {
  const int w = fight.roundWinner;
  return (w == 1 || w == 2) && fighter[w].health >= kFullHealth;
}

void Banner(double x, double y, std::string_view text, double scale, int columns, int rows) {
  DrawText(x, y, text, 11, 9, scale, columns, rows);
}

} // namespace

int StageWallRight(int stageNumber) { return RosterEntryOf(stageNumber).wallRight; }

// Does nothing when the record has no name sample; entry 0 is one such record.
void SayFighterName(int rosterNumber) {
  if (const char* name = RosterEntryOf(rosterNumber).nameSample) PlaySample(name);
}

// game.stageNumber must be set beforehand, because it picks the right wall. Clearing the music
// flags lets the select and versus music start again the next time those screens run.
void StartMatch() {
  game.side[1].roundsWon = 0;
  game.side[2].roundsWon = 0;
  fight.wallLeft = 30;
  fight.wallRight = static_cast<int16_t>(StageWallRight(game.stageNumber));
  game.versusMusicStarted = 0;
  game.selectMusicStarted = 0;
  fight.roundNumber = 1;
  StartRound();
}

void StartRound() {
  // The camera starts at half the right wall plus the left wall. With wallRight 600 and wallLeft
  // 30, that is 300 + 30 = 330.
  fight.cameraX = fight.wallRight / 2.0 + fight.wallLeft;
  fight.cameraY = 240;
  fight.shakeX = fight.shakeY = 0;
  fight.viewX = fight.cameraX;
  fight.viewY = fight.cameraY;
  fight.stageOriginX = fight.cameraX;
  fight.hitFreeze = 0;
  fight.forceHit = 0;
  engine.timeScale = 1.0;
  ResetForRound(fighter[1], 1);
  ResetForRound(fighter[2], 2);

  // Computer power grows with each beaten fighter. For example, a handicap of 1.0 plus 0.1 for
  // each of 3 beaten fighters gives 1.3.
  const double computerPower = fyr.comHandicap + fyr.comAddHandicap * BeatenCount();
  for (int s = 1; s <= 2; ++s)
    fighter[s].attackPower = fighter[s].controller == 0 ? computerPower : fyr.humanHandicap;

  // RollComputerPersonality takes no argument, so the side is set through fight.currentPlayer and
  // fight.opponent before each call. After the loop they are left at 2 and 1.
  for (int s = 1; s <= 2; ++s) {
    fight.currentPlayer = static_cast<int16_t>(s);
    fight.opponent = static_cast<int16_t>(3 - s);
    RollComputerPersonality();
  }
  for (Projectile& p : fight.projectile) p = Projectile{};
  ChooseSkin(1);
  ChooseSkin(2);

  SetPhase("PREROUND");
  fight.roundTimer = fyr.maxGameTimer;
  fight.timeUnitLeft = fyr.maxTimeUnitLength;
  fight.roundWinner = 0;
  RecountHumans();
  for (BloodDrop& d : fight.blood) d = BloodDrop{};
  // Entry 0, for a number outside the roster, has no music.
  if (const char* music = RosterEntryOf(game.stageNumber).stageMusic) PlayMusic(music, 1);
}

void UpdateRoundFlow() {
  const double t = game.phaseTimer;
  const int winner = fight.roundWinner;
  // The phases follow one another only through these timers. Each check is a separate if, tested
  // in order on the same frame.
  if (game.phase == "PREROUND" && t >= 800) {
    // Rounds after the fifth are announced with "final.wav".
    PlaySample(fight.roundNumber > 5 ? "final.wav" : "round.wav");
    SetPhase("ROUND");
  }
  if (game.phase == "ROUND" && game.phaseTimer >= 1200) {
    const char* number = RoundNumberSample(fight.roundNumber);
    // Falls back to "round.wav" when the round number has no sample of its own.
    PlaySample(number ? number : "round.wav");
    SetPhase("NUMBER");
  }
  if (game.phase == "NUMBER" && game.phaseTimer >= 1400) {
    PlaySample("fight.wav");
    SetPhase("FIGHT");
  }
  if (game.phase == "FIGHT" && game.phaseTimer >= 500) SetPhase("PLAY");
  if (game.phase == "PREWIN" && game.phaseTimer >= 2000) {
    if (winner == 1 || winner == 2) {
      SayFighterName(fighter[winner].characterId);
      game.side[winner].roundsWon = static_cast<int16_t>(game.side[winner].roundsWon + 1);
    } else {
      // In a draw, only side 1's health chooses the sample: full health plays "draw.wav", anything
      // less plays the other one.
      PlaySample(fighter[1].health >= kFullHealth ? "draw.wav" : "holyshitdraw.wav");
    }
    SetPhase("WINS");
  }
  if (game.phase == "WINS" && game.phaseTimer >= 1000) {
    if (winner == 1 || winner == 2) PlaySample("wins.wav");
    // The perfect phases are entered only when PerfectWinner holds.
    SetPhase(PerfectWinner() ? "PREPERFECT" : "POSTWIN");
  }
  if (game.phase == "PREPERFECT" && game.phaseTimer >= 1000) {
    PlaySample("perfect.wav");
    // A perfect round adds 10000 points to the winner's score.
    if (winner == 1 || winner == 2) AddScore(fighter[winner].score, 10000);
    SetPhase("PERFECT");
  }
  if (game.phase == "PERFECT" && game.phaseTimer >= 1500) SetPhase("POSTWIN");
  if (game.phase == "POSTWIN" && game.phaseTimer >= 2200) {
    EndOfRound();
  }
}

void DrawRoundBanner() {
  const std::string_view phase = game.phase.View();
  if (phase == "ROUND" || phase == "NUMBER") {
    Banner(15.9, 5.5, "ROUND", 0.12, 37, 15);
    // Two leading blanks, then the round number's digits. Round 3 becomes "  3", three characters
    // long; the 16-character buffer leaves room for any int16_t value.
    char text[16] = "  ";
    auto end = std::to_chars(text + 2, text + sizeof text, fight.roundNumber).ptr;
    Banner(10.05, 4.8, std::string_view(text, static_cast<size_t>(end - text)), 0.23, 26, 11);
  }
  if (phase == "FIGHT") Banner(9.4, 5.3, " FIGHT ", 0.18, 26, 11);
  if (phase == "WINS" || phase == "POSTWIN" || phase == "PREPERFECT" || phase == "PERFECT") {
    const int w = fight.roundWinner;
    // In a draw, id is 0, so the caption shown is entry 0's spaced-out "D   R   A   W".
    const int id = w == 1 || w == 2 ? RosterIndex(fighter[w].characterId) : 0;
    Banner(12.1, 5, rosterTables.winCaption[id].View(), 0.12, 37, 15);
  }
  // "P E R F E C T" is drawn under the caption only in these two phases, and only while the winner
  // is still at full health.
  if ((phase == "PERFECT" || phase == "POSTWIN") && PerfectWinner()) Banner(12.1, 6, "P E R F E C T", 0.15, 37, 15);
}
