// A second, independent account of what the roller's boxes mean and what a press must do,
// for the random-input test and the fuzz targets to hold the roller to. It shares no code
// with Module1: numbers are read by the C library's strtod in the "C" locale, rounding is
// nearbyint in the default rounding mode (to nearest, ties to even), and the chance is an
// exact fraction of whole numbers.
#pragma once

#include <array>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace RollerOracle {

using Int16 = std::int16_t;

inline bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A box's text as a number: an optional sign, decimal digits with an optional fraction and
// an optional exponent, with white space around it. Over the characters a number may hold,
// strtod accepts exactly that form (it takes neither "inf" nor hexadecimal without letters
// other than e), so it decides the form and the value at once.
inline std::optional<double> number(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(copy.c_str(), &end, cLocale);
    if (end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
    return value;
}

// Nearest whole number, halves to the even neighbour: the default rounding mode.
inline double roundHalfEven(double x)
{
    return std::nearbyint(x);
}

inline std::optional<Int16> toInt16(double x)
{
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(x);
    if (rounded < -32768.0 || rounded > 32767.0) {
        return std::nullopt;
    }
    return static_cast<Int16>(rounded);
}

inline std::optional<Int16> box(std::string_view text)
{
    const std::optional<double> value = number(text);
    return value ? toInt16(*value) : std::nullopt;
}

// numerator / denominator rounded to the nearest whole number, halves to the even one.
inline std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    std::int64_t floor = numerator / denominator;
    std::int64_t rest = numerator % denominator;
    if (rest < 0) {
        floor -= 1;
        rest += denominator;
    }
    if (2 * rest > denominator || (2 * rest == denominator && floor % 2 != 0)) {
        return floor + 1;
    }
    return floor;
}

// The boxes a refusal names.
enum class Box { NumberOfDice, TargetNumber, HowManySides };

inline const char* caption(Box box)
{
    switch (box) {
    case Box::NumberOfDice:
        return "\"Number of Dice\"";
    case Box::TargetNumber:
        return "\"Target Number\"";
    case Box::HowManySides:
        return "\"How Many Sides?\"";
    }
    return "";
}

// The die types in the chooser's order, with their sides; Other (0 here) takes its sides
// from the "How Many Sides?" box.
inline constexpr std::array<int, 9> FixedSides{4, 6, 8, 10, 12, 20, 30, 100, 0};
inline constexpr int OtherType = 8;

// What a press of Roll must do. A press over 24 dice first brings the limit's message and
// puts "24" in the box; then either a box is refused, or faces 0 to rolled - 1 are rolled
// with sides sides.
struct Roll {
    bool limit = false;
    std::optional<Box> refused;
    int sides = 0;
    int rolled = 0;
};

inline Roll roll(int dieType, std::string_view dices, std::string_view other)
{
    Roll outcome;
    std::optional<double> count = number(dices);
    if (!count) {
        outcome.refused = Box::NumberOfDice;
        return outcome;
    }
    if (*count > 24) {
        outcome.limit = true;
        count = 24;
    }
    // The Other box is read on every roll, whatever the die type.
    const std::optional<Int16> otherSides = box(other);
    if (!otherSides) {
        outcome.refused = Box::HowManySides;
        return outcome;
    }
    const std::optional<Int16> last = toInt16(*count - 1);
    if (!last) {
        outcome.refused = Box::NumberOfDice;
        return outcome;
    }
    outcome.sides = dieType == OtherType ? *otherSides : FixedSides.at(dieType);
    outcome.rolled = *last < 0 ? 0 : *last + 1;
    return outcome;
}

// The lowest and highest value a die of so many sides can show: floor(r * sides) + 1 for r
// in [0, 1).
inline std::pair<int, int> dieRange(int sides)
{
    if (sides > 0) {
        return {1, sides};
    }
    if (sides == 0) {
        return {1, 1};
    }
    return {sides + 1, 1};
}

// What a press of Calculate Risk must do: refuse a box, or show the chance and store the
// sides, the replaced target number (sides + 1 - target number) and the dice count.
struct Risk {
    std::optional<Box> refused;
    int sides = 0;
    int tn = 0;
    int dices = 0;
    int chance = 0;
};

inline Risk risk(int dieType, std::string_view tnText, std::string_view dicesText,
                 std::string_view otherText)
{
    Risk outcome;
    const std::optional<Int16> target = box(tnText);
    if (!target) {
        outcome.refused = Box::TargetNumber;
        return outcome;
    }
    const std::optional<Int16> dices = box(dicesText);
    if (!dices) {
        outcome.refused = Box::NumberOfDice;
        return outcome;
    }
    // The Other box is read only for the Other die type.
    const std::optional<Int16> sides =
        dieType == OtherType ? box(otherText) : std::optional<Int16>(FixedSides.at(dieType));
    if (!sides || *sides == 0) {
        outcome.refused = Box::HowManySides;
        return outcome;
    }
    const int replaced = *sides + 1 - *target;
    if (replaced < -32768 || replaced > 32767) {
        outcome.refused = Box::TargetNumber;
        return outcome;
    }
    const std::int64_t chance = roundedQuotient(std::int64_t{replaced} * *dices * 100, *sides);
    if (chance < -32768 || chance > 32767) {
        outcome.refused = Box::NumberOfDice;
        return outcome;
    }
    outcome.sides = *sides;
    outcome.tn = replaced;
    outcome.dices = *dices;
    outcome.chance = chance < 0 ? 0 : static_cast<int>(chance);
    return outcome;
}

// The verdict for a chance: the caption of the highest threshold reached.
inline std::string_view verdict(int chance)
{
    if (chance >= 100) {
        return "Theoretically you can't lose!";
    }
    if (chance >= 90) {
        return "Go for it!";
    }
    if (chance >= 75) {
        return "Lookin' pretty good";
    }
    if (chance >= 50) {
        return "Might as well toss a coin";
    }
    if (chance >= 25) {
        return "Quite a gamble, but maybe...";
    }
    return "I don't reccomend it";
}

} // namespace RollerOracle
