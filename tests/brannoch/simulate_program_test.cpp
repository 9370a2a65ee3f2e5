// The balance simulation through the real program: bad lines and files refused with one
// line and status 2 and nothing touched, the same bytes for any number of jobs, a shown
// bout that is exactly the first bout of the command it prints, and Ctrl-C. Every run
// is capped in output and time (capped_run.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "capped_run.h"
#include "csv_reader.h"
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

// The commands a partial report prints to repeat its figures, without "brannoch".
std::vector<std::string> repeatCommandsIn(const std::string& report)
{
    std::vector<std::string> commands;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("    brannoch --simulate ")) {
            commands.push_back(line.substr(std::string("    brannoch ").size()));
        }
    }
    return commands;
}

// A command's words, split at blanks (the test's file names have none).
std::vector<std::string> wordsOf(const std::string& command)
{
    std::istringstream words(command);
    std::vector<std::string> split;
    for (std::string word; words >> word;) {
        split.push_back(word);
    }
    return split;
}

// A table report from its first empty line on: the figures, without the lines that
// tell what was asked for.
std::string figuresOf(const std::string& report)
{
    const std::size_t at = report.find("\n\n");
    return at == std::string::npos ? "" : report.substr(at);
}

// The rows of a sweep's table: the lines under the one that heads them.
std::vector<std::string> sweepRowsOf(const std::string& report)
{
    std::vector<std::string> rows;
    std::istringstream lines(report);
    bool under = false;
    for (std::string line; std::getline(lines, line);) {
        if (under) {
            // The value column is as wide as the widest value of the table.
            rows.push_back(line.substr(line.find_first_not_of(' ')));
        }
        under = under || line.find(" passes ") != std::string::npos;
    }
    return rows;
}

class BadInputTest : public SimulationFolder, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, OneLineStatusTwoNothingOnStandardOutputNothingTouched)
{
    writeFile("Damaged.brn", "12 5 4 6 five 4 5 0 0 ");
    writeFile("Short.brn", "12 5 4 6 5 4 5 0");
    writeFile("Poolless.brn", "0 5 4 6 5 4 5 0 0 ");
    writeFile("Bloodless.brn", "12 5 4 6 0 4 5 0 0 ");
    writeFile("Two Words.brn", "12 5 4 6 5 4 5 0 0 ");
    writeFile("Negative.brn", "12 5 4 6 -3 4 5 0 0 ");
    std::filesystem::create_directory("Folder.brn");
    writeFile(std::string(96, 'A') + ".brn", "12 5 4 6 5 4 5 0 0 ");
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
        BadInput{
            "PoolBelowOne", {"--simulate", "10", "Poolless.brn", "Bob.brn"}, "combat pool of 0"},
        BadInput{"HealthBelowOne", {"--simulate", "10", "Ann.brn", "Bloodless.brn"}, "health of 0"},
        // A sweep lets fighter 1's file hold below 1 only the very value it sweeps; the
        // other value, and fighter 2's, are still refused.
        BadInput{"PoolBelowOneWhileReflexIsSwept",
                 {"--simulate", "10", "Poolless.brn", "Bob.brn", "--sweep", "reflex=2..3"},
                 "combat pool of 0"},
        BadInput{"PoolBelowOneWhileHealthIsSwept",
                 {"--simulate", "10", "Poolless.brn", "Bob.brn", "--sweep", "health=1..2"},
                 "combat pool of 0"},
        BadInput{"HealthBelowOneWhilePoolIsSwept",
                 {"--simulate", "10", "Bloodless.brn", "Bob.brn", "--sweep", "pool=1..2"},
                 "health of 0"},
        BadInput{"PoolBelowOneOfFighterTwoWhilePoolIsSwept",
                 {"--simulate", "10", "Ann.brn", "Poolless.brn", "--sweep", "pool=1..2"},
                 "combat pool of 0"},
        BadInput{"HealthBelowOneOfFighterTwoWhileHealthIsSwept",
                 {"--simulate", "10", "Ann.brn", "Negative.brn", "--sweep", "health=1..2"},
                 "health of -3"},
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
        BadInput{"ShownBoutInAFormat", simulateWith({"--show-bout", "1", "--format", "json"}),
                 "'--show-bout' and '--format'"},
        BadInput{"ComputerSeat", simulateWith({"--computer", "2"}), "--computer"},
        BadInput{"JobsWithoutSimulation", {"--jobs", "2"}, "--simulate"}),
    [](const auto& info) { return std::string(info.param.name); });

