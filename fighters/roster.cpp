#include "fighters/roster.h"

const FighterDef* BuiltFighter(int characterId) {
  static const FighterDef* const kBuilt[13] = {
      nullptr,         // (no fighter)
      nullptr,         // DEVOZIRE
      nullptr,         // DAZIDI
      nullptr,         // JABBER
      nullptr,         // SKATO
      &kHykerFighter,  // HYKER
      &kBeakerFighter, // BEAKER
      nullptr,         // MAKO
      nullptr,         // SHADOW
      &kGenFighter,    // GEN
      nullptr,         // SNAKEY
      nullptr,         // PYTHON
      nullptr,         // SANOPEK
  };
  return characterId >= 1 && characterId <= 12 ? kBuilt[characterId] : nullptr;
}
