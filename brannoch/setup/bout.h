// Bouts, rounds and the one-time dice change of a declared stance.
#pragma once

class Console;
struct Duel;

// One bout: passes of stance questions and red/white throws, each followed by
// runRound, until the bout is over.
void runBout(Duel& duel);

// Rounds of blood-loss checks, pool refresh and up to two exchanges, until nobody
// attacks any more or the bout is over.
void runRound(Duel& duel);

// The pause that opens every pass, round and exchange.
void pauseToContinue(Console& console);

// A declared Defensive or Offensive stance changes the pool by two dice, once.
void applyStanceModifiers(Duel& duel, int fighter);
