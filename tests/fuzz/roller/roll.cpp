// Fuzz target: a press of Roll with any die type and any text in the dice and sides boxes
// (the target number is read but not used). The press's own first steps are those of the
// roller's handler: a count that is not a number is refused at once, and one over 24 becomes
// "24". Module1 must then plan exactly the oracle's roll, and every die it can draw for that
// plan must lie between the lowest and the highest value of its sides.
#include "Module1.h"
#include "RollerOracle.h"
#include "fuzz_check.h"
#include "press.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const RollerFuzz::Press press = RollerFuzz::readPress(data, size);
    const RollerOracle::Roll expected = RollerOracle::roll(press.dieType, press.dices, press.other);

    const std::optional<double> count = Module1::readNumber(press.dices);
    if (!count) {
        ROLLER_FUZZ_CHECK(expected.refused == RollerOracle::Box::NumberOfDice && !expected.limit,
                          input);
        return 0;
    }
    ROLLER_FUZZ_CHECK((*count > Module1::MaxDice) == expected.limit, input);
    const std::string_view dices = expected.limit ? std::string_view("24") : press.dices;
    const Module1::RollCheck check =
        Module1::planRoll(static_cast<Module1::DieType>(press.dieType), press.other, dices);

    ROLLER_FUZZ_CHECK(check.plan.has_value() == !expected.refused, input);
    ROLLER_FUZZ_CHECK(check.plan.has_value() == check.problem.empty(), input);
    if (expected.refused) {
        ROLLER_FUZZ_CHECK(check.problem.find(RollerOracle::caption(*expected.refused)) !=
                              std::string::npos,
                          input);
        return 0;
    }
    ROLLER_FUZZ_CHECK(check.plan->sides == expected.sides, input);
    ROLLER_FUZZ_CHECK((check.plan->last < 0 ? 0 : check.plan->last + 1) == expected.rolled, input);

    // The draws at both ends of [0, 1) and in between.
    const auto [lowest, highest] = RollerOracle::dieRange(check.plan->sides);
    for (const double r : {0.0, 0x1.0p-53, 0.25, 0.5, 0.75, 1.0 - 0x1.0p-53}) {
        const int value = Module1::dieValue(r, check.plan->sides);
        ROLLER_FUZZ_CHECK(value >= lowest && value <= highest, input);
    }
    return 0;
}
