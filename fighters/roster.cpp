#include "fighters/roster.h"

#include "engine/roster_size.h"

const FighterDef* BuiltFighter(int characterId) {
  static const FighterDef* const kBuilt[kRosterSize + 1] = {
      nullptr,         // (no fighter)
      &kDevozireFighter, // DEVOZIRE
      &kDazidiFighter, // DAZIDI
      &kJabberFighter, // JABBER
      &kSkatoFighter,  // SKATO
      &kHykerFighter,  // HYKER
      &kBeakerFighter, // BEAKER
      &kMakoFighter,   // MAKO
      &kShadowFighter, // SHADOW
      &kGenFighter,    // GEN
      &kSnakeyFighter, // SNAKEY
      &kPythonFighter, // PYTHON
      &kSanopekFighter, // SANOPEK
  };
  return InRosterRange(characterId) ? kBuilt[characterId] : nullptr;
}
