// The command line: seeds in every form a player may type, help and version, and the
// refusals that keep a mistyped line from starting a duel.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/command_line.h"

namespace {

using Action = CommandLine::Action;

// Wraps parseCommandLine so each case can hand over a braced list by value. The lists hold only
// the words after the program name: an empty list is a bare launch, and a lone '--help' as the
// first element already gives the help action.
CommandLine parse(std::vector<std::string_view> arguments)
{
    return parseCommandLine(arguments);
}

// One accepted seed form. name becomes the test's suffix through the instantiation's name
// generator, so within the suite it must be unique and made only of letters, digits and
// underscores.
struct SeedCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Held as uint32_t, so 4294967295 in the Largest case is 2^32 − 1, the top of the range; one
    // more is refused by SeedTooLarge.
    std::uint32_t seed;
};

class AcceptedSeed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(AcceptedSeed, PlaysWithThatSeed)
{
    const CommandLine line = parse(GetParam().arguments);
    EXPECT_EQ(line.action, Action::play);
    // ASSERT rather than EXPECT ends the test before the dereference below, which on an empty
    // optional would be undefined behaviour.
    ASSERT_TRUE(line.seed.has_value());
    EXPECT_EQ(*line.seed, GetParam().seed);
}

// The cases fix which forms are accepted: the value as the next word or after '=', both ends of
// the 32-bit range, and leading zeros even when the word is ten characters long. When --seed
// repeats, the later value replaces the earlier, so '--seed 1 --seed=2' keeps 2.
INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedSeed,
    ::testing::Values(SeedCase{"Separate", {"--seed", "42"}, 42},
                      SeedCase{"WithEquals", {"--seed=42"}, 42},
                      SeedCase{"Zero", {"--seed", "0"}, 0},
                      SeedCase{"Largest", {"--seed", "4294967295"}, 4294967295u},
                      SeedCase{"LeadingZeros", {"--seed", "0000000007"}, 7},
                      SeedCase{"LastOneCounts", {"--seed", "1", "--seed=2"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// fighter1 is compared with seats[0] and fighter2 with seats[1].
struct SeatsCase {
    const char* name;
    std::vector<std::string_view> arguments;
    Seat fighter1;
    Seat fighter2;
};

// Without this overload, gtest prints an unprintable parameter as raw bytes; with it, a failure
// names just the case.
void PrintTo(const SeatsCase& value, std::ostream* out)
{
    *out << value.name;
}

class ComputerSeats : public ::testing::TestWithParam<SeatsCase> {};

TEST_P(ComputerSeats, PutTheChosenPolicyAtEachComputerSeat)
{
    const CommandLine line = parse(GetParam().arguments);
    // The streamed complaint shows the parser's own refusal text if the line was refused. The
    // ASSERT also stops the seat checks, which would mean nothing on a refused line.
    ASSERT_EQ(line.action, Action::play) << line.complaint;
    EXPECT_EQ(line.seats[0], GetParam().fighter1);
    EXPECT_EQ(line.seats[1], GetParam().fighter2);
}

// The cases require that with no options both seats stay at the keyboard. '--computer 2' gives the
// smart policy to seat 2 only, and '--computer both' gives it to both seats. '--policyN' picks
// random or smart for that seat and may come before --computer (FighterTwoRandom), and a repeated
// '--policy1' keeps its last word.
INSTANTIATE_TEST_SUITE_P(
    Forms, ComputerSeats,
    ::testing::Values(
        SeatsCase{"NoneByDefault", {}, Seat::keyboard, Seat::keyboard},
        SeatsCase{"FighterTwoSmart", {"--computer", "2"}, Seat::keyboard, Seat::smart},
        SeatsCase{"BothSmart", {"--computer=both"}, Seat::smart, Seat::smart},
        SeatsCase{"FighterTwoRandom",
                  {"--policy2", "random", "--computer", "2"},
                  Seat::keyboard,
                  Seat::random},
        SeatsCase{"EachItsOwn",
                  {"--computer", "both", "--policy1=random", "--policy2", "smart", "--seed", "4"},
                  Seat::random,
                  Seat::smart},
        SeatsCase{"LastPolicyCounts",
                  {"--computer", "both", "--policy1", "random", "--policy1", "smart"},
                  Seat::smart,
                  Seat::smart}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, NoArgumentsPlaysFromTheClock)
{
    // An empty list still plays, and the seed optional stays empty, so 'no seed typed' is told
    // apart from an explicit seed of 0 (the Zero case).
    const CommandLine line = parse({});
    EXPECT_EQ(line.action, Action::play);
    EXPECT_FALSE(line.seed.has_value());
}

struct RefusalCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Compared with exact equality, so any change to the wording, the quoting or the hint suffix
    // must be made here as well.
    std::string complaint;
};

void PrintTo(const RefusalCase& value, std::ostream* out)
{
    *out << value.name;
}

class RefusedLine : public ::testing::TestWithParam<RefusalCase> {};

// Only action and complaint are checked. The complaint names the first fault met, so with two
// faults on one line the earlier one wins.
TEST_P(RefusedLine, SaysWhatIsWrongOnOneLine)
{
    const CommandLine line = parse(GetParam().arguments);
    EXPECT_EQ(line.action, Action::refuse);
    EXPECT_EQ(line.complaint, GetParam().complaint);
}

// Appended to every refusal; the leading space lets it follow the message directly.
const std::string hint = " (try 'brannoch --help')";
// Ends just before the quoted word, so each case appends what was typed in single quotes, e.g.
// "''" for '--seed=' with nothing after the equals sign.
const std::string badSeed = "brannoch: the seed must be a whole number from 0 to 4294967295, not ";

// Order matters: an unknown option before --help is refused (FaultBeforeHelp), while --help first
// answers help. Of the short options only -h is known, so '-s' and '-hv' are unknown, and a lone
// '-' counts as a stray argument. Seeds with a sign, a blank, letters, or a value past 4294967295
// are refused, with the word quoted as typed; the twenty-digit case is beyond even 64-bit range
// and still needs the same message. 2147483648 in SweepPastInt is one past the int maximum.
// '--policy2' alone is refused in plain play, though EveryOptionAndFilesLast accepts it with
// --simulate.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedLine,
    ::testing::Values(
        RefusalCase{"UnknownOption", {"--speed", "3"}, "brannoch: unknown option '--speed'" + hint},
        RefusalCase{"ShortOption", {"-s"}, "brannoch: unknown option '-s'" + hint},
        RefusalCase{"ShortHelpWithMore", {"-hv"}, "brannoch: unknown option '-hv'" + hint},
        RefusalCase{"StrayArgument", {"Ann"}, "brannoch: unexpected argument 'Ann'" + hint},
        RefusalCase{"LoneDash", {"-"}, "brannoch: unexpected argument '-'" + hint},
        RefusalCase{"MissingSeed",
                    {"--seed"},
                    "brannoch: option '--seed' needs a number from 0 to 4294967295" + hint},
        RefusalCase{"EmptySeed", {"--seed="}, badSeed + "''" + hint},
        RefusalCase{"NegativeSeed", {"--seed", "-1"}, badSeed + "'-1'" + hint},
        RefusalCase{"SignedSeed", {"--seed", "+1"}, badSeed + "'+1'" + hint},
        RefusalCase{"SeedTooLarge", {"--seed", "4294967296"}, badSeed + "'4294967296'" + hint},
        RefusalCase{"SeedFarTooLarge",
                    {"--seed", "99999999999999999999"},
                    badSeed + "'99999999999999999999'" + hint},
        RefusalCase{"SeedWithWord", {"--seed", "12ab"}, badSeed + "'12ab'" + hint},
        RefusalCase{"SeedWithBlank", {"--seed", " 12"}, badSeed + "' 12'" + hint},
        RefusalCase{
            "FaultBeforeHelp", {"--bogus", "--help"}, "brannoch: unknown option '--bogus'" + hint},
        RefusalCase{
            "StrayAfterSeed", {"--seed", "5", "6"}, "brannoch: unexpected argument '6'" + hint},
        RefusalCase{
            "MissingSeat", {"--computer"}, "brannoch: option '--computer' needs 2 or both" + hint},
        RefusalCase{"FighterOneAlone",
                    {"--computer", "1"},
                    "brannoch: the computer plays fighter 2 or both fighters ('--computer 2' or "
                    "'--computer both'), not '1'" +
                        hint},
        RefusalCase{"UnknownPolicy",
                    {"--computer", "both", "--policy1", "clever"},
                    "brannoch: the policy of fighter 1 must be smart or random, not 'clever'" +
                        hint},
        RefusalCase{"MissingPolicy",
                    {"--computer", "2", "--policy2"},
                    "brannoch: option '--policy2' needs smart or random" + hint},
        RefusalCase{"PolicyForThePerson",
                    {"--computer", "2", "--policy1", "random"},
                    "brannoch: option '--policy1' needs the computer to play fighter 1 "
                    "('--computer both')" +
                        hint},
        RefusalCase{"PolicyWithoutComputer",
                    {"--policy2", "smart"},
                    "brannoch: option '--policy2' needs the computer to play fighter 2 "
                    "('--computer 2' or 'both')" +
                        hint},
        RefusalCase{
            "GluedValue", {"--computerboth"}, "brannoch: unknown option '--computerboth'" + hint},
        RefusalCase{"FilesWithoutSimulate",
                    {"a.brn", "b.brn"},
                    "brannoch: unexpected argument 'a.brn'" + hint},
        RefusalCase{"FormatWithoutSimulate",
                    {"--format", "csv"},
                    "brannoch: option '--format' goes with --simulate N FILE1 FILE2" + hint},
        RefusalCase{"SweepPastInt",
                    {"--simulate", "5", "a", "b", "--sweep", "reflex=2..2147483648"},
                    "brannoch: a sweep reads ATTRIBUTE=LO..HI with whole numbers LO and HI, "
                    "not 'reflex=2..2147483648'" +
                        hint},
        // A shown bout is the game's text: a format would be ignored, so it is refused.
        RefusalCase{"ShownBoutInJson",
                    {"--simulate", "5", "a", "b", "--show-bout", "1", "--format", "json"},
                    "brannoch: options '--show-bout' and '--format' do not go together: a bout "
                    "is shown as the game prints it" +
                        hint},
        RefusalCase{"ShownBoutEvenAsATable",
                    {"--format=table", "--simulate", "5", "a", "b", "--show-bout", "1"},
                    "brannoch: options '--show-bout' and '--format' do not go together: a bout "
                    "is shown as the game prints it" +
                        hint},
        RefusalCase{"HealthSweepFromZero",
                    {"--simulate", "5", "a", "b", "--sweep", "health=0..2"},
                    "brannoch: a sweep of health must start at 1 or more: below that the game "
                    "asks for it at the keyboard" +
                        hint},
        RefusalCase{"PolicyWithoutComputerOrSimulation",
                    {"--policy1", "random"},
                    "brannoch: option '--policy1' needs the computer to play fighter 1 "
                    "('--computer both')" +
                        hint}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // The action the line must be answered with instead of starting a duel.
    Action action;
};

class AnsweredAtOnce : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnsweredAtOnce, WithoutPlaying)
{
    // Only the action is compared; these cases check no other field.
    EXPECT_EQ(parse(GetParam().arguments).action, GetParam().action);
}

// -h and --help answer help even after a valid seed, so earlier options do not suppress them.
// --help wins over an unknown option only when it comes first (HelpBeforeFault).
INSTANTIATE_TEST_SUITE_P(
    Options, AnsweredAtOnce,
    ::testing::Values(AnswerCase{"Help", {"--help"}, Action::help},
                      AnswerCase{"ShortHelp", {"-h"}, Action::help},
                      AnswerCase{"ShortHelpAfterSeed", {"--seed", "3", "-h"}, Action::help},
                      AnswerCase{"Version", {"--version"}, Action::version},
                      AnswerCase{"HelpAfterSeed", {"--seed", "3", "--help"}, Action::help},
                      AnswerCase{"HelpBeforeFault", {"--help", "--bogus"}, Action::help}),
    [](const auto& info) { return std::string(info.param.name); });

struct SimulationCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Held as 64 bits; MostBoutsAndJobs uses 9223372036854775807, the largest signed 64-bit value.
    std::uint64_t bouts;
    // The two words after the bout count, kept in the order typed and compared as text, paths
    // included.
    std::array<std::string, 2> files;
    std::array<Seat, 2> seats;
    // Empty when --jobs is not typed.
    std::optional<unsigned> jobs;
    SimulationOptions::Format format;
    // Empty unless --show-bout is typed; LastBoutShown requires 9 to be accepted when 10 bouts are
    // run.
    std::optional<std::uint64_t> showBout;
};

void PrintTo(const SimulationCase& value, std::ostream* out)
{
    *out << value.name;
}

class AcceptedSimulation : public ::testing::TestWithParam<SimulationCase> {};

// Every field is compared, so a value that lands in the wrong field fails, such as a file name
// read as the count.
TEST_P(AcceptedSimulation, TakesEveryValueWhereItBelongs)
{
    const CommandLine line = parse(GetParam().arguments);
    ASSERT_EQ(line.action, Action::simulate) << line.complaint;
    const SimulationOptions& simulation = line.simulation;
    EXPECT_EQ(simulation.bouts, GetParam().bouts);
    EXPECT_EQ(simulation.files, GetParam().files);
    // Seats live on CommandLine rather than in SimulationOptions. In a simulation both seats
    // default to smart without any --computer, unlike plain play, where they stay at the keyboard.
    EXPECT_EQ(line.seats, GetParam().seats);
    EXPECT_EQ(simulation.jobs, GetParam().jobs);
    EXPECT_EQ(simulation.format, GetParam().format);
    EXPECT_EQ(simulation.showBout, GetParam().showBout);
}

using Format = SimulationOptions::Format;

// Options may come before '--simulate N FILE1 FILE2' or after it, and '--simulate=8' works like
// the separate form. The format defaults to table when not typed. '--show-bout' is accepted as
// long as no --format is typed; ShownBoutEvenAsATable shows that even an explicit table is refused
// with it.
INSTANTIATE_TEST_SUITE_P(
    Lines, AcceptedSimulation,
    ::testing::Values(SimulationCase{"Plain",
                                     {"--simulate", "100", "a.brn", "b.brn"},
                                     100,
                                     {"a.brn", "b.brn"},
                                     {Seat::smart, Seat::smart},
                                     std::nullopt,
                                     Format::table,
                                     std::nullopt},
                      SimulationCase{"EveryOptionAndFilesLast",
                                     {"--seed=5", "--jobs", "3", "--format=json", "--policy2",
                                      "random", "--simulate=8", "x/a.brn", "b.brn"},
                                     8,
                                     {"x/a.brn", "b.brn"},
                                     {Seat::smart, Seat::random},
                                     3u,
                                     Format::json,
                                     std::nullopt},
                      SimulationCase{"ShownBoutWithEveryOptionItTakes",
                                     {"--seed=5", "--jobs", "3", "--policy2", "random",
                                      "--show-bout", "7", "--simulate=8", "x/a.brn", "b.brn"},
                                     8,
                                     {"x/a.brn", "b.brn"},
                                     {Seat::smart, Seat::random},
                                     3u,
                                     Format::table,
                                     7u},
                      SimulationCase{"MostBoutsAndJobs",
                                     {"--simulate", "9223372036854775807", "a", "b", "--jobs",
                                      "256", "--policy1", "random", "--format", "csv"},
                                     9223372036854775807u,
                                     {"a", "b"},
                                     {Seat::random, Seat::smart},
                                     256u,
                                     Format::csv,
                                     std::nullopt},
                      SimulationCase{"LastBoutShown",
                                     {"--simulate", "10", "a.brn", "b.brn", "--show-bout", "9"},
                                     10,
                                     {"a.brn", "b.brn"},
                                     {Seat::smart, Seat::smart},
                                     std::nullopt,
                                     Format::table,
                                     9u}),
    [](const auto& info) { return std::string(info.param.name); });

struct SweepCase {
    const char* value;
    std::string_view attribute;
    // low and high are int, so the sweep bounds must fit in 32-bit signed range (see
    // SweepPastInt).
    int low;
    int high;
};

void PrintTo(const SweepCase& value, std::ostream* out)
{
    *out << value.value;
}

class AcceptedSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AcceptedSweep, VariesThatValueOverItsRange)
{
    // A minimal accepted simulation with the sweep word last, so a refusal could come only from
    // the sweep value.
    const std::vector<std::string_view> arguments = {"--simulate", "5",       "a",
                                                     "b",          "--sweep", GetParam().value};
    const CommandLine line = parse(arguments);
    ASSERT_EQ(line.action, Action::simulate) << line.complaint;
    ASSERT_TRUE(line.simulation.sweep.has_value());
    // The name is compared, so the parser must resolve the typed text to a named attribute.
    EXPECT_EQ(line.simulation.sweep->attribute.name, GetParam().attribute);
    EXPECT_EQ(line.simulation.sweep->low, GetParam().low);
    EXPECT_EQ(line.simulation.sweep->high, GetParam().high);
}

