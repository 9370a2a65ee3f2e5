// Attack declarations: the technique menu and what each technique asks, the
// announcement of every attack code, and the feint.
#include <gtest/gtest.h>

#include <string>

#include "core/duel_state.h"
#include "exchange/attack.h"
#include "exchange_texts.h"
#include "scripted_duel.h"

namespace {

// ---- The technique menu ----

TEST(DeclareAttack, BeatWeaponWhileAvailableNeedsNoArea)
{
    // With a beat available, answer 1 picks beating the weapon (code 15) and no area question
    // follows; the beat flag is used up and none of the 5 dice are spent.
    ScriptedDuel sd("1\n");
    nameFighters(sd.duel, 5, 5);
    sd.duel.state.beatAvailable = 1;
    declareAttack(sd.duel, 1, cutOrThrustFirst);
    EXPECT_EQ(sd.output(), techniqueMenu("Ann", true));
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 15);
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 5);
    EXPECT_EQ(sd.duel.state.beatAvailable, 0);
}

// Refused answers print the whole menu again; the last answer is a cut at the chest.
TEST(DeclareAttack, RefusedTechniquesShowTheMenuAgain)
{
    ScriptedDuel sd("1\n4\n5\n0\nx\n2\n12\n");
    nameFighters(sd.duel, 5, 5);
    sd.duel.state.beatAvailable = 0;
    declareAttack(sd.duel, 2, cutOrThrust);
    std::string menu = techniqueMenu("Bo", false, "\n2.Cut or Thrust(0)");
    std::string expected;
    // Five refused answers (1 while no beat is available, 4, 5, 0 and the non-number x) and the
    // accepted 2 make six menus, before one area menu takes 12.
    for (int i = 0; i < 6; ++i) {
        expected += menu;
    }
    EXPECT_EQ(sd.output(), expected + areaMenu());
    EXPECT_EQ(sd.duel.fighter(2).attackCode, 12);
}

TEST(DeclareAttack, CutOrThrustAsksForTheAreaUntilItIsOneToFourteen)
{
    ScriptedDuel sd("2\n15\n0\n-3\n14\n");
    nameFighters(sd.duel, 5, 5);
    sd.duel.state.beatAvailable = 1;
    declareAttack(sd.duel, 1, cutOrThrust);
    // The areas 15, 0 and -3 are refused and 14 is taken, so four area menus follow the one
    // technique menu.
    EXPECT_EQ(sd.output(), techniqueMenu("Ann", true, "\n2.Cut or Thrust(0)") + areaMenu() +
                               areaMenu() + areaMenu() + areaMenu());
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 14);
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 5);
    // The beat flag is cleared even though a cut or thrust was chosen instead of the beat.
    EXPECT_EQ(sd.duel.state.beatAvailable, 0);
}

TEST(DeclareAttack, EvasiveAttackPaysADieAndSetsEvadeDiceAside)
{
    ScriptedDuel sd("3\n8\n0\n3\n5\n-1\n4\n");
    nameFighters(sd.duel, 5, 5);
    declareAttack(sd.duel, 1, cutOrThrustFirst);
    // The evasive attack pays one die first, leaving 4. Areas 8 and 0 fall outside 1-7 and are
    // refused before 3 is taken. Evading with 5 (above 4) or -1 is refused before 4, which leaves
    // no dice available.
    const std::string areas = swingLines + "\nwhich area(1-7)?: ";
    const std::string evade = "\nhow many dice do you want to evade with (available 4)?: ";
    EXPECT_EQ(sd.output(), techniqueMenu("Ann", false) +
                               "\n*1 dice spent to execute an evasive attack*\n" + areas + areas +
                               areas + evade + evade + evade);
    const Fighter& ann = sd.duel.fighter(1);
    EXPECT_EQ(ann.attackCode, 3);
    EXPECT_EQ(ann.evadeDice, 4);
    EXPECT_EQ(ann.availableDice, 0);
}

// Without a die to pay with, an evasive attack is refused like the options not
// added yet, so its evade question is never left without an acceptable answer.
TEST(DeclareAttack, EvasiveAttackNeedsADie)
{
    for (const int pool : {0, -2}) {
        // Technique 3 is refused, the menu comes again, and 2 then area 1 give attack code 1 with
        // the pool left untouched.
        ScriptedDuel sd("3\n2\n1\n");
        nameFighters(sd.duel, pool, 5);
        declareAttack(sd.duel, 1, cutOrThrustFirst);
        EXPECT_EQ(sd.output(),
                  techniqueMenu("Ann", false) + techniqueMenu("Ann", false) + areaMenu())
            << "pool " << pool;
        EXPECT_EQ(sd.duel.fighter(1).attackCode, 1);
        EXPECT_EQ(sd.duel.fighter(1).availableDice, pool);
    }
}

