// Both fighters attack: the order of declarations and strikes, the retaliation of
// the fighter struck first, and the strike at the same moment.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/duel_state.h"
#include "exchange/exchange.h"
#include "exchange/strikes.h"
#include "exchange_texts.h"
#include "scripted_duel.h"

namespace {

// Printed when neither fighter strikes first; StrikeOrder looks for it to tell a same-moment
// strike from an ordered one.
const std::string messy = "\n\nboth have equal reflex...this will be messy...";

// Equal reflex: fighter 1 declares first, with the blank in its second line, and the
// beat it takes is gone for fighter 2. Two swings then strike at the same moment,
// and the dice committed stay in the pools.
TEST(BothAttack, EqualReflexDeclaresInOrderAndStrikesAtOnce)
{
    // Three misses at target 6 are faces 2 to 5, so no die is a 1 and no botch lines appear; the
    // faces are read back from the seed to build the expected roll text.
    const std::uint32_t seed = seedForDice({miss(6), miss(6), miss(6)});
    const std::vector<int> faces = facesFrom(seed, 3);
    // Ann takes the beat (1). Bo's 1 is refused because the beat is gone, so Bo's menu comes
    // again. Bo then answers 2 and area 4, the downward diagonal swing at the shoulder/neck; Ann
    // commits 2 of 3 dice and Bo 1.
    ScriptedDuel sd("1\n1\n2\n4\n2\n1\n", seed);
    nameFighters(sd.duel, 3, 3);
    sd.duel.state.beatAvailable = 1;
    for (Fighter& fighter : sd.duel.state.fighters) {
        fighter.red = 1;
        fighter.reflex = 5;
    }
    sd.duel.state.counterInitiative = 0;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + techniqueMenu("Ann", true) +
                               techniqueMenu("Bo", false, "\n2.Cut or Thrust(0)") +
                               techniqueMenu("Bo", false, "\n2.Cut or Thrust(0)") + areaMenu() +
                               "\nAnn will beat the weapon of Bo" + offense("Ann", 3) +
                               "\nBo will slash at the shoulder/neck of Ann" + offense("Bo", 3) +
                               messy + rolled({faces[0], faces[1]}, 6) + rolled({faces[2]}, 6) +
                               "\n");
    // The beat leaves Ann with attack code 15, which against a swing strikes at the same moment,
    // as StrikeOrder shows.
    EXPECT_EQ(sd.duel.fighter(1).attackCode, 15);
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 3);
    EXPECT_EQ(sd.duel.fighter(2).availableDice, 3);
    // Red is cleared for both once the exchange is over.
    EXPECT_EQ(sd.duel.fighter(1).red, 0);
    EXPECT_EQ(sd.duel.fighter(2).red, 0);
}

// The faster fighter declares last and strikes first, even against a thrust; the
// fighter struck without effect strikes back.
TEST(BothAttack, FasterFighterDeclaresLastAndStrikesFirst)
{
    // One miss at 6 for Ann's swing and two at 7 for Bo's thrust: the roll text shows that thrusts
    // roll against target 7 and swings against 6.
    const std::uint32_t seed = seedForDice({miss(6), miss(7), miss(7)});
    const std::vector<int> faces = facesFrom(seed, 3);
    // Bo, the slower, answers first: 2, then area 10, the pelvic thrust. Ann answers 2, then area
    // 5, the vertical swing at the head. Ann commits 1 die and Bo 2.
    ScriptedDuel sd("2\n10\n2\n5\n1\n2\n", seed);
    nameFighters(sd.duel, 3, 3);
    for (Fighter& fighter : sd.duel.state.fighters) {
        fighter.red = 1;
        fighter.reflex = 5;
    }
    sd.duel.fighter(1).reflex = 6;
    runExchange(sd.duel);
    EXPECT_EQ(sd.output(), continueLine + techniqueMenu("Bo", false, "\n2.Cut or Thrust(0)") +
                               areaMenu() + techniqueMenu("Ann", false, "\n2.Cut or Thrust(0)") +
                               areaMenu() + "\nAnn will slash at the head of Bo" +
                               offense("Ann", 3) + "\nAnn strikes first:" + rolled({faces[0]}, 6) +
                               "\n...and Bo, being totally unaffected by that, strikes back!" +
                               "\nBo will thrust at the pelvic region of Ann" + offense("Bo", 3) +
                               rolled({faces[1], faces[2]}, 7) + "\n");
    // Unlike the same-moment strike, dice committed in an ordered strike leave the pools: 3 - 1
    // for Ann and 3 - 2 for Bo.
    EXPECT_EQ(sd.duel.fighter(1).availableDice, 2);
    EXPECT_EQ(sd.duel.fighter(2).availableDice, 1);
    EXPECT_EQ(sd.duel.fighter(1).red, 0);
    EXPECT_EQ(sd.duel.fighter(2).red, 0);
}

