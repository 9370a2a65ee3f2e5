// The computer at its best: the policy a player spars against. It weighs every choice
// by the exact odds of the dice and the wound tables, looking ahead to the end of the
// round, and mixes its secret throw so that no fixed habit of the opponent's can take
// advantage of it, leaning against a habit it has seen.
#pragma once

#include <array>
#include <memory>

#include "players/computer.h"

struct DiceScale;
class Lookahead;
struct Side;
class ThrowGame;

// Worths of the four pairs of throws, [mine][theirs] with 0 red and 1 white, for the
// fighter that weighs them and for the opponent (its own chance of winning,
// [its][mine]).
struct ThrowWorths {
    double mine[2][2];
    double theirs[2][2];
};

class SmartPolicy final : public Computer {
  public:
    using Computer::Computer;
    int choose(const Question& question) override;

    // The throw (1 red, 0 white) that does best against a throw known in advance, as
    // the position of a throw question stands: what a fighter that could read the
    // other's throw would answer.
    int bestReplyTo(const Question& question, int theirThrow);

  private:
    // How the policy would throw in a game of throws: its chance of red, the chance
    // of red it expects of the opponent, and the worths it expects for both.
    struct ThrowPlan {
        double red = 0.5;
        double theirRed = 0.5;
        double worth = 0;
        double theirWorth = 0;
    };
    ThrowGame throwGame(const Question& question) const;
    ThrowPlan planThrows(const ThrowWorths& worth) const;
    int chooseStance(const Question& question);
    void startPass(const Question& question);
    int decide(const Question& question);
    void watch(const Question& question);
    void weigh(const double likelihood[3]);
    int chooseThrow(const Question& question);
    int chooseFeint(const Question& question, const DiceScale& scale);

    // How likely each style of opponent (best, steady, uniform) is, from what it has
    // been seen to do, as logarithms of weights; at first the best play four times in
    // five, the others once in ten each.
    double style_[3] = {-0.223144, -2.302585, -2.302585};
    // The opponent's throws seen (each shown by the first question of the pass that
    // follows it).
    int throwsSeen_ = 0;
    int redsSeen_ = 0;
    // Passes in a row that changed nothing of either fighter's wounds or health, and
    // those of the last pass.
    int stalls_ = 0;
    std::array<int, 6> marks_{};
    // Questions in a row since anything changed in either fighter's wounds, health or
    // pool, and those of the last question.
    int quiet_ = 0;
    std::array<int, 8> lastState_{};
    double patience() const;
    // The lookahead of me against them, in the style and patience the policy has now.
    std::shared_ptr<Lookahead> lookahead(const Side& me, const Side& them, int fighter) const;
    bool throwPending_ = false;   // a throw of ours whose pass has shown nothing yet
    bool defencePending_ = false; // an attack of ours whose defence is not seen yet
    int defenderPool_ = 0;        // the opponent's dice when it chose that defence

    // Whether this pass began with the stance questions.
    bool stanceAsked_ = false;
    // The stance the best play would answer ours with, when we declared first; else 0.
    int expectedStance_ = 0;

    // What an earlier question of the same declaration settled for the ones after it.
    int plannedArea_ = 12;
    int plannedEvade_ = 0;
    int plannedFeintArea_ = 0;
    int plannedFeintDice_ = 1;
};
