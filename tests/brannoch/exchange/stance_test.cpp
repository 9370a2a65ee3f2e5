// The stance modifiers: two dice won or lost once, and held back by a full evasion.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/duel_state.h"
#include "exchange/stance.h"
#include "scripted_duel.h"

namespace {

// One row of the table: stance, red and target number before the call, and the pool and stance the
// call must leave. Stance 1 gains two dice when red is 0 and loses two when red is 1, stance 3
// does the reverse, and both end at stance 2; stances 2 and 0 leave the pool alone.
struct StanceCase {
    int stance;
    int red;
    int targetNumber;
    int diceAfter; // from 1 available die
    int stanceAfter;
};

class StanceModifier : public ::testing::TestWithParam<StanceCase> {};

TEST_P(StanceModifier, ChangesThePoolOnceAndReturnsToNeutral)
{
    const StanceCase& c = GetParam();
    ScriptedDuel scripted;
    Fighter& fighter = scripted.duel.fighter(2);
    fighter.stance = c.stance;
    fighter.red = c.red;
    fighter.targetNumber = c.targetNumber;
    fighter.availableDice = 1;
    // Only fighter 2 is set up and passed, so fighter 1's pool must stay 0 and nothing may be
    // printed.
    applyStanceModifiers(scripted.duel, 2);
    EXPECT_EQ(fighter.availableDice, c.diceAfter);
    EXPECT_EQ(fighter.stance, c.stanceAfter);
    EXPECT_EQ(scripted.duel.fighter(1).availableDice, 0);
    EXPECT_EQ(scripted.output(), "");
}

// Target number 4 is the full evasion's. With it, the last two rows keep both pool and stance,
// even for a stance 1 or 3 that would otherwise swing the pool by two.
INSTANTIATE_TEST_SUITE_P(Table, StanceModifier,
                         ::testing::Values(StanceCase{1, 0, 6, 3, 2}, StanceCase{1, 1, 6, -1, 2},
                                           StanceCase{3, 0, 7, -1, 2}, StanceCase{3, 1, 7, 3, 2},
                                           StanceCase{2, 1, 6, 1, 2}, StanceCase{0, 1, 6, 1, 0},
                                           // a full evasion holds the stance back
                                           StanceCase{3, 1, 4, 1, 3}, StanceCase{1, 0, 4, 1, 1}),
                         [](const auto& info) {
                             // Each row's stance, red and target make a distinct name, which the
                             // suite needs because gtest rejects duplicate parameter names.
                             const StanceCase& c = info.param;
                             return "Stance" + std::to_string(c.stance) + "Red" +
                                    std::to_string(c.red) + "Target" +
                                    std::to_string(c.targetNumber);
                         });

// A pool loaded near the ends of the int range holds there instead of turning over.
TEST(StanceModifierLimits, PoolAtTheEndOfTheRangeHoldsThere)
{
    ScriptedDuel scripted;
    Fighter& ann = scripted.duel.fighter(1);
    Fighter& bob = scripted.duel.fighter(2);
    ann.stance = 1;
    ann.red = 0;
    ann.availableDice = INT_MAX;
    bob.stance = 3;
    bob.red = 0;
    bob.availableDice = INT_MIN + 1;
    // Ann's plus two from INT_MAX and Bo's minus two from INT_MIN + 1 would both pass the limits;
    // each pool is expected to stop at the limit.
    applyStanceModifiers(scripted.duel, 1);
    applyStanceModifiers(scripted.duel, 2);
    EXPECT_EQ(ann.availableDice, INT_MAX);
    EXPECT_EQ(bob.availableDice, INT_MIN);
}

} // namespace
