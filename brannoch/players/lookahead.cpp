// The smart policy's judgement: the standing at the end of a round, and the worth of
// contests and strikes up to there.
#include "players/lookahead.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "core/duel_state.h"
#include "exchange/attack.h"
#include "players/hit_outlook.h"
#include "players/pool_odds.h"

namespace {

// How often a round between two equal fighters brings a decisive wound, against
// which bleeding is raced.
constexpr double fightingHazard = 0.3;
// How often a round brings something the race of fighting and bleeding does not
// weigh, which may turn the bout either way. It keeps the standing of a bout that goes
// on short of certainty: a bout that one fighter can no longer lose is still won
// sooner by a blow than by waiting for the other to bleed away, and its dice are worth
// rolling.
constexpr double unforeseenHazard = 0.02;
// What attacking first at the next round is worth, as a share of the fight.
constexpr double initiativeShare = 0.04;
// The share of its weight that a first declarer of strikes gives the answer it fears
// most, beside the answer best for the other.
constexpr double spiteShare = 0.5;
// A won counter ends the bout without a winner on two rolls of ten.
constexpr double counterDraw = 0.2;

int diceOf(long long count)
{
    return static_cast<int>(std::clamp<long long>(count, 0, mostDiceWeighed));
}

int addClamped(int value, long long amount)
{
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(value) + amount, INT_MIN, INT_MAX));
}

Side wounded(Side victim, const HitRow& row)
{
    victim.pain = addClamped(victim.pain, row.pain);
    victim.bloodLoss = addClamped(victim.bloodLoss, row.bloodLoss);
    return victim;
}

double mineOf(double worth, bool isMe)
{
    return isMe ? worth : 1.0 - worth;
}

// The dice from least to most with the greatest worth(dice), the fewer of equal
// worths. Worths mostly rise and then fall over the dice, so every other number and
// then the two beside the best of them settle it at about half the cost.
template <typename Worth> std::pair<int, double> bestDice(int least, int most, Worth worth)
{
    int bestAt = least;
    double best = -1;
    auto weigh = [&](int dice) {
        const double w = worth(dice);
        if (w > best + 1e-12 || (w > best - 1e-12 && dice < bestAt)) {
            best = w;
            bestAt = dice;
        }
    };
    if (most - least <= 4) {
        for (int dice = least; dice <= most; ++dice) {
            weigh(dice);
        }
        return {bestAt, best};
    }
    for (int dice = least; dice <= most; dice += 2) {
        weigh(dice);
    }
    if ((most - least) % 2 != 0) {
        weigh(most);
    }
    const int centre = bestAt;
    if (centre - 1 >= least) {
        weigh(centre - 1);
    }
    if (centre + 1 <= most) {
        weigh(centre + 1);
    }
    return {bestAt, best};
}

} // namespace

// The worths of a hit at the first exchange, by what they depend on besides the
// position: a table each thread keeps for whichever lookahead works on it, each entry
// marked with the lookahead's number on the thread and the key.
namespace {

constexpr std::size_t secondHitSlots = std::size_t{1} << 14;

struct SecondHitTable {
    std::vector<Lookahead::SecondHit> slots;
    std::uint64_t lookaheads = 0;
};

SecondHitTable& secondHitTable()
{
    thread_local SecondHitTable table;
    return table;
}

} // namespace

std::uint64_t Lookahead::newNumber()
{
    return ++secondHitTable().lookaheads;
}

Lookahead::SecondHit* Lookahead::secondHitOf(bool attackerIsMe, int attackCode, int margin,
                                             int attackerLeft, int defenderLeft)
{
    constexpr int widest = 63;
    if (attackCode < 0 || attackCode > 31 || margin < 0 || margin > widest || attackerLeft < 0 ||
        attackerLeft > widest || defenderLeft < 0 || defenderLeft > widest) {
        return nullptr;
    }
    const auto key = static_cast<std::uint64_t>(
        ((((attackerIsMe ? 1 : 0) * 32 + attackCode) * 64 + margin) * 64 + attackerLeft) * 64 +
        defenderLeft);
    keptTag_ = number_ << 24 | key;
    SecondHitTable& table = secondHitTable();
    if (table.slots.empty()) {
        table.slots.resize(secondHitSlots);
    }
    std::uint64_t z = keptTag_ * 0x9E3779B97F4A7C15u;
    z ^= z >> 29;
    return &table.slots[static_cast<std::size_t>(z & (secondHitSlots - 1))];
}

Side sideOf(const Fighter& fighter)
{
    Side side;
    side.dice = diceOf(fighter.availableDice);
    side.pool = fighter.combatPool;
    side.pain = fighter.pain;
    side.bloodLoss = fighter.bloodLoss;
    side.health = fighter.health;
    side.endurance = fighter.endurance;
    side.strength = fighter.strength;
    side.toughness = fighter.toughness;
    side.willpower = fighter.willpower;
    side.armor = fighter.armor;
    side.reflex = fighter.reflex;
    return side;
}

double bleedingChance(const Side& side)
{
    if (side.bloodLoss <= 0) {
        return 0;
    }
    // The check fails when no die of endurance reaches the blood loss.
    return std::pow(1.0 - dieReaches(side.bloodLoss), diceOf(side.endurance));
}

