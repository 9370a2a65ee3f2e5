// The console's reads behave like the formatted reads the players know: numbers
// stop at the first character that is not part of them, bad answers are dropped
// with their line, and the end of the input ends the program instead of a loop.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "scripted_duel.h"

namespace {

// One row of the number table: the input text, whether readNumber reports success, the field's
// value afterwards and the input the console left unread.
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
    // No case reads 77, so a field still holding 77 after a refused answer shows that the read
    // left the field untouched.
    int field = 77;
    EXPECT_EQ(console.readNumber(field), c.read);
    EXPECT_EQ(field, c.field);
    // Collects everything the console left unread, so each case checks exactly where the read
    // stopped.
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.rest);
}

// "12abc\n" stores 12 and leaves "abc\n" because a number stops at its first non-digit. "abc
// 5\nnext" is refused and its whole line goes, the 5 included, leaving "next". A lone or detached
// minus sign is refused the same way. 2147483648 is one past the int maximum, so it is refused
// with its line. "x" with no line end is dropped up to the end and reported as false; it does not
// count as the input ending.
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
    // Both an empty input and one holding only blanks and line ends count as ended, because the
    // reads skip whitespace before they meet the end. Each of the three reads throws in turn, so
    // the end stays final instead of being used up once.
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
    // readCharacter takes whitespace as an answer, so the lone line end is read. The second call
    // meets the end, leaves answer at 'q' and does not throw.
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
    // Characters that are not accepted letters are skipped across lines, so "ok" and "7" are
    // passed over. Only the 'Y' is consumed, leaving "es please\n" for whatever reads next.
    std::istringstream in("\nok\n7\nYes please\n");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.readYesNo(), 'Y');
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, "es please\n");
}

TEST(ConsoleRead, NamesAreSingleWords)
{
    // Leading blanks are skipped and a name ends at whitespace, so one line gives two names.
    std::istringstream in("  Ann Bob\n");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.readName(), "Ann");
    EXPECT_EQ(console.readName(), "Bob");
}

TEST(ConsoleRead, LongNamesAreCutTo95BytesWithoutSplittingACharacter)
{
    // 120 bytes are cut to 95, and the remaining 25 are dropped rather than read as the next name.
    const std::string plain(120, 'a');
    // 94 plain bytes and then a two-byte character that would straddle the cut.
    const std::string straddling = std::string(94, 'b') + "\xC3\xA9" + "cdef";
    // 93 plain bytes and a two-byte character that fits exactly.
    const std::string fitting = std::string(93, 'c') + "\xC3\xA9" + "zz";
    // The words are separated by spaces, so each readName takes one. Getting "next" last proves
    // that the cut-off tails (the surplus a's, "cdef" and "zz") were discarded.
    std::istringstream in(plain + " " + straddling + " " + fitting + " next");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_EQ(console.readName(), std::string(95, 'a'));
    // 94 bytes plus the two-byte character would make 96, over 95, so the whole character goes and
    // the name stops at 94 bytes.
    EXPECT_EQ(console.readName(), std::string(94, 'b'));
    // 93 plus 2 is exactly 95, so the character is kept whole.
    EXPECT_EQ(console.readName(), std::string(93, 'c') + "\xC3\xA9");
    EXPECT_EQ(console.readName(), "next");
}

TEST(ConsolePrint, FillsPlaceholdersInOrderAndPrintsNamesAsText)
{
    ScriptedDuel scripted;
    // The name argument is itself "%s%n%d". It is copied as text and never scanned for
    // placeholders, and the following %d and %s still take 3 and "Bob" in order.
    scripted.console.print("\n%s has %d net successes over %s", "%s%n%d", 3, "Bob");
    EXPECT_EQ(scripted.output(), "\n%s%n%d has 3 net successes over Bob");
}

// A print case: the name Ann always fills the first argument, followed by up to two numbers.
struct PrintCase {
    const char* name;
    std::string format;
    std::vector<int> numbers; // filled in after the name Ann
    std::string printed;
};

class ConsolePrintFormats : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ConsolePrintFormats, FillsEveryPlaceholderThatHasAnArgument)
{
    const PrintCase& c = GetParam();
    ScriptedDuel scripted;
    // Each call has to spell out its arguments, so the switch chooses the call that matches how
    // many numbers the case lists.
    switch (c.numbers.size()) {
    case 0:
        scripted.console.print(c.format, "Ann");
        break;
    case 1:
        scripted.console.print(c.format, "Ann", c.numbers[0]);
        break;
    default:
        scripted.console.print(c.format, "Ann", c.numbers[0], c.numbers[1]);
        break;
    }
    EXPECT_EQ(scripted.output(), c.printed);
}

