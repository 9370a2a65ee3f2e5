// Who decides: every question the duel asks goes through a Player (the questions about
// one fighter) or the Table (the questions put to everybody at once), told what the
// fighter may know and which answers the question accepts. The rules print the question
// and judge the answer; a Player only gives it. The person at the keyboard is one
// Player; the computer's policies are others, and so is the player at the other end of
// a network duel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Console;
struct DuelState;
struct Fighter;

// Every kind of decision a fighter makes in a bout.
enum class Decision {
    stance,             // 1 Defensive, 2 Neutral, 3 Offensive
    redOrWhite,         // the secret throw: 1 red, 0 white
    offensiveTechnique, // 1 Beat weapon, 2 Cut or Thrust, 3 Evasive Attack
    area,               // the attack code of a cut, a thrust or an evasive attack
    evadeDice,          // dice set aside to evade with, in an evasive attack
    offenceDice,        // dice put to an attack against a defender
    defenceDice,        // dice put to the defence
    strikeDice,         // dice put to a strike when both attack
    defensiveTechnique, // 1 Counter, 2 Expulsion, 5 Parry, 6 Evade
    evadeKind,          // 1 Full Evasion, 2 Partial Evasion, 3 Duck and Weave
    feint,              // 1 no feint, 2 feint-and-cut, 3 feint-and-thrust
    feintArea,          // the attack code the feint switches to
    feintDice,          // the additional dice a feint buys
};

// The answers a question accepts: a few runs of whole numbers, each from low to high,
// in rising order and not overlapping. Never empty once built.
class Answers {
  public:
    constexpr Answers() = default;
    constexpr Answers(int low, int high) { add(low, high); }

    // Adds the run low..high; an empty run (low above high) adds nothing.
    constexpr Answers& add(int low, int high)
    {
        if (low <= high && size_ < mostRuns) {
            runs_[size_++] = Run{low, high};
        }
        return *this;
    }

    constexpr bool contains(int answer) const
    {
        for (int i = 0; i < size_; ++i) {
            if (answer >= runs_[i].low && answer <= runs_[i].high) {
                return true;
            }
        }
        return false;
    }

    // How many answers are accepted; a run can span the whole int range.
    constexpr std::int64_t count() const
    {
        std::int64_t total = 0;
        for (int i = 0; i < size_; ++i) {
            total += std::int64_t{runs_[i].high} - runs_[i].low + 1;
        }
        return total;
    }

    // The accepted answer at index (0 to count() - 1), counting from the lowest.
    constexpr int at(std::int64_t index) const
    {
        for (int i = 0; i < size_; ++i) {
            const std::int64_t length = std::int64_t{runs_[i].high} - runs_[i].low + 1;
            if (index < length) {
                return static_cast<int>(runs_[i].low + index);
            }
            index -= length;
        }
        return runs_[size_ - 1].high;
    }

    // The accepted answer nearest to wanted; the lower of two as near.
    constexpr int nearest(int wanted) const
    {
        int best = runs_[0].low;
        std::int64_t bestDistance = INT64_MAX;
        for (int i = 0; i < size_; ++i) {
            const int candidate = wanted < runs_[i].low    ? runs_[i].low
                                  : wanted > runs_[i].high ? runs_[i].high
                                                           : wanted;
            const std::int64_t distance = std::int64_t{candidate} - wanted;
            const std::int64_t absolute = distance < 0 ? -distance : distance;
            if (absolute < bestDistance) {
                best = candidate;
                bestDistance = absolute;
            }
        }
        return best;
    }

    constexpr int lowest() const { return runs_[0].low; }
    constexpr int highest() const { return runs_[size_ - 1].high; }

  private:
    struct Run {
        int low = 0;
        int high = 0;
    };
    static constexpr int mostRuns = 4;
    std::array<Run, mostRuns> runs_{};
    int size_ = 0;
};

// One question put to a fighter.
struct Question {
    Decision decision;
    int fighter; // who answers: 1 or 2
    // The duel as this fighter may know it. For the secret throw it is the duel as it
    // stood before either fighter threw, so the other fighter's throw is not in it.
    const DuelState& known;
    Answers accepted;

    // The fighter who answers, and the other, as known.
    const Fighter& self() const;
    const Fighter& other() const;
};

// The values of a fighter asked for at the start when no file gave them.
enum class SetUp { combatPool, strength, toughness, endurance, health, willpower, reflex };

struct SetUpQuestion {
    SetUp value;
    int fighter; // whose value: 1 or 2
    Answers accepted;
};

class Player {
  public:
    virtual ~Player() = default;

    // Gives the answer to the question whose prompt the console has just printed,
    // read into field as a number prompt reads it: false when what came was not a
    // number (field then keeps its value). The rules judge the answer and ask again
    // when it is not accepted.
    virtual bool answer(Console& console, const Question& question, int& field) = 0;

    // The set-up is the person's, unless a player says otherwise: the fighter's name,
    // read as a name prompt reads it (false when the name is refused and must be asked
    // again), and a value of the set-up, read as answer() reads one.
    virtual bool name(Console& console, int fighter, std::string& name);
    virtual bool value(Console& console, const SetUpQuestion& question, int& field);

    // Called for each fighter once both have thrown: a throw that was given in secret
    // is made known now, into field. False when there was nothing to make known.
    virtual bool reveal(Console& console, const Question& question, int& field);
};

// The person at the keyboard: reads the answer from the console.
class Keyboard final : public Player {
  public:
    bool answer(Console& console, const Question& question, int& field) override;
};

// The questions put to everybody at once.
enum class Together { openFiles, rematch, save };

// The yes/no letters given for fighter 1's side and for fighter 2's.
struct Letters {
    char first = 0;
    char second = 0;
};

// Everybody at the table: who answers the questions put to both players, and who must
// press a key before a pause ends.
class Table {
  public:
    virtual ~Table() = default;

    // The answers to a yes/no question whose prompt the console has just printed.
    virtual Letters yesNo(Console& console, Together question) = 0;
    // The "press any key" pause: returns once everybody has pressed a key.
    virtual void pressKey(Console& console) = 0;
};

// Both players at one keyboard: one answer stands for both sides.
class OneKeyboard final : public Table {
  public:
    Letters yesNo(Console& console, Together question) override;
    void pressKey(Console& console) override;
};

// Prints the prompt (printPrompt()) and puts the question to player until the answer,
// in field, is accepted; a refused answer brings the prompt back.
template <typename PrintPrompt>
void decide(Player& player, Console& console, const Question& question, int& field,
            PrintPrompt printPrompt)
{
    for (;;) {
        printPrompt();
        if (player.answer(console, question, field) && question.accepted.contains(field)) {
            return;
        }
    }
}
