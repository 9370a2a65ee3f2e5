// What the duel's fuzz targets share: a check that stops the run with a message the
// fuzzer keeps next to the input, and a plain second reading of the "%d" conversion
// and of white space to hold the program's reads against.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void fuzzCheck(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// The white space of the formatted reads in the C locale.
inline bool isBlank(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

inline std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    return at;
}

struct ScannedNumber {
    bool read = false;
    int value = 0;
    std::size_t end = 0; // just after the digits, when read
};

// At `at`, after the white space: an optional sign and at least one decimal digit, with
// a value that fits a signed 32-bit integer.
inline ScannedNumber scanNumber(std::string_view text, std::size_t at)
{
    ScannedNumber scanned;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end == at) {
        return scanned;
    }
    std::uint64_t magnitude = 0;
    const auto [last, error] = std::from_chars(text.data() + at, text.data() + end, magnitude);
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (error != std::errc{} || last != text.data() + end || magnitude > limit) {
        return scanned;
    }
    scanned.read = true;
    scanned.value = static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
    scanned.end = end;
    return scanned;
}
