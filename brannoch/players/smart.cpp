// The smart policy: each question answered from the lookahead's worths, the secret
// throw mixed from the worths of the four pairs of throws.
#include "players/smart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/duel_state.h"
#include "exchange/attack.h"
#include "exchange/defence.h"
#include "exchange/stance.h"
#include "players/lookahead.h"
#include "players/lookahead_cache.h"
#include "players/pool_odds.h"

// Pools beyond this many dice are planned as this many, each planned die standing
// for several: the lookahead's work grows with the cube of the dice.
constexpr int plannedDice = 16;
// No commitment goes beyond this many dice: a thousand dice against any pool settle a
// roll as surely as a billion would, and they roll in a blink.
constexpr long long mostDiceCommitted = 1000;

struct DiceScale {
    double factor = 1; // planned dice per die

    explicit DiceScale(std::initializer_list<long long> dice)
    {
        long long most = 0;
        for (const long long d : dice) {
            most = std::max(most, d);
        }
        if (most > plannedDice) {
            factor = static_cast<double>(plannedDice) / static_cast<double>(most);
        }
    }
    int planned(long long dice) const
    {
        const double scaled = static_cast<double>(std::max(0LL, dice)) * factor;
        return static_cast<int>(std::clamp(std::llround(scaled), 0LL, 2LL * plannedDice));
    }
    // The dice a planned count stands for, out of pool: the whole pool when the plan
    // is the whole of it.
    int real(int plan, long long pool) const
    {
        long long dice = plan;
        if (plan >= planned(pool)) {
            dice = pool;
        } else if (factor != 1) {
            dice = std::llround(plan / factor);
        }
        return static_cast<int>(
            std::clamp(dice, 0LL, std::max(0LL, std::min(pool, mostDiceCommitted))));
    }
    Side side(const Fighter& fighter) const
    {
        Side planned = sideOf(fighter);
        planned.dice = this->planned(fighter.availableDice);
        return planned;
    }
};

namespace {

// The target number a fighter rolls at in a contest: its declared one raised by half
// its evade dice, held within int as the rules hold it.
int rollTarget(const Fighter& fighter)
{
    const long long target = static_cast<long long>(fighter.targetNumber) + fighter.evadeDice / 2;
    return static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX));
}

// The contest of the attack attacker has declared, in the exchange the duel is at.
Lookahead::Contest declaredAttack(const DuelState& state, const Fighter& attacker,
                                  bool attackerIsMe)
{
    Lookahead::Contest c;
    c.exchange = state.exchangeIndex == 1 ? 1 : 0;
    c.attackerIsMe = attackerIsMe;
    c.attackCode = attacker.attackCode;
    c.attackTarget = rollTarget(attacker);
    return c;
}

// The dice a fighter will have at the first exchange of the coming round, thrown
// red or white: the pool after pain, the stance modifier, and the shock of the
// latest wound beyond the pain.
int diceAtRoundStart(const Fighter& fighter, bool red)
{
    long long dice = std::max(0LL, static_cast<long long>(fighter.combatPool) - fighter.pain);
    if (fighter.targetNumber != 4 && (fighter.stance == 1 || fighter.stance == 3)) {
        dice += (fighter.stance == 1) != red ? 2 : -2;
    }
    if (fighter.shock > fighter.pain) {
        dice -= static_cast<long long>(fighter.shock) - fighter.pain;
    }
    return static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX));
}

Defence defenceOf(int technique)
{
    switch (technique) {
    case counterTechnique:
        return Defence::counter;
    case parryTechnique:
        return Defence::parry;
    case fullEvasionTechnique:
        return Defence::fullEvasion;
    default:
        return Defence::other;
    }
}

// Whether the opponent has declared its attack of this exchange already: the faster
// fighter declares last, fighter 1 first between equals.
bool opponentDeclared(const DuelState& state, int fighter)
{
    const Fighter& first = state.fighters[0];
    const Fighter& second = state.fighters[1];
    const bool firstDeclaresLast = first.reflex > second.reflex;
    return fighter == 1 ? firstDeclaresLast : !firstDeclaresLast;
}

