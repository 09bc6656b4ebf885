#pragma once
// The roster tables (fight/roster_tables.h): names, captions, samples and
// colours of the fighters and the stage interface colours. Built once
// at start-up.
#include "fight/roster_tables.h"

void BuildRosterTables();
