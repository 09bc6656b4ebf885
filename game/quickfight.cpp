/*
 * Handles the game's command-line options and the quick fight. ParseGameOption stores them in
 * quickFight and serviceRequested. ApplyGameOptions then starts the fight or the service menu, and
 * RunGameCommand prints a fighter's move list. A fight spec reads A:B[:STAGE], where either side
 * may carry a CPU- prefix. StartQuickFight sets up both fighters and enters the fight state
 * directly, without fighter select.
 */
#include "game/quickfight.h"

#include <cctype>
#include <cstdio>

#include "engine/engine.h"
#include "fight/fighter.h"
#include "fighters/movelist.h"
#include "fighters/roster.h"
#include "game/gameflow.h"
#include "game/roster.h"
#include "game/round.h"
#include "game/service.h"
#include "game/settings.h"

QuickFight quickFight;

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A roster number 1..kRosterSize from a name (any case) or a number; 0 when unknown.
int RosterNumber(const std::string& text) {
  // Only one or two digits count as a number, so std::stoi cannot fail here; "007" or "1x" is
  // looked up as a name instead.
  if (!text.empty() && text.size() <= 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
      (text.size() == 1 || std::isdigit(static_cast<unsigned char>(text[1])))) {
    int n = std::stoi(text);
    return InRosterRange(n) ? n : 0;
  }
  const std::string name = Upper(text);
  for (int i = 1; i <= kRosterSize; ++i)
    if (rosterTables.fighterName[i] == name) return i;
  return 0;
}

// The roster number of a fighter whose moves are built; 0 with a reason
// naming the option and the argument as given otherwise.
int BuiltRosterNumber(const std::string& option, const std::string& name, const std::string& given,
                      std::string& error) {
  // The roster tables are built on demand while the ninth name is still empty.
  if (rosterTables.fighterName[9].length == 0) BuildRosterTables();
  const int id = RosterNumber(name);
  if (id == 0) {
    error = option + ": unknown fighter '" + given + "' (a name such as GEN, or a number 1.." + std::to_string(kRosterSize) + ")";
    return 0;
  }
  if (!BuiltFighter(id)) {
    error = option + ": " + std::string(rosterTables.fighterName[id].View()) + "'s moves are not built yet";
    return 0;
  }
  return id;
}

bool ParseSide(const std::string& part, int side, QuickFight& q, std::string& error) {
  std::string name = part;
  q.computer[side] = 0;
  // The prefix matches in any case: "cpu-GEN" makes a computer side with the name "GEN". A part
  // shorter than four characters is simply compared whole.
  if (Upper(name.substr(0, 4)) == "CPU-") {
    q.computer[side] = 1;
    name = name.substr(4);
  }
  // The error quotes the part as given, prefix included.
  const int id = BuiltRosterNumber("--fight", name, part, error);
  if (id == 0) return false;
  q.characterId[side] = static_cast<int16_t>(id);
  return true;
}

} // namespace

bool ParseFightSpec(const std::string& spec, QuickFight& q, std::string& error) {
  if (rosterTables.fighterName[9].length == 0) BuildRosterTables();
  const size_t first = spec.find(':');
  if (first == std::string::npos) {
    error = "--fight needs A:B[:STAGE], not '" + spec + "'";
    return false;
  }
  const size_t second = spec.find(':', first + 1);
  const std::string a = spec.substr(0, first);
  // b is the text between the colons, or the rest when there is no second colon. For
  // "GEN:CPU-2:5", a is "GEN", b is "CPU-2" and stage is "5".
  const std::string b = spec.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (!ParseSide(a, 1, q, error) || !ParseSide(b, 2, q, error)) return false;
  // Without a STAGE part, the stage is side 1's fighter number.
  q.stageNumber = q.characterId[1];
  if (second != std::string::npos) {
    const std::string stage = spec.substr(second + 1);
    int n = 0;
    // An empty stage, more than two characters or any non-digit leaves n at 0, which fails the
    // range check.
    bool digits = !stage.empty() && stage.size() <= 2;
    for (char c : stage) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) n = std::stoi(stage);
    if (!InRosterRange(n)) {
      error = "--fight: stage '" + stage + "' is not a stage 1.." + std::to_string(kRosterSize);
      return false;
    }
    q.stageNumber = static_cast<int16_t>(n);
  }
  q.requested = 1;
  return true;
}

