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

int askEvasionKind(Duel& duel, int number)
{
    int kind = 0;
    decide(duel.player(number), duel.console,
           {Decision::evadeKind, number, duel.state, Answers(1, 3)}, kind,
           [&] { duel.console.print(evasionMenu); });
    return kind;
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
    // A counter or an expulsion needs its two dice and one more to defend with.
    const bool canPay = defender.availableDice > 2;
    Answers accepted;
    accepted.add(counterTechnique, canPay ? expulsionTechnique : 0)
        .add(parryTechnique, evadeTechnique);
    const Question question{Decision::defensiveTechnique, number, duel.state, accepted};
    Player& player = duel.player(number);
    for (;;) {
        console.print("\nwhich defensive technique does %s want to use?", defender.name);
        console.print(defenceMenu);
        if (!player.answer(console, question, technique)) {
            continue;
        }
        if (!canPay && (technique == counterTechnique || technique == expulsionTechnique)) {
            technique = -1;
            console.print("\n*your pool is too small to do that--try again*");
        }
        if (accepted.contains(technique)) {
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
        const int kind = askEvasionKind(duel, number);
        technique = evadeTechnique + kind;
        defender.targetNumber = evasionTargetNumber[kind];
        break;
    }
    }
}
