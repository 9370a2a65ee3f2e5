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
    for (;;) {
        duel.console.print(prompt, fighter.name);
        const bool read = duel.console.readNumber(fighter.stance);
        if (read && fighter.stance >= 1 && fighter.stance <= 3) {
            return;
        }
    }
}

void askThrow(Duel& duel, int number)
{
    Fighter& fighter = duel.fighter(number);
    for (;;) {
        duel.console.print("\ndid %s throw a red(1) or a white(0)?: ", fighter.name);
        const bool read = duel.console.readNumber(fighter.red);
        if (read && (fighter.red == 0 || fighter.red == 1)) {
            return;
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
        state.beatAvailable = 1;
        pauseToContinue(console);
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
        askThrow(duel, 1);
        askThrow(duel, 2);
        runRound(duel);
        if (state.boutOver == 1) {
            console.print("\n**********\n\n");
            return;
        }
    }
}