// "100%%" keeps both signs, so "%%" is no escape. "%x" and a trailing lone '%' stay as they are.
// In "%%s" the second sign starts a placeholder, giving "%Ann". Placeholders past the last
// argument print unchanged, so "%s %d %s %d" with the name and 5 gives "Ann 5 %s %d".
INSTANTIATE_TEST_SUITE_P(
    Messages, ConsolePrintFormats,
    ::testing::Values(
        PrintCase{"NameAndNumbers", "%s rolls %d of %d", {0, 10}, "Ann rolls 0 of 10"},
        PrintCase{"NegativeAndExtremes",
                  "%s:%d,%d",
                  {-2147483647 - 1, 2147483647},
                  "Ann:-2147483648,2147483647"},
        PrintCase{"NumbersOfEveryLength", "%s %d %d", {-9, 1000000000}, "Ann -9 1000000000"},
        PrintCase{"PercentSignsThatAreNoPlaceholders", "100%% %x %s%", {}, "100%% %x Ann%"},
        PrintCase{"PlaceholderRightAfterAPercentSign", "%%s and %d", {7}, "%Ann and 7"},
        PrintCase{"PlaceholdersWithoutArgumentsStayAsTheyAre", "%s %d %s %d", {5}, "Ann 5 %s %d"},
        PrintCase{"PlaceholderAtTheVeryEnd", "win: %s", {}, "win: Ann"}),
    [](const auto& info) { return info.param.name; });

// The same messages written in place, whose placeholders are found when the program is
// compiled.
TEST(ConsolePrint, MessagesWrittenInPlaceFillLikeMessagesHandedOn)
{
    ScriptedDuel scripted;
    Console& console = scripted.console;
    console.print("%s rolls %d of %d", "Ann", 0, 10);
    console.print("|%s:%d,%d", "Ann", -2147483647 - 1, 2147483647);
    console.print("|%s %d %d", "Ann", -9, 1000000000);
    console.print("|100%% %x %s%", "Ann");
    console.print("|%%s and %d", "Ann", 7);
    console.print("|%s %d %s %d", "Ann", 5);
    console.print("|win: %s", "Ann");
    // Nine %d with eight numbers: the ninth has no argument and stays, so this message ends
    // "12345678%d".
    console.print("|%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(scripted.output(), "Ann rolls 0 of 10|Ann:-2147483648,2147483647|Ann -9 1000000000"
                                 "|100%% %x Ann%|%Ann and 7|Ann 5 %s %d|win: Ann|12345678%d");
}

TEST(ConsolePrint, MessagesWithoutArgumentsAreTextAsTheyStand)
{
    ScriptedDuel scripted;
    // With no arguments at all, even "%s" and "%d" print as they stand.
    scripted.console.print("\n%s%d 100%");
    EXPECT_EQ(scripted.output(), "\n%s%d 100%");
}

TEST(ConsolePrint, LongNamesInLongMessages)
{
    ScriptedDuel scripted;
    // Names of 2000 bytes are printed whole; the 95-byte cut belongs to readName only.
    const std::string name(2000, 'q');
    scripted.console.print("shall %s (%d-%d) and %s (%d-%d) face off again? (y/n)?: ", name, 1, 2,
                           name, 3, 4);
    EXPECT_EQ(scripted.output(),
              "shall " + name + " (1-2) and " + name + " (3-4) face off again? (y/n)?: ");
}

// Output that records what has been flushed (shown) and what still waits in it.
class ScreenBuffer : public std::streambuf {
  public:
    // Bytes written since the last flush wait in pending; sync moves them to shown, so shown is
    // what a player would see on the screen.
    std::string shown;
    std::string pending;

  protected:
    // No put area is ever set, so the stream hands every character or block straight to overflow
    // or xsputn.
    int_type overflow(int_type c) override
    {
        pending += traits_type::to_char_type(c);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending.append(text, static_cast<std::size_t>(count));
        return count;
    }
    // The stream calls this on a flush; returning 0 reports success.
    int sync() override
    {
        shown += pending;
        pending.clear();
        return 0;
    }
};

// Input typed by a player who answers only what is on the screen: nothing is at hand
// until the program waits, and at each wait the player notes what was on the screen.
class TypingPlayer : public std::streambuf {
  public:
    // The lines are handed out one per wait, in order.
    TypingPlayer(ScreenBuffer& screen, std::vector<std::string> lines)
        : screen_(screen), lines_(std::move(lines))
    {
    }

    // One entry per call that found the current line used up, including the final call, which
    // returns the end of input.
    std::vector<std::string> screensAtWaits;
    std::vector<std::string> unshownAtWaits;

