// The lookaheads a thread keeps: a kept one, asked in any order for any dice, gives
// exactly what a new one would, and a thread that keeps none works the same out.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "players/lookahead.h"
#include "players/lookahead_cache.h"

namespace {

struct Position {
    Side me;
    Side them;
    Style style;
    double patience;
    bool meFighterOne;
};

// A few values of each, so that positions come back often, in an order of their own.
std::vector<Position> positions()
{
    std::vector<Position> all;
    // A fixed seed makes the 60 positions the same on every run. The state steps as a 64-bit
    // linear congruential generator that wraps, and draw keeps the bits from 33 up, reduced modulo
    // count, so draw(4) gives 0 to 3.
    std::uint64_t state = 2024;
    auto draw = [&](int count) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(count));
    };
    const Style styles[] = {{1, 0, 0}, {0.5, 0.25, 0.25}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 60; ++i) {
        Position p;
        for (Side* side : {&p.me, &p.them}) {
            side->pool = 12;
            side->strength = side->toughness = side->endurance = side->willpower = 5;
            // Each field takes one of two values, or five for dice, so positions repeat often:
            // health 5 or 2, pain 0 or 4, blood loss 0 or 6, reflex 5 or 6, and dice 6 + 2 ×
            // draw(5), so a draw of 3 gives 12.
            side->health = 5 - draw(2) * 3;
            side->pain = draw(2) * 4;
            side->bloodLoss = draw(2) * 6;
            side->reflex = 5 + draw(2);
            side->dice = 6 + 2 * draw(5);
        }
        p.style = styles[draw(4)];
        p.patience = draw(2) == 0 ? 1.0 : 0.81;
        p.meFighterOne = draw(2) == 0;
        all.push_back(p);
    }
    return all;
}

// Holds every answer the test compares: the opening and the strikes asked both ways, and the best
// attack and defence in one contest.
struct Worths {
    double opening[2];
    double strikes[2];
    double fell[2];
    Lookahead::Attack attack;
    Lookahead::Answer defence;

    static Worths of(Lookahead& look)
    {
        Worths w{};
        w.opening[0] = look.openingContest(false);
        w.opening[1] = look.openingContest(true);
        w.strikes[0] = look.strikesWorth(false, &w.fell[0]);
        w.strikes[1] = look.strikesWorth(true, &w.fell[1]);
        // Code 13 at target 7 with all of my dice against all of theirs. Then the contest is
        // turned round: the other attacks with half its dice and keeps the rest, so 7 dice give an
        // attack of 3 with 4 left.
        Lookahead::Contest c;
        c.attackCode = 13;
        c.attackTarget = 7;
        w.attack = look.bestAttackDice(c, look.side(true).dice, look.side(false).dice);
        c.attackerIsMe = false;
        c.attack = look.side(false).dice / 2;
        c.attackerLeft = look.side(false).dice - c.attack;
        w.defence = look.bestDefence(c, look.side(true).dice, true);
        return w;
    }
};

void expectSame(const Worths& kept, const Worths& fresh, int at)
{
    for (int i = 0; i < 2; ++i) {
        // Exact equality, not nearness: a kept lookahead must give the same doubles as a new one.
        EXPECT_EQ(kept.opening[i], fresh.opening[i]) << "position " << at;
        EXPECT_EQ(kept.strikes[i], fresh.strikes[i]) << "position " << at;
        EXPECT_EQ(kept.fell[i], fresh.fell[i]) << "position " << at;
    }
    EXPECT_EQ(kept.attack.dice, fresh.attack.dice) << "position " << at;
    EXPECT_EQ(kept.attack.worth, fresh.attack.worth) << "position " << at;
    EXPECT_EQ(kept.defence.defence, fresh.defence.defence) << "position " << at;
    EXPECT_EQ(kept.defence.dice, fresh.defence.dice) << "position " << at;
    EXPECT_EQ(kept.defence.worth, fresh.defence.worth) << "position " << at;
}

TEST(KeptLookaheads, GiveExactlyWhatNewOnesWould)
{
    keepLookaheads(true);
    const std::vector<Position> all = positions();
    // Twice through, so that the second round meets positions kept from the first,
    // now with other dice and after other positions.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Position& p = all[round == 0 ? i : all.size() - 1 - i];
            Position asked = p;
            // The second round asks with two more dice of mine. The kept lookahead must still
            // report the dice asked for, checked just below.
            asked.me.dice += round * 2;
            const std::shared_ptr<Lookahead> kept =
                lookaheadFor(asked.me, asked.them, p.style, p.patience, p.meFighterOne);
            ASSERT_EQ(kept->side(true).dice, asked.me.dice);
            ASSERT_EQ(kept->side(false).dice, asked.them.dice);
            Lookahead fresh(asked.me, asked.them, p.style, p.patience, p.meFighterOne);
            // In the second round the order is reversed, so the reported position counts from the
            // end of the list.
            expectSame(Worths::of(*kept), Worths::of(fresh), static_cast<int>(i));
        }
    }
}

TEST(KeptLookaheads, AreSharedByPositionAndNotKeptWhenTurnedOff)
{
    keepLookaheads(true);
    const Position p = positions().front();
    Side otherDice = p.me;
    otherDice.dice += 2;
    const std::shared_ptr<Lookahead> first =
        lookaheadFor(p.me, p.them, p.style, p.patience, p.meFighterOne);
    const std::shared_ptr<Lookahead> again =
        lookaheadFor(otherDice, p.them, p.style, p.patience, p.meFighterOne);
    // A position differing only in dice gets the same kept object, while pain or which fighter is
    // first gets another.
    EXPECT_EQ(first.get(), again.get());
    Side hurt = p.me;
    hurt.pain += 1;
    EXPECT_NE(lookaheadFor(hurt, p.them, p.style, p.patience, p.meFighterOne).get(), first.get());
    EXPECT_NE(lookaheadFor(p.me, p.them, p.style, p.patience, !p.meFighterOne).get(), first.get());

    // With keeping off, each ask builds a new lookahead. Keeping is turned back on afterwards, so
    // later tests on this thread still find lookaheads kept.
    keepLookaheads(false);
    EXPECT_NE(lookaheadFor(p.me, p.them, p.style, p.patience, p.meFighterOne).get(),
              lookaheadFor(p.me, p.them, p.style, p.patience, p.meFighterOne).get());
    keepLookaheads(true);
}

} // namespace
