// The computer at its best: the policy a player spars against. It weighs every choice
// by the exact odds of the dice and the wound tables, looking ahead to the end of the
// round, and mixes its secret throw so that no fixed habit of the opponent's can take
// advantage of it, leaning against a habit it has seen.
#pragma once

#include <array>

#include "players/computer.h"

struct DiceScale;

class SmartPolicy final : public Computer {
  public:
    using Computer::Computer;
    int choose(const Question& question) override;

  private:
    int decide(const Question& question);
    void watch(const Question& question);
    void weigh(const double likelihood[3]);
    int chooseThrow(const Question& question);
    int chooseFeint(const Question& question, const DiceScale& scale);

    // How likely each style of opponent (best, steady, uniform) is, from what it has
    // been seen to do, as logarithms of weights.
    double style_[3] = {-0.693147, -1.386294, -1.386294};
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
    int ownThrow_ = 0;
    bool throwPending_ = false;   // a throw of ours whose pass has shown nothing yet
    bool defencePending_ = false; // an attack of ours whose defence is not seen yet
    int defenderPool_ = 0;        // the opponent's dice when it chose that defence

    // The throw settled when the stance was asked, so that the stance can match it;
    // -1 when none is settled.
    int settledThrow_ = -1;

    // What an earlier question of the same declaration settled for the ones after it.
    int plannedArea_ = 12;
    int plannedEvade_ = 0;
    int plannedFeintArea_ = 0;
    int plannedFeintDice_ = 1;
};
