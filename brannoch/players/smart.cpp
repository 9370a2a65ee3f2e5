// The smart policy.
#include "players/smart.h"

#include "core/duel_state.h"

int SmartPolicy::choose(const Question& question)
{
    const Answers& accepted = question.accepted;
    const Fighter& self = question.known.fighters[question.fighter - 1];
    switch (question.decision) {
    case Decision::redOrWhite:
        return chance_.fraction() < 0.5 ? 1 : 0;
    case Decision::offenceDice:
    case Decision::strikeDice:
        return accepted.nearest(self.availableDice);
    case Decision::defenceDice:
        return accepted.nearest(self.availableDice);
    case Decision::stance:
        return accepted.nearest(2);
    case Decision::offensiveTechnique:
        return accepted.nearest(2);
    case Decision::area:
        return accepted.nearest(12);
    case Decision::defensiveTechnique:
        return accepted.nearest(5);
    default:
        break;
    }
    return accepted.lowest();
}
