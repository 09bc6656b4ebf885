#pragma once
// The computer opponent: fills the command words of a computer-controlled
// fighter as a player would press stick and buttons.

void RunComputerOpponent();