// How much of a fighter's pool can hurt: a win by three must reach a wound level of 3
// for the whole of it, and a fighter that cannot reach level 1 does not count at all.
double bite(const Side& attacker, const Side& victim)
{
    const long long level = woundLevel(attacker.strength, 3, victim.toughness, victim.armor);
    return std::clamp(static_cast<double>(level) / 3.0, 0.0, 1.0);
}

double standing(const Side& me, const Side& them, int initiative)
{
    const double mine = std::max(0.0, static_cast<double>(me.pool) - me.pain) * bite(me, them);
    const double theirs =
        std::max(0.0, static_cast<double>(them.pool) - them.pain) * bite(them, me);
    double fightMine = 0;
    double fightTheirs = 0;
    if (mine + theirs > 0) {
        // A larger pool wins contests more than in proportion: the square weighs it.
        double share = mine * mine / (mine * mine + theirs * theirs);
        // Attacking first is worth something only to a fighter that can hurt the
        // other: one without dice hands the attack back at its first tie.
        if ((initiative > 0 && mine > 0) || (initiative < 0 && theirs > 0)) {
            share = std::clamp(share + initiativeShare * initiative, 0.0, 1.0);
        }
        fightMine = fightingHazard * share;
        fightTheirs = fightingHazard * (1 - share);
    }
    // Each failed check costs a step of health; the last step is the coma.
    const double bleedMine = bleedingChance(me) / std::max(1, me.health);
    const double bleedTheirs = bleedingChance(them) / std::max(1, them.health);
    const double all = fightMine + fightTheirs + bleedMine + bleedTheirs;
    if (all <= 0) {
        return drawWorth;
    }
    return (fightMine + bleedTheirs + unforeseenHazard / 2) / (all + unforeseenHazard);
}

Lookahead::Lookahead(const Side& me, const Side& them, Style style, double patience,
                     bool meFighterOne)
    : me_(me), them_(them), style_(style), patience_(patience), meFighterOne_(meFighterOne),
      number_(newNumber())
{
    for (int initiative = -1; initiative <= 1; ++initiative) {
        standing_[static_cast<unsigned>(initiative + 1)] = standing(me_, them_, initiative);
    }
}

double Lookahead::stalled() const
{
    return stand(0) * patience_;
}

int Lookahead::targetOf(int attackCode)
{
    return isThrust(attackCode) ? 7 : 6;
}

const Lookahead::HitWorth& Lookahead::hit(bool attackerIsMe, int attackCode, int margin)
{
    const Side& attacker = side(attackerIsMe);
    const Side& victim = side(!attackerIsMe);
    const long long level = woundLevel(attacker.strength, margin, victim.toughness, victim.armor);
    const int index = static_cast<int>(std::clamp(level, 0LL, 5LL));
    const int code = std::clamp(attackCode, 0, 16);
    auto& levels = hit_[attackerIsMe ? 1 : 0][static_cast<unsigned>(code)];
    if (!levels) {
        levels = std::make_unique<std::array<HitWorth, 6>>();
    }
    HitWorth& worth = (*levels)[static_cast<unsigned>(index)];
    if (worth.known) {
        return worth;
    }
    worth.known = true;
    const HitOutlook outlook = hitOutlook(code, level, victim.willpower);
    const double before = stand(0);
    worth.rows = outlook.rows;
    for (int i = 0; i < outlook.rows; ++i) {
        const HitRow& row = outlook.row[static_cast<unsigned>(i)];
        const auto at = static_cast<unsigned>(i);
        worth.chance[at] = row.chance;
        worth.ends[at] = row.endsBout;
        worth.shock[at] = row.shock;
        worth.halves[at] = row.halvesPool;
        if (row.endsBout) {
            worth.endChance += row.chance;
            worth.atEnd += row.chance * won(attackerIsMe);
            continue;
        }
        const Side hurt = wounded(victim, row);
        const double after = attackerIsMe ? standing(me_, hurt, 0) : standing(hurt, them_, 0);
        const double held = attackerIsMe ? standing(me_, hurt, 1) : standing(hurt, them_, -1);
        worth.change[at] = after - before;
        worth.atEnd += row.chance * held;
        worth.meanChange += row.chance * worth.change[at];
    }
    if (worth.endChance < 1) {
        worth.meanChange /= 1 - worth.endChance;
    }
    return worth;
}

