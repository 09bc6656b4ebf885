// The lines of the ending stories (kept in the fighters' roster entries,
// game/roster.cpp) and the credits texts. Lines use the font's characters
// only (letters, digits, blanks, "." "!" "?") and fit the 40-column story grid.
#include "game/screens.h"

#include "engine/roster_size.h"
#include "game/roster.h"

namespace {

// Each credits text is on screen for a few seconds only: short lines, so the
// typewriter finishes before the text is cleared.
const char* const kCredits[4][3] = {
    {"", "FLINT AND FURY", ""},
    {"", "BY THE KVO HYPERDECK TEAM", ""},
    {"PINMEN DRAWN AND CODED", "BY THE HYPERDECK CREW", ""},
    {"THANK YOU FOR PLAYING", "INSERT COIN", ""},
};

} // namespace

std::string_view EndingStoryLine(int characterId, int part, int line) {
  if (!InRosterRange(characterId) || part < 1 || part > 2 || line < 1 || line > 3) return {};
  const char* text = RosterEntryOf(characterId).story[part - 1][line - 1];
  return text ? std::string_view(text) : std::string_view();
}

std::string_view CreditsLine(int text, int line) {
  if (text < 1 || text > 4 || line < 1 || line > 3) return {};
  return kCredits[text - 1][line - 1];
}