// ---- Who strikes first ----

struct OrderCase {
    int reflex1;
    int reflex2;
    // Attack codes follow the area menu: 1 to 7 are swings and 8 to 14 thrusts; 15 and 16 against
    // a swing strike at the same moment, as two swings do.
    int attack1;
    int attack2;
    int first; // 0: both at the same moment
};

class StrikeOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StrikeOrder, ReflexThenThrustReach)
{
    const OrderCase& c = GetParam();
    // Both fighters commit 0 dice, so the rolls are empty and only the order lines differ between
    // cases.
    ScriptedDuel sd("0\n0\n");
    nameFighters(sd.duel, 2, 2);
    sd.duel.fighter(1).reflex = c.reflex1;
    sd.duel.fighter(2).reflex = c.reflex2;
    sd.duel.fighter(1).attackCode = c.attack1;
    sd.duel.fighter(2).attackCode = c.attack2;
    runStrikes(sd.duel);
    const std::string output = sd.output();
    // Each name's line must appear exactly when that fighter is expected first; the output is
    // printed on failure.
    EXPECT_EQ(output.find("\nAnn strikes first:") != std::string::npos, c.first == 1) << output;
    EXPECT_EQ(output.find("\nBo strikes first:") != std::string::npos, c.first == 2) << output;
    EXPECT_EQ(output.find(messy) != std::string::npos, c.first == 0) << output;
}

// Higher reflex decides first, even a swing against a thrust. With equal reflex a thrust beats a
// swing, and two thrusts, two swings or a code 15 or 16 strike together; the INT_MAX rows expect
// the same outcomes at the top of the range.
INSTANTIATE_TEST_SUITE_P(Cases, StrikeOrder,
                         ::testing::Values(OrderCase{5, 5, 10, 3, 1}, OrderCase{5, 5, 3, 10, 2},
                                           OrderCase{5, 5, 8, 14, 0}, OrderCase{5, 5, 3, 4, 0},
                                           OrderCase{5, 5, 15, 3, 0}, OrderCase{5, 5, 16, 7, 0},
                                           OrderCase{6, 5, 3, 10, 1}, OrderCase{4, 5, 14, 3, 2},
                                           // reflexes loaded at the top of the int range
                                           OrderCase{INT_MAX, INT_MAX, 10, 3, 1},
                                           OrderCase{INT_MAX, INT_MAX, 3, 10, 2},
                                           OrderCase{INT_MAX, INT_MAX, 10, 11, 0}));

// ---- After the first strike ----

struct RetaliationCase {
    std::string name;
    int second; // the fighter struck first
    int shock;  // what the first strike left it
    int pool;
    std::string line;
    // A false row expects the unable-to-retaliate line instead of a second strike.
    bool strikesBack;
    // The struck fighter's pool after the shock is taken off: 5 with shock 2 leaves 3, a negative
    // shock takes nothing, and the pool never ends below 0, even from -1.
    int poolAfter;
};

class Retaliation : public ::testing::TestWithParam<RetaliationCase> {};

