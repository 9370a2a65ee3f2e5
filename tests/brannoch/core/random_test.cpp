// The random source and its die formulas, which every roll of the duel rests on.
#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "scripted_duel.h"

namespace {

// Pins the first six values drawn from seed 1, so any change to the generator shows up here.
TEST(RandomSource, FollowsTheLinearCongruentialSequence)
{
    Random random{1};
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (const int r : expected) {
        EXPECT_EQ(random.draw(), r);
    }
}

TEST(RandomSource, SameSeedGivesSameDice)
{
    Random a{123456789u};
    Random b{123456789u};
    // A thousand faces from two sources with the same seed must agree face by face.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(dieFace(a), dieFace(b));
    }
}

struct FormulaCase {
    int r;
    int face;
    int oneBasedOf6;
    int oneBasedOf10;
};

class DieFormulas : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(DieFormulas, TruncateTheScaledDraw)
{
    const FormulaCase& c = GetParam();
    // setNextDraw is repeated before each formula so that all three read the same r.
    Random random;
    setNextDraw(random, c.r);
    EXPECT_EQ(dieFace(random), c.face);
    setNextDraw(random, c.r);
    EXPECT_EQ(rollOneBased(random, 6), c.oneBasedOf6);
    setNextDraw(random, c.r);
    EXPECT_EQ(rollOneBased(random, 10), c.oneBasedOf10);
}

// dieFace truncates r * 11 / 32767: 2978 gives 32758/32767, just under 1, so 0, and 2979 gives
// just over 1. rollOneBased(n) truncates r * n / 32767 and adds one: 5461 gives 1 and 5462 gives 2
// for a six. Only r = 32767 reaches n + 1, giving 11, 7 and 11.
INSTANTIATE_TEST_SUITE_P(Draws, DieFormulas,
                         ::testing::Values(FormulaCase{0, 0, 1, 1},
                                           FormulaCase{2978, 0, 1, 1},   // 32758 / 32767
                                           FormulaCase{2979, 1, 1, 1},   // 32769 / 32767
                                           FormulaCase{5461, 1, 1, 2},   // 6 * 5461 = 32766
                                           FormulaCase{5462, 1, 2, 2},   // 6 * 5462 = 32772
                                           FormulaCase{29788, 9, 6, 10}, // 11 * 29788 = 327668
                                           FormulaCase{29789, 10, 6, 10},
                                           FormulaCase{32766, 10, 6, 10},
                                           FormulaCase{32767, 11, 7, 11}),
                         [](const auto& info) {
                             // Appended: "r" + text makes GCC 12 at -O3 warn (-Wrestrict).
                             std::string name = "r";
                             name += std::to_string(info.param.r);
                             return name;
                         });

TEST(RandomSource, DieFaceIsTheTruncatedScaledDrawForEveryDraw)
{
    Random random;
    // Checks every draw from 0 to randomMax, not only the boundaries in the table.
    for (int r = 0; r <= randomMax; ++r) {
        setNextDraw(random, r);
        ASSERT_EQ(dieFace(random), static_cast<int>(static_cast<double>(r) * 11.0 / 32767.0)) << r;
    }
}

TEST(RandomSource, SetNextDrawPicksTheNextValue)
{
    Random random;
    // Covers both ends of the range as well as values in between.
    for (const int r : {0, 1, 12345, 32767}) {
        setNextDraw(random, r);
        EXPECT_EQ(random.draw(), r);
    }
}

} // namespace
