// The dice pool roll that every roll of the duel is made of.
#pragma once

struct Duel;

// Rolls count open-ended ten-sided dice against targetNumber, printing every die,
// and returns the successes, or -1 for a botch (no success and two or more 1s).
int rollDicePool(Duel& duel, int count, int targetNumber);
