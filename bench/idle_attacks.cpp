// Attacks that cannot do anything, and how long the bouts run: bouts of a few match-ups
// played by the smart policy exactly as `brannoch --simulate N ... --seed S --show-bout i`
// shows them, their text read back, and counted
// - the attacks of a fighter with dice, on a fighter without dice to defend with, with
//   no dice at all: nothing can come of them, and each costs a key pause;
// - the length of a bout in key pauses and in lines of text, its mean and the longest.
//
//   idle_attacks [--bouts N] [--seed S] [--jobs J]
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/console.h"
#include "core/duel_state.h"
#include "number_argument.h"
#include "simulation/simulation.h"

namespace {

struct Numbers {
    int pool, strength, toughness, endurance, health, willpower, reflex;
};

struct Pairing {
    std::string_view what;
    std::string_view first;
    Numbers one;
    std::string_view second;
    Numbers two;
};

// Equal fighters, the README's pair, and a weak against a strong fighter.
constexpr Pairing pairings[] = {
    {"equal fighters", "Even", {12, 5, 5, 5, 5, 5, 5}, "Match", {12, 5, 5, 5, 5, 5, 5}},
    {"the README's pair", "Ann", {12, 5, 4, 6, 5, 4, 5}, "Bob", {10, 6, 5, 5, 5, 5, 6}},
    {"weak against strong", "Weak", {8, 4, 4, 4, 4, 4, 4}, "Strong", {14, 6, 6, 6, 6, 6, 6}},
};

Fighter fighterOf(std::string_view name, const Numbers& n)
{
    Fighter f;
    f.name = std::string(name);
    f.combatPool = n.pool;
    f.strength = n.strength;
    f.toughness = n.toughness;
    f.endurance = n.endurance;
    f.health = n.health;
    f.willpower = n.willpower;
    f.reflex = n.reflex;
    return f;
}

// What one bout's text shows.
struct BoutFigures {
    long idleAttacks = 0;
    long pauses = 0;
    long lines = 0;
};

BoutFigures read(const std::string& text)
{
    constexpr std::string_view offence = " want to put to offense out of ";
    constexpr std::string_view noDefence = " has no dice to defend with!*";
    constexpr std::string_view pause = "press any key to continue";
    BoutFigures figures;
    figures.lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    for (std::size_t at = text.find(pause); at != std::string::npos;
         at = text.find(pause, at + 1)) {
        ++figures.pauses;
    }
    // "how many dice does A want to put to offense out of N?: 0" and, on the next
    // line that is not empty, "*B has no dice to defend with!*".
    for (std::size_t at = text.find(offence); at != std::string::npos;
         at = text.find(offence, at + 1)) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            break;
        }
        const std::string_view line(text.data() + at + offence.size(), end - at - offence.size());
        long pool = 0;
        const auto [afterPool, poolError] =
            std::from_chars(line.data(), line.data() + line.size(), pool);
        const std::string_view rest(
            afterPool, static_cast<std::size_t>(line.data() + line.size() - afterPool));
        // The next line that is not empty.
        std::size_t from = end + 1;
        while (from < text.size() && text[from] == '\n') {
            ++from;
        }
        const std::size_t next = std::min(text.find('\n', from), text.size());
        const std::string_view following(text.data() + from, next - from);
        if (poolError == std::errc{} && pool > 0 && rest == "?: 0" &&
            following.ends_with(noDefence)) {
            ++figures.idleAttacks;
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    long long bouts = 2000;
    long long seed = 2024;
    long long jobs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long* value = arg == "--bouts"  ? &bouts
                           : arg == "--seed" ? &seed
                           : arg == "--jobs" ? &jobs
                                             : nullptr;
        if (value == nullptr || i + 1 >= argc || !parseNumber(argv[++i], *value) || *value < 0 ||
            (value != &seed && *value < 1) || (value == &seed && *value > UINT32_MAX)) {
            std::fprintf(stderr, "usage: idle_attacks [--bouts N] [--seed S] [--jobs J]\n");
            return 2;
        }
    }

