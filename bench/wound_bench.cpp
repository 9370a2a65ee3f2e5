// How long one wound takes to resolve and describe, for a swing, a thrust and a pommel
// strike at a low and a deadly level.
#include <benchmark/benchmark.h>

#include "discarding_console.h"
#include "wounds/wound.h"

namespace {

void resolveOneWound(benchmark::State& state)
{
    DiscardingDuel discarding;
    Duel& duel = discarding.duel;
    Fighter& attacker = duel.fighter(1);
    Fighter& victim = duel.fighter(2);
    attacker.name = "Ann";
    victim.name = "Bob";
    attacker.strength = 5;
    victim.toughness = 4;
    victim.willpower = 4;
    attacker.attackCode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    for (auto _ : state) {
        victim.bloodLoss = victim.shock = victim.pain = 0;
        duel.state.boutOver = 0;
        resolveWound(duel, level, 1);
        benchmark::DoNotOptimize(victim.pain);
    }
}

// Attack codes: 3 a horizontal swing, 12 a thrust at the chest, 16 a pommel strike.
BENCHMARK(resolveOneWound)->ArgsProduct({{3, 12, 16}, {1, 6}});

} // namespace
