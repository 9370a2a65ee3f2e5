// The balance simulation in-process: its counts against the text of the same bouts,
// the random policy against the game fed random typed answers, the figures' arithmetic,
// and the report of a run stopped before any bout finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/duel_state.h"
#include "duel/run_duel.h"
#include "simulation/balance_report.h"
#include "simulation/report_text.h"
#include "simulation/simulation.h"
#include "simulation/simulation_program.h"
#include "working_folder.h"

namespace {

// A fighter with the nine numbers of its character file, in the file's order.
Fighter fighter(const std::string& name, std::array<int, 9> values)
{
    Fighter f;
    f.name = name;
    // Each pointer takes the value at the same index, so the nine values must come in this order:
    // Ann's last two values, 3 and 1, become her kills and deaths.
    int* const fields[] = {&f.combatPool, &f.strength, &f.toughness, &f.endurance, &f.health,
                           &f.willpower,  &f.reflex,   &f.kills,     &f.deaths};
    for (std::size_t i = 0; i < values.size(); ++i) {
        *fields[i] = values[i];
    }
    return f;
}

// Unlike each other, so that a count given to the wrong fighter shows.
Matchup annAndBob(Seat first, Seat second)
{
    Matchup matchup;
    // Ann starts at 3 kills and 1 death and Bob at 0 and 0, the same records the character files
    // hold in the typed-answer test.
    matchup.fighters = {fighter("Ann", {12, 5, 4, 6, 5, 4, 5, 3, 1}),
                        fighter("Bob", {10, 6, 5, 5, 5, 5, 6, 0, 0})};
    matchup.seats = {first, second};
    return matchup;
}

// Counts overlapping matches, because the search resumes one character after each match rather
// than after its end: "aa" occurs twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// What a bout's text and the fighters' records say, counted as the simulation counts.
void countFromText(const std::string& text, const Duel& duel, const Matchup& matchup, Tally& tally)
{
    // Builds a second tally from the printed text alone, so that an equal result from the
    // simulation's own counting shows both read the bout the same way.
    ++tally.bouts;
    // Each pass prints this prompt once, so the number of prompts is the bout's length in passes.
    const std::size_t passes = occurrences(text, "have both players secretly throw");
    // Grows the histogram so that the bout's pass count has a slot: 3 passes in a histogram of
    // size 2 resizes it to 4, leaving slots 2 and 3 at zero before slot 3 is counted.
    if (passes >= tally.passes.size()) {
        tally.passes.resize(passes + 1);
    }
    ++tally.passes[passes];

    // Captures the victim's name, the level, which may be negative, and the location number;
    // static, so the pattern is compiled once for all bouts.
    static const std::regex woundLine(
        "\n(\\S+) takes a level (-?[0-9]+) wound to area [0-9]+ of location ([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), woundLine);
         it != std::sregex_iterator(); ++it) {
        // Any name other than Ann counts for the second fighter.
        const int victim = (*it)[1] == "Ann" ? 0 : 1;
        const int level = std::stoi((*it)[2]);
        FighterCounts& counts = tally.fighters[victim];
        ++counts.wounds;
        ++counts.woundsByCode[std::stoul((*it)[3])];
        // Levels are clamped into 0 to 5: a level of -1 lands in slot 0 and a level of 7 in slot
        // 5.
        ++counts.woundsByLevel[level <= 0 ? 0 : level >= 5 ? 5 : level];
    }

    bool fell[2];
    bool coma[2];
    for (int f = 0; f < 2; ++f) {
        // A fall is a death added to the fighter's record during the bout; a coma is recognised
        // only by its line in the text.
        fell[f] = duel.state.fighters[f].deaths > matchup.fighters[f].deaths;
        coma[f] = text.find("thud! " + matchup.fighters[f].name + " ha") != std::string::npos;
        // A coma is counted instead of a fall by wound, so a fighter who both fell and lay in a
        // coma is counted once.
        if (coma[f]) {
            ++tally.fighters[f].fellIntoComa;
        } else if (fell[f]) {
            ++tally.fighters[f].fellToWound;
        }
    }
    // The second fighter falling alone is a win for the first, and the reverse.
    ++tally.outcomes[fell[0] && fell[1] ? bothFall
                     : fell[1]          ? firstWins
                     : fell[0]          ? secondWins
                                        : neitherFalls];
    // The checks run in order, so a coma outranks a draw line, a draw line outranks the
    // unfinished-part line, and a bout with none of these ended by a wound.
    const BoutEnd end = coma[0] || coma[1]                                     ? BoutEnd::coma
                        : text.find("the bout is a draw") != std::string::npos ? BoutEnd::draw
                        : text.find("i have not finished this part") != std::string::npos
                            ? BoutEnd::counter
                            : BoutEnd::wound;
    ++tally.endings[static_cast<std::size_t>(end)];
}

// Parameterised by the policies of the two seats, so the counts are checked for each pairing of
// random and smart players.
class CountsTest : public ::testing::TestWithParam<std::pair<Seat, Seat>> {};

// The observer's counts are those the bout's own text shows: every pass, every wound
// line with its victim, level and location, every fall, and how the bout ended.
TEST_P(CountsTest, AreWhatTheBoutsTextShows)
{
    const Matchup matchup = annAndBob(GetParam().first, GetParam().second);
    Tally counted;
    Tally fromText;
    for (std::uint64_t bout = 0; bout < 300; ++bout) {
        // Both the simulation and the replay below get the same per-bout seed, so they play the
        // same bout.
        const std::uint32_t duelSeed = boutSeed(99, bout);
        // Plays the bout through the simulation's own counting path and adds it to the running
        // tally.
        playCountedBout(matchup, duelSeed, counted);

        // The replay reads from empty input, so the computer players answer every question, and it
        // keeps all of the bout's text in out for counting.
        std::istringstream in;
        std::ostringstream out;
        Console console(in, out);
        const auto first = makeComputer(matchup.seats[0], duelSeed, 1);
        const auto second = makeComputer(matchup.seats[1], duelSeed, 2);
        // The players are held by the unique pointers first and second, which outlive the duel
        // within this iteration.
        Duel duel{console, Random{}, DuelState{}};
        duel.players[0] = first.get();
        duel.players[1] = second.get();
        playFirstBout(duel, matchup.fighters[0], matchup.fighters[1], duelSeed);
        countFromText(out.str(), duel, matchup, fromText);
        // Compares the whole running tallies after each bout, so the first bout that disagrees
        // stops the test and prints its full text.
        ASSERT_EQ(counted, fromText) << "bout " << bout << ", duel seed " << duelSeed << ":\n"
                                     << out.str();
    }
    // The bouts went through more than one way of ending and the wounds through every level.
    EXPECT_GT(counted.outcomes[firstWins], 0u);
    EXPECT_GT(counted.outcomes[secondWins], 0u);
    EXPECT_GT(counted.fighters[0].wounds + counted.fighters[1].wounds, 100u);
}

INSTANTIATE_TEST_SUITE_P(Policies, CountsTest,
                         ::testing::Values(std::pair{Seat::random, Seat::random},
                                           std::pair{Seat::smart, Seat::random},
                                           std::pair{Seat::smart, Seat::smart}),
                         [](const auto& info) {
                             // Test names join the two seats' names with "Against".
                             return std::string(nameOf(info.param.first)) + "Against" +
                                    std::string(nameOf(info.param.second));
                         });

TEST(Simulation, CountsAreTheSameForAnyNumberOfJobs)
{
    const Matchup matchup = annAndBob(Seat::random, Seat::smart);
    // The arguments are the matchup, the seed, the number of bouts and the number of jobs.
    const Tally one = simulate(matchup, 5, 2000, 1);
    EXPECT_EQ(one.bouts, 2000u);
    // However the bouts are split among threads, the same seed gives the same tally; a different
    // seed must give a different one, so the equality is not trivial.
    EXPECT_EQ(simulate(matchup, 5, 2000, 2), one);
    EXPECT_EQ(simulate(matchup, 5, 2000, 7), one);
    EXPECT_NE(simulate(matchup, 6, 2000, 2), one);
}

// Stopped, a run counts only bouts 0 up to the first that had not finished, so that a
// run of that many bouts repeats its figures exactly, whichever thread played what.
TEST(Simulation, AStopRequestEndsTheRunWithTheBoutsARunOfThatLengthRepeats)
{
    const Matchup matchup = annAndBob(Seat::random, Seat::random);
    for (const unsigned jobs : {1u, 2u, 3u}) {
        // The control holds pointers to these atomics, so they must outlive the simulate call that
        // reads them.
        std::atomic<bool> stop{false};
        std::atomic<std::uint64_t> done{0};
        RunControl control;
        control.stop = &stop;
        control.done = &done;
        // Stopped once the threads have played a few thousand bouts between them.
        control.whileWaiting = [&] { stop = done.load() > 3000; };
        // So many bouts are requested that the run can only end through the stop request.
        const Tally tally = simulate(matchup, 5, UINT64_MAX / 2, jobs, control);
        EXPECT_TRUE(stop);
        EXPECT_GT(tally.bouts, 0u);
        // The tally may count fewer bouts than were done, since bouts after the first unfinished
        // one are left out, but never more.
        EXPECT_LE(tally.bouts, done.load());
        // A single-threaded run of exactly the counted length must give the same tally, whatever
        // the number of jobs was.
        EXPECT_EQ(tally, simulate(matchup, 5, tally.bouts, 1)) << "with " << jobs << " jobs";
    }
}

// A person who types any number the prompt's kind could take, at random; the game
// refuses what it does not accept and asks again, so every accepted answer ends up as
// likely as any other: the random policy's definition, reached without its code.
class RandomTypist final : public Player {
  public:
    // Seeded per typist, so each bout's answers can be repeated.
    explicit RandomTypist(std::uint64_t seed) : random_(seed) {}

