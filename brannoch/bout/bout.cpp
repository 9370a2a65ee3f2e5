// Bouts: the passes of stance questions and red/white throws, each followed by a
// round, until the bout is over.
#include "bout/bout.h"

#include <string_view>

#include "bout/round.h"
#include "core/console.h"
#include "core/duel_state.h"
#include "core/pause.h"

namespace {

void askStance(Duel& duel, int number, std::string_view prompt)
{
    Fighter& fighter = duel.fighter(number);
    const Question question{Decision::stance, number, duel.state, Answers(1, 3)};
    decide(duel.player(number), duel.console, question, fighter.stance,
           [&] { duel.console.print(prompt, fighter.name); });
}

constexpr std::string_view throwPrompt = "\ndid %s throw a red(1) or a white(0)?: ";

// The throw is secret: each fighter throws knowing the duel only as it stood before
// either threw, whatever order the answers are typed in. A throw that reached this
// program sealed (from across the network) is shown once both are in, after its
// question asked again.
void askThrows(Duel& duel)
{
    const DuelState beforeTheThrows = duel.state;
    for (int number = 1; number <= 2; ++number) {
        Fighter& fighter = duel.fighter(number);
        const Question question{Decision::redOrWhite, number, beforeTheThrows, Answers(0, 1)};
        decide(duel.player(number), duel.console, question, fighter.red,
               [&] { duel.console.print(throwPrompt, fighter.name); });
    }
    for (int number = 1; number <= 2; ++number) {
        Fighter& fighter = duel.fighter(number);
        const Question question{Decision::redOrWhite, number, beforeTheThrows, Answers(0, 1)};
        if (duel.player(number).reveal(duel.console, question, fighter.red)) {
            duel.console.print(throwPrompt, fighter.name);
            duel.console.print("%d\n", fighter.red);
        }
    }
}

} // namespace

void runBout(Duel& duel)
{
    DuelState& state = duel.state;
    Fighter& first = duel.fighter(1);
    Fighter& second = duel.fighter(2);
    Console& console = duel.console;
    for (;;) {
        if (duel.observer != nullptr) {
            duel.observer->passBegins();
        }
        state.beatAvailable = 1;
        pauseToContinue(duel);
        if (first.red != 0 || second.red != 0 || first.stance != 2 || second.stance != 2) {
            askStance(duel, 1, "\nis %s in a Defensive(1), Neutral(2) or Offensive(3) stance? : ");
            askStance(duel, 2, "is %s in a Defensive(1), Neutral(2) or Offensive(3) stance? : ");
        } else {
            state.beatAvailable = 0;
        }
        console.print("\n\n***"
                      "\nhave both players secretly throw a red or white dice and then show the "
                      "results"
                      "\na red dice represents aggressive action and"
                      "\na white dice represents defensive action"
                      "\n***\n");
        askThrows(duel);
        runRound(duel);
        if (state.boutOver == 1) {
            console.print("\n**********\n\n");
            return;
        }
    }
}
