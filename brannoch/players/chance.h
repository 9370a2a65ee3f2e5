// The computer's own random source, apart from the dice: its draws never move the
// dice, so a game against the computer rolls what the same answers typed would roll.
#pragma once

#include <cstdint>

// splitmix64: a counter stepped by golden, each value scrambled by a finaliser in which
// every input bit moves about half of the output bits.
inline constexpr std::uint64_t golden = 0x9E3779B97F4A7C15u;

constexpr std::uint64_t scramble(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

class Chance {
  public:
    // Each computer fighter of a duel draws its own sequence, from the duel's seed
    // and the fighter's number.
    Chance(std::uint32_t duelSeed, int fighter)
        : state_((std::uint64_t{duelSeed} << 8) ^ static_cast<std::uint64_t>(fighter))
    {
        next();
    }

    std::uint64_t next() { return scramble(state_ += golden); }

    // A whole number from 0 to count - 1, each alike (count at least 1).
    std::uint64_t below(std::uint64_t count)
    {
        // Rejects the few values that would make the low numbers likelier.
        const std::uint64_t limit = -count % count;
        for (;;) {
            const std::uint64_t value = next();
            if (value >= limit) {
                return value % count;
            }
        }
    }

    // A number from 0 up to, not including, 1.
    double fraction() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_;
};
