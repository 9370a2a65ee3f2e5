// How long a pool roll takes, printing every die as the duel does: what a player
// waits for when a character file carries an enormous combat pool.
#include <benchmark/benchmark.h>

#include "core/dice_pool.h"
#include "discarding_console.h"

namespace {

void rollPool(benchmark::State& state)
{
    DiscardingDuel discarding;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rollDicePool(discarding.duel, count, 7));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(rollPool)->RangeMultiplier(100)->Range(10, 1'000'000);

} // namespace

BENCHMARK_MAIN();
