// The computer at a fighter's seat, played through whole dialogues: its answers are
// typed lines, so the same game typed by a person rolls the same dice and prints the
// same text but for the echoes; its throw is secret; it only gives answers its
// questions accept, and every bout it plays ends.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/duel_state.h"
#include "duel/run_duel.h"
#include "players/computer.h"
#include "scripted_duel.h"
#include "working_folder.h"

namespace {

const std::string setUp = "Ann Bob\nn\n12 12\n5 5 5 5 5 5 5 5 5 5 5 5\n";
const std::string declineBoth = "n\nn\n";

// One answer given in a dialogue: who gave it, what it was, and where its echo (if
// any) stands in the output.
struct Given {
    int fighter;
    Decision decision;
    int answer;
    bool accepted;
    std::size_t echoStart;
    std::size_t echoEnd;
};

// Passes each question on to the player behind it (the keyboard when none) and writes
// down the answer. A dialogue that asks far more questions than any bout needs is taken
// to be looping and is stopped.
class Recorder final : public Player {
  public:
    Recorder(Player* behind, std::ostringstream& out, std::vector<Given>& log)
        : behind_(behind), out_(out), log_(log)
    {
    }

    struct TooManyQuestions {};
    static constexpr std::size_t mostQuestions = 200000;

    bool answer(Console& console, const Question& question, int& field) override
    {
        if (log_.size() >= mostQuestions) {
            throw TooManyQuestions{};
        }
        const auto start = static_cast<std::size_t>(out_.tellp());
        Keyboard keyboard;
        const bool read =
            (behind_ != nullptr ? *behind_ : keyboard).answer(console, question, field);
        log_.push_back({question.fighter, question.decision, field,
                        read && question.accepted.contains(field), start,
                        static_cast<std::size_t>(out_.tellp())});
        return read;
    }

