// The "%d" conversion shared by the number prompts and the character files.
#pragma once

#include <cstdint>
#include <optional>

inline bool isWhiteSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Reads an optional sign and the digits after it from a source with peek() and get()
// (peek() gives EOF, a negative value, at the end). The value must fit 32 bits. The
// character after the digits stays for the next read; on failure what was taken is
// gone.
template <typename Source> std::optional<int> scanWholeNumber(Source& source)
{
    int c = source.peek();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        source.get();
        c = source.peek();
    }
    if (!isDigit(c)) {
        return std::nullopt;
    }
    // Enough to tell any 32-bit value from one that does not fit.
    constexpr std::int64_t ceiling = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    while (isDigit(c)) {
        if (magnitude < ceiling) {
            magnitude = magnitude * 10 + (c - '0');
        }
        source.get();
        c = source.peek();
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}
