// How the smart policy judges a bout: a worth for where the fighters stand when a
// round ends, and the worth of the contests and strikes that lead there, worked out
// from the exact odds of the dice and the wound rows, with each fighter answering the
// other's choices as well as it can. Worths are the chance of winning for "me", the
// fighter that decides, with a draw and a double fall counted as part of a win.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "players/pool_odds.h"

struct Fighter;

// A fighter as the lookahead weighs it; dice are held within 0..mostDiceWeighed.
struct Side {
    int dice = 0; // available in this round
    int pool = 0; // the combat pool a new round starts from, before pain
    int pain = 0;
    int bloodLoss = 0;
    int health = 0;
    int endurance = 0;
    int strength = 0;
    int toughness = 0;
    int willpower = 0;
    int armor = 0;
    int reflex = 0;
};

Side sideOf(const Fighter& fighter);

// Worth of outcomes that are not a win.
inline constexpr double drawWorth = 0.3;
inline constexpr double bothFellWorth = 0.1;

// The chance that a fighter bleeds a step of health away in one round's check.
double bleedingChance(const Side& side);

// Where two fighters stand when a round ends, as the chance that me wins: fighting
// and bleeding are weighed as hazards that race each other, beside a small one of
// something unforeseen that turns the bout either way, so that no bout that goes on is
// ever quite settled. initiative is 1 when me attacks at the next round without a new
// throw, -1 when the opponent does, 0 when both throw again.
double standing(const Side& me, const Side& them, int initiative);

// A defensive technique as the lookahead plays it.
enum class Defence { parry, fullEvasion, counter, other };

// How the opponent is expected to choose its dice and techniques: a mixture of
// answering at its best, of the steady line (half the pool, a parry, a thrust at the
// chest) and of choosing uniformly among the accepted answers. The weights come from
// what the opponent has been seen to do.
struct Style {
    double best = 1;
    double steady = 0;
    double uniform = 0;
};

class Lookahead {
  public:
    // patience: the share of its worth that a round ending with nothing done keeps
    // (both white after a full evasion), and a round of strikes that fells nobody:
    // below 1 once passes have gone by with nothing done, so that a bout nobody can
    // win by waiting is fought out.
    // meFighterOne: whether me is fighter 1, whose strike is resolved first when both
    // strike at the same moment.
    Lookahead(const Side& me, const Side& them, Style style = {}, double patience = 1,
              bool meFighterOne = true);

    const Side& side(bool isMe) const { return isMe ? me_ : them_; }

    // The dice both fighters have now. Only the dice change what the lookahead
    // works out from its position, so one lookahead serves every count of dice, and
    // what it has worked out for one count is kept for the next time it is asked.
    void setDice(int mine, int theirs);

    double patience() const { return patience_; }
    // The worth of a round that ends with nothing done.
    double stalled() const;

    // The worth of a contest in exchange (0 or 1) in which the attacker (me when
    // attackerIsMe) puts attack dice at targetNumber with attackCode and keeps
    // attackerLeft, and the defender answers with defence, defence dice at its target
    // number and keeps defenderLeft.
    struct Contest {
        int exchange = 0;
        bool attackerIsMe = true;
        int attackCode = 12;
        int attackTarget = 7;
        int attack = 0;
        int attackerLeft = 0;
        Defence defence = Defence::parry;
        int defenceTarget = 6;
        int defenceDice = 0;
        int defenderLeft = 0;
    };
    double contest(const Contest& contest);

    // The best defence against an announced attack: the technique and the dice that
    // are the defender's best worth (the least for me when the opponent defends),
    // from pool dice; the counter only with more than two.
    struct Answer {
        Defence defence = Defence::parry;
        int dice = 0;
        double worth = 0;
    };
    Answer bestDefence(Contest contest, int pool, bool counterAllowed);
    // The best dice for a defence chosen already.
    Answer bestDefenceDice(Contest contest, int pool);

    // The best attack dice for the attacker, from pool, when the defender answers at
    // its best from defenderPool; the worth is the attacker's. When the opponent
    // defends, its answer is weighed by its style. A defender without dice is never
    // attacked with none.
    struct Attack {
        int dice = 0;
        double worth = 0;
    };
    Attack bestAttackDice(Contest contest, int pool, int defenderPool);

    // My worth when the opponent defends against my attack from pool dice, weighed by
    // its style; and when it attacks me from pool dice at the exchange, I defending at
    // my best from myPool.
    double theirDefence(Contest contest, int pool);
    double theirAttack(int exchange, int pool, int myPool);

    // The attack code the attacker would pick for a contest, from swings and thrusts
    // (and, for the counter's winner, nothing to pick): the one whose hits weigh most
    // with all its dice against a defender using all its dice.
    int bestCode(bool attackerIsMe, int attackerDice, int defenderDice);

    // The worth of the exchange both fighters throw into: one attacks with all it
    // may at exchange 0, the other defends at its best.
    double openingContest(bool attackerIsMe);

