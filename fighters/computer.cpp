#include "fighters/computer.h"

#include "fight/fighter.h"

// No options yet: a computer-controlled fighter stands still with its
// command words at zero, a training dummy.
void RunComputerOpponent() {
  for (ComputerOption& o : fight.optionTable) o = ComputerOption{};
  fight.optionCount = 0;
}
