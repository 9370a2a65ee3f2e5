// The duel driver as whole dialogues that end when the answers do: names,
// character files and the attribute entry before the first bout, and after each
// bout the record, the rematch, the values put back and the saved files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "duel/run_duel.h"
#include "exchange/exchange_texts.h"
#include "scripted_duel.h"
#include "working_folder.h"

namespace {

const std::string banner =
    "BRANNOCH\nby Vantreuil\nSparring Program by Dunmarrow (last updated 10/26/2001)\nnote:the "
    "weapon both are using is the longsword with no armor\n*the battle is to the death!*";
const std::string namePrompts = "\n\nwhat is player 1's name?: \nwhat is player 2's name?: ";
const std::string loadQuestion = "\n\ntry to open character files for these names (y/n) ?: ";
const std::string poolNote =
    "\n*NOTE: combat pools have no upward limits, but anything over 15 is pretty large*";
const std::string attributeNote =
    "\n*NOTE: all of the following have a maximum rating of 10 (4 being average)*\n\n";
const std::string firstStance = "\n\n          press any key to continue\n\nis Ann in a "
                                "Defensive(1), Neutral(2) or Offensive(3) stance? : ";

std::string prompt(const std::string& attribute, const std::string& name)
{
    return "enter the size of the " + attribute + " of " + name + ": ";
}

// Every attribute prompt of both fighters, as when nothing was loaded.
std::string allAttributePrompts()
{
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

const std::string validAttributes = "5\n4\n5\n4\n5\n4\n5\n4\n5\n4\n5\n4\n";

struct Dialogue : InWorkingFolder {
    std::string play(const std::string& answers, std::uint32_t seed = 1)
    {
        ScriptedDuel scripted(answers);
        EXPECT_EQ(runProgram(scripted.console, seed), 0);
        return scripted.output();
    }

    static void writeFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // The first seed at which the dialogue played from answers goes as wanted. The
    // search gives up after a few hundred seeds, so that a dialogue that can never
    // go that way fails instead of searching for ever.
    template <typename Wanted> std::uint32_t seedWhere(const std::string& answers, Wanted wanted)
    {
        constexpr int mostTries = 300;
        int tries = 0;
        const std::uint32_t seed = findSeed([&](Random& random) {
            return ++tries > mostTries || wanted(play(answers, random.state));
        });
        EXPECT_LE(tries, mostTries) << "no seed plays this dialogue as wanted";
        return seed;
    }
};

TEST_F(Dialogue, LoadingDeclinedAsksForEverythingFighterOneFirst)
{
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    const std::string output = play("Ann\nBob\nn\n10\n0\n-2\n12\n" + validAttributes);
    EXPECT_EQ(output,
              banner + namePrompts + loadQuestion + poolNote +
                  "\nenter the size of the combat pool of Ann: " + prompt("combat pool", "Bob") +
                  prompt("combat pool", "Bob") + prompt("combat pool", "Bob") + attributeNote +
                  allAttributePrompts() + firstStance + "\n");
}

TEST_F(Dialogue, OutOfRangeAndNonNumericAttributesAreAskedAgain)
{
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
    writeFile("Ann.brn", "7 5 4 6 0 4 5 0 0 ");
    writeFile("Bob.brn", "7 5 4 6 5 4 5 0 0 ");
    const std::string output = play("Ann Bob y 6\n");
    const std::string loaded =
        "\n\nAnn.brn loaded successfully\nrecord: 0 kill(s)\n        0 death(s)"
        "\n\nBob.brn loaded successfully\nrecord: 0 kill(s)\n        0 death(s)";
    EXPECT_EQ(output, banner + namePrompts + loadQuestion + loaded + poolNote + attributeNote +
                          "\n\n\n\n\n\n" + prompt("health", "Ann") + "\n\n\n\n" + firstStance +
                          "\n");
}

TEST_F(Dialogue, DamagedFileCountsAsNoFile)
{
    writeFile("Ann.brn", "12 5 4");
    writeFile("Bob.brn", "12 5 4 6 5 4 5 3 1 ");
    const std::string output = play("Ann Bob Y\n");
    EXPECT_EQ(
        output.find(banner + namePrompts + loadQuestion +
                    "\nfile for Ann is damaged\n\n\nBob.brn loaded successfully\nrecord: 3 k"),
        0u);
    EXPECT_NE(output.find(poolNote + "\nenter the size of the combat pool of Ann: "),
              std::string::npos);
}

TEST_F(Dialogue, NameWithAFolderSeparatorNamesNoFile)
{
    writeFile("Ann.brn", "12 5 4 6 5 4 5 3 1 ");
    const std::string output = play("./Ann Bob y\n");
    EXPECT_NE(output.find("\nfile for ./Ann does not exist\n\nfile for Bob does not exist\n"),
              std::string::npos);
}

TEST_F(Dialogue, TwoWordsAnswerBothNamePromptsAndTheYesNoSkipsOtherLetters)
{
    const std::string output = play("Ann Bob\nok\n7\nN\n");
    EXPECT_EQ(output, banner + namePrompts + loadQuestion + poolNote +
                          "\nenter the size of the combat pool of Ann: \n");
}

TEST_F(Dialogue, EndOfInputAtEveryPromptEndsWithALineBreak)
{
    const std::string full = "Ann\nBob\nn\n10\n10\n" + validAttributes + "1\n1\n";
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        const std::string output = play(full.substr(0, cut));
        ASSERT_FALSE(output.empty());
        EXPECT_EQ(output.back(), '\n') << "input cut after " << cut << " bytes";
    }
}

// ---- After a bout ----

namespace fs = std::filesystem;

const std::string boutEnd = "\n**********\n\n";
const std::string saveQuestion = "\n\nsave character files for these names? (y/n)?: ";
const std::string throwInstructions =
    "\n\n***\nhave both players secretly throw a red or white dice and then show the "
    "results\na red dice represents aggressive action and\na white dice represents "
    "defensive action\n***\n";

// The pause and the rematch question with each fighter's record, as "Ann (1-0)".
std::string rematchQuestion(const std::string& first, const std::string& second)
{
    return "press any key\n\nshall " + first + " and " + second + " face off again? (y/n)?: ";
}

std::string savedBoth(const std::string& first, const std::string& second)
{
    return "\nsuccessfully saved " + first + ".brn\nsuccessfully saved " + second + ".brn\n\n";
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Fighter 2's answers when only fighter 2 is typed in: one die and every attribute
// at 2.
const std::string bobsAttributes = "1\n2\n2\n2\n2\n2\n2\n";

// Both fighters typed in, the loading declined: fighter 1 has 20 dice and every
// attribute at 10, fighter 2 one die and every attribute at 2.
std::string typedInFighters(const std::string& first, const std::string& second)
{
    std::string answers = first + " " + second + "\nn\n20\n1\n";
    for (int i = 0; i < 6; ++i) {
        answers += "10\n2\n";
    }
    return answers;
}

// Both stay neutral, Ann throws red and thrusts at Bob's head with all her dice,
// Bob parries with his one die. Nearly every seed makes this the bout's last
// exchange.
const std::string thrustAtTheHead = "2\n2\n1\n0\n2\n13\n20\n5\n1\n";

// The opening of a bout after a won thrust: Ann is still red, so the stances are
// asked again before the throws.
const std::string stancesAndThrows =
    continueLine + "\nis Ann in a Defensive(1), Neutral(2) or Offensive(3) stance? : " +
    "is Bob in a Defensive(1), Neutral(2) or Offensive(3) stance? : " + throwInstructions +
    "\ndid Ann throw a red(1) or a white(0)?: \ndid Bob throw a red(1) or a white(0)?: ";

// A next bout up to Bob's die: both fighters have their setup pools again, with no
// pain and no blood loss left over.
const std::string nextBoutUpToBobsDie = stancesAndThrows + continueLine + "\n*pools refresh*" +
                                        continueLine +
                                        techniqueMenu("Ann", true, "\n2.Cut or Thrust(0)") +
                                        areaMenu() + "\nAnn will thrust at the head of Bob" +
                                        offense("Ann", 20) + defenceMenu("Bob") + defense("Bob", 1);

// A next bout in which both throw white: they circle, and as the bout is not over
// the next pass asks for new throws.
const std::string bothCircle = stancesAndThrows + continueLine + "\n*pools refresh*" +
                               continueLine + "\nboth fighters circle around one another..." +
                               continueLine + throwInstructions +
                               "\ndid Ann throw a red(1) or a white(0)?: \n";

// Every file and folder below the working folder with its contents.
std::map<std::string, std::string> folderContents()
{
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        const std::string path = entry.path().lexically_relative(".").string();
        if (entry.is_directory()) {
            found[path + "/"] = "";
        } else {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            found[path] = text.str();
        }
    }
    return found;
}

using Files = std::map<std::string, std::string>;

// An old file longer than what a save writes, so that a save that writes over its
// start instead of replacing it shows.
const std::string oldFile = "99 99 99 99 99 99 99 99 99 99 99 99\nmore\n";

enum class Folder { writable, readOnly, gone };

struct AfterBoutCase {
    std::string name;
    std::string first;
    std::string second;
    Files before;
    Folder folder;
    std::string answers; // to the rematch and save questions
    std::string afterBout;
    Files after;
};

// Names the case, not its bytes, when a case fails.
void PrintTo(const AfterBoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class AfterOneBout : public Dialogue, public ::testing::WithParamInterface<AfterBoutCase> {};

TEST_P(AfterOneBout, AsksRematchThenSaveAndWritesOnlyWhatWasAskedFor)
{
    const AfterBoutCase& c = GetParam();
    const std::string fight = typedInFighters(c.first, c.second) + thrustAtTheHead;
    const std::uint32_t seed = seedWhere(
        fight, [](const std::string& output) { return occurrences(output, boutEnd) == 1; });
    for (const auto& [path, text] : c.before) {
        if (path.back() == '/') {
            fs::create_directory(path);
        } else {
            writeFile(path, text);
        }
    }
    if (c.folder == Folder::readOnly) {
        chmod(".", 0555);
    } else if (c.folder == Folder::gone) {
        fs::remove_all(folder_);
    }
    const bool folderWritable = access(".", W_OK) == 0;

    const std::string output = play(fight + c.answers, seed);
    if (c.folder == Folder::readOnly) {
        chmod(folder_.c_str(), 0755);
        if (folderWritable) {
            GTEST_SKIP() << "this user may write into a read-only folder";
        }
    }

    const std::size_t end = output.find(boutEnd);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(output.substr(end), boutEnd + c.afterBout);
    if (c.folder != Folder::gone) {
        EXPECT_EQ(folderContents(), c.after);
    }
}

const std::string annWon = rematchQuestion("Ann (1-0)", "Bob (0-1)");

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterOneBout,
    ::testing::Values(
        // The files hold the setup values with the new record, whatever stood in
        // them before; the declined rematch then ends the program.
        AfterBoutCase{
            "SaveReplacesOldFilesWhole", "Ann", "Bob",
            Files{{"Ann.brn", oldFile}, {"Bob.brn", "x"}}, Folder::writable, "n\ny\n",
            annWon + saveQuestion + savedBoth("Ann", "Bob"),
            Files{{"Ann.brn", "20 10 10 10 10 10 10 1 0 "}, {"Bob.brn", "1 2 2 2 2 2 2 0 1 "}}},
        // One file for both: fighter 2's numbers are written last.
        AfterBoutCase{
            "SameNameKeepsFighterTwosNumbers", "Ann", "Ann", Files{}, Folder::writable, "n\ny\n",
            rematchQuestion("Ann (1-0)", "Ann (0-1)") + saveQuestion + savedBoth("Ann", "Ann"),
            Files{{"Ann.brn", "1 2 2 2 2 2 2 0 1 "}}},
        AfterBoutCase{"DecliningBothTouchesNoFile", "Ann", "Bob", Files{{"Ann.brn", oldFile}},
                      Folder::writable, "N\nN\n", annWon + saveQuestion,
                      Files{{"Ann.brn", oldFile}}},
        // Other letters are passed over; the rematch answer is its own, so a
        // declined save still leads to the next bout, and that bout goes on past an
        // exchange that ends nothing.
        AfterBoutCase{"RematchAcceptedSaveDeclined", "Ann", "Bob", Files{}, Folder::writable,
                      "sure\ny\nN\n2\n2\n0\n0\n", annWon + saveQuestion + bothCircle, Files{}},
        // A folder of the name's first part must not receive the file.
        AfterBoutCase{"SlashInFirstName", "A/nn", "Bob", Files{{"A/", ""}}, Folder::writable,
                      "n\ny\n",
                      rematchQuestion("A/nn (1-0)", "Bob (0-1)") + saveQuestion +
                          "\ncould not save A/nn.brn\nsuccessfully saved Bob.brn\n\n",
                      Files{{"A/", ""}, {"Bob.brn", "1 2 2 2 2 2 2 0 1 "}}},
        AfterBoutCase{"SlashInSecondName", "Ann", "B/ob", Files{{"B/", ""}}, Folder::writable,
                      "n\ny\n",
                      rematchQuestion("Ann (1-0)", "B/ob (0-1)") + saveQuestion +
                          "\nsuccessfully saved Ann.brn\ncould not save B/ob.brn\n\n",
                      Files{{"B/", ""}, {"Ann.brn", "20 10 10 10 10 10 10 1 0 "}}},
        AfterBoutCase{
            "ReadOnlyFolder", "Ann", "Bob", Files{{"Ann.brn", oldFile}}, Folder::readOnly, "n\ny\n",
            annWon + saveQuestion + "\ncould not save Ann.brn\ncould not save Bob.brn\n\n",
            Files{{"Ann.brn", oldFile}}},
        AfterBoutCase{"FolderRemovedDuringTheDuel", "Ann", "Bob", Files{}, Folder::gone, "n\ny\n",
                      annWon + saveQuestion +
                          "\ncould not save Ann.brn\ncould not save Bob.brn\n\n",
                      Files{}}),
    [](const auto& info) { return info.param.name; });

// Standard error for as long as it lives goes into a string instead.
class CapturedStandardError {
  public:
    CapturedStandardError() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedStandardError() { std::cerr.rdbuf(previous_); }
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;
    std::string text() const { return text_.str(); }