// Returns the number of arguments used (1 or 2), 0 when the argument is not a game option, or -1
// with error set.
int ParseGameOption(const std::vector<std::string>& args, size_t index, std::string& error) {
  const std::string& a = args[index];
  if (a == "--debug") {
    quickFight.debug = 1;
    return 1;
  }
  if (a == "--moves") {
    if (index + 1 >= args.size()) {
      error = "--moves needs a fighter name";
      return -1;
    }
    const int id = BuiltRosterNumber("--moves", args[index + 1], args[index + 1], error);
    if (id == 0) return -1;
    quickFight.movesFor = static_cast<int16_t>(id);
    return 2;
  }
  if (a == "--service") {
    serviceRequested = 1;
    return 1;
  }
  if (a == "--fight") {
    if (index + 1 >= args.size()) {
      error = "--fight needs a value";
      return -1;
    }
    // The spec is parsed into a copy, so a failing --fight leaves the earlier quickFight untouched
    // even when one side was already written.
    QuickFight q = quickFight;
    if (!ParseFightSpec(args[index + 1], q, error)) return -1;
    quickFight = q;
    return 2;
  }
  return 0;
}

void ResetQuickFight() { quickFight = QuickFight{}; }

void ApplyGameOptions() {
  if (quickFight.debug == 1) engine.debugMode = 1;
  // A requested quick fight takes precedence over --service.
  if (quickFight.requested == 1) StartQuickFight(quickFight);
  else if (serviceRequested == 1) EnterServiceMenu();
}

int RunGameCommand() {
  // -1 tells the caller that no command was asked for.
  if (quickFight.movesFor == 0) return -1;
  char error[160];
  const FighterDef* def = BuiltFighter(quickFight.movesFor);
  if (!InitMoveSets(error, sizeof error) || !def) {
    std::fprintf(stderr, "kvo_system: %s\n", error);
    return 1;
  }
  FrameRules rules;
  rules.stunEndsWithAttacker = fyr.balanceStun == 1;
  std::fputs(MoveListText(*def, rules).c_str(), stdout);
  return 0;
}

void StartComputerMatch(int a, int b, int stage) {
  QuickFight q;
  q.requested = 1;
  q.characterId[1] = static_cast<int16_t>(a);
  q.characterId[2] = static_cast<int16_t>(b);
  q.computer[1] = q.computer[2] = 1;
  q.stageNumber = static_cast<int16_t>(stage);
  StartQuickFight(q);
}

void StartQuickFight(const QuickFight& q) {
  for (int s = 1; s <= 2; ++s) {
    Fighter& f = fighter[s];
    f.characterId = q.characterId[s];
    // A computer side gets controller 0; a human side gets its own side number.
    f.controller = static_cast<int16_t>(q.computer[s] == 1 ? 0 : s);
    f.colourSet = 1;
    f.score = 0;
    game.side[s].selectCursor = f.characterId;
    game.side[s].selectConfirmed = 1;
  }
  // A mirror match: the second side takes the other colouring.
  if (fighter[1].characterId == fighter[2].characterId) fighter[2].colourSet = 2;
  game.stageNumber = q.stageNumber;
  game.ladderOpponent = q.characterId[2];
  ClearBeaten();
  game.attractMode = 0;
  SetDemoMode(0);
  game.gameState = kStateFight;
  RecountHumans();
  // With no human controller the fight is marked to be watched to its end.
  game.quickWatch = game.humanCount == 0 ? 1 : 0;
  // The match starts only after the fighters, stage and state are set. The engine policy is synced
  // afterwards because the demo mode and game state have just changed.
  StartMatch();
  SyncEnginePolicy();
}
