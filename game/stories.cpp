// The ending stories of the fighters and the credits texts. Lines use
// the font's characters only (letters, digits, blanks, "." "!" "?") and fit
// the 40-column story grid.
#include "game/screens.h"

#include "engine/roster_size.h"

namespace {

struct Story {
  const char* part[2][3];
};

const Story kStories[kRosterSize + 1] = {
    {},
    // DEVOZIRE
    {{{"YOU ARE THE GREAT BIRD", "NO CAGE ON EARTH COULD HOLD YOU", "AND NO FIST COULD CLIP YOUR WINGS"},
      {"DEVOZIRE RETURNS TO THE HIGH CLIFFS", "WHERE THE WIND SINGS HER NAME", "THE SKY IS HERS ONCE MORE."}}},
    // DAZIDI
    {{{"DAZIDI SWINGS FROM THE RAFTERS", "LAUGHING AT THE FALLEN CHAMPIONS", "NO GRIP WAS EVER STRONGER"},
      {"HE CARRIES THE TROPHY TO THE JUNGLE", "AND HANGS IT FROM THE TALLEST TREE",
       "WHERE ONLY HE CAN REACH IT."}}},
    // JABBER
    {{{"THE LAST KNIFE FINDS ITS MARK", "JABBER STANDS ALONE IN THE ARENA", "SILENT AS THE BLADE HE THROWS"},
      {"HE SELLS HIS KNIVES FOR A FORTUNE", "AND OPENS A SCHOOL FOR THROWERS", "NO STUDENT MISSES TWICE."}}},
    // SKATO
    {{{"SKATO FLIPS OVER THE FINAL FOE", "AND LANDS ON THE WINNERS STEP", "NOBODY HAS SEEN SUCH SPEED"},
      {"HE TOURS THE WORLD ON HIS WHEELS", "EVERY CITY BUILDS HIM A RAMP", "THE FIRE IN HIS FEET NEVER COOLS."}}},
    // HYKER
    {{{"HYKER HAS CLIMBED THE LAST PEAK", "EVERY RIVAL LIES BELOW HIM", "THE SUMMIT WIND CALLS HIM HOME"},
      {"HE PLANTS HIS FLAG IN THE SNOW", "AND WALKS ON TOWARD THE HORIZON", "THERE IS ALWAYS ANOTHER TRAIL."}}},
    // BEAKER
    {{{"BEAKER MIXES ONE LAST POTION", "AND DRINKS TO HIS OWN VICTORY", "THE LAB WILL NEVER BE THE SAME"},
      {"HIS FORMULA FOR STRENGTH IS SOLD", "IN EVERY CORNER SHOP IN TOWN", "RESULTS MAY VARY. WILDLY."}}},
    // MAKO
    {{{"MAKO HAS THROWN HIS LAST RIVAL", "INTO THE DEEP WATER OF DEFEAT", "THE SHARK OF THE RING IS FED"},
      {"HE SWIMS BACK TO THE OPEN SEA", "AND WRESTLES THE TIDES EACH DAWN", "UNTIL THE NEXT TOURNAMENT CALLS."}}},
    // SHADOW
    {{{"SHADOW STEPS OUT OF THE DARK", "NO ONE SAW THE FINAL BLOW", "NO ONE EVER DOES"},
      {"THE TROPHY VANISHES THAT NIGHT", "AND SO DOES SHADOW", "SOME SAY HE WAS NEVER THERE."}}},
    // GEN
    {{{"THE DRAGON PALM HAS SPOKEN", "GEN BOWS TO HIS FALLEN RIVALS", "AND TIES HIS HEADBAND ONCE MORE"},
      {"HE RETURNS TO THE MOUNTAIN DOJO", "TO TEACH THE WAY OF THE OPEN HAND", "THE TOURNAMENT WAS A LESSON."}}},
    // SNAKEY
    {{{"SNAKEY COILS AROUND THE CROWN", "EVERY FOE HAS FELT HIS FANGS", "THE PIT BELONGS TO HIM NOW"},
      {"HE SHEDS HIS OLD SKIN IN THE SUN", "AND SLIDES AWAY INTO THE GRASS", "LISTEN CLOSELY. HE IS STILL THERE."}}},
    // PYTHON
    {{{"PYTHON SQUEEZES THE LAST BREATH", "OUT OF THE TOURNAMENT", "NOTHING ESCAPES HIS HOLD"},
      {"HE RULES THE SWAMP AS ITS KING", "AND SLEEPS FOR A HUNDRED DAYS", "DREAMING OF THE NEXT CHALLENGER."}}},
    // SANOPEK
    {{{"THE HORNED LORD HAS NO EQUAL", "NOT EVEN IN HIS OWN MIRROR", "SANOPEK RULES THE TOURNAMENT"},
      {"HE SITS ALONE ON HIS DARK THRONE", "AND WAITS FOR A WORTHY RIVAL", "PERHAPS NEXT YEAR. PERHAPS YOU."}}},
};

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
  const char* text = kStories[characterId].part[part - 1][line - 1];
  return text ? std::string_view(text) : std::string_view();
}

std::string_view CreditsLine(int text, int line) {
  if (text < 1 || text > 4 || line < 1 || line > 3) return {};
  return kCredits[text - 1][line - 1];
}