    // Types a uniformly drawn number into the console and then reads it as if typed by a person,
    // returning whatever readNumber returns.
    bool answer(Console& console, const Question& question, int& field) override
    {
        // The expectations fail if a question accepts a value outside the range drawn from, since
        // that value could never be typed.
        const auto [low, high] = rangeOf(question.decision);
        // The range must hold every answer the question accepts, or some would never come.
        EXPECT_GE(question.accepted.lowest(), low);
        EXPECT_LE(question.accepted.highest(), high);
        console.type(std::to_string(std::uniform_int_distribution<int>(low, high)(random_)));
        return console.readNumber(field);
    }

  private:
    // The range to draw from for each kind of decision; every decision not listed takes the dice
    // range.
    static std::pair<int, int> rangeOf(Decision decision)
    {
        switch (decision) {
        case Decision::stance:
        case Decision::evadeKind:
        case Decision::feint:
            return {1, 3};
        case Decision::redOrWhite:
            return {0, 1};
        case Decision::offensiveTechnique:
            return {1, 5};
        case Decision::defensiveTechnique:
            return {1, 6};
        case Decision::area:
        case Decision::feintArea:
            return {1, 14};
        default:
            return {0, 30}; // dice: more than these fighters' pools reach
        }
    }

    std::mt19937_64 random_;
};

// Runs in a working folder, so the character files written by the test land there.
class IndependentCount : public InWorkingFolder {};

// Who fell, from the record line after the bout; the files hold Ann at 3-1 and Bob at 0-0.
std::pair<bool, bool> fallsInRecordLine(const std::string& dialogue)
{
    int annKills = 0;
    int annDeaths = 0;
    int bobKills = 0;
    int bobDeaths = 0;
    // The program prints both fighters' records after the bout; all four numbers must be read, or
    // the bout counts as a failure.
    const std::size_t at = dialogue.find("shall Ann (");
    if (at == std::string::npos ||
        std::sscanf(dialogue.c_str() + at, "shall Ann (%d-%d) and Bob (%d-%d)", &annKills,
                    &annDeaths, &bobKills, &bobDeaths) != 4) {
        ADD_FAILURE() << "no record line in:\n" << dialogue.substr(dialogue.size() - 500);
        return {false, false};
    }
    // Compared with the records written to the files: "Ann (3-2)" means Ann fell; "Bob (1-0)"
    // means Bob did not.
    return {annDeaths > 1, bobDeaths > 0};
}

TEST_F(IndependentCount, RandomPolicyGivesTheSharesOfTheGameFedRandomTypedAnswers)
{
    // The same nine numbers as the fighters of annAndBob, so the game and the simulation pit the
    // same pair against each other.
    std::ofstream("Ann.brn") << "12 5 4 6 5 4 5 3 1 ";
    std::ofstream("Bob.brn") << "10 6 5 5 5 5 6 0 0 ";

    constexpr std::uint64_t gameBouts = 2500;
    std::array<std::uint64_t, outcomeCount> game{};
    for (std::uint64_t bout = 0; bout < gameBouts; ++bout) {
        // The two names come first; the rest of the input is fixed text that the program reads
        // after them.
        std::istringstream in("Ann\nBob\ny\nn\nn\n");
        std::ostringstream out;
        Console console(in, out);
        // Seeds 2*bout and 2*bout+1 give each typist in each bout its own stream: bout 3 uses 6
        // and 7.
        RandomTypist ann(2 * bout);
        RandomTypist bob(2 * bout + 1);
        // The game gets its own seed per bout, which differs from those the simulation uses.
        runProgram(console, static_cast<std::uint32_t>(1000 + bout), {&ann, &bob});
        const auto [annFell, bobFell] = fallsInRecordLine(out.str());
        // The outcome is classified as countFromText classifies it.
        ++game[annFell && bobFell ? bothFall
               : bobFell          ? firstWins
               : annFell          ? secondWins
                                  : neitherFalls];
    }

    // Eight times as many simulated bouts as game bouts, so the simulated interval is the narrower
    // of the two.
    const Tally simulated = simulate(annAndBob(Seat::random, Seat::random), 777, 20000, 2);
    for (int outcome = 0; outcome < outcomeCount; ++outcome) {
        const Share ours = shareOf(simulated.outcomes[outcome], simulated.bouts);
        const Share theirs = shareOf(game[outcome], gameBouts);
        // Passes when the two 95 % intervals overlap, which allows for chance in both runs rather
        // than requiring equal shares.
        EXPECT_TRUE(ours.low <= theirs.high && theirs.low <= ours.high)
            << "outcome " << outcome << ": simulated " << ours.share << " (" << ours.low << " to "
            << ours.high << "), the game " << theirs.share << " (" << theirs.low << " to "
            << theirs.high << ")";
    }
}

// A count out of a total, and the interval ends expected for it.
struct ShareCase {
    std::uint64_t count;
    std::uint64_t total;
    double low;
    double high;
};

// Lets a failing case be shown as its count and total instead of raw bytes.
void PrintTo(const ShareCase& value, std::ostream* out)
{
    *out << value.count << " of " << value.total;
}

class WilsonInterval : public ::testing::TestWithParam<ShareCase> {};

TEST_P(WilsonInterval, HasItsKnownEnds)
{
    // Besides the ends, the share itself must lie inside its interval.
    const Share share = shareOf(GetParam().count, GetParam().total);
    EXPECT_NEAR(share.low, GetParam().low, 5e-5);
    EXPECT_NEAR(share.high, GetParam().high, 5e-5);
    EXPECT_LE(share.low, share.share);
    EXPECT_GE(share.high, share.share);
}

// For 0 of 10 the upper end is z²/(n+z²) with z = 1.96: 3.8416/13.8416, about 0.27753; 10 of 10
// mirrors it, and 0 of 0 gives 0 to 0 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    Counts, WilsonInterval,
    ::testing::Values(ShareCase{0, 10, 0.0, 0.27753}, ShareCase{10, 10, 0.72247, 1.0},
                      ShareCase{5, 10, 0.23659, 0.76341}, ShareCase{1, 1, 0.20654, 1.0},
                      ShareCase{612, 1000, 0.58144, 0.64168}, ShareCase{0, 0, 0.0, 0.0}));

