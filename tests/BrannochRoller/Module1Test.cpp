// Module1's window-free logic: reading and rounding box values, die values, the plan of a
// roll, the chance of success with its verdict, and the messages for bad input.
#include "Module1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace {

using Module1::DieType;
using Module1::Integer;

// ---- Reading numbers ----

// The text is read as the part of a longer string that comes before `after`, so a read past
// its end would show.
struct ReadCase {
    // The characters handed to readNumber.
    std::string text;
    // The value expected, or nullopt when the text must be refused.
    std::optional<double> number;
    // Characters placed right after text in the same buffer but outside the view readNumber is
    // given.
    std::string after = "";
};

class ReadNumber : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, AcceptsSignedDecimalsWithExponentAndNothingElse)
{
    const ReadCase& c = GetParam();
    // longer outlives the call, so the view points into live storage that ends in more characters
    // rather than a terminating zero: "12" followed by "34" must read as 12, never 1234.
    const std::string longer = c.text + c.after;
    const std::optional<double> read =
        Module1::readNumber(std::string_view(longer).substr(0, c.text.size()));
    // Acceptance and refusal must agree before any value is compared; EXPECT_DOUBLE_EQ then allows
    // a difference of a few units in the last place.
    ASSERT_EQ(read.has_value(), c.number.has_value()) << '"' << c.text << '"';
    if (c.number) {
        EXPECT_DOUBLE_EQ(*read, *c.number) << '"' << c.text << '"';
    }
}

// Surrounding white space, a sign, a bare leading or trailing point and an exponent are accepted,
// while hex, inf, nan, commas and inner spaces are refused. In the suite after this one, digits
// and exponent combine before the range is judged: 300 zeros after the point then 1e700 make
// 1e399, infinity, and 400 digits then e-800 make 1e-400, zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    testing::Values(
        ReadCase{"1", 1.0}, ReadCase{"24", 24.0}, ReadCase{" 7 ", 7.0}, ReadCase{"\t25\n", 25.0},
        ReadCase{"+3", 3.0}, ReadCase{"-6", -6.0}, ReadCase{"2.5", 2.5}, ReadCase{".5", 0.5},
        ReadCase{"5.", 5.0}, ReadCase{"-0.5", -0.5}, ReadCase{"1e3", 1000.0},
        ReadCase{"25E-1", 2.5}, ReadCase{"2.42e+1", 24.2}, ReadCase{"007", 7.0},
        ReadCase{"1e999", INFINITY}, ReadCase{"1e-999", 0.0}, ReadCase{"", std::nullopt},
        ReadCase{"   ", std::nullopt}, ReadCase{"abc", std::nullopt}, ReadCase{"1,5", std::nullopt},
        ReadCase{"1 2", std::nullopt}, ReadCase{"7a", std::nullopt}, ReadCase{".", std::nullopt},
        ReadCase{"-", std::nullopt}, ReadCase{"+-1", std::nullopt}, ReadCase{"1e", std::nullopt},
        ReadCase{"e3", std::nullopt}, ReadCase{"0x10", std::nullopt}, ReadCase{"inf", std::nullopt},
        ReadCase{"nan", std::nullopt}, ReadCase{"1..2", std::nullopt},
        // A number pasted with its line end, or with vertical tabs around it.
        ReadCase{"7\r\n", 7.0}, ReadCase{"\v7\v", 7.0},
        // Part of a longer string: what follows the part is not read.
        ReadCase{"12", 12.0, "34"}, ReadCase{"2.", 2.0, "5"}, ReadCase{"7e", std::nullopt, "3"},
        ReadCase{"-", std::nullopt, "1"}, ReadCase{"7 ", 7.0, "x"}));

// Beyond a double's range either way: many zeros after the point take a number below it as
// surely as a large negative exponent, and many digits above it as surely as a large positive
// one. The first case is the input the fuzzer found read as infinity.
INSTANTIATE_TEST_SUITE_P(BeyondADouble, ReadNumber,
                         testing::Values(ReadCase{"." + std::string(323, '0') + "13", 0.0},
                                         ReadCase{"0." + std::string(400, '0') + "1", 0.0},
                                         ReadCase{"-0." + std::string(400, '0') + "1", 0.0},
                                         ReadCase{"0." + std::string(400, '0') + "1e+50", 0.0},
                                         ReadCase{"1" + std::string(400, '0') + "e-800", 0.0},
                                         ReadCase{"1" + std::string(400, '0'), INFINITY},
                                         ReadCase{"-1" + std::string(400, '0'), -INFINITY},
                                         ReadCase{"0." + std::string(300, '0') + "1e700", INFINITY},
                                         ReadCase{"0e99999999999999999999", 0.0}));

