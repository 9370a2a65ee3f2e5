// How strong a policy plays: N seeded bouts between two policies in each seat, played
// as the first bout of a duel between two loaded fighters with a silenced console,
// and the share of bouts each side won with its 95 % Wilson interval. Besides the
// program's policies it knows a few fixed lines, for checking that a policy cannot
// be beaten by one simple habit.
//
//   policy_match [--bouts N] [--seed S] [--pool P] [--attribute A] [--jobs J] A B
//
// A and B: smart, random, steady, or one of the fixed lines listed by --help. Bout i
// (0 <= i < N) uses the duel seed X(i) drawn from S and i, once with A as fighter 1
// and once with A as fighter 2, so 2 N bouts are played in all.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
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
#include "players/steady.h"
#include "simulation/simulation.h"

namespace {

// The steady line with one habit changed: the fixed lines an exploitable policy
// would lose to.
class FixedLine final : public Computer {
  public:
    struct Habits {
        int throwRed = 1;       // the throw, always the same
        int area = 12;          // the area of every cut or thrust
        int defence = 5;        // the defensive technique (6: full evasion)
        bool wholePool = false; // every dice question answered with the whole pool
    };
    FixedLine(std::uint32_t seed, int fighter, Habits habits)
        : Computer(seed, fighter), steady_(seed, fighter), habits_(habits)
    {
    }

    int choose(const Question& question) override
    {
        const Answers& accepted = question.accepted;
        const Fighter& self = question.self();
        switch (question.decision) {
        case Decision::redOrWhite:
            return accepted.nearest(habits_.throwRed);
        case Decision::area:
            return accepted.nearest(habits_.area);
        case Decision::defensiveTechnique:
            return accepted.nearest(habits_.defence);
        case Decision::evadeKind:
            return accepted.nearest(1);
        case Decision::offenceDice:
        case Decision::defenceDice:
        case Decision::strikeDice:
            if (habits_.wholePool) {
                return accepted.nearest(self.availableDice);
            }
            break;
        default:
            break;
        }
        return steady_.choose(question);
    }

  private:
    SteadyPolicy steady_;
    Habits habits_;
};

// The smart policy, except for its throw when the opponent's stance points to a
// throw: then it throws the best answer to that throw, as a person at the keyboard who
// takes an Offensive stance for a red throw and a Defensive one for a white would.
// Against a policy whose stance tells nothing of its throw it plays no better than
// the smart policy itself.
class StanceReader final : public Computer {
  public:
    StanceReader(std::uint32_t seed, int fighter) : Computer(seed, fighter), smart_(seed, fighter)
    {
    }

    int choose(const Question& question) override
    {
        // The smart policy answers every question, so that what it keeps track of
        // stays as in its own play.
        const int own = smart_.choose(question);
        if (question.decision != Decision::redOrWhite) {
            return own;
        }
        const int stance = question.other().stance;
        if (stance == 3) {
            return smart_.bestReplyTo(question, 1);
        }
        if (stance == 1) {
            return smart_.bestReplyTo(question, 0);
        }
        return own;
    }

  private:
    SmartPolicy smart_;
};
// The smart policy, but it always throws white: a check that the smart policy's mix of
// throws is worth more than the simplest fixed one.
class SmartWhite final : public Computer {
  public:
    SmartWhite(std::uint32_t seed, int fighter) : Computer(seed, fighter), smart_(seed, fighter) {}

    int choose(const Question& question) override
    {
        const int own = smart_.choose(question);
        return question.decision == Decision::redOrWhite ? question.accepted.nearest(0) : own;
    }

