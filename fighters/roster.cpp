#include "fighters/roster.h"

const FighterDef* BuiltFighter(int characterId) {
  static const FighterDef* const kBuilt[13] = {
      nullptr,         // (no fighter)
      &kDevozireFighter, // DEVOZIRE
      &kDazidiFighter, // DAZIDI
      nullptr,         // JABBER
      nullptr,         // SKATO
      nullptr,         // HYKER
      nullptr,         // BEAKER
      nullptr,         // MAKO
      nullptr,         // SHADOW
      &kGenFighter,    // GEN
      nullptr,         // SNAKEY
      nullptr,         // PYTHON
      nullptr,         // SANOPEK
  };
  return characterId >= 1 && characterId <= 12 ? kBuilt[characterId] : nullptr;
}