// ---- Rounding to 16-bit whole numbers ----

struct RoundCase {
    // The double handed to toInteger.
    double x;
    // The 16-bit whole number expected, or nullopt when the rounded value falls outside -32768 to
    // 32767.
    std::optional<Integer> value;
};

class ToInteger : public testing::TestWithParam<RoundCase> {};

TEST_P(ToInteger, RoundsHalvesToEvenWithinSixteenBits)
{
    // Rounding comes before the range test: 32767.5 rounds to the even 32768 and is refused,
    // -32768.5 rounds to the even -32768 and is kept, and -32768.6 rounds to -32769 and is
    // refused.
    EXPECT_EQ(Module1::toInteger(GetParam().x), GetParam().value) << GetParam().x;
}

// Infinity and NaN are refused like any other value out of range.
INSTANTIATE_TEST_SUITE_P(
    Values, ToInteger,
    testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-0.5, 0}, RoundCase{0.5, 0},
                    RoundCase{1.5, 2}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2}, RoundCase{0.4, 0},
                    RoundCase{0.6, 1}, RoundCase{-0.6, -1}, RoundCase{6.5, 6}, RoundCase{7.5, 8},
                    RoundCase{12.5, 12}, RoundCase{37.5, 38}, RoundCase{2.4999999, 2},
                    RoundCase{32767.0, 32767}, RoundCase{32767.4, 32767}, RoundCase{32766.5, 32766},
                    RoundCase{32767.5, std::nullopt}, RoundCase{-32768.0, -32768},
                    RoundCase{-32768.5, -32768}, RoundCase{-32768.6, std::nullopt},
                    RoundCase{1e10, std::nullopt}, RoundCase{INFINITY, std::nullopt},
                    RoundCase{-INFINITY, std::nullopt}, RoundCase{NAN, std::nullopt}));

// ---- One die ----

struct DieCase {
    // The draw, from 0 up to but not including 1.
    double r;
    int sides;
    // The face expected for that draw.
    int value;
};

class DieValue : public testing::TestWithParam<DieCase> {};

TEST_P(DieValue, IsFloorOfDrawTimesSidesPlusOne)
{
    // Worked through: 0.5 of 7 sides is 3.5, floored to 3, plus one gives 4; with 0 sides the
    // product is 0, so every draw gives 1; with -6 sides 0.99 gives -5.94, floored to -6, plus one
    // gives -5.
    EXPECT_EQ(Module1::dieValue(GetParam().r, GetParam().sides), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Draws, DieValue,
                         testing::Values(DieCase{0.0, 10, 1}, DieCase{0.0999, 10, 1},
                                         DieCase{0.1, 10, 2}, DieCase{0.9999999, 10, 10},
                                         DieCase{0.99999, 100, 100}, DieCase{0.5, 7, 4},
                                         DieCase{0.0, 0, 1}, DieCase{0.75, 0, 1},
                                         // Floor goes towards minus infinity.
                                         DieCase{0.0, -6, 1}, DieCase{0.01, -6, 0},
                                         DieCase{0.99, -6, -5}));

TEST(DrawUniform, StaysBelowOneAndGivesEveryFaceOfADie)
{
    // A fixed seed makes every run draw the same numbers, so a missing face fails every time
    // rather than now and then.
    std::mt19937_64 generator(12345);
    std::set<int> seen;
    // 20000 draws of a 30-sided die: each draw must lie in [0, 1), and the faces seen must be all
    // 30, from 1 to 30.
    for (int i = 0; i < 20000; ++i) {
        const double r = Module1::drawUniform(generator);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(Module1::dieValue(r, 30));
    }
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 30);
}

// ---- Planning a roll ----

struct RollCase {
    DieType type;
    // Text of the "How Many Sides?" box.
    std::string other;
    // Text of the "Number of Dice" box.
    std::string dices;
    Integer sides;
    // The expected index of the last die: the count minus one, rounded half to even, so "2.5"
    // gives 1.5, rounded to 2, and "0.4" gives -0.6, rounded to -1.
    Integer last;
};

