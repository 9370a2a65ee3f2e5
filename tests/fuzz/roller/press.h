// How the roller's press fuzz targets read their input: the first byte, modulo 9, picks the
// die type in the chooser's order (d4, d6, d8, d10, d12, d20, d30, d100, Other); the rest
// holds the "Target Number", "Number of Dice" and "How Many Sides?" boxes, in this order,
// separated by line ends (the last box takes everything after the second line end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace RollerFuzz {

struct Press {
    int dieType = 3;
    std::string_view tn;
    std::string_view dices;
    std::string_view other;
};

inline Press readPress(const std::uint8_t* data, std::size_t size)
{
    Press press;
    if (size == 0) {
        return press;
    }
    press.dieType = data[0] % 9;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string_view* boxes[] = {&press.tn, &press.dices};
    for (std::string_view* box : boxes) {
        const std::size_t end = rest.find('\n');
        *box = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    press.other = rest;
    return press;
}

} // namespace RollerFuzz
