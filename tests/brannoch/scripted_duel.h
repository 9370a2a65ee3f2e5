// A duel wired to strings: the players' answers go in as one string and
// everything the program prints can be read back byte for byte.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "core/duel_state.h"

struct ScriptedDuel {
    explicit ScriptedDuel(const std::string& answers = "", std::uint32_t seed = 1,
                          bool utf8 = false)
        : in(answers), console(in, out, nullptr, utf8), duel{console, Random{seed}, DuelState{}}
    {
    }

    std::string output() const { return out.str(); }
    void clearOutput() { out.str(""); }

    std::istringstream in;
    std::ostringstream out;
    Console console;
    Duel duel;
};

// The generator state whose next draw yields r (0..32767), for tests that need one
// particular die or roll. The sequence is inverted with the multiplier's inverse
// modulo 2^32.
inline std::uint32_t stateBeforeDraw(int r)
{
    constexpr std::uint32_t inverse = [] {
        std::uint32_t x = 1;
        for (int i = 0; i < 5; ++i) {
            x *= 2u - 214013u * x; // Newton's step doubles the correct low bits
        }
        return x;
    }();
    static_assert(inverse * 214013u == 1u);
    const std::uint32_t next = static_cast<std::uint32_t>(r) << 16;
    return (next - 2531011u) * inverse;
}

inline void setNextDraw(Random& random, int r)
{
    random.state = stateBeforeDraw(r);
}

// The first seed from which the random source's draws satisfy wanted(random), for
// tests that need a short sequence of particular dice.
template <typename Wanted> std::uint32_t findSeed(Wanted wanted)
{
    for (std::uint32_t seed = 0;; ++seed) {
        Random random{seed};
        if (wanted(random)) {
            return seed;
        }
    }
}