// The chance of red for the row player in a two-by-two game where row wins
// row[r][c] and column wins column[c][r]: a choice that is best whatever the column
// player does is played for sure; otherwise the mix that leaves the column player
// nothing to choose between its throws.
double mixedRed(const double row[2][2], const double column[2][2])
{
    if (row[0][0] >= row[1][0] && row[0][1] >= row[1][1]) {
        return 1;
    }
    if (row[1][0] >= row[0][0] && row[1][1] >= row[0][1]) {
        return 0;
    }
    // The column player with a choice best whatever the row does: answer it.
    if (column[0][0] >= column[1][0] && column[0][1] >= column[1][1]) {
        return row[0][0] > row[1][0] ? 1 : 0;
    }
    if (column[1][0] >= column[0][0] && column[1][1] >= column[0][1]) {
        return row[0][1] > row[1][1] ? 1 : 0;
    }
    const double denominator = column[0][0] - column[0][1] - column[1][0] + column[1][1];
    if (denominator == 0) {
        return 0.5;
    }
    return std::clamp((column[1][1] - column[0][1]) / denominator, 0.0, 1.0);
}

Style styleOf(const double logWeight[3])
{
    double weight[3];
    double sum = 0;
    const double top = std::max({logWeight[0], logWeight[1], logWeight[2]});
    for (int i = 0; i < 3; ++i) {
        weight[i] = std::exp(logWeight[i] - top);
        sum += weight[i];
    }
    // A style all but ruled out is not weighed at all: it only costs time.
    for (double& w : weight) {
        w /= sum;
        if (w < 0.02) {
            w = 0;
        }
    }
    sum = weight[0] + weight[1] + weight[2];
    // In steps of 1/64: a style a shade apart plays the same, and the lookaheads of
    // positions met before can be used again.
    const double best = std::round(weight[0] / sum * 64) / 64;
    const double steady = std::min(1 - best, std::round(weight[1] / sum * 64) / 64);
    return Style{best, steady, 1 - best - steady};
}

} // namespace

// Past this many questions in a row that changed nothing, the bout is stuck where
// neither fighter can gain by its best play (one that cannot hurt the other keeps
// the attack for ever, say): the policy then answers at random until something gives.
constexpr int mostQuietQuestions = 200;

int SmartPolicy::choose(const Question& question)
{
    watch(question);
    const Fighter& self = question.self();
    const Fighter& other = question.other();
    const std::array<int, 8> now = {self.pain,  self.bloodLoss,  self.health,  self.combatPool,
                                    other.pain, other.bloodLoss, other.health, other.combatPool};
    quiet_ = now == lastState_ ? quiet_ + 1 : 0;
    lastState_ = now;
    if (quiet_ > mostQuietQuestions) {
        const Answers& accepted = question.accepted;
        if (question.decision == Decision::redOrWhite) {
            throwPending_ = true;
            stanceAsked_ = false;
        }
        return std::min(anyOf(accepted), accepted.nearest(static_cast<int>(mostDiceCommitted)));
    }
    const int wanted = decide(question);
    return question.accepted.contains(wanted) ? wanted : question.accepted.nearest(wanted);
}

double SmartPolicy::patience() const
{
    return std::pow(0.9, stalls_);
}

std::shared_ptr<Lookahead> SmartPolicy::lookahead(const Side& me, const Side& them,
                                                  int fighter) const
{
    return lookaheadFor(me, them, styleOf(style_), patience(), fighter == 1);
}

void SmartPolicy::weigh(const double likelihood[3])
{
    for (int i = 0; i < 3; ++i) {
        style_[i] += std::log(std::max(likelihood[i], 1e-6));
    }
    // Evidence is kept within bounds, so that a style that changes its ways is
    // noticed again.
    const double top = std::max({style_[0], style_[1], style_[2]});
    for (double& w : style_) {
        w = std::max(w - top, -12.0);
    }
}

