// The fight's records filled from above: its settings, its hooks and the
// roster tables.
#include "fight/fight_hooks.h"
#include "fight/fight_settings.h"
#include "fight/roster_tables.h"

FightSettings fightSettings;
FightHooks fightHooks;
RosterTables rosterTables;
