// Character files: nine numbers that must load back as they were saved, damaged
// files that are told apart from good ones, and saves that never lose a record.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/duel_state.h"
#include "duel/character_file.h"
#include "working_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the bytes compared are exactly the bytes on disk, with no line-end
// translation.
std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of this statement, so the whole text is on disk before
// the next line loads or reads it.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Gives a fighter whose file name is the name with ".brn" added, as "Ann" gives "Ann.brn"; every
// other field keeps its default.
Fighter named(const std::string& name)
{
    Fighter fighter;
    fighter.name = name;
    fighter.fileName = name + ".brn";
    return fighter;
}

// Only the character file itself may be left in the folder.
std::size_t filesIn(const fs::path& folder)
{
    // Counts every entry of the folder, folders included, without looking inside them; a leftover
    // temporary file from a save would raise the count from 1 to 2.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

using CharacterFile = InWorkingFolder;

// The nine stored numbers are pool, strength, toughness, endurance, health, willpower, reflex,
// kills and deaths, in that order; pain is left out, so it loads back as 0 although 8 was saved.
TEST_F(CharacterFile, SaveWritesNineNumbersEachFollowedByABlank)
{
    Fighter ann = named("Ann");
    ann.combatPool = 12;
    ann.strength = 5;
    ann.toughness = 4;
    ann.endurance = 6;
    ann.health = 5;
    ann.willpower = 4;
    ann.reflex = 5;
    ann.kills = 3;
    ann.deaths = -1;
    ann.pain = 8; // not stored
    ASSERT_TRUE(saveCharacter(ann).saved);
    EXPECT_EQ(contents("Ann.brn"), "12 5 4 6 5 4 5 3 -1 ");
    EXPECT_EQ(filesIn("."), 1u);

    Fighter loaded = named("Ann");
    EXPECT_EQ(loadCharacter(loaded), LoadResult::loaded);
    EXPECT_EQ(loaded.combatPool, 12);
    EXPECT_EQ(loaded.toughness, 4);
    EXPECT_EQ(loaded.deaths, -1);
    EXPECT_EQ(loaded.pain, 0);
}

// The expected pool and deaths after a load; the test sets both to 99 beforehand, so a damaged
// load is seen to reset them to 0.
struct LoadCase {
    std::string name;
    std::string text;
    LoadResult result;
    int combatPool;
    int deaths;
};

class LoadingFiles : public InWorkingFolder, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingFiles, TellsGoodFilesFromDamagedOnes)
{
    const LoadCase& c = GetParam();
    writeFile("Ann.brn", c.text);
    Fighter ann = named("Ann");
    ann.combatPool = 99;
    ann.deaths = 99;
    EXPECT_EQ(loadCharacter(ann), c.result);
    EXPECT_EQ(ann.combatPool, c.combatPool);
    EXPECT_EQ(ann.deaths, c.deaths);
}

// "3-1" reads as 3 and then -1. 2147483648 is one above the largest int, so it is damaged. The
// smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
// int. After the ninth number the rest is never read, so "1xyz" loads as 1.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadingFiles,
    ::testing::Values(
        LoadCase{"Plain", "12 5 4 6 5 4 5 3 1 ", LoadResult::loaded, 12, 1},
        LoadCase{"AnyWhiteSpace", "\n 7\t5\n4 6 5 4 5 +3 -2", LoadResult::loaded, 7, -2},
        LoadCase{"RestIgnored", "7 5 4 6 5 4 5 3 1xyz 5 5", LoadResult::loaded, 7, 1},
        // a sign right after a number starts the next one
        LoadCase{"SignEndsANumber", "7 5 4 6 5 4 5 3-1", LoadResult::loaded, 7, -1},
        LoadCase{"LoneSignAfterANumber", "7- 5 4 6 5 4 5 3 1 2", LoadResult::damaged, 0, 0},
        LoadCase{"Empty", "", LoadResult::damaged, 0, 0},
        LoadCase{"Short", "7 5 4", LoadResult::damaged, 0, 0},
        LoadCase{"Word", "7 5 four 6 5 4 5 3 1", LoadResult::damaged, 0, 0},
        LoadCase{"LoneSign", "7 5 4 6 - 4 5 3 1", LoadResult::damaged, 0, 0},
        LoadCase{"TooLarge", "7 5 4 6 5 4 5 3 2147483648", LoadResult::damaged, 0, 0},
        LoadCase{"Smallest", "7 5 4 6 5 4 5 3 -2147483648", LoadResult::loaded, 7,
                 -2147483647 - 1}),
    [](const auto& info) { return info.param.name; });

