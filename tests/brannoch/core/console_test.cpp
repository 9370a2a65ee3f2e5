// The console's reads behave like the formatted reads the players know: numbers
// stop at the first character that is not part of them, bad answers are dropped
// with their line, and the end of the input ends the program instead of a loop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/console.h"
#include "scripted_duel.h"

namespace {

struct NumberCase {
    std::string input;
    bool read;
    int field;        // the field afterwards; it starts at 77
    std::string rest; // what stays in the input
};

class NumberRead : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRead, StoresNumbersAndDropsTheRestOfABadLine)
{
    const NumberCase& c = GetParam();
    std::istringstream in(c.input);
    std::ostringstream out;
    Console console(in, out);
    int field = 77;
    EXPECT_EQ(console.readNumber(field), c.read);
    EXPECT_EQ(field, c.field);
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NumberRead,
    ::testing::Values(NumberCase{"12\nnext", true, 12, "\nnext"},
                      NumberCase{"  \n\t-7 8\n", true, -7, " 8\n"},
                      NumberCase{"+3\n", true, 3, "\n"}, NumberCase{"12abc\n", true, 12, "abc\n"},
                      NumberCase{"abc 5\nnext", false, 77, "next"},
                      NumberCase{"-\n4\n", false, 77, "4\n"},
                      NumberCase{"- 4\n5\n", false, 77, "5\n"},
                      NumberCase{"2147483647\n", true, 2147483647, "\n"},
                      NumberCase{"-2147483648\n", true, -2147483647 - 1, "\n"},
                      NumberCase{"2147483648 1\n2\n", false, 77, "2\n"},
                      NumberCase{"99999999999999999999999999\n3\n", false, 77, "3\n"},
                      NumberCase{"x", false, 77, ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ConsoleRead, EndOfInputEndsEveryKindOfRead)
{
    for (const char* input : {"", "  \n\n\t"}) {
        std::istringstream in(input);
        std::ostringstream out;
        Console console(in, out);
        int field = 0;
        EXPECT_THROW(console.readNumber(field), InputEnded);
        EXPECT_THROW(console.readYesNo(), InputEnded);
        EXPECT_THROW(console.readName(), InputEnded);
    }
}

TEST(ConsoleRead, CharacterAtEndOfInputLeavesTheAnswerAndGoesOn)
{
    std::istringstream in("\n");
    std::ostringstream out;
    Console console(in, out);
    char answer = 'q';
    console.readCharacter(answer);
    EXPECT_EQ(answer, '\n');
    answer = 'q';
    console.readCharacter(answer);
    EXPECT_EQ(answer, 'q');
}

TEST(ConsoleRead, YesNoSkipsEverythingButTheFourLettersAndKeepsTheRestOfTheLine)
{
    std::istringstream in("\nok\n7\nYes please\n");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.readYesNo(), 'Y');
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, "es please\n");
}

TEST(ConsoleRead, NamesAreSingleWords)
{
    std::istringstream in("  Ann Bob\n");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.readName(), "Ann");
    EXPECT_EQ(console.readName(), "Bob");
}

TEST(ConsoleRead, LongNamesAreCutTo95BytesWithoutSplittingACharacter)
{
    const std::string plain(120, 'a');
    // 94 plain bytes and then a two-byte character that would straddle the cut.
    const std::string straddling = std::string(94, 'b') + "\xC3\xA9" + "cdef";
    // 93 plain bytes and a two-byte character that fits exactly.
    const std::string fitting = std::string(93, 'c') + "\xC3\xA9" + "zz";
    std::istringstream in(plain + " " + straddling + " " + fitting + " next");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.readName(), std::string(95, 'a'));
    EXPECT_EQ(console.readName(), std::string(94, 'b'));
    EXPECT_EQ(console.readName(), std::string(93, 'c') + "\xC3\xA9");
    EXPECT_EQ(console.readName(), "next");
}

TEST(ConsolePrint, FillsPlaceholdersInOrderAndPrintsNamesAsText)
{
    ScriptedDuel scripted;
    scripted.console.print("\n%s has %d net successes over %s", "%s%n%d", 3, "Bob");
    EXPECT_EQ(scripted.output(), "\n%s%n%d has 3 net successes over Bob");
}

TEST(ConsolePrint, OneHalfFollowsTheCharacterSet)
{
    EXPECT_EQ(ScriptedDuel("", 1, false).console.oneHalf(), "\xBD");
    EXPECT_EQ(ScriptedDuel("", 1, true).console.oneHalf(), "\xC2\xBD");
}

} // namespace