  private:
    SmartPolicy smart_;
};

struct Line {
    std::string_view name;
    std::string_view what;
    std::function<std::unique_ptr<Computer>(std::uint32_t, int)> make;
};

template <typename Policy> std::unique_ptr<Computer> make(std::uint32_t seed, int fighter)
{
    return std::make_unique<Policy>(seed, fighter);
}

auto fixed(FixedLine::Habits habits)
{
    return [habits](std::uint32_t seed, int fighter) -> std::unique_ptr<Computer> {
        return std::make_unique<FixedLine>(seed, fighter, habits);
    };
}

const std::vector<Line>& lines()
{
    static const std::vector<Line> all = {
        {"smart", "the smart policy", make<SmartPolicy>},
        {"reader", "smart, but throws the best answer to the throw the other's stance points to",
         make<StanceReader>},
        {"smartwhite", "smart, but always white", make<SmartWhite>},
        {"random", "uniform over every accepted answer", make<RandomPolicy>},
        {"steady", "Neutral, red, thrust at the chest, half the pool, parry", make<SteadyPolicy>},
        {"white", "steady, but always white", fixed({0, 12, 5, false})},
        {"evader", "always white, full evasion with the whole pool", fixed({0, 12, 6, true})},
        {"allin", "always red, thrust at the head with the whole pool, parry with all",
         fixed({1, 13, 5, true})},
        {"headswing", "always red, swing at the head, half the pool", fixed({1, 5, 5, false})},
        {"whitehead", "always white, parry with all, thrust at the head with all",
         fixed({0, 13, 5, true})},
    };
    return all;
}

const Line* lineNamed(std::string_view name)
{
    for (const Line& line : lines()) {
        if (line.name == name) {
            return &line;
        }
    }
    return nullptr;
}

// A bout that would never end (two lines that never attack) is stopped here.
struct EndlessBout {};

class Counted final : public Player {
  public:
    explicit Counted(Computer& computer) : computer_(computer) {}
    bool answer(Console& console, const Question& question, int& field) override
    {
        if (++decisions_ > mostDecisions) {
            throw EndlessBout{};
        }
        return computer_.answer(console, question, field);
    }

