// The versus screen before each match.
#include "game/screens.h"

void UpdateVersus() {
  // The slide-in and the start of the match after 4 s run here.
}

void DrawVersus() {}
