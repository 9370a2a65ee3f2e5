// Stances: the one-time dice change a declared Defensive or Offensive stance makes
// at the start of an exchange.
#pragma once

struct Duel;
struct Fighter;

// A declared Defensive or Offensive stance changes the pool by two dice, once.
void applyStanceModifiers(Duel& duel, int fighter);

// A stance modifier still waiting to add dice at the next exchange.
bool stanceWillAddDice(const Fighter& fighter);
