// Reading the command line. A seed is a plain decimal number that fits the random
// source's 32-bit state; anything else on the line is refused rather than guessed at,
// so a mistyped option never starts a duel the player did not ask for.
#include "duel/command_line.h"

#include "core/whole_number.h"

#ifndef BRANNOCH_VERSION
#define BRANNOCH_VERSION "unknown"
#endif

namespace {

std::optional<std::uint32_t> parseSeed(std::string_view text)
{
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

CommandLine refuse(std::string complaint)
{
    CommandLine line;
    line.action = CommandLine::Action::refuse;
    line.complaint = "brannoch: " + complaint + " (try 'brannoch --help')";
    return line;
}

} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        }
        std::optional<std::string_view> value;
        if (argument == "--seed") {
            if (i + 1 == arguments.size()) {
                return refuse("option '--seed' needs a number from 0 to 4294967295");
            }
            value = arguments[++i];
        } else if (argument.starts_with("--seed=")) {
            value = argument.substr(7);
        }
        if (value) {
            line.seed = parseSeed(*value);
            if (!line.seed) {
                return refuse("the seed must be a whole number from 0 to 4294967295, not '" +
                              std::string(*value) + "'");
            }
            continue;
        }
        if (argument.starts_with("-") && argument.size() > 1) {
            return refuse("unknown option '" + std::string(argument) + "'");
        }
        return refuse("unexpected argument '" + std::string(argument) + "'");
    }
    return line;
}

std::string usageText()
{
    return "Usage: brannoch [--seed N]\n"
           "A sparring duel between two longsword fighters, played by two players at one\n"
           "keyboard. The program asks for everything it needs; answers can also come from\n"
           "a file or a pipe.\n"
           "\n"
           "Options:\n"
           "  --seed N    seed the dice with N (0 to 4294967295) instead of the clock: the\n"
           "              same seed and the same answers replay the same duel\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "Character files (NAME.brn) are read from and saved to the current directory.\n"
           "See brannoch(6) for the whole game.\n";
}

std::string versionLine()
{
    return "brannoch " BRANNOCH_VERSION "\n";
}
