#!/usr/bin/env bash
# What `make bench` prints: Google Benchmark figures for a pool roll and a wound, a
# scripted run of 1,000 bouts through the real program next to `cat` writing the same
# bytes, the balance simulation's bouts per second (random and smart, one job and every
# job) next to the real program replaying the same bouts from scripts, the start to the
# first prompt next to a minimal C++ program, the duel on two machines (an answer until
# it shows on the other screen, and a join), and the roller's start until its chooser
# is shown, and its peak memory, next to a floor Qt program. Every comparison gives
# medians of runs taken in turns and the ratio to its floor.
#
#   bash bench/run_bench.sh [BUILD_FOLDER]      (BENCH_RUNS sets the number of runs,
#                                                BENCH_SIM_RUNS those of the simulation)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${BENCH_RUNS:-31}
seed=2024

brannoch=$build/brannoch/brannoch
player=$build/tests/brannoch/brannoch_prompt_player
console_probe=$build/bench/console_probe
scripts=$build/bench/bout_scripts
for needed in "$brannoch" "$player" "$console_probe" "$build/bench/minimal_prompt" "$scripts"; do
    [[ -x $needed ]] || { echo "missing $needed: build first (make build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { # field LINE NAME: the value of NAME=... in a probe's line
    sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}
summary=()
row() { # row WHAT PROGRAM FLOOR UNIT TARGET
    summary+=("$(printf '%-34s %10s %10s %-3s %6s   %s' "$1" "$2" "$3" "$4" "$(ratio "$2" "$3")" "$5")")
}

echo "Machine: $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg); $runs runs each"
echo

echo "== Google Benchmark: a pool roll and a wound, the console's output discarded"
if [[ -x $build/bench/brannoch_bench ]]; then
    "$build/bench/brannoch_bench" --benchmark_min_time=0.2
else
    echo "(not built: libbenchmark-dev is missing)"
fi
echo

echo "== A scripted run of 1,000 bouts, output to /dev/null"
# A player answers each prompt as it arrives, with --seed fixed; the answers are
# replayed from a file with the same seed, which prints the same bytes.
"$player" --bouts 1000 --seed "$seed" --answers "$work/answers" --output "$work/dialogue" \
    "$brannoch"
"$brannoch" --seed "$seed" < "$work/answers" | cmp -s - "$work/dialogue" ||
    { echo "the replay prints other bytes than the recorded dialogue" >&2; exit 1; }
echo "script: $(wc -c < "$work/answers") bytes of answers, $(wc -c < "$work/dialogue") bytes of output"
# With no answers the program starts, prints its banner and ends: its start-up alone.
out=$("$console_probe" exit "$runs" --label brannoch --stdin "$work/answers" "$brannoch" --seed "$seed" \
    :: --label cat cat "$work/dialogue" :: --label start-up-only "$brannoch" --seed "$seed")
echo "$out"
program=$(grep '^brannoch ' <<<"$out")
floor=$(grep '^cat ' <<<"$out")
row "1,000 bouts, wall time (median)" "$(field "$program" median_ms)" "$(field "$floor" median_ms)" ms "<= 2.5"
row "1,000 bouts, CPU time (median)" "$(field "$program" cpu_ms)" "$(field "$floor" cpu_ms)" ms ""
row "1,000 bouts, peak memory" "$(field "$program" peak_kb)" "$(field "$floor" peak_kb)" KB ""
startup=$(grep '^start-up-only ' <<<"$out")
row "  of which start-up (no answers)" "$(field "$startup" median_ms)" "$(field "$floor" median_ms)" ms ""
echo

