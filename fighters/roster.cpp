#include "fighters/roster.h"

const FighterDef* BuiltFighter(int characterId) {
  static const FighterDef* const kBuilt[13] = {
      nullptr,         // (no fighter)
      nullptr,         // DEVOZIRE
      nullptr,         // DAZIDI
      nullptr,         // JABBER
      nullptr,         // SKATO
      nullptr,         // HYKER
      nullptr,         // BEAKER
      nullptr,         // MAKO
      nullptr,         // SHADOW
      &kGenFighter,    // GEN
      &kSnakeyFighter, // SNAKEY
      &kPythonFighter, // PYTHON
      nullptr,         // SANOPEK
  };
  return characterId >= 1 && characterId <= 12 ? kBuilt[characterId] : nullptr;
}