TEST(DeclareAttack, EvasiveAttackWithOneDieCanOnlyEvadeWithNone)
{
    // One die pays for the evasion, so only 0 can be evaded with: 1 is refused once, then 0 is
    // taken.
    ScriptedDuel sd("3\n7\n1\n0\n");
    nameFighters(sd.duel, 1, 5);
    declareAttack(sd.duel, 1, cutOrThrustFirst);
    const std::string evade = "\nhow many dice do you want to evade with (available 0)?: ";
    EXPECT_EQ(sd.output(), techniqueMenu("Ann", false) +
                               "\n*1 dice spent to execute an evasive attack*\n" + swingLines +
                               "\nwhich area(1-7)?: " + evade + evade);
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 0);
    EXPECT_EQ(sd.duel.fighter(1).evadeDice, 0);
}

// ---- The announcement ----

struct Announcement {
    int attackCode;
    std::string words; // between "will " and " of"
    int targetNumber;  // 99 when the code leaves it alone
};

class DescribeAttack : public ::testing::TestWithParam<Announcement> {};

TEST_P(DescribeAttack, NamesKindAndPlaceAndSetsTheTargetNumber)
{
    const Announcement& a = GetParam();
    ScriptedDuel sd;
    nameFighters(sd.duel, 5, 5);
    sd.duel.fighter(2).attackCode = a.attackCode;
    // Presetting 99 shows whether describeAttack wrote a target number at all.
    sd.duel.fighter(2).targetNumber = 99;
    describeAttack(sd.duel, 2);
    EXPECT_EQ(sd.output(), "\nBo will " + a.words + " of Ann");
    EXPECT_EQ(sd.duel.fighter(2).targetNumber, a.targetNumber);
}

// Slashes (1-7), the beat (15) and the pommel strike (16) set target number 6, and thrusts (8-14)
// set 7. Codes 0, 17 and -1 still print the frame with empty words, that is "will  of", and leave
// 99 in place.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, DescribeAttack,
    ::testing::Values(
        Announcement{0, "", 99}, Announcement{1, "slash at the lower legs", 6},
        Announcement{2, "slash at the upper legs", 6},
        Announcement{3, "slash at the midsection", 6},
        Announcement{4, "slash at the shoulder/neck", 6}, Announcement{5, "slash at the head", 6},
        Announcement{6, "slash at the pelvic region", 6}, Announcement{7, "slash at the arms", 6},
        Announcement{8, "thrust at the lower legs", 7},
        Announcement{9, "thrust at the upper legs", 7},
        Announcement{10, "thrust at the pelvic region", 7},
        Announcement{11, "thrust at the belly", 7}, Announcement{12, "thrust at the chest", 7},
        Announcement{13, "thrust at the head", 7}, Announcement{14, "thrust at the arms", 7},
        Announcement{15, "beat the weapon", 6}, Announcement{16, "pommel strike at the head", 6},
        Announcement{17, "", 99}, Announcement{-1, "", 99}));

// ---- The feint ----

class ChooseFeint : public ::testing::Test {
  protected:
    // Both pools start at 9 so the pool passed to chooseFeint is the only one that limits the
    // offer.
    ChooseFeint() { nameFighters(sd.duel, 9, 9); }

    // Resets the attack code and committed dice before each call so loops over cases start alike;
    // returns the pool chooseFeint leaves.
    int feint(int attackCode, int pool)
    {
        sd.duel.fighter(1).attackCode = attackCode;
        sd.duel.fighter(1).committedDice = 4;
        return chooseFeint(sd.duel, 1, attackCode, pool, "Ann");
    }

    // Starts with no input; each test loads its answers through sd.in.
    ScriptedDuel sd{""};
};

