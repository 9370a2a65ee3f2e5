// One exchange: its opening steps, the declarations, and the course that follows,
// above all the contest of one attacker against one defender.
#include "exchange/exchange.h"

#include <cstdlib>
#include <string_view>

#include "core/dice_pool.h"
#include "core/duel_state.h"
#include "core/pause.h"
#include "core/saturating.h"
#include "exchange/attack.h"
#include "exchange/counter.h"
#include "exchange/defence.h"
#include "exchange/dice_commitment.h"
#include "exchange/stance.h"
#include "exchange/strikes.h"
#include "wounds/wound.h"

namespace {

// The lines of a defender's win that differ by which fighter defends, indexed by the
// defender's number less one.
constexpr std::string_view parryWonLine[] = {
    "\n...and therefore %s successfully blocks %s and seizes initiative",
    "\n...and therefore %s successfully parries %s and seizes initiative",
};
// Indexed by the defender's number less one, like parryWonLine.
constexpr std::string_view fullEvasionWonLine[] = {
    "\n...and therefore %s successfully fully evades %s",
    "\n...and therefore %s successfully gets out of range of %s",
};

// A shock of 0 or less costs nothing. Example: at the first exchange, shock 5 with pain 3 loses 2
// dice, while pain of 5 or more loses none; at the second exchange all 5 dice are lost.
void applyShock(Duel& duel, Fighter& fighter)
{
    if (fighter.shock <= 0) {
        return;
    }
    Console& console = duel.console;
    // At the first exchange the pain already taken at the refresh counts against
    // the shock; at the second the whole shock is felt.
    if (duel.state.exchangeIndex == 0) {
        if (fighter.pain >= fighter.shock) {
            return;
        }
        const int lost = subtractSaturating(fighter.shock, fighter.pain);
        fighter.availableDice = subtractSaturating(fighter.availableDice, lost);
        console.print("\n*%s loses %d more dice from shock*\n", fighter.name, lost);
    } else {
        fighter.availableDice = subtractSaturating(fighter.availableDice, fighter.shock);
        console.print("\n*%s loses %d dice from shock*\n", fighter.name, fighter.shock);
    }
    // Keeps the pool from going below 0 when the shock is larger than it.
    if (fighter.availableDice < 0) {
        fighter.availableDice = 0;
    }
}

// A lone attacker with an empty pool hands the attack to a defender that has dice.
void passInitiative(Duel& duel, Fighter& attacker, Fighter& defender)
{
    // The swap needs one fighter attacking and the other not. runExchange calls this both ways,
    // and after one swap the second call finds the new attacker with dice, so at most one swap
    // happens.
    if (attacker.red == 1 && defender.red == 0 && attacker.availableDice == 0 &&
        defender.availableDice > 0) {
        attacker.red = 0;
        defender.red = 1;
        // Cleared so that runExchange takes fresh declarations instead of keeping a counter's
        // drawn attack.
        duel.state.counterInitiative = 0;
    }
}

// The faster fighter declares last, with the other's answers already on the screen.
void takeDeclarations(Duel& duel)
{
    const Fighter& first = duel.fighter(1);
    const Fighter& second = duel.fighter(2);
    // Example: with reflexes 3 and 5, fighter 1 declares first, using the line with the blank.
    // With 6 and 5, fighter 2 declares first and fighter 1 declares last. Equal reflexes let
    // fighter 1 go first.
    if (first.red == 1 && first.reflex <= second.reflex) {
        declareAttack(duel, 1, cutOrThrustFirst);
    }
    if (second.red == 1) {
        declareAttack(duel, 2, cutOrThrust);
    }
    if (first.red == 1 && first.reflex > second.reflex) {
        declareAttack(duel, 1, cutOrThrust);
    }
}

// Whether a defender that has just won may take the attack over: it needs dice,
// except at the second exchange, after which a new round refills the pool.
bool canTakeInitiative(const Duel& duel, const Fighter& defender)
{
    // Example: a defender with 0 dice at exchange index 1 may still take the attack; at index 0 it
    // may not.
    return defender.availableDice > 0 ||
           (duel.state.exchangeIndex == 1 && defender.availableDice == 0);
}

void defenderWins(Duel& duel, int attackerNumber, int defenderNumber, int margin)
{
    Console& console = duel.console;
    DuelState& state = duel.state;
    Fighter& attacker = duel.fighter(attackerNumber);
    Fighter& defender = duel.fighter(defenderNumber);
    console.print("%s has %d net successes over %s", defender.name, margin, attacker.name);
    switch (state.defenseTechnique) {
    case counterTechnique:
        console.print("\n...and therefore %s successfully counters %s!", defender.name,
                      attacker.name);
        // Set before the draw, so the counter's drawn attack is kept and the next exchange skips
        // its declarations.
        state.counterInitiative = defenderNumber;
        drawCounterAttack(duel, defenderNumber);
        if (canTakeInitiative(duel, defender)) {
            defender.red = 1;
            attacker.red = 0;
            // A counter that takes over also gains as many dice as the attacker scored in
            // successes.
            defender.availableDice = addSaturating(defender.availableDice, attacker.successes);
        } else {
            console.print("\nbut used up all his dice...bummer");
            // Cleared so the next exchange asks for declarations again.
            state.counterInitiative = 0;
        }
        break;
    case parryTechnique:
        console.print(parryWonLine[defenderNumber - 1], defender.name, attacker.name);
        if (canTakeInitiative(duel, defender)) {
            defender.red = 1;
            attacker.red = 0;
        } else {
            console.print("\nbut used up all his dice...bummer");
        }
        break;
    case fullEvasionTechnique:
        console.print(fullEvasionWonLine[defenderNumber - 1], defender.name, attacker.name);
        // After a full evasion neither fighter attacks. Unless something else sets the attack
        // again, the next exchange has them circling.
        defender.red = 0;
        attacker.red = 0;
        break;
    // A won expulsion, or a contest with no technique, changes nothing.
    default:
        break;
    }
}

void tie(Duel& duel, int attackerNumber, int defenderNumber)
{
    Console& console = duel.console;
    DuelState& state = duel.state;
    Fighter& attacker = duel.fighter(attackerNumber);
    Fighter& defender = duel.fighter(defenderNumber);
    // Names are printed in fighter order, not attacker first.
    console.print("%s and %s have the same number of successes", duel.fighter(1).name,
                  duel.fighter(2).name);
    if (state.defenseTechnique == fullEvasionTechnique) {
        console.print("\n...and therefore %s barely evades %s.", defender.name, attacker.name);
    } else if (state.defenseTechnique == counterTechnique ||
               state.defenseTechnique == parryTechnique) {
        console.print("\n...and therefore %s barely blocks %s.", defender.name, attacker.name);
        state.counterInitiative = 0;
    }
    // Only at exchange index 0 does an attacker left with an empty pool hand the attack to the
    // defender.
    if (attacker.availableDice == 0 && state.exchangeIndex == 0) {
        attacker.red = 0;
        defender.red = 1;
        state.counterInitiative = 0;
    }
}

void runContest(Duel& duel, int attackerNumber, int defenderNumber)
{
    Console& console = duel.console;
    DuelState& state = duel.state;
    Fighter& attacker = duel.fighter(attackerNumber);
    Fighter& defender = duel.fighter(defenderNumber);

    // The attacker announces and commits before the defender picks, so the defence is chosen
    // knowing the attack.
    describeAttack(duel, attackerNumber);
    commitDice(duel, attackerNumber, Decision::offenceDice, offensePrompt);
    attacker.availableDice -= attacker.committedDice;

    chooseDefence(duel, defenderNumber);
    // Checked after chooseDefence because a counter or expulsion may have spent dice. It also
    // catches a pool pushed below 0.
    if (defender.availableDice <= 0) {
        defender.committedDice = 0;
        console.print("\n*%s has no dice to defend with!*\n", defender.name);
    } else {
        commitDice(duel, defenderNumber, Decision::defenceDice, defensePrompt);
        defender.availableDice -= defender.committedDice;
    }

    // The feint comes after both commitments, so the attacker sees the defence before springing
    // it.
    attacker.availableDice = chooseFeint(duel, attackerNumber, attacker.attackCode,
                                         attacker.availableDice, attacker.name);

    Fighter& first = duel.fighter(1);
    Fighter& second = duel.fighter(2);
    // Both target numbers are adjusted for evade dice on every contest, whoever attacks.
    first.rollTargetNumber = adjustTargetNumber(duel, 1);
    second.rollTargetNumber = adjustTargetNumber(duel, 2);
    // Fighter 1 always rolls first, whoever attacks.
    console.print("\n%s:", first.name);
    first.successes = rollDicePool(duel, first.committedDice, first.rollTargetNumber);
    console.print("\n%s:", second.name);
    second.successes = rollDicePool(duel, second.committedDice, second.rollTargetNumber);

    // Measured from fighter 1's side: a positive value means fighter 1 won, and a negative one
    // means fighter 2 won.
    state.netSuccesses = subtractSaturating(first.successes, second.successes);
    console.print("\n");
    // Cleared before the outcome; only a won counter sets it again.
    state.counterInitiative = 0;

    // The absolute value is taken in long long so even the most negative int has a magnitude; it
    // is then clamped back to int.
    const int margin = clampToInt(std::llabs(static_cast<long long>(state.netSuccesses)));
    const int winner = state.netSuccesses > 0 ? 1 : 2;
    if (state.netSuccesses == 0) {
        tie(duel, attackerNumber, defenderNumber);
    } else if (winner == attackerNumber) {
        console.print("%s has %d net successes over %s", attacker.name, margin, defender.name);
        resolveWound(duel, margin, attackerNumber);
    } else {
        defenderWins(duel, attackerNumber, defenderNumber, margin);
    }
    console.print("\n");
}

} // namespace

