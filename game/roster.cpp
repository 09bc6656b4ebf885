#include "game/roster.h"

#include "engine/sound_names.h"

namespace {

struct RosterRow {
  const char* name;
  const char* caption;
};

const RosterRow kRoster[kRosterSize + 1] = {
    {"GOD", "D   R   A   W"},
    {"DEVOZIRE", "DEVOZIRE WINS"},
    {"DAZIDI", " DAZIDI WINS "},
    {"JABBER", " JABBER WINS "},
    {"SKATO", " SKATO  WINS "},
    {"HYKER", " HYKER  WINS "},
    {"BEAKER", " BEAKER WINS "},
    {"MAKO", "  MAKO WINS  "},
    {"SHADOW", " SHADOW WINS "},
    {"GEN", "  GEN  WINS  "},
    {"SNAKEY", " SNAKEY WINS "},
    {"PYTHON", " PYTHON WINS "},
    {"SANOPEK", "SANOPEK  WINS"},
};

// text 1, text 2, outline 1, outline 2 for fighters 1..kRosterSize
const int16_t kFighterColours[kRosterSize + 1][4] = {
    {0, 0, 0, 0},
    {11, 12, 3, 4},   {20, 7, 28, 8},   {13, 15, 5, 17},  {10, 14, 2, 23},
    {11, 31, 9, 6},   {19, 22, 12, 17}, {16, 29, 4, 2},   {7, 15, 8, 7},
    {11, 13, 13, 14}, {40, 44, 39, 47}, {41, 10, 28, 2},  {12, 18, 53, 55},
};

const int16_t kStageColourA[kRosterSize + 1] = {0, 11, 20, 13, 10, 37, 19, 16, 8, 11, 40, 41, 12};
const int16_t kStageColourB[kRosterSize + 1] = {0, 3, 36, 5, 2, 1, 12, 20, 18, 13, 39, 28, 53};

} // namespace

void BuildRosterTables() {
  rosterTables = RosterTables{};
  for (int i = 0; i <= kRosterSize; ++i) {
    const RosterRow& row = kRoster[i];
    rosterTables.fighterName[i] = row.name;
    char right[13] = "            ";
    std::string_view name(row.name);
    name.copy(right + (12 - name.size()), name.size());
    rosterTables.fighterNameRight[i] = std::string_view(right, 12);
    rosterTables.winCaption[i] = row.caption;
    rosterTables.winSample[i] = kWinSamples[i];
    rosterTables.defeatSample[i] = kDefeatSamples[i];
    rosterTables.textColour1[i] = kFighterColours[i][0];
    rosterTables.textColour2[i] = kFighterColours[i][1];
    rosterTables.outlineColour1[i] = kFighterColours[i][2];
    rosterTables.outlineColour2[i] = kFighterColours[i][3];
    rosterTables.stageColourA[i] = kStageColourA[i];
    rosterTables.stageColourB[i] = kStageColourB[i];
  }
}
