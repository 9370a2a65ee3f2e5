// The smart policy: it answers only what a question accepts, in ordinary and extreme
// situations alike; its bouts end, also against an opponent that never attacks; the
// same seed plays the same bout, kept lookaheads or not; its stance tells nothing of
// its throw; and its judgement of a position and of strikes points the right way.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bout/bout.h"
#include "core/duel_state.h"
#include "exchange/attack.h"
#include "players/chance.h"
#include "players/lookahead.h"
#include "players/lookahead_cache.h"
#include "players/smart.h"
#include "players/steady.h"
#include "scripted_duel.h"

namespace {

// A small generator of its own for the situations, so the tests do not depend on the
// dice.
struct Draws {
    std::uint64_t state;
    std::uint64_t next() { return scramble(state += golden); }
    template <typename T, std::size_t n> T pick(const T (&from)[n]) { return from[next() % n]; }
};

constexpr int numbers[] = {INT_MIN, -7, -1, 0, 1, 2, 3, 5, 12, 40, 1000, INT_MAX};
constexpr int attributes[] = {INT_MIN, -3, 0, 1, 2, 5, 10, 11, 50, INT_MAX};

void fill(Fighter& f, Draws& draws)
{
    f.combatPool = draws.pick(numbers);
    f.availableDice = draws.pick(numbers);
    f.committedDice = draws.pick(numbers);
    f.pain = draws.pick(numbers);
    f.shock = draws.pick(numbers);
    f.bloodLoss = draws.pick(numbers);
    f.evadeDice = draws.pick({0, 0, 1, 4, 1000});
    f.strength = draws.pick(attributes);
    f.toughness = draws.pick(attributes);
    f.endurance = draws.pick(attributes);
    f.willpower = draws.pick(attributes);
    f.reflex = draws.pick(attributes);
    f.health = draws.pick({1, 1, 2, 5, INT_MAX});
    f.red = draws.pick({0, 1});
    f.stance = draws.pick({0, 1, 2, 3});
    f.attackCode = draws.pick({0, 1, 5, 7, 8, 12, 13, 15, 16});
    f.targetNumber = draws.pick({0, 4, 6, 7, 13});
    f.successes = draws.pick({-1, 0, 3});
}

// The answers each kind of question accepts, as the rules build them.
Answers acceptedFor(Decision decision, const Fighter& self, Draws& draws)
{
    const int pool = self.availableDice < 0 ? 0 : self.availableDice;
    switch (decision) {
    case Decision::stance:
        return Answers(1, 3);
    case Decision::redOrWhite:
        return Answers(0, 1);
    case Decision::offensiveTechnique:
        return Answers().add(draws.pick({1, 2}), 2).add(3, pool >= 1 ? 3 : 2);
    case Decision::area:
        return draws.pick({true, false}) ? Answers(1, 14) : Answers(1, 7);
    case Decision::defensiveTechnique:
        return Answers().add(1, pool > 2 ? 2 : 0).add(5, 6);
    case Decision::evadeKind:
        return Answers(1, 3);
    case Decision::feint:
        return Answers(1, draws.pick({2, 3}));
    case Decision::feintArea: {
        const int code = draws.pick({1, 4, 7});
        return draws.pick({true, false}) ? Answers().add(1, code - 1).add(code + 1, 7)
                                         : Answers(8, 14);
    }
    case Decision::feintDice:
        return Answers(1, pool / 2 < 1 ? 1 : pool / 2);
    default:
        return Answers(0, pool);
    }
}

TEST(SmartPolicy, AnswersOnlyWhatTheQuestionAccepts)
{
    Draws draws{2024};
    for (int situation = 0; situation < 40; ++situation) {
        DuelState state;
        fill(state.fighters[0], draws);
        fill(state.fighters[1], draws);
        state.exchangeIndex = draws.pick({0, 1});
        state.defenseTechnique = draws.pick({0, 1, 2, 5, 7, 8, 9});
        state.counterInitiative = draws.pick({0, 0, 1, 2});
        const int fighter = draws.pick({1, 2});
        SmartPolicy policy(static_cast<std::uint32_t>(situation), fighter);
        // Every kind of question in the order a bout asks them, so that what an
        // earlier answer planned is carried into the later ones.
        for (int kind = 0; kind <= static_cast<int>(Decision::feintDice); ++kind) {
            const auto decision = static_cast<Decision>(kind);
            const Answers accepted = acceptedFor(decision, state.fighters[fighter - 1], draws);
            const int answer = policy.choose({decision, fighter, state, accepted});
            EXPECT_TRUE(accepted.contains(answer))
                << "situation " << situation << ", decision " << kind << ": " << answer;
        }
    }
}

// A policy that always throws white and otherwise keeps to the steady line.
class AlwaysWhite final : public Computer {
  public:
    AlwaysWhite(std::uint32_t seed, int fighter) : Computer(seed, fighter), steady_(seed, fighter)
    {
    }
    int choose(const Question& question) override
    {
        return question.decision == Decision::redOrWhite ? 0 : steady_.choose(question);
    }