class PlanRoll : public testing::TestWithParam<RollCase> {};

TEST_P(PlanRoll, TakesSidesFromTheDieTypeAndRoundsCountMinusOne)
{
    const RollCase& c = GetParam();
    // planRoll takes the die type, the Other box and the dice box, in that order; a successful
    // check carries a plan and an empty problem.
    const Module1::RollCheck check = Module1::planRoll(c.type, c.other, c.dices);
    ASSERT_TRUE(check.plan) << check.problem;
    EXPECT_TRUE(check.problem.empty());
    EXPECT_EQ(check.plan->sides, c.sides);
    EXPECT_EQ(check.plan->last, c.last) << "count " << c.dices;
}

// For fixed types the sides come from the type whatever the Other box holds; for Other they come
// from the box rounded half to even, 7.5 to 8 and 6.5 to 6. "-32767.5" less one is -32768.5,
// rounded to the even -32768, still inside 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlanRoll,
    testing::Values(
        RollCase{DieType::d10, "0", "1", 10, 0}, RollCase{DieType::d4, "0", "24", 4, 23},
        RollCase{DieType::d100, "0", "5", 100, 4}, RollCase{DieType::Other, "7", "1", 7, 0},
        RollCase{DieType::Other, "0", "3", 0, 2}, RollCase{DieType::Other, "-6", "3", -6, 2},
        RollCase{DieType::Other, "7.5", "1", 8, 0}, RollCase{DieType::Other, "6.5", "1", 6, 0},
        // The Other box is converted on every roll but used only for Other.
        RollCase{DieType::d20, "7", "1", 20, 0}, RollCase{DieType::d6, "0", "2.5", 6, 2},
        RollCase{DieType::d6, "0", "3.5", 6, 2}, RollCase{DieType::d6, "0", "1.5", 6, 0},
        RollCase{DieType::d6, "0", "0.5", 6, 0}, RollCase{DieType::d6, "0", "0.4", 6, -1},
        RollCase{DieType::d6, "0", "0", 6, -1}, RollCase{DieType::d6, "0", "-3", 6, -4},
        RollCase{DieType::d6, "0", "-32767.5", 6, -32768}));

struct RollProblemCase {
    DieType type;
    std::string other;
    std::string dices;
    // The full message expected.
    std::string problem;
};

class PlanRollProblem : public testing::TestWithParam<RollProblemCase> {};

TEST_P(PlanRollProblem, NamesTheBoxAndWhatItNeeds)
{
    const RollProblemCase& c = GetParam();
    const Module1::RollCheck check = Module1::planRoll(c.type, c.other, c.dices);
    // A refusal carries no plan, and its message must match in full.
    EXPECT_FALSE(check.plan);
    EXPECT_EQ(check.problem, c.problem);
}

// Empty text is refused like any other non-number; "-40000" is a number but lies outside the dice
// range the message names.
INSTANTIATE_TEST_SUITE_P(
    BadInputs, PlanRollProblem,
    testing::Values(
        RollProblemCase{DieType::d10, "0", "abc", "The \"Number of Dice\" box needs a number."},
        RollProblemCase{DieType::d10, "0", "", "The \"Number of Dice\" box needs a number."},
        RollProblemCase{DieType::d10, "0", "-40000",
                        "The \"Number of Dice\" box needs a number from -32767 to 24."},
        // Read on every roll, so junk there stops a d10 roll as well.
        RollProblemCase{DieType::d10, "six", "1", "The \"How Many Sides?\" box needs a number."},
        RollProblemCase{DieType::Other, "", "1", "The \"How Many Sides?\" box needs a number."},
        RollProblemCase{DieType::Other, "40000", "1",
                        "The \"How Many Sides?\" box needs a number from -32768 to 32767."},
        // The Other box is read before the dice count.
        RollProblemCase{DieType::Other, "x", "y", "The \"How Many Sides?\" box needs a number."}));

// ---- Risk ----

struct RiskCase {
    DieType type;
    // Text of the "Number of Dice" box.
    std::string dices;
    // Text of the "Target Number" box.
    std::string tn;
    std::string other;
    // The chance expected, after negative values are clamped to 0.
    Integer chance;
    std::string_view verdict;
};

class AssessRisk : public testing::TestWithParam<RiskCase> {};

