/*
 * Holds the fixed fighter records, indexed by roster number, with the draw placeholder "GOD" at 0,
 * so the array has kRosterSize + 1 entries. RosterEntryOf hands a record out by number and falls
 * back to entry 0 for any number outside the roster, so callers never index past the array.
 * BuildRosterTables resets the shared rosterTables and fills one row per number, 0 included, with
 * the name, a right-aligned copy of it, the win caption, the two samples and the colours. It must
 * run before anything reads rosterTables.
 */
#include "game/roster.h"

#include <string_view>

#include "engine/sound_names.h"

namespace {

// name, win caption, text colours, outline colours (colouring 1 and 2), stage
// colours A and B, portraits (colouring 1 and 2); ending story.
const RosterEntry kRoster[kRosterSize + 1] = {
    {"GOD", "D   R   A   W", {0, 0}, {0, 0}, {0, 0}, {4, 4}, {}},
    {"DEVOZIRE", "DEVOZIRE WINS", {11, 12}, {3, 4}, {11, 3}, {889, 885},
     {{"YOU ARE THE GREAT BIRD", "NO CAGE ON EARTH COULD HOLD YOU", "AND NO FIST COULD CLIP YOUR WINGS"},
      {"DEVOZIRE RETURNS TO THE HIGH CLIFFS", "WHERE THE WIND SINGS HER NAME", "THE SKY IS HERS ONCE MORE."}}},
    {"DAZIDI", " DAZIDI WINS ", {20, 7}, {28, 8}, {20, 36}, {886, 884},
     {{"DAZIDI SWINGS FROM THE RAFTERS", "LAUGHING AT THE FALLEN CHAMPIONS", "NO GRIP WAS EVER STRONGER"},
      {"HE CARRIES THE TROPHY TO THE JUNGLE", "AND HANGS IT FROM THE TALLEST TREE", "WHERE ONLY HE CAN REACH IT."}}},
    {"JABBER", " JABBER WINS ", {13, 15}, {5, 17}, {13, 5}, {887, 882},
     {{"THE LAST KNIFE FINDS ITS MARK", "JABBER STANDS ALONE IN THE ARENA", "SILENT AS THE BLADE HE THROWS"},
      {"HE SELLS HIS KNIVES FOR A FORTUNE", "AND OPENS A SCHOOL FOR THROWERS", "NO STUDENT MISSES TWICE."}}},
    {"SKATO", " SKATO  WINS ", {10, 14}, {2, 23}, {10, 2}, {881, 880},
     {{"SKATO FLIPS OVER THE FINAL FOE", "AND LANDS ON THE WINNERS STEP", "NOBODY HAS SEEN SUCH SPEED"},
      {"HE TOURS THE WORLD ON HIS WHEELS", "EVERY CITY BUILDS HIM A RAMP", "THE FIRE IN HIS FEET NEVER COOLS."}}},
    {"HYKER", " HYKER  WINS ", {11, 31}, {9, 6}, {37, 1}, {863, 862},
     {{"HYKER HAS CLIMBED THE LAST PEAK", "EVERY RIVAL LIES BELOW HIM", "THE SUMMIT WIND CALLS HIM HOME"},
      {"HE PLANTS HIS FLAG IN THE SNOW", "AND WALKS ON TOWARD THE HORIZON", "THERE IS ALWAYS ANOTHER TRAIL."}}},
    {"BEAKER", " BEAKER WINS ", {19, 22}, {12, 17}, {19, 12}, {864, 865},
     {{"BEAKER MIXES ONE LAST POTION", "AND DRINKS TO HIS OWN VICTORY", "THE LAB WILL NEVER BE THE SAME"},
      {"HIS FORMULA FOR STRENGTH IS SOLD", "IN EVERY CORNER SHOP IN TOWN", "RESULTS MAY VARY. WILDLY."}}},
    {"MAKO", "  MAKO WINS  ", {16, 29}, {4, 2}, {16, 20}, {888, 883},
     {{"MAKO HAS THROWN HIS LAST RIVAL", "INTO THE DEEP WATER OF DEFEAT", "THE SHARK OF THE RING IS FED"},
      {"HE SWIMS BACK TO THE OPEN SEA", "AND WRESTLES THE TIDES EACH DAWN", "UNTIL THE NEXT TOURNAMENT CALLS."}}},
    {"SHADOW", " SHADOW WINS ", {7, 15}, {8, 7}, {8, 18}, {859, 858},
     {{"SHADOW STEPS OUT OF THE DARK", "NO ONE SAW THE FINAL BLOW", "NO ONE EVER DOES"},
      {"THE TROPHY VANISHES THAT NIGHT", "AND SO DOES SHADOW", "SOME SAY HE WAS NEVER THERE."}}},
    {"GEN", "  GEN  WINS  ", {11, 13}, {13, 14}, {11, 13}, {746, 747},
     {{"THE DRAGON PALM HAS SPOKEN", "GEN BOWS TO HIS FALLEN RIVALS", "AND TIES HIS HEADBAND ONCE MORE"},
      {"HE RETURNS TO THE MOUNTAIN DOJO", "TO TEACH THE WAY OF THE OPEN HAND", "THE TOURNAMENT WAS A LESSON."}}},
    {"SNAKEY", " SNAKEY WINS ", {40, 44}, {39, 47}, {40, 39}, {580, 581},
     {{"SNAKEY COILS AROUND THE CROWN", "EVERY FOE HAS FELT HIS FANGS", "THE PIT BELONGS TO HIM NOW"},
      {"HE SHEDS HIS OLD SKIN IN THE SUN", "AND SLIDES AWAY INTO THE GRASS", "LISTEN CLOSELY. HE IS STILL THERE."}}},
    {"PYTHON", " PYTHON WINS ", {41, 10}, {28, 2}, {41, 28}, {582, 583},
     {{"PYTHON SQUEEZES THE LAST BREATH", "OUT OF THE TOURNAMENT", "NOTHING ESCAPES HIS HOLD"},
      {"HE RULES THE SWAMP AS ITS KING", "AND SLEEPS FOR A HUNDRED DAYS", "DREAMING OF THE NEXT CHALLENGER."}}},
    {"SANOPEK", "SANOPEK  WINS", {12, 18}, {53, 55}, {12, 53}, {666, 667},
     {{"THE HORNED LORD HAS NO EQUAL", "NOT EVEN IN HIS OWN MIRROR", "SANOPEK RULES THE TOURNAMENT"},
      {"HE SITS ALONE ON HIS DARK THRONE", "AND WAITS FOR A WORTHY RIVAL", "PERHAPS NEXT YEAR. PERHAPS YOU."}}},
};

} // namespace