  protected:
    // Once the current line is used up, in_avail gives 0, so a reader takes the input as one that
    // would wait, unlike an istringstream.
    std::streamsize showmanyc() override { return 0; }
    int_type underflow() override
    {
        // Characters left in the current line are returned without counting a new wait.
        if (gptr() != egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // The screen is noted before checking whether lines remain, so the wait that meets the end
        // of input is recorded too.
        screensAtWaits.push_back(screen_.shown);
        unshownAtWaits.push_back(screen_.pending);
        if (next_ == lines_.size()) {
            return traits_type::eof();
        }
        // line_ owns the bytes the get area points into, and it is replaced only after those bytes
        // are used up.
        line_ = lines_[next_++];
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    ScreenBuffer& screen_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string line_;
};

TEST(ConsoleFlush, EveryQuestionIsShownBeforeTheProgramWaits)
{
    ScreenBuffer screen;
    // The blank line and the empty line make readName and readYesNo wait a second time with the
    // same screen. "x7" is refused and dropped with its line, so the question is asked again.
    TypingPlayer player(screen, {"  \n", "Ann\n", "x7\n", "4\n", "\n", "Y\n"});
    std::istream in(&player);
    std::ostream out(&screen);
    Console console(in, out);
    console.print("\nwhat is player 1's name?: ");
    EXPECT_EQ(console.readName(), "Ann");
    int number = 0;
    console.print("\nhow many? ");
    EXPECT_FALSE(console.readNumber(number));
    console.print("\nhow many? ");
    EXPECT_TRUE(console.readNumber(number));
    console.print("\nagain? ");
    EXPECT_EQ(console.readYesNo(), 'Y');
    console.print("\nlast: ");
    EXPECT_THROW(console.readName(), InputEnded);

    // Nothing is pending at any wait: each prompt reached the screen before the read blocked.
    for (const std::string& unshown : player.unshownAtWaits) {
        EXPECT_EQ(unshown, "");
    }
    // Seven waits: the name prompt twice (its blank line is skipped), each "how many?", "again?"
    // twice (its empty line is skipped), and the last prompt, whose wait meets the end of input.
    const std::vector<std::string> screens = {
        "\nwhat is player 1's name?: ",
        "\nwhat is player 1's name?: ",
        "\nwhat is player 1's name?: \nhow many? ",
        "\nwhat is player 1's name?: \nhow many? \nhow many? ",
        "\nwhat is player 1's name?: \nhow many? \nhow many? \nagain? ",
        "\nwhat is player 1's name?: \nhow many? \nhow many? \nagain? ",
        "\nwhat is player 1's name?: \nhow many? \nhow many? \nagain? \nlast: ",
    };
    EXPECT_EQ(player.screensAtWaits, screens);
}

TEST(ConsoleFlush, AnswersAtHandLeaveTheOutputInItsBuffer)
{
    ScreenBuffer screen;
    // An istringstream always has its answers at hand, so these reads never need the output
    // flushed first.
    std::istringstream in("Ann Bob\nn\n5 5\n");
    std::ostream out(&screen);
    Console console(in, out);
    console.print("\nwhat is player 1's name?: ");
    console.readName();
    console.print("\nwhat is player 2's name?: ");
    console.readName();
    console.print("\ntry to open character files for these names (y/n) ?: ");
    console.readYesNo();
    int number = 0;
    console.readNumber(number);
    console.pauseForKey();
    console.readNumber(number);
    EXPECT_EQ(screen.shown, "");
    // The input has run out: everything is shown before the read meets its end.
    console.print("\nmore?: ");
    EXPECT_THROW(console.readNumber(number), InputEnded);
    EXPECT_EQ(screen.pending, "");
    // "\nmore?: " is 8 bytes long, so this compares the end of the screen with the last prompt.
    EXPECT_EQ(screen.shown.substr(screen.shown.size() - 8), "\nmore?: ");
}

// recordKeyPause takes no arguments, so it reaches the screen through this pointer, which is set
// only while the key-pause test runs.
ScreenBuffer* screenOfKeyPause = nullptr;
std::string shownAtKeyPause;

void recordKeyPause()
{
    shownAtKeyPause = screenOfKeyPause->shown;
}

TEST(ConsoleFlush, KeyPauseShowsEverythingBeforeItWaits)
{
    ScreenBuffer screen;
    screenOfKeyPause = &screen;
    std::istringstream in("1\n");
    std::ostream out(&screen);
    // The capture expected below can only come from recordKeyPause, handed to the console here. It
    // equals the whole prompt only if pauseForKey flushed before calling it.
    Console console(in, out, recordKeyPause);
    console.print("\n\n          press any key to continue\n");
    console.pauseForKey();
    EXPECT_EQ(shownAtKeyPause, "\n\n          press any key to continue\n");
    // Cleared so that the pointer does not outlive screen.
    screenOfKeyPause = nullptr;
}

TEST(ConsolePrint, OneHalfFollowsTheCharacterSet)
{
    // ScriptedDuel's third argument chooses the character set: false expects a one-byte form and
    // true a two-byte form.
    EXPECT_EQ(ScriptedDuel("", 1, false).console.oneHalf(), "\xBD");
    EXPECT_EQ(ScriptedDuel("", 1, true).console.oneHalf(), "\xC2\xBD");
}

} // namespace
