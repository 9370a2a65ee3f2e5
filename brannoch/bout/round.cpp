// Rounds: each round's blood-loss checks, pain and pool refresh before its exchanges,
// and the draw when no die can be rolled again.
#include "bout/round.h"

#include <string_view>

#include "core/console.h"
#include "core/dice_pool.h"
#include "core/duel_state.h"
#include "core/pause.h"
#include "core/saturating.h"
#include "exchange/exchange.h"
#include "exchange/stance.h"

namespace {

// The two coma lines differ only in the verb the original texts gave each fighter.
constexpr std::string_view comaLine[] = {
    "\nlosing consciousness....thud! %s have collapsed from loss of blood\nand are now in a coma!",
    "\nlosing consciousness....thud! %s has collapsed from loss of blood\nand are now in a coma!",
};

void checkBloodLoss(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    if (fighter.bloodLoss <= 0) {
        return;
    }
    Console& console = duel.console;
    console.print("\n***");
    console.print("\nchecking to see how blood loss is affecting %s...", fighter.name);
    console.print("\nrolling endurance against the blood loss target number\n");
    if (rollDicePool(duel, fighter.endurance, fighter.bloodLoss) > 0) {
        console.print("\nsuccess! %s is not affected by blood loss this time!", fighter.name);
    } else {
        --fighter.health;
        if (fighter.health > 1) {
            console.print("\nlost a lot of blood! health dropped to %d!", fighter.health);
        } else if (fighter.health == 1) {
            console.print("\nvision tunnelling...growing weak from loss of blood!\nnow all "
                          "attributes and pools are cut in half!");
            fighter.endurance /= 2;
            fighter.reflex /= 2;
            fighter.strength /= 2;
            fighter.toughness /= 2;
            fighter.willpower /= 2;
            fighter.combatPool /= 2;
        } else if (fighter.health == 0) {
            console.print(comaLine[number - 1], fighter.name);
            duel.state.boutOver = 1;
            if (duel.observer != nullptr) {
                duel.observer->boutEnds(BoutEnd::coma);
                duel.observer->fell(number, true);
            }
            fighter.combatPool = 0;
            Fighter& opponent = duel.opponent(number);
            opponent.kills = addSaturating(opponent.kills, 1);
            fighter.deaths = addSaturating(fighter.deaths, 1);
        }
    }
    console.print("\n***\n");
}

void refreshPools(Duel& duel)
{
    DuelState& state = duel.state;
    for (int number = 1; number <= 2; ++number) {
        Fighter& fighter = duel.fighter(number);
        fighter.availableDice = subtractSaturating(fighter.combatPool, fighter.pain);
    }
    for (int number = 1; number <= 2; ++number) {
        const Fighter& fighter = duel.fighter(number);
        if (fighter.pain > 0) {
            duel.console.print("\n*%s loses %d dice from pain*", fighter.name, fighter.pain);
        }
    }
    for (Fighter& fighter : state.fighters) {
        if (fighter.availableDice < 0) {
            fighter.availableDice = 0;
        }
    }
    // The winner of a counter the exchange has not cleared yet gets the dice the
    // countered fighter rolled as successes (a botch takes one away).
    if (state.counterInitiative == 1 || state.counterInitiative == 2) {
        Fighter& winner = duel.fighter(state.counterInitiative);
        winner.availableDice =
            addSaturating(winner.availableDice, duel.opponent(state.counterInitiative).successes);
    }
    duel.console.print("\n*pools refresh*");
}

} // namespace

void runRound(Duel& duel)
{
    DuelState& state = duel.state;
    for (;;) {
        pauseToContinue(duel);
        checkBloodLoss(duel, 1);
        checkBloodLoss(duel, 2);
        if (duel.fighter(1).health == 0 || duel.fighter(2).health == 0) {
            return;
        }
        refreshPools(duel);

        // With both pools empty and no stance left to add dice, no die can be
        // rolled again in this bout: rounds would follow one another for ever.
        const Fighter& first = duel.fighter(1);
        const Fighter& second = duel.fighter(2);
        if (first.availableDice == 0 && second.availableDice == 0 && !stanceWillAddDice(first) &&
            !stanceWillAddDice(second)) {
            duel.console.print(
                "\n*neither %s nor %s has any dice left to fight with: the bout is a draw*",
                first.name, second.name);
            state.boutOver = 1;
            if (duel.observer != nullptr) {
                duel.observer->boutEnds(BoutEnd::draw);
            }
            return;
        }

        for (state.exchangeIndex = 0; state.exchangeIndex < 2; ++state.exchangeIndex) {
            runExchange(duel);
            if ((first.red == 0 && second.red == 0) || state.boutOver == 1) {
                return;
            }
        }
    }
}
