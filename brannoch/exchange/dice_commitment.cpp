// Reading a commitment of dice.
#include "exchange/dice_commitment.h"

#include "core/duel_state.h"

// The accepted range is taken from the pool at the moment of the call, so dice spent beforehand
// shrink it. The prompt receives the name, then the pool.
void commitDice(Duel& duel, int number, Decision decision, std::string_view prompt)
{
    Fighter& fighter = duel.fighter(number);
    const Question question{decision, number, duel.state, diceWithin(fighter.availableDice)};
    decide(duel.player(number), duel.console, question, fighter.committedDice,
           [&] { duel.console.print(prompt, fighter.name, fighter.availableDice); });
}
