// Reading the command line. A seed is a plain decimal number that fits the random
// source's 32-bit state; anything else on the line is refused rather than guessed at,
// so a mistyped option never starts a duel the player did not ask for.
#include "duel/command_line.h"

#include "core/whole_number.h"

#ifndef BRANNOCH_VERSION
// Without a version from the build, --version prints "brannoch unknown".
#define BRANNOCH_VERSION "unknown"
#endif

namespace {

// Accepts only 1 to 10 decimal digits, with no sign, space or prefix. Ten digits reach at most
// 9999999999, which fits the 64-bit sum, so the range test after the loop decides. "4294967296" is
// ten digits but one past UINT32_MAX, so it is refused, while "0000000007" gives 7.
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

// Every refusal has the same shape, for example "brannoch: unknown option '-x' (try 'brannoch
// --help')". The rest of the returned line keeps its defaults.
CommandLine refuse(std::string complaint)
{
    CommandLine line;
    line.action = CommandLine::Action::refuse;
    line.complaint = "brannoch: " + complaint + " (try 'brannoch --help')";
    return line;
}

// What each option that takes a value needs, said when the value is missing.
struct ValueOption {
    std::string_view name;
    std::string_view needs;
};

// Each option is matched both as a whole argument and as a "name=" prefix. The needs text appears
// only when the option is the last argument.
constexpr ValueOption valueOptions[] = {
    {"--seed", "a number from 0 to 4294967295"},
    {"--computer", "2 or both"},
    {"--policy1", "smart or random"},
    {"--policy2", "smart or random"},
};

} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine line;
    std::optional<std::string_view> computer;
    std::optional<Seat> policies[2];
    // --help and --version answer even after other arguments, but only if no earlier argument was
    // refused: "--bogus --help" refuses.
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
        // An option with a value takes it from the next argument or after "=".
        const ValueOption* option = nullptr;
        std::string_view value;
        for (const ValueOption& candidate : valueOptions) {
            if (argument == candidate.name) {
                // The next argument is taken whatever it looks like, so "--seed --help" makes
                // "--help" the seed value, which is then refused as a bad seed.
                if (i + 1 == arguments.size()) {
                    return refuse("option '" + std::string(candidate.name) + "' needs " +
                                  std::string(candidate.needs));
                }
                option = &candidate;
                value = arguments[++i];
            } else if (argument.starts_with(candidate.name) &&
                       argument.substr(candidate.name.size()).starts_with("=")) {
                option = &candidate;
                // "--seed=" leaves an empty value, which the seed and computer checks below
                // refuse.
                value = argument.substr(candidate.name.size() + 1);
            }
        }
        if (option == nullptr) {
            // A lone "-" is reported as an unexpected argument, not as an option.
            if (argument.starts_with("-") && argument.size() > 1) {
                return refuse("unknown option '" + std::string(argument) + "'");
            }
            return refuse("unexpected argument '" + std::string(argument) + "'");
        }

        // An option given twice keeps its last value.
        if (option->name == "--seed") {
            line.seed = parseSeed(value);
            if (!line.seed) {
                return refuse("the seed must be a whole number from 0 to 4294967295, not '" +
                              std::string(value) + "'");
            }
        } else if (option->name == "--computer") {
            // Fighter 1 answers the secret throw first, so a person playing fighter 2
            // against a computer fighter 1 would see its throw before choosing.
            if (value != "2" && value != "both") {
                return refuse("the computer plays fighter 2 or both fighters ('--computer 2' or "
                              "'--computer both'), not '" +
                              std::string(value) + "'");
            }
            computer = value;
        } else {
            // Only --policy1 and --policy2 reach here, so anything but --policy1 means fighter 2.
            const int fighter = option->name == "--policy1" ? 1 : 2;
            policies[fighter - 1] = seatNamed(value);
            if (!policies[fighter - 1]) {
                return refuse("the policy of fighter " + std::to_string(fighter) +
                              " must be smart or random, not '" + std::string(value) + "'");
            }
        }
    }

    // --computer 2 puts smart in fighter 2's seat; both does so for fighter 1 too.
    if (computer) {
        line.seats[1] = Seat::smart;
        if (*computer == "both") {
            line.seats[0] = Seat::smart;
        }
    }
    // Policies are checked only after every argument is read, so their place on the line does not
    // matter: "--policy2 random --computer 2" is accepted. A policy replaces the smart seat set
    // above.
    for (int fighter = 1; fighter <= 2; ++fighter) {
        if (!policies[fighter - 1]) {
            continue;
        }
        // A policy for a fighter still at the keyboard is refused; with --computer 2, --policy1 is
        // refused.
        if (line.seats[fighter - 1] == Seat::keyboard) {
            return refuse("option '--policy" + std::to_string(fighter) +
                          "' needs the computer to play fighter " + std::to_string(fighter) +
                          (fighter == 1 ? " ('--computer both')" : " ('--computer 2' or 'both')"));
        }
        line.seats[fighter - 1] = *policies[fighter - 1];
    }
    return line;
}

// Adjacent literals form one string. Unlike a complaint, it ends with a line end.
std::string usageText()
{
    return "Usage: brannoch [--seed N] [--computer 2|both [--policy1 P] [--policy2 P]]\n"
           "A sparring duel between two longsword fighters, played by two players at one\n"
           "keyboard, or by one player against the computer. The program asks for\n"
           "everything it needs; answers can also come from a file or a pipe.\n"
           "\n"
           "Options:\n"
           "  --seed N          seed the dice with N (0 to 4294967295) instead of the\n"
           "                    clock: the same seed and the same answers replay the\n"
           "                    same duel\n"
           "  --computer 2      the computer fights as fighter 2 in the bouts\n"
           "  --computer both   the computer fights as both fighters; you watch\n"
           "  --policy1 P       how the computer plays fighter 1 (with --computer both)\n"
           "  --policy2 P       how the computer plays fighter 2: P is smart (the\n"
           "                    default, as well as it can) or random (any answer the\n"
           "                    question accepts)\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "The computer answers its fighter's questions in the bouts and shows each\n"
           "answer as if typed; you still answer the names, the character files, the\n"
           "attributes, the pauses, the rematch and the saving.\n"
           "\n"
           "Character files (NAME.brn) are read from and saved to the current directory.\n"
           "See brannoch(6) for the whole game.\n";
}

std::string versionLine()
{
    // BRANNOCH_VERSION must be a string literal to join the literals around it.
    return "brannoch " BRANNOCH_VERSION "\n";
}