void SmartPolicy::watch(const Question& question)
{
    const DuelState& state = question.known;
    const int number = question.fighter;
    const Fighter& other = question.other();
    const bool newPass =
        question.decision == Decision::redOrWhite || question.decision == Decision::stance;
    if (throwPending_) {
        throwPending_ = false;
        // A pass that asked nothing of us: nobody attacked, so the opponent threw white.
        const bool red = !newPass && other.red == 1;
        const double likelihood[3] = {0.5, red ? 0.97 : 0.03, 0.5};
        weigh(likelihood);
        ++throwsSeen_;
        redsSeen_ += red ? 1 : 0;
    }
    // The opponent's stance of this pass, in the open by the time of the throws. The
    // steady line keeps Neutral; the best play takes any stance the position asks for.
    // Fighter 1 knows the stance the best play would have answered its own with.
    if (question.decision == Decision::redOrWhite && stanceAsked_) {
        const bool neutral = other.stance == 2;
        const double best = expectedStance_ == 0              ? (neutral ? 0.3 : 0.35)
                            : other.stance == expectedStance_ ? 0.6
                                                              : 0.25;
        const double likelihood[3] = {best, neutral ? 0.97 : 0.015, 1.0 / 3};
        weigh(likelihood);
    }
    if (defencePending_ && !newPass) {
        defencePending_ = false;
        // The technique the opponent chose against our last attack.
        const int technique = state.defenseTechnique;
        if (technique != 0) {
            const bool couldPay = defenderPool_ > 2;
            const double uniform = technique == parryTechnique ? (couldPay ? 0.25 : 0.5)
                                   : technique >= fullEvasionTechnique
                                       ? (couldPay ? 1.0 / 12 : 1.0 / 6)
                                       : 0.25;
            const double best = technique == parryTechnique         ? 0.45
                                : technique == fullEvasionTechnique ? 0.45
                                : technique == counterTechnique     ? 0.08
                                                                    : 0.01;
            const double likelihood[3] = {best, technique == parryTechnique ? 0.95 : 0.01, uniform};
            weigh(likelihood);
        }
    } else if (defencePending_) {
        defencePending_ = false;
    }
    // The opponent's attack on us, seen when we are asked how to defend.
    if (question.decision == Decision::defensiveTechnique) {
        const int committed = other.committedDice;
        const long long pool = static_cast<long long>(other.availableDice) + committed;
        if (pool >= 0 && committed >= 0) {
            const bool half = committed == pool / 2;
            double best = 0.5 / static_cast<double>(pool + 1);
            const Fighter& self = question.self();
            const DiceScale scale({pool, static_cast<long long>(self.availableDice)});
            const std::shared_ptr<Lookahead> held =
                lookaheadFor(scale.side(self), scale.side(other), Style{}, 1.0, number == 1);
            const Lookahead::Contest c = declaredAttack(state, other, false);
            const int ideal =
                held->bestAttackDice(c, scale.planned(pool), scale.planned(self.availableDice))
                    .dice;
            if (std::abs(ideal - scale.planned(committed)) <= 1) {
                best += 0.5;
            }
            double likelihood[3] = {best, half ? 0.9 : 0.01, 1.0 / static_cast<double>(pool + 1)};
            // A won counter chose the attack; otherwise the area tells as well.
            if (state.counterInitiative != 3 - number && other.attackCode >= 1 &&
                other.attackCode <= 14) {
                likelihood[1] *= other.attackCode == 12 ? 0.95 : 0.005;
                likelihood[2] *= 1.0 / 14;
                likelihood[0] *= 0.1;
            }
            weigh(likelihood);
        }
    }
}

// The worths of the game of throws for every pair of dice that the stances and the
// throws can lead to, each pair weighed once however many pairs of stances are tried.
class ThrowGame {
  public:
    ThrowGame(const Fighter& self, const Fighter& other, Style style, double patience,
              bool iDeclareFirst, bool meFighterOne)
        : self_(self), other_(other), iDeclareFirst_(iDeclareFirst),
          scale_({diceAtRoundStart(withStance(self, 1), true),
                  diceAtRoundStart(withStance(self, 1), false), diceAtRoundStart(self, true),
                  diceAtRoundStart(self, false), diceAtRoundStart(withStance(other, 1), true),
                  diceAtRoundStart(withStance(other, 1), false), diceAtRoundStart(other, true),
                  diceAtRoundStart(other, false)}),
          look_(lookaheadFor(sideOf(self), sideOf(other), style, patience, meFighterOne))
    {
    }

