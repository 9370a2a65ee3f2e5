// Fuzz target: the console's number read, answer after answer until the input ends.
// Each read must store exactly the number a "%d" read would, refuse anything else
// together with the rest of its line, leave the field alone when it refuses, print
// nothing, and end with InputEnded only when nothing but white space is left.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/console.h"
#include "fuzz_check.h"

namespace {

std::size_t position(std::istringstream& in)
{
    return static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::ostringstream out;
    Console console(in, out);

    int field = 1234567;
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = skipBlanks(text, at);
        const int before = field;
        bool read = false;
        bool ended = false;
        try {
            read = console.readNumber(field);
        } catch (const InputEnded&) {
            ended = true;
        }
        if (start == text.size()) {
            fuzzCheck(ended, "only white space was left, yet the read did not end");
            break;
        }
        fuzzCheck(!ended, "the read ended although an answer was left");
        const ScannedNumber expected = scanNumber(text, start);
        if (expected.read) {
            fuzzCheck(read, "a number that fits was refused");
            fuzzCheck(field == expected.value, "the number stored is not the one typed");
            at = expected.end;
        } else {
            fuzzCheck(!read, "an answer that is no number was taken");
            fuzzCheck(field == before, "a refused answer changed the field");
            const std::size_t lineEnd = text.find('\n', start);
            at = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        }
        fuzzCheck(position(in) == at, "the read did not stop where a \"%d\" read stops");
    }
    fuzzCheck(out.str().empty(), "the read printed something");
    return 0;
}
