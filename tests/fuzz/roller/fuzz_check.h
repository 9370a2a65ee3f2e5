// What the roller's fuzz targets share: a check that, when it fails, names the property and
// the input and aborts, which libFuzzer and the corpus replay both report as a failure.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace RollerFuzz {

// The input as C escapes, cut short when long, so a failure can be read in a log.
inline void printInput(std::string_view input)
{
    std::fputs("input: \"", stderr);
    std::size_t shown = 0;
    for (const char c : input) {
        if (++shown > 200) {
            std::fprintf(stderr, "\"... (%zu bytes)", input.size());
            std::fputc('\n', stderr);
            return;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            std::fprintf(stderr, "\\%c", c);
        } else if (byte >= 0x20 && byte < 0x7f) {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fputs("\"\n", stderr);
}

[[noreturn]] inline void fail(const char* property, std::string_view input)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    printInput(input);
    std::abort();
}

} // namespace RollerFuzz

#define ROLLER_FUZZ_CHECK(condition, input)                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            RollerFuzz::fail(#condition, input);                                                   \
        }                                                                                          \
    } while (false)
