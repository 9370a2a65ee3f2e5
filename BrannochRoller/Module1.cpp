// Module1's logic that needs no window: number reading and rounding, die values, the
// chance of success with its verdict and exact odds, and the messages for bad input.
#include "Module1.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Module1 {

Integer Sides = 0;
Integer TN = 0;
Integer Dices = 0;

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string boxName(Box box)
{
    switch (box) {
    case Box::NumberOfDice:
        return "\"Number of Dice\"";
    case Box::TargetNumber:
        return "\"Target Number\"";
    case Box::HowManySides:
        return "\"How Many Sides?\"";
    }
    return {};
}

std::string outOfRangeMessage(Box box)
{
    return "The " + boxName(box) + " box needs a number from -32768 to 32767.";
}

// Reads and rounds one box, leaving a message in problem when it cannot.
std::optional<Integer> readInteger(std::string_view text, Box box, std::string& problem)
{
    const std::optional<double> number = readNumber(text);
    if (!number) {
        problem = notANumberMessage(box);
        return std::nullopt;
    }
    const std::optional<Integer> value = toInteger(*number);
    if (!value) {
        problem = outOfRangeMessage(box);
    }
    return value;
}

// Other takes its sides from the "How Many Sides?" box; every other type has fixed sides.
std::optional<Integer> sidesFor(DieType type, std::string_view otherText, std::string& problem)
{
    if (type != DieType::Other) {
        return fixedSides(type);
    }
    return readInteger(otherText, Box::HowManySides, problem);
}

// Whether a number that does not fit a double lies above its range rather than below it,
// from the decimal exponent of its first non-zero digit: from_chars does not say which. The
// text is a valid number without its sign.
bool aboveDoubleRange(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    const std::size_t integerDigits = pos;
    std::optional<long long> leading;
    for (std::size_t i = 0; i < integerDigits && !leading; ++i) {
        if (text[i] != '0') {
            leading = static_cast<long long>(integerDigits - i) - 1;
        }
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (long long place = -1; pos < text.size() && isDigit(text[pos]); ++pos, --place) {
            if (!leading && text[pos] != '0') {
                leading = place;
            }
        }
    }
    if (!leading) {
        return false;
    }
    // The exponent saturates far beyond any exponent a double or a box's length can reach.
    constexpr long long saturated = 1'000'000'000'000LL;
    long long exponent = 0;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
        for (; pos < text.size(); ++pos) {
            exponent = std::min(saturated, exponent * 10 + (text[pos] - '0'));
        }
    }
    return *leading + (exponentNegative ? -exponent : exponent) > 0;
}

} // namespace

std::optional<double> readNumber(std::string_view text)
{
    text = trimmed(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t mantissaStart = pos;
    std::size_t digits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        const std::size_t exponentStart = pos;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
        }
        if (pos == exponentStart) {
            return std::nullopt;
        }
    }
    if (pos != text.size()) {
        return std::nullopt;
    }

    // from_chars ignores the locale, which the windowing toolkit sets from the environment.
    double value = 0.0;
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Past the largest double it is infinite; below the smallest, as near 0 as makes no
        // difference (many zeros after the point take it there as surely as an exponent).
        value = aboveDoubleRange(text.substr(mantissaStart))
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double roundHalfEven(double x)
{
    if (std::fabs(x - std::trunc(x)) == 0.5) {
        return 2.0 * std::round(x / 2.0);
    }
    return std::round(x);
}

std::optional<Integer> toInteger(double x)
{
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(x);
    if (rounded < std::numeric_limits<Integer>::min() ||
        rounded > std::numeric_limits<Integer>::max()) {
        return std::nullopt;
    }
    return static_cast<Integer>(rounded);
}

