// The dice pool roll: open-ended dice, successes against the target number, and
// the botch when nothing succeeds and two or more dice show 1.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/dice_pool.h"
#include "scripted_duel.h"

namespace {

// A seed whose die faces come in the given order.
std::uint32_t seedForFaces(const std::vector<int>& faces)
{
    // The predicate draws one die face for each listed face and accepts a Random only if every
    // face matches in order. Draws after the list are left free.
    return findSeed([&](Random& random) {
        for (const int face : faces) {
            if (dieFace(random) != face) {
                return false;
            }
        }
        return true;
    });
}

struct PoolCase {
    std::string name;
    std::vector<int> faces; // every face drawn, thrown-again ones included
    int count;
    int targetNumber;
    std::string rolled; // the dice as printed after "what was rolled:"
    int result;
};

class DicePool : public ::testing::TestWithParam<PoolCase> {};

// The botch message, with %d standing for the number of ones.
const std::string botchLines = "\n***\nthere were no successes and %d 1's!\n(also known as a "
                               "fumble or a botch...this will not be pretty)\n***";

std::string botch(int ones)
{
    std::string text = botchLines;
    // Replaces the first "%d"; for faces {1, 1} it gives "2 1's".
    text.replace(text.find("%d"), 2, std::to_string(ones));
    return text;
}

TEST_P(DicePool, PrintsEveryDieAndCountsSuccesses)
{
    const PoolCase& c = GetParam();
    ScriptedDuel scripted("", seedForFaces(c.faces));
    const int result = rollDicePool(scripted.duel, c.count, c.targetNumber);
    // A negative result marks a botch, and the printed count of successes is then 0.
    int successes = c.result < 0 ? 0 : c.result;
    std::string expected = "\nwhat was rolled:" + c.rolled +
                           "\nnumber of successes: " + std::to_string(successes) +
                           " (target number of " + std::to_string(c.targetNumber) + ")\n";
    if (c.result < 0) {
        // Counts the ones among every drawn face. In ZeroThenOneStillCountsAsAOne, {0, 1, 1}
        // therefore gives 2.
        expected += botch(static_cast<int>(std::count(c.faces.begin(), c.faces.end(), 1)));
    }
    EXPECT_EQ(scripted.output(), expected);
    EXPECT_EQ(result, c.result);
    // Exactly the listed faces were drawn.
    Random replay{seedForFaces(c.faces)};
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        replay.draw();
    }
    EXPECT_EQ(scripted.duel.random.state, replay.state);
}

// A 10 is thrown again and added, so 10 then 4 prints 14. A 0 is thrown again and adds nothing, so
// 10, 0, 3 prints 13, which misses 14. A die equal to the target counts, as 6 against 6 does. A
// target of 1 makes even ones successes, so there is no botch.
INSTANTIATE_TEST_SUITE_P(
    Rolls, DicePool,
    ::testing::Values(PoolCase{"NoDice", {}, 0, 6, "", 0},
                      PoolCase{"NegativeCountRollsNothing", {}, -3, 6, "", 0},
                      PoolCase{"TwoOnesBotch", {1, 1}, 2, 6, " 1  1 ", -1},
                      PoolCase{"OneSuccessHidesTheOnes", {1, 1, 8}, 3, 6, " 1  1  8 ", 1},
                      PoolCase{"SingleOneIsAPlainFailure", {1, 5}, 2, 6, " 1  5 ", 0},
                      PoolCase{"TenExplodes", {10, 4}, 1, 11, " 14 ", 1},
                      PoolCase{"ZeroIsThrownAgainAndAddsNothing", {10, 0, 3}, 1, 14, " 13 ", 0},
                      PoolCase{"ZeroThenOneStillCountsAsAOne", {0, 1, 1}, 2, 6, " 1  1 ", -1},
                      PoolCase{"TargetOfOneAlwaysSucceeds", {1, 1}, 2, 1, " 1  1 ", 2},
                      PoolCase{"TargetNumberIsReachedNotPassed", {6, 5}, 2, 6, " 6  5 ", 1}),
    [](const auto& info) { return info.param.name; });

} // namespace
