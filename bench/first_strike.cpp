// What the seat is worth when both fighters strike between equal reflexes, where
// fighter 1 declares its strike first and fighter 2 answers knowing it: seeded bouts
// of the smart policy against itself in which the first strike each fighter declares
// in the bout is the one given, and everything else is the smart policy's own. Each
// cell prints fighter 1's and fighter 2's shares of wins, with 95 % Wilson intervals,
// and the share of bouts in which both fell.
//
//   first_strike [--bouts N] [--seed S] [--jobs J]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "core/console.h"
#include "core/duel_state.h"
#include "duel/run_duel.h"
#include "match_seed.h"
#include "number_argument.h"
#include "players/computer.h"
#include "players/smart.h"
#include "simulation/simulation.h"

namespace {

// A strike as declared: an attack code and, for an evasive attack, its evade dice;
// code 0 leaves the choice to the smart policy.
struct Strike {
    std::string_view name;
    int code;
    int evade;
};

constexpr Strike strikes[] = {
    {"smart", 0, 0},     {"head thrust", 13, 0}, {"chest thrust", 12, 0}, {"head swing", 5, 0},
    {"evasive 2", 5, 2}, {"evasive 4", 5, 4},    {"evasive 6", 5, 6},
};

// The smart policy, but its first declared strike of the bout is the one given.
class FirstStrike final : public Computer {
  public:
    FirstStrike(std::uint32_t seed, int fighter, Strike strike)
        : Computer(seed, fighter), smart_(seed, fighter), strike_(strike)
    {
    }

    int choose(const Question& question) override
    {
        const int own = smart_.choose(question);
        const Fighter& self = question.self();
        const Fighter& other = question.other();
        if (done_ || strike_.code == 0) {
            return own;
        }
        switch (question.decision) {
        case Decision::offensiveTechnique:
            if (self.red == 1 && other.red == 1) {
                declaring_ = true;
                return question.accepted.nearest(strike_.evade > 0 ? 3 : 2);
            }
            break;
        case Decision::area:
            if (declaring_) {
                done_ = strike_.evade == 0;
                return question.accepted.nearest(strike_.code);
            }
            break;
        case Decision::evadeDice:
            if (declaring_) {
                done_ = true;
                return question.accepted.nearest(strike_.evade);
            }
            break;
        default:
            break;
        }
        return own;
    }

  private:
    SmartPolicy smart_;
    Strike strike_;
    bool declaring_ = false;
    bool done_ = false;
};

struct Counts {
    long first = 0;
    long second = 0;
    long both = 0;
};

void play(const Strike& one, const Strike& two, std::uint32_t seed, Counts& counts)
{
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    console.silence();
    FirstStrike first(seed, 1, one);
    FirstStrike second(seed, 2, two);
    Duel duel{console, Random{}, DuelState{}};
    duel.players[0] = &first;
    duel.players[1] = &second;
    Fighter fighters[2];
    for (Fighter& f : fighters) {
        f.combatPool = 12;
        f.strength = f.toughness = f.endurance = f.health = f.willpower = f.reflex = 5;
    }
    fighters[0].name = "first";
    fighters[1].name = "second";
    playFirstBout(duel, fighters[0], fighters[1], seed);
    const bool firstFell = duel.fighter(2).kills > 0;
    const bool secondFell = duel.fighter(1).kills > 0;
    if (firstFell && secondFell) {
        ++counts.both;
    } else if (secondFell) {
        ++counts.first;
    } else if (firstFell) {
        ++counts.second;
    }
}

} // namespace

int main(int argc, char** argv)
{
    long long bouts = 1000;
    long long seed = 1;
    long long jobs = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long* value = arg == "--bouts"  ? &bouts
                           : arg == "--seed" ? &seed
                           : arg == "--jobs" ? &jobs
                                             : nullptr;
        if (value == nullptr || i + 1 >= argc || !parseNumber(argv[++i], *value) || *value < 1) {
            std::fprintf(stderr, "usage: first_strike [--bouts N] [--seed S] [--jobs J]\n");
            return 2;
        }
    }
    std::printf("smart against smart, pool 12, attributes 5: %lld bouts a cell, match seed %lld\n"
                "rows: fighter 1's first strike; columns: fighter 2's; each cell: fighter 1 "
                "wins, fighter 2 wins [95 %% intervals], both fell\n\n",
                bouts, seed);
    for (const Strike& one : strikes) {
        for (const Strike& two : strikes) {
            std::vector<Counts> counts(static_cast<std::size_t>(jobs));
            std::vector<std::thread> threads;
            for (long long job = 0; job < jobs; ++job) {
                threads.emplace_back([&, job] {
                    for (long long i = job; i < bouts; i += jobs) {
                        play(one, two,
                             matchBoutSeed(static_cast<std::uint64_t>(seed),
                                           static_cast<std::uint64_t>(i)),
                             counts[static_cast<std::size_t>(job)]);
                    }
                });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
            Counts all;
            for (const Counts& c : counts) {
                all.first += c.first;
                all.second += c.second;
                all.both += c.both;
            }
            const auto total = static_cast<std::uint64_t>(bouts);
            const Share first = shareOf(static_cast<std::uint64_t>(all.first), total);
            const Share second = shareOf(static_cast<std::uint64_t>(all.second), total);
            const Share both = shareOf(static_cast<std::uint64_t>(all.both), total);
            std::printf(
                "%-13.*s %-13.*s %5.1f %% [%4.1f, %4.1f]  %5.1f %% [%4.1f, %4.1f]  both %4.1f %%\n",
                static_cast<int>(one.name.size()), one.name.data(),
                static_cast<int>(two.name.size()), two.name.data(), 100 * first.share,
                100 * first.low, 100 * first.high, 100 * second.share, 100 * second.low,
                100 * second.high, 100 * both.share);
        }
    }
    return 0;
}
