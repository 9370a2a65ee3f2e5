// One exchange of blows: from the stance modifiers and shock to the contest or the
// strikes, and the target number every roll uses.
#pragma once

struct Duel;

void runExchange(Duel& duel);

// Raises the fighter's declared target number by its own evade dice (half of them)
// and, when both attack, by all of the opponent's; stores and returns it.
int adjustTargetNumber(Duel& duel, int fighter);
