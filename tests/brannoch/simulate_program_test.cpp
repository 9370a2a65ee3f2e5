// The balance simulation through the real program: bad lines and files refused with one
// line and status 2 and nothing touched, the same bytes for any number of jobs, a shown
// bout that is exactly the first bout of the command it prints, and Ctrl-C. Every run
// is capped in output and time (capped_run.h).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "capped_run.h"
#include "working_folder.h"

namespace {

const std::string program = BRANNOCH_PROGRAM;

void writeFile(const std::string& name, const std::string& text)
{
    std::ofstream file(name, std::ios::binary);
    file << text;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Two fighters unlike each other, so a swapped or mixed-up value shows in the figures.
class SimulationFolder : public InWorkingFolder {
  protected:
    void SetUp() override
    {
        InWorkingFolder::SetUp();
        writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
        writeFile("Bob.brn", "10 6 5 5 5 5 6 0 0 ");
    }

    static CappedRun simulate(std::vector<std::string> arguments, RunCaps caps = {})
    {
        arguments.insert(arguments.begin(), program);
        return runCapped(arguments, caps);
    }
};

// Every entry of the folder with its kind, content and time of change.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat status {};
        lstat(entry.path().c_str(), &status);
        std::string state = std::to_string(status.st_mode) + " " +
                            std::to_string(status.st_mtim.tv_sec) + "." +
                            std::to_string(status.st_mtim.tv_nsec);
        if (entry.is_regular_file()) {
            state += " " + readFile(entry.path());
        }
        entries[entry.path().string()] = state;
    }
    return entries;
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    std::string says; // a piece of the line on standard error
};

// Named in test listings by its case, not by its bytes.
void PrintTo(const BadInput& value, std::ostream* out)
{
    *out << value.name;
}

class BadInputTest : public SimulationFolder, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, OneLineStatusTwoNothingOnStandardOutputNothingTouched)
{
    writeFile("Damaged.brn", "12 5 4 6 five 4 5 0 0 ");
    writeFile("Short.brn", "12 5 4 6 5 4 5 0");
    writeFile("Poolless.brn", "0 5 4 6 5 4 5 0 0 ");
    writeFile("Bloodless.brn", "12 5 4 6 0 4 5 0 0 ");
    writeFile("Two Words.brn", "12 5 4 6 5 4 5 0 0 ");
    writeFile("Locked.brn", "12 5 4 6 5 4 5 0 0 ");
    chmod("Locked.brn", 0);
    std::filesystem::create_directory("Folder.brn");
    writeFile(std::string(96, 'A') + ".brn", "12 5 4 6 5 4 5 0 0 ");
    if (std::string(GetParam().name) == "UnreadableFile" && access("Locked.brn", R_OK) == 0) {
        GTEST_SKIP() << "this user can read a file without read permission";
    }
    const auto before = snapshot(".");

    RunCaps caps;
    caps.time = std::chrono::seconds(20);
    const CappedRun run = simulate(GetParam().arguments, caps);

    ASSERT_FALSE(run.capped()) << run.describe();
    EXPECT_EQ(run.status, 2) << run.describe();
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_TRUE(run.err.starts_with("brannoch: ")) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(snapshot("."), before);
}

// The longest name the game keeps whole names a fighter as well as a short one.
class LongestName : public SimulationFolder {};

TEST_F(LongestName, OfNinetyFiveBytesIsPlayed)
{
    const std::string name(95, 'A');
    writeFile(name + ".brn", "12 5 4 6 5 4 5 0 0 ");
    RunCaps caps;
    caps.time = std::chrono::seconds(20);
    const CappedRun run =
        simulate({"--simulate", "5", name + ".brn", "Bob.brn", "--seed", "1"}, caps);
    ASSERT_FALSE(run.capped()) << run.describe();
    EXPECT_EQ(run.status, 0) << run.describe();
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with(name + " against Bob: 5 bouts")) << run.out.substr(0, 200);
}

const std::vector<std::string> files = {"Ann.brn", "Bob.brn"};