// InRosterRange decides the fallback, so 0, negative numbers and numbers above kRosterSize all get
// the "GOD" record rather than an out-of-bounds read.
const RosterEntry& RosterEntryOf(int number) { return kRoster[InRosterRange(number) ? number : 0]; }

void BuildRosterTables() {
  // Starts from a default RosterTables, so no value from an earlier call survives in a field this
  // loop does not write.
  rosterTables = RosterTables{};
  // The loop runs to kRosterSize inclusive, so row 0 is filled too; the draw caption is read from
  // that row.
  for (int i = 0; i <= kRosterSize; ++i) {
    const RosterEntry& entry = kRoster[i];
    rosterTables.fighterName[i] = entry.name;
    // Twelve blanks plus the terminator. The name is right-aligned into this buffer.
    char right[13] = "            ";
    std::string_view name(entry.name);
    // Copies the name into the tail of the buffer. For "GEN" (size 3) the copy starts at offset 9,
    // giving nine blanks and then "GEN". The name must be no longer than 12 characters, or the
    // offset goes below zero.
    name.copy(right + (12 - name.size()), name.size());
    // Takes all 12 characters, leading blanks included, and not just the name.
    rosterTables.fighterNameRight[i] = std::string_view(right, 12);
    rosterTables.winCaption[i] = entry.caption;
    // The samples come from the kWinSamples and kDefeatSamples arrays, indexed by roster number,
    // and not from the record.
    rosterTables.winSample[i] = kWinSamples[i];
    rosterTables.defeatSample[i] = kDefeatSamples[i];
    rosterTables.textColour1[i] = entry.textColour[0];
    rosterTables.textColour2[i] = entry.textColour[1];
    rosterTables.outlineColour1[i] = entry.outlineColour[0];
    rosterTables.outlineColour2[i] = entry.outlineColour[1];
    rosterTables.stageColourA[i] = entry.stageColour[0];
    rosterTables.stageColourB[i] = entry.stageColour[1];
  }
}
