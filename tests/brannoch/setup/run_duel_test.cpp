// The duel driver from the banner to the first bout: names, character files and
// the attribute entry, played as whole dialogues that end when the answers do.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scripted_duel.h"
#include "setup/run_duel.h"
#include "working_folder.h"

namespace {

// The exact text printed before the name prompts. Every dialogue is compared byte for byte, so a
// change to the program's banner must be made here too.
const std::string banner =
    "BRANNOCH\nby Vantreuil\nSparring Program by Dunmarrow (last updated 10/26/2001)\nnote:the "
    "weapon both are using is the longsword with no armor\n*the battle is to the death!*";
// Both prompts follow each other directly because answers come from a stream and nothing echoes
// them into the output.
const std::string namePrompts = "\n\nwhat is player 1's name?: \nwhat is player 2's name?: ";
const std::string loadQuestion = "\n\ntry to open character files for these names (y/n) ?: ";
// In the tests below, this note and attributeNote appear whenever any value must be typed in, even
// when no pool prompt follows.
const std::string poolNote =
    "\n*NOTE: combat pools have no upward limits, but anything over 15 is pretty large*";
const std::string attributeNote =
    "\n*NOTE: all of the following have a maximum rating of 10 (4 being average)*\n\n";
// Each dialogue here ends at this question because the answers run out. The final "\n" the tests
// append is what the program prints when input ends.
const std::string firstStance = "\n\n          press any key to continue\n\nis Ann in a "
                                "Defensive(1), Neutral(2) or Offensive(3) stance? : ";

std::string prompt(const std::string& attribute, const std::string& name)
{
    return "enter the size of the " + attribute + " of " + name + ": ";
}

// Every attribute prompt of both fighters, as when nothing was loaded.
std::string allAttributePrompts()
{
    // Per attribute, Ann's prompt comes before Bob's. A blank-line pair separates attribute groups
    // but does not follow reflex, so firstStance comes right after the last prompt.
    std::string text;
    for (const char* attribute :
         {"strength", "toughness", "endurance", "health", "willpower", "reflex"}) {
        text += prompt(attribute, "Ann") + prompt(attribute, "Bob");
        if (std::string(attribute) != "reflex") {
            text += "\n\n";
        }
    }
    return text;
}

// Twelve answers, one for each prompt of allAttributePrompts in order.
const std::string validAttributes = "5\n4\n5\n4\n5\n4\n5\n4\n5\n4\n5\n4\n";

struct Dialogue : InWorkingFolder {
    std::string play(const std::string& answers)
    {
        // A fresh duel for every call, with the default seed of 1. The program is expected to
        // return 0 even when the answers stop part way.
        ScriptedDuel scripted(answers);
        EXPECT_EQ(runProgram(scripted.console, 1), 0);
        return scripted.output();
    }