std::vector<std::string> simulateWith(std::vector<std::string> arguments)
{
    std::vector<std::string> line = {"--simulate", "10", "Ann.brn", "Bob.brn"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"MissingFile", {"--simulate", "10", "Nobody.brn", "Bob.brn"}, "'Nobody.brn'"},
        BadInput{
            "MissingSecondFile", {"--simulate", "10", "Ann.brn", "Nobody.brn"}, "'Nobody.brn'"},
        BadInput{"DamagedFile", {"--simulate", "10", "Ann.brn", "Damaged.brn"}, "damaged"},
        BadInput{"ShortFile", {"--simulate", "10", "Short.brn", "Bob.brn"}, "damaged"},
        BadInput{"Folder", {"--simulate", "10", "Folder.brn", "Bob.brn"}, "folder"},
        BadInput{"Device", {"--simulate", "10", "Ann.brn", "/dev/null"}, "not a regular file"},
        BadInput{
            "NameWithALineBreak", {"--simulate", "10", "Ann\nBob.brn", "Bob.brn"}, "'Ann?Bob.brn'"},
        BadInput{"UnreadableFile", {"--simulate", "10", "Locked.brn", "Bob.brn"}, "'Locked.brn'"},
        BadInput{
            "PoolBelowOne", {"--simulate", "10", "Poolless.brn", "Bob.brn"}, "combat pool of 0"},
        BadInput{"HealthBelowOne", {"--simulate", "10", "Ann.brn", "Bloodless.brn"}, "health of 0"},
        BadInput{"NameOfTwoWords", {"--simulate", "10", "Two Words.brn", "Bob.brn"}, "one word"},
        // The game keeps 95 bytes of a name: a longer one would name another fighter.
        BadInput{"NameLongerThanTheGameKeeps",
                 {"--simulate", "10", std::string(96, 'A') + ".brn", "Bob.brn"},
                 "at most 95 bytes"},
        BadInput{"NoBouts", {"--simulate", "0", "Ann.brn", "Bob.brn"}, "not '0'"},
        BadInput{"NegativeBouts", {"--simulate", "-1", "Ann.brn", "Bob.brn"}, "not '-1'"},
        BadInput{"BoutsWithExponent", {"--simulate", "1e3", "Ann.brn", "Bob.brn"}, "not '1e3'"},
        BadInput{"BoutsPast64Bits",
                 {"--simulate", "99999999999999999999", "Ann.brn", "Bob.brn"},
                 "not '99999999999999999999'"},
        BadInput{"BoutsPastTheMost",
                 {"--simulate", "9223372036854775808", "Ann.brn", "Bob.brn"},
                 "not '9223372036854775808'"},
        BadInput{"OneFile", {"--simulate", "10", "Ann.brn"}, "two character files"},
        BadInput{"ThreeFiles", {"--simulate", "10", "Ann.brn", "Bob.brn", "Ann.brn"}, "unexpected"},
        BadInput{"UnknownSweepAttribute", simulateWith({"--sweep", "speed=1..3"}), "'speed'"},
        BadInput{"SweepBackwards", simulateWith({"--sweep", "reflex=10..2"}), "backwards"},
        BadInput{"SweepWithoutRange", simulateWith({"--sweep", "reflex"}), "ATTRIBUTE=LO..HI"},
        BadInput{"SweepOfPoolFromZero", simulateWith({"--sweep", "pool=0..3"}), "start at 1"},
        BadInput{"NoJobs", simulateWith({"--jobs", "0"}), "jobs"},
        BadInput{"UnknownFormat", simulateWith({"--format", "xml"}), "'xml'"},
        BadInput{"UnknownPolicy", simulateWith({"--policy2", "clever"}), "'clever'"},
        BadInput{"BoutBeyondTheRun", simulateWith({"--show-bout", "10"}), "no bout 10"},
        BadInput{"ShownBoutOfASweep", simulateWith({"--show-bout", "1", "--sweep", "reflex=2..3"}),
                 "--show-bout"},
        BadInput{"ComputerSeat", simulateWith({"--computer", "2"}), "--computer"},
        BadInput{"JobsWithoutSimulation", {"--jobs", "2"}, "--simulate"}),
    [](const auto& info) { return std::string(info.param.name); });

struct JobsCase {
    const char* name;
    std::vector<std::string> arguments;
};

// Named in test listings by its case, not by its bytes.
void PrintTo(const JobsCase& value, std::ostream* out)
{
    *out << value.name;
}

class SameBytesTest : public SimulationFolder, public ::testing::WithParamInterface<JobsCase> {};