// low may equal high (pool=1..1), and negative bounds parse, including a '-' right after '..'. The
// full int range is accepted for strength. For health the lowest accepted start is 1, per
// HealthSweepFromZero. With no name generator here, gtest numbers these instances, and PrintTo
// shows the value as typed.
INSTANTIATE_TEST_SUITE_P(Ranges, AcceptedSweep,
                         ::testing::Values(SweepCase{"reflex=2..10", "reflex", 2, 10},
                                           SweepCase{"pool=1..1", "pool", 1, 1},
                                           SweepCase{"health=1..3", "health", 1, 3},
                                           SweepCase{"toughness=-3..-1", "toughness", -3, -1},
                                           SweepCase{"strength=-2147483648..2147483647", "strength",
                                                     INT32_MIN, INT32_MAX}));

TEST(CommandLine, VersionIsOneLineNamingTheProgram)
{
    const std::string line = versionLine();
    EXPECT_TRUE(line.starts_with("brannoch ")) << line;
    // find returns the first newline, so equality with size() − 1 means there is exactly one and
    // it is the last character. With no newline, find returns npos, which never equals size() − 1,
    // so the check fails.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    // "brannoch \n" is 10 characters, so the line needs at least 11, leaving at least one
    // character of version text after the space.
    EXPECT_GT(line.size(), std::string("brannoch \n").size());
}

