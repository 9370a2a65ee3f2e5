// The seam between the rules and whoever decides: the set of answers a question
// accepts, the question loop that brings a prompt back after a refused answer, and a
// line given as if typed, which the reads must take exactly as a person's line.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/duel_state.h"
#include "core/player.h"

namespace {

struct AnswersCase {
    const char* name;
    Answers answers;
    std::vector<int> inOrder; // every accepted answer, lowest first
    std::vector<int> refused;
};

// Named in test listings by its case, not by its bytes.
void PrintTo(const AnswersCase& value, std::ostream* out)
{
    *out << value.name;
}

class AcceptedAnswers : public ::testing::TestWithParam<AnswersCase> {};

TEST_P(AcceptedAnswers, CountIndexAndTestAlike)
{
    const AnswersCase& c = GetParam();
    ASSERT_EQ(c.answers.count(), static_cast<std::int64_t>(c.inOrder.size()));
    for (std::size_t i = 0; i < c.inOrder.size(); ++i) {
        EXPECT_EQ(c.answers.at(static_cast<std::int64_t>(i)), c.inOrder[i]) << "index " << i;
        EXPECT_TRUE(c.answers.contains(c.inOrder[i])) << c.inOrder[i];
    }
    for (const int answer : c.refused) {
        EXPECT_FALSE(c.answers.contains(answer)) << answer;
    }
    EXPECT_EQ(c.answers.lowest(), c.inOrder.front());
    EXPECT_EQ(c.answers.highest(), c.inOrder.back());
}

INSTANTIATE_TEST_SUITE_P(
    Questions, AcceptedAnswers,
    ::testing::Values(
        AnswersCase{"Stance", Answers(1, 3), {1, 2, 3}, {0, 4, -1}},
        AnswersCase{"NoDiceStillAcceptsNone", Answers(0, 0), {0}, {-1, 1}},
        // A counter or an expulsion, a parry or an evasion; never 3 or 4.
        AnswersCase{"DefenceMenu", Answers(1, 2).add(5, 6), {1, 2, 5, 6}, {0, 3, 4, 7}},
        // A feint-and-cut elsewhere than the declared swing 4.
        AnswersCase{"OtherSwings", Answers(1, 3).add(5, 7), {1, 2, 3, 5, 6, 7}, {4, 0, 8}},
        // An empty run (the declared swing was 1) adds nothing.
        AnswersCase{"EmptyRunSkipped", Answers(1, 0).add(2, 7), {2, 3, 4, 5, 6, 7}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AcceptedAnswers, RunsAsWideAsTheIntRangeAreCountedWithoutOverflow)
{
    const Answers every(INT_MIN, INT_MAX);
    EXPECT_EQ(every.count(), std::int64_t{1} << 32);
    EXPECT_EQ(every.at(0), INT_MIN);
    EXPECT_EQ(every.at(every.count() - 1), INT_MAX);
    const Answers pool(0, INT_MAX);
    EXPECT_EQ(pool.at(pool.count() - 1), INT_MAX);
}

struct NearestCase {
    int wanted;
    int nearest;
};

void PrintTo(const NearestCase& value, std::ostream* out)
{
    *out << value.wanted << " gives " << value.nearest;
}

class NearestAnswer : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestAnswer, IsTheClosestAcceptedLowerOnATie)
{
    // 1, 2, 5, 6: the defence menu.
    const Answers defence = Answers(1, 2).add(5, 6);
    EXPECT_EQ(defence.nearest(GetParam().wanted), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(Menu, NearestAnswer,
                         ::testing::Values(NearestCase{5, 5}, NearestCase{3, 2}, NearestCase{4, 5},
                                           NearestCase{INT_MIN, 1}, NearestCase{INT_MAX, 6},
                                           NearestCase{-7, 1}));

// A player that answers from a list, the way a person might type one answer after
// another, refused ones included.
struct ListedAnswers final : Player {
    std::vector<int> answers;
    std::size_t next = 0;
    int asked = 0;
    bool answer(Console&, const Question&, int& field) override
    {
        ++asked;
        field = answers.at(next++);
        return true;
    }
};

TEST(Decide, BringsThePromptBackUntilTheAnswerIsAccepted)
{
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    const DuelState state;
    ListedAnswers player;
    player.answers = {7, 0, 3};
    int field = 0;
    decide(player, console, {Decision::stance, 1, state, Answers(1, 3)}, field,
           [&] { console.print("stance? "); });
    EXPECT_EQ(field, 3);
    EXPECT_EQ(player.asked, 3);
    EXPECT_EQ(out.str(), "stance? stance? stance? ");
}

TEST(TypedLine, IsShownAndReadAheadOfWhatThePersonHasTypedAlready)
{
    std::istringstream in("4\n");
    std::ostringstream out;
    Console console(in, out);
    console.print("prompt: ");
    console.type("12");
    int field = 0;
    ASSERT_TRUE(console.readNumber(field));
    EXPECT_EQ(field, 12);
    // The typed line's end stays in the input, as a person's would: a one-character
    // read takes it, and the person's own answer follows.
    char answer = 'x';
    console.readCharacter(answer);
    EXPECT_EQ(answer, '\n');
    ASSERT_TRUE(console.readNumber(field));
    EXPECT_EQ(field, 4);
    EXPECT_EQ(out.str(), "prompt: 12\n");
}

TEST(TypedLine, IsReadInTheOrderTypedAfterTheLastLineEndLeftOver)
{
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    int field = 0;
    console.type("5");
    ASSERT_TRUE(console.readNumber(field));
    console.type("-3");
    ASSERT_TRUE(console.readNumber(field));
    EXPECT_EQ(field, -3);
    // Only the last line end is left; after it the input has ended.
    char answer = 'x';
    console.readCharacter(answer);
    EXPECT_EQ(answer, '\n');
    EXPECT_THROW(console.readNumber(field), InputEnded);
}

TEST(TypedLine, SilencedConsoleReadsItButShowsNothing)
{
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    console.silence();
    console.print("what was rolled: %d", 5);
    console.type("9");
    int field = 0;
    ASSERT_TRUE(console.readNumber(field));
    EXPECT_EQ(field, 9);
    EXPECT_EQ(out.str(), "");
}

} // namespace