// Index i of passes holds the number of bouts that lasted i passes.
struct LengthCase {
    const char* name;
    std::vector<std::uint64_t> passes; // bouts of 0, 1, 2, ... passes
    double mean;
    std::uint64_t median;
    std::uint64_t ninetieth;
};

// Names a failing case by its name field.
void PrintTo(const LengthCase& value, std::ostream* out)
{
    *out << value.name;
}

class BoutLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BoutLengths, AreTheNearestRanksOfTheHistogram)
{
    // Median and ninetieth are taken by nearest rank: the bout at rank ceil(p × bouts) in order of
    // length.
    const Lengths lengths = lengthsOf(GetParam().passes);
    EXPECT_DOUBLE_EQ(lengths.mean, GetParam().mean);
    EXPECT_EQ(lengths.median, GetParam().median);
    EXPECT_EQ(lengths.ninetieth, GetParam().ninetieth);
}

// OneToTen: mean 55/10 = 5.5, median rank ceil(5) = 5, ninetieth rank ceil(9) = 9. LongTail: mean
// (89 + 110)/100 = 1.99, and rank 90 falls among the 11 bouts of 10 passes. HalfAndHalf: rank 50
// is still a bout of one pass.
INSTANTIATE_TEST_SUITE_P(
    Histograms, BoutLengths,
    ::testing::Values(LengthCase{"None", {}, 0, 0, 0}, LengthCase{"OneBout", {0, 0, 0, 1}, 3, 3, 3},
                      // Ten bouts of 1 to 10 passes: the 5th and the 9th.
                      LengthCase{"OneToTen", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 5.5, 5, 9},
                      // Eleven bouts: the 6th and the 10th.
                      LengthCase{"OneToEleven", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 6, 6, 10},
                      // 89 short bouts and 11 long: the 90th bout is a long one.
                      LengthCase{"LongTail", {0, 89, 0, 0, 0, 0, 0, 0, 0, 0, 11}, 1.99, 1, 10},
                      LengthCase{"HalfAndHalf", {0, 50, 50}, 1.5, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A final newline gives no empty last line, so a header and one row make two lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        all.push_back(line);
    }
    return all;
}

// Ctrl-C can come before any bout has finished: the figures then say so instead of
// dividing by nothing.
TEST(Report, OfNoBoutFinishedSaysSoInEveryFormat)
{
    // One row with no bouts at all, out of 1000 requested, as a run stopped before any bout
    // finished would report it.
    RunDescription run;
    run.seed = 8;
    run.bouts = 1000;
    run.matchup = annAndBob(Seat::smart, Seat::random);
    run.files = {"Ann.brn", "Bob.brn"};
    run.partial = true;
    const std::vector<ReportRow> rows = {ReportRow{}};

    const std::string table = tableReport(run, rows);
    EXPECT_NE(table.find("PARTIAL: stopped after 0 of 1000 bouts"), std::string::npos) << table;
    EXPECT_NE(table.find("no bout finished"), std::string::npos) << table;
    // Each format is checked for the text "nan", which a division of zero by zero would print.
    EXPECT_EQ(table.find("nan"), std::string::npos) << table;

    const std::string json = jsonReport(run, rows);
    const nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["partial"], true);
    EXPECT_EQ(parsed["bouts"], 0);
    EXPECT_EQ(parsed["requested"], 1000);
    EXPECT_TRUE(parsed["shares"]["fighter1"].is_null());
    // The JSON text itself is checked too, so that the spacing of partial and of the null figures
    // is fixed, not just the parsed values.
    EXPECT_NE(json.find("\"partial\": true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"fighter1\": null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"median\": null"), std::string::npos) << json;
    EXPECT_EQ(json.find("nan"), std::string::npos) << json;

    const std::vector<std::string> csv = lines(csvReport(run, rows));
    ASSERT_EQ(csv.size(), 2u);
    // Seed, bouts, partial flag, names and policies come first; the figures that follow are empty
    // fields.
    EXPECT_TRUE(csv[1].starts_with("8,0,yes,Ann,Bob,smart,random,,,")) << csv[1];
    EXPECT_EQ(csv[1].find("nan"), std::string::npos) << csv[1];
}

} // namespace

