#!/bin/sh
# Runs one libFuzzer program for FUZZ_TIME seconds (30 unless set) from the inputs kept
# in the repository and the corpus of earlier runs, then prints what it did: executions,
# corpus size and coverage. A crash, a hang (one input running for more than 10 s), a
# leak or a failed check ends it with status 1 and names the input that did it; that
# input belongs in the target's found/ folder, where the normal build replays it.
#
#   run-fuzz.sh PROGRAM INPUTS WORK
#
# INPUTS holds seeds/, found/ and optionally a libFuzzer dictionary named dictionary;
# WORK (in the build folder) receives the growing corpus, the log and any artifact.
set -u
program=$1
inputs=$2
work=$3
seconds=${FUZZ_TIME:-30}
name=$(basename "$program")

mkdir -p "$work/corpus" "$work/artifacts"
folders="$work/corpus"
for kind in seeds found; do
    [ -d "$inputs/$kind" ] && folders="$folders $inputs/$kind"
done
dictionary=
[ -f "$inputs/dictionary" ] && dictionary="-dict=$inputs/dictionary"

# shellcheck disable=SC2086 # the folders and the dictionary are separate arguments
"$program" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    $dictionary -artifact_prefix="$work/artifacts/" $folders >"$work/log" 2>&1
status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
last=$(grep -E '^#[0-9]+' "$work/log" | tail -n 1)
corpus=$(echo "$last" | sed -n 's/.*corp: \([0-9]*\)\/\([0-9]*[a-zA-Z]*\).*/\1 inputs, \2/p')
coverage=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
echo "$name: ${executions:-?} executions in $seconds s, corpus ${corpus:-?}," \
    "${coverage:-?} edges covered" | tee "$work/summary"

if [ $status -ne 0 ]; then
    echo "--- $name failed; the end of its log ($work/log):"
    tail -n 40 "$work/log"
    echo "--- inputs that did it (copy each into $inputs/found/):"
    ls -1 "$work/artifacts"
    exit 1
fi
