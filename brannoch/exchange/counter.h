// The counter table: what a won counter makes of the winner's next attack.
#pragma once

struct Duel;

// Draws a one-based roll of 10 and applies its row to the counter's winner.
void drawCounterAttack(Duel& duel, int winner);