    // The four pairs of throws with the two fighters in these stances.
    ThrowWorths worths(int myStance, int theirStance)
    {
        const Fighter self = withStance(self_, myStance);
        const Fighter other = withStance(other_, theirStance);
        ThrowWorths worth{};
        for (int mine = 0; mine < 2; ++mine) {
            for (int theirs = 0; theirs < 2; ++theirs) {
                look_->setDice(scale_.planned(diceAtRoundStart(self, mine == 0)),
                               scale_.planned(diceAtRoundStart(other, theirs == 0)));
                double fell = 0;
                double mineWorth = 0;
                if (mine == 0 && theirs == 0) {
                    mineWorth = look_->strikesWorth(iDeclareFirst_, &fell);
                } else if (mine == 0) {
                    mineWorth = look_->openingContest(true);
                } else if (theirs == 0) {
                    mineWorth = look_->openingContest(false);
                } else {
                    // Both white again changes nothing but the bleeding.
                    mineWorth = look_->stalled();
                }
                worth.mine[mine][theirs] = mineWorth;
                worth.theirs[theirs][mine] = Lookahead::theirWorth(mineWorth, fell);
            }
        }
        return worth;
    }

  private:
    static Fighter withStance(Fighter fighter, int stance)
    {
        fighter.stance = stance;
        return fighter;
    }

    Fighter self_;
    Fighter other_;
    bool iDeclareFirst_;
    DiceScale scale_;
    std::shared_ptr<Lookahead> look_;
};

ThrowGame SmartPolicy::throwGame(const Question& question) const
{
    const DuelState& state = question.known;
    return ThrowGame(question.self(), question.other(), styleOf(style_), patience(),
                     !opponentDeclared(state, question.fighter), question.fighter == 1);
}

SmartPolicy::ThrowPlan SmartPolicy::planThrows(const ThrowWorths& worth) const
{
    const Style style = styleOf(style_);
    ThrowPlan plan;
    const double balanced = mixedRed(worth.mine, worth.theirs);
    // What the opponent is expected to throw: its style's throw, corrected by the
    // throws it has been seen to make.
    const double styleRed =
        style.best * mixedRed(worth.theirs, worth.mine) + style.steady * 0.97 + style.uniform * 0.5;
    constexpr double priorThrows = 3;
    plan.theirRed = (redsSeen_ + priorThrows * styleRed) / (throwsSeen_ + priorThrows);
    const double q = plan.theirRed;
    const double ifRed = q * worth.mine[0][0] + (1 - q) * worth.mine[0][1];
    const double ifWhite = q * worth.mine[1][0] + (1 - q) * worth.mine[1][1];
    // A clear best answer to what is expected is taken, mostly: a little of the
    // balanced mix keeps the throw from being read.
    plan.red = balanced;
    if (std::abs(ifRed - ifWhite) > 0.02) {
        plan.red = 0.1 * balanced + 0.9 * (ifRed > ifWhite ? 1.0 : 0.0);
    }
    plan.worth = plan.red * ifRed + (1 - plan.red) * ifWhite;
    // The opponent at its best expects the balanced throws of both.
    const double theirs = mixedRed(worth.theirs, worth.mine);
    plan.theirWorth = 0;
    for (int t = 0; t < 2; ++t) {
        for (int m = 0; m < 2; ++m) {
            plan.theirWorth += (t == 0 ? theirs : 1 - theirs) * (m == 0 ? balanced : 1 - balanced) *
                               worth.theirs[t][m];
        }
    }
    return plan;
}

