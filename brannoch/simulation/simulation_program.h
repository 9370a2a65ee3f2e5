// `brannoch --simulate N FILE1 FILE2`: the balance simulation as a program. It loads
// the two character files (and leaves them alone), plays the bouts on every core and
// prints the figures, or prints one bout as the game prints it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "players/computer.h"
#include "simulation/simulation.h"

// --simulate N FILE1 FILE2 and the options that only go with it.
struct SimulationOptions {
    enum class Format { table, csv, json };

    std::uint64_t bouts = 0;
    std::array<std::string, 2> files;
    // --jobs; without it, every hardware thread.
    std::optional<unsigned> jobs;
    Format format = Format::table;
    std::optional<Sweep> sweep;
    std::optional<std::uint64_t> showBout;
};

struct SimulationIo {
    std::ostream& out;
    std::ostream& err;
    // Standard error is a terminal: a run that takes more than a second shows its
    // progress there on one line, wiped before the figures are printed.
    bool progress = false;
    // The terminal's character set is UTF-8: the one-half sign of a shown bout and the
    // bars of a sweep are written in it.
    bool utf8 = false;
    // Set by Ctrl-C: the bouts in play are finished, and the figures of every bout
    // finished are printed, marked partial.
    std::atomic<bool>* stop = nullptr;
};

// Runs the simulation the command line asks for, seeded with seed, and returns the
// exit status: 0; 2 for a character file that cannot be used (one line on io.err,
// nothing on io.out); 130 when stopped before the end.
int runSimulation(const SimulationOptions& options, const std::array<Seat, 2>& seats,
                  std::uint32_t seed, const SimulationIo& io);

// The command line that replays a bout whose duel seed is duelSeed, with the policies
// of seats: "brannoch --seed 123 --computer both --policy2 random".
std::string replayCommand(std::uint32_t duelSeed, const std::array<Seat, 2>& seats);
