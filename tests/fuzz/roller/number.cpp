// Fuzz target: any bytes typed into one of the roller's boxes. Module1 must agree with the
// oracle on whether the text is a number and on its value, and its rounding to 16-bit whole
// numbers must agree for that value, for the value less one (a roll's last face), and for
// whatever double the first eight bytes spell (infinities, NaNs and subnormals included).
#include "Module1.h"
#include "RollerOracle.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

void checkRounding(double x, std::string_view input)
{
    if (std::isfinite(x)) {
        ROLLER_FUZZ_CHECK(Module1::roundHalfEven(x) == RollerOracle::roundHalfEven(x), input);
    }
    ROLLER_FUZZ_CHECK(Module1::toInteger(x) == RollerOracle::toInt16(x), input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> read = Module1::readNumber(text);
    const std::optional<double> expected = RollerOracle::number(text);
    ROLLER_FUZZ_CHECK(read.has_value() == expected.has_value(), text);
    if (read) {
        ROLLER_FUZZ_CHECK(*read == *expected, text);
        checkRounding(*read, text);
        checkRounding(*read - 1.0, text);
    }
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkRounding(raw, text);
    }
    return 0;
}