  private:
    SteadyPolicy steady_;
};

// The steady line with a throw of its choice, always the same.
class FixedThrow final : public Computer {
  public:
    FixedThrow(std::uint32_t seed, int fighter, int thrown)
        : Computer(seed, fighter), steady_(seed, fighter), thrown_(thrown)
    {
    }
    int choose(const Question& question) override
    {
        return question.decision == Decision::redOrWhite ? thrown_ : steady_.choose(question);
    }

  private:
    SteadyPolicy steady_;
    int thrown_;
};

// Stands for a computer until its first throw, which it keeps, and then ends the bout.
struct Thrown {
    int value;
};
class FirstThrow final : public Player {
  public:
    explicit FirstThrow(Computer& computer) : computer_(computer) {}
    bool answer(Console& console, const Question& question, int& field) override
    {
        const bool read = computer_.answer(console, question, field);
        if (question.decision == Decision::redOrWhite) {
            throw Thrown{field};
        }
        return read;
    }

  private:
    Computer& computer_;
};

// Fighter 1 throws before fighter 2 is asked; the smart fighter 2 must throw the same
// whatever fighter 1 threw.
TEST(SmartPolicy, ThrowsTheSameWhateverTheOpponentThrewInThatPass)
{
    int reds = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        int thrown[2] = {-1, -1};
        for (int opponent = 0; opponent < 2; ++opponent) {
            ScriptedDuel scripted("", seed);
            scripted.console.silence();
            Duel& duel = scripted.duel;
            for (Fighter& f : duel.state.fighters) {
                f.combatPool = 12;
                f.strength = f.toughness = f.endurance = f.health = f.willpower = f.reflex = 5;
            }
            // Pools of different sizes, so that the smart fighter has reason to throw
            // either colour.
            duel.fighter(2).combatPool = 4 + 8 * static_cast<int>(seed % 3);
            FixedThrow first(seed, 1, opponent);
            SmartPolicy second(seed, 2);
            FirstThrow watched(second);
            duel.players[0] = &first;
            duel.players[1] = &watched;
            try {
                runBout(duel);
            } catch (const Thrown& t) {
                thrown[opponent] = t.value;
            }
        }
        ASSERT_NE(thrown[0], -1);
        EXPECT_EQ(thrown[0], thrown[1]) << "seed " << seed;
        reds += thrown[0];
    }
    // Both throws come up: the test would prove nothing with one alone.
    EXPECT_GT(reds, 0);
    EXPECT_LT(reds, 40);
}

// Stances are declared in the open before the secret throws. At every public position
// of a few (pools, pain, the fighter asked and, for fighter 2, fighter 1's stance),
// whatever the policy's own draws, the stance is the same; and where the throw that
// follows is mixed, both colours follow the one stance: it tells nothing of the throw.
TEST(SmartPolicy, StanceTellsNothingOfTheThrowThatFollows)
{
    constexpr int seeds = 100;
    int mixed = 0;
    for (const int pool1 : {8, 10, 12, 14}) {
        for (const int pool2 : {8, 10, 12, 14}) {
            for (const int pain : {0, 3}) {
                for (const int fighter : {1, 2}) {
                    int stanceSeen = 0;
                    int reds = 0;
                    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
                        DuelState state;
                        for (int number = 1; number <= 2; ++number) {
                            Fighter& f = state.fighters[number - 1];
                            f.combatPool = f.availableDice = number == 1 ? pool1 : pool2;
                            f.strength = f.toughness = f.endurance = f.health = f.willpower =
                                f.reflex = 5;
                            f.stance = fighter == 2 && number == 1 ? 3 : 2;
                        }
                        state.fighters[1].pain = pain;
                        SmartPolicy policy(seed, fighter);
                        const int stance =
                            policy.choose({Decision::stance, fighter, state, Answers(1, 3)});
                        if (stanceSeen == 0) {
                            stanceSeen = stance;
                        }
                        EXPECT_EQ(stance, stanceSeen)
                            << "pools " << pool1 << " and " << pool2 << ", seed " << seed;
                        state.fighters[fighter - 1].stance = stance;
                        reds +=
                            policy.choose({Decision::redOrWhite, fighter, state, Answers(0, 1)});
                    }
                    if (reds >= seeds / 20 && reds <= seeds - seeds / 20) {
                        ++mixed;
                    }
                }
            }
        }
    }
    // The test proves nothing unless some throws are mixed.
    EXPECT_GT(mixed, 0);
}

