// The defence menu: what each pool may choose, what a choice costs and aims at,
// and the evasion kinds.
#include <gtest/gtest.h>

#include <string>

#include "core/duel_state.h"
#include "exchange/defence.h"
#include "exchange_texts.h"
#include "scripted_duel.h"

namespace {

const std::string tooSmall = "\n*your pool is too small to do that--try again*";

struct DefenceCase {
    std::string name;
    int pool;
    std::string answers;
    int menus;            // times the whole menu is printed
    int tooSmallMessages; // refusals of a counter or an expulsion for a small pool
    std::string afterMenus;
    int technique;
    int targetNumber;
    int poolAfter;
};

class ChooseDefence : public ::testing::TestWithParam<DefenceCase> {};

TEST_P(ChooseDefence, AsksUntilAnAcceptedTechniqueAndPaysForIt)
{
    const DefenceCase& c = GetParam();
    ScriptedDuel sd(c.answers);
    nameFighters(sd.duel, 5, c.pool);
    sd.duel.fighter(2).targetNumber = 99;
    chooseDefence(sd.duel, 2);

    std::string expected;
    int messages = c.tooSmallMessages;
    for (int i = 0; i < c.menus; ++i) {
        expected += defenceMenu("Bo");
        // The refusals come first in every case below.
        if (messages > 0) {
            expected += tooSmall;
            --messages;
        }
    }
    EXPECT_EQ(sd.output(), expected + c.afterMenus);
    EXPECT_EQ(sd.duel.state.defenseTechnique, c.technique);
    EXPECT_EQ(sd.duel.fighter(2).targetNumber, c.targetNumber);
    EXPECT_EQ(sd.duel.fighter(2).availableDice, c.poolAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, ChooseDefence,
    ::testing::Values(
        DefenceCase{"CounterWithThreeDice", 3, "1\n", 1, 0, "\n*2 dice are spent to do a counter*",
                    1, 6, 1},
        DefenceCase{"ExpulsionWithFiveDice", 5, "2\n", 1, 0,
                    "\n*2 dice are spent to do an expulsion*", 2, 6, 3},
        DefenceCase{"ParryIsFree", 1, "5\n", 1, 0, "", 5, 6, 1},
        DefenceCase{"CounterRefusedWithTwoDice", 2, "1\n5\n", 2, 1, "", 5, 6, 2},
        DefenceCase{"ExpulsionRefusedWithOneDie", 1, "2\n1\n6\n1\n", 3, 2, evasionMenu, 7, 4, 1},
        DefenceCase{"BelowZeroOnlyParryOrEvade", -2, "1\n2\n5\n", 3, 2, "", 5, 6, -2},
        DefenceCase{"GrappleHalfSwordAndOthersRefusedSilently", 4, "3\n4\n0\n7\n-1\nq\n5\n", 7, 0,
                    "", 5, 6, 4},
        DefenceCase{"FullEvasion", 4, "6\n1\n", 1, 0, evasionMenu, 7, 4, 4},
        DefenceCase{"PartialEvasion", 4, "6\n2\n", 1, 0, evasionMenu, 8, 7, 4},
        DefenceCase{"DuckAndWeave", 4, "6\n3\n", 1, 0, evasionMenu, 9, 9, 4},
        DefenceCase{"EvasionKindAskedAgainUntilOneToThree", 4, "6\n0\n4\n-1\nz\n2\n", 1, 0,
                    evasionMenu + evasionMenu + evasionMenu + evasionMenu + evasionMenu, 8, 7, 4}),
    [](const auto& info) { return info.param.name; });

// A refused answer that is not a number must not let an earlier, acceptable value of
// the technique through.
TEST(ChooseDefenceInput, NonNumberIsRefusedWhateverTheTechniqueHeld)
{
    ScriptedDuel sd("parry\n6\n1\n");
    nameFighters(sd.duel, 5, 4);
    sd.duel.state.defenseTechnique = 5;
    chooseDefence(sd.duel, 2);
    EXPECT_EQ(sd.output(), defenceMenu("Bo") + defenceMenu("Bo") + evasionMenu);
    EXPECT_EQ(sd.duel.state.defenseTechnique, 7);
}

// A defender without dice is asked nothing and an earlier technique no longer counts.
TEST(ChooseDefenceInput, EmptyPoolChoosesNothing)
{
    ScriptedDuel sd("5\n");
    nameFighters(sd.duel, 5, 0);
    sd.duel.state.defenseTechnique = 1;
    sd.duel.fighter(2).targetNumber = 4;
    chooseDefence(sd.duel, 2);
    EXPECT_EQ(sd.output(), "");
    EXPECT_EQ(sd.duel.state.defenseTechnique, 0);
    EXPECT_EQ(sd.duel.fighter(2).targetNumber, 4);
    EXPECT_EQ(sd.duel.fighter(2).availableDice, 0);
}

} // namespace
