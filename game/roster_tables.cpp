// The roster handed down to the layers below, once at start-up.
#include <string_view>

#include "engine/sound_names.h"
#include "game/roster.h"

namespace {

// A null pointer gives an empty view, because a std::string_view must not be built from a null
// pointer. Missing samples and music therefore come out empty.
std::string_view NameOrNothing(const char* name) { return name ? std::string_view(name) : std::string_view(); }

} // namespace

// Fills the same rows as the copy in roster.cpp, plus skin poses, personality and figure size. It
// also registers every record's samples and stage music in the sound list.
void BuildRosterTables() {
  rosterTables = RosterTables{};
  for (int i = 0; i <= kRosterSize; ++i) {
    // For i = 0, InRosterRange fails and RosterEntryOf returns entry 0 anyway, so every i maps to
    // its own record.
    const RosterEntry& entry = RosterEntryOf(i);
    rosterTables.fighterName[i] = entry.name;
    char right[13] = "            ";
    std::string_view name(entry.name);
    name.copy(right + (12 - name.size()), name.size());
    rosterTables.fighterNameRight[i] = std::string_view(right, 12);
    rosterTables.winCaption[i] = entry.caption;
    rosterTables.winSample[i] = NameOrNothing(entry.winSample);
    rosterTables.defeatSample[i] = NameOrNothing(entry.defeatSample);
    rosterTables.textColour1[i] = entry.textColour[0];
    rosterTables.textColour2[i] = entry.textColour[1];
    rosterTables.outlineColour1[i] = entry.outlineColour[0];
    rosterTables.outlineColour2[i] = entry.outlineColour[1];
    rosterTables.skin1[i] = entry.skin[0];
    rosterTables.skin2[i] = entry.skin[1];
    rosterTables.personality[i] = entry.personality;
    rosterTables.figureSize[i] = entry.figureSize;
    rosterTables.stageColourA[i] = entry.stageColour[0];
    rosterTables.stageColourB[i] = entry.stageColour[1];
    // Each record passes three samples, empty where one is missing.
    for (const char* sample : {entry.nameSample, entry.winSample, entry.defeatSample})
      AddGameSample(NameOrNothing(sample));
    // Every stage's music loops.
    AddGameTrack(NameOrNothing(entry.stageMusic), 1);
  }
}
