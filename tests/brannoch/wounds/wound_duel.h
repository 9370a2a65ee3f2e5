// A duel between two named fighters for the wound tests, with draws chosen so the
// next wound lands on a given area (and, where a row rolls again, gets a given
// second draw).
#pragma once

#include <cstdint>
#include <string>

#include "core/random.h"
#include "scripted_duel.h"
#include "wounds/wound.h"

// The smallest draw whose one-based roll of n gives value; n + 1 needs the largest.
inline int drawFor(int n, int value)
{
    return value == n + 1 ? randomMax : ((value - 1) * randomMax + n - 1) / n;
}

// Makes the next draw roll area on a 6 and the draw after it be exactly second. The
// first draw fixes only 15 of the 32 state bits, so a state is searched among the
// ones that give second next.
inline bool setNextDraws(Random& random, int area, int second)
{
    constexpr std::uint32_t increment = 2531011u;
    constexpr std::uint32_t inverse = [] {
        std::uint32_t x = 1;
        for (int i = 0; i < 5; ++i) {
            x *= 2u - 214013u * x;
        }
        return x;
    }();
    const auto previous = [&](std::uint32_t state) { return (state - increment) * inverse; };

    for (std::uint32_t free = 0; free < (1u << 17); ++free) {
        const std::uint32_t afterSecond =
            (static_cast<std::uint32_t>(second) << 16) | (free & 0xFFFFu) | ((free >> 16) << 31);
        const std::uint32_t afterFirst = previous(afterSecond);
        const double first = static_cast<double>((afterFirst >> 16) & 0x7FFFu);
        if (static_cast<int>(first * 6 / randomMax + 1) == area) {
            random.state = previous(afterFirst);
            return true;
        }
    }
    return false;
}

// Ulric (fighter 1) and Brenna (fighter 2), both of toughness 4, willpower 0.
struct WoundDuel {
    explicit WoundDuel(bool utf8 = false) : sd("", 1, utf8)
    {
        ulric.name = "Ulric";
        brenna.name = "Brenna";
        ulric.toughness = brenna.toughness = 4;
        ulric.strength = brenna.strength = 4;
    }

    // Ulric hits Brenna with one net success; his strength is set so that the wound
    // level comes out as woundLevel.
    void hit(int code, int area, int woundLevel)
    {
        ulric.attackCode = code;
        ulric.strength = woundLevel - 3 + brenna.toughness;
        setNextDraw(duel.random, drawFor(6, area));
        resolveWound(duel, 1, 1);
    }

    std::string output() const { return sd.output(); }

    ScriptedDuel sd;
    Duel& duel = sd.duel;
    DuelState& state = duel.state;
    Fighter& ulric = duel.fighter(1);
    Fighter& brenna = duel.fighter(2);
};

// What every wound of Ulric's on Brenna prints before its row.
inline std::string woundLineOnBrenna(long long level, int area, int code)
{
    return "\n...so\nBrenna takes a level " + std::to_string(level) + " wound to area " +
           std::to_string(area) + " of location " + std::to_string(code) + "\n";
}
