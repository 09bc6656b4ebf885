#include "fighters/roster.h"

const FighterDef* BuiltFighter(int characterId) {
  static const FighterDef* const kBuilt[13] = {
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
  return characterId >= 1 && characterId <= 12 ? kBuilt[characterId] : nullptr;
}
