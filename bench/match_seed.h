// The duel seeds of a match between two policies, shared by the tools that play one.
#pragma once

#include <cstdint>

#include "players/chance.h"

// The duel seed of bout i of a match: splitmix64 of the match seed and i, cut to 32 bits.
inline std::uint32_t matchBoutSeed(std::uint64_t matchSeed, std::uint64_t bout)
{
    return static_cast<std::uint32_t>(scramble(matchSeed * golden + bout + 1));
}