TEST_P(AssessRisk, GivesTheRoundedClampedChanceAndItsVerdict)
{
    const RiskCase& c = GetParam();
    // assessRisk takes the target number before the dice count, the reverse of the fields' order.
    const Module1::RiskCheck check = Module1::assessRisk(c.type, c.tn, c.dices, c.other);
    ASSERT_TRUE(check.chance) << check.problem;
    // The chance is (sides + 1 - target) × dice × 100 / sides, rounded half to even and not capped
    // at 100: one d10 at target 7 gives 4 × 100 / 10 = 40, one d8 at 8 gives 12.5, rounded to 12,
    // and three d10 at 7 give 120.
    EXPECT_EQ(*check.chance, c.chance);
    EXPECT_EQ(Module1::verdictFor(*check.chance), c.verdict);
}

constexpr std::string_view NotRecommended = "I don't reccomend it";
constexpr std::string_view Gamble = "Quite a gamble, but maybe...";
constexpr std::string_view Coin = "Might as well toss a coin";
constexpr std::string_view Good = "Lookin' pretty good";
constexpr std::string_view GoForIt = "Go for it!";
constexpr std::string_view CantLose = "Theoretically you can't lose!";

// Boxes are rounded first: target "6.5" becomes 6 and gives 50, "7.5" becomes 8 and gives 30. Two
// fewer than no d10 give -80, clamped to 0. Other with -6 sides at target 1 gives -600 / -6 = 100,
// and two d30 at 23 give 1600 / 30 = 53.3, so 53.
INSTANTIATE_TEST_SUITE_P(
    Settings, AssessRisk,
    testing::Values(RiskCase{DieType::d10, "1", "7", "0", 40, Gamble},
                    RiskCase{DieType::d8, "1", "8", "0", 12, NotRecommended},
                    RiskCase{DieType::d8, "1", "6", "0", 38, Gamble},
                    RiskCase{DieType::d8, "1", "2", "0", 88, Good},
                    RiskCase{DieType::d4, "1", "4", "0", 25, Gamble},
                    RiskCase{DieType::d6, "1", "4", "0", 50, Coin},
                    RiskCase{DieType::d10, "1", "2", "0", 90, GoForIt},
                    RiskCase{DieType::d10, "1", "1", "0", 100, CantLose},
                    RiskCase{DieType::d10, "3", "7", "0", 120, CantLose},
                    RiskCase{DieType::d10, "30", "7", "0", 1200, CantLose},
                    RiskCase{DieType::d10, "1", "11", "0", 0, NotRecommended},
                    RiskCase{DieType::d10, "1", "15", "0", 0, NotRecommended},
                    RiskCase{DieType::d10, "1", "0", "0", 110, CantLose},
                    RiskCase{DieType::d10, "1", "6.5", "0", 50, Coin},
                    RiskCase{DieType::d10, "1", "7.5", "0", 30, Gamble},
                    RiskCase{DieType::d10, "2.5", "7", "0", 80, Good},
                    RiskCase{DieType::Other, "1", "7", "7", 14, NotRecommended},
                    RiskCase{DieType::Other, "1", "7", " 7 ", 14, NotRecommended},
                    RiskCase{DieType::Other, "1", "1", "-6", 100, CantLose},
                    // sides + 1 - target number is 32767, the most it may be.
                    RiskCase{DieType::Other, "1", "1", "32767", 100, CantLose},
                    RiskCase{DieType::d100, "1", "50", "0", 51, Coin},
                    RiskCase{DieType::d12, "1", "7", "0", 50, Coin},
                    RiskCase{DieType::d20, "1", "3", "0", 90, GoForIt},
                    RiskCase{DieType::d30, "2", "23", "0", 53, Coin},
                    RiskCase{DieType::d10, "0", "7", "0", 0, NotRecommended},
                    RiskCase{DieType::d10, "-2", "7", "0", 0, NotRecommended},
                    // Not Other, so the Other box is not read.
                    RiskCase{DieType::d10, "1", "7", "junk", 40, Gamble},
                    RiskCase{DieType::d10, "327", "7", "0", 13080, CantLose}));

