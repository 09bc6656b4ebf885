// Stand-ins for the fight engine's update and drawing, so the game flow runs
// before the fight exists. The fight engine's own UpdateFight and
// DrawFightScene replace this file.
#include "game/screens.h"

void UpdateFight() {}
void DrawFightScene() {}