struct Utf8Case {
    const char* name;
    // The bytes given, and the text expected back.
    std::string bytes;
    std::string text; // as CSV and JSON write it
};

void PrintTo(const Utf8Case& value, std::ostream* out)
{
    *out << value.name;
}

class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

// The UTF-8 bytes of the replacement character.
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD

TEST_P(ValidUtf8, ReplacesEachByteThatIsNotPartOfACharacter)
{
    EXPECT_EQ(validUtf8(GetParam().bytes), GetParam().text);
}

// Each byte that cannot be part of a well-formed character is replaced on its own, so a sequence
// cut short by an ASCII byte gives one replacement per byte read: CutShort's two leading bytes
// become two replacements before "b".
INSTANTIATE_TEST_SUITE_P(
    Bytes, ValidUtf8,
    ::testing::Values(
        Utf8Case{"Ascii", "Ann", "Ann"}, Utf8Case{"Empty", "", ""},
        Utf8Case{"TwoBytes", "Zo\xC3\xAB", "Zo\xC3\xAB"},
        Utf8Case{"ThreeBytes",
                 "\xE2\x82\xAC"
                 "5",
                 "\xE2\x82\xAC"
                 "5"},
        Utf8Case{"FourBytes", "\xF0\x9F\x97\xA1", "\xF0\x9F\x97\xA1"},
        Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        Utf8Case{"Latin1", "Zo\xEB", "Zo" + replacement},
        Utf8Case{"Latin1BeforeAscii", "Zo\xEBl", "Zo" + replacement + "l"},
        Utf8Case{"CutShort",
                 "a\xE2\x82"
                 "b",
                 "a" + replacement + replacement + "b"},
        Utf8Case{"CutAtTheEnd", "a\xF0\x9F\x97", "a" + replacement + replacement + replacement},
        Utf8Case{"StrayContinuation", "\x80x", replacement + "x"},
        Utf8Case{"Overlong", "\xC0\xAF", replacement + replacement},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", replacement + replacement + replacement},
        Utf8Case{"Surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        Utf8Case{"PastU10FFFF", "\xF4\x90\x80\x80",
                 replacement + replacement + replacement + replacement},
        Utf8Case{"NeverInUtf8", "\xFE\xFF", replacement + replacement},
        Utf8Case{"ControlBytesAreValid", "a\x01\x1F\x7F", "a\x01\x1F\x7F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportText, HexGivesEveryByteAsTwoDigits)
{
    EXPECT_EQ(hexBytes("Zo\xEB"), "5a6feb");
    // Built with an explicit length, so the leading NUL byte stays in the string and comes out as
    // "00".
    EXPECT_EQ(hexBytes(std::string("\0\x7F\x80\xFF", 4)), "007f80ff");
    EXPECT_EQ(hexBytes(""), "");
}

struct ShellCase {
    std::string text;
    std::string word;
};

class ShellWord : public ::testing::TestWithParam<ShellCase> {};

// The word as written, and as bash reads it back, where bash is at hand.
TEST_P(ShellWord, IsReadBackAsTheText)
{
    // The quoted word must match exactly, not only read back correctly.
    const std::string word = shellWord(GetParam().text);
    EXPECT_EQ(word, GetParam().word);
    if (!std::filesystem::exists("/bin/bash")) {
        return;
    }
    // popen's shell unquotes the outer shellWord(word) back to word, which follows "printf %s " in
    // the one argument given to bash; bash then reads word back to the text.
    FILE* shell = popen(("/bin/bash -c \"printf %s \"" + shellWord(word)).c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string read;
    for (int c; (c = std::fgetc(shell)) != EOF;) {
        read += static_cast<char>(c);
    }
    // A zero status means bash ran and exited normally.
    EXPECT_EQ(pclose(shell), 0);
    EXPECT_EQ(read, GetParam().text) << word;
}

// A name of plain characters stays bare; spaces, non-ASCII bytes, $ or backslash are put in single
// quotes; an apostrophe closes the quote, is escaped, and reopens it; a tab needs the $'...' form,
// where it is written \011 and the apostrophe and backslash are escaped.
INSTANTIATE_TEST_SUITE_P(
    Words, ShellWord,
    ::testing::Values(ShellCase{"Ann.brn", "Ann.brn"},
                      ShellCase{"../fighters/Zo\xC3\xAB.brn", "'../fighters/Zo\xC3\xAB.brn'"},
                      ShellCase{"my folder/Ann.brn", "'my folder/Ann.brn'"},
                      ShellCase{"it's.brn", "'it'\\''s.brn'"},
                      ShellCase{"$HOME\\*.brn", "'$HOME\\*.brn'"},
                      ShellCase{"tab\there/it's\\.brn", "$'tab\\011here/it\\'s\\\\.brn'"}));

// A run of Ann against Bob, with bouts of counts made up for the reports.
RunDescription madeUpRun(std::uint64_t bouts)
{
    RunDescription run;
    run.seed = 8;
    run.bouts = bouts;
    run.matchup = annAndBob(Seat::smart, Seat::random);
    // The space in the second path makes every command the reports print quote it.
    run.files = {"Ann.brn", "my folder/Bob.brn"};
    return run;
}

// Every bout is a win for one fighter or the other, and every bout lasted exactly two passes.
ReportRow madeUpRow(int value, std::uint64_t bouts, std::uint64_t firstWon)
{
    ReportRow row;
    row.value = value;
    row.tally.bouts = bouts;
    row.tally.outcomes[firstWins] = firstWon;
    row.tally.outcomes[secondWins] = bouts - firstWon;
    row.tally.passes = {0, 0, bouts};
    return row;
}

// An absent piece returns a message that makes the compared value show which piece was missing.
std::string lineHolding(const std::string& text, const std::string& piece)
{
    for (const std::string& line : lines(text)) {
        if (line.find(piece) != std::string::npos) {
            return line;
        }
    }
    return "(no line holds '" + piece + "')";
}

// "± 28 %" around 100 % would reach past it: with few bouts the line gives the
// interval itself, and keeps "±" where the interval reaches as far either side.
TEST(Report, AtAGlanceGivesTheIntervalWhereItIsNotEvenAboutTheShare)
{
    // 10 of 10 has the Wilson interval 72 to 100 %, and 6 of 10 has 31 to 83 %, neither centred on
    // its share; 612 of 1000 has 58 to 64 %, about 3 % either side of 61 %, so that line uses "±".
    RunDescription run = madeUpRun(10);
    EXPECT_EQ(lineHolding(tableReport(run, {madeUpRow(0, 10, 10)}), "of the bouts"),
              "Ann wins 100 % of the bouts, 95 % interval 72 - 100 % (Bob wins 0 %, both fall "
              "0 %, neither falls 0 %)");
    EXPECT_EQ(lineHolding(tableReport(run, {madeUpRow(0, 10, 6)}), "of the bouts"),
              "Ann wins 60 % of the bouts, 95 % interval 31 - 83 % (Bob wins 40 %, both fall "
              "0 %, neither falls 0 %)");
    run.bouts = 1000;
    EXPECT_EQ(lineHolding(tableReport(run, {madeUpRow(0, 1000, 612)}), "of the bouts"),
              "Ann wins 61 % \u00B1 3 % of the bouts (Bob wins 39 %, both fall 0 %, neither "
              "falls 0 %)");
    // Without UTF-8 the sign is written "+/-".
    run.utf8 = false;
    EXPECT_EQ(lineHolding(tableReport(run, {madeUpRow(0, 1000, 500)}), "of the bouts"),
              "Ann wins 50 % +/- 3 % of the bouts (Bob wins 50 %, both fall 0 %, neither "
              "falls 0 %)");
}

// The columns of the wound tables are the wounds each fighter took, not dealt.
TEST(Report, WoundTablesSayWhoTookTheWounds)
{
    // The table's first column is 34 characters wide, and each fighter's column starts with "taken
    // by".
    const std::string table = tableReport(madeUpRun(10), {madeUpRow(0, 10, 6)});
    EXPECT_EQ(lineHolding(table, "where the wounds landed"),
              "where the wounds landed           taken by Ann    taken by Bob");
    EXPECT_EQ(lineHolding(table, "how heavy they were"),
              "how heavy they were (level)       taken by Ann    taken by Bob");
}

// Where on the screen, in characters, piece begins in line.
std::size_t columnOf(const std::string& line, const std::string& piece)
{
    // Counts only bytes that do not continue a UTF-8 character, so each box-drawing or block
    // character counts as one column; npos when the piece is absent.
    const std::size_t at = line.find(piece);
    return at == std::string::npos
               ? std::string::npos
               : static_cast<std::size_t>(std::count_if(line.begin(),
                                                        line.begin() + static_cast<long>(at),
                                                        [](char c) { return (c & 0xC0) != 0x80; }));
}

// The bars have a heading that is their scale: it starts where they start and is as
// wide as a full bar, 25 cells.
TEST(Report, SweepBarsHaveAHeadingThatIsTheirScale)
{
    for (const bool utf8 : {true, false}) {
        RunDescription run = madeUpRun(8);
        // Two reflex values, 4 and 5, won 100 % and 50 % of their bouts, so one bar is full and
        // the other half.
        run.sweep = Sweep{*sweepAttributeNamed("reflex"), 4, 5};
        run.utf8 = utf8;
        const std::string table = tableReport(run, {madeUpRow(4, 8, 8), madeUpRow(5, 8, 4)});
        const std::string heading = utf8 ? "0 % \u2500\u2500 Ann wins \u2500\u2500\u2500 100 %"
                                         : "0 % -- Ann wins --- 100 %";
        const std::string header = lineHolding(table, "passes");
        // The heading ends the line that names the passes column.
        ASSERT_TRUE(header.ends_with("passes  " + heading)) << table;
        const std::string full = lineHolding(table, "100.0 %");
        const std::string half = lineHolding(table, "50.0 %");
        const std::string block = utf8 ? "\u2588" : "#";
        // A full bar and a half bar must both start at the heading's first column.
        EXPECT_EQ(columnOf(full, block), columnOf(header, heading)) << table;
        EXPECT_EQ(columnOf(half, block), columnOf(header, heading)) << table;
        // A full bar must be exactly 25 cells, the width of the heading.
        std::size_t cells = 0;
        for (std::size_t at = full.find(block); at != std::string::npos;
             at = full.find(block, at + 1)) {
            ++cells;
        }
        EXPECT_EQ(cells, 25u) << full;
        // Appending "|" puts a marker just past the end of the header, so the gap from the
        // heading's start is the heading's width.
        EXPECT_EQ(columnOf(header + "|", "|") - columnOf(header, heading), 25u) << header;
    }
}

// A partial run says which bouts its figures are of and the command that repeats
// exactly those; the seed alone would repeat the whole run, which is not what it shows.
TEST(Report, OfAPartialRunGivesTheCommandThatRepeatsItsFigures)
{
    // 100000 bouts requested, of which the row holds 1234.
    RunDescription run = madeUpRun(100000);
    run.partial = true;
    const std::string table = tableReport(run, {madeUpRow(0, 1234, 600)});
    // The repeating command asks for 1234 bouts, quotes the path with a space, and names only the
    // second policy, the random one.
    EXPECT_TRUE(table.starts_with("Ann against Bob: 100000 bouts, seed 8\n"
                                  "fighters from Ann.brn and my folder/Bob.brn\n"
                                  "PARTIAL: stopped after 1234 of 100000 bouts: the figures are "
                                  "those of bouts 0 to 1233, and this repeats them:\n"
                                  "    brannoch --simulate 1234 Ann.brn 'my folder/Bob.brn' "
                                  "--seed 8 --policy2 random\n\n"))
        << table;
}

// The rows the sweep finished, and the partial lines expected after the report's two opening
// lines.
struct PartialSweep {
    const char* name;
    std::vector<ReportRow> rows;
    std::string lines;
};

void PrintTo(const PartialSweep& value, std::ostream* out)
{
    *out << value.name;
}

class PartialSweepTest : public ::testing::TestWithParam<PartialSweep> {};

TEST_P(PartialSweepTest, GivesTheCommandsThatRepeatItsFigures)
{
    RunDescription run = madeUpRun(500);
    run.partial = true;
    // With these seats, the repeating commands name the first policy, the random one.
    run.matchup.seats = {Seat::random, Seat::smart};
    run.files = {"a/Ann.brn", "Bob.brn"};
    run.sweep = Sweep{*sweepAttributeNamed("toughness"), 2, 6};
    const std::string table = tableReport(run, GetParam().rows);
    const std::string top =
        "Ann's toughness from 2 to 6 against Bob: 500 bouts at each value, seed 8\n"
        "fighters from a/Ann.brn and Bob.brn\n";
    // Compares just the opening lines, the partial lines and the blank line after them, leaving
    // the rest of the report unchecked.
    EXPECT_EQ(table.substr(0, top.size() + GetParam().lines.size() + 1),
              top + GetParam().lines + "\n");
}

// The parts of a repeating command before and after its number of bouts and its range of values.
const std::string command = "    brannoch --simulate ";
const std::string rest = " a/Ann.brn Bob.brn --seed 8 --policy1 random --sweep toughness=";

// The last row with fewer than 500 bouts is the value where the run stopped: the values before it
// are repeated as one range at 500 bouts and the stopped value as its own range at its own count;
// a value stopped after 0 bouts, or a run with no rows, adds no command for it.
INSTANTIATE_TEST_SUITE_P(
    Stops, PartialSweepTest,
    ::testing::Values(
        PartialSweep{"InAValueAfterOthers",
                     {madeUpRow(2, 500, 100), madeUpRow(3, 500, 200), madeUpRow(4, 120, 60)},
                     "PARTIAL: stopped at toughness 4 after 120 of its 500 bouts: the figures "
                     "are those of toughness 2 to 3 and of bouts 0 to 119 at 4, and these repeat "
                     "them:\n" +
                         command + "500" + rest + "2..3\n" + command + "120" + rest + "4..4\n"},
        PartialSweep{"AtTheStartOfAValue",
                     {madeUpRow(2, 500, 100)},
                     "PARTIAL: stopped at toughness 3 after 0 of its 500 bouts: the figures are "
                     "those of toughness 2, and this repeats them:\n" +
                         command + "500" + rest + "2..2\n"},
        PartialSweep{"InTheFirstValue",
                     {madeUpRow(2, 77, 10)},
                     "PARTIAL: stopped at toughness 2 after 77 of its 500 bouts: the figures are "
                     "those of bouts 0 to 76, and this repeats them:\n" +
                         command + "77" + rest + "2..2\n"},
        PartialSweep{
            "BeforeAnyBout", {}, "PARTIAL: stopped at toughness 2 after 0 of its 500 bouts\n"}),
    [](const auto& info) { return std::string(info.param.name); });