// A bout that runs past this many answers would not end by itself.
struct TooLong {};

// Stands for a computer: counts its answers and checks each one is accepted.
class Checked final : public Player {
  public:
    explicit Checked(Computer& computer) : computer_(computer) {}
    bool answer(Console& console, const Question& question, int& field) override
    {
        if (++answers_ > 20000) {
            throw TooLong{};
        }
        const bool read = computer_.answer(console, question, field);
        EXPECT_TRUE(read && question.accepted.contains(field))
            << "decision " << static_cast<int>(question.decision) << ": " << field;
        return read;
    }

  private:
    Computer& computer_;
    long answers_ = 0;
};

// A fighter as a character file keeps it.
struct Numbers {
    int pool, strength, toughness, endurance, health, willpower, reflex;
};

// A fighter whose attributes but health are all the same.
struct Loaded {
    int pool;
    int attribute;
    int health;

    operator Numbers() const
    {
        return {pool, attribute, attribute, attribute, health, attribute, attribute};
    }
};

// Sets both fighters up as loaded from their files, as the duel's driver does.
void load(Duel& duel, const Numbers& one, const Numbers& two)
{
    const Numbers loaded[] = {one, two};
    for (int number = 1; number <= 2; ++number) {
        Fighter& f = duel.fighter(number);
        const Numbers& n = loaded[number - 1];
        f.name = number == 1 ? "Ann" : "Bob";
        f.combatPool = f.savedCombatPool = n.pool;
        f.strength = f.savedStrength = n.strength;
        f.toughness = f.savedToughness = n.toughness;
        f.endurance = f.savedEndurance = n.endurance;
        f.health = f.savedHealth = n.health;
        f.willpower = f.savedWillpower = n.willpower;
        f.reflex = f.savedReflex = n.reflex;
    }
}

// Plays the first bout between two loaded fighters, as the duel's driver sets it up,
// and returns its whole text (empty when silent).
template <typename First, typename Second>
std::string playBout(std::uint32_t seed, Loaded one, Loaded two, bool silent, bool* ended)
{
    ScriptedDuel scripted("", seed);
    if (silent) {
        scripted.console.silence();
    }
    Duel& duel = scripted.duel;
    load(duel, one, two);
    First first(seed, 1);
    Second second(seed, 2);
    Checked players[] = {Checked(first), Checked(second)};
    duel.players[0] = &players[0];
    duel.players[1] = &players[1];
    *ended = false;
    try {
        runBout(duel);
        *ended = duel.state.boutOver == 1;
    } catch (const TooLong&) {
    }
    return scripted.output();
}

struct BoutCase {
    Loaded one;
    Loaded two;
};

class ExtremeBoutTest : public ::testing::TestWithParam<BoutCase> {};

