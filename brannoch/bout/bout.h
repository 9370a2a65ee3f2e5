// Bouts: passes of declarations, each followed by a round.
#pragma once

struct Duel;

// One bout: passes of stance questions and red/white throws, each followed by
// runRound, until the bout is over.
void runBout(Duel& duel);
