// The opening steps of an exchange (stance, shock, the initiative, the new round),
// the order of the declarations, whole exchanges played from typed answers, and the
// target number every roll uses.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/duel_state.h"
#include "exchange/exchange.h"
#include "exchange_texts.h"
#include "scripted_duel.h"

namespace {

const std::string circle = "\nboth fighters circle around one another...";

// ---- Shock at the start of an exchange ----

struct ShockCase {
    std::string name;
    int exchangeIndex;
    int shock;
    int pain;
    int pool;
    int poolAfter;
    std::string line;
};

class Shock : public ::testing::TestWithParam<ShockCase> {};

TEST_P(Shock, CostsDiceOnceAndIsCleared)
{
    const ShockCase& c = GetParam();
    ScriptedDuel sd;
    nameFighters(sd.duel, c.pool, 3);
    sd.duel.state.exchangeIndex = c.exchangeIndex;
    Fighter& ann = sd.duel.fighter(1);
    ann.shock = c.shock;
    ann.pain = c.pain;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + c.line + circle);
    EXPECT_EQ(ann.availableDice, c.poolAfter);
    EXPECT_EQ(ann.shock, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shock,
    ::testing::Values(
        ShockCase{"FirstExchangeTakesWhatPainHasNot", 0, 3, 1, 5, 3,
                  "\n*Ann loses 2 more dice from shock*\n"},
        ShockCase{"SecondExchangeTakesAll", 1, 3, 1, 5, 2, "\n*Ann loses 3 dice from shock*\n"},
        ShockCase{"PainAboveShockTakesNothing", 0, 1, 2, 5, 5, ""},
        ShockCase{"PoolNeverBelowZero", 1, 7, 0, 2, 0, "\n*Ann loses 7 dice from shock*\n"},
        ShockCase{"NegativeShockIgnored", 1, -3, 0, 2, 2, ""},
        // Only a pool the shock takes below zero is raised; one left below zero by a
        // stance stays as it is.
        ShockCase{"PoolBelowZeroUntouchedWithoutShock", 0, 1, 1, -1, -1, ""},
        // A will loaded far below zero makes a shock at the top of the int range.
        ShockCase{"HugeShockOnAPoolBelowZero", 1, INT_MAX, 0, -2, 0,
                  "\n*Ann loses 2147483647 dice from shock*\n"},
        // A will loaded near the top of the int range leaves pain far below zero, and
        // shock less pain then passes the top of the range.
        ShockCase{"ShockOverPainFarBelowZero", 0, 5, INT_MIN + 2, 3, 0,
                  "\n*Ann loses 2147483647 more dice from shock*\n"}),
    [](const auto& info) { return info.param.name; });

TEST(ExchangeOpening, BothFightersShockedFighterOneFirst)
{
    ScriptedDuel sd;
    nameFighters(sd.duel, 4, 4);
    sd.duel.fighter(1).shock = 1;
    sd.duel.fighter(2).shock = 2;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + "\n*Ann loses 1 more dice from shock*\n" +
                               "\n*Bo loses 2 more dice from shock*\n" + circle);
}

// The stance modifier comes before shock; a declared stance changes the pool once.
TEST(ExchangeOpening, StanceModifierThenShock)
{
    ScriptedDuel sd;
    nameFighters(sd.duel, 4, 4);
    sd.duel.fighter(1).stance = 1; // Defensive and white: two dice more
    sd.duel.fighter(1).shock = 1;
    runExchange(sd.duel);
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 5);
    EXPECT_EQ(sd.duel.fighter(1).stance, 2);
}

TEST(ExchangeOpening, BothPoolsEmptyStartsANewRound)
{
    ScriptedDuel sd;
    nameFighters(sd.duel, 0, 2);
    sd.duel.fighter(1).red = 1;
    sd.duel.fighter(2).red = 1;
    sd.duel.fighter(2).shock = 2;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + "\n*Bo loses 2 more dice from shock*\n" +
                               "\n*since both Ann and Bo have no dice left in their pools, we "
                               "will start a new round*");
    EXPECT_EQ(sd.duel.state.exchangeIndex, 1);
    EXPECT_EQ(sd.duel.fighter(1).red, 1);
    EXPECT_EQ(sd.duel.fighter(2).red, 1);
}

