// The contest of one attacker against one defender: every outcome and what it leaves
// in the red flags, the counter initiative and the pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/duel_state.h"
#include "exchange/exchange.h"
#include "exchange_texts.h"
#include "scripted_duel.h"

namespace {

// One contest to set up and everything it should leave behind; the attacker's side always thrusts
// at the chest, so only the defender's target number varies by row.
struct ContestCase {
    std::string name;
    // 1 or 2; the defender is found as 3 minus this.
    int attacker; // the defender is the other fighter
    // 0 or 1; at 1 the typed answers start with an extra line end, which the second exchange
    // consumes first.
    int exchangeIndex;
    int attackerPool;
    int defenderPool;
    // Answers to the defence menu, such as "5\n" for a parry, or "6\n1\n" for an evasion followed
    // by the full evasion kind.
    std::string defence; // answers to the defence menu
    // Used only to build the expected roll line. The rows use 6 for a parry, counter or expulsion,
    // 4 for a full evasion and 7 for a partial one.
    int defenderTargetNumber;
    int attackerDice;
    int defenderDice;
    std::vector<Face> attackerFaces;
    std::vector<Face> defenderFaces;
    // Given to seedForDice together with the faces. The counter test shows what each roll does,
    // for example 6 gives attack code 16 and 9 or 10 end the bout.
    int counterRoll;     // 0 when no counter is won
    // Matched straight after the two roll lines. Unless the attacker wins, it must also be the
    // whole rest of the output apart from one final line break.
    std::string outcome; // what follows the rolls, before the closing line break
    int attackerRed;
    int defenderRed;
    int counterInitiative;
    // Counts after the contest. For example, AttackerWinsAndWounds commits 2 of 5 dice, leaving 3.
    int attackerPoolAfter;
    // Not checked when the attacker wins, since a wound may change it.
    int defenderPoolAfter;
    int defenderAttackCode; // left by the counter table; 0 is what it was
    // 1 only in the counter rows whose roll is 9 or 10.
    int boutOver;
};

// Parameterised only by ContestCase; each row runs once under its own name.
class Contest : public ::testing::TestWithParam<ContestCase> {};

// Every attack here is a thrust at the chest (target number 7), which cannot be
// feinted, so the answers are the declaration, the attacker's dice, the defence
// and the defender's dice.
TEST_P(Contest, OutcomeLeavesFlagsAndPools)
{
    const ContestCase& c = GetParam();
    // For example, attacker 2 makes fighter 1, Ann, the defender.
    const int defender = 3 - c.attacker;
    // Fighter 1 always rolls first.
    std::vector<Face> wanted = c.attacker == 1 ? c.attackerFaces : c.defenderFaces;
    const std::vector<Face>& second = c.attacker == 1 ? c.defenderFaces : c.attackerFaces;
    wanted.insert(wanted.end(), second.begin(), second.end());
    // The rolled faces are read back from the seed instead of trusting the wanted list, so the
    // expected roll text matches whatever faces the seed actually gives.
    const std::uint32_t seed = seedForDice(wanted, c.counterRoll);
    const std::vector<int> faces = facesFrom(seed, wanted.size());
    // Fighter 1's share of the faces. In CounterWinnerGetsTheCounteredSuccesses that is 8 - 5 = 3,
    // the attacker's three dice.
    const std::size_t firstCount = wanted.size() - second.size();
    const std::vector<int> firstFaces(faces.begin(), faces.begin() + firstCount);
    const std::vector<int> secondFaces(faces.begin() + firstCount, faces.end());

    // At the second exchange the line end of the previous answer is taken first.
    const std::string answers = (c.exchangeIndex == 1 ? "\n" : "") + std::string("2\n12\n") +
                                std::to_string(c.attackerDice) + "\n" + c.defence +
                                std::to_string(c.defenderDice) + "\n";
    // The answers are the declaration 2, the thrust 12, the attacker's dice count, the defence
    // answers, then the defender's dice count.
    ScriptedDuel sd(answers, seed);
    Duel& duel = sd.duel;
    // The pools are set by the lines below, so the zeros given here do not reach the contest.
    nameFighters(duel, 0, 0);
    // Selects which exchange's rules apply. Ties and counters won without dice end differently at
    // exchange 1 than at exchange 0.
    duel.state.exchangeIndex = c.exchangeIndex;
    // A technique left over from before. chooseDefence must replace it, or clear it when the
    // defender has no dice.
    duel.state.defenseTechnique = 5;
    duel.fighter(c.attacker).availableDice = c.attackerPool;
    // Marks the attacker as holding the initiative. The defender's red flag is left as set up, so
    // any red it ends with comes from the outcome.
    duel.fighter(c.attacker).red = 1;
    duel.fighter(defender).availableDice = c.defenderPool;
    // Equal reflexes and the same stance for both fighters keep the declaration order and the
    // pools independent of these fields. The check at the end shows that the contest replaces the
    // stale success count of 42.
    for (Fighter& fighter : duel.state.fighters) {
        fighter.reflex = 5;
        fighter.stance = 2;
        fighter.successes = 42;
    }

    // Runs the full exchange: opening steps, the declaration, the defence, both rolls and the
    // outcome.
    runExchange(duel);

    // The first roll line belongs to fighter 1, so the two target numbers swap when fighter 2
    // attacks.
    const int firstTarget = c.attacker == 1 ? 7 : c.defenderTargetNumber;
    const int secondTarget = c.attacker == 1 ? c.defenderTargetNumber : 7;
    // Names are fixed by nameFighters: Ann is fighter 1 and Bo is fighter 2.
    const std::string rolls =
        "\nAnn:" + rolled(firstFaces, firstTarget) + "\nBo:" + rolled(secondFaces, secondTarget);
    const std::string output = sd.output();
    // Earlier output (menus and prompts) is not checked here, so the match is searched for rather
    // than anchored at the start.
    const std::size_t at = output.find(rolls + "\n" + c.outcome);
    // ASSERT rather than EXPECT, because the substr below would be taken from npos.
    ASSERT_NE(at, std::string::npos) << output;
    // A wound's own lines may follow the attacker's win; every other outcome ends here.
    if (c.outcome.find("net successes over " + duel.fighter(defender).name) == std::string::npos) {
        // Requires nothing after the outcome but a single line break, so any extra text such as
        // "but used up all his dice" must appear in the row's outcome.
        EXPECT_EQ(output.substr(at), rolls + "\n" + c.outcome + "\n");
        EXPECT_EQ(duel.state.boutOver, c.boutOver);
        EXPECT_EQ(duel.fighter(defender).availableDice, c.defenderPoolAfter);
    }
    // The red flags show who holds the initiative afterwards. For example, in
    // BotchLosesByOneToAParry the flag moves to the parrying defender (attacker 0, defender 1).
    EXPECT_EQ(duel.fighter(c.attacker).red, c.attackerRed);
    EXPECT_EQ(duel.fighter(defender).red, c.defenderRed);
    // 0 unless a counter was won. In that case it holds the winner's number, for example 2 when Bo
    // counters, except when the winner has no dice left at exchange 0.
    EXPECT_EQ(duel.state.counterInitiative, c.counterInitiative);
    EXPECT_EQ(duel.fighter(c.attacker).availableDice, c.attackerPoolAfter);
    // Only the defender's attack code is checked, because the counter table changes only the
    // winner's attack code, and in these rows the defender is always the one who can win a
    // counter.
    EXPECT_EQ(duel.fighter(defender).attackCode, c.defenderAttackCode);
    // Holds for every row, ties included: the stored net count must equal fighter 1's successes
    // minus fighter 2's, whatever the sign.
    EXPECT_EQ(duel.state.netSuccesses, duel.fighter(1).successes - duel.fighter(2).successes);
}

// Rows run in any order, each with a fresh ScriptedDuel. The lambda turns each row's name into the
// test's name, so names must stay unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Contest,
    ::testing::Values(
        ContestCase{"AttackerWinsAndWounds",
                    1,
                    0,
                    5,
                    5,
                    "5\n",
                    6,
                    2,
                    1,
                    {hit(7), hit(7)},
                    {miss(6)},
                    0,
                    "Ann has 2 net successes over Bo",
                    1,
                    0,
                    0,
                    3,
                    4,
                    0,
                    0},
        ContestCase{"BotchLosesByOneToAParry",
                    1,
                    0,
                    5,
                    5,
                    "5\n",
                    6,
                    2,
                    1,
                    {one, one},
                    {miss(6)},
                    0,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully parries Ann and seizes initiative",
                    0,
                    1,
                    0,
                    3,
                    4,
                    0,
                    0},
        ContestCase{"CounterWinnerGetsTheCounteredSuccesses",
                    1,
                    0,
                    5,
                    8,
                    "1\n",
                    6,
                    3,
                    5,
                    {hit(7), hit(7), hit(7)},
                    {hit(6), hit(6), hit(6), hit(6), miss(6)},
                    6,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully counters Ann!",
                    0,
                    1,
                    2,
                    2,
                    4,
                    16,
                    0},
        ContestCase{"CounterWinnerWithoutDiceKeepsNoInitiative",
                    1,
                    0,
                    5,
                    3,
                    "1\n",
                    6,
                    1,
                    1,
                    {miss(7)},
                    {hit(6)},
                    1,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully counters Ann!"
                    "\nbut used up all his dice...bummer",
                    1,
                    0,
                    0,
                    4,
                    0,
                    1,
                    0},
        ContestCase{"CounterWinnerWithoutDiceAttacksAfterTheSecondExchange",
                    1,
                    1,
                    5,
                    3,
                    "1\n",
                    6,
                    1,
                    1,
                    {miss(7)},
                    {hit(6)},
                    1,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully counters Ann!",
                    0,
                    1,
                    2,
                    4,
                    0,
                    1,
                    0},
        ContestCase{"CounterAgainstABotchCostsTheWinnerADie",
                    2,
                    0,
                    5,
                    5,
                    "1\n",
                    6,
                    2,
                    1,
                    {one, one},
                    {hit(6)},
                    8,
                    "Ann has 2 net successes over Bo"
                    "\n...and therefore Ann successfully counters Bo!",
                    0,
                    1,
                    1,
                    3,
                    1,
                    11,
                    0},
        ContestCase{"CounterRowNineEndsTheBoutForFighterOne",
                    2,
                    0,
                    5,
                    5,
                    "1\n",
                    6,
                    1,
                    1,
                    {miss(7)},
                    {hit(6)},
                    9,
                    "Ann has 1 net successes over Bo"
                    "\n...and therefore Ann successfully counters Bo!"
                    "\ngrapple! i have not finished this part!doesnt count",
                    0,
                    1,
                    1,
                    4,
                    2,
                    0,
                    1},
        ContestCase{"CounterRowTenEndsTheBoutForFighterTwo",
                    1,
                    0,
                    5,
                    5,
                    "1\n",
                    6,
                    1,
                    1,
                    {miss(7)},
                    {hit(6)},
                    10,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully counters Ann!"
                    "\ndisarm! i have not finished this part!doesnt count!",
                    0,
                    1,
                    2,
                    4,
                    2,
                    0,
                    1},
        ContestCase{"ParryWonByFighterOneBlocks",
                    2,
                    0,
                    5,
                    5,
                    "5\n",
                    6,
                    1,
                    2,
                    {miss(7)},
                    {hit(6), miss(6)},
                    0,
                    "Ann has 1 net successes over Bo"
                    "\n...and therefore Ann successfully blocks Bo and seizes initiative",
                    0,
                    1,
                    0,
                    4,
                    3,
                    0,
                    0},
        ContestCase{"ParryWinnerWithoutDiceKeepsNoInitiative",
                    1,
                    0,
                    5,
                    1,
                    "5\n",
                    6,
                    1,
                    1,
                    {miss(7)},
                    {hit(6)},
                    0,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully parries Ann and seizes initiative"
                    "\nbut used up all his dice...bummer",
                    1,
                    0,
                    0,
                    4,
                    0,
                    0,
                    0},
        ContestCase{"FullEvasionByFighterOne",
                    2,
                    0,
                    5,
                    5,
                    "6\n1\n",
                    4,
                    1,
                    1,
                    {miss(7)},
                    {hit(4)},
                    0,
                    "Ann has 1 net successes over Bo"
                    "\n...and therefore Ann successfully fully evades Bo",
                    0,
                    0,
                    0,
                    4,
                    4,
                    0,
                    0},
        ContestCase{"FullEvasionByFighterTwo",
                    1,
                    0,
                    5,
                    5,
                    "6\n1\n",
                    4,
                    1,
                    1,
                    {miss(7)},
                    {hit(4)},
                    0,
                    "Bo has 1 net successes over Ann"
                    "\n...and therefore Bo successfully gets out of range of Ann",
                    0,
                    0,
                    0,
                    4,
                    4,
                    0,
                    0},
        ContestCase{
            "ExpulsionWinChangesNothing",      1, 0, 5, 5, "2\n", 6, 1, 1, {miss(7)}, {hit(6)}, 0,
            "Bo has 1 net successes over Ann", 1, 0, 0, 4, 2,     0, 0},
        ContestCase{"TieAgainstAParryBlocksBarely",
                    1,
                    0,
                    5,
                    5,
                    "5\n",
                    6,
                    1,
                    1,
                    {hit(7)},
                    {hit(6)},
                    0,
                    "Ann and Bo have the same number of successes"
                    "\n...and therefore Bo barely blocks Ann.",
                    1,
                    0,
                    0,
                    4,
                    4,
                    0,
                    0},
        ContestCase{"TieWithEmptyAttackerHandsTheAttackOver",
                    2,
                    0,
                    2,
                    5,
                    "1\n",
                    6,
                    2,
                    1,
                    {miss(7), miss(7)},
                    {miss(6)},
                    0,
                    "Ann and Bo have the same number of successes"
                    "\n...and therefore Ann barely blocks Bo.",
                    0,
                    1,
                    0,
                    0,
                    2,
                    0,
                    0},
        ContestCase{"TieWithEmptyAttackerAtTheSecondExchangeKeepsTheAttack",
                    2,
                    1,
                    2,
                    5,
                    "1\n",
                    6,
                    2,
                    1,
                    {miss(7), miss(7)},
                    {miss(6)},
                    0,
                    "Ann and Bo have the same number of successes"
                    "\n...and therefore Ann barely blocks Bo.",
                    1,
                    0,
                    0,
                    0,
                    2,
                    0,
                    0},
        ContestCase{"TieAgainstAFullEvasionEvadesBarely",
                    1,
                    0,
                    5,
                    5,
                    "6\n1\n",
                    4,
                    1,
                    1,
                    {miss(7)},
                    {miss(4)},
                    0,
                    "Ann and Bo have the same number of successes"
                    "\n...and therefore Bo barely evades Ann.",
                    1,
                    0,
                    0,
                    4,
                    4,
                    0,
                    0},
        ContestCase{"TieAgainstAPartialEvasionSaysNoMore",
                    1,
                    0,
                    5,
                    5,
                    "6\n2\n",
                    7,
                    1,
                    1,
                    {miss(7)},
                    {miss(7)},
                    0,
                    "Ann and Bo have the same number of successes",
                    1,
                    0,
                    0,
                    4,
                    4,
                    0,
                    0}),
    [](const auto& info) { return info.param.name; });

} // namespace