    // Strikes when both attack. An option is an attack code and the dice set aside
    // for an evasive attack (0 for a plain cut or thrust).
    struct StrikeOption {
        int attackCode = 12;
        int evade = 0;
    };
    // bothFell, when given, gets the chance that both fall.
    double strikes(StrikeOption mine, StrikeOption theirs, double* bothFell = nullptr);
    // The options worth weighing for a fighter with dice.
    std::vector<StrikeOption> strikeOptions(bool isMe);
    // My best option when I declare second, knowing theirs; or, declaring first,
    // when they answer at their best.
    StrikeOption bestStrikeAfter(StrikeOption theirs);
    StrikeOption bestStrikeFirst(double* worth = nullptr);
    // The worth of both attacking, declared in the order of reflex, and the chance
    // that both fall then.
    double strikesWorth(bool iDeclareFirst, double* bothFell = nullptr);

    static int targetOf(int attackCode);
    // The opponent's own worth when mine is mine and both fall with bothFell.
    static double theirWorth(double mine, double bothFell);

  private:
    struct HitWorth {
        bool known = false;
        double atEnd = 0; // the worth when the round ends after the hit
        int rows = 0;
        std::array<double, 7> chance{};
        std::array<bool, 7> ends{};
        std::array<int, 7> shock{};
        std::array<bool, 7> halves{};
        std::array<double, 7> change{}; // what the wound changes in the standing
        double endChance = 0;
        double meanChange = 0; // of the rows that do not end the bout
    };
    const HitWorth& hit(bool attackerIsMe, int attackCode, int margin);
    double lastContest(bool attackerIsMe, int attackerDice, int defenderDice);
    double secondExchange(bool attackerIsMe, int attackerDice, int defenderDice);
    double won(bool attackerIsMe) const { return attackerIsMe ? 1.0 : 0.0; }
    double stand(int initiative) const { return standing_[static_cast<unsigned>(initiative + 1)]; }
    // The worth at the end of a round with the attacker red.
    double held(bool attackerIsMe) const { return stand(attackerIsMe ? 1 : -1); }

    double myDefence(Contest c, int pool);
    // The strikes declared in turn, each fighter for its own worth: the first
    // declarer's option, my worth and the chance that both fall.
    void strikeGame(bool iDeclareFirst, StrikeOption* firstOption, double* worth, double* bothFell);
    int marginCap(bool attackerIsMe) const;

    // The worths of the round's first exchange worked out for a pair of dice.
    struct Opening {
        bool known[2] = {}; // by attacker is me
        double worth[2] = {};
        bool strikesKnown[2] = {}; // by I declare first
        double strikes[2] = {};
        double bothFell[2] = {};
    };
    Opening& openingOf();
    std::unordered_map<std::uint32_t, Opening> openings_; // by the dice of both

    // The answers worked out for the questions of a bout, kept by what they were
    // worked out from: a kind, the contest's fields and two numbers.
    Answer answerDefence(Contest contest, int pool, bool counterAllowed);
    Answer answerDefenceDice(Contest contest, int pool);
    Attack answerAttackDice(Contest contest, int pool, int defenderPool);
    using AnswerKey = std::array<int, 13>;
    struct AnswerHash {
        std::size_t operator()(const AnswerKey& key) const;
    };
    struct Kept {
        bool known = false;
        int choice = 0;
        int dice = 0;
        double worth = 0;
    };
    Kept& kept(int kind, const Contest& contest, int pool, int other);
    std::unordered_map<AnswerKey, Kept, AnswerHash> answers_;

    Side me_;
    Side them_;
    Style style_;
    double patience_ = 1;
    bool meFighterOne_ = true;

  public:
    // A worth of a hit at the first exchange kept on the thread, marked by its tag.
    struct SecondHit {
        std::uint64_t tag = 0;
        double worth = 0;
    };

  private:
    // The lookahead's number on its thread, which marks its entries in the thread's
    // table of hit worths; and the mark of the entry looked up last.
    static std::uint64_t newNumber();
    std::uint64_t number_;
    std::uint64_t keptTag_ = 0;
    // The entry where a hit's worth at the first exchange is kept, which holds it when
    // its tag is keptTag_ (set here); none for keys beyond the table's.
    SecondHit* secondHitOf(bool attackerIsMe, int attackCode, int margin, int attackerLeft,
                           int defenderLeft);
    std::array<double, 3> standing_{};
    // hit_[attacker is me][attack code], by wound level 0..5; made when first needed
    std::array<std::array<std::unique_ptr<std::array<HitWorth, 6>>, 17>, 2> hit_{};
    // lastContest by attacker and its dice (a row made when first needed), then by the
    // defender's dice; below 0 not yet known.
    std::array<std::unique_ptr<double[]>, 2 * (mostDiceWeighed + 1)> last_{};
    // The attack codes that weigh most, overall and of each kind (swing, thrust); a
    // best code of 0 is not yet known.
    struct Codes {
        std::int8_t best = 0;
        std::array<std::int8_t, 2> kind{};
    };
    std::vector<std::pair<int, Codes>> codes_; // by attacker and the dice of both
    const Codes& codesOf(bool attackerIsMe, int attackerDice, int defenderDice);
    // The attack codes weighed at the last exchange and in strikes: the swing and the
    // thrust that weigh most for the attacker.
    std::array<int, 2> codesFor(bool attackerIsMe);
};