    static void writeFile(const std::string& path, const std::string& text)
    {
        // Binary mode, so the file holds exactly these bytes.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(Dialogue, LoadingDeclinedAsksForEverythingFighterOneFirst)
{
    // Ann.brn exists, but the "n" answer means it is never read.
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    // Traced: Ann's pool is 10. Bob's 0 and -2 are refused and 12 is taken, so Bob is prompted
    // three times. Only Ann's first prompt carries a leading line break.
    const std::string output = play("Ann\nBob\nn\n10\n0\n-2\n12\n" + validAttributes);
    EXPECT_EQ(output,
              banner + namePrompts + loadQuestion + poolNote +
                  "\nenter the size of the combat pool of Ann: " + prompt("combat pool", "Bob") +
                  prompt("combat pool", "Bob") + prompt("combat pool", "Bob") + attributeNote +
                  allAttributePrompts() + firstStance + "\n");
}

TEST_F(Dialogue, OutOfRangeAndNonNumericAttributesAreAskedAgain)
{
    // Answers may be separated by spaces. For Ann's strength, 1, 11, "x" and an overflowing number
    // are each refused before 5 is taken, giving five strength prompts.
    const std::string output =
        play("Ann Bob y 10 10 1 11\nx\n99999999999\n5\n" + validAttributes.substr(2));
    const std::string expected =
        banner + namePrompts + loadQuestion + "\nfile for Ann does not exist\n" +
        "\nfile for Bob does not exist\n" + poolNote +
        "\nenter the size of the combat pool of Ann: " + prompt("combat pool", "Bob") +
        attributeNote + prompt("strength", "Ann") + prompt("strength", "Ann") +
        prompt("strength", "Ann") + prompt("strength", "Ann") + prompt("strength", "Ann") +
        allAttributePrompts().substr(prompt("strength", "Ann").size()) + firstStance + "\n";
    EXPECT_EQ(output, expected);
}

TEST_F(Dialogue, BothFilesWithPoolsSkipTheAttributeEntry)
{
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    // The record is the eighth and ninth numbers of a file (kills, then deaths), as the expected
    // text shows.
    writeFile("Bob.brn", "9 1 20 6 5 4 5 0 7 "); // out-of-range values are used as they are
    const std::string output = play("Ann\nBob\ny\n");
    EXPECT_EQ(output, banner + namePrompts + loadQuestion +
                          "\n\nAnn.brn loaded successfully\nrecord: 3 kill(s)\n        1 death(s)" +
                          "\n\nBob.brn loaded successfully\nrecord: 0 kill(s)\n        7 death(s)" +
                          firstStance + "\n");
}

TEST_F(Dialogue, OnlyMissingOrOutOfRangeValuesAreAskedFor)
{
    // Bob's file holds a pool of 0 and a strength out of range: the entry runs for
    // all of Ann's values and those two of Bob's.
    writeFile("Bob.brn", "0 11 4 6 5 4 5 2 2 ");
    // Pools: Ann 8, Bob 8. Then Ann's and Bob's strength, then Ann's five other attributes.
    const std::string output = play("Ann Bob\ny\n8\n8\n5\n5\n5\n5\n5\n5\n5\n");
    EXPECT_EQ(output, banner + namePrompts + loadQuestion + "\nfile for Ann does not exist\n" +
                          "\n\nBob.brn loaded successfully\nrecord: 2 kill(s)\n        2 death(s)" +
                          poolNote + "\nenter the size of the combat pool of Ann: " +
                          prompt("combat pool", "Bob") + attributeNote + prompt("strength", "Ann") +
                          prompt("strength", "Bob") + "\n\n" + prompt("toughness", "Ann") + "\n\n" +
                          prompt("endurance", "Ann") + "\n\n" + prompt("health", "Ann") + "\n\n" +
                          prompt("willpower", "Ann") + "\n\n" + prompt("reflex", "Ann") +
                          firstStance + "\n");
}

TEST_F(Dialogue, LoadedHealthOfNothingIsAskedFor)
{
    // The fifth number, health, is 0 for Ann, so only that value is asked for.
    writeFile("Ann.brn", "7 5 4 6 0 4 5 0 0 ");
    writeFile("Bob.brn", "7 5 4 6 5 4 5 0 0 ");
    const std::string output = play("Ann Bob y 6\n");
    const std::string loaded =
        "\n\nAnn.brn loaded successfully\nrecord: 0 kill(s)\n        0 death(s)"
        "\n\nBob.brn loaded successfully\nrecord: 0 kill(s)\n        0 death(s)";
    // The separators are still printed for attributes nobody is asked: three before health give
    // six line breaks, and two after it give four.
    EXPECT_EQ(output, banner + namePrompts + loadQuestion + loaded + poolNote + attributeNote +
                          "\n\n\n\n\n\n" + prompt("health", "Ann") + "\n\n\n\n" + firstStance +
                          "\n");
}

TEST_F(Dialogue, DamagedFileCountsAsNoFile)
{
    // Three numbers where nine are expected count as damaged. A capital Y still answers yes.
    writeFile("Ann.brn", "12 5 4");
    writeFile("Bob.brn", "12 5 4 6 5 4 5 3 1 ");
    const std::string output = play("Ann Bob Y\n");
    EXPECT_EQ(
        output.find(banner + namePrompts + loadQuestion +
                    "\nfile for Ann is damaged\n\n\nBob.brn loaded successfully\nrecord: 3 k"),
        0u);
    // Ann's values are then typed in as if there were no file.
    EXPECT_NE(output.find(poolNote + "\nenter the size of the combat pool of Ann: "),
              std::string::npos);
}

TEST_F(Dialogue, NameWithAFolderSeparatorNamesNoFile)
{
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    // Ann.brn exists, yet "./Ann" loads nothing.
    const std::string output = play("./Ann Bob y\n");
    EXPECT_NE(output.find("\nfile for ./Ann does not exist\n\nfile for Bob does not exist\n"),
              std::string::npos);
}

TEST_F(Dialogue, TwoWordsAnswerBothNamePromptsAndTheYesNoSkipsOtherLetters)
{
    // "o", "k" and "7" are passed over and "N" answers no, so no file message appears. The pool
    // prompt then meets end of input.
    const std::string output = play("Ann Bob\nok\n7\nN\n");
    EXPECT_EQ(output, banner + namePrompts + loadQuestion + poolNote +
                          "\nenter the size of the combat pool of Ann: \n");
}

TEST_F(Dialogue, EndOfInputAtEveryPromptEndsWithALineBreak)
{
    const std::string full = "Ann\nBob\nn\n10\n10\n" + validAttributes + "1\n1\n";
    // Every prefix of the full answers is tried, from empty up to one byte short. The banner
    // guarantees output is never empty.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        const std::string output = play(full.substr(0, cut));
        ASSERT_FALSE(output.empty());
        EXPECT_EQ(output.back(), '\n') << "input cut after " << cut << " bytes";
    }
}

} // namespace