TEST_P(ExtremeBoutTest, EndsWithEveryAnswerAccepted)
{
    const BoutCase& c = GetParam();
    // The random policy would put a billion dice into a roll from the largest pools.
    const bool hugePool = c.one.pool > 1000 || c.two.pool > 1000;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        bool ended = false;
        playBout<SmartPolicy, SmartPolicy>(seed, c.one, c.two, true, &ended);
        EXPECT_TRUE(ended) << "smart against smart, seed " << seed;
        if (!hugePool) {
            playBout<SmartPolicy, RandomPolicy>(seed, c.one, c.two, true, &ended);
            EXPECT_TRUE(ended) << "smart against random, seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, ExtremeBoutTest,
    ::testing::Values(BoutCase{{12, 5, 5}, {12, 5, 5}}, BoutCase{{1, 5, 1}, {1, 5, 1}},
                      BoutCase{{INT_MAX, 5, 5}, {12, 5, 5}},
                      BoutCase{{INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}},
                      BoutCase{{3, 1000, 2}, {30, -5, 5}}, BoutCase{{12, 0, 1}, {12, 50, 1}},
                      BoutCase{{40, 2, 10}, {2, 10, 10}}));

TEST(SmartPolicy, TheSameSeedPlaysTheSameBout)
{
    bool ended = false;
    const Loaded fighter{12, 5, 5};
    const std::string once = playBout<SmartPolicy, SmartPolicy>(7, fighter, fighter, false, &ended);
    const std::string again =
        playBout<SmartPolicy, SmartPolicy>(7, fighter, fighter, false, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(once, again);
    const std::string other =
        playBout<SmartPolicy, SmartPolicy>(8, fighter, fighter, false, &ended);
    EXPECT_NE(once, other);
}

// A thread that keeps lookaheads plays every bout as one that keeps none, whatever
// bouts it played before.
TEST(SmartPolicy, KeepingLookaheadsChangesNoBout)
{
    const Loaded even{12, 5, 5};
    const Loaded small{8, 4, 3};
    const Loaded large{16, 6, 5};
    struct Case {
        Loaded one;
        Loaded two;
    };
    const Case cases[] = {{even, even}, {small, large}, {large, even}};
    bool ended = false;
    std::vector<std::string> kept;
    keepLookaheads(true);
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            kept.push_back(playBout<SmartPolicy, SmartPolicy>(seed, c.one, c.two, false, &ended));
            kept.push_back(playBout<SmartPolicy, RandomPolicy>(seed, c.one, c.two, false, &ended));
        }
    }
    keepLookaheads(false);
    std::size_t at = 0;
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            const std::string smart =
                playBout<SmartPolicy, SmartPolicy>(seed, c.one, c.two, false, &ended);
            EXPECT_EQ(smart, kept[at++]) << "smart against smart, seed " << seed;
            const std::string random =
                playBout<SmartPolicy, RandomPolicy>(seed, c.one, c.two, false, &ended);
            EXPECT_EQ(random, kept[at++]) << "smart against random, seed " << seed;
        }
    }
    keepLookaheads(true);
}

// Waiting for an opponent that never attacks would never end the bout.
TEST(SmartPolicy, AttacksAnOpponentThatAlwaysThrowsWhite)
{
    const Loaded fighter{12, 5, 5};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        bool ended = false;
        playBout<SmartPolicy, AlwaysWhite>(seed, fighter, fighter, true, &ended);
        EXPECT_TRUE(ended) << "smart first, seed " << seed;
        playBout<AlwaysWhite, SmartPolicy>(seed, fighter, fighter, true, &ended);
        EXPECT_TRUE(ended) << "smart second, seed " << seed;
    }
}

// Stands for a smart fighter: counts the attacks it makes on a fighter without dice to
// defend with while it has dice itself, and those it makes with no dice, in which
// nothing can happen.
class AttackWatch final : public Player {
  public:
    explicit AttackWatch(Computer& computer) : computer_(computer) {}
    bool answer(Console& console, const Question& question, int& field) override
    {
        if (++answers_ > 20000) {
            throw TooLong{};
        }
        const bool read = computer_.answer(console, question, field);
        if (question.decision == Decision::offenceDice && question.self().availableDice > 0 &&
            question.other().availableDice <= 0) {
            ++onDiceless;
            idle += field == 0 ? 1 : 0;
        }
        return read;
    }

    long onDiceless = 0;
    long idle = 0;

  private:
    Computer& computer_;
    long answers_ = 0;
};

struct Pairing {
    const char* what;
    Numbers one;
    Numbers two;
};

class DicelessDefenderTest : public ::testing::TestWithParam<Pairing> {};

