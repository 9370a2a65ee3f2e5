// The program's command line: a seed to replay a duel, help and version, and a clear
// refusal of anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct CommandLine {
    enum class Action { play, help, version, refuse };
    Action action = Action::play;
    // Set by --seed; without it the duel is seeded from the clock.
    std::optional<std::uint32_t> seed;
    // For refuse: the one line that says what is wrong, without its line end.
    std::string complaint;
};

// Reads the arguments after the program's name, left to right: --help and --version
// answer at once, the first fault refuses the whole line.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The usage text --help prints, and the line --version prints.
std::string usageText();
std::string versionLine();