TEST(AssessRisk, StoresSidesReplacedTargetNumberAndDiceCount)
{
    // Target 7.5 rounds to 8 and dice 2.5 to 2; tn stores sides + 1 - target, which is 1, and the
    // chance is 1 × 2 × 100 / 8 = 25.
    const Module1::RiskCheck check = Module1::assessRisk(DieType::d8, "7.5", "2.5", "0");
    ASSERT_TRUE(check.chance);
    EXPECT_EQ(check.sides, 8);
    EXPECT_EQ(check.tn, 8 + 1 - 8);
    EXPECT_EQ(check.dices, 2);
    EXPECT_EQ(*check.chance, 25);
}

// The chance before clamping, rounded exactly in whole numbers, to check the double
// arithmetic against.
long long exactChance(long long sides, long long target, long long dice)
{
    long long numerator = (sides + 1 - target) * dice * 100;
    long long denominator = sides;
    // Moving the sign of the sides into the numerator leaves a positive denominator, which the
    // floor step and the halfway test below rely on.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    long long quotient = numerator / denominator;
    long long remainder = numerator % denominator;
    // C++ division truncates towards zero; this turns it into floor division with the remainder in
    // [0, denominator): -125 / 10 gives -12 remainder -5, adjusted to -13 remainder 5.
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    // Exact halves go to the even quotient: for -12.5 the odd -13 becomes -12, while for 12.5 the
    // even 12 stays.
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
        quotient += 1;
    }
    return quotient;
}

// A chance outside 16 bits is refused; otherwise it is the exact one, clamped at 0.
void expectExactChance(DieType type, int sides, int dice, int target)
{
    // The numbers are written as decimal strings, and assessRisk takes target, dice and sides in
    // that order.
    const Module1::RiskCheck check = Module1::assessRisk(
        type, std::to_string(target), std::to_string(dice), std::to_string(sides));
    const long long exact = exactChance(sides, target, dice);
    // Outside 16 bits the chance must be refused; inside them a negative chance shows as 0.
    if (exact < -32768 || exact > 32767) {
        EXPECT_FALSE(check.chance) << sides << " sides, " << dice << " dice, TN " << target;
        return;
    }
    ASSERT_TRUE(check.chance) << sides << " sides, " << dice << " dice, TN " << target;
    EXPECT_EQ(*check.chance, exact > 0 ? exact : 0)
        << sides << " sides, " << dice << " dice, TN " << target;
}

TEST(AssessRisk, IsExactForEveryFixedDieTypeCountAndTargetNumber)
{
    // fixedSides gives each fixed type's sides; dice run from -3 to 40 and targets from 5 below 1
    // to 5 above the sides, so the clamp at 0 and the 16-bit limit are both crossed.
    for (DieType type : {DieType::d4, DieType::d6, DieType::d8, DieType::d10, DieType::d12,
                         DieType::d20, DieType::d30, DieType::d100}) {
        const int sides = Module1::fixedSides(type);
        for (int dice = -3; dice <= 40; ++dice) {
            for (int target = -5; target <= sides + 5; ++target) {
                expectExactChance(type, sides, dice, target);
            }
        }
    }
}

TEST(AssessRisk, IsExactForOtherSidesIncludingNegativeOnes)
{
    // Zero sides are skipped because assessRisk refuses them with a message of their own.
    for (int sides = -40; sides <= 150; ++sides) {
        if (sides == 0) {
            continue;
        }
        for (int dice = 1; dice <= 3; ++dice) {
            for (int target = -3; target <= 160; ++target) {
                expectExactChance(DieType::Other, sides, dice, target);
            }
        }
    }
}

struct RiskProblemCase {
    DieType type;
    std::string dices;
    std::string tn;
    std::string other;
    std::string problem;
};

class AssessRiskProblem : public testing::TestWithParam<RiskProblemCase> {};

TEST_P(AssessRiskProblem, NamesTheBoxAndWhatItNeeds)
{
    const RiskProblemCase& c = GetParam();
    const Module1::RiskCheck check = Module1::assessRisk(c.type, c.tn, c.dices, c.other);
    // A refusal carries no chance, and its message must match in full.
    EXPECT_FALSE(check.chance);
    EXPECT_EQ(check.problem, c.problem);
}

