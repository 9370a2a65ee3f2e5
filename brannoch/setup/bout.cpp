// Bouts, rounds and stance modifiers: the declarations of each pass, and each
// round's blood loss, pain and pool refresh before its exchanges.
#include "setup/bout.h"

#include "exchange/exchange.h"
#include "setup/dice_pool.h"
#include "setup/duel_state.h"
#include "setup/saturating.h"

namespace {

// Repeats the prompt until a read succeeds with a stance from 1 to 3 in fighter.stance. The
// prompt's %s takes the fighter's name.
void askStance(Duel& duel, int number, std::string_view prompt)
{
    Fighter& fighter = duel.fighter(number);
    for (;;) {
        duel.console.print(prompt, fighter.name);
        const bool read = duel.console.readNumber(fighter.stance);
        if (read && fighter.stance >= 1 && fighter.stance <= 3) {
            return;
        }
    }
}

// Repeats until fighter.red reads as 1 (red) or 0 (white). applyStanceModifiers and runRound later
// read this value.
void askThrow(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    for (;;) {
        duel.console.print("\ndid %s throw a red(1) or a white(0)?: ", fighter.name);
        const bool read = duel.console.readNumber(fighter.red);
        if (read && (fighter.red == 0 || fighter.red == 1)) {
            return;
        }
    }
}

// The two coma lines differ only in the verb the original texts gave each fighter.
constexpr std::string_view comaLine[] = {
    "\nlosing consciousness....thud! %s have collapsed from loss of blood\nand are now in a coma!",
    "\nlosing consciousness....thud! %s has collapsed from loss of blood\nand are now in a coma!",
};

// Rolls endurance dice against bloodLoss as the target; any success spares the fighter this round.
// Otherwise health drops by one. Reaching exactly 1 halves every attribute and the pool once, with
// integer division, so 5 becomes 2. Reaching 0 puts the fighter in a coma and ends the bout.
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
            // Fighter 1 gets the first line and fighter 2 the second.
            console.print(comaLine[number - 1], fighter.name);
            // runRound checks health only after both fighters' checks, so both can fall in the
            // same round.
            duel.state.boutOver = 1;
            fighter.combatPool = 0;
            Fighter& opponent = duel.opponent(number);
            opponent.kills = addSaturating(opponent.kills, 1);
            fighter.deaths = addSaturating(fighter.deaths, 1);
        }
    }
    console.print("\n***\n");
}

// A stance modifier still waiting to add dice at the next exchange.
bool stanceWillAddDice(const Fighter& fighter)
{
    // These are exactly the cases in which applyStanceModifiers adds 2 rather than taking 2 away.
    // The targetNumber 4 exception mirrors its early return.
    const bool adds =
        (fighter.stance == 1 && fighter.red == 0) || (fighter.stance == 3 && fighter.red == 1);
    return adds && fighter.targetNumber != 4;
}

void refreshPools(Duel& duel)
{
    DuelState& state = duel.state;
    for (int number = 1; number <= 2; ++number) {
        Fighter& fighter = duel.fighter(number);
        // Example: a pool of 8 with pain 10 gives -2, and the loop below clamps it to 0.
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

// Each pass asks the stances, then the throws, then plays rounds until the bout ends. When both
// fighters threw white and stand Neutral, the stance question is skipped and beatAvailable is
// cleared for that pass.
void runBout(Duel& duel)
{
    DuelState& state = duel.state;
    Fighter& first = duel.fighter(1);
    Fighter& second = duel.fighter(2);
    Console& console = duel.console;
    for (;;) {
        state.beatAvailable = 1;
        pauseToContinue(console);
        if (first.red != 0 || second.red != 0 || first.stance != 2 || second.stance != 2) {
            // Fighter 1 is asked before fighter 2, and only fighter 1's prompt starts on a fresh
            // line.
            askStance(duel, 1, "\nis %s in a Defensive(1), Neutral(2) or Offensive(3) stance? : ");
            askStance(duel, 2, "is %s in a Defensive(1), Neutral(2) or Offensive(3) stance? : ");
        } else {
            state.beatAvailable = 0;
        }
        console.print("\n\n***");
        console.print("\nhave both players secretly throw a red or white dice and then show the "
                      "results");
        console.print("\na red dice represents aggressive action and");
        console.print("\na white dice represents defensive action");
        console.print("\n***\n");
        askThrow(duel, 1);
        askThrow(duel, 2);
        runRound(duel);
        if (state.boutOver == 1) {
            console.print("\n**********\n\n");
            return;
        }
    }
}

// Plays rounds until the bout ends or both fighters throw white; in that case control goes back to
// runBout, which asks new stances and throws.
void runRound(Duel& duel)
{
    DuelState& state = duel.state;
    for (;;) {
        pauseToContinue(duel.console);
        checkBloodLoss(duel, 1);
        checkBloodLoss(duel, 2);
        // A coma has already set boutOver, so this returns without refreshing the pools.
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
            return;
        }

        // At most two exchanges per round. The index is kept in state rather than in a local.
        for (state.exchangeIndex = 0; state.exchangeIndex < 2; ++state.exchangeIndex) {
            runExchange(duel);
            // After an exchange, both fighters on white or a finished bout ends the round early.
            if ((first.red == 0 && second.red == 0) || state.boutOver == 1) {
                return;
            }
        }
    }
}

void pauseToContinue(Console& console)
{
    console.print("\n\n          press any key to continue\n");
    console.pauseForKey();
}

// Defensive with white, or Offensive with red, adds 2 dice; the opposite pairings take 2 away. The
// stance then drops to Neutral, so the modifier applies once until a new stance is asked.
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
