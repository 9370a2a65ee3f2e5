// Module1: the roller's three shared whole numbers and everything it computes without a
// window: reading the numbers typed into its boxes, rounding them to 16-bit whole numbers,
// the die types, the value of one die, the chance of success with its verdict and exact
// odds, and the sentences that tell the user what a box needs. The two procedures that read and
// write the windows, RollDice and CalculateRisk, are declared in Module1Procedures.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace Module1 {

using Integer = std::int16_t;

// Shared with every window. CalculateRisk overwrites all three through its arguments; a
// roll only starts from a copy of Sides.
extern Integer Sides;
extern Integer TN;
extern Integer Dices;

// A box's text as a number: optional sign, decimal digits with an optional fraction and an
// optional exponent, white space around it ignored. Anything else, an empty box included,
// is not a number.
std::optional<double> readNumber(std::string_view text);

// Rounds to the nearest whole number, halves going to the even neighbour.
double roundHalfEven(double x);

// The rounded value, or nothing when it does not fit a 16-bit signed whole number.
std::optional<Integer> toInteger(double x);

enum class DieType { d4, d6, d8, d10, d12, d20, d30, d100, Other };

// The fixed number of sides of a die type; Other takes its sides from the user.
Integer fixedSides(DieType type);

// One die: r drawn from [0, 1) becomes floor(r * sides) + 1.
int dieValue(double r, int sides);

// A generator seeded afresh from the clock, and a uniform draw from [0, 1) with it.
std::mt19937_64 clockSeededGenerator();
double drawUniform(std::mt19937_64& generator);

inline constexpr int MaxDice = 24;
inline constexpr std::string_view TooManyDiceMessage = "24 or less at a time, please.";
inline constexpr std::string_view MessageTitle = "BrannochRoller";

// The boxes a message can name, by the captions of the labels beside them.
enum class Box { NumberOfDice, TargetNumber, HowManySides };

std::string notANumberMessage(Box box);

// What a roll needs: the number of sides and the index of the last face to roll (-1 or
// less rolls none). Exactly one of plan and problem is set.
struct RollPlan {
    Integer sides = 0;
    Integer last = 0;
};
struct RollCheck {
    std::optional<RollPlan> plan;
    std::string problem;
};

// Reads a roll's inputs in the order the roll uses them: the Other box's text (converted on
// every roll, whatever the die type), then the dice count, of which count - 1 is rounded.
RollCheck planRoll(DieType type, std::string_view otherText, std::string_view dicesText);

// A risk calculation's outcome: the three numbers it stores (tn already replaced by
// sides + 1 - target number) and the chance; problem is set instead when an input is bad.
struct RiskCheck {
    Integer sides = 0;
    Integer tn = 0;
    Integer dices = 0;
    std::optional<Integer> chance;
    std::string problem;
};

// The Other box is read only when Other is the die type.
RiskCheck assessRisk(DieType type, std::string_view tnText, std::string_view dicesText,
                     std::string_view otherText);

// The verdicts in the order they are tested: each one reached overwrites the one before.
struct Verdict {
    Integer threshold;
    std::string_view caption;
};
inline constexpr std::array<Verdict, 6> Verdicts{{
    {0, "I don't reccomend it"},
    {25, "Quite a gamble, but maybe..."},
    {50, "Might as well toss a coin"},
    {75, "Lookin' pretty good"},
    {90, "Go for it!"},
    {100, "Theoretically you can't lose!"},
}};

std::string_view verdictFor(Integer chance);

// The exact odds behind a risk calculation, worked out from the numbers it stored: the sides,
// the replaced target number (sides + 1 - target number) and the dice count. One die succeeds
// with p, the share of its faces that reach the target number: of 1 ... sides for 1 or more
// sides, so p = tn / sides held within 0 and 1; of sides + 1 ... 0 for fewer than 0 sides, as
// a roll gives them. The chance that at least one of n dice succeeds is 1 - (1 - p)^n and
// the expected number of successes n * p, where n is the dice count or 0 when that is
// below 0. Both are rounded exactly, halves going to the even neighbour, and
// given as "Exact chance of at least one success: 78.4%. Expected successes: 1.20 of 3.".
// A chance that is neither impossible nor certain shows as "<0.1" or ">99.9" rather than
// 0.0 or 100.0. A calculation never stores 0 sides; no face succeeds on such a die.
std::string exactOddsText(Integer sides, Integer tn, Integer dices);

} // namespace Module1