int SmartPolicy::chooseStance(const Question& question)
{
    // Stances are declared in the open before the throws: the stance is chosen from
    // what both fighters know, for the game of throws it leads to, and tells nothing
    // of the throw, which is drawn only when it is asked for.
    ThrowGame game = throwGame(question);
    const Fighter& other = question.other();
    // Fighter 2 declares knowing fighter 1's stance; fighter 1 weighs the stance
    // fighter 2 will answer with, by fighter 2's style.
    const bool theyDeclared = question.fighter == 2;
    const Style style = styleOf(style_);
    int choice = 2;
    double best = -1;
    expectedStance_ = 0;
    for (const int stance : {2, 1, 3}) {
        double worth = 0;
        int expected = 0;
        if (theyDeclared) {
            worth = planThrows(game.worths(stance, other.stance)).worth;
        } else {
            // The best answer is worked out whatever the style, so that the stance
            // fighter 2 answers with tells how it plays.
            ThrowPlan answer;
            answer.theirWorth = -1;
            for (const int theirs : {2, 1, 3}) {
                const ThrowPlan plan = planThrows(game.worths(stance, theirs));
                if (plan.theirWorth > answer.theirWorth + 1e-12) {
                    answer = plan;
                    expected = theirs;
                }
            }
            worth += style.best * answer.worth;
            if (style.steady > 0) {
                worth += style.steady * planThrows(game.worths(stance, 2)).worth;
            }
            if (style.uniform > 0) {
                for (const int theirs : {1, 2, 3}) {
                    worth += style.uniform / 3 * planThrows(game.worths(stance, theirs)).worth;
                }
            }
        }
        if (worth > best + 1e-12) {
            best = worth;
            choice = stance;
            expectedStance_ = expected;
        }
    }
    return choice;
}

int SmartPolicy::chooseThrow(const Question& question)
{
    // Both stances are known now: the throw is the mixed one of their game.
    const Fighter& self = question.self();
    const Fighter& other = question.other();
    const double red = planThrows(throwGame(question).worths(self.stance, other.stance)).red;
    return chance_.fraction() < red ? 1 : 0;
}

int SmartPolicy::bestReplyTo(const Question& question, int theirThrow)
{
    const Fighter& self = question.self();
    const Fighter& other = question.other();
    const ThrowWorths worth = throwGame(question).worths(self.stance, other.stance);
    const int theirs = theirThrow == 1 ? 0 : 1;
    return worth.mine[0][theirs] >= worth.mine[1][theirs] ? 1 : 0;
}

void SmartPolicy::startPass(const Question& question)
{
    const Fighter& self = question.self();
    const Fighter& other = question.other();
    const std::array<int, 6> marks = {self.pain,  self.bloodLoss,  self.health,
                                      other.pain, other.bloodLoss, other.health};
    stalls_ = marks == marks_ ? stalls_ + 1 : 0;
    marks_ = marks;
}