// A fighter that has lost its dice to pain and shock can be struck at will: the smart
// policy strikes, rather than waiting with empty attacks for it to bleed away.
TEST_P(DicelessDefenderTest, IsAttackedWithDice)
{
    const Pairing& pairing = GetParam();
    long onDiceless = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        ScriptedDuel scripted("", seed);
        scripted.console.silence();
        Duel& duel = scripted.duel;
        load(duel, pairing.one, pairing.two);
        SmartPolicy first(seed, 1);
        SmartPolicy second(seed, 2);
        AttackWatch watches[] = {AttackWatch(first), AttackWatch(second)};
        duel.players[0] = &watches[0];
        duel.players[1] = &watches[1];
        ASSERT_NO_THROW(runBout(duel)) << "seed " << seed;
        for (int number = 1; number <= 2; ++number) {
            EXPECT_EQ(watches[number - 1].idle, 0)
                << "fighter " << number << " attacked with no dice, seed " << seed;
            onDiceless += watches[number - 1].onDiceless;
        }
    }
    // The test proves nothing unless fighters without dice were attacked.
    EXPECT_GT(onDiceless, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Pairings, DicelessDefenderTest,
    ::testing::Values(Pairing{"equal", {12, 5, 5, 5, 5, 5, 5}, {12, 5, 5, 5, 5, 5, 5}},
                      Pairing{"readme", {12, 5, 4, 6, 5, 4, 5}, {10, 6, 5, 5, 5, 5, 6}},
                      Pairing{"weakFirst", {8, 4, 4, 4, 4, 4, 4}, {14, 6, 6, 6, 6, 6, 6}},
                      Pairing{"strongFirst", {14, 6, 6, 6, 6, 6, 6}, {8, 4, 4, 4, 4, 4, 4}}),
    [](const ::testing::TestParamInfo<Pairing>& info) { return std::string(info.param.what); });

Side fresh()
{
    Side side;
    side.dice = side.pool = 12;
    side.health = side.endurance = side.strength = side.toughness = side.willpower = side.reflex =
        5;
    return side;
}

TEST(Standing, WoundsAndBleedingTellAgainstTheirBearer)
{
    const Side even = fresh();
    EXPECT_DOUBLE_EQ(standing(even, even, 0), 0.5);
    EXPECT_GT(standing(even, even, 1), standing(even, even, 0));

    Side hurt = fresh();
    hurt.pain = 7;
    EXPECT_GT(standing(even, hurt, 0), 0.5);
    EXPECT_LT(standing(hurt, even, 0), 0.5);

    Side bleeding = fresh();
    bleeding.bloodLoss = 20;
    Side bleedingMore = bleeding;
    bleedingMore.health = 2;
    EXPECT_GT(standing(even, bleeding, 0), 0.5);
    EXPECT_GT(standing(even, bleedingMore, 0), standing(even, bleeding, 0));

    // Nobody can fight and nobody bleeds: a draw.
    Side spent = fresh();
    spent.pain = 12;
    EXPECT_DOUBLE_EQ(standing(spent, spent, 0), drawWorth);
}

// A fighter whose pain has taken every die is lost unless something unforeseen
// happens; but a bout that goes on is never quite won, so a wound that makes it bleed
// faster, or a blow that ends it, is still worth striking. And attacking first is
// worth nothing to the fighter without dice, nor against it.
TEST(Standing, AFighterWithoutDiceIsNeverQuiteBeaten)
{
    const Side even = fresh();
    Side spent = fresh();
    spent.pain = 13;
    const double beaten = standing(even, spent, 0);
    EXPECT_GT(beaten, 0.9);
    EXPECT_LT(beaten, 1.0);
    Side bleeding = spent;
    bleeding.bloodLoss = 20;
    EXPECT_GT(standing(even, bleeding, 0), beaten);
    EXPECT_LT(standing(even, bleeding, 0), 1.0);

    EXPECT_DOUBLE_EQ(standing(even, spent, -1), beaten);
    EXPECT_DOUBLE_EQ(standing(even, spent, 1), beaten);
    EXPECT_DOUBLE_EQ(standing(spent, even, 1), standing(spent, even, 0));
    EXPECT_DOUBLE_EQ(standing(spent, even, -1), standing(spent, even, 0));
}