// The box named follows the reading order: target first, then dice, then for Other the sides. A
// d100 at target -32768 gives sides + 1 - target = 32869, above 32767, so a larger target is asked
// for; -5 sides at 32767 give -32771, so a smaller one; 1000 d10 at 7 give 40000 and -1000 give
// -40000, both too large to show.
INSTANTIATE_TEST_SUITE_P(
    BadInputs, AssessRiskProblem,
    testing::Values(
        RiskProblemCase{DieType::d10, "1", "abc", "0", "The \"Target Number\" box needs a number."},
        RiskProblemCase{DieType::d10, "1", "", "0", "The \"Target Number\" box needs a number."},
        // The target number is read first.
        RiskProblemCase{DieType::d10, "x", "y", "0", "The \"Target Number\" box needs a number."},
        RiskProblemCase{DieType::d10, "x", "7", "0", "The \"Number of Dice\" box needs a number."},
        RiskProblemCase{DieType::d10, "1", "99999", "0",
                        "The \"Target Number\" box needs a number from -32768 to 32767."},
        RiskProblemCase{DieType::d10, "32767.5", "7", "0",
                        "The \"Number of Dice\" box needs a number from -32768 to 32767."},
        RiskProblemCase{DieType::Other, "1", "7", "seven",
                        "The \"How Many Sides?\" box needs a number."},
        RiskProblemCase{DieType::Other, "1", "7", "0",
                        "The \"How Many Sides?\" box needs a number of sides other than 0."},
        RiskProblemCase{DieType::Other, "1", "7", "0.4",
                        "The \"How Many Sides?\" box needs a number of sides other than 0."},
        RiskProblemCase{DieType::d100, "1", "-32768", "0",
                        "The \"Target Number\" box needs a larger number."},
        RiskProblemCase{DieType::Other, "1", "32767", "-5",
                        "The \"Target Number\" box needs a smaller number."},
        RiskProblemCase{DieType::d10, "1000", "7", "0",
                        "The \"Number of Dice\" box needs fewer dice, as the chance is too "
                        "large to show."},
        RiskProblemCase{DieType::d10, "-1000", "7", "0",
                        "The \"Number of Dice\" box needs a number closer to 0, as the chance "
                        "is too large to show."}));

TEST(AssessRisk, LargestChanceThatFitsIsShownAndTheNextIsRefused)
{
    // 100 sides at target number 1: 100 % a die; 327 dice give 32700 and 328 dice 32800.
    EXPECT_EQ(Module1::assessRisk(DieType::d100, "1", "327", "0").chance, Integer{32700});
    EXPECT_FALSE(Module1::assessRisk(DieType::d100, "1", "328", "0").chance);
}

// ---- Verdicts ----

struct VerdictCase {
    Integer chance;
    std::string_view verdict;
};

class VerdictFor : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictFor, GivesTheVerdictOfTheHighestThresholdReached)
{
    // The thresholds are 25, 50, 75, 90 and 100, and each row sits just below or on one of them.
    EXPECT_EQ(Module1::verdictFor(GetParam().chance), GetParam().verdict) << GetParam().chance;
}

INSTANTIATE_TEST_SUITE_P(Thresholds, VerdictFor,
                         testing::Values(VerdictCase{0, NotRecommended},
                                         VerdictCase{24, NotRecommended}, VerdictCase{25, Gamble},
                                         VerdictCase{49, Gamble}, VerdictCase{50, Coin},
                                         VerdictCase{74, Coin}, VerdictCase{75, Good},
                                         VerdictCase{89, Good}, VerdictCase{90, GoForIt},
                                         VerdictCase{99, GoForIt}, VerdictCase{100, CantLose},
                                         VerdictCase{32767, CantLose}));

// ---- Exact odds ----

std::string oddsText(std::string_view chance, std::string_view expected)
{
    // Builds the full sentence exactOddsText must produce, so the rows differ only in their two
    // figures.
    return "Exact chance of at least one success: " + std::string(chance) +
           "%. Expected successes: " + std::string(expected) + ".";
}

struct OddsCase {
    DieType type;
    std::string dices;
    std::string tn;
    std::string other;
    // The chance as shown, one decimal place, or "<0.1" or ">99.9".
    std::string_view chance;
    // The expected successes as shown, two decimal places and the dice count.
    std::string_view expected;
};

class ExactOdds : public testing::TestWithParam<OddsCase> {};

