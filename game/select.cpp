// Fighter select.
#include "game/screens.h"

void UpdateSelect() {
  // Cursors, confirming, a second side joining and the launch to the versus
  // screen run here.
}

void DrawSelect() {}
