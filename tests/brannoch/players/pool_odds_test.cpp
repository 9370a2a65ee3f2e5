// The odds the smart policy plays by: one die's total worked out from the game's own
// face formula draw by draw, a pool's successes and botches against brute force, and
// the odds kept for the exchange's rolls against those worked out.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <tuple>

#include "core/random.h"
#include "players/pool_odds.h"
#include "scripted_duel.h"

namespace {

// How many of the 32768 draws give each face, through the game's dieFace.
std::array<double, 12> faceCounts()
{
    std::array<double, 12> count{};
    Random random;
    for (int r = 0; r <= randomMax; ++r) {
        setNextDraw(random, r);
        count[static_cast<unsigned>(dieFace(random))] += 1;
    }
    return count;
}

// The chance that the first face other than 0 reaches t (a 10 or 11 counts as such).
double firstFaceReaches(const std::array<double, 12>& count, int t)
{
    const double counted = (randomMax + 1) - count[0];
    double reach = 0;
    for (int face = 1; face <= 11; ++face) {
        if (face >= t) {
            reach += count[static_cast<unsigned>(face)];
        }
    }
    return reach / counted;
}

TEST(DieOdds, TotalsUpToTenComeFromTheFirstFaceThatIsNotZero)
{
    const std::array<double, 12> count = faceCounts();
    for (int t = 2; t <= 10; ++t) {
        EXPECT_NEAR(dieReaches(t), firstFaceReaches(count, t), 1e-12) << "target " << t;
    }
    EXPECT_NEAR(dieShowsOne(), count[1] / ((randomMax + 1) - count[0]), 1e-12);
}

// Above 10 only a die that showed 10 or 11 and was thrown again gets there.
TEST(DieOdds, TotalsAboveTenNeedTheDieThrownAgain)
{
    const std::array<double, 12> count = faceCounts();
    const double counted = (randomMax + 1) - count[0];
    auto after = [&](int rest) { return rest <= 1 ? 1.0 : firstFaceReaches(count, rest); };
    for (int t = 11; t <= 20; ++t) {
        const double expected =
            count[10] / counted * after(t - 10) + count[11] / counted * after(t - 11);
        EXPECT_NEAR(dieReaches(t), expected, 1e-12) << "target " << t;
    }
    // Close to an ideal ten-sided die that rolls again on a 10.
    EXPECT_NEAR(dieReaches(6), 0.5, 1e-3);
    EXPECT_NEAR(dieReaches(11), 0.1, 1e-3);
    EXPECT_NEAR(dieReaches(15), 0.06, 1e-3);
}

TEST(DieOdds, TargetsOutsideTheRangeAreCertainOrHopeless)
{
    EXPECT_EQ(dieReaches(INT_MIN), 1.0);
    EXPECT_EQ(dieReaches(1), 1.0);
    EXPECT_EQ(dieReaches(INT_MAX), 0.0);
}

// Brute force: every die is a success, a 1 or another failure, all combinations.
std::array<double, mostDiceWeighed + 2> bruteForce(int dice, int target)
{
    const double hit = dieReaches(target);
    const double one = target > 1 ? dieShowsOne() : 0.0;
    const double plain = 1 - hit - one;
    std::array<double, mostDiceWeighed + 2> chance{};
    int combinations = 1;
    for (int i = 0; i < dice; ++i) {
        combinations *= 3;
    }
    for (int code = 0; code < combinations; ++code) {
        int rest = code;
        int successes = 0;
        int ones = 0;
        double p = 1;
        for (int i = 0; i < dice; ++i) {
            const int kind = rest % 3;
            rest /= 3;
            p *= kind == 0 ? hit : kind == 1 ? one : plain;
            successes += kind == 0 ? 1 : 0;
            ones += kind == 1 ? 1 : 0;
        }
        const int result = successes == 0 && ones >= 2 ? -1 : successes;
        chance[static_cast<unsigned>(result + 1)] += p;
    }
    return chance;
}

class PoolOddsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PoolOddsTest, MatchBruteForceWithBotches)
{
    const auto [dice, target] = GetParam();
    const PoolOdds odds = poolOdds(dice, target);
    const auto expected = bruteForce(dice, target);
    ASSERT_EQ(odds.dice, dice);
    for (int result = -1; result <= dice; ++result) {
        EXPECT_NEAR(odds.at(result), expected[static_cast<unsigned>(result + 1)], 1e-12)
            << "result " << result;
    }
}

INSTANTIATE_TEST_SUITE_P(SmallPools, PoolOddsTest,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 6),
                                            ::testing::Values(1, 4, 6, 7, 11, 23)));

TEST(PoolOdds, AnyCountAndTargetMakeADistribution)
{
    for (const int count : {INT_MIN, -5, 0, 1, 12, mostDiceWeighed, mostDiceWeighed + 1, INT_MAX}) {
        for (const int target : {INT_MIN, -3, 0, 6, 399, 401, INT_MAX}) {
            const PoolOdds odds = poolOdds(count, target);
            double sum = 0;
            for (int result = -1; result <= odds.dice; ++result) {
                EXPECT_GE(odds.at(result), 0.0);
                sum += odds.at(result);
            }
            EXPECT_NEAR(sum, 1.0, 1e-9) << count << " dice at " << target;
            EXPECT_EQ(odds.dice, count < 0 ? 0 : std::min(count, mostDiceWeighed));
        }
    }
}

// The odds kept for the rolls of the exchange are the odds themselves, for every
// target number and count, on both sides of the numbers kept.
TEST(PoolOdds, KeptOddsAreThoseWorkedOut)
{
    for (int target = -2; target <= 30; ++target) {
        for (int count = -1; count <= mostDiceWeighed + 1; ++count) {
            PoolOdds scratch;
            const PoolOdds& kept = keptPoolOdds(count, target, scratch);
            const PoolOdds odds = poolOdds(count, target);
            ASSERT_EQ(kept.dice, odds.dice) << count << " dice at " << target;
            for (int result = -1; result <= odds.dice; ++result) {
                ASSERT_EQ(kept.at(result), odds.at(result))
                    << count << " dice at " << target << ", result " << result;
            }
        }
    }
}

TEST(MarginOdds, TwoEqualPoolsAreEvenAndTheLargerPoolWinsMore)
{
    const MarginOdds even = marginOdds(poolOdds(6, 6), poolOdds(6, 6));
    for (int margin = 1; margin <= 7; ++margin) {
        EXPECT_NEAR(even.at(margin), even.at(-margin), 1e-12);
    }
    const MarginOdds larger = marginOdds(poolOdds(9, 6), poolOdds(6, 6));
    double ahead = 0;
    double behind = 0;
    for (int margin = 1; margin <= MarginOdds::widest; ++margin) {
        ahead += larger.at(margin);
        behind += larger.at(-margin);
    }
    EXPECT_GT(ahead, behind + 0.3);
}

} // namespace
