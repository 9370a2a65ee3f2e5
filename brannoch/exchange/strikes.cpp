// Simultaneous strikes: who strikes first, the retaliation of the fighter struck,
// and the messy case of two strikes at the same moment.
#include "exchange/strikes.h"

#include <string_view>

#include "core/dice_pool.h"
#include "core/duel_state.h"
#include "core/saturating.h"
#include "exchange/attack.h"
#include "exchange/dice_commitment.h"
#include "exchange/exchange.h"
#include "wounds/wound.h"

namespace {

// Indexed by the second striker's number less one.
constexpr std::string_view struckLine[] = {
    "\nand %s, being struck, strikes back!",
    "\n...and %s, being struck, strikes back!",
};

// Between equals the longer reach of a thrust tells. The order is weighed wide so
// that the reach still tells between two reflexes loaded at the top of the int range.
long long strikeOrderOf(const Fighter& fighter, bool reflexesEqual)
{
    const bool reach = reflexesEqual && isThrust(fighter.attackCode);
    return static_cast<long long>(fighter.reflex) + (reach ? 1 : 0);
}

void strike(Duel& duel, int number)
{
    Fighter& striker = duel.fighter(number);
    describeAttack(duel, number);
    commitDice(duel, number, Decision::strikeDice, offensePrompt);
    striker.availableDice -= striker.committedDice;
    striker.rollTargetNumber = adjustTargetNumber(duel, number);
}

// A fighter whose strike brought no success drops to white.
void dropStrikersWithoutSuccess(Duel& duel, const bool struckBack[2])
{
    for (int number = 1; number <= 2; ++number) {
        Fighter& fighter = duel.fighter(number);
        if (!struckBack[number - 1] || fighter.successes <= 0) {
            fighter.red = 0;
        }
    }
}

void strikeFirst(Duel& duel, int firstNumber, int secondNumber)
{
    Console& console = duel.console;
    Fighter& first = duel.fighter(firstNumber);
    Fighter& second = duel.fighter(secondNumber);

    strike(duel, firstNumber);
    console.print("\n%s strikes first:", first.name);
    first.successes = rollDicePool(duel, first.committedDice, first.rollTargetNumber);
    resolveWound(duel, first.successes, firstNumber);

    // The fighter struck first feels the shock at once. A shock below 0 gives no dice.
    const int shock = second.shock > 0 ? second.shock : 0;
    second.availableDice = subtractSaturating(second.availableDice, shock);
    if (second.availableDice > 0) {
        if (shock > 0) {
            console.print(struckLine[secondNumber - 1], second.name);
        } else {
            console.print("\n...and %s, being totally unaffected by that, strikes back!",
                          second.name);
        }
    }
    second.shock = 0;

    bool struckBack[2] = {true, true};
    if (second.availableDice < 0) {
        second.availableDice = 0;
        console.print("\n\n%s, taking great damage and pain from that attack, is unable to "
                      "retaliate!",
                      second.name);
        struckBack[secondNumber - 1] = false;
    } else {
        strike(duel, secondNumber);
        second.successes = rollDicePool(duel, second.committedDice, second.rollTargetNumber);
        resolveWound(duel, second.successes, secondNumber);
    }
    dropStrikersWithoutSuccess(duel, struckBack);
    console.print("\n");
}

// Both commit without paying: the dice stay in the pools.
void strikeAtOnce(Duel& duel)
{
    Console& console = duel.console;
    Fighter& first = duel.fighter(1);
    Fighter& second = duel.fighter(2);

    describeAttack(duel, 1);
    commitDice(duel, 1, Decision::strikeDice, offensePrompt);
    describeAttack(duel, 2);
    commitDice(duel, 2, Decision::strikeDice, offensePrompt);
    first.rollTargetNumber = adjustTargetNumber(duel, 1);
    second.rollTargetNumber = adjustTargetNumber(duel, 2);
    console.print("\n\nboth have equal reflex...this will be messy...");
    first.successes = rollDicePool(duel, first.committedDice, first.rollTargetNumber);
    second.successes = rollDicePool(duel, second.committedDice, second.rollTargetNumber);
    resolveWound(duel, first.successes, 1);
    resolveWound(duel, second.successes, 2);
    const bool struckBack[2] = {true, true};
    dropStrikersWithoutSuccess(duel, struckBack);
    console.print("\n");
}

} // namespace

void runStrikes(Duel& duel)
{
    Fighter& one = duel.fighter(1);
    Fighter& two = duel.fighter(2);
    const bool reflexesEqual = one.reflex == two.reflex;
    const long long first = strikeOrderOf(one, reflexesEqual);
    const long long second = strikeOrderOf(two, reflexesEqual);
    one.strikeOrder = clampToInt(first);
    two.strikeOrder = clampToInt(second);
    if (first > second) {
        strikeFirst(duel, 1, 2);
    } else if (second > first) {
        strikeFirst(duel, 2, 1);
    } else {
        strikeAtOnce(duel);
    }
}
