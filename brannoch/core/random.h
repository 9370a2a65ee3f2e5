// The duel's one random source and the two formulas that turn its draws into dice.
#pragma once

#include <cstdint>

// A linear congruential sequence of 0..32767, the same on every platform and build.
struct Random {
    std::uint32_t state = 0;

    int draw()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
};

inline constexpr int randomMax = 32767;

// 0..11; 11 comes only from the largest draw.
int dieFace(Random& random);

// 1..n+1; n+1 comes only from the largest draw.
int rollOneBased(Random& random, int n);