double Lookahead::contest(const Contest& c)
{
    PoolOdds scratchA;
    PoolOdds scratchD;
    const PoolOdds& attack = keptPoolOdds(c.attack, c.attackTarget, scratchA);
    const PoolOdds& defence = keptPoolOdds(c.defenceDice, c.defenceTarget, scratchD);
    const bool a = c.attackerIsMe;
    const bool first = c.exchange == 0;

    // The worth of a hit by margin, worked out when first needed.
    std::array<double, MarginOdds::widest + 1> hitWorth{};
    std::array<bool, MarginOdds::widest + 1> hitKnown{};
    auto hitAt = [&](int margin) {
        const auto at = static_cast<unsigned>(margin);
        if (hitKnown[at]) {
            return hitWorth[at];
        }
        const HitWorth& h = hit(a, c.attackCode, margin);
        double worth = 0;
        SecondHit* kept =
            first ? secondHitOf(a, c.attackCode, margin, c.attackerLeft, c.defenderLeft) : nullptr;
        const std::uint64_t tag = keptTag_;
        if (!first) {
            worth = h.atEnd;
        } else if (kept != nullptr && kept->tag == tag) {
            worth = kept->worth;
        } else {
            for (int i = 0; i < h.rows; ++i) {
                const auto r = static_cast<unsigned>(i);
                if (h.ends[r]) {
                    worth += h.chance[r] * won(a);
                    continue;
                }
                // The shock takes dice at the second exchange, all of it.
                const int left = h.halves[r] ? c.defenderLeft / 2 : c.defenderLeft;
                const int afterShock = std::max(0, left - std::max(0, h.shock[r]));
                // The second exchange is weighed from before the wound; what it adds to
                // the standing shrinks as the wound settles the bout either way.
                const double before = stand(0);
                const double after = std::clamp(before + h.change[r], 0.0, 1.0);
                const double shrink = std::min(before > 0 ? after / before : 0.0,
                                               before < 1 ? (1 - after) / (1 - before) : 0.0);
                const double more = secondExchange(a, c.attackerLeft, afterShock) - before;
                worth += h.chance[r] * std::clamp(after + more * shrink, 0.0, 1.0);
            }
            if (kept != nullptr) {
                kept->tag = tag;
                kept->worth = worth;
            }
        }
        hitKnown[at] = true;
        hitWorth[at] = worth;
        return worth;
    };

    const double tie = !first                ? held(a)
                       : c.attackerLeft == 0 ? secondExchange(!a, c.defenderLeft, 0)
                                             : secondExchange(a, c.attackerLeft, c.defenderLeft);
    auto defenderWins = [&](int attackerSuccesses) {
        switch (c.defence) {
        case Defence::parry:
            if (!first) {
                return held(!a);
            }
            return c.defenderLeft > 0 ? secondExchange(!a, c.defenderLeft, c.attackerLeft)
                                      : secondExchange(a, c.attackerLeft, 0);
        case Defence::fullEvasion:
            return stalled();
        case Defence::counter: {
            double taken = 0;
            if (!first) {
                taken = held(!a);
            } else if (c.defenderLeft > 0) {
                // The winner of a counter gets the attacker's successes as dice.
                taken = secondExchange(!a, std::max(0, c.defenderLeft + attackerSuccesses),
                                       c.attackerLeft);
            } else {
                taken = secondExchange(a, c.attackerLeft, 0);
            }
            return counterDraw * drawWorth + (1 - counterDraw) * taken;
        }
        case Defence::other:
            break;
        }
        return first ? secondExchange(a, c.attackerLeft, c.defenderLeft) : held(a);
    };

    // Margins from the cap up give the same wound level: they are taken together.
    const int cap = marginCap(a);
    std::array<double, mostDiceWeighed + 3> atMost{}; // atMost[k + 1]: defender's result <= k
    double sum = 0;
    for (int ds = -1; ds <= defence.dice; ++ds) {
        sum += defence.at(ds);
        atMost[static_cast<unsigned>(ds + 1)] = sum;
    }
    auto resultAtMost = [&](int k) {
        return k < -1 ? 0.0 : atMost[static_cast<unsigned>(std::min(k, defence.dice) + 1)];
    };
    double worth = 0;
    for (int as = -1; as <= attack.dice; ++as) {
        const double pa = attack.at(as);
        if (pa <= 0) {
            continue;
        }
        double here = 0;
        for (int margin = 1; margin < cap; ++margin) {
            const double pd = defence.at(as - margin);
            if (pd > 0) {
                here += pd * hitAt(margin);
            }
        }
        const double capped = resultAtMost(as - cap);
        if (capped > 0) {
            here += capped * hitAt(cap);
        }
        const double even = defence.at(as);
        const double lost = 1.0 - resultAtMost(as);
        here += even * tie;
        if (lost > 1e-15) {
            here += lost * defenderWins(as);
        }
        worth += pa * here;
    }
    return worth;
}

double Lookahead::secondExchange(bool attackerIsMe, int attackerDice, int defenderDice)
{
    // An attacker without dice hands the attack over; with both pools empty a new
    // round begins with the attacker still red.
    if (attackerDice <= 0) {
        return defenderDice > 0 ? lastContest(!attackerIsMe, defenderDice, 0) : held(attackerIsMe);
    }
    return lastContest(attackerIsMe, attackerDice, std::max(0, defenderDice));
}

Lookahead::Kept& Lookahead::kept(int kind, const Contest& c, int pool, int other)
{
    const AnswerKey key = {kind,
                           c.exchange,
                           c.attackerIsMe ? 1 : 0,
                           c.attackCode,
                           c.attackTarget,
                           c.attack,
                           c.attackerLeft,
                           static_cast<int>(c.defence),
                           c.defenceTarget,
                           c.defenceDice,
                           c.defenderLeft,
                           pool,
                           other};
    return answers_[key];
}