    for (const Pairing& pairing : pairings) {
        Matchup matchup;
        matchup.fighters = {fighterOf(pairing.first, pairing.one),
                            fighterOf(pairing.second, pairing.two)};
        std::vector<BoutFigures> figures(static_cast<std::size_t>(bouts));
        std::vector<std::thread> threads;
        for (long long job = 0; job < jobs; ++job) {
            threads.emplace_back([&, job] {
                for (long long i = job; i < bouts; i += jobs) {
                    std::istringstream in;
                    std::ostringstream out;
                    Console console(in, out);
                    playMatchupBout(
                        matchup,
                        boutSeed(static_cast<std::uint32_t>(seed), static_cast<std::uint64_t>(i)),
                        console);
                    figures[static_cast<std::size_t>(i)] = read(out.str());
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }

        long idle = 0;
        long boutsWithIdle = 0;
        long boutsWithMoreThanThree = 0;
        double pauses = 0;
        double lines = 0;
        std::size_t longest = 0;
        std::size_t mostLines = 0;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const BoutFigures& f = figures[i];
            idle += f.idleAttacks;
            boutsWithIdle += f.idleAttacks > 0 ? 1 : 0;
            boutsWithMoreThanThree += f.idleAttacks > 3 ? 1 : 0;
            pauses += static_cast<double>(f.pauses);
            lines += static_cast<double>(f.lines);
            if (f.pauses > figures[longest].pauses) {
                longest = i;
            }
            if (f.lines > figures[mostLines].lines) {
                mostLines = i;
            }
        }
        const auto n = static_cast<std::uint64_t>(bouts);
        const Share some = shareOf(static_cast<std::uint64_t>(boutsWithIdle), n);
        const Share many = shareOf(static_cast<std::uint64_t>(boutsWithMoreThanThree), n);
        const Numbers& a = pairing.one;
        const Numbers& b = pairing.two;
        std::printf("%.*s: %.*s (%d %d %d %d %d %d %d) against %.*s (%d %d %d %d %d %d %d), "
                    "%lld bouts, seed %lld\n",
                    static_cast<int>(pairing.what.size()), pairing.what.data(),
                    static_cast<int>(pairing.first.size()), pairing.first.data(), a.pool,
                    a.strength, a.toughness, a.endurance, a.health, a.willpower, a.reflex,
                    static_cast<int>(pairing.second.size()), pairing.second.data(), b.pool,
                    b.strength, b.toughness, b.endurance, b.health, b.willpower, b.reflex, bouts,
                    seed);
        std::printf("  attacks with no dice on a fighter without dice: %ld\n", idle);
        std::printf("    bouts with any              %6ld  %5.1f %%  [%5.1f, %5.1f]\n",
                    boutsWithIdle, 100 * some.share, 100 * some.low, 100 * some.high);
        std::printf("    bouts with more than three  %6ld  %5.1f %%  [%5.1f, %5.1f]\n",
                    boutsWithMoreThanThree, 100 * many.share, 100 * many.low, 100 * many.high);
        if (boutsWithIdle > 0) {
            // The first of them, for --show-bout.
            std::printf("    the first:");
            int shown = 0;
            for (std::size_t i = 0; i < figures.size() && shown < 8; ++i) {
                if (figures[i].idleAttacks > 0) {
                    std::printf(" %zu", i);
                    ++shown;
                }
            }
            std::printf("\n");
        }
        std::printf("  key pauses a bout: mean %.1f, longest %ld (bout %zu)\n",
                    pauses / static_cast<double>(bouts), figures[longest].pauses, longest);
        std::printf("  lines a bout:      mean %.1f, longest %ld (bout %zu)\n\n",
                    lines / static_cast<double>(bouts), figures[mostLines].lines, mostLines);
    }
    return 0;
}
