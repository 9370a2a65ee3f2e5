// How long the smart policy takes to decide: seeded bouts of the smart policy against
// another policy (smart, random or steady), every answer of the smart fighters timed,
// and the figures printed by kind of decision: how many, the median, the 99th
// percentile and the longest, in microseconds.
//
//   decision_time [--bouts N] [--seed S] [OPPONENT]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/duel_state.h"
#include "duel/run_duel.h"
#include "players/computer.h"
#include "players/smart.h"
#include "players/steady.h"

namespace {

// Counts one kind per value of Decision from 0 up to feintDice, so a decision's numeric value
// indexes both times and kindNames.
constexpr int kinds = static_cast<int>(Decision::feintDice) + 1;

// The names are listed in the same order as those values, so the printed row for times[kind] is
// labelled with kindNames[kind].
constexpr std::string_view kindNames[kinds] = {
    "stance",      "redOrWhite", "offensiveTechnique", "area",      "evadeDice", "offenceDice",
    "defenceDice", "strikeDice", "defensiveTechnique", "evadeKind", "feint",     "feintArea",
    "feintDice",
};

using Clock = std::chrono::steady_clock;

// Times every answer of the computer it stands for.
class Timed final : public Player {
  public:
    // A null times passes answers through untimed; otherwise it points at an array of kinds
    // vectors, one per decision kind.
    Timed(Computer& computer, std::vector<double>* times) : computer_(computer), times_(times) {}
    bool answer(Console& console, const Question& question, int& field) override
    {
        // Only the wrapped computer's answer call is timed, including whatever console work it
        // does, and the duration is kept in microseconds as a double.
        const Clock::time_point start = Clock::now();
        const bool answered = computer_.answer(console, question, field);
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        if (times_ != nullptr) {
            times_[static_cast<int>(question.decision)].push_back(took.count());
        }
        return answered;
    }

  private:
    Computer& computer_;
    std::vector<double>* times_;
};

// Any name other than "random" or "steady" gives the smart policy; main only ever passes one of
// the three accepted names.
std::unique_ptr<Computer> opponent(std::string_view name, std::uint32_t seed, int fighter)
{
    if (name == "random") {
        return std::make_unique<RandomPolicy>(seed, fighter);
    }
    if (name == "steady") {
        return std::make_unique<SteadyPolicy>(seed, fighter);
    }
    return std::make_unique<SmartPolicy>(seed, fighter);
}

// Takes the value at the rank rounded down, with no interpolation: with 101 values, a share of
// 0.99 gives index 99, and with 4 values, 0.5 gives index 1, the lower middle. The vector must not
// be empty.
double at(const std::vector<double>& sorted, double share)
{
    const auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

} // namespace

int main(int argc, char** argv)
{
    long long bouts = 200;
    long long seed = 1;
    std::string_view against = "smart";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A missing value after --bouts or --seed falls through to the name check and so ends in
        // the usage message.
        long long* value = arg == "--bouts" ? &bouts : arg == "--seed" ? &seed : nullptr;
        if (value != nullptr && i + 1 < argc) {
            const char* text = argv[++i];
            const auto [end, error] = std::from_chars(text, text + std::strlen(text), *value);
            // Rejects trailing characters, overflow and values below 1, so the seed must be at
            // least 1.
            if (error != std::errc{} || *end != '\0' || *value < 1) {
                std::fprintf(stderr, "usage: decision_time [--bouts N] [--seed S] [OPPONENT]\n");
                return 2;
            }
        } else if (arg == "smart" || arg == "random" || arg == "steady") {
            against = arg;
        } else {
            std::fprintf(stderr,
                         "usage: decision_time [--bouts N] [--seed S] [smart|random|steady]\n");
            return 2;
        }
    }

    // Both fighters carry identical attributes, so the figures depend only on the policies and the
    // seats.
    Fighter fighters[2];
    for (int i = 0; i < 2; ++i) {
        Fighter& f = fighters[i];
        f.name = i == 0 ? "first" : "second";
        f.combatPool = 12;
        f.strength = f.toughness = f.endurance = f.health = f.willpower = f.reflex = 5;
    }

    std::vector<double> times[kinds];
    const Clock::time_point start = Clock::now();
    for (long long bout = 0; bout < bouts; ++bout) {
        // Wraps modulo 2^32; with seed 1, bout 3 gives 7919 + 3 = 7922. Both computers and the
        // bout share this seed.
        const auto boutSeed = static_cast<std::uint32_t>(seed * 7919 + bout);
        std::istringstream in;
        std::ostringstream out;
        Console console(in, out);
        console.silence();
        // The smart policy sits in each seat in turn.
        const int smartSeat = static_cast<int>(bout % 2);
        std::unique_ptr<Computer> computers[2];
        computers[smartSeat] = std::make_unique<SmartPolicy>(boutSeed, smartSeat + 1);
        // Fighter numbers are the seat plus one: with the smart policy in seat 0, the opponent is
        // fighter 2; with it in seat 1, the opponent is fighter 1.
        computers[1 - smartSeat] = opponent(against, boutSeed, 2 - smartSeat);
        // Against smart, both seats are timed, so each bout yields about twice as many samples.
        Timed timed[] = {
            Timed(*computers[0], smartSeat == 0 || against == "smart" ? times : nullptr),
            Timed(*computers[1], smartSeat == 1 || against == "smart" ? times : nullptr)};
        Duel duel{console, Random{}, DuelState{}};
        duel.players[0] = &timed[0];
        duel.players[1] = &timed[1];
        playFirstBout(duel, fighters[0], fighters[1], boutSeed);
    }
    // The total also covers setup and the untimed opponent's decisions, so ms a bout is more than
    // the sum of the timed answers.
    const std::chrono::duration<double> took = Clock::now() - start;

    std::printf("smart against %.*s: %lld bouts in %.2f s (%.2f ms a bout), pool 12, "
                "attributes 5\n\n",
                static_cast<int>(against.size()), against.data(), bouts, took.count(),
                1000 * took.count() / static_cast<double>(bouts));
    std::printf("%-20s %8s %10s %10s %10s  (microseconds)\n", "decision", "count", "median", "99th",
                "longest");
    // Kinds the timed fighters never had to decide have no samples and get no row.
    for (int kind = 0; kind < kinds; ++kind) {
        std::vector<double>& all = times[kind];
        if (all.empty()) {
            continue;
        }
        // Sorting in place lets at() read percentiles and back() the longest.
        std::sort(all.begin(), all.end());
        std::printf("%-20.*s %8zu %10.1f %10.1f %10.1f\n", static_cast<int>(kindNames[kind].size()),
                    kindNames[kind].data(), all.size(), at(all, 0.5), at(all, 0.99), all.back());
    }
    return 0;
}
