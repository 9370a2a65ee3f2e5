// Bouts and rounds: the declarations of a pass, blood loss with its halving and
// coma, pain, the pool refresh with the counter bonus, and the draw when no die can
// be rolled any more.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bout/bout.h"
#include "bout/round.h"
#include "scripted_duel.h"

namespace {

// Every round these tests run starts its output with this prompt, and a round that goes on past
// the pool refresh prints it again before the exchange.
const std::string continueLine = "\n\n          press any key to continue\n";

// Two fighters ready for a round; neither attacks, so an exchange only circles.
struct RoundFixture : ::testing::Test {
    // Starts with no scripted answers; the bout tests fill `in` through str() before calling
    // runBout.
    ScriptedDuel scripted{""};
    // References into the duel, so whatever a test sets on ann or bob is what the round reads and
    // changes.
    Fighter& ann = scripted.duel.fighter(1);
    Fighter& bob = scripted.duel.fighter(2);

    // Gives both fighters the same baseline: pool 7, every attribute 5, health 5 and stance 2
    // (Neutral in the stance prompt). Each test then overrides only the fields its case needs.
    void SetUp() override
    {
        ann.name = "Ann";
        bob.name = "Bob";
        for (Fighter* f : {&ann, &bob}) {
            f->combatPool = 7;
            f->strength = f->toughness = f->endurance = f->willpower = f->reflex = 5;
            f->health = 5;
            f->stance = 2;
        }
    }
};

// Output of a blood-loss check with no successes; the target number of 5 comes from the bloodLoss
// of 5 that the tests using it set.
const std::string failedCheckOfAnn =
    "\n***\nchecking to see how blood loss is affecting Ann...\nrolling endurance against the "
    "blood loss target number\n\nwhat was rolled:\nnumber of successes: 0 (target number of 5)\n";

// Health 3 drops to 2. The refreshed pool is the full 7, because Ann has no pain.
TEST_F(RoundFixture, FailedBloodLossCheckLowersHealth)
{
    ann.bloodLoss = 5;
    ann.endurance = 0; // no dice: the check always fails
    ann.health = 3;
    runRound(scripted.duel);
    EXPECT_EQ(scripted.output(), continueLine + failedCheckOfAnn +
                                     "\nlost a lot of blood! health dropped to 2!\n***\n"
                                     "\n*pools refresh*" +
                                     continueLine + "\nboth fighters circle around one another...");
    EXPECT_EQ(ann.health, 2);
    EXPECT_EQ(ann.availableDice, 7);
}

// Dropping to health 1 halves the pool and attributes and truncates toward zero: 7 gives 3, 5
// gives 2, and -3 gives -1. The available dice then follow the halved pool.
TEST_F(RoundFixture, HealthOfOneHalvesPoolAndAttributes)
{
    ann.bloodLoss = 5;
    ann.endurance = 0;
    ann.health = 2;
    ann.combatPool = 7;
    ann.strength = 5;
    ann.reflex = -3;
    runRound(scripted.duel);
    EXPECT_NE(scripted.output().find("\nvision tunnelling...growing weak from loss of blood!\nnow "
                                     "all attributes and pools are cut in half!\n***\n"),
              std::string::npos);
    EXPECT_EQ(ann.health, 1);
    EXPECT_EQ(ann.combatPool, 3);
    EXPECT_EQ(ann.strength, 2);
    EXPECT_EQ(ann.reflex, -1);
    EXPECT_EQ(ann.toughness, 2);
    EXPECT_EQ(ann.willpower, 2);
    EXPECT_EQ(ann.availableDice, 3);
}

// Each fighter's check runs, so both fall into a coma in the same round. Each gains one kill and
// one death (2 to 3, 3 to 4). The output stops after Bob's check, with no pool refresh once the
// bout is over.
TEST_F(RoundFixture, BothFightersCanFallIntoAComaInOneRound)
{
    for (Fighter* f : {&ann, &bob}) {
        f->bloodLoss = 5;
        f->endurance = 0;
        f->health = 1;
        f->kills = 2;
        f->deaths = 3;
    }
    runRound(scripted.duel);
    const std::string failedCheckOfBob =
        "\n***\nchecking to see how blood loss is affecting Bob...\nrolling endurance against "
        "the blood loss target number\n\nwhat was rolled:\nnumber of successes: 0 (target "
        "number of 5)\n";
    EXPECT_EQ(scripted.output(),
              continueLine + failedCheckOfAnn +
                  "\nlosing consciousness....thud! Ann have collapsed from loss of blood\nand are "
                  "now in a coma!\n***\n" +
                  failedCheckOfBob +
                  "\nlosing consciousness....thud! Bob has collapsed from loss of blood\nand are "
                  "now in a coma!\n***\n");
    EXPECT_EQ(scripted.duel.state.boutOver, 1);
    for (Fighter* f : {&ann, &bob}) {
        EXPECT_EQ(f->kills, 3);
        EXPECT_EQ(f->deaths, 4);
        EXPECT_EQ(f->combatPool, 0);
        EXPECT_EQ(f->health, 0);
    }
}

TEST_F(RoundFixture, SuccessfulCheckLeavesHealth)
{
    // With a target number of 1 and one endurance die, the check cannot fail.
    bob.bloodLoss = 1; // every die reaches 1
    bob.endurance = 1;
    runRound(scripted.duel);
    EXPECT_NE(
        scripted.output().find("\nsuccess! Bob is not affected by blood loss this time!\n***\n"
                               "\n*pools refresh*"),
        std::string::npos);
    EXPECT_EQ(bob.health, 5);
}

// Ann's 6 dice less 9 pain stop at 0 rather than going to -3. Bob's 7 less 2 leaves 5.
TEST_F(RoundFixture, PainCostsDiceButNeverBelowNothing)
{
    ann.pain = 9;
    ann.combatPool = 6;
    bob.pain = 2;
    runRound(scripted.duel);
    EXPECT_EQ(scripted.output(), continueLine +
                                     "\n*Ann loses 9 dice from pain*\n*Bob loses 2 dice from pain*"
                                     "\n*pools refresh*" +
                                     continueLine + "\nboth fighters circle around one another...");
    EXPECT_EQ(ann.availableDice, 0);
    EXPECT_EQ(bob.availableDice, 5);
}

// Pain below 0 (a will above the wound's pain) gives dice back; a loaded pool at the
// top of the int range, or a pain at its bottom, holds the pool at the top.
TEST_F(RoundFixture, PainAtTheEndsOfTheRangeHoldsThePoolThere)
{
    // INT_MAX minus -4 and 7 minus INT_MIN would both pass the top of int. The refresh holds both
    // pools at INT_MAX instead.
    ann.combatPool = INT_MAX;
    ann.pain = -4;
    bob.combatPool = 7;
    bob.pain = INT_MIN;
    runRound(scripted.duel);
    EXPECT_EQ(ann.availableDice, INT_MAX);
    EXPECT_EQ(bob.availableDice, INT_MAX);
}

// One case of the refresh bonus: who won the counter (1 for Ann, 2 for Bob, 0 for no one), the
// countered fighter's successes, and each fighter's expected available dice.
struct CounterBonusCase {
    int counterInitiative;
    int successes; // of the countered fighter
    int annDice;
    int bobDice;
};

class CounterBonus : public RoundFixture, public ::testing::WithParamInterface<CounterBonusCase> {};

// Only the countered fighter gets the case's successes; the winner gets 9, which must not count.
// Ann's pain of 1 makes her base 6 and Bob's 7. With counterInitiative 0 both hold 9 and neither
// gains anything.
TEST_P(CounterBonus, WinnerGetsTheCounteredFightersSuccesses)
{
    const CounterBonusCase& c = GetParam();
    scripted.duel.state.counterInitiative = c.counterInitiative;
    ann.successes = c.counterInitiative == 2 ? c.successes : 9;
    bob.successes = c.counterInitiative == 1 ? c.successes : 9;
    ann.pain = 1;
    runRound(scripted.duel);
    EXPECT_EQ(ann.availableDice, c.annDice);
    EXPECT_EQ(bob.availableDice, c.bobDice);
}

// Traced against the bases 6 and 7: no counter changes nothing; Bob wins, 7+3=10; Ann wins, 6+3=9;
// negative successes take away, 6-1=5; 6+INT_MAX is held at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Refresh, CounterBonus,
                         ::testing::Values(CounterBonusCase{0, 3, 6, 7},
                                           CounterBonusCase{2, 3, 6, 10},
                                           CounterBonusCase{1, 3, 9, 7},
                                           CounterBonusCase{1, -1, 5, 7},
                                           // the successes of a loaded pool near the int limit
                                           CounterBonusCase{1, INT_MAX, INT_MAX, 7}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Pain of 7 and 8 leaves both pools empty. The bout ends as a draw, with no kill or death counted
// for anyone.
TEST_F(RoundFixture, BoutIsADrawWhenNoDieCanBeRolledAgain)
{
    ann.pain = 7;
    bob.pain = 8;
    runRound(scripted.duel);
    EXPECT_EQ(scripted.output(),
              continueLine +
                  "\n*Ann loses 7 dice from pain*\n*Bob loses 8 dice from pain*\n*pools refresh*"
                  "\n*neither Ann nor Bob has any dice left to fight with: the bout is a draw*");
    EXPECT_EQ(scripted.duel.state.boutOver, 1);
    EXPECT_EQ(ann.kills + ann.deaths + bob.kills + bob.deaths, 0);
}

// Both pools are emptied by pain, but a Defensive stance with a white throw still brings Ann two
// dice. The bout goes on, and her stance is back to 2 after the round.
TEST_F(RoundFixture, WaitingStanceThatAddsDiceKeepsTheBoutGoing)
{
    ann.pain = 7;
    bob.pain = 7;
    ann.stance = 1; // Defensive and white: two dice at the next exchange
    ann.red = 0;
    runRound(scripted.duel);
    EXPECT_EQ(scripted.duel.state.boutOver, 0);
    EXPECT_EQ(ann.availableDice, 2);
    EXPECT_EQ(ann.stance, 2);
}

// Ann's stance of 0 makes the pass ask both fighters. Her answers 7 and "fast" are refused and the
// prompt repeats until 3. Bob answers 1. For the throws, Ann's 2 is refused before her 0, and Bob
// answers 0. Ann's coma then ends the bout after its first round.
TEST_F(RoundFixture, PassAsksStancesWhileOneIsDeclaredAndRefusesOtherAnswers)
{
    ann.stance = 0;
    // Ann answers 7, then a word, then 3; Bob answers 1; both throw white with a
    // refused 2 first. Then Ann falls into a coma to end the bout.
    ann.bloodLoss = 5;
    ann.endurance = 0;
    ann.health = 1;
    ScriptedDuel& s = scripted;
    s.in.str("7\nfast\n3\n1\n2\n0\n0\n");
    runBout(s.duel);
    const std::string annStance =
        "\nis Ann in a Defensive(1), Neutral(2) or Offensive(3) stance? : ";
    const std::string expected =
        continueLine + annStance + annStance + annStance +
        "is Bob in a Defensive(1), Neutral(2) or Offensive(3) stance? : " +
        "\n\n***\nhave both players secretly throw a red or white dice and then show the "
        "results\na red dice represents aggressive action and\na white dice represents defensive "
        "action\n***\n" +
        "\ndid Ann throw a red(1) or a white(0)?: \ndid Ann throw a red(1) or a white(0)?: "
        "\ndid Bob throw a red(1) or a white(0)?: " +
        continueLine + failedCheckOfAnn +
        "\nlosing consciousness....thud! Ann have collapsed from loss of blood\nand are now in a "
        "coma!\n***\n" +
        "\n**********\n\n";
    EXPECT_EQ(s.output(), expected);
    EXPECT_EQ(ann.stance, 3);
    EXPECT_EQ(bob.stance, 1);
    EXPECT_EQ(s.duel.state.beatAvailable, 1);
}

// With SetUp's stance 2 on both fighters, no stance is asked. The pass goes straight from the
// continue prompt to the throw header: the nine characters "\n\n***\nhav". Only the two throw
// answers are read.
TEST_F(RoundFixture, PassWithoutStancesMakesNoBeatAvailable)
{
    ann.bloodLoss = 5;
    ann.endurance = 0;
    ann.health = 1;
    scripted.in.str("0\n0\n");
    runBout(scripted.duel);
    EXPECT_EQ(scripted.output().find("stance"), std::string::npos);
    EXPECT_EQ(scripted.output().substr(0, continueLine.size() + 9), continueLine + "\n\n***\nhav");
    EXPECT_EQ(scripted.duel.state.beatAvailable, 0);
}

} // namespace
