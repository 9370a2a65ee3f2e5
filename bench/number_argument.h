// A whole number given on a bench tool's command line.
#pragma once

#include <charconv>
#include <cstring>
#include <system_error>

// text as a whole number, all of it.
inline bool parseNumber(const char* text, long long& value)
{
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    return error == std::errc{} && at == end;
}
