// The counter table: each roll of the die and what it does to the counter's winner.
#include <gtest/gtest.h>

#include <string>

#include "core/duel_state.h"
#include "exchange/counter.h"
#include "exchange_texts.h"
#include "scripted_duel.h"

namespace {

struct CounterCase {
    int roll;
    int attackCode; // the winner's attack afterwards; 99 is the one it had
    std::string line;
    int boutOver;
};

// The smallest draw that gives this one-based roll of 10 (11 needs the largest).
int drawForRoll(int roll)
{
    return roll == 11 ? 32767 : ((roll - 1) * 32767 + 9) / 10;
}

class CounterTable : public ::testing::TestWithParam<std::tuple<int, CounterCase>> {};

TEST_P(CounterTable, RollPicksTheWinnersNextAttack)
{
    const auto& [winner, c] = GetParam();
    ScriptedDuel sd;
    nameFighters(sd.duel, 5, 5);
    sd.duel.fighter(winner).attackCode = 99;
    sd.duel.opponent(winner).attackCode = 98;
    setNextDraw(sd.duel.random, drawForRoll(c.roll));
    Random peek = sd.duel.random;
    ASSERT_EQ(rollOneBased(peek, 10), c.roll);

    drawCounterAttack(sd.duel, winner);
    // Fighter 2's lines end in "!", fighter 1's do not.
    EXPECT_EQ(sd.output(), c.line.empty() ? "" : c.line + (winner == 2 ? "!" : ""));
    EXPECT_EQ(sd.duel.fighter(winner).attackCode, c.attackCode);
    EXPECT_EQ(sd.duel.opponent(winner).attackCode, 98);
    EXPECT_EQ(sd.duel.state.boutOver, c.boutOver);
    EXPECT_EQ(sd.duel.fighter(1).kills + sd.duel.fighter(2).kills, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRow, CounterTable,
    ::testing::Combine(
        ::testing::Values(1, 2),
        ::testing::Values(
            CounterCase{1, 1, "", 0}, CounterCase{2, 2, "", 0}, CounterCase{3, 3, "", 0},
            CounterCase{4, 4, "", 0}, CounterCase{5, 5, "", 0}, CounterCase{6, 16, "", 0},
            CounterCase{7, 13, "", 0}, CounterCase{8, 11, "", 0},
            CounterCase{9, 99, "\ngrapple! i have not finished this part!doesnt count", 1},
            CounterCase{10, 99, "\ndisarm! i have not finished this part!doesnt count", 1},
            CounterCase{11, 99, "", 0})));

} // namespace