echo "== The balance simulation beside the real program replaying the same bouts"
# Two fighters unlike each other. For each policy, the first bouts of a simulation are
# written out as scripts of the computer's answers (bout_scripts record) and replayed
# by the real program, one process per bout as a player would run them, output to
# /dev/null; the simulation plays more bouts of the same run (about a second's worth
# on one job, found first), and the rates are compared. A check first makes sure the
# replays end as the simulation counted them.
sim_runs=${BENCH_SIM_RUNS:-7}
all_jobs=$(nproc)
replays=200
(
    set -euo pipefail
    brannoch=$(realpath "$brannoch")
    console_probe=$(realpath "$console_probe")
    scripts=$(realpath "$scripts")
    cd "$work"
    printf '12 5 4 6 5 4 5 3 1 ' > Ann.brn
    printf '10 6 5 5 5 5 6 0 0 ' > Bob.brn
    simulate() { # simulate POLICY BOUTS JOBS: the command line
        echo "$brannoch --simulate $2 Ann.brn Bob.brn --seed $seed --policy1 $1 --policy2 $1 --jobs $3 --format csv"
    }
    calibrate() { # calibrate POLICY: the bouts one job plays in about a second
        local bouts=1000 start took
        while :; do
            start=$(date +%s%N)
            $(simulate "$1" $bouts 1) > /dev/null
            took=$((($(date +%s%N) - start) / 1000000))
            if [[ $took -ge 250 ]]; then
                echo $((bouts * 1000 / took))
                return
            fi
            bouts=$((bouts * 10))
        done
    }
    commands=()
    for policy in random smart; do
        mkdir "$policy"
        "$scripts" record Ann.brn Bob.brn "$seed" $policy $policy $replays "$policy"
        counted=$($(simulate $policy $replays 1) | awk -F, 'NR == 2 { printf "fighter1=%s fighter2=%s both=%s neither=%s", $24, $25, $26, $27 }')
        replayed=$("$scripts" check "$policy" "$brannoch")
        [[ $counted == "$replayed" ]] ||
            { echo "$policy: the simulation counts $counted, the replays end $replayed" >&2; exit 1; }
        bouts=$(calibrate $policy)
        echo "$policy: $replays bouts replayed end as counted ($counted); $bouts bouts a run"
        echo "$policy $bouts" >> calibrated
        commands+=(--label "sim-$policy-1" $(simulate $policy "$bouts" 1) ::
            --label "sim-$policy-all" $(simulate $policy "$bouts" "$all_jobs") ::
            --label "replay-$policy" "$scripts" replay "$policy" "$brannoch" ::)
        [[ $policy == random ]] && commands+=(--label sim-random-tenth $(simulate $policy $((bouts / 10)) "$all_jobs") ::)
    done
    unset 'commands[${#commands[@]}-1]'
    "$console_probe" exit "$sim_runs" "${commands[@]}" > probe
) || exit 1
cat "$work/probe"
rate() { # rate LABEL BOUTS [median_ms|min_ms]: bouts per second from the median (or best) time
    awk -v ms="$(field "$(grep "^$1 " "$work/probe")" "${3:-median_ms}")" -v n="$2" 'BEGIN { printf "%.0f", n * 1000 / ms }'
}
for policy in random smart; do
    bouts=$(awk -v p=$policy '$1 == p { print $2 }' "$work/calibrated")
    one=$(rate "sim-$policy-1" "$bouts")
    all=$(rate "sim-$policy-all" "$bouts")
    replay=$(rate "replay-$policy" "$replays")
    echo "$policy: $bouts bouts, 1 job $one/s, $all_jobs jobs $all/s; the real program replaying $replays of them $replay/s"
    row "$policy, 1 job, bouts/s" "$one" "$replay" "b/s" "$([[ $policy == random ]] && echo ">= 3")"
    row "$policy, $all_jobs jobs vs 1 job, bouts/s" "$all" "$one" "b/s" "$([[ $policy == random && $all_jobs -eq 2 ]] && echo ">= 1.8")"
    # Another program that takes a core for a while slows the runs on every job far
    # more than those on one: the best runs show what the cores give when both are free.
    row "  best runs" "$(rate "sim-$policy-all" "$bouts" min_ms)" "$(rate "sim-$policy-1" "$bouts" min_ms)" "b/s" ""
done
tenth=$(grep '^sim-random-tenth ' "$work/probe")
whole=$(grep '^sim-random-all ' "$work/probe")
row "simulation peak memory, N vs N/10" "$(field "$whole" peak_kb)" "$(field "$tenth" peak_kb)" KB "flat"
echo

echo "== Start to the first prompt"
out=$("$console_probe" prompt "$runs" --label brannoch --until "what is player 1's name?: " "$brannoch" \
    :: --label minimal --until "what is your name?" "$build/bench/minimal_prompt")
echo "$out"
program=$(grep '^brannoch ' <<<"$out")
floor=$(grep '^minimal ' <<<"$out")
row "start to first prompt (median)" "$(field "$program" median_ms)" "$(field "$floor" median_ms)" ms "<= 1.5"
echo

echo "== The duel on two machines over loopback"
# 1,000 answers and more of long duels, each typed once its prompt is on the screen,
# timed until it shows on the other side; and twenty guests joining, code checked.
if [[ -x $build/bench/net_latency ]]; then
    "$build/bench/net_latency" --answers 1000 --joins 20 "$brannoch"
else
    echo "(not built)"
fi
echo

echo "== The roller's start until the chooser is shown, under Xvfb"
roller=$build/BrannochRoller/BrannochRoller
if [[ -x $build/bench/window_probe && -x $roller && -x $build/bench/qt_floor ]] &&
    command -v xvfb-run > /dev/null; then
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The floor once more with the roller's banner picture (2271 x 360) stretched into
    # the chooser's banner box: what the picture alone adds.
    out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/window_probe" "$runs" \
        --label roller "$roller" :: --label floor "$build/bench/qt_floor" \
        :: --label floor+banner "$build/bench/qt_floor" BrannochRoller/pictures/banner.jpg \
        2> "$work/roller.log") ||
        { cat "$work/roller.log" >&2; exit 1; }
    echo "$out"
    program=$(grep '^roller median' <<<"$out")
    floor=$(grep '^floor median' <<<"$out")
    row "roller start until shown (median)" "$(field "$program" median_ms)" "$(field "$floor" median_ms)" ms "<= 1.3"
    row "roller peak memory" "$(field "$program" peak_kb)" "$(field "$floor" peak_kb)" KB "<= 1.3"
    banner=$(grep '^floor+banner median' <<<"$out")
    row "  floor+banner start until shown" "$(field "$banner" median_ms)" "$(field "$floor" median_ms)" ms ""
    row "  floor+banner peak memory" "$(field "$banner" peak_kb)" "$(field "$floor" peak_kb)" KB ""
else
    echo "(skipped: needs the roller, window_probe (libxcb-damage0-dev) and xvfb-run)"
fi
echo

printf '%-34s %10s %10s %-3s %6s   %s\n' "" program floor "" ratio target
printf '%s\n' "${summary[@]}"