  private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

// The dialogue shows a name as typed, but the reason a save failed goes to the terminal
// on standard error, where a name's control bytes would clear the screen or recolour it:
// there they are escaped.
TEST_F(Dialogue, SaveReasonShowsControlBytesOfTheNameEscaped)
{
    const std::string name = "A\x1b[2J\x07nn";
    const std::string fight = typedInFighters(name, "Bob") + thrustAtTheHead;
    const std::uint32_t seed = seedWhere(
        fight, [](const std::string& output) { return occurrences(output, boutEnd) == 1; });
    std::string output;
    std::string errors;
    {
        const CapturedStandardError standardError;
        output = play(fight + "n\ny\n", seed);
        errors = standardError.text();
    }
    EXPECT_NE(output.find("\ncould not save " + name + ".brn\nsuccessfully saved Bob.brn\n\n"),
              std::string::npos);
    EXPECT_EQ(errors, "brannoch: cannot save A\\x1b[2J\\x07nn.brn: a file name cannot hold "
                      "\"/\", \"\\\" or control characters\n");
}

// Bob is halved at health 1 and then falls into a coma; the next bout and the file
// saved before it both have his setup values again, and Ann's record goes on from
// her file.
TEST_F(Dialogue, SetupValuesComeBackAfterAHalvingAndAComa)
{
    writeFile("Ann.brn", "20 10 10 10 10 10 10 3 1 ");
    // Ann's thrust at Bob's upper legs makes him bleed without killing him; she then
    // attacks with no dice in two exchanges while the blood loss does the rest.
    const std::string bout = "Ann Bob\ny\n" + bobsAttributes +
                             "2\n2\n1\n0\n2\n9\n20\n5\n1\n"
                             "2\n9\n0\n2\n9\n0\n";
    const std::string coma = "\nlosing consciousness....thud! Bob has collapsed from loss of "
                             "blood\nand are now in a coma!\n***\n";
    const std::uint32_t seed = seedWhere(bout, [&](const std::string& output) {
        return output.find("\nnow all attributes and pools are cut in half!") !=
                   std::string::npos &&
               output.find(coma + boutEnd) != std::string::npos;
    });

    const std::string output = play(bout + "y\ny\n2\n2\n1\n0\n2\n13\n20\n5\n", seed);
    const std::size_t end = output.find(boutEnd);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(output.substr(end), boutEnd + rematchQuestion("Ann (4-1)", "Bob (0-1)") +
                                      saveQuestion + savedBoth("Ann", "Bob") + nextBoutUpToBobsDie +
                                      "\n");
    EXPECT_EQ(folderContents(),
              (Files{{"Ann.brn", "20 10 10 10 10 10 10 4 1 "}, {"Bob.brn", "1 2 2 2 2 2 2 0 1 "}}));
}

// Two bouts in a row: kills and deaths add up, and the save after the last bout is
// what stays in the files.
TEST_F(Dialogue, RecordAddsUpOverBouts)
{
    const std::string twoBouts =
        typedInFighters("Ann", "Bob") + thrustAtTheHead + "y\nn\n" + thrustAtTheHead;
    const std::uint32_t seed = seedWhere(
        twoBouts, [](const std::string& output) { return occurrences(output, boutEnd) == 2; });

    const std::string output = play(twoBouts + "n\ny\n", seed);
    const std::size_t end = output.find(boutEnd);
    ASSERT_NE(end, std::string::npos);
    const std::string afterFirst =
        boutEnd + rematchQuestion("Ann (1-0)", "Bob (0-1)") + saveQuestion + nextBoutUpToBobsDie;
    EXPECT_EQ(output.substr(end, afterFirst.size()), afterFirst);
    const std::string afterSecond = boutEnd + rematchQuestion("Ann (2-0)", "Bob (0-2)") +
                                    saveQuestion + savedBoth("Ann", "Bob");
    ASSERT_GE(output.size(), afterSecond.size());
    EXPECT_EQ(output.substr(output.size() - afterSecond.size()), afterSecond);
    EXPECT_EQ(folderContents(),
              (Files{{"Ann.brn", "20 10 10 10 10 10 10 2 0 "}, {"Bob.brn", "1 2 2 2 2 2 2 0 2 "}}));
}

} // namespace