  private:
    static constexpr long mostDecisions = 200000;
    Computer& computer_;
    long decisions_ = 0;
};

enum Outcome { firstWon, secondWon, bothFell, neitherFell, endless, outcomes };

Outcome playBout(const Line& first, const Line& second, const Fighter& one, const Fighter& two,
                 std::uint32_t seed)
{
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    console.silence();
    const std::unique_ptr<Computer> computers[] = {first.make(seed, 1), second.make(seed, 2)};
    Counted counted[] = {Counted(*computers[0]), Counted(*computers[1])};
    Duel duel{console, Random{}, DuelState{}};
    duel.players[0] = &counted[0];
    duel.players[1] = &counted[1];
    try {
        playFirstBout(duel, one, two, seed);
    } catch (const EndlessBout&) {
        return endless;
    }
    const bool firstFell = duel.fighter(2).kills > 0;
    const bool secondFell = duel.fighter(1).kills > 0;
    if (firstFell && secondFell) {
        return bothFell;
    }
    return secondFell ? firstWon : firstFell ? secondWon : neitherFell;
}

// The outcomes of the bouts played in one seat.
struct SeatTally {
    long count[outcomes] = {};
    long total() const
    {
        long sum = 0;
        for (const long c : count) {
            sum += c;
        }
        return sum;
    }
};

void printShare(std::string_view label, long count, long n)
{
    const Share share = shareOf(static_cast<std::uint64_t>(count), static_cast<std::uint64_t>(n));
    std::printf("  %-22.*s %7ld  %5.1f %%  [%5.1f, %5.1f]\n", static_cast<int>(label.size()),
                label.data(), count, 100.0 * share.share, 100.0 * share.low, 100.0 * share.high);
}

int usage(std::FILE* to, int status)
{
    std::fprintf(to, "usage: policy_match [--bouts N] [--seed S] [--pool P] [--attribute A] "
                     "[--jobs J] A B\n\nA and B are among:\n");
    for (const Line& line : lines()) {
        std::fprintf(to, "  %-10.*s %.*s\n", static_cast<int>(line.name.size()), line.name.data(),
                     static_cast<int>(line.what.size()), line.what.data());
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    long long bouts = 2000;
    long long seed = 1;
    long long pool = 12;
    long long attribute = 5;
    long long jobs = 1;
    std::vector<std::string_view> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long* value = arg == "--bouts"       ? &bouts
                           : arg == "--seed"      ? &seed
                           : arg == "--pool"      ? &pool
                           : arg == "--attribute" ? &attribute
                           : arg == "--jobs"      ? &jobs
                                                  : nullptr;
        if (arg == "--help") {
            return usage(stdout, 0);
        }
        if (value != nullptr) {
            if (i + 1 >= argc || !parseNumber(argv[++i], *value)) {
                return usage(stderr, 2);
            }
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2 || bouts < 1 || jobs < 1 || pool < INT32_MIN || pool > INT32_MAX ||
        attribute < INT32_MIN || attribute > INT32_MAX) {
        return usage(stderr, 2);
    }
    const Line* a = lineNamed(names[0]);
    const Line* b = lineNamed(names[1]);
    if (a == nullptr || b == nullptr) {
        return usage(stderr, 2);
    }

    Fighter fighters[2];
    for (int i = 0; i < 2; ++i) {
        Fighter& f = fighters[i];
        f.name = i == 0 ? "first" : "second";
        f.combatPool = static_cast<int>(pool);
        f.strength = f.toughness = f.endurance = f.health = f.willpower = f.reflex =
            static_cast<int>(attribute);
    }

    // seats[0]: A as fighter 1; seats[1]: A as fighter 2. Each thread takes every
    // jobs-th bout; the tallies are added up in the end, so the figures do not depend
    // on the number of threads.
    std::vector<SeatTally> tallies(static_cast<std::size_t>(jobs * 2));
    std::vector<std::thread> threads;
    for (long long job = 0; job < jobs; ++job) {
        threads.emplace_back([&, job] {
            SeatTally* mine = &tallies[static_cast<std::size_t>(job * 2)];
            for (long long i = job; i < bouts; i += jobs) {
                const std::uint32_t x =
                    matchBoutSeed(static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(i));
                ++mine[0].count[playBout(*a, *b, fighters[0], fighters[1], x)];
                ++mine[1].count[playBout(*b, *a, fighters[0], fighters[1], x)];
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    SeatTally seat[2];
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        for (int o = 0; o < outcomes; ++o) {
            seat[i % 2].count[o] += tallies[i].count[o];
        }
    }

    // In seat 0 A is fighter 1; in seat 1 A is fighter 2.
    const long aWins = seat[0].count[firstWon] + seat[1].count[secondWon];
    const long bWins = seat[0].count[secondWon] + seat[1].count[firstWon];
    const long both = seat[0].count[bothFell] + seat[1].count[bothFell];
    const long neither = seat[0].count[neitherFell] + seat[1].count[neitherFell];
    const long stopped = seat[0].count[endless] + seat[1].count[endless];
    const long total = seat[0].total() + seat[1].total();
    std::printf("%.*s against %.*s: %ld bouts (%lld in each seat), match seed %lld, "
                "pool %lld, attributes %lld\n",
                static_cast<int>(a->name.size()), a->name.data(), static_cast<int>(b->name.size()),
                b->name.data(), total, bouts, seed, pool, attribute);
    // A policy against itself: its two sides are told apart by the order named.
    const std::string nameA = a == b ? std::string(a->name) + " (A)" : std::string(a->name);
    const std::string nameB = a == b ? std::string(b->name) + " (B)" : std::string(b->name);
    printShare(nameA + " won", aWins, total);
    printShare(nameB + " won", bWins, total);
    printShare("both fell", both, total);
    printShare("neither fell", neither, total);
    if (stopped > 0) {
        printShare("stopped, endless", stopped, total);
    }
    printShare(nameA + " won as fighter 1", seat[0].count[firstWon], seat[0].total());
    printShare(nameA + " won as fighter 2", seat[1].count[secondWon], seat[1].total());
    return 0;
}