// Pools far apart are planned at a smaller scale; a fighter's last die must not be
// planned away, whatever the other committed before its pool ran dry.
TEST(SmartPolicy, AttacksWithItsLastDieAFighterThatCommittedAThousand)
{
    for (const int exchange : {0, 1}) {
        DuelState state;
        state.exchangeIndex = exchange;
        for (Fighter& f : state.fighters) {
            f.combatPool = 12;
            f.strength = f.toughness = f.endurance = f.health = f.willpower = f.reflex = 5;
        }
        Fighter& self = state.fighters[0];
        self.availableDice = 1;
        self.red = 1;
        self.attackCode = 12;
        self.targetNumber = 7;
        Fighter& other = state.fighters[1];
        other.combatPool = 2000;
        other.availableDice = 0;
        other.committedDice = 1000;
        SmartPolicy policy(1, 1);
        EXPECT_EQ(policy.choose({Decision::offenceDice, 1, state, Answers(0, 1)}), 1)
            << "exchange " << exchange;
    }
}

// Positions met in bouts where the policy once waited with empty attacks for a fighter
// without dice to bleed away: the attacker, the exchange, and the one without dice.
struct DicelessPosition {
    const char* what;
    Side attacker;
    int exchange;
    Side defender;
};

Side sideWith(int pool, int pain, int bloodLoss, int health, int attribute)
{
    Side side;
    side.pool = pool;
    side.pain = pain;
    side.dice = std::max(0, pool - pain);
    side.bloodLoss = bloodLoss;
    side.health = health;
    side.endurance = side.strength = side.toughness = side.willpower = side.reflex = attribute;
    return side;
}

class DicelessPositionTest : public ::testing::TestWithParam<DicelessPosition> {};

