#include "game/gameflow.h"

#include "engine/canvas.h"
#include "engine/json.h"
#include "engine/trace.h"
#include "game/settings.h"

GameFlow game;
GameSettings fyr;

bool InitGameFlow(std::string&) { return true; }

void UpdateGame() {}

void RenderGame() { ClearCanvas(); }

void ResetGameState() {
  game = GameFlow{};
  fyr = GameSettings{};
}

std::string GameSettingsText() { return {}; }

void TraceGameSection(JsonOut& out) {
  out.Field("gameState", game.gameState);
  out.Field("attractMode", game.attractMode);
  out.Field("demoMode", game.demoMode);
  out.Field("credits", game.credits);
  out.Field("phase", game.phase.View());
  out.Field("phaseTimer", game.phaseTimer);
}
