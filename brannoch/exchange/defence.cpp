// The defence menu and what each accepted technique costs and aims at.
#include "exchange/defence.h"

#include <string_view>

#include "core/duel_state.h"

namespace {

// Each menu is one text, a line of the menu to a line here, printed in one piece.
constexpr std::string_view defenceMenu = "\n(extra cost is in the parentheses)\n"
                                         "\n1.Counter (2)"
                                         "\n2.Expulsion (2)***doesnt work yet"
                                         "\n3.Grapple (2)***not added yet"
                                         "\n4.Half-sword (variable)***not added yet"
                                         "\n5.Parry (0)"
                                         "\n6.Evade (0)"
                                         "\n?: ";

constexpr std::string_view evasionMenu = "\n\nwhat kind of evade do you wish to do?"
                                         "\n1.Full Evasion (tn:4)"
                                         "\n2.Partial Evasion (tn:7)***not added yet"
                                         "\n3.Duck and Weave (tn:9)***not added yet"
                                         "\n?: ";

// Target numbers of the three kinds of evasion, by kind.
constexpr int evasionTargetNumber[] = {0, 4, 7, 9};

int askEvasionKind(Console& console)
{
    int kind = 0;
    for (;;) {
        console.print(evasionMenu);
        const bool read = console.readNumber(kind);
        if (read && kind >= 1 && kind <= 3) {
            return kind;
        }
    }
}

} // namespace

void chooseDefence(Duel& duel, int number)
{
    Fighter& defender = duel.fighter(number);
    int& technique = duel.state.defenseTechnique;
    // With no dice there is nothing to defend with; an earlier choice must not
    // count for this contest.
    if (defender.availableDice == 0) {
        technique = 0;
        return;
    }

    Console& console = duel.console;
    for (;;) {
        console.print("\nwhich defensive technique does %s want to use?", defender.name);
        console.print(defenceMenu);
        const bool read = console.readNumber(technique);
        if (!read) {
            continue;
        }
        // A counter or an expulsion needs its two dice and one more to defend with.
        if (defender.availableDice <= 2 &&
            (technique == counterTechnique || technique == expulsionTechnique)) {
            technique = -1;
            console.print("\n*your pool is too small to do that--try again*");
        }
        if (technique == counterTechnique || technique == expulsionTechnique ||
            technique == parryTechnique || technique == evadeTechnique) {
            break;
        }
    }

    switch (technique) {
    case counterTechnique:
        console.print("\n*2 dice are spent to do a counter*");
        defender.targetNumber = 6;
        defender.availableDice -= 2;
        break;
    case expulsionTechnique:
        console.print("\n*2 dice are spent to do an expulsion*");
        defender.targetNumber = 6;
        defender.availableDice -= 2;
        break;
    case parryTechnique:
        defender.targetNumber = 6;
        break;
    default: {
        const int kind = askEvasionKind(console);
        technique = evadeTechnique + kind;
        defender.targetNumber = evasionTargetNumber[kind];
        break;
    }
    }
}