  private:
    Player* behind_;
    std::ostringstream& out_;
    std::vector<Given>& log_;
};

struct Played {
    std::string output;
    std::vector<Given> given;
};

// A whole dialogue from answers, with the computer at the seats that are not the keyboard.
Played play(const std::string& answers, std::uint32_t seed, std::array<Seat, 2> seats,
            bool silenced = false)
{
    ScriptedDuel scripted(answers);
    if (silenced) {
        scripted.console.silence();
    }
    Played played;
    std::unique_ptr<Computer> computers[2];
    std::unique_ptr<Recorder> recorders[2];
    for (int number = 1; number <= 2; ++number) {
        computers[number - 1] = makeComputer(seats[number - 1], seed, number);
        recorders[number - 1] =
            std::make_unique<Recorder>(computers[number - 1].get(), scripted.out, played.given);
    }
    EXPECT_EQ(runProgram(scripted.console, seed, {recorders[0].get(), recorders[1].get()}), 0);
    played.output = scripted.output();
    return played;
}

// The answers of the fighters in keep, typed one to a line.
std::string typed(const std::vector<Given>& given, std::array<bool, 2> keep)
{
    std::string lines;
    for (const Given& g : given) {
        if (keep[g.fighter - 1]) {
            lines += std::to_string(g.answer) + "\n";
        }
    }
    return lines;
}

// The output without the echoes of the fighters in drop.
std::string withoutEchoes(const Played& played, std::array<bool, 2> drop)
{
    std::string text;
    std::size_t from = 0;
    for (const Given& g : played.given) {
        if (drop[g.fighter - 1]) {
            text += played.output.substr(from, g.echoStart - from);
            from = g.echoEnd;
        }
    }
    return text + played.output.substr(from);
}

struct SeatsCase {
    const char* name;
    std::array<Seat, 2> seats;
    std::uint32_t seed;
};

void PrintTo(const SeatsCase& value, std::ostream* out)
{
    *out << value.name;
}

class AgainstTheComputer : public ::testing::TestWithParam<SeatsCase> {};

TEST_P(AgainstTheComputer, ReplaysByteForByteFromTheSameSeed)
{
    const SeatsCase& c = GetParam();
    const Played first = play(setUp + declineBoth, c.seed, {c.seats[0], c.seats[1]});
    ASSERT_NE(first.output.find("\n**********\n\n"), std::string::npos) << "no bout was played";
    EXPECT_EQ(play(setUp + declineBoth, c.seed, c.seats).output, first.output);
    EXPECT_NE(play(setUp + declineBoth, c.seed + 1, c.seats).output, first.output);
}

TEST_P(AgainstTheComputer, TypedByAPersonRollsTheSameDiceAndPrintsTheSameButTheEchoes)
{
    const SeatsCase& c = GetParam();
    // The computer at both seats first, to have every answer of the game.
    const Played computer = play(setUp + declineBoth, c.seed, c.seats);
    ASSERT_GT(computer.given.size(), 4u);
    for (const Given& g : computer.given) {
        // Each echo is the answer and a line end, as a terminal shows a typed line.
        EXPECT_EQ(computer.output.substr(g.echoStart, g.echoEnd - g.echoStart),
                  std::to_string(g.answer) + "\n");
    }

    // Fighter 1's answers typed by a person, fighter 2 still the computer.
    const Played half = play(setUp + typed(computer.given, {true, false}) + declineBoth, c.seed,
                             {Seat::keyboard, c.seats[1]});
    EXPECT_EQ(half.output, withoutEchoes(computer, {true, false}));

    // Every answer typed.
    const Played person = play(setUp + typed(computer.given, {true, true}) + declineBoth, c.seed,
                               {Seat::keyboard, Seat::keyboard});
    EXPECT_EQ(person.output, withoutEchoes(computer, {true, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Seats, AgainstTheComputer,
    ::testing::Values(SeatsCase{"SmartAgainstSmart", {Seat::smart, Seat::smart}, 42},
                      SeatsCase{"RandomAgainstSmart", {Seat::random, Seat::smart}, 7},
                      SeatsCase{"SmartAgainstRandom", {Seat::smart, Seat::random}, 1234567},
                      SeatsCase{"RandomAgainstRandom", {Seat::random, Seat::random}, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// The first pass of a bout against the computer at fighter 2's seat, with fighter 1
// throwing red or white.
Played firstThrows(int fighter1Throws, Seat computer, std::uint32_t seed)
{
    return play(setUp + "2\n" + std::to_string(fighter1Throws) + "\n", seed,
                {Seat::keyboard, computer});
}

TEST(ComputerThrow, DoesNotDependOnTheOpponentsThrowOfTheSamePass)
{
    for (const Seat computer : {Seat::smart, Seat::random}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            std::vector<Given> throws[2];
            for (const int red : {0, 1}) {
                for (const Given& g : firstThrows(red, computer, seed).given) {
                    if (g.decision == Decision::redOrWhite) {
                        throws[red].push_back(g);
                    }
                }
                ASSERT_GE(throws[red].size(), 2u);
                ASSERT_EQ(throws[red][0].fighter, 1);
                ASSERT_EQ(throws[red][0].answer, red);
                ASSERT_EQ(throws[red][1].fighter, 2);
            }
            EXPECT_EQ(throws[0][1].answer, throws[1][1].answer)
                << nameOf(computer) << " at seed " << seed;
        }
    }
}

// Fighter 2 is asked for its throw knowing fighter 1's red only as it was before the
// throws: a spy at fighter 2's seat sees it unchanged whatever fighter 1 threw.
TEST(ComputerThrow, IsAskedWithTheDuelAsItStoodBeforeEitherThrew)
{
    struct Spy final : Player {
        std::vector<int> seen;
        bool answer(Console&, const Question& question, int& field) override
        {
            if (question.decision == Decision::redOrWhite && question.fighter == 2) {
                seen.push_back(question.known.fighters[0].red);
            }
            field = question.accepted.lowest();
            return true;
        }
    };
    for (const int red : {0, 1}) {
        Spy spy;
        ScriptedDuel scripted(setUp + "2\n" + std::to_string(red) + "\n");
        runProgram(scripted.console, 5, {nullptr, &spy});
        ASSERT_FALSE(spy.seen.empty());
        EXPECT_EQ(spy.seen.front(), 0) << "fighter 1 threw " << red;
    }
}

// Character files for the long run: fair, lopsided, frail, damaged, missing and far
// outside the ranges the attribute entry would allow.
struct Fighters {
    const char* name;
    const char* ann; // null: no file
    const char* bob;
    // The random policy puts any count from none to the whole pool to a roll, and every
    // die is rolled: with a pool of a billion dice one roll takes seconds, for it as for
    // a person who types such a number. It plays only the pools that stay playable.
    bool randomToo = true;
};

void PrintTo(const Fighters& value, std::ostream* out)
{
    *out << value.name;
}

const Fighters longRunFighters[] = {
    {"Equal", "12 5 5 5 5 5 5 0 0 ", "12 5 5 5 5 5 5 0 0 "},
    {"Lopsided", "20 8 8 8 8 8 8 3 1 ", "6 2 2 2 2 2 2 0 9 "},
    {"Frail", "8 5 5 5 1 5 5 0 0 ", "1 2 2 2 1 2 2 0 0 "},
    {"Tiny", "1 5 5 5 5 5 5 0 0 ", "2 5 5 5 5 5 5 0 0 "},
    // A strong will turns pain negative, and negative pain grows the pool.
    {"OutOfRange", "12 1000 -50 0 3 40 -20 0 0 ", "12 0 0 0 1 -40 30 2147483647 -5 "},
    {"Large", "60 10 10 10 10 10 10 0 0 ", "45 10 2 10 10 2 10 0 0 "},
    {"Damaged", "12 5 x", "9 4 4 4 4 4 4 0 0 "},
    {"MissingAndZeroPool", nullptr, "0 5 5 5 5 5 5 0 0 "},
    // The largest pool there is, and a will so strong that every wound shrinks pain.
    {"Huge", "2147483647 5 5 5 5 5 5 0 0 ", "12 5 5 5 5 2147483647 5 0 0 ", false},
};

class LongRun : public InWorkingFolder, public ::testing::WithParamInterface<Fighters> {};

// Both computers play many bouts from each pair of files, answering every question at
// the first asking, and every bout ends. What the attribute entry asks for is answered
// with 5s; the rest of them is passed over by the rematch question.
TEST_P(LongRun, ComputersGiveOnlyAcceptedAnswersAndEveryBoutEnds)
{
    const Fighters& f = GetParam();
    if (f.ann != nullptr) {
        std::ofstream("Ann.brn") << f.ann;
    }
    std::ofstream("Bob.brn") << f.bob;
    std::string answers = "Ann Bob\ny\n";
    for (int i = 0; i < 14; ++i) {
        answers += "5\n";
    }
    answers += declineBoth;

    const std::vector<Seat> policies =
        f.randomToo ? std::vector{Seat::smart, Seat::random} : std::vector{Seat::smart};
    for (const Seat one : policies) {
        for (const Seat two : policies) {
            for (std::uint32_t seed = 1; seed <= 25; ++seed) {
                Played played;
                ASSERT_NO_THROW(played = play(answers, seed, {one, two}, true))
                    << nameOf(one) << " against " << nameOf(two) << " at seed " << seed
                    << " asked more questions than any bout needs";
                for (const Given& g : played.given) {
                    ASSERT_TRUE(g.accepted)
                        << nameOf(one) << " against " << nameOf(two) << " at seed " << seed
                        << ": fighter " << g.fighter << " answered " << g.answer
                        << ", which its question refuses";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LongRun, ::testing::ValuesIn(longRunFighters),
                         [](const auto& info) { return std::string(info.param.name); });

class FirstBout : public InWorkingFolder {};

// The balance simulation plays bouts with playFirstBout; what it plays must be the
// game's own first bout after loading the same fighters.
TEST_F(FirstBout, IsTheGamesFirstBoutAfterLoadingTheFighters)
{
    std::ofstream("Ann.brn") << "12 6 4 5 5 4 6 2 1 ";
    std::ofstream("Bob.brn") << "11 5 5 6 4 5 5 0 3 ";
    for (std::uint32_t seed : {3u, 42u, 4000000000u}) {
        const std::array<Seat, 2> seats = {Seat::smart, Seat::random};
        ScriptedDuel game("Ann Bob\ny\n" + declineBoth);
        runProgram(game.console, seed, seats);
        const std::string whole = game.output();
        const std::string loaded = "\n        3 death(s)";
        const std::string closing = "\n**********\n\n";
        const std::size_t start = whole.find(loaded);
        const std::size_t end = whole.find(closing);
        ASSERT_NE(start, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        const std::string boutText =
            whole.substr(start + loaded.size(), end + closing.size() - start - loaded.size());

        Fighter ann;
        ann.name = "Ann";
        ann.combatPool = 12, ann.strength = 6, ann.toughness = 4, ann.endurance = 5;
        ann.health = 5, ann.willpower = 4, ann.reflex = 6, ann.kills = 2, ann.deaths = 1;
        Fighter bob;
        bob.name = "Bob";
        bob.combatPool = 11, bob.strength = 5, bob.toughness = 5, bob.endurance = 6;
        bob.health = 4, bob.willpower = 5, bob.reflex = 5, bob.kills = 0, bob.deaths = 3;
        ScriptedDuel bout;
        const auto computers =
            std::array{makeComputer(seats[0], seed, 1), makeComputer(seats[1], seed, 2)};
        bout.duel.players[0] = computers[0].get();
        bout.duel.players[1] = computers[1].get();
        playFirstBout(bout.duel, ann, bob, seed);
        EXPECT_EQ(bout.output(), boutText) << "seed " << seed;
    }
}

} // namespace
