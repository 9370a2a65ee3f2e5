// The program's command line: a seed to replay a duel, the computer at one seat or
// both, the balance simulation, help and version, and a clear refusal of anything else.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/address.h"
#include "players/computer.h"
#include "simulation/simulation_program.h"

struct CommandLine {
    enum class Action { play, simulate, host, join, help, version, refuse };
    Action action = Action::play;
    // Set by --seed; without it the duel is seeded from the clock.
    std::optional<std::uint32_t> seed;
    // Who plays fighter 1 and fighter 2: --computer and --policy1/--policy2. A
    // simulation has the computer at both seats, smart unless a policy says otherwise.
    std::array<Seat, 2> seats = {Seat::keyboard, Seat::keyboard};
    // For simulate.
    SimulationOptions simulation;
    // For host: where to listen; for join: where the host is.
    Endpoint endpoint;
    // For refuse: the one line that says what is wrong, without its line end.
    std::string complaint;
};

// Reads the arguments after the program's name, left to right: --help (or -h) and --version
// answer at once, the first fault refuses the whole line.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The usage text --help prints, and the line --version prints.
std::string usageText();
std::string versionLine();
// The version alone, as the programs of a network duel compare it.
std::string versionNumber();