// A missing file changes nothing, unlike a damaged one, which zeroes the fighter.
TEST_F(CharacterFile, MissingFileLeavesTheFighterAlone)
{
    Fighter ann = named("Ann");
    ann.reflex = 4;
    EXPECT_EQ(loadCharacter(ann), LoadResult::missing);
    EXPECT_EQ(ann.reflex, 4);
}

// Opening a FIFO for reading blocks until some writer opens it, so a loader that opened the pipe
// would hang this test; both entries must load as damaged and reset the pool.
TEST_F(CharacterFile, SomethingOtherThanAFileIsDamagedAndNeverWaitedOn)
{
    fs::create_directory("Dir.brn");
    ASSERT_EQ(mkfifo("Pipe.brn", 0600), 0);
    for (const char* name : {"Dir", "Pipe"}) {
        Fighter fighter = named(name);
        fighter.combatPool = 9;
        EXPECT_EQ(loadCharacter(fighter), LoadResult::damaged) << name;
        EXPECT_EQ(fighter.combatPool, 0);
    }
}

// Names holding "/", "\", a control byte or DEL are refused by all three calls. The untouched
// sub/x.brn shows that nothing was read or written through the slash, and the count of 1 is the
// sub folder alone. UTF-8 letters and "%" stay allowed.
TEST_F(CharacterFile, NamesThatLeaveTheFolderOpenAndWriteNothing)
{
    fs::create_directory("sub");
    writeFile("sub/x.brn", "7 5 4 6 5 4 5 3 1 ");
    for (const std::string& name : {std::string("sub/x"), std::string("..\\x"),
                                    std::string("a\x01"
                                                "b"),
                                    std::string("a\x7F")}) {
        EXPECT_FALSE(canNameFile(name));
        Fighter fighter = named(name);
        EXPECT_EQ(loadCharacter(fighter), LoadResult::missing);
        const SaveResult result = saveCharacter(fighter);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.reason, "a file name cannot hold \"/\", \"\\\" or control characters");
    }
    EXPECT_EQ(contents("sub/x.brn"), "7 5 4 6 5 4 5 3 1 ");
    EXPECT_EQ(filesIn("."), 1u);
    EXPECT_TRUE(canNameFile("Ann-\xC3\xA9.%s"));
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

// Names the case in failure messages, so its raw bytes, which may be control characters, never
// reach the terminal.
void PrintTo(const EscapeCase& value, std::ostream* out)
{
    *out << value.name;
}

class ShownOnStandardError : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ShownOnStandardError, HoldsNoControlByteAndTellsEveryByte)
{
    EXPECT_EQ(escapeControlBytes(GetParam().text), GetParam().shown);
}