// The first strike misses here, so the shock the second striker carries decides alone
// what follows; its earlier successes must not keep it red when it cannot strike.
TEST_P(Retaliation, ShockDecidesWhetherTheStruckFighterStrikesBack)
{
    const RetaliationCase& c = GetParam();
    // Maps fighter 1 to 2 and 2 to 1, so the striker is whoever is not struck.
    const int first = 3 - c.second;
    ScriptedDuel sd("0\n0\n");
    nameFighters(sd.duel, 0, 0);
    Fighter& striker = sd.duel.fighter(first);
    Fighter& struck = sd.duel.fighter(c.second);
    // Reflex 6 against 5 makes the striker first; code 3 is the horizontal swing (midsection) and
    // 12 the chest thrust.
    striker.reflex = 6;
    striker.attackCode = 3;
    striker.availableDice = 4;
    struck.reflex = 5;
    struck.attackCode = 12;
    struck.availableDice = c.pool;
    struck.shock = c.shock;
    // Three successes left from before would keep the struck fighter red if they counted; red 0 is
    // expected.
    struck.successes = 3;
    striker.red = 1;
    struck.red = 1;
    runStrikes(sd.duel);

    // The striker commits 0 dice, so its roll is empty and misses. When the struck fighter strikes
    // back, it is offered the pool left after the shock and commits 0 as well.
    std::string expected = "\n" + striker.name + " will slash at the midsection of " + struck.name +
                           offense(striker.name, 4) + "\n" + striker.name +
                           " strikes first:" + rolled({}, 6) + c.line;
    if (c.strikesBack) {
        expected += "\n" + struck.name + " will thrust at the chest of " + striker.name +
                    offense(struck.name, c.poolAfter) + rolled({}, 7);
    } else {
        expected += "\n\n" + struck.name +
                    ", taking great damage and pain from that attack, is unable to retaliate!";
    }
    EXPECT_EQ(sd.output(), expected + "\n");
    EXPECT_EQ(struck.availableDice, c.poolAfter);
    EXPECT_EQ(struck.shock, 0);
    EXPECT_EQ(struck.red, 0);
    EXPECT_EQ(striker.red, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Retaliation,
    ::testing::Values(
        RetaliationCase{"StruckFighterTwo", 2, 2, 5, "\n...and Bo, being struck, strikes back!",
                        true, 3},
        RetaliationCase{"StruckFighterOne", 1, 2, 5, "\nand Ann, being struck, strikes back!", true,
                        3},
        RetaliationCase{"Unaffected", 2, 0, 5,
                        "\n...and Bo, being totally unaffected by that, strikes back!", true, 5},
        RetaliationCase{"NegativeShockGivesNoDice", 2, -3, 5,
                        "\n...and Bo, being totally unaffected by that, strikes back!", true, 5},
        RetaliationCase{"ShockLeavesExactlyNothing", 2, 5, 5, "", true, 0},
        RetaliationCase{"ShockBeyondThePool", 2, 6, 5, "", false, 0},
        RetaliationCase{"DeathShock", 1, 1000, 4, "", false, 0},
        RetaliationCase{"PoolAlreadyBelowZero", 2, 0, -1, "", false, 0}),
    [](const auto& info) { return info.param.name; });

TEST(FirstStrike, StrikerThatScoresStaysRed)
{
    // The seed's first die hits at 6; Ann commits that one die and Bo commits 0.
    ScriptedDuel sd("1\n0\n", seedForDice({hit(6)}));
    nameFighters(sd.duel, 3, 3);
    Fighter& ann = sd.duel.fighter(1);
    ann.reflex = 6;
    ann.attackCode = 3;
    ann.red = 1;
    sd.duel.fighter(2).red = 1;
    sd.duel.fighter(2).attackCode = 3;
    runStrikes(sd.duel);
    // A strike that scores keeps the striker red, while Bo, who scored nothing, is cleared.
    EXPECT_EQ(ann.successes, 1);
    EXPECT_EQ(ann.red, 1);
    EXPECT_EQ(sd.duel.fighter(2).red, 0);
}

// A pool below zero still has an answer at the strike prompt: none.
TEST(AtOnce, PoolBelowZeroCommitsNothing)
{
    // With a pool of -2, Ann's answers 1 and -1 are both refused and the prompt repeats until 0;
    // Bo commits 0.
    ScriptedDuel sd("1\n-1\n0\n0\n");
    nameFighters(sd.duel, -2, 0);
    sd.duel.fighter(1).attackCode = 1;
    sd.duel.fighter(2).attackCode = 2;
    runStrikes(sd.duel);
    EXPECT_EQ(sd.output(), "\nAnn will slash at the lower legs of Bo" + offense("Ann", -2) +
                               offense("Ann", -2) + offense("Ann", -2) +
                               "\nBo will slash at the upper legs of Ann" + offense("Bo", 0) +
                               messy + rolled({}, 6) + rolled({}, 6) + "\n");
    // Ann's pool stays at -2: it is neither raised to 0 nor charged.
    EXPECT_EQ(sd.duel.fighter(1).availableDice, -2);
}

} // namespace