int SmartPolicy::decide(const Question& question)
{
    const DuelState& state = question.known;
    const Fighter& self = question.self();
    const Fighter& other = question.other();
    const Answers& accepted = question.accepted;
    const bool bothRed = self.red == 1 && other.red == 1;
    // The dice in play: both pools and both commitments.
    const DiceScale scale(
        {static_cast<long long>(self.availableDice) + std::max(0, self.committedDice),
         static_cast<long long>(other.availableDice) + std::max(0, other.committedDice)});
    const Side me = scale.side(self);
    const Side them = scale.side(other);

    switch (question.decision) {
    case Decision::stance:
        startPass(question);
        stanceAsked_ = true;
        return chooseStance(question);
    case Decision::redOrWhite:
        // A pass without stance questions starts with the throw.
        if (!stanceAsked_) {
            startPass(question);
        }
        stanceAsked_ = false;
        throwPending_ = true;
        return chooseThrow(question);
    case Decision::offensiveTechnique: {
        const std::shared_ptr<Lookahead> held = lookahead(me, them, question.fighter);
        Lookahead& look = *held;
        plannedEvade_ = 0;
        if (bothRed) {
            Lookahead::StrikeOption option;
            if (opponentDeclared(state, question.fighter)) {
                option = look.bestStrikeAfter({other.attackCode, scale.planned(other.evadeDice)});
            } else {
                option = look.bestStrikeFirst();
            }
            plannedArea_ = option.attackCode;
            plannedEvade_ =
                option.evade == 0 ? 0 : std::max(1, scale.real(option.evade, self.availableDice));
            return option.evade > 0 && accepted.contains(3) ? 3 : 2;
        }
        plannedArea_ = look.bestCode(true, me.dice, them.dice);
        return 2;
    }
    case Decision::area:
        if (!accepted.contains(plannedArea_)) {
            // An evasive attack is a swing.
            plannedArea_ = lookahead(me, them, question.fighter)->bestStrikeFirst().attackCode;
        }
        return plannedArea_;
    case Decision::evadeDice:
        return plannedEvade_;
    case Decision::strikeDice:
        // Strikes are all or nothing: every die goes in.
        return static_cast<int>(std::min<long long>(accepted.highest(), mostDiceCommitted));
    case Decision::offenceDice: {
        defencePending_ = true;
        defenderPool_ = other.availableDice;
        const Lookahead::Contest c = declaredAttack(state, self, true);
        const Lookahead::Attack attack =
            lookahead(me, them, question.fighter)->bestAttackDice(c, me.dice, them.dice);
        return scale.real(attack.dice, self.availableDice);
    }
    case Decision::defensiveTechnique:
    case Decision::defenceDice: {
        const std::shared_ptr<Lookahead> held = lookahead(me, them, question.fighter);
        Lookahead& look = *held;
        Lookahead::Contest c = declaredAttack(state, other, false);
        c.attack = scale.planned(other.committedDice);
        c.attackerLeft = them.dice;
        if (question.decision == Decision::defenceDice) {
            c.defence = defenceOf(state.defenseTechnique);
            return scale.real(look.bestDefenceDice(c, me.dice).dice, self.availableDice);
        }
        const Lookahead::Answer answer = look.bestDefence(c, me.dice, accepted.contains(1));
        switch (answer.defence) {
        case Defence::counter:
            return counterTechnique;
        case Defence::fullEvasion:
            return evadeTechnique;
        default:
            return parryTechnique;
        }
    }
    case Decision::evadeKind:
        return 1;
    case Decision::feint:
        return chooseFeint(question, scale);
    case Decision::feintArea:
        return plannedFeintArea_;
    case Decision::feintDice:
        return plannedFeintDice_;
    }
    return accepted.lowest();
}

int SmartPolicy::chooseFeint(const Question& question, const DiceScale& scale)
{
    const DuelState& state = question.known;
    const Fighter& self = question.self();
    const Fighter& other = question.other();
    const std::shared_ptr<Lookahead> held =
        lookahead(scale.side(self), scale.side(other), question.fighter);
    Lookahead& look = *held;
    const int pool = scale.planned(self.availableDice); // after the attack dice
    Lookahead::Contest c = declaredAttack(state, self, true);
    c.attack = scale.planned(self.committedDice);
    c.attackerLeft = pool;
    c.defence = defenceOf(state.defenseTechnique);
    c.defenceTarget = other.targetNumber;
    c.defenceDice = scale.planned(other.committedDice);
    c.defenderLeft = scale.planned(other.availableDice);
    double best = look.contest(c);
    int choice = 1;
    // A feint pays a die and two more for each die it adds; the new target keeps the
    // target number of the swing announced.
    const int most = question.accepted.highest();
    for (int feint = 2; feint <= most; ++feint) {
        const int first = feint == 2 ? 1 : 8;
        for (int code = first; code < first + 7; ++code) {
            if (code == self.attackCode) {
                continue;
            }
            for (int extra = 1; 2 * extra <= pool - 1; ++extra) {
                Lookahead::Contest f = c;
                f.attackCode = code;
                f.attack = c.attack + extra;
                f.attackerLeft = pool - 1 - 2 * extra;
                const double worth = look.contest(f);
                if (worth > best + 1e-12) {
                    best = worth;
                    choice = feint;
                    plannedFeintArea_ = code;
                    plannedFeintDice_ = std::max(1, scale.real(extra, self.availableDice / 2));
                }
            }
        }
    }
    return choice;
}