Integer fixedSides(DieType type)
{
    switch (type) {
    case DieType::d4:
        return 4;
    case DieType::d6:
        return 6;
    case DieType::d8:
        return 8;
    case DieType::d10:
        return 10;
    case DieType::d12:
        return 12;
    case DieType::d20:
        return 20;
    case DieType::d30:
        return 30;
    case DieType::d100:
        return 100;
    case DieType::Other:
        break;
    }
    return 0;
}

int dieValue(double r, int sides)
{
    return static_cast<int>(std::floor(r * sides)) + 1;
}

std::mt19937_64 clockSeededGenerator()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    return std::mt19937_64(seed);
}

double drawUniform(std::mt19937_64& generator)
{
    // The top 53 bits make a double that is never 1, unlike some library distributions.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

std::string notANumberMessage(Box box)
{
    return "The " + boxName(box) + " box needs a number.";
}

RollCheck planRoll(DieType type, std::string_view otherText, std::string_view dicesText)
{
    RollCheck check;
    // The Other box is read on every roll, so its text matters even for a d10.
    const std::optional<Integer> other = readInteger(otherText, Box::HowManySides, check.problem);
    if (!other) {
        return check;
    }
    const Integer sides = type == DieType::Other ? *other : fixedSides(type);

    const std::optional<double> count = readNumber(dicesText);
    if (!count) {
        check.problem = notANumberMessage(Box::NumberOfDice);
        return check;
    }
    const std::optional<Integer> last = toInteger(*count - 1.0);
    if (!last) {
        check.problem = "The " + boxName(Box::NumberOfDice) +
                        " box needs a number from -32767 to " + std::to_string(MaxDice) + ".";
        return check;
    }
    check.plan = RollPlan{sides, *last};
    return check;
}

RiskCheck assessRisk(DieType type, std::string_view tnText, std::string_view dicesText,
                     std::string_view otherText)
{
    RiskCheck check;
    const std::optional<Integer> target = readInteger(tnText, Box::TargetNumber, check.problem);
    if (!target) {
        return check;
    }
    const std::optional<Integer> dices = readInteger(dicesText, Box::NumberOfDice, check.problem);
    if (!dices) {
        return check;
    }
    const std::optional<Integer> sides = sidesFor(type, otherText, check.problem);
    if (!sides) {
        return check;
    }
    if (*sides == 0) {
        check.problem =
            "The " + boxName(Box::HowManySides) + " box needs a number of sides other than 0.";
        return check;
    }

    const int replaced = *sides + 1 - *target;
    if (replaced > std::numeric_limits<Integer>::max()) {
        check.problem = "The " + boxName(Box::TargetNumber) + " box needs a larger number.";
        return check;
    }
    if (replaced < std::numeric_limits<Integer>::min()) {
        check.problem = "The " + boxName(Box::TargetNumber) + " box needs a smaller number.";
        return check;
    }

    // The product is exact in 64 bits and below 2^53, so the double division sees it whole.
    const std::int64_t product = std::int64_t{replaced} * *dices * 100;
    const std::optional<Integer> chance = toInteger(static_cast<double>(product) / *sides);
    if (!chance) {
        check.problem = "The " + boxName(Box::NumberOfDice) + " box needs " +
                        (*dices > 0 ? "fewer dice" : "a number closer to 0") +
                        ", as the chance is too large to show.";
        return check;
    }

    check.sides = *sides;
    check.tn = static_cast<Integer>(replaced);
    check.dices = *dices;
    check.chance = *chance > 0 ? *chance : Integer{0};
    return check;
}

std::string_view verdictFor(Integer chance)
{
    std::string_view caption;
    for (const Verdict& verdict : Verdicts) {
        if (chance >= verdict.threshold) {
            caption = verdict.caption;
        }
    }
    return caption;
}

namespace {

// A whole number of any size, in base-2^32 digits, least significant first: just enough to
// compare a^n * x with b^n * y exactly.
using BigNumber = std::vector<std::uint32_t>;

// factor * base^exponent, for a factor above 0 and a base from 1 to 2^16, whose square still
// fits one digit, so two factors of the power go in at a time.
BigNumber timesPower(std::uint32_t factor, std::uint32_t base, int exponent)
{
    BigNumber number{factor};
    for (int i = 0; i < exponent; i += 2) {
        const std::uint64_t multiplier = i + 1 < exponent ? std::uint64_t{base} * base : base;
        std::uint64_t carry = 0;
        for (std::uint32_t& digit : number) {
            const std::uint64_t product = digit * multiplier + carry;
            digit = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            number.push_back(static_cast<std::uint32_t>(carry));
        }
    }
    return number;
}

int compare(const BigNumber& a, const BigNumber& b)
{
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// numerator / denominator rounded to the nearest whole number, halves to the even one.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    const std::int64_t twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) {
        return quotient + 1;
    }
    return quotient;
}

// 1000 * (failing / faces)^dice rounded to the nearest whole number, halves to the even one,
// for 0 < failing < faces and dice > 0. Long double finds it unless it lies within its
// error of a half; whole-number arithmetic then decides which side of that half it is on.
int thousandthsOfFailure(int failing, int faces, int dice)
{
    const long double logRatio =
        std::log(static_cast<long double>(failing)) - std::log(static_cast<long double>(faces));
    const long double value = 1000.0L * std::exp(dice * logRatio);
    // The logarithms' errors, multiplied by the dice count, become the exponential's.
    const long double error = 1000.0L * std::numeric_limits<long double>::epsilon() *
                              (4.0L * dice * (std::fabs(logRatio) + 2.0L * std::log(faces)) + 8.0L);
    const long double below = std::floor(value);
    if (std::fabs(value - (below + 0.5L)) > error) {
        return static_cast<int>(std::lround(value));
    }
    // Is 1000 * failing^dice / faces^dice below, at or above below + 1/2?
    const int half = 2 * static_cast<int>(below) + 1;
    const int side = compare(
        timesPower(2000, static_cast<std::uint32_t>(failing), dice),
        timesPower(static_cast<std::uint32_t>(half), static_cast<std::uint32_t>(faces), dice));
    const int rounded = static_cast<int>(below);
    if (side > 0 || (side == 0 && rounded % 2 != 0)) {
        return rounded + 1;
    }
    return rounded;
}

std::string chanceText(int succeeding, int faces, int dice)
{
    if (dice == 0 || succeeding == 0) {
        return "0.0";
    }
    if (succeeding == faces) {
        return "100.0";
    }
    const int tenths = 1000 - thousandthsOfFailure(faces - succeeding, faces, dice);
    if (tenths == 0) {
        return "<0.1";
    }
    if (tenths == 1000) {
        return ">99.9";
    }
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

std::string exactOddsText(Integer sides, Integer tn, Integer dices)
{
    // p as the number of succeeding faces out of |sides|. With 1 or more sides the faces are
    // 1 ... sides, of which tn = sides + 1 - target number reach the target number. With
    // fewer than 0 sides a roll gives sides + 1 ... 0, each as likely (a draw of exactly 0
    // would give 1, but it has no weight), of which 1 - target number = tn - sides reach it.
    const int faces = std::abs(int{sides});
    const int reaching = sides > 0 ? int{tn} : int{tn} - int{sides};
    const int succeeding = faces == 0 ? 0 : std::clamp(reaching, 0, faces);
    const int dice = std::max(int{dices}, 0);

    const std::int64_t hundredths =
        faces == 0 ? 0 : roundedQuotient(std::int64_t{100} * dice * succeeding, faces);
    const std::string cents = std::to_string(hundredths % 100);
    return "Exact chance of at least one success: " + chanceText(succeeding, faces, dice) +
           "%. Expected successes: " + std::to_string(hundredths / 100) + "." +
           (cents.size() < 2 ? "0" : "") + cents + " of " + std::to_string(dice) + ".";
}

} // namespace Module1