// The value a sweep varies may be below 1 in fighter 1's file: the sweep gives it.
TEST_F(SimulationFolder, ASweptValueBelowOneInFighterOnesFileIsPlayed)
{
    writeFile("Poolless.brn", "0 5 4 6 5 4 5 0 0 ");
    writeFile("Bloodless.brn", "12 5 4 6 -2 4 5 0 0 ");
    for (const auto& [file, sweep] :
         {std::pair{"Poolless.brn", "pool=1..2"}, std::pair{"Bloodless.brn", "health=1..2"}}) {
        const CappedRun run = simulate({"--simulate", "20", file, "Bob.brn", "--seed", "3",
                                        "--sweep", sweep, "--format", "csv"});
        ASSERT_FALSE(run.capped()) << run.describe();
        EXPECT_EQ(run.status, 0) << run.describe();
        EXPECT_EQ(run.err, "");
        const CsvTable csv = readCsv(run.out);
        ASSERT_EQ(csv.fault, "") << run.out;
        ASSERT_EQ(csv.rows.size(), 2u) << run.out;
        EXPECT_EQ(csv.rows[0].at("value"), "1");
        EXPECT_EQ(csv.rows[1].at("bouts"), "20");
    }
}

// The unprivileged user a test becomes where it runs as root, which may read any file:
// the setpriv command that switches to it, or why it cannot be had here.
struct OtherUser {
    std::vector<std::string> command;
    std::string unavailable;
};

OtherUser nobodyHere(const std::filesystem::path& folder)
{
    if (geteuid() != 0) {
        return {};
    }
    std::string setpriv;
    for (const char* path : {"/usr/bin/setpriv", "/bin/setpriv"}) {
        if (access(path, X_OK) == 0) {
            setpriv = path;
            break;
        }
    }
    if (setpriv.empty()) {
        return {{}, "setpriv is missing, so root cannot become another user"};
    }
    // Root's folder, opened to the other user, who must reach the files in it.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
    OtherUser nobody{{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}, ""};
    std::vector<std::string> probe = nobody.command;
    probe.insert(probe.end(), {program, "--simulate", "1", "Ann.brn", "Bob.brn"});
    const CappedRun run = runCapped(probe);
    if (run.status != 0) {
        return {{},
                "user 65534 cannot be switched to, or cannot run the program and read "
                "a readable file here: " +
                    run.describe()};
    }
    return nobody;
}

// A file that is there but cannot be read is refused with the system's reason, not as
// missing. As root, the program runs as user 65534 (nobody), for whom the file is shut.
TEST_F(SimulationFolder, UnreadableFileIsRefusedWithTheSystemsReason)
{
    writeFile("Locked.brn", "12 5 4 6 5 4 5 0 0 ");
    chmod("Locked.brn", 0);
    const OtherUser user = nobodyHere(folder_);
    if (!user.unavailable.empty()) {
        GTEST_SKIP() << user.unavailable;
    }
    if (user.command.empty() && access("Locked.brn", R_OK) == 0) {
        GTEST_SKIP() << "this user can read a file without read permission";
    }
    const auto before = snapshot(".");
    for (const auto& files :
         {std::pair{"Locked.brn", "Bob.brn"}, std::pair{"Ann.brn", "Locked.brn"}}) {
        std::vector<std::string> line = user.command;
        line.insert(line.end(), {program, "--simulate", "10", files.first, files.second});
        const CappedRun run = runCapped(line);
        ASSERT_FALSE(run.capped()) << run.describe();
        EXPECT_EQ(run.status, 2) << run.describe();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "brannoch: cannot read the character file 'Locked.brn': " +
                               std::string(std::strerror(EACCES)) + "\n");
    }
    EXPECT_EQ(snapshot("."), before);
}