TEST_F(ChooseFeint, NotOfferedForAThrustABeatAPommelStrikeOrASmallPool)
{
    struct Case {
        int attackCode;
        int pool;
    };
    // Thrusts 8 and 14, the beat, the pommel strike and code 0 get no offer. A cut with pool 2 or
    // -1 gets none either, while the later tests show pool 3 does.
    for (const Case c :
         {Case{8, 9}, Case{14, 9}, Case{15, 9}, Case{16, 9}, Case{0, 9}, Case{3, 2}, Case{3, -1}}) {
        EXPECT_EQ(feint(c.attackCode, c.pool), c.pool) << c.attackCode << " " << c.pool;
        // Output is never cleared in this loop, so each check also confirms no earlier case
        // printed anything.
        EXPECT_EQ(sd.output(), "");
        EXPECT_EQ(sd.duel.fighter(1).attackCode, c.attackCode);
    }
}

const std::string feintOffer = "\n*Ann can choose to delcare a feint!*\n";
const std::string feintMenu = "\nis Ann\n1.Not feinting\n2.Executing a feint-and-cut\n?: ";
const std::string feintMenuAgainstParry =
    "\nis Ann\n1.Not feinting\n2.Executing a feint-and-cut\n3.Executing a feint-and thrust\n?: ";

TEST_F(ChooseFeint, NotFeintingKeepsEverything)
{
    sd.in.str("1\n");
    EXPECT_EQ(feint(2, 3), 3);
    EXPECT_EQ(sd.output(), feintOffer + feintMenu);
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 2);
    EXPECT_EQ(sd.duel.fighter(1).committedDice, 4);
}

TEST_F(ChooseFeint, FeintAndCutMovesTheAttackAndBuysDice)
{
    // Technique 3 is refused without a parry, and 2 pays one die. The new area 4 (the attack's own
    // code) and 9 are refused before 6. Of the extra dice, 3 and 0 are refused before 2.
    sd.in.str("3\n2\n4\n9\n6\n3\n0\n2\n");
    // From 6, one die goes to the feint and the other four go with adding two dice, leaving 1; the
    // committed dice rise from 4 to 6.
    EXPECT_EQ(feint(4, 6), 1);
    const std::string where = "\nWhere is the new attack going?" + swingLines + "\n?: ";
    const std::string extra = "\nhow many additional dice do you wish to roll? (2 availiable)\n?: ";
    EXPECT_EQ(sd.output(), feintOffer + feintMenu + feintMenu +
                               "\n*1 dice spent to execute a feint-and-cut*\n" + where + where +
                               where + extra + extra + extra + "\n*2 dice spent to add 2 dice*\n");
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 6);
    EXPECT_EQ(sd.duel.fighter(1).committedDice, 6);
    // A feint does not announce the new attack or change its target number.
    EXPECT_EQ(sd.duel.fighter(1).targetNumber, 0);
}

TEST_F(ChooseFeint, FeintAndThrustOnlyAgainstAParry)
{
    // Defence technique 5 adds the third menu entry, so 3 is taken at once.
    sd.duel.state.defenseTechnique = 5;
    // Thrust area 7 is refused and 13 is taken. Adding one die takes the pool from 3 to 0 after
    // the feint's die and raises the committed dice to 5.
    sd.in.str("3\n7\n13\n1\n");
    EXPECT_EQ(feint(1, 3), 0);
    EXPECT_EQ(sd.output(),
              feintOffer + feintMenuAgainstParry +
                  "\n*1 dice spent to execute a feint-and-thrust*\n" +
                  "\nWhere is the new attack going?" + thrustLines +
                  "\n?: " + "\nWhere is the new attack going?" + thrustLines +
                  "\n?: " + "\nhow many additional dice do you wish to roll? (1 availiable)\n?: " +
                  "\n*1 dice spent to add 1 dice*\n");
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 13);
    EXPECT_EQ(sd.duel.fighter(1).committedDice, 5);
}

TEST_F(ChooseFeint, FeintAndThrustRefusedAgainstEveryOtherDefence)
{
    for (const int technique : {0, 1, 2, 7, 8, 9}) {
        sd.clearOutput();
        // Reading the previous script to its end can leave eof set, and str() does not reset the
        // stream's flags, so clear() has to run first.
        sd.in.clear();
        sd.in.str("3\n1\n");
        sd.duel.state.defenseTechnique = technique;
        // Answer 3 is refused and 1 declines the feint, so the pool of 5 comes back whole after
        // two menus.
        EXPECT_EQ(feint(1, 5), 5);
        EXPECT_EQ(sd.output(), feintOffer + feintMenu + feintMenu) << technique;
    }
}

} // namespace