// Valid UTF-8 passes unchanged unless it encodes a C1 control. Cut, overlong, surrogate and
// out-of-range sequences and lone continuation bytes are escaped byte by byte as lowercase "\xNN".
// A backslash is doubled.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownOnStandardError,
    ::testing::Values(EscapeCase{"PlainText", "Ann-%s.brn", "Ann-%s.brn"},
                      EscapeCase{"EscapeSequence", "A\x1b[2Jnn.brn", "A\\x1b[2Jnn.brn"},
                      EscapeCase{"BellAndDelete", "\x07x\x7f", "\\x07x\\x7f"},
                      EscapeCase{"NulAndLineEnds", std::string("a\0b\r\n", 5), "a\\x00b\\x0d\\x0a"},
                      // Without it "\x1b" typed as four characters would read as the byte.
                      EscapeCase{"Backslash", "..\\x1b", "..\\\\x1b"},
                      EscapeCase{"Utf8Text", "Ann-\xC3\xA9-\xE2\x82\xAC-\xF0\x9F\x97\xA1",
                                 "Ann-\xC3\xA9-\xE2\x82\xAC-\xF0\x9F\x97\xA1"},
                      EscapeCase{"NoBreakSpaceAfterTheControls", "\xC2\xA0", "\xC2\xA0"},
                      // U+009B, a terminal's one-byte control sequence introducer.
                      EscapeCase{"C1ControlAsUtf8",
                                 "\xC2\x9B"
                                 "31m",
                                 "\\xc2\\x9b31m"},
                      EscapeCase{"C1ControlAsByte",
                                 "\x9B"
                                 "31m",
                                 "\\x9b31m"},
                      EscapeCase{"CutCharacterAtTheEnd", "Ann\xE2\x82", "Ann\\xe2\\x82"},
                      EscapeCase{"Overlong", "\xC0\xAF", "\\xc0\\xaf"},
                      EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
                      EscapeCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      EscapeCase{"LoneContinuationByte", "\x80", "\\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// The old file is longer than the new text, so any leftover tail would show; mode 0640 is owner
// read and write plus group read.
TEST_F(CharacterFile, SaveReplacesAnOldFileAndKeepsItsPermissions)
{
    writeFile("Ann.brn", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 ");
    chmod("Ann.brn", 0640);
    Fighter ann = named("Ann");
    ann.combatPool = 4;
    ASSERT_TRUE(saveCharacter(ann).saved);
    EXPECT_EQ(contents("Ann.brn"), "4 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(fs::status("Ann.brn").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// "123456789 ..." is longer than the 4-byte limit, so the write fails with EFBIG, whose message is
// "File too large". SIGXFSZ is ignored first, because its default action ends the process. The
// limit is restored straight after the save so that later writes work.
TEST_F(CharacterFile, FailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    Fighter ann = named("Ann");
    ann.combatPool = 123456789;

    // Files may grow to a few bytes only, so the write fails half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const SaveResult result = saveCharacter(ann);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, "File too large");
    EXPECT_EQ(contents("Ann.brn"), "12 5 4 6 5 4 5 3 1 ");
    EXPECT_EQ(filesIn("."), 1u);
}

// A file size limit sends SIGXFSZ, which ends a program that does not ignore it: the
// save must fail like any other instead, and leave the signal as it found it.
TEST_F(CharacterFile, SaveBeyondTheFileSizeLimitFailsWithoutEndingTheProgram)
{
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    // Installing the default handler returns the previous one, which proves the signal starts at
    // its default.
    ASSERT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    // With a limit of 0, even the first byte written fails.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    const SaveResult result = saveCharacter(named("Ann"));
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, "File too large");
    // The disposition must be the default again, so the save itself must have restored whatever it
    // changed.
    EXPECT_EQ(std::signal(SIGXFSZ, SIG_DFL), SIG_DFL);
    EXPECT_EQ(contents("Ann.brn"), "12 5 4 6 5 4 5 3 1 ");
    EXPECT_EQ(filesIn("."), 1u);
}

// The file inside the folder makes it non-empty, so a save that tried to remove or rename over the
// folder could not succeed quietly; the reason is the EISDIR message, and the count of 1 shows no
// temporary file was left.
TEST_F(CharacterFile, SaveOverAFolderFailsAndLeavesIt)
{
    fs::create_directory("Ann.brn");
    writeFile("Ann.brn/keep", "x");
    const SaveResult result = saveCharacter(named("Ann"));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, "Is a directory");
    EXPECT_TRUE(fs::is_directory("Ann.brn"));
    EXPECT_EQ(filesIn("."), 1u);
}

} // namespace