// Each exchange first clears the committed and evade dice, applies stances, pauses, then takes
// shock before anyone declares.
void runExchange(Duel& duel)
{
    DuelState& state = duel.state;
    Fighter& first = duel.fighter(1);
    Fighter& second = duel.fighter(2);
    Console& console = duel.console;

    for (Fighter& fighter : state.fighters) {
        fighter.committedDice = 0;
        fighter.evadeDice = 0;
    }
    applyStanceModifiers(duel, 1);
    applyStanceModifiers(duel, 2);
    pauseToContinue(duel);
    if (state.exchangeIndex == 1) {
        // Takes up what the last answer left on its line; nothing reads it.
        console.readCharacter(state.answer);
    }

    applyShock(duel, first);
    applyShock(duel, second);
    // Cleared once applied, so a shock costs dice in one exchange only.
    first.shock = 0;
    second.shock = 0;

    passInitiative(duel, first, second);
    passInitiative(duel, second, first);

    // Two empty pools end the exchange before any declaration or contest, with the exchange index
    // set to 1.
    if (first.availableDice == 0 && second.availableDice == 0) {
        state.exchangeIndex = 1;
        console.print("\n*since both %s and %s have no dice left in their pools, we will start "
                      "a new round*",
                      first.name, second.name);
        return;
    }

    // A won counter has already chosen its winner's attack.
    if (state.counterInitiative == 0) {
        takeDeclarations(duel);
    }

    // No attacker means no contest, one attacker means a contest against the other, and two
    // attackers go to runStrikes.
    if (first.red == 0 && second.red == 0) {
        console.print("\nboth fighters circle around one another...");
    } else if (first.red == 0) {
        runContest(duel, 2, 1);
    } else if (second.red == 0) {
        runContest(duel, 1, 2);
    } else {
        // Cleared so the next exchange takes declarations after the strikes.
        state.counterInitiative = 0;
        runStrikes(duel);
    }
}

// Adds onto whatever targetNumber already holds and writes the sum back, so each call raises it
// again. Example: a base of 6 with 3 evade dice gives 7; if both fighters attack and the other has
// 2 evade dice, it becomes 9.
int adjustTargetNumber(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    const Fighter& other = duel.opponent(number);
    fighter.targetNumber = addSaturating(fighter.targetNumber, fighter.evadeDice / 2);
    if (fighter.red == 1 && other.red == 1) {
        fighter.targetNumber = addSaturating(fighter.targetNumber, other.evadeDice);
    }
    return fighter.targetNumber;
}
