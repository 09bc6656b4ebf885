#pragma once
// Two linked cabinets: a match between the players of two machines. Both
// sides are human from the start, play is free, and a decided match goes
// back to fighter select for the rematch: no ladder, no continue, no name
// entry. The link itself (net/) drives the steps; the game only needs to
// know that it is linked.
#include <cstdint>

struct LinkedPlay {
  int16_t active = 0;       // 1 while two cabinets are linked
  int16_t savedFreePlay = 0;  // fyr.conf's free play, given back when the link ends
};

extern LinkedPlay linkedPlay;

// Both sides human at fighter select (cursors on 1 and 2), free play.
void StartLinkedPlay();
// A decided linked match: back to fighter select, both sides still human.
void ReturnToLinkedSelect();
// The link is over: back to the attract sequence, the rules as they were.
void EndLinkedPlay();
