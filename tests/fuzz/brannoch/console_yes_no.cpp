// Fuzz target: the console's yes/no read, answer after answer until the input ends.
// Each read must return the next y, Y, n or N and take nothing after it, and end with
// InputEnded only when none of the four letters is left.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/console.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::ostringstream out;
    Console console(in, out);

    std::size_t at = 0;
    for (;;) {
        const std::size_t letter = text.find_first_of("yYnN", at);
        char answer = 0;
        bool ended = false;
        try {
            answer = console.readYesNo();
        } catch (const InputEnded&) {
            ended = true;
        }
        if (letter == std::string::npos) {
            fuzzCheck(ended, "no letter was left, yet the read did not end");
            break;
        }
        fuzzCheck(!ended, "the read ended although a letter was left");
        fuzzCheck(answer == text[letter], "the answer is not the next of the four letters");
        at = letter + 1;
        const auto taken = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        fuzzCheck(static_cast<std::size_t>(taken) == at, "the read took more than its letter");
    }
    fuzzCheck(out.str().empty(), "the read printed something");
    return 0;
}
