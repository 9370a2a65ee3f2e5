// Placeholder until the exchange lands: both fighters circle.
#include "exchange/exchange.h"

#include "setup/bout.h"
#include "setup/duel_state.h"

void runExchange(Duel& duel)
{
    applyStanceModifiers(duel, 1);
    applyStanceModifiers(duel, 2);
    duel.console.print("\nboth fighters circle around one another...");
    duel.fighter(1).red = 0;
    duel.fighter(2).red = 0;
}

int adjustTargetNumber(Duel& duel, int fighter) { return duel.fighter(fighter).targetNumber; }
