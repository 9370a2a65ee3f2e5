// Fuzz target: a press of Calculate Risk with any die type and any text in the three boxes.
// Module1 must refuse exactly when the oracle does, naming the same box, and otherwise give
// the oracle's chance, stored numbers and verdict.
#include "Module1.h"
#include "RollerOracle.h"
#include "fuzz_check.h"
#include "press.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const RollerFuzz::Press press = RollerFuzz::readPress(data, size);
    const Module1::RiskCheck check = Module1::assessRisk(
        static_cast<Module1::DieType>(press.dieType), press.tn, press.dices, press.other);
    const RollerOracle::Risk expected =
        RollerOracle::risk(press.dieType, press.tn, press.dices, press.other);

    ROLLER_FUZZ_CHECK(check.chance.has_value() == !expected.refused, input);
    if (expected.refused) {
        ROLLER_FUZZ_CHECK(check.problem.find(RollerOracle::caption(*expected.refused)) !=
                              std::string::npos,
                          input);
        return 0;
    }
    ROLLER_FUZZ_CHECK(check.problem.empty(), input);
    ROLLER_FUZZ_CHECK(*check.chance == expected.chance, input);
    ROLLER_FUZZ_CHECK(check.sides == expected.sides, input);
    ROLLER_FUZZ_CHECK(check.tn == expected.tn, input);
    ROLLER_FUZZ_CHECK(check.dices == expected.dices, input);
    ROLLER_FUZZ_CHECK(Module1::verdictFor(*check.chance) == RollerOracle::verdict(expected.chance),
                      input);
    return 0;
}
