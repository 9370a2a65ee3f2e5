// The steady line.
#include "players/steady.h"

#include "core/duel_state.h"

// Maps each decision to one fixed target and returns accepted.nearest of it: 2 for the stance and
// the offensive technique, 1 for the red-or-white throw, and half the fighter's availableDice,
// rounded down (7 gives 3), for offence, defence and strike dice. Evade and feint questions break
// out of the switch to accepted.lowest().
int SteadyPolicy::choose(const Question& question)
{
    const Answers& accepted = question.accepted;
    const Fighter& self = question.self();
    switch (question.decision) {
    case Decision::stance:
        return accepted.nearest(2);
    case Decision::redOrWhite:
        return accepted.nearest(1);
    case Decision::offensiveTechnique:
        return accepted.nearest(2);
    case Decision::area:
        return accepted.nearest(12); // thrust at the chest
    case Decision::offenceDice:
    case Decision::defenceDice:
    case Decision::strikeDice:
        return accepted.nearest(self.availableDice / 2);
    case Decision::defensiveTechnique:
        return accepted.nearest(5); // parry
    case Decision::evadeKind:
    case Decision::feint:
    case Decision::evadeDice:
    case Decision::feintArea:
    case Decision::feintDice:
        break;
    }
    return accepted.lowest();
}