// --host and --join: where the duel on two machines meets, with a seed or without.
struct NetworkCase {
    const char* name;
    std::vector<std::string_view> arguments;
    Action action;
    // Expected as text without brackets: "[::1]:0" must give "::1". An empty string is expected
    // when --host is given no address.
    const char* host;
    // Held as 16 bits, so 65536 cannot be kept and is refused (PortPastTheLast). Port 0 is
    // accepted for --host but refused for --join.
    std::uint16_t port;
    std::optional<std::uint32_t> seed;
};

void PrintTo(const NetworkCase& value, std::ostream* out)
{
    *out << value.name;
}

class NetworkLine : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkLine, MeetsWhereItSays)
{
    const CommandLine line = parse(GetParam().arguments);
    ASSERT_EQ(line.action, GetParam().action) << line.complaint;
    EXPECT_EQ(line.endpoint.host, GetParam().host);
    EXPECT_EQ(line.endpoint.port, GetParam().port);
    EXPECT_EQ(line.seed, GetParam().seed);
    // Networked play never seats the computer: both seats must stay at the keyboard.
    EXPECT_EQ(line.seats[0], Seat::keyboard);
    EXPECT_EQ(line.seats[1], Seat::keyboard);
}

// '--host' takes an optional port or address:port, and a following word that begins with '--' is
// not taken as its value (HostThenSeed). '--join' needs a host, and its port falls back to
// defaultPort when none is given. --seed may come before or after either option.
INSTANTIATE_TEST_SUITE_P(
    Forms, NetworkLine,
    ::testing::Values(
        NetworkCase{"HostOnTheDefaultPort", {"--host"}, Action::host, "", defaultPort, {}},
        NetworkCase{"HostThenSeed", {"--host", "--seed", "7"}, Action::host, "", defaultPort, 7},
        NetworkCase{"HostOnAPort", {"--host", "5000"}, Action::host, "", 5000, {}},
        NetworkCase{"HostOnAnyFreePort", {"--host=0"}, Action::host, "", 0, {}},
        NetworkCase{"HostOnLoopback", {"--host", "127.0.0.1:5000"}, Action::host, "127.0.0.1",
                    5000, {}},
        NetworkCase{"HostOnIpv6Loopback", {"--seed", "3", "--host", "[::1]:0"}, Action::host,
                    "::1", 0, 3},
        NetworkCase{"JoinAName", {"--join", "duelhost"}, Action::join, "duelhost", defaultPort,
                    {}},
        NetworkCase{"JoinWithPortAndSeed", {"--join=127.0.0.1:6000", "--seed", "9"}, Action::join,
                    "127.0.0.1", 6000, 9},
        NetworkCase{"JoinIpv6", {"--join", "[::1]:6000"}, Action::join, "::1", 6000, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second instantiation of the RefusedLine fixture; its own prefix keeps its names apart from the
// Faults suite. --host and --join exclude each other and themselves, and --computer, --policy and
// --simulate each exclude both. --host refuses a machine name with a port and accepts only
// addresses, while the --join message names 47630 as the port it uses when none is given.
INSTANTIATE_TEST_SUITE_P(
    NetworkFaults, RefusedLine,
    ::testing::Values(
        RefusalCase{"HostAndJoin",
                    {"--host", "--join", "duelhost"},
                    "brannoch: option '--join' does not go with '--host'" + hint},
        RefusalCase{"JoinTwice",
                    {"--join", "a", "--join", "b"},
                    "brannoch: option '--join' does not go with '--join'" + hint},
        RefusalCase{"MissingHost",
                    {"--join"},
                    "brannoch: option '--join' needs the host's address, HOST or HOST:PORT" +
                        hint},
        RefusalCase{"HostOnAName",
                    {"--host", "duelhost:5000"},
                    "brannoch: --host takes a port (0 for any free one) or an address of this "
                    "machine with its port, such as 127.0.0.1:47630 or [::1]:47630, not "
                    "'duelhost:5000'" +
                        hint},
        RefusalCase{"PortPastTheLast",
                    {"--host", "65536"},
                    "brannoch: --host takes a port (0 for any free one) or an address of this "
                    "machine with its port, such as 127.0.0.1:47630 or [::1]:47630, not "
                    "'65536'" +
                        hint},
        RefusalCase{"JoinPortZero",
                    {"--join", "duelhost:0"},
                    "brannoch: --join takes the host's name or address, with its port if it is "
                    "not 47630: HOST, HOST:PORT or [IPV6]:PORT, not 'duelhost:0'" +
                        hint},
        RefusalCase{"ComputerOverTheNetwork",
                    {"--host", "--computer", "2"},
                    "brannoch: option '--computer' does not go with '--host'" + hint},
        RefusalCase{"PolicyOverTheNetwork",
                    {"--join", "duelhost", "--policy2", "random"},
                    "brannoch: option '--policy2' does not go with '--join'" + hint},
        RefusalCase{"SimulateOverTheNetwork",
                    {"--simulate", "10", "a.brn", "b.brn", "--host"},
                    "brannoch: option '--simulate' does not go with '--host'" + hint},
        RefusalCase{"StrayAfterJoin",
                    {"--join", "duelhost", "extra"},
                    "brannoch: unexpected argument 'extra'" + hint}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