// Before the second exchange the line end of the last answer is taken from the input;
// with nothing left to take the exchange goes on.
TEST(ExchangeOpening, SecondExchangeTakesOneCharacter)
{
    ScriptedDuel sd("x");
    nameFighters(sd.duel, 3, 3);
    sd.duel.state.exchangeIndex = 1;
    runExchange(sd.duel);
    EXPECT_EQ(sd.duel.state.answer, 'x');
    EXPECT_EQ(sd.output(), continueLine + circle);

    ScriptedDuel ended("");
    nameFighters(ended.duel, 3, 3);
    ended.duel.state.exchangeIndex = 1;
    ended.duel.state.answer = 'y';
    runExchange(ended.duel);
    EXPECT_EQ(ended.duel.state.answer, 'y');
    EXPECT_EQ(ended.output(), continueLine + circle);
}

// ---- The order of the declarations ----

struct DeclarationCase {
    std::string name;
    int reflex1;
    int reflex2;
    int red1;
    int red2;
    // The technique menus in the order they appear: the fighter's name and the second
    // line of its menu.
    std::vector<std::pair<std::string, std::string>> menus;
};

class Declarations : public ::testing::TestWithParam<DeclarationCase> {};

// Only fighter 1 declaring before fighter 2 would has the blank in its second line;
// a faster fighter 1 declares last, or alone, without it.
TEST_P(Declarations, FasterFighterDeclaresLastAndOnlyASlowerFighterOneHasTheBlank)
{
    const DeclarationCase& c = GetParam();
    std::string answers;
    std::string expected = continueLine;
    for (const auto& [name, optionTwo] : c.menus) {
        answers += "2\n12\n"; // a thrust, which offers no feint
        expected += techniqueMenu(name, false, optionTwo) + areaMenu();
    }
    ScriptedDuel sd(answers + "0\n0\n");
    nameFighters(sd.duel, c.red1, c.red2); // a defender has no dice to ask for
    sd.duel.fighter(1).reflex = c.reflex1;
    sd.duel.fighter(2).reflex = c.reflex2;
    sd.duel.fighter(1).red = c.red1;
    sd.duel.fighter(2).red = c.red2;
    runExchange(sd.duel);
    const std::string output = sd.output();
    EXPECT_EQ(output.substr(0, expected.size()), expected);
    EXPECT_EQ(output.find("\nwhat offensive technique", expected.size()), std::string::npos);
}

const std::string blank = "\n2.Cut or Thrust (0)";
const std::string noBlank = "\n2.Cut or Thrust(0)";

INSTANTIATE_TEST_SUITE_P(
    Cases, Declarations,
    ::testing::Values(
        DeclarationCase{"FighterOneAloneSlower", 4, 5, 1, 0, {{"Ann", blank}}},
        DeclarationCase{"FighterOneAloneEqual", 5, 5, 1, 0, {{"Ann", blank}}},
        DeclarationCase{"FighterOneAloneFaster", 6, 5, 1, 0, {{"Ann", noBlank}}},
        DeclarationCase{"FighterTwoAlone", 4, 5, 0, 1, {{"Bo", noBlank}}},
        DeclarationCase{"BothFighterTwoFaster", 4, 5, 1, 1, {{"Ann", blank}, {"Bo", noBlank}}},
        DeclarationCase{"BothEqual", 5, 5, 1, 1, {{"Ann", blank}, {"Bo", noBlank}}},
        DeclarationCase{"BothFighterOneFaster", 6, 5, 1, 1, {{"Bo", noBlank}, {"Ann", noBlank}}}),
    [](const auto& info) { return info.param.name; });

