// The stance modifiers: a stance pays off when the throw matches it (Defensive with
// white, Offensive with red) and costs two dice when it does not.
#include "exchange/stance.h"

#include "core/duel_state.h"
#include "core/saturating.h"

void applyStanceModifiers(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    // A fighter that has just fully evaded keeps its stance for a later exchange.
    if (fighter.targetNumber == 4) {
        return;
    }
    if (fighter.stance != 1 && fighter.stance != 3) {
        return;
    }
    const bool defensive = fighter.stance == 1;
    const bool red = fighter.red == 1;
    fighter.availableDice = addSaturating(fighter.availableDice, (defensive != red) ? 2 : -2);
    fighter.stance = 2;
}

bool stanceWillAddDice(const Fighter& fighter)
{
    const bool adds =
        (fighter.stance == 1 && fighter.red == 0) || (fighter.stance == 3 && fighter.red == 1);
    return adds && fighter.targetNumber != 4;
}
