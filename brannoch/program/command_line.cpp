// Reading the command line. A seed is a plain decimal number that fits the random
// source's 32-bit state; anything else on the line is refused rather than guessed at,
// so a mistyped option never starts a duel the player did not ask for.
#include "program/command_line.h"

#include <variant>
#include <vector>

#include "core/whole_number.h"

#ifndef BRANNOCH_VERSION
// Builds that do not define BRANNOCH_VERSION report this word from versionNumber and versionLine.
#define BRANNOCH_VERSION "unknown"
#endif

namespace {

// A plain decimal number no larger than most: no sign, no blank, no exponent.
std::optional<std::uint64_t> parseCount(std::string_view text, std::uint64_t most)
{
    // The 20-character cap matches the digit count of UINT64_MAX, so longer text is refused before
    // the loop runs. Empty text is refused here too, so it never reads as 0.
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        // Any character isDigit turns down refuses the whole text, so a sign, a blank or a dot
        // never passes.
        if (!isDigit(c)) {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // This tests value * 10 + digit > most without overflowing. With most = 256 and value =
        // 25, digit 7 gives (256 - 7) / 10 = 24, and 25 > 24 refuses 257. Digit 6 gives 250 / 10 =
        // 25, which passes and yields 256. Every most passed in this file is at least 256, so most
        // - digit cannot wrap.
        if (value > (most - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::uint32_t> parseSeed(std::string_view text)
{
    const std::optional<std::uint64_t> value = parseCount(text, UINT32_MAX);
    // The range check already happened in parseCount. The extra length cap also refuses
    // zero-padded seeds longer than ten characters, such as "00000000001", even though their value
    // fits.
    if (!value || text.size() > 10) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

// A whole number that fits an int, with an optional minus sign.
std::optional<int> parseWhole(std::string_view text)
{
    // A lone "-" leaves empty text and "--5" leaves "-5", and parseCount refuses both. The
    // negative bound is one higher so that -2147483648 is accepted.
    const bool negative = text.starts_with("-");
    const std::optional<std::uint64_t> magnitude =
        parseCount(negative ? text.substr(1) : text, negative ? 2147483648u : 2147483647u);
    if (!magnitude) {
        return std::nullopt;
    }
    // The minus is applied in 64 bits, where 2147483648 can be negated, before the narrowing cast
    // to int.
    return static_cast<int>(negative ? -static_cast<std::int64_t>(*magnitude)
                                     : static_cast<std::int64_t>(*magnitude));
}

// Bout counts are held as uint64 but capped at INT64_MAX, the figure the usage text prints.
// --show-bout uses one less, so it can name at most the last bout of the largest run.
constexpr std::uint64_t mostBouts = INT64_MAX;
// This matches the "1 to 256" in the usage text and in the --jobs complaint.
constexpr unsigned mostJobs = 256;

// Every other field of the returned line is left at its default. For example, refuse("unknown
// option '--x'") gives "brannoch: unknown option '--x' (try 'brannoch --help')".
CommandLine refuse(std::string complaint)
{
    CommandLine line;
    line.action = CommandLine::Action::refuse;
    line.complaint = "brannoch: " + complaint + " (try 'brannoch --help')";
    return line;
}

// What each option that takes a value needs, said when the value is missing.
struct ValueOption {
    // Compared against the whole argument, or against the text before the "=" of an argument.
    std::string_view name;
    // Completes the complaint "option 'NAME' needs ..." when the option is the last argument.
    std::string_view needs;
    // True for options that are refused unless --simulate is also given. --seed, --policy1 and
    // --policy2 also serve a plain duel, so they stay false.
    bool simulationOnly = false;
};

// --host is not listed here because its value is optional; the parser handles it before scanning
// this table.
constexpr ValueOption valueOptions[] = {
    {"--seed", "a number from 0 to 4294967295"},
    {"--computer", "2 or both"},
    {"--policy1", "smart or random"},
    {"--policy2", "smart or random"},
    {"--simulate", "a number of bouts and two character files"},
    {"--jobs", "a number of threads from 1 to 256", true},
    {"--format", "table, csv or json", true},
    {"--sweep", "ATTRIBUTE=LO..HI, for instance reflex=2..10", true},
    {"--show-bout", "the number of a bout", true},
    {"--join", "the host's address, HOST or HOST:PORT"},
};

// Built by appending: GCC 12 at -O3 takes the insertion at the front that "'" + text
// makes for an overlapping copy and warns (-Wrestrict) from the string header.
std::string quoted(std::string_view text)
{
    std::string shown = "'";
    shown += text;
    shown += '\'';
    return shown;
}

// Reads "ATTRIBUTE=LO..HI"; a complaint when it cannot be used.
std::variant<Sweep, std::string> parseSweep(std::string_view text)
{
    const std::size_t equals = text.find('=');
    const std::size_t dots = text.find("..");
    // Only the first '=' and the first ".." count. A ".." before the '=', as in "a..b=3", is
    // refused here rather than read with a garbled name.
    if (equals == std::string_view::npos || dots == std::string_view::npos || dots < equals) {
        return "a sweep reads ATTRIBUTE=LO..HI, for instance reflex=2..10, not " + quoted(text);
    }
    const std::string_view name = text.substr(0, equals);
    // The name is everything before the first '=', so "=2..10" asks for an empty name.
    const std::optional<SweepAttribute> attribute = sweepAttributeNamed(name);
    if (!attribute) {
        return "cannot sweep " + quoted(name) + ": the values a sweep can vary are " +
               std::string(sweepAttributeNames());
    }
    // Worked example for "reflex=2..10": equals is 6 and dots is 8, so LO is substr(7, 1) = "2"
    // and HI is substr(10) = "10". A minus sign is allowed in LO and HI, but the lowest check
    // below can still refuse it.
    const std::optional<int> low = parseWhole(text.substr(equals + 1, dots - equals - 1));
    const std::optional<int> high = parseWhole(text.substr(dots + 2));
    if (!low || !high) {
        return "a sweep reads ATTRIBUTE=LO..HI with whole numbers LO and HI, not " + quoted(text);
    }
    // LO equal to HI is accepted and sweeps a single value.
    if (*low > *high) {
        return "the sweep " + quoted(text) + " runs backwards: LO must not be above HI";
    }
    // Only the lower end is held to the attribute's lowest; HI is bounded only by the int range
    // parseWhole allows.
    if (*low < attribute->lowest) {
        return "a sweep of " + std::string(name) + " must start at " +
               std::to_string(attribute->lowest) +
               " or more: below that the game asks for it at the keyboard";
    }
    return Sweep{*attribute, *low, *high};
}

} // namespace

// Arguments are handled strictly in order, so a fault before --help wins. "--bogus --help" is
// refused and never shows help. A repeated value option overwrites the earlier one, except --join,
// which the network check refuses.
CommandLine parseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine line;
    // Holds the raw "2" or "both", which is turned into seats only after the loop.
    std::optional<std::string_view> computer;
    // Index 0 is fighter 1. Policies are checked against the seats only at the end, because
    // --computer may come later on the line.
    std::optional<Seat> policies[2];
    // The raw bout text. It serves only as the flag that --simulate was given; the count itself
    // goes into simulation.bouts.
    std::optional<std::string_view> simulate;
    bool formatGiven = false;
    // The first option that only goes with --simulate, to refuse it without one.
    std::optional<std::string_view> simulationOption;
    // Positional arguments are collected here, because whether they are allowed, and as which
    // files, depends on --simulate, which may come after them.
    std::vector<std::string_view> stray;
    SimulationOptions& simulation = line.simulation;
    // --host or --join, whichever came first.
    std::optional<std::string_view> network;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        }
        // --host takes an optional value: a port, or an address of this machine with one.
        if (argument == "--host" || argument.starts_with("--host=")) {
            std::optional<std::string_view> value;
            if (argument != "--host") {
                value = argument.substr(7);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
                value = arguments[++i];
            }
            // This check runs after the value is consumed, so the complaint names the earlier
            // --host or --join.
            if (network) {
                return refuse("option '--host' does not go with '" + std::string(*network) + "'");
            }
            network = "--host";
            // A bare --host keeps a default-constructed Endpoint.
            line.endpoint = Endpoint{};
            if (value) {
                const std::optional<Endpoint> endpoint = parseListenEndpoint(*value);
                if (!endpoint) {
                    return refuse("--host takes a port (0 for any free one) or an address of "
                                  "this machine with its port, such as 127.0.0.1:" +
                                  std::to_string(defaultPort) + " or [::1]:" +
                                  std::to_string(defaultPort) + ", not " + quoted(*value));
                }
                line.endpoint = *endpoint;
            }
            line.action = CommandLine::Action::host;
            continue;
        }
        // An option with a value takes it from the next argument or after "=".
        const ValueOption* option = nullptr;
        std::string_view value;
        // The loop does not stop at a match. No name equals another name plus an "=", so at most
        // one candidate can match. With the spaced form, the next argument is taken whatever it
        // is: "--seed --help" tries to read "--help" as a seed and refuses it.
        for (const ValueOption& candidate : valueOptions) {
            if (argument == candidate.name) {
                // Example: "--jobs" as the last argument gives "option '--jobs' needs a number of
                // threads from 1 to 256".
                if (i + 1 == arguments.size()) {
                    return refuse("option '" + std::string(candidate.name) + "' needs " +
                                  std::string(candidate.needs));
                }
                option = &candidate;
                value = arguments[++i];
            } else if (argument.starts_with(candidate.name) &&
                       argument.substr(candidate.name.size()).starts_with("=")) {
                option = &candidate;
                value = argument.substr(candidate.name.size() + 1);
            }
        }
        if (option == nullptr) {
            // A lone "-" is not treated as an option; it goes to stray like any other positional
            // argument.
            if (argument.starts_with("-") && argument.size() > 1) {
                return refuse("unknown option '" + std::string(argument) + "'");
            }
            // Character files of a simulation, or a stray argument: known at the end.
            stray.push_back(argument);
            continue;
        }
        // Only the first simulation-only option is kept, so the later complaint names the first
        // one the user typed.
        if (option->simulationOnly && !simulationOption) {
            simulationOption = option->name;
        }

        if (option->name == "--seed") {
            line.seed = parseSeed(value);
            if (!line.seed) {
                return refuse("the seed must be a whole number from 0 to 4294967295, not '" +
                              std::string(value) + "'");
            }
        } else if (option->name == "--join") {
            if (network) {
                return refuse("option '--join' does not go with '" + std::string(*network) + "'");
            }
            network = "--join";
            const std::optional<Endpoint> endpoint = parseJoinEndpoint(value);
            if (!endpoint) {
                return refuse("--join takes the host's name or address, with its port if it is "
                              "not " +
                              std::to_string(defaultPort) +
                              ": HOST, HOST:PORT or [IPV6]:PORT, not " + quoted(value));
            }
            line.endpoint = *endpoint;
            line.action = CommandLine::Action::join;
        } else if (option->name == "--computer") {
            // Fighter 1 answers the secret throw first, so a person playing fighter 2
            // against a computer fighter 1 would see its throw before choosing.
            if (value != "2" && value != "both") {
                return refuse("the computer plays fighter 2 or both fighters ('--computer 2' or "
                              "'--computer both'), not '" +
                              std::string(value) + "'");
            }
            computer = value;
        } else if (option->name == "--simulate") {
            // Zero passes parseCount but is refused here, so a simulation always plays at least
            // one bout.
            const std::optional<std::uint64_t> bouts = parseCount(value, mostBouts);
            if (!bouts || *bouts == 0) {
                return refuse("the number of bouts must be a whole number from 1 to " +
                              std::to_string(mostBouts) + ", not " + quoted(value));
            }
            simulation.bouts = *bouts;
            simulate = value;
        } else if (option->name == "--jobs") {
            const std::optional<std::uint64_t> jobs = parseCount(value, mostJobs);
            if (!jobs || *jobs == 0) {
                return refuse("the number of jobs must be a whole number from 1 to " +
                              std::to_string(mostJobs) + ", not " + quoted(value));
            }
            // parseCount has already capped the count at 256, so the cast to unsigned keeps every
            // value.
            simulation.jobs = static_cast<unsigned>(*jobs);
        } else if (option->name == "--format") {
            using Format = SimulationOptions::Format;
            if (value == "table") {
                simulation.format = Format::table;
            } else if (value == "csv") {
                simulation.format = Format::csv;
            } else if (value == "json") {
                simulation.format = Format::json;
            } else {
                return refuse("the format must be table, csv or json, not " + quoted(value));
            }
            // The format has a default, so this flag is what shows it was given. Even an explicit
            // "--format table" then conflicts with --show-bout.
            formatGiven = true;
        } else if (option->name == "--sweep") {
            auto sweep = parseSweep(value);
            if (std::string* complaint = std::get_if<std::string>(&sweep)) {
                return refuse(*complaint);
            }
            simulation.sweep = std::get<Sweep>(sweep);
        } else if (option->name == "--show-bout") {
            // Only the upper limit is checked here. Whether the bout exists in this run is known
            // only once --simulate has been read, which may come later on the line.
            simulation.showBout = parseCount(value, mostBouts - 1);
            if (!simulation.showBout) {
                return refuse("the bout to show must be a whole number from 0 to " +
                              std::to_string(mostBouts - 1) + ", not " + quoted(value));
            }
        } else {
            // Every other name in valueOptions has its own branch above, so only --policy1 and
            // --policy2 reach this one.
            const int fighter = option->name == "--policy1" ? 1 : 2;
            policies[fighter - 1] = seatNamed(value);
            if (!policies[fighter - 1]) {
                return refuse("the policy of fighter " + std::to_string(fighter) +
                              " must be smart or random, not '" + std::string(value) + "'");
            }
        }
    }

    // Each player plays their own fighter from their own machine.
    if (network && (simulate || computer || policies[0] || policies[1])) {
        // The option named is the first of this fixed list that was given, not the first on the
        // line.
        const std::string_view other = simulate      ? "--simulate"
                                       : computer    ? "--computer"
                                       : policies[0] ? "--policy1"
                                                     : "--policy2";
        return refuse("option '" + std::string(other) + "' does not go with '" +
                      std::string(*network) + "'");
    }
    // Outside a simulation, stray arguments are checked first, then simulation-only options.
    if (!simulate) {
        if (!stray.empty()) {
            return refuse("unexpected argument '" + std::string(stray.front()) + "'");
        }
        if (simulationOption) {
            return refuse("option '" + std::string(*simulationOption) +
                          "' goes with --simulate N FILE1 FILE2");
        }
    } else {
        if (computer) {
            return refuse("option '--computer' does not go with --simulate: the computer plays "
                          "both fighters of a simulation");
        }
        // The two files may stand anywhere among the arguments. "a.brn --simulate 10 b.brn" gives
        // the same files as "--simulate 10 a.brn b.brn".
        if (stray.size() < 2) {
            return refuse("--simulate needs a number of bouts and two character files: "
                          "--simulate N FILE1 FILE2");
        }
        if (stray.size() > 2) {
            return refuse("unexpected argument '" + std::string(stray[2]) + "'");
        }
        if (simulation.sweep && simulation.showBout) {
            return refuse("options '--sweep' and '--show-bout' do not go together: a bout is "
                          "shown with the values of the files");
        }
        // A shown bout is the game's own text, in no format but the game's.
        if (simulation.showBout && formatGiven) {
            return refuse("options '--show-bout' and '--format' do not go together: a bout is "
                          "shown as the game prints it");
        }
        // Example: with 10 bouts, --show-bout 10 is refused with "they are numbered 0 to 9".
        if (simulation.showBout && *simulation.showBout >= simulation.bouts) {
            return refuse("there is no bout " + std::to_string(*simulation.showBout) + " in " +
                          std::to_string(simulation.bouts) + " bouts: they are numbered 0 to " +
                          std::to_string(simulation.bouts - 1));
        }
        simulation.files = {std::string(stray[0]), std::string(stray[1])};
        line.action = CommandLine::Action::simulate;
        // A simulation always fills both seats, so the block below makes both smart, and a policy
        // for either fighter then passes the keyboard check.
        computer = "both";
    }

    // "--computer 2" fills only seat 1 (fighter 2) and leaves fighter 1 at the keyboard.
    if (computer) {
        line.seats[1] = Seat::smart;
        if (*computer == "both") {
            line.seats[0] = Seat::smart;
        }
    }
    for (int fighter = 1; fighter <= 2; ++fighter) {
        if (!policies[fighter - 1]) {
            continue;
        }
        // Example: "--computer 2 --policy1 random" is refused here, because fighter 1 is still
        // played at the keyboard.
        if (line.seats[fighter - 1] == Seat::keyboard) {
            return refuse("option '--policy" + std::to_string(fighter) +
                          "' needs the computer to play fighter " + std::to_string(fighter) +
                          (fighter == 1 ? " ('--computer both')" : " ('--computer 2' or 'both')"));
        }
        // A given policy replaces the smart default set above.
        line.seats[fighter - 1] = *policies[fighter - 1];
    }
    return line;
}

std::string usageText()
{
    // defaultPort is spliced into the --host description, so the text follows that constant.
    return "Usage: brannoch [--seed N] [--computer 2|both [--policy1 P] [--policy2 P]]\n"
           "       brannoch --host [PORT|ADDRESS:PORT] [--seed N]\n"
           "       brannoch --join HOST[:PORT] [--seed N]\n"
           "       brannoch --simulate N FILE1 FILE2 [--policy1 P] [--policy2 P] [--seed S]\n"
           "                [--jobs J] [--format table|csv|json] [--sweep ATTRIBUTE=LO..HI]\n"
           "                [--show-bout I]\n"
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
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "The computer answers its fighter's questions in the bouts and shows each\n"
           "answer as if typed; you still answer the names, the character files, the\n"
           "attributes, the pauses, the rematch and the saving.\n"
           "\n"
           "Two players on two machines:\n"
           "  --host [PORT]     play player 1 and wait for player 2 on PORT (default\n"
           "                    " +
           std::to_string(defaultPort) +
           "; 0 takes any free port), on every address of\n"
           "                    this machine, or on one: --host 127.0.0.1:PORT; standard\n"
           "                    error shows the command that joins and a join code\n"
           "  --join HOST[:PORT]\n"
           "                    play player 2 in the duel hosted at HOST, which may be\n"
           "                    a name, an IPv4 address or [IPv6]; asks for the join code\n"
           "Everything travels encrypted; only a player with the code can join. Each\n"
           "player's character file stays on their own machine. Both players give the same\n"
           "--seed, or neither; without one, both programs draw the seed together and the\n"
           "guest checks every die at the end. From behind a home router, forward the port\n"
           "to the host's machine, or reach it through an SSH tunnel.\n"
           "\n"
           "Balancing fighters:\n"
           "  --simulate N FILE1 FILE2\n"
           "                    the computer plays N bouts (1 to 9223372036854775807)\n"
           "                    between the fighters of two character files, and prints\n"
           "                    who wins how often with 95 % intervals, how long bouts\n"
           "                    last, how they end and where the wounds land; the files\n"
           "                    are only read, and each fighter is named by its file's\n"
           "                    name without '.brn'\n"
           "  --policy1 P, --policy2 P\n"
           "                    how the computer plays each fighter (smart by default)\n"
           "  --seed S          the run's seed (default: the clock; it is printed)\n"
           "  --jobs J          play on J threads (default: every hardware thread); the\n"
           "                    figures are the same for any J\n"
           "  --format F        table (the default), csv or json\n"
           "  --sweep A=LO..HI  N bouts for each value from LO to HI of fighter 1's A:\n"
           "                    pool, strength, toughness, endurance, health, willpower\n"
           "                    or reflex\n"
           "  --show-bout I     print bout I (0 to N - 1) as the game prints it, after the\n"
           "                    command that replays it (not with --format or --sweep)\n"
           "A run on a terminal shows its progress on standard error; Ctrl-C stops it and\n"
           "prints, marked partial, the figures of the bouts finished from bout 0 up to the\n"
           "first unfinished one, with the command that repeats them (exit status 130).\n"
           "\n"
           "Character files (NAME.brn) are read from and saved to the current directory.\n"
           "See brannoch(6) for the whole game.\n";
}

std::string versionLine()
{
    // Adds the program name and a line end to the bare version that versionNumber returns.
    return "brannoch " + versionNumber() + "\n";
}

std::string versionNumber()
{
    return BRANNOCH_VERSION;
}
