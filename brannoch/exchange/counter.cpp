// The counter table, one row per roll of the die.
#include "exchange/counter.h"

#include <string_view>

#include "core/duel_state.h"
#include "exchange/attack.h"

namespace {

constexpr int keepAttack = 0;

struct CounterRow {
    int attackCode; // the winner's next attack, or keepAttack
    // A row with lines ends the bout, printing the line of the winner (fighter 1,
    // fighter 2).
    std::string_view endLine[2];
};

// Indexed by the roll, 1 to 10, and 11 for its rare top value; no roll gives 0.
constexpr CounterRow counterTable[] = {
    {keepAttack, {}},
    {1, {}},
    {2, {}},
    {3, {}},
    {4, {}},
    {5, {}},
    {pommelStrike, {}},
    {13, {}},
    {11, {}},
    {keepAttack,
     {"\ngrapple! i have not finished this part!doesnt count",
      "\ngrapple! i have not finished this part!doesnt count!"}},
    {keepAttack,
     {"\ndisarm! i have not finished this part!doesnt count",
      "\ndisarm! i have not finished this part!doesnt count!"}},
    {keepAttack, {}},
};

} // namespace

void drawCounterAttack(Duel& duel, int winner)
{
    const CounterRow& row = counterTable[rollOneBased(duel.random, 10)];
    if (row.attackCode != keepAttack) {
        duel.fighter(winner).attackCode = row.attackCode;
    }
    if (!row.endLine[winner - 1].empty()) {
        duel.console.print(row.endLine[winner - 1]);
        duel.state.boutOver = 1;
        if (duel.observer != nullptr) {
            duel.observer->boutEnds(BoutEnd::counter);
        }
    }
}
