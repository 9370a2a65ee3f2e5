// Reading a commitment of dice.
#include "exchange/dice_commitment.h"

#include "core/duel_state.h"

void commitDice(Duel& duel, int number, std::string_view prompt)
{
    Fighter& fighter = duel.fighter(number);
    for (;;) {
        duel.console.print(prompt, fighter.name, fighter.availableDice);
        const bool read = duel.console.readNumber(fighter.committedDice);
        if (read && withinPool(fighter.committedDice, fighter.availableDice)) {
            return;
        }
    }
}