// A fighter's file as a player may have it: its path, the name the game gives the
// fighter in it, and that name as CSV and JSON write it, in valid UTF-8.
struct NamedFile {
    const char* name;
    std::string path;
    std::string fighter;
    std::string written;
};

void PrintTo(const NamedFile& value, std::ostream* out)
{
    *out << value.name;
}

class NamesThroughEveryFormat : public SimulationFolder,
                                public ::testing::WithParamInterface<NamedFile> {};

// The bytes that hex digits stand for.
std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Whether text is valid UTF-8, as the JSON library's strict writer judges it.
bool isValidUtf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// The exact bytes of a text member of the JSON report: from key_bytes where the text
// had to be mended, else the text itself.
std::string exactBytes(const nlohmann::json& object, const std::string& key)
{
    return object.contains(key + "_bytes") ? fromHex(object[key + "_bytes"].get<std::string>())
                                           : object[key].get<std::string>();
}

TEST_P(NamesThroughEveryFormat, ParseStrictlyWithEveryValueWhereItBelongs)
{
    const std::filesystem::path path = GetParam().path;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    writeFile(GetParam().path, "12 5 4 6 5 4 5 3 1 ");
    const std::vector<std::string> line = {"--simulate", "20",     GetParam().path,
                                           "Bob.brn",    "--seed", "6"};

    std::vector<std::string> json = line;
    json.insert(json.end(), {"--format", "json"});
    const CappedRun jsonRun = simulate(json);
    ASSERT_EQ(jsonRun.status, 0) << jsonRun.describe();
    nlohmann::json document;
    ASSERT_NO_THROW(document = nlohmann::json::parse(jsonRun.out)) << jsonRun.out;
    const nlohmann::json& fighter = document["fighters"][0];
    EXPECT_EQ(fighter["name"], GetParam().written);
    EXPECT_EQ(exactBytes(fighter, "name"), GetParam().fighter);
    EXPECT_EQ(fighter.contains("name_bytes"), GetParam().written != GetParam().fighter);
    EXPECT_EQ(exactBytes(fighter, "file"), GetParam().path);
    EXPECT_EQ(fighter["pool"], 12);
    EXPECT_EQ(fighter["reflex"], 5);
    EXPECT_EQ(document["fighters"][1]["name"], "Bob");
    EXPECT_FALSE(document["fighters"][1].contains("name_bytes"));
    EXPECT_EQ(document["seed"], 6);
    EXPECT_EQ(document["bouts"], 20);
    const nlohmann::json& outcomes = document["outcomes"];
    EXPECT_EQ(outcomes["fighter1"].get<int>() + outcomes["fighter2"].get<int>() +
                  outcomes["both"].get<int>() + outcomes["neither"].get<int>(),
              20);

    std::vector<std::string> csv = line;
    csv.insert(csv.end(), {"--format", "csv"});
    const CappedRun csvRun = simulate(csv);
    ASSERT_EQ(csvRun.status, 0) << csvRun.describe();
    EXPECT_TRUE(isValidUtf8(csvRun.out)) << csvRun.out;
    const CsvTable table = readCsv(csvRun.out);
    ASSERT_EQ(table.fault, "") << csvRun.out;
    ASSERT_EQ(table.rows.size(), 1u);
    const auto& cell = table.rows[0];
    EXPECT_EQ(cell.at("fighter1_name"), GetParam().written);
    EXPECT_EQ(cell.at("fighter2_name"), "Bob");
    EXPECT_EQ(cell.at("seed"), "6");
    EXPECT_EQ(cell.at("bouts"), "20");
    EXPECT_EQ(cell.at("policy1"), "smart");
    EXPECT_EQ(cell.at("fighter1_pool"), "12");
    EXPECT_EQ(cell.at("fighter1_wins"), std::to_string(outcomes["fighter1"].get<int>()));
    EXPECT_EQ(cell.at("fighter2_wins"), std::to_string(outcomes["fighter2"].get<int>()));

    // The table prints the name as the game prints it, and no control character of a
    // file name reaches the terminal.
    const CappedRun tableRun = simulate(line);
    ASSERT_EQ(tableRun.status, 0) << tableRun.describe();
    EXPECT_TRUE(tableRun.out.starts_with(GetParam().fighter + " against Bob: 20 bouts"))
        << tableRun.out.substr(0, 200);
    EXPECT_EQ(
        std::count_if(tableRun.out.begin(), tableRun.out.end(),
                      [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; }),
        0);
}