TEST_P(ExactOdds, FollowFromTheNumbersTheCalculationStored)
{
    const OddsCase& c = GetParam();
    // check.tn holds sides + 1 - target, so exactOddsText is fed what the risk calculation stored,
    // not the raw box texts.
    const Module1::RiskCheck check = Module1::assessRisk(c.type, c.tn, c.dices, c.other);
    ASSERT_TRUE(check.chance) << check.problem;
    EXPECT_EQ(Module1::exactOddsText(check.sides, check.tn, check.dices),
              oddsText(c.chance, c.expected))
        << c.dices << " dice, TN " << c.tn << ", Other " << c.other;
}

// Worked out apart from the program with exact fractions: 1 - (1 - p)^n and n * p, rounded
// halves to even.
INSTANTIATE_TEST_SUITE_P(
    Settings, ExactOdds,
    testing::Values(
        OddsCase{DieType::d10, "3", "7", "0", "78.4", "1.20 of 3"},
        OddsCase{DieType::d10, "1", "7", "0", "40.0", "0.40 of 1"},
        OddsCase{DieType::d10, "2", "7", "0", "64.0", "0.80 of 2"},
        // A target number below 1 is met by every face, one above the sides by none.
        OddsCase{DieType::d10, "2", "0", "0", "100.0", "2.00 of 2"},
        OddsCase{DieType::d10, "2", "-5", "0", "100.0", "2.00 of 2"},
        OddsCase{DieType::d10, "2", "11", "0", "0.0", "0.00 of 2"},
        OddsCase{DieType::d10, "2", "15", "0", "0.0", "0.00 of 2"},
        // No dice, or fewer than none, can never succeed.
        OddsCase{DieType::d10, "0", "7", "0", "0.0", "0.00 of 0"},
        OddsCase{DieType::d10, "-3", "7", "0", "0.0", "0.00 of 0"},
        OddsCase{DieType::d10, "2.5", "7", "0", "64.0", "0.80 of 2"},
        // Many dice, up to the 16-bit limit.
        OddsCase{DieType::d10, "24", "7", "0", ">99.9", "9.60 of 24"},
        OddsCase{DieType::d100, "24", "100", "0", "21.4", "0.24 of 24"},
        OddsCase{DieType::d100, "32767", "100", "0", ">99.9", "327.67 of 32767"},
        OddsCase{DieType::d10, "32767", "11", "0", "0.0", "0.00 of 32767"},
        OddsCase{DieType::Other, "1", "32767", "32767", "<0.1", "0.00 of 1"},
        OddsCase{DieType::Other, "32767", "32767", "32767", "63.2", "1.00 of 32767"},
        OddsCase{DieType::Other, "1", "1", "-32768", "0.0", "0.00 of 1"},
        // Other's sides are rounded like every box: 7.5 sides are 8, 6.5 are 6.
        OddsCase{DieType::Other, "1", "7", "7.5", "25.0", "0.25 of 1"},
        OddsCase{DieType::Other, "1", "6", "6.5", "16.7", "0.17 of 1"},
        // Negative sides: a roll gives sides + 1 ... 0, so -6 sides show -5 ... 0. A target
        // number above 0 is reached by none, one at or below sides + 1 by all of them.
        OddsCase{DieType::Other, "1", "-3", "-6", "66.7", "0.67 of 1"},
        OddsCase{DieType::Other, "1", "-2", "-6", "50.0", "0.50 of 1"},
        OddsCase{DieType::Other, "1", "7", "-6", "0.0", "0.00 of 1"},
        OddsCase{DieType::Other, "24", "7", "-5", "0.0", "0.00 of 24"},
        // Either side of "<0.1" and ">99.9": 1/2000 is 0.05 % exactly, which rounds to 0.0.
        OddsCase{DieType::Other, "1", "2000", "2000", "<0.1", "0.00 of 1"},
        OddsCase{DieType::Other, "1", "1999", "1999", "0.1", "0.00 of 1"},
        OddsCase{DieType::Other, "1", "2", "2000", ">99.9", "1.00 of 1"},
        OddsCase{DieType::Other, "1", "2", "1999", "99.9", "1.00 of 1"},
        OddsCase{DieType::d10, "72", "10", "0", "99.9", "7.20 of 72"},
        OddsCase{DieType::d10, "73", "10", "0", ">99.9", "7.30 of 73"},
        // Exact halves go to the even neighbour, where plain doubles land on either side:
        // 43.75, 6.25, 12.5 (and 0.125), 9.75, 57.75 and 99.75.
        OddsCase{DieType::d4, "2", "4", "0", "43.8", "0.50 of 2"},
        OddsCase{DieType::Other, "1", "16", "16", "6.2", "0.06 of 1"},
        OddsCase{DieType::d8, "1", "8", "0", "12.5", "0.12 of 1"},
        OddsCase{DieType::d20, "2", "20", "0", "9.8", "0.10 of 2"},
        OddsCase{DieType::d20, "2", "14", "0", "57.8", "0.70 of 2"},
        OddsCase{DieType::d20, "2", "2", "0", "99.8", "1.90 of 2"},
        OddsCase{DieType::d100, "1", "100", "0", "1.0", "0.01 of 1"}));