// ---- Whole exchanges ----

// Fighter 1 attacks with an empty pool: fighter 2 takes the attack over at once and
// declares in this same exchange, against a defender with no dice.
TEST(WholeExchange, EmptyAttackerHandsTheInitiativeOver)
{
    ScriptedDuel sd("2\n3\n0\n1\n");
    nameFighters(sd.duel, 0, 4);
    sd.duel.fighter(1).red = 1;
    sd.duel.state.counterInitiative = 1;
    sd.duel.state.defenseTechnique = 5;
    runExchange(sd.duel);
    EXPECT_EQ(
        sd.output(),
        continueLine + techniqueMenu("Bo", false, "\n2.Cut or Thrust(0)") + areaMenu() +
            "\nBo will slash at the midsection of Ann" + offense("Bo", 4) +
            "\n*Ann has no dice to defend with!*\n" + "\n*Bo can choose to delcare a feint!*\n" +
            "\nis Bo\n1.Not feinting\n2.Executing a feint-and-cut\n?: " + "\nAnn:" + rolled({}, 0) +
            "\nBo:" + rolled({}, 6) + "\n" + "Ann and Bo have the same number of successes" + "\n");
    EXPECT_EQ(sd.duel.fighter(1).red, 0);
    EXPECT_EQ(sd.duel.fighter(2).red, 1);
    EXPECT_EQ(sd.duel.state.counterInitiative, 0);
    EXPECT_EQ(sd.duel.state.defenseTechnique, 0);
}

// A stance can leave a pool below zero: the attack dice prompt then takes only 0,
// and an evasive attack is not on offer.
TEST(WholeExchange, PoolBelowZeroCommitsNothing)
{
    ScriptedDuel sd("3\n2\n5\n1\n-1\n0\n5\n0\n");
    nameFighters(sd.duel, 1, 3);
    Fighter& ann = sd.duel.fighter(1);
    ann.red = 1;
    ann.stance = 1; // Defensive and red: two dice fewer
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(),
              continueLine + techniqueMenu("Ann", false) + techniqueMenu("Ann", false) +
                  areaMenu() + "\nAnn will slash at the head of Bo" + offense("Ann", -1) +
                  offense("Ann", -1) + offense("Ann", -1) + defenceMenu("Bo") + defense("Bo", 3) +
                  "\nAnn:" + rolled({}, 6) + "\nBo:" + rolled({}, 6) + "\n" +
                  "Ann and Bo have the same number of successes" +
                  "\n...and therefore Bo barely blocks Ann." + "\n");
    EXPECT_EQ(ann.availableDice, -1);
    EXPECT_EQ(ann.red, 1);
}

// A won counter chooses the winner's next attack: at the next exchange nobody is
// asked to declare, and the bonus dice are already in the winner's pool.
TEST(WholeExchange, CounterWinnerAttacksWithoutDeclaring)
{
    const std::uint32_t seed = seedForDice({miss(7), hit(6), hit(6)}, 6);
    const std::vector<int> faces = facesFrom(seed, 3);
    ScriptedDuel sd("2\n12\n1\n1\n2\n"
                    "\n0\n2\n0\n",
                    seed);
    nameFighters(sd.duel, 5, 6);
    sd.duel.fighter(1).red = 1;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + techniqueMenu("Ann", false) + areaMenu() +
                               "\nAnn will thrust at the chest of Bo" + offense("Ann", 5) +
                               defenceMenu("Bo") + "\n*2 dice are spent to do a counter*" +
                               defense("Bo", 4) + "\nAnn:" + rolled({faces[0]}, 7) +
                               "\nBo:" + rolled({faces[1], faces[2]}, 6) + "\n" +
                               "Bo has 2 net successes over Ann" +
                               "\n...and therefore Bo successfully counters Ann!" + "\n");
    EXPECT_EQ(sd.duel.state.counterInitiative, 2);
    EXPECT_EQ(sd.duel.fighter(2).attackCode, 16);
    EXPECT_EQ(sd.duel.fighter(2).availableDice, 2);

    sd.clearOutput();
    sd.duel.state.exchangeIndex = 1;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + "\nBo will pommel strike at the head of Ann" +
                               offense("Bo", 2) + defenceMenu("Ann") +
                               "\n*2 dice are spent to do an expulsion*" + defense("Ann", 2) +
                               "\nAnn:" + rolled({}, 6) + "\nBo:" + rolled({}, 6) + "\n" +
                               "Ann and Bo have the same number of successes" + "\n");
    // The roll itself ends the counter's bonus.
    EXPECT_EQ(sd.duel.state.counterInitiative, 0);
    EXPECT_EQ(sd.duel.fighter(2).red, 1);
}

