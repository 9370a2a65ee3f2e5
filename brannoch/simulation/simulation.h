// Balance simulation: many bouts between two fighters loaded from their files, both
// played by the computer through the game's own rules with a console that formats
// nothing, and counted as the rules play them. Bout i depends only on the run's seed
// and i, so the counts are the same whatever the number of threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/duel_state.h"
#include "players/computer.h"

// The duel seed bout i of a run seeded with seed is played with: the top half of
// output i + 1 of a splitmix64 sequence that starts from the run's seed, mixed. It
// depends on seed and i alone, and neighbouring bouts get unrelated seeds.
std::uint32_t boutSeed(std::uint32_t seed, std::uint64_t bout);

// The two fighters as their files give them (names set) and who plays each.
struct Matchup {
    std::array<Fighter, 2> fighters;
    std::array<Seat, 2> seats = {Seat::smart, Seat::smart};
};

// How a bout turned out: who fell.
enum Outcome { firstWins, secondWins, bothFall, neitherFalls, outcomeCount };

// Wound levels as the wound line shows them, in buckets: 0 or below, 1 to 4, 5 or more.
inline constexpr int levelBuckets = 6;
// Wounds are counted by attack code, 0 to 16 (the game's "location").
inline constexpr int attackCodes = 17;

// What happened to one fighter over many bouts.
struct FighterCounts {
    std::uint64_t fellToWound = 0;  // bouts in which a wound put it down
    std::uint64_t fellIntoComa = 0; // bouts in which blood loss did
    std::uint64_t wounds = 0;       // wounds taken
    std::array<std::uint64_t, attackCodes> woundsByCode{};
    std::array<std::uint64_t, levelBuckets> woundsByLevel{};

    friend bool operator==(const FighterCounts&, const FighterCounts&) = default;
};

// The counts of a run: no list of bouts, so memory stays the same however many are
// played. Counts add up, so the tallies of several threads, or runs, can be joined.
struct Tally {
    std::uint64_t bouts = 0;
    std::array<std::uint64_t, outcomeCount> outcomes{};
    // By how the bout ended, in the order of BoutEnd.
    std::array<std::uint64_t, 4> endings{};
    // passes[k]: the bouts that lasted k passes of declarations.
    std::vector<std::uint64_t> passes;
    std::array<FighterCounts, 2> fighters{};

    void add(const Tally& other);
    friend bool operator==(const Tally&, const Tally&) = default;
};

// Plays one bout of the matchup with the given duel seed on console, as the first bout
// of `brannoch --seed duelSeed --computer both` after loading the two files; observer,
// if any, is told what happens in it.
void playMatchupBout(const Matchup& matchup, std::uint32_t duelSeed, Console& console,
                     BoutObserver* observer = nullptr);

// Plays one bout of the matchup with the given duel seed, as the first bout of
// `brannoch --seed duelSeed --computer both` after loading the two files, on a console
// that prints nothing, and adds it to tally.
void playCountedBout(const Matchup& matchup, std::uint32_t duelSeed, Tally& tally);

// What a run shares with the thread that started it.
struct RunControl {
    // Set (from any thread, or a signal handler) to stop after the bouts in play.
    std::atomic<bool>* stop = nullptr;
    // Bouts finished so far, for a progress line; may be shared by several runs.
    std::atomic<std::uint64_t>* done = nullptr;
    // Called on the starting thread every quarter second or so while the bouts run.
    std::function<void()> whileWaiting;
};

// Plays bouts 0 to count - 1 of the run seeded with seed on jobs threads and returns
// their counts. With a stop request, the counts of bouts 0 up to the first that had
// not finished by then: exactly those of a run of that many bouts, whatever the
// threads; bouts finished beyond it are left out.
Tally simulate(const Matchup& matchup, std::uint32_t seed, std::uint64_t count, unsigned jobs,
               const RunControl& control = {});

// The values a sweep can vary, by the names the command line gives them.
struct SweepAttribute {
    std::string_view name;
    int Fighter::*field;
    int lowest; // a pool or a health below 1 would make the game ask for them
};

// One value of fighter 1 varied from low to high, a run of bouts for each.
struct Sweep {
    SweepAttribute attribute;
    int low = 0;
    int high = 0;
};

std::optional<SweepAttribute> sweepAttributeNamed(std::string_view name);
// The names, for messages: "pool, strength, ...".
std::string_view sweepAttributeNames();

// Where a share of count in total lies, with 95 % confidence (Wilson's interval).
struct Share {
    double share = 0;
    double low = 0;
    double high = 0;
};
Share shareOf(std::uint64_t count, std::uint64_t total);

// The mean, median and 90th percentile of the bout lengths in passes; the
// percentiles are those of the nearest rank (the median of an even count is the
// lower middle). All 0 without bouts.
struct Lengths {
    double mean = 0;
    std::uint64_t median = 0;
    std::uint64_t ninetieth = 0;
};
Lengths lengthsOf(const std::vector<std::uint64_t>& passes);
