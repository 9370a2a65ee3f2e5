// The exact odds of the dice: what one open-ended die totals, and how many successes
// a pool of them brings against a target number, worked out from the duel's random
// source itself (every draw of 0..32767 alike) rather than from an ideal die.
#pragma once

#include <array>

// Pools beyond this many dice are weighed as this many: the outcome is settled long
// before, and the tables stay small.
inline constexpr int mostDiceWeighed = 40;

// The chance that one die's total reaches targetNumber (any int).
double dieReaches(int targetNumber);

// The chance that one die totals exactly 1, the face that counts toward a botch.
double dieShowsOne();

// The results of one pool roll: at(-1) is the chance of a botch, at(k) of exactly k
// successes (0 <= k <= dice).
struct PoolOdds {
    int dice = 0; // the dice weighed: 0 to mostDiceWeighed
    std::array<double, mostDiceWeighed + 2> chance{};

    double at(int result) const
    {
        return result < -1 || result > dice ? 0.0 : chance[static_cast<unsigned>(result + 1)];
    }
};

// count dice (below 0 roll none, above mostDiceWeighed weigh as that many) against
// targetNumber.
PoolOdds poolOdds(int count, int targetNumber);

// The same, kept: the odds of the target numbers 0 to 24, which the exchange's rolls
// use, are worked out once for every number of dice and live as long as the program;
// those of any other target number are worked out into scratch, and the reference
// returned is to it.
const PoolOdds& keptPoolOdds(int count, int targetNumber, PoolOdds& scratch);

// The chance of every margin of one roll over another (first's result less second's),
// margins from -(mostDiceWeighed + 1) to mostDiceWeighed + 1.
struct MarginOdds {
    static constexpr int widest = mostDiceWeighed + 1;
    std::array<double, 2 * widest + 1> chance{};

    double at(int margin) const
    {
        return margin < -widest || margin > widest ? 0.0
                                                   : chance[static_cast<unsigned>(margin + widest)];
    }
};

MarginOdds marginOdds(const PoolOdds& first, const PoolOdds& second);