// The lookahead sees that rolling every die now is worth no less than keeping them
// all (at the second exchange, that it is worth more), and it rolls some.
TEST_P(DicelessPositionTest, TheAttackerRollsDice)
{
    const DicelessPosition& p = GetParam();
    ASSERT_EQ(p.defender.dice, 0);
    Lookahead look(p.attacker, p.defender);
    Lookahead::Contest c;
    c.exchange = p.exchange;
    c.attackCode = look.bestCode(true, p.attacker.dice, 0);
    c.attackTarget = Lookahead::targetOf(c.attackCode);
    c.defence = Defence::other;
    c.attack = 0;
    c.attackerLeft = p.attacker.dice;
    const double none = look.contest(c);
    c.attack = p.attacker.dice;
    c.attackerLeft = 0;
    const double all = look.contest(c);
    if (p.exchange == 1) {
        EXPECT_GT(all, none + 1e-3);
    } else {
        EXPECT_GE(all, none - 1e-12);
    }
    EXPECT_GT(look.bestAttackDice(c, p.attacker.dice, 0).dice, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, DicelessPositionTest,
    ::testing::Values(
        // Its pain beyond its pool, the other bleeds slowly: nothing but a blow ends it soon.
        DicelessPosition{"beatenAtFirst", sideWith(12, 0, 0, 5, 5), 0, sideWith(10, 11, 6, 4, 5)},
        DicelessPosition{"beatenAtSecond", sideWith(12, 0, 0, 5, 5), 1, sideWith(10, 11, 6, 4, 5)},
        // The attacker's last die: spent at the first exchange and missing, it hands the
        // attack to a fighter that cannot use it.
        DicelessPosition{"lastDie", sideWith(12, 11, 15, 3, 5), 0, sideWith(12, 14, 25, 2, 5)},
        // Losing the race of bleeding, with the wound now or at the second exchange alike.
        DicelessPosition{"bleedingFaster", sideWith(12, 9, 55, 2, 5), 0,
                         sideWith(12, 15, 20, 3, 5)}),
    [](const ::testing::TestParamInfo<DicelessPosition>& info) {
        return std::string(info.param.what);
    });

// A counter costs two dice, so a defender needs three: with exactly three it may
// counter, and a fighter about to bleed into a coma does best to, for the chance
// that the won counter ends the bout without a winner. The lookahead lets itself and
// the opponent counter with three, wherever it weighs a defence.
TEST(Lookahead, ADefenderWithExactlyThreeDiceMayCounter)
{
    const Side bleeding = sideWith(12, 9, 15, 1, 5);
    ASSERT_EQ(bleeding.dice, 3);
    const Side strong = sideWith(12, 0, 0, 5, 5);
    Lookahead::Contest c;
    c.exchange = 1;
    c.attackCode = 12;
    c.attackTarget = 7;
    c.attack = 0;

    // Attacked, it counters.
    Lookahead defending(bleeding, strong, Style{1, 0, 0});
    c.attackerIsMe = false;
    const Lookahead::Answer answer = defending.bestDefence(c, 3, true);
    EXPECT_EQ(answer.defence, Defence::counter);
    EXPECT_GT(answer.worth, defending.bestDefence(c, 3, false).worth + 0.01);
    // So does it when it weighs the other's attack, chosen or to come; here the other
    // has no dice left to attack with.
    EXPECT_DOUBLE_EQ(defending.bestAttackDice(c, 0, 3).worth, 1.0 - answer.worth);
    EXPECT_DOUBLE_EQ(defending.theirAttack(1, 0, 3), answer.worth);

    // Attacking it, the other expects the counter.
    Lookahead attacking(strong, bleeding, Style{1, 0, 0});
    c.attackerIsMe = true;
    EXPECT_DOUBLE_EQ(attacking.theirDefence(c, 3), 1.0 - attacking.bestDefence(c, 3, true).worth);
}

TEST(Lookahead, AParryWithMoreDiceKeepsTheAttackOut)
{
    // Against a steady thrust of six dice, more parry dice are worth more up to a
    // point; none at all is the worst answer.
    Lookahead look(fresh(), fresh());
    Lookahead::Contest c;
    c.attackerIsMe = false;
    c.attackCode = 12;
    c.attackTarget = 7;
    c.attack = 6;
    c.attackerLeft = 6;
    c.defence = Defence::parry;
    c.defenceTarget = 6;
    c.defenceDice = 0;
    c.defenderLeft = 12;
    const double none = look.contest(c);
    c.defenceDice = 6;
    c.defenderLeft = 6;
    EXPECT_GT(look.contest(c), none + 0.2);
    EXPECT_GT(look.bestDefence(c, 12, true).worth, none + 0.2);
}

// When both strike at the same moment, fighter 1's strike is resolved first, and a
// strike that ends the bout leaves the other's strike to fell its victim too with
// any success: between equals the fighter resolved second is better off.
TEST(Lookahead, StrikesAtTheSameMomentFavourTheFighterResolvedSecond)
{
    const Lookahead::StrikeOption thrust{13, 0};
    Lookahead first(fresh(), fresh(), Style{}, 1, true);
    Lookahead second(fresh(), fresh(), Style{}, 1, false);
    double firstFell = 0;
    double secondFell = 0;
    const double asFirst = first.strikes(thrust, thrust, &firstFell);
    const double asSecond = second.strikes(thrust, thrust, &secondFell);
    EXPECT_LT(asFirst, asSecond);
    EXPECT_GT(firstFell, 0.5);
    EXPECT_DOUBLE_EQ(firstFell, secondFell);
}

// Declaring first between equals, a thrust wins most against an opponent that
// answers for its own win; against one that thrusts whatever comes it would fell
// both, and an evasive attack is the better opening.
TEST(Lookahead, TheFirstStrikeDeclaredSuitsTheOpponentsStyle)
{
    Lookahead againstBest(fresh(), fresh(), Style{1, 0, 0});
    EXPECT_EQ(againstBest.bestStrikeFirst().evade, 0);
    EXPECT_TRUE(isThrust(againstBest.bestStrikeFirst().attackCode));
    Lookahead againstSteady(fresh(), fresh(), Style{0, 1, 0});
    EXPECT_GT(againstSteady.bestStrikeFirst().evade, 0);
}

// Quiet passes make the policy impatient with every round that settles nothing:
// strikes that fell nobody wear as a round of two white throws does, so that they
// do not look better than waiting merely because they were spared.
TEST(Lookahead, StrikesThatFellNobodyWearLikeAnyQuietRound)
{
    const Lookahead::StrikeOption thrust{12, 0};
    Side empty = fresh();
    empty.dice = 0;
    Lookahead wornEmpty(empty, empty, Style{}, 0.6, false);
    EXPECT_DOUBLE_EQ(wornEmpty.strikes(thrust, thrust), wornEmpty.stalled());
    EXPECT_DOUBLE_EQ(wornEmpty.stalled(), 0.5 * 0.6);

    Lookahead fresh1(fresh(), fresh(), Style{}, 1, false);
    Lookahead worn(fresh(), fresh(), Style{}, 0.6, false);
    const Lookahead::StrikeOption swing{5, 0};
    EXPECT_LT(worn.strikes(swing, thrust), fresh1.strikes(swing, thrust));
}

} // namespace