// The odds in whole numbers, apart from the program: with at most 6 dice of at most 40 sides
// every power fits 64 bits, so each figure is rounded from its exact fraction.
std::string exactOdds(long long sides, long long target, long long dice)
{
    // The number of faces whatever the sign of the sides: -6 sides give 6 faces.
    const long long faces = sides < 0 ? -sides : sides;
    // The faces 1 ... sides, or sides + 1 ... 0 for negative sides.
    long long succeeding = sides < 0 ? 1 - target : sides + 1 - target;
    // Clamped between no face and every face: a d10 at target 15 has -4, raised to 0; at target -5
    // it has 16, lowered to 10.
    succeeding = std::clamp(succeeding, 0LL, faces);
    // Fewer than no dice roll as none, which the loop below then skips.
    dice = std::max(dice, 0LL);
    // Half-to-even division for a non-negative numerator and positive denominator, the only kind
    // passed here.
    auto rounded = [](long long numerator, long long denominator) {
        const long long quotient = numerator / denominator;
        const long long remainder = numerator % denominator;
        const bool up =
            2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0);
        return quotient + (up ? 1 : 0);
    };
    // all is faces to the power dice and failing the failing faces to the same power; at most 40
    // to the power 6, about 4.1 × 10^9, and times 1000 below about 4.1 × 10^12, inside 64 bits.
    long long all = 1;
    long long failing = 1;
    for (long long i = 0; i < dice; ++i) {
        all *= faces;
        failing *= faces - succeeding;
    }
    std::string chance;
    // Equal powers mean no success is possible, through no dice or no succeeding face; a zero
    // failing power means every die must succeed.
    if (failing == all) {
        chance = "0.0";
    } else if (failing == 0) {
        chance = "100.0";
    } else {
        // Tenths of a percent: three d10 at target 7 have 4 succeeding faces, 1000 outcomes and
        // 216 failing, so 1000 × 784 / 1000 = 784, shown as 78.4.
        const long long tenths = rounded(1000 * (all - failing), all);
        // A possible chance that rounds to 0 shows "<0.1", and one short of certain that rounds to
        // 1000 shows ">99.9", so neither reads as impossible or sure.
        chance = tenths == 0      ? "<0.1"
                 : tenths == 1000 ? ">99.9"
                                  : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    // Expected successes in hundredths, dice × succeeding / faces: three d10 at target 7 give 3 ×
    // 4 × 100 / 10 = 120, shown as 1.20.
    const long long hundredths = rounded(100 * dice * succeeding, faces);
    // Adding 100 and dropping the first digit pads to two places: 5 hundredths become "105", then
    // "05".
    const std::string cents = std::to_string(100 + hundredths % 100).substr(1);
    return oddsText(chance,
                    std::to_string(hundredths / 100) + "." + cents + " of " + std::to_string(dice));
}

TEST(ExactOdds, MatchWholeNumberArithmeticForSmallDiceOfEverySize)
{
    // Every number of sides from -12 to 40 but 0, targets from -3 to 44 and dice from -2 to 6, so
    // the powers in exactOdds stay within 64 bits.
    for (int sides = -12; sides <= 40; ++sides) {
        if (sides == 0) {
            continue;
        }
        for (int target = -3; target <= 44; ++target) {
            // tn is passed as sides + 1 - target, the value assessRisk stores, while exactOdds is
            // given the raw target.
            const auto tn = static_cast<Integer>(sides + 1 - target);
            for (int dice = -2; dice <= 6; ++dice) {
                EXPECT_EQ(Module1::exactOddsText(static_cast<Integer>(sides), tn,
                                                 static_cast<Integer>(dice)),
                          exactOdds(sides, target, dice))
                    << sides << " sides, " << dice << " dice, TN " << target;
            }
        }
    }
}

} // namespace
