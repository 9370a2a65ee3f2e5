// The dice pool roll: open-ended ten-sided dice against a target number.
#include "core/dice_pool.h"

#include "core/duel_state.h"

namespace {

// A die is thrown again after a 0 (which adds nothing) and after a 10 or 11
// (which adds its value), so its total is open-ended.
int rollOpenEndedDie(Random& random)
{
    int total = 0;
    for (;;) {
        const int face = dieFace(random);
        total += face;
        if (face >= 1 && face <= 9) {
            return total;
        }
    }
}

} // namespace

int rollDicePool(Duel& duel, int count, int targetNumber)
{
    Console& console = duel.console;
    console.print("\nwhat was rolled:");
    int successes = 0;
    int ones = 0;
    for (int die = 0; die < count; ++die) {
        const int total = rollOpenEndedDie(duel.random);
        if (total == 1) {
            ++ones;
        }
        console.print(" %d ", total);
        if (total >= targetNumber) {
            ++successes;
        }
    }
    console.print("\nnumber of successes: %d (target number of %d)\n", successes, targetNumber);
    if (successes == 0 && ones >= 2) {
        console.print("\n***\nthere were no successes and %d 1's!", ones);
        console.print("\n(also known as a fumble or a botch...this will not be pretty)\n***");
        return -1;
    }
    return successes;
}