// A feint after the defence: the new attack is rolled with the extra dice at the
// target number of the announced swing, and the pool pays for it.
TEST(WholeExchange, FeintAddsDiceToTheRoll)
{
    const std::uint32_t seed = seedForDice({miss(6), miss(6), miss(6), hit(6)});
    const std::vector<int> faces = facesFrom(seed, 4);
    ScriptedDuel sd("2\n3\n2\n5\n1\n3\n12\n1\n", seed);
    nameFighters(sd.duel, 6, 4);
    sd.duel.fighter(1).red = 1;
    runExchange(sd.duel);
    const std::string ending = "\n*1 dice spent to add 1 dice*\n" + std::string("\nAnn:") +
                               rolled({faces[0], faces[1], faces[2]}, 6) +
                               "\nBo:" + rolled({faces[3]}, 6) +
                               "\nBo has 1 net successes over Ann" +
                               "\n...and therefore Bo successfully parries Ann and seizes "
                               "initiative\n";
    const std::string output = sd.output();
    ASSERT_GE(output.size(), ending.size());
    EXPECT_EQ(output.substr(output.size() - ending.size()), ending);
    EXPECT_EQ(sd.duel.fighter(1).committedDice, 3);
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 12);
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 1);
    EXPECT_EQ(sd.duel.fighter(1).red, 0);
    EXPECT_EQ(sd.duel.fighter(2).red, 1);
}

// ---- The target number a roll uses ----

struct TargetCase {
    int targetNumber;
    int ownEvade;
    int otherEvade;
    int ownRed;
    int otherRed;
    int expected;
};

class AdjustTargetNumber : public ::testing::TestWithParam<TargetCase> {};

TEST_P(AdjustTargetNumber, RaisesByEvadeDiceAndStoresTheResult)
{
    const TargetCase& c = GetParam();
    ScriptedDuel sd;
    Fighter& bo = sd.duel.fighter(2);
    Fighter& ann = sd.duel.fighter(1);
    bo.targetNumber = c.targetNumber;
    bo.evadeDice = c.ownEvade;
    bo.red = c.ownRed;
    ann.evadeDice = c.otherEvade;
    ann.red = c.otherRed;
    ann.targetNumber = 6;
    EXPECT_EQ(adjustTargetNumber(sd.duel, 2), c.expected);
    EXPECT_EQ(bo.targetNumber, c.expected);
    EXPECT_EQ(ann.targetNumber, 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdjustTargetNumber,
                         ::testing::Values(TargetCase{6, 0, 0, 1, 1, 6},
                                           TargetCase{6, 3, 0, 1, 0, 7},  // half, rounded down
                                           TargetCase{6, 4, 5, 1, 0, 8},  // a defender's is not
                                           TargetCase{6, 4, 5, 1, 1, 13}, // both attack
                                           TargetCase{7, 0, 3, 1, 1, 10},
                                           TargetCase{4, 0, 3, 0, 1, 4},
                                           // evade dice from a loaded pool near the int limit
                                           TargetCase{7, INT_MAX, INT_MAX, 1, 1, INT_MAX}));

} // namespace
