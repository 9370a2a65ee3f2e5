// The odds of one die and of a pool, from the formula that turns a draw into a face.
#include "players/pool_odds.h"

#include <algorithm>
#include <vector>

#include "core/random.h"

namespace {

// Beyond this target number a die's chance is below 1e-40: taken as none.
constexpr int highestTargetWeighed = 400;

struct DieOdds {
    double one = 0; // a total of exactly 1
    // reach[t]: the total reaches t, for t from 0 to highestTargetWeighed.
    std::array<double, highestTargetWeighed + 1> reach{};
};

// Worked out once, when the program is compiled: how often each face comes from the
// 32768 draws, and from that the chance of every total. A face of 0 is thrown again
// and adds nothing, so only the other faces count, each in its share of them.
constexpr DieOdds makeDieOdds()
{
    constexpr int faces = 12;
    std::array<double, faces> count{};
    for (int r = 0; r <= randomMax; ++r) {
        count[static_cast<unsigned>(r * 11 / randomMax)] += 1.0;
    }
    const double counted = (randomMax + 1) - count[0];
    std::array<double, faces> share{};
    for (int face = 1; face < faces; ++face) {
        share[static_cast<unsigned>(face)] = count[static_cast<unsigned>(face)] / counted;
    }
    DieOdds odds;
    odds.one = share[1];
    // A face of 1 to 9 ends the die; 10 and 11 add themselves and throw again.
    for (int t = 0; t <= highestTargetWeighed; ++t) {
        double reach = 0;
        for (int face = 1; face <= 9; ++face) {
            if (face >= t) {
                reach += share[static_cast<unsigned>(face)];
            }
        }
        for (int face = 10; face <= 11; ++face) {
            const int rest = t - face;
            reach += share[static_cast<unsigned>(face)] *
                     (rest <= 1 ? 1.0 : odds.reach[static_cast<unsigned>(rest)]);
        }
        odds.reach[static_cast<unsigned>(t)] = t <= 1 ? 1.0 : reach;
    }
    return odds;
}

constexpr DieOdds dieOdds = makeDieOdds();

} // namespace

double dieReaches(int targetNumber)
{
    if (targetNumber <= 1) {
        return 1.0;
    }
    if (targetNumber > highestTargetWeighed) {
        return 0.0;
    }
    return dieOdds.reach[static_cast<unsigned>(targetNumber)];
}

double dieShowsOne()
{
    return dieOdds.one;
}

PoolOdds poolOdds(int count, int targetNumber)
{
    PoolOdds odds;
    const int n = std::clamp(count, 0, mostDiceWeighed);
    odds.dice = n;
    const double p = dieReaches(targetNumber);
    // Successes die by die; ways[k] is the chance of k successes so far.
    std::array<double, mostDiceWeighed + 1> ways{};
    ways[0] = 1.0;
    for (int die = 1; die <= n; ++die) {
        for (int k = die; k >= 0; --k) {
            const double hit = k > 0 ? ways[static_cast<unsigned>(k - 1)] * p : 0.0;
            ways[static_cast<unsigned>(k)] = ways[static_cast<unsigned>(k)] * (1 - p) + hit;
        }
    }
    for (int k = 0; k <= n; ++k) {
        odds.chance[static_cast<unsigned>(k + 1)] = ways[static_cast<unsigned>(k)];
    }
    // A botch: no success and at least two dice at exactly 1. A 1 is a failure only
    // when the target number lies above 1.
    if (targetNumber > 1 && n >= 2) {
        const double one = dieShowsOne();
        const double plain = 1 - p - one; // neither a success nor a 1
        double none = 1;
        double noneOrOneOne = 1;
        for (int die = 0; die < n; ++die) {
            none *= 1 - p;
        }
        double plainPower = 1;
        for (int die = 0; die < n - 1; ++die) {
            plainPower *= plain;
        }
        noneOrOneOne = plainPower * plain + n * one * plainPower;
        const double botch = std::max(0.0, none - noneOrOneOne);
        odds.chance[0] = botch;
        odds.chance[1] = std::max(0.0, odds.chance[1] - botch);
    }
    return odds;
}

// The highest target number kept: the exchange's rolls, evasive attacks included, seldom
// go beyond it.
constexpr int highestTargetKept = 24;

const PoolOdds& keptPoolOdds(int count, int targetNumber, PoolOdds& scratch)
{
    static const std::vector<PoolOdds> kept = [] {
        std::vector<PoolOdds> all;
        all.reserve((highestTargetKept + 1) * (mostDiceWeighed + 1));
        for (int t = 0; t <= highestTargetKept; ++t) {
            for (int n = 0; n <= mostDiceWeighed; ++n) {
                all.push_back(poolOdds(n, t));
            }
        }
        return all;
    }();
    const int n = std::clamp(count, 0, mostDiceWeighed);
    if (targetNumber >= 0 && targetNumber <= highestTargetKept) {
        return kept[static_cast<std::size_t>(targetNumber * (mostDiceWeighed + 1) + n)];
    }
    scratch = poolOdds(n, targetNumber);
    return scratch;
}

MarginOdds marginOdds(const PoolOdds& first, const PoolOdds& second)
{
    MarginOdds odds;
    for (int a = -1; a <= first.dice; ++a) {
        const double pa = first.at(a);
        if (pa == 0) {
            continue;
        }
        for (int b = -1; b <= second.dice; ++b) {
            odds.chance[static_cast<unsigned>(a - b + MarginOdds::widest)] += pa * second.at(b);
        }
    }
    return odds;
}