const std::string replacementCharacter = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Names, NamesThroughEveryFormat,
    ::testing::Values(
        NamedFile{"PlainAscii", "Ann.brn", "Ann", "Ann"},
        NamedFile{"Utf8", "Zo\xC3\xAB.brn", "Zo\xC3\xAB", "Zo\xC3\xAB"},
        NamedFile{"Latin1", "Zo\xEB.brn", "Zo\xEB", "Zo" + replacementCharacter},
        NamedFile{"Latin1Folder", "caf\xE9/Zo\xEB.brn", "Zo\xEB", "Zo" + replacementCharacter},
        NamedFile{"CutUtf8", "Zo\xC3.brn", "Zo\xC3", "Zo" + replacementCharacter},
        NamedFile{"Quote", "Say\"Hi.brn", "Say\"Hi", "Say\"Hi"},
        NamedFile{"Comma", "Smith,John.brn", "Smith,John", "Smith,John"},
        NamedFile{"QuoteAndComma", "\"A\",B.brn", "\"A\",B", "\"A\",B"},
        // A name holds no backslash or control character; the folders of its path may.
        NamedFile{"BackslashInFolder", "back\\slash/Ann.brn", "Ann", "Ann"},
        NamedFile{"ControlBytesInFolder", "tab\there\x01\x1B[31m\nline/Ann.brn", "Ann", "Ann"},
        NamedFile{"EverythingInFolder", "\"a\\b,c\x7F\xFF/Zo\xEB,\".brn", "Zo\xEB,\"",
                  "Zo" + replacementCharacter + ",\""}),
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
std::string firstBoutOf(const std::string& dialogue, const std::string& second = "Bob")
{
    const std::size_t loaded = dialogue.find(second + ".brn loaded successfully");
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

// The least a file may hold and still be played as loaded, a health or a pool of
// exactly 1: the game asks for no attribute at the keyboard, the simulation takes the
// file, and a bout it shows is the game's own first bout of those files.
struct LowestCase {
    const char* name;
    std::string first;  // One.brn
    std::string second; // Two.brn
};

void PrintTo(const LowestCase& value, std::ostream* out)
{
    *out << value.name;
}

class LowestPlayable : public SimulationFolder, public ::testing::WithParamInterface<LowestCase> {};

TEST_P(LowestPlayable, IsPlayedAsLoadedByTheGameAndTheSimulationAlike)
{
    writeFile("One.brn", GetParam().first);
    writeFile("Two.brn", GetParam().second);
    const CappedRun figures = simulate({"--simulate", "50", "One.brn", "Two.brn", "--seed", "4"});
    ASSERT_FALSE(figures.capped()) << figures.describe();
    EXPECT_EQ(figures.status, 0) << figures.describe();
    EXPECT_EQ(figures.err, "");

    for (const char* bout : {"0", "5"}) {
        const CappedRun shown = simulate(
            {"--simulate", "10", "One.brn", "Two.brn", "--seed", "4", "--show-bout", bout});
        ASSERT_FALSE(shown.capped()) << shown.describe();
        ASSERT_EQ(shown.status, 0) << shown.describe();
        const std::size_t firstLineEnd = shown.out.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos);
        std::vector<std::string> replay = wordsOf(shown.out.substr(0, firstLineEnd));
        ASSERT_GE(replay.size(), 5u);
        replay[0] = program;
        writeFile("answers", "One\nTwo\ny\nn\nn\n");
        RunCaps caps;
        caps.inputFile = "answers";
        const CappedRun game = runCapped(replay, caps);
        ASSERT_FALSE(game.capped()) << game.describe();
        ASSERT_EQ(game.status, 0) << game.describe();
        EXPECT_EQ(game.out.find("enter the size"), std::string::npos) << game.out.substr(0, 2000);
        EXPECT_EQ(shown.out.substr(firstLineEnd + 1), firstBoutOf(game.out, "Two"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LowestPlayable,
                         ::testing::Values(LowestCase{"HealthOfOneForFighterTwo",
                                                      "12 5 4 6 5 4 5 0 0 ", "10 6 5 5 1 5 6 0 0 "},
                                           LowestCase{"HealthOfOneForFighterOne",
                                                      "12 5 4 6 1 4 5 0 0 ", "10 6 5 5 5 5 6 0 0 "},
                                           LowestCase{"PoolOfOneForBoth", "1 5 4 6 5 4 5 0 0 ",
                                                      "1 6 5 5 5 5 6 0 0 "}),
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
    // The seed alone would play the whole run again, not these figures.
    EXPECT_EQ(run.out.find("repeats the run"), std::string::npos) << run.out;

    // The command it prints repeats its figures exactly.
    const std::vector<std::string> commands = repeatCommandsIn(run.out);
    ASSERT_EQ(commands.size(), 1u) << run.out;
    const CappedRun again = simulate(wordsOf(commands[0]), caps);
    ASSERT_EQ(again.status, 0) << again.describe();
    EXPECT_EQ(figuresOf(run.out), figuresOf(again.out));
    EXPECT_NE(figuresOf(run.out).find("Ann wins"), std::string::npos) << run.out;
}

// A sweep stopped part way through: the values played to the end and the first bouts
// of the value it stopped at, each repeated exactly by the commands it prints.
TEST_F(SimulationFolder, CtrlCInASweepPrintsTheCommandsThatRepeatItsRows)
{
    bool sent = false;
    RunCaps caps;
    caps.time = std::chrono::seconds(30);
    caps.whileRunning = [&](pid_t pid, std::chrono::milliseconds elapsed) {
        if (!sent && elapsed > std::chrono::milliseconds(1200)) {
            kill(pid, SIGINT);
            sent = true;
        }
    };
    // So many values of a few bouts each that the run stops well inside them.
    const CappedRun run =
        simulate({"--simulate", "30", "Ann.brn", "Bob.brn", "--seed", "9", "--policy1", "random",
                  "--policy2", "random", "--sweep", "reflex=2..2000000000", "--jobs", "2"},
                 caps);
    ASSERT_TRUE(sent);
    ASSERT_FALSE(run.capped()) << run.describe();
    ASSERT_EQ(run.status, 130) << run.describe();
    const std::vector<std::string> commands = repeatCommandsIn(run.out);
    ASSERT_FALSE(commands.empty()) << run.out.substr(0, 2000);
    std::vector<std::string> repeated;
    for (const std::string& command : commands) {
        const CappedRun again = simulate(wordsOf(command), caps);
        ASSERT_EQ(again.status, 0) << again.describe();
        const std::vector<std::string> rows = sweepRowsOf(again.out);
        repeated.insert(repeated.end(), rows.begin(), rows.end());
    }
    EXPECT_EQ(sweepRowsOf(run.out), repeated);
    EXPECT_GT(repeated.size(), 1u) << run.out.substr(0, 2000);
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