std::size_t Lookahead::AnswerHash::operator()(const AnswerKey& key) const
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const int value : key) {
        hash = (hash ^ static_cast<std::uint32_t>(value)) * 0x100000001b3u;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

Lookahead::Answer Lookahead::bestDefence(Contest c, int pool, bool counterAllowed)
{
    Kept& k = kept(0, c, pool, counterAllowed ? 1 : 0);
    if (!k.known) {
        const Answer answer = answerDefence(c, pool, counterAllowed);
        k = {true, static_cast<int>(answer.defence), answer.dice, answer.worth};
    }
    return Answer{static_cast<Defence>(k.choice), k.dice, k.worth};
}

Lookahead::Answer Lookahead::bestDefenceDice(Contest c, int pool)
{
    Kept& k = kept(1, c, pool, 0);
    if (!k.known) {
        const Answer answer = answerDefenceDice(c, pool);
        k = {true, static_cast<int>(answer.defence), answer.dice, answer.worth};
    }
    return Answer{static_cast<Defence>(k.choice), k.dice, k.worth};
}

Lookahead::Attack Lookahead::bestAttackDice(Contest c, int pool, int defenderPool)
{
    Kept& k = kept(2, c, pool, defenderPool);
    if (!k.known) {
        const Attack attack = answerAttackDice(c, pool, defenderPool);
        k = {true, 0, attack.dice, attack.worth};
    }
    return Attack{k.dice, k.worth};
}

int Lookahead::marginCap(bool attackerIsMe) const
{
    // The wound level reaches the cap of 5 from this margin on.
    const Side& attacker = side(attackerIsMe);
    const Side& victim = side(!attackerIsMe);
    const long long margin = 3LL + victim.toughness + victim.armor - attacker.strength;
    return static_cast<int>(std::clamp<long long>(margin, 1, MarginOdds::widest));
}

double Lookahead::lastContest(bool attackerIsMe, int attackerDice, int defenderDice)
{
    const int a = diceOf(attackerDice);
    const int d = diceOf(defenderDice);
    std::unique_ptr<double[]>& row = last_[(attackerIsMe ? mostDiceWeighed + 1 : 0) + a];
    if (!row) {
        row = std::make_unique<double[]>(mostDiceWeighed + 1);
        std::fill_n(row.get(), mostDiceWeighed + 1, -1.0);
    }
    double& kept = row[d];
    if (kept >= 0) {
        return kept;
    }
    double worth = 0;
    if (attackerIsMe) {
        // At the last exchange of a round nothing is kept: every die goes in.
        worth = -1;
        for (const int code : codesFor(true)) {
            Contest c;
            c.exchange = 1;
            c.attackCode = code;
            c.attackTarget = targetOf(code);
            c.attack = a;
            worth = std::max(worth, theirDefence(c, d));
        }
    } else {
        worth = theirAttack(1, a, d);
    }
    kept = worth;
    return worth;
}

double Lookahead::myDefence(Contest c, int pool)
{
    if (pool <= 0) {
        c.defence = Defence::other;
        c.defenceDice = 0;
        c.defenderLeft = 0;
        return contest(c);
    }
    return answerDefence(c, pool, pool > 2).worth;
}

double Lookahead::theirDefence(Contest c, int pool)
{
    c.attackerIsMe = true;
    const int most = diceOf(pool);
    if (most == 0) {
        c.defence = Defence::other;
        c.defenceDice = 0;
        c.defenderLeft = 0;
        return contest(c);
    }
    double worth = 0;
    if (style_.best > 0) {
        worth += style_.best * (1.0 - answerDefence(c, most, most > 2).worth);
    }
    if (style_.steady > 0) {
        c.defence = Defence::parry;
        c.defenceTarget = 6;
        c.defenceDice = most / 2;
        c.defenderLeft = most - most / 2;
        worth += style_.steady * contest(c);
    }
    if (style_.uniform > 0) {
        // Every accepted technique alike, an evasion of each kind alike, and every
        // number of dice alike; at the last exchange half the pool stands for them.
        struct Pick {
            Defence defence;
            int target;
            int cost;
            double share;
        };
        const bool canPay = most > 2;
        const double technique = canPay ? 0.25 : 0.5;
        const Pick picks[] = {
            {Defence::counter, 6, 2, canPay ? technique : 0},
            {Defence::other, 6, 2, canPay ? technique : 0},
            {Defence::parry, 6, 0, technique},
            {Defence::fullEvasion, 4, 0, technique / 3},
            {Defence::other, 7, 0, technique / 3},
            {Defence::other, 9, 0, technique / 3},
        };
        double sum = 0;
        for (const Pick& pick : picks) {
            if (pick.share <= 0) {
                continue;
            }
            c.defence = pick.defence;
            c.defenceTarget = pick.target;
            const int left = most - pick.cost;
            if (c.exchange == 1) {
                c.defenceDice = left / 2;
                c.defenderLeft = left - left / 2;
                sum += pick.share * contest(c);
                continue;
            }
            // Every number of dice alike, a few of them standing for the rest.
            const int step = std::max(1, (left + 1) / 7);
            double each = 0;
            int counted = 0;
            for (int dice = step / 2; dice <= left; dice += step) {
                c.defenceDice = dice;
                c.defenderLeft = left - dice;
                each += contest(c);
                ++counted;
            }
            sum += pick.share * each / std::max(1, counted);
        }
        worth += style_.uniform * sum;
    }
    return worth;
}

double Lookahead::theirAttack(int exchange, int pool, int myPool)
{
    const int most = diceOf(pool);
    const int mine = diceOf(myPool);
    Contest c;
    c.exchange = exchange;
    c.attackerIsMe = false;
    double worth = 0;
    if (style_.best > 0) {
        double least = 2;
        for (const int code : codesFor(false)) {
            c.attackCode = code;
            c.attackTarget = targetOf(code);
            if (exchange == 1) {
                c.attack = most;
                c.attackerLeft = 0;
                least = std::min(least, myDefence(c, mine));
                continue;
            }
            const auto [dice, worth] = bestDice(0, most, [&](int d) {
                c.attack = d;
                c.attackerLeft = most - d;
                return 1.0 - myDefence(c, mine);
            });
            least = std::min(least, 1.0 - worth);
        }
        worth += style_.best * least;
    }
    // The other styles thrust at the chest (random ones anywhere: the chest stands for
    // them) with half the pool, or, at the first exchange, random ones with any dice.
    c.attackCode = 12;
    c.attackTarget = 7;
    c.attack = most / 2;
    c.attackerLeft = most - most / 2;
    const double half =
        style_.steady + (exchange == 1 ? style_.uniform : 0.0) > 0 ? myDefence(c, mine) : 0.0;
    worth += style_.steady * half;
    if (style_.uniform > 0) {
        if (exchange == 1) {
            worth += style_.uniform * half;
        } else {
            const int step = std::max(1, (most + 1) / 7);
            double sum = 0;
            int counted = 0;
            for (int dice = step / 2; dice <= most; dice += step) {
                c.attack = dice;
                c.attackerLeft = most - dice;
                sum += myDefence(c, mine);
                ++counted;
            }
            worth += style_.uniform * sum / std::max(1, counted);
        }
    }
    return worth;
}

Lookahead::Answer Lookahead::answerDefenceDice(Contest c, int pool)
{
    const bool defenderIsMe = !c.attackerIsMe;
    const int cost = c.defence == Defence::counter ? 2 : 0;
    const int most = diceOf(static_cast<long long>(pool) - cost);
    c.defenceTarget = c.defence == Defence::fullEvasion ? 4 : 6;
    Answer best;
    best.defence = c.defence;
    // At the last exchange of a round a die kept is a die lost: all of them go in.
    const auto [dice, worth] = bestDice(c.exchange == 1 ? most : 0, most, [&](int d) {
        c.defenceDice = d;
        c.defenderLeft = most - d;
        return mineOf(contest(c), defenderIsMe);
    });
    best.dice = dice;
    best.worth = worth;
    return best;
}

Lookahead::Answer Lookahead::answerDefence(Contest c, int pool, bool counterAllowed)
{
    Answer best;
    best.worth = -1;
    for (const Defence defence : {Defence::parry, Defence::fullEvasion, Defence::counter}) {
        if (defence == Defence::counter && !counterAllowed) {
            continue;
        }
        c.defence = defence;
        const Answer answer = answerDefenceDice(c, pool);
        if (answer.worth > best.worth + 1e-12) {
            best = answer;
        }
    }
    return best;
}

Lookahead::Attack Lookahead::answerAttackDice(Contest c, int pool, int defenderPool)
{
    const int most = diceOf(pool);
    const int defending = diceOf(defenderPool);
    // Against a fighter without dice an attack of none is an exchange in which nothing
    // can happen. Keeping every die for the second exchange is often worth just as
    // much (the same blow, an exchange later), and sometimes a shade more, by the
    // lookahead's approximations or by the attack that a miss with all of them would
    // hand over; never by as much as an exchange the player sits through for nothing.
    const int least = defending == 0 ? std::min(1, most) : 0;
    Attack best;
    const auto [dice, worth] = bestDice(least, most, [&](int d) {
        c.attack = d;
        c.attackerLeft = most - d;
        if (defending == 0) {
            c.defence = Defence::other;
            c.defenceDice = 0;
            c.defenderLeft = 0;
            return mineOf(contest(c), c.attackerIsMe);
        }
        if (c.attackerIsMe) {
            return theirDefence(c, defending);
        }
        return 1.0 - answerDefence(c, defending, defending > 2).worth;
    });
    best.dice = dice;
    best.worth = worth;
    return best;
}

const Lookahead::Codes& Lookahead::codesOf(bool attackerIsMe, int attackerDice, int defenderDice)
{
    const int a = diceOf(attackerDice);
    const int d = diceOf(defenderDice);
    const int key =
        ((attackerIsMe ? 1 : 0) * (mostDiceWeighed + 1) + a) * (mostDiceWeighed + 1) + d;
    for (const auto& [k, kept] : codes_) {
        if (k == key) {
            return kept;
        }
    }
    Codes codes;
    double bestWorth = -1;
    std::array<double, 2> kindBest = {-1, -1};
    codes.best = 12;
    for (int code = 1; code <= 14; ++code) {
        Contest c;
        c.exchange = 1;
        c.attackerIsMe = attackerIsMe;
        c.attackCode = code;
        c.attackTarget = targetOf(code);
        c.attack = a;
        // Against every defence at once would be dearer; the parry with all dice
        // and the full evasion are the defences that tell codes apart.
        double worth = 2;
        for (const Defence defence : {Defence::parry, Defence::fullEvasion}) {
            c.defence = d == 0 ? Defence::other : defence;
            c.defenceTarget = defence == Defence::fullEvasion ? 4 : 6;
            c.defenceDice = d;
            // Without the lookahead to the next exchange: the hit itself, and what the
            // round's end makes of it.
            worth = std::min(worth, mineOf(contest(c), attackerIsMe));
        }
        if (worth > bestWorth + 1e-12) {
            codes.best = static_cast<std::int8_t>(code);
            bestWorth = worth;
        }
        const unsigned kind = isThrust(code) ? 1 : 0;
        if (worth > kindBest[kind] + 1e-12) {
            kindBest[kind] = worth;
            codes.kind[kind] = static_cast<std::int8_t>(code);
        }
    }
    return codes_.emplace_back(key, codes).second;
}

int Lookahead::bestCode(bool attackerIsMe, int attackerDice, int defenderDice)
{
    return codesOf(attackerIsMe, attackerDice, defenderDice).best;
}

std::array<int, 2> Lookahead::codesFor(bool attackerIsMe)
{
    // Weighed once, with the dice a round starts with.
    auto fresh = [](const Side& side) {
        return diceOf(static_cast<long long>(side.pool) - std::max(0, side.pain));
    };
    const Codes& codes =
        codesOf(attackerIsMe, fresh(side(attackerIsMe)), fresh(side(!attackerIsMe)));
    return {codes.kind[0], codes.kind[1]};
}

void Lookahead::setDice(int mine, int theirs)
{
    me_.dice = diceOf(mine);
    them_.dice = diceOf(theirs);
}

Lookahead::Opening& Lookahead::openingOf()
{
    return openings_[static_cast<std::uint32_t>(me_.dice * (mostDiceWeighed + 1) + them_.dice)];
}

double Lookahead::openingContest(bool attackerIsMe)
{
    Opening& opening = openingOf();
    const int at = attackerIsMe ? 1 : 0;
    if (opening.known[at]) {
        return opening.worth[at];
    }
    double worth = 0;
    if (!attackerIsMe) {
        worth = theirAttack(0, them_.dice, me_.dice);
    } else {
        Contest c;
        c.exchange = 0;
        c.attackerIsMe = true;
        c.attackCode = bestCode(true, me_.dice, them_.dice);
        c.attackTarget = targetOf(c.attackCode);
        worth = answerAttackDice(c, me_.dice, them_.dice).worth;
    }
    opening.known[at] = true;
    opening.worth[at] = worth;
    return worth;
}

std::vector<Lookahead::StrikeOption> Lookahead::strikeOptions(bool isMe)
{
    const std::array<int, 2> codes = codesFor(isMe);
    std::vector<StrikeOption> options = {{codes[0], 0}, {codes[1], 0}};
    const int dice = side(isMe).dice;
    for (const int evade : {2, 4, 6}) {
        if (1 + evade < dice) {
            options.push_back({codes[0], evade});
        }
    }
    return options;
}

double Lookahead::strikes(StrikeOption mine, StrikeOption theirs, double* bothFell)
{
    const StrikeOption option[2] = {theirs, mine}; // indexed by "is me"
    int dice[2];
    int target[2];
    long long order[2];
    const bool reflexesEqual = me_.reflex == them_.reflex;
    for (int i = 0; i < 2; ++i) {
        const bool isMe = i == 1;
        const StrikeOption& own = option[i];
        const StrikeOption& other = option[1 - i];
        // An evasive attack pays a die and its evade dice at the declaration; they
        // raise its own target number by half and the other's by all of them.
        const long long paid = own.evade > 0 ? 1 + own.evade : 0;
        dice[i] = diceOf(side(isMe).dice - paid);
        target[i] = targetOf(own.attackCode) + own.evade / 2 + other.evade;
        order[i] = static_cast<long long>(side(isMe).reflex) +
                   (reflexesEqual && isThrust(own.attackCode) ? 1 : 0);
    }
    PoolOdds scratch[2];
    const PoolOdds* odds[2] = {&keptPoolOdds(dice[0], target[0], scratch[0]),
                               &keptPoolOdds(dice[1], target[1], scratch[1])};

    // The worth once both strikes are known, the strike of the fighter firstIsMe tells
    // resolved first: what each ends, what each changes. Once the first strike has
    // ended the bout, the later one fells its victim too with any success at all.
    double bothChance = 0; // of the last pair of strikes weighed
    double fell = 0;
    auto settle = [&](bool firstIsMe, const HitWorth* firstHit, const HitWorth* secondHit) {
        const double endsFirst = firstHit ? firstHit->endChance : 0.0;
        const double endsSecond = secondHit ? secondHit->endChance : 0.0;
        bothChance = secondHit ? endsFirst : 0.0;
        const double firstWins = secondHit ? 0.0 : endsFirst;
        const double secondWins = (1 - endsFirst) * endsSecond;
        const double change =
            (firstHit ? firstHit->meanChange : 0.0) + (secondHit ? secondHit->meanChange : 0.0);
        // Whoever struck home and was not struck stays red.
        const HitWorth* mineHit = firstIsMe ? firstHit : secondHit;
        const HitWorth* theirHit = firstIsMe ? secondHit : firstHit;
        const int initiative = mineHit && !theirHit ? 1 : theirHit && !mineHit ? -1 : 0;
        // Like any round that settles nothing, one the bout goes on from is worth less
        // the longer the passes have settled nothing: otherwise strikes, alone exempt,
        // would look better than a wary white after a few quiet passes.
        const double goesOn = std::clamp(stand(initiative) + change, 0.0, 1.0) * patience_;
        return bothChance * bothFellWorth + (firstIsMe ? firstWins : secondWins) +
               (1 - endsFirst) * (1 - endsSecond) * goesOn;
    };

    double worth = 0;
    if (order[0] == order[1]) {
        // At the same moment: both pools stay whole and both strikes land.
        for (int ms = -1; ms <= odds[1]->dice; ++ms) {
            const double pm = odds[1]->at(ms);
            if (pm <= 0) {
                continue;
            }
            const HitWorth* mineHit = ms >= 1 ? &hit(true, mine.attackCode, ms) : nullptr;
            for (int ts = -1; ts <= odds[0]->dice; ++ts) {
                const double pt = odds[0]->at(ts);
                if (pt <= 0) {
                    continue;
                }
                const HitWorth* theirHit = ts >= 1 ? &hit(false, theirs.attackCode, ts) : nullptr;
                // Fighter 1's strike is resolved first.
                worth += pm * pt *
                         (meFighterOne_ ? settle(true, mineHit, theirHit)
                                        : settle(false, theirHit, mineHit));
                fell += pm * pt * bothChance;
            }
        }
        if (bothFell != nullptr) {
            *bothFell = fell;
        }
        return worth;
    }

    // One strikes first; the one struck feels the shock at once and strikes back
    // with what is left, if anything is.
    const int first = order[1] > order[0] ? 1 : 0;
    const int second = 1 - first;
    const bool firstIsMe = first == 1;
    const StrikeOption& firstOption = option[first];
    const StrikeOption& secondOption = option[second];
    for (int fs = -1; fs <= odds[first]->dice; ++fs) {
        const double pf = odds[first]->at(fs);
        if (pf <= 0) {
            continue;
        }
        const HitWorth* firstHit = fs >= 1 ? &hit(firstIsMe, firstOption.attackCode, fs) : nullptr;
        const int rows = firstHit ? firstHit->rows : 1;
        for (int r = 0; r < rows; ++r) {
            const auto at = static_cast<unsigned>(r);
            const double pr = firstHit ? firstHit->chance[at] : 1.0;
            const int shock = firstHit ? std::max(0, firstHit->shock[at]) : 0;
            const long long left = static_cast<long long>(dice[second]) - shock;
            // One row alone, as the strike of the first striker.
            HitWorth single;
            if (firstHit) {
                single.rows = 1;
                single.chance[0] = 1;
                single.ends[0] = firstHit->ends[at];
                single.endChance = firstHit->ends[at] ? 1 : 0;
                single.change[0] = firstHit->change[at];
                single.meanChange = firstHit->ends[at] ? 0.0 : firstHit->change[at];
            }
            const HitWorth* firstRow = firstHit ? &single : nullptr;
            if (left < 0) {
                worth += pf * pr * settle(firstIsMe, firstRow, nullptr);
                fell += pf * pr * bothChance;
                continue;
            }
            PoolOdds scratchBack;
            const PoolOdds& back =
                keptPoolOdds(static_cast<int>(left), target[second], scratchBack);
            for (int ss = -1; ss <= back.dice; ++ss) {
                const double ps = back.at(ss);
                if (ps <= 0) {
                    continue;
                }
                const HitWorth* secondHit =
                    ss >= 1 ? &hit(!firstIsMe, secondOption.attackCode, ss) : nullptr;
                worth += pf * pr * ps * settle(firstIsMe, firstRow, secondHit);
                fell += pf * pr * ps * bothChance;
            }
        }
    }
    if (bothFell != nullptr) {
        *bothFell = fell;
    }
    return worth;
}

Lookahead::StrikeOption Lookahead::bestStrikeAfter(StrikeOption theirs)
{
    StrikeOption best;
    double bestWorth = -1;
    for (const StrikeOption& mine : strikeOptions(true)) {
        const double worth = strikes(mine, theirs);
        if (worth > bestWorth + 1e-12) {
            best = mine;
            bestWorth = worth;
        }
    }
    return best;
}

Lookahead::StrikeOption Lookahead::bestStrikeFirst(double* worth)
{
    StrikeOption best;
    double bestWorth = -1;
    strikeGame(true, &best, &bestWorth, nullptr);
    if (worth != nullptr) {
        *worth = bestWorth;
    }
    return best;
}

double Lookahead::strikesWorth(bool iDeclareFirst, double* bothFell)
{
    Opening& opening = openingOf();
    const int at = iDeclareFirst ? 1 : 0;
    if (!opening.strikesKnown[at]) {
        StrikeOption first;
        strikeGame(iDeclareFirst, &first, &opening.strikes[at], &opening.bothFell[at]);
        opening.strikesKnown[at] = true;
    }
    if (bothFell != nullptr) {
        *bothFell = opening.bothFell[at];
    }
    return opening.strikes[at];
}

double Lookahead::theirWorth(double mine, double bothFell)
{
    // A double fall is worth little to either: the opponent's worth is not simply
    // the rest of mine.
    return 1.0 - mine - (1.0 - 2 * bothFellWorth) * bothFell;
}

void Lookahead::strikeGame(bool iDeclareFirst, StrikeOption* firstOption, double* worth,
                           double* bothFell)
{
    const std::vector<StrikeOption> mine = strikeOptions(true);
    const std::vector<StrikeOption> theirs = strikeOptions(false);
    // The fighter that declares second answers for its own worth, in which a double
    // fall is little better than a fall; but one that minds a double fall less, or a
    // habit, answers a thrust with a thrust however it ends. So the first declarer
    // weighs the best answer for half and the answer it fears most for the other
    // half: a thrust declared first wins most against the one and is felled with
    // its victim by the other. The opponent's choice is weighed by its style besides:
    // the steady line thrusts at the chest, a uniform one any option alike.
    constexpr StrikeOption steadyThrust{12, 0};
    struct Outcome {
        double worth = 0; // mine
        double fell = 0;
        void add(double share, const Outcome& o)
        {
            worth += share * o.worth;
            fell += share * o.fell;
        }
    };
    auto worthToThem = [](const Outcome& o) { return theirWorth(o.worth, o.fell); };
    if (iDeclareFirst) {
        // Their answer to my option.
        auto answered = [&](const StrikeOption& first) {
            Outcome result;
            if (style_.best > 0) {
                Outcome best;
                Outcome worst;
                double bestTheirs = -2;
                worst.worth = 2;
                for (const StrikeOption& second : theirs) {
                    Outcome o;
                    o.worth = strikes(first, second, &o.fell);
                    if (worthToThem(o) > bestTheirs + 1e-12) {
                        bestTheirs = worthToThem(o);
                        best = o;
                    }
                    if (o.worth < worst.worth) {
                        worst = o;
                    }
                }
                result.add(style_.best * (1 - spiteShare), best);
                result.add(style_.best * spiteShare, worst);
            }
            if (style_.steady > 0) {
                Outcome o;
                o.worth = strikes(first, steadyThrust, &o.fell);
                result.add(style_.steady, o);
            }
            if (style_.uniform > 0) {
                for (const StrikeOption& second : theirs) {
                    Outcome o;
                    o.worth = strikes(first, second, &o.fell);
                    result.add(style_.uniform / static_cast<double>(theirs.size()), o);
                }
            }
            return result;
        };
        double result = -1;
        for (const StrikeOption& first : mine) {
            const Outcome o = answered(first);
            if (o.worth > result + 1e-12) {
                result = o.worth;
                *firstOption = first;
                *worth = o.worth;
                if (bothFell != nullptr) {
                    *bothFell = o.fell;
                }
            }
        }
        return;
    }
    // They declare first; I answer each of their options at my best.
    auto answer = [&](const StrikeOption& first) {
        Outcome best;
        best.worth = -1;
        for (const StrikeOption& second : mine) {
            Outcome o;
            o.worth = strikes(second, first, &o.fell);
            if (o.worth > best.worth + 1e-12) {
                best = o;
            }
        }
        return best;
    };
    // The answer that leaves them the least, as they fear it.
    auto feared = [&](const StrikeOption& first) {
        double least = 2;
        for (const StrikeOption& second : mine) {
            Outcome o;
            o.worth = strikes(second, first, &o.fell);
            least = std::min(least, worthToThem(o));
        }
        return least;
    };
    Outcome result;
    if (style_.best > 0) {
        Outcome best;
        Outcome worst;
        worst.worth = 2;
        double bestTheirs = -2;
        for (const StrikeOption& first : theirs) {
            const Outcome o = answer(first);
            const double theirs = (1 - spiteShare) * worthToThem(o) + spiteShare * feared(first);
            if (theirs > bestTheirs + 1e-12) {
                bestTheirs = theirs;
                best = o;
                *firstOption = first;
            }
            if (o.worth < worst.worth) {
                worst = o;
            }
        }
        // How the first declarer weighs its fears is its own: the strike it declares
        // is taken for half to be the one that leaves me the least.
        result.add(style_.best * (1 - spiteShare), best);
        result.add(style_.best * spiteShare, worst);
    }
    if (style_.steady > 0) {
        result.add(style_.steady, answer(steadyThrust));
    }
    if (style_.uniform > 0) {
        for (const StrikeOption& first : theirs) {
            result.add(style_.uniform / static_cast<double>(theirs.size()), answer(first));
        }
    }
    *worth = result.worth;
    if (bothFell != nullptr) {
        *bothFell = result.fell;
    }
}
