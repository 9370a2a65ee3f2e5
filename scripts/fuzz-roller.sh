#!/usr/bin/env bash
# Builds the roller's libFuzzer programs with clang (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds (default 20), starting from
# the inputs kept in tests/fuzz/corpus/roller_<name>/ and from what earlier runs found in
# the build folder. Prints the executions and the corpus size of each; a broken property, a
# crash or an input that runs longer than 10 seconds fails, with the input saved in
# <build>/artifacts/ to be kept in the corpus as a regression test once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build=${FUZZ_BUILD:-build-fuzz-roller}
targets=(number risk roll)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DBRANNOCH_FUZZ=ON \
    -DBRANNOCH_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
programs=()
for target in "${targets[@]}"; do
    programs+=("roller_${target}_fuzz")
done
cmake --build "$build" -j "$(nproc)" --target "${programs[@]}" >/dev/null

mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    corpus="$build/corpus/roller_$target"
    log="$build/roller_$target.log"
    mkdir -p "$corpus"
    if ! "$build/tests/fuzz/roller_${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/roller_$target-" \
        "$corpus" "tests/fuzz/corpus/roller_$target" 2>"$log"; then
        tail -n 60 "$log"
        echo "roller_$target: FAILED, input saved in $build/artifacts/" >&2
        exit 1
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    corpusSize=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1 | cut -d' ' -f2)
    echo "roller_$target: $executions executions in ${seconds} s, corpus of $corpusSize" \
        "(inputs/bytes)"
done