TEST_P(SameBytesTest, ForAnyNumberOfJobs)
{
    std::vector<std::string> line = GetParam().arguments;
    line.push_back("--jobs");
    std::string first;
    for (const char* jobs : {"1", "2", "7"}) {
        line.push_back(jobs);
        const CappedRun run = simulate(line);
        line.pop_back();
        ASSERT_FALSE(run.capped()) << run.describe();
        ASSERT_EQ(run.status, 0) << run.describe();
        EXPECT_EQ(run.err, "");
        if (first.empty()) {
            first = run.out;
            ASSERT_NE(first.find("Ann"), std::string::npos) << first;
        } else {
            EXPECT_EQ(run.out, first) << "with --jobs " << jobs;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SameBytesTest,
    ::testing::Values(
        JobsCase{"SmartTable", {"--simulate", "600", "Ann.brn", "Bob.brn", "--seed", "11"}},
        JobsCase{"RandomCsv",
                 {"--simulate", "3000", "Ann.brn", "Bob.brn", "--seed", "12", "--policy1", "random",
                  "--policy2", "random", "--format", "csv"}},
        JobsCase{"MixedJson",
                 {"--simulate", "1000", "Bob.brn", "Ann.brn", "--seed", "13", "--policy1", "random",
                  "--format", "json"}},
        JobsCase{"RandomSweep",
                 {"--simulate", "500", "Ann.brn", "Bob.brn", "--seed", "14", "--policy1", "random",
                  "--policy2", "random", "--sweep", "strength=3..6"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShownBout {
    const char* name;
    std::string seed;
    std::string bout;
    std::vector<std::string> policies;
    // The character set of both runs (the one-half sign of a pommel row is written in it).
    const char* locale = "C";
    // A piece of text the bout is chosen to hold.
    const char* holds = "";
};

// Named in test listings by its case, not by its bytes.
void PrintTo(const ShownBout& value, std::ostream* out)
{
    *out << value.name;
}

class ShowBoutTest : public SimulationFolder, public ::testing::WithParamInterface<ShownBout> {};

// The first bout in the game's text: from after the second fighter's record lines to
// the line of stars that closes the bout.
std::string firstBoutOf(const std::string& dialogue)
{
    const std::size_t loaded = dialogue.find("Bob.brn loaded successfully");
    const std::string records = "        0 death(s)";
    const std::size_t start = dialogue.find(records, loaded);
    const std::string close = "\n**********\n\n";
    const std::size_t end = dialogue.find(close, start);
    if (loaded == std::string::npos || start == std::string::npos || end == std::string::npos) {
        return "(no bout found in the dialogue)\n" + dialogue.substr(0, 3000);
    }
    return dialogue.substr(start + records.size(), end + close.size() - start - records.size());
}

TEST_P(ShowBoutTest, IsTheFirstBoutOfTheCommandItPrints)
{
    std::vector<std::string> line = {"--simulate", "1000000000000", "Ann.brn",     "Bob.brn",
                                     "--seed",     GetParam().seed, "--show-bout", GetParam().bout};
    line.insert(line.end(), GetParam().policies.begin(), GetParam().policies.end());
    const char* const previousLocale = std::getenv("LC_ALL");
    const std::string previous = previousLocale != nullptr ? previousLocale : "";
    setenv("LC_ALL", GetParam().locale, 1);
    const CappedRun shown = simulate(line);
    ASSERT_FALSE(shown.capped()) << shown.describe();
    ASSERT_EQ(shown.status, 0) << shown.describe();
    EXPECT_EQ(shown.err, "");
    const std::size_t firstLineEnd = shown.out.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    const std::string command = shown.out.substr(0, firstLineEnd);

    // The command as printed, run with the two files loaded; the rematch and the save
    // are declined.
    std::istringstream words(command);
    std::vector<std::string> replay;
    for (std::string word; words >> word;) {
        replay.push_back(word);
    }
    ASSERT_GE(replay.size(), 5u) << command;
    ASSERT_EQ(replay[0], "brannoch") << command;
    replay[0] = program;
    writeFile("answers", "Ann\nBob\ny\nn\nn\n");
    RunCaps caps;
    caps.inputFile = "answers";
    const CappedRun game = runCapped(replay, caps);
    if (previousLocale != nullptr) {
        setenv("LC_ALL", previous.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    ASSERT_FALSE(game.capped()) << game.describe();
    ASSERT_EQ(game.status, 0) << game.describe();

    EXPECT_EQ(shown.out.substr(firstLineEnd + 1), firstBoutOf(game.out)) << command;
    EXPECT_NE(shown.out.find(GetParam().holds), std::string::npos);
    EXPECT_EQ(readFile("Ann.brn"), "12 5 4 6 5 4 5 3 1 ");
}

INSTANTIATE_TEST_SUITE_P(
    Bouts, ShowBoutTest,
    ::testing::Values(ShownBout{"SmartFirstBout", "1", "0", {}},
                      ShownBout{"SmartAgainstRandom", "42", "17", {"--policy2", "random"}},
                      ShownBout{"RandomAgainstSmart", "7", "3", {"--policy1", "random"}},
                      ShownBout{"RandomFarOn",
                                "4294967295",
                                "123456789011",
                                {"--policy1", "random", "--policy2", "random"}},
                      // Six passes, the later ones without stance questions.
                      ShownBout{"RandomSixPasses",
                                "2024",
                                "99",
                                {"--policy1", "random", "--policy2", "random"},
                                "C",
                                "continue\n\n\n***\nhave both players"},
                      ShownBout{"PommelHalvesThePoolInUtf8",
                                "2024",
                                "673",
                                {"--policy1", "random", "--policy2", "random"},
                                "C.UTF-8",
                                "Lost \xC2\xBD of current pool"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulationFolder, ShownCommandNamesOnlyThePoliciesThatAreNotTheDefault)
{
    const CappedRun smart = simulate({"--simulate", "5", "Ann.brn", "Bob.brn", "--show-bout", "2"});
    EXPECT_TRUE(smart.out.starts_with("brannoch --seed ")) << smart.describe();
    EXPECT_EQ(smart.out.substr(0, smart.out.find('\n')).find("--policy"), std::string::npos);
    const CappedRun random = simulate(
        {"--simulate", "5", "Ann.brn", "Bob.brn", "--show-bout", "2", "--policy1", "random"});
    const std::string command = random.out.substr(0, random.out.find('\n'));
    EXPECT_TRUE(command.ends_with(" --computer both --policy1 random")) << command;
}

TEST_F(SimulationFolder, CtrlCPrintsTheFiguresOfTheFinishedBoutsMarkedPartial)
{
    bool sent = false;
    RunCaps caps;
    caps.time = std::chrono::seconds(30);
    // Past a second, so that a progress line would be due if standard error were a
    // terminal; it is a pipe here, and must stay empty.
    caps.whileRunning = [&](pid_t pid, std::chrono::milliseconds elapsed) {
        if (!sent && elapsed > std::chrono::milliseconds(1200)) {
            kill(pid, SIGINT);
            sent = true;
        }
    };
    const CappedRun run = simulate({"--simulate", "9223372036854775807", "Ann.brn", "Bob.brn",
                                    "--seed", "5", "--policy1", "random", "--jobs", "2"},
                                   caps);
    ASSERT_TRUE(sent);
    ASSERT_FALSE(run.capped()) << run.describe();
    EXPECT_EQ(run.status, 130) << run.describe();
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("PARTIAL: stopped after "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" of 9223372036854775807 bouts"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Ann wins "), std::string::npos) << run.out;
}

// What the terminal has received so far.
void drain(int master, std::string& screen)
{
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) {
        screen.append(buffer, static_cast<std::size_t>(got));
    }
}

TEST_F(SimulationFolder, ProgressLineOnATerminalOnlyPastASecondAndWipedBeforeTheFigures)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        GTEST_SKIP() << "no pseudo-terminal can be opened here";
    }
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string screen;
    RunCaps caps;
    caps.errorFd = terminal;
    caps.time = std::chrono::seconds(30);

    // Fifty bouts of the random policy take milliseconds, even under the sanitizers.
    const CappedRun quick = simulate(
        {"--simulate", "50", "Ann.brn", "Bob.brn", "--policy1", "random", "--policy2", "random"},
        caps);
    ASSERT_EQ(quick.status, 0) << quick.describe();
    drain(master, screen);
    EXPECT_EQ(screen, "") << "a run of less than a second shows no progress";
    screen.clear();

    bool sent = false;
    caps.whileRunning = [&](pid_t pid, std::chrono::milliseconds) {
        drain(master, screen);
        if (!sent && screen.find(" left") != std::string::npos) {
            kill(pid, SIGINT);
            sent = true;
        }
    };
    const CappedRun run = simulate({"--simulate", "9223372036854775807", "Ann.brn", "Bob.brn",
                                    "--policy1", "random", "--policy2", "random"},
                                   caps);
    close(terminal);
    drain(master, screen);
    close(master);
    ASSERT_TRUE(sent) << "no progress line came: " << screen;
    ASSERT_FALSE(run.capped()) << run.describe();
    EXPECT_EQ(run.status, 130) << run.describe();
    EXPECT_TRUE(screen.starts_with("\r")) << screen;
    EXPECT_NE(screen.find(" of 9,223,372,036,854,775,807 bouts, "), std::string::npos) << screen;
    EXPECT_NE(screen.find(" a second, about "), std::string::npos) << screen;
    EXPECT_TRUE(screen.ends_with("\r\033[K")) << screen;
    EXPECT_NE(run.out.find("PARTIAL"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
}

} // namespace
