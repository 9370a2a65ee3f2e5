#!/bin/sh
# The real program's command line: --help (or -h) and --version answer without playing,
# a bad line is refused with one line on standard error and status 2 before anything is
# read or printed, and --seed N replays exactly the duel the clock would give at second N.
set -u
program=$1
frozen_clock=$2
. "$(dirname "$0")/../bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
# The clock shim comes before the sanitizers' run-time when they are built in.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Answers that play a few bouts: two fighters set up by hand, then alternating answers
# that start attacks, commit dice and roll.
{
    printf 'Ann Bob\nn\n'
    printf '5 5 5 5 5 5 5 5 5 5 5 5 5 5\n'
    i=0
    while [ $i -lt 200 ]; do printf '2\n1\n'; i=$((i + 1)); done
} > answers

bounded out err "$program" --help < answers
status=$?
[ $status -eq 0 ] || fail "--help exits $status"
head -n 1 out | grep -q '^Usage: brannoch' || fail "--help prints no usage line"
grep -q -- '--seed N' out || fail "--help does not mention --seed"
grep -q -- '--computer both' out || fail "--help does not mention --computer"
for option in '--simulate N FILE1 FILE2' '--jobs J' '--format F' '--sweep A=LO..HI' '--show-bout I'; do
    grep -q -- "$option" out || fail "--help does not tell $option"
done
[ -s err ] && fail "--help writes to standard error"
mv out help
bounded out err "$program" -h < answers
status=$?
[ $status -eq 0 ] || fail "-h exits $status"
cmp -s help out || fail "-h prints other than --help does"
[ -s err ] && fail "-h writes to standard error"
rm help

bounded out err "$program" --version < answers
status=$?
[ $status -eq 0 ] || fail "--version exits $status"
[ "$(wc -l < out)" -eq 1 ] && grep -q '^brannoch [0-9]' out || fail "--version prints: $(cat out)"
[ -s err ] && fail "--version writes to standard error"

for line in "--bogus" "--seed" "--seed x" "--seed -5" "--seed 4294967296" "Ann" "--seed 3 Bob" "-hv" \
    "--computer 1" "--computer" "--policy1 random --computer 2" "--computer both --policy2 best"; do
    # shellcheck disable=SC2086
    bounded out err "$program" $line < answers
    status=$?
    [ $status -eq 2 ] || fail "'$line' exits $status"
    [ -s out ] && fail "'$line' prints on standard output"
    [ "$(wc -l < err)" -eq 1 ] || fail "'$line' writes $(wc -l < err) lines on standard error"
    grep -q -- "--help" err || fail "'$line' gives no hint to --help"
done
[ "$(ls -A | sort | tr '\n' ' ')" = "answers err out " ] || fail "a refused line left files: $(ls -A)"

bounded first err "$program" --seed 1234567 < answers
bounded second err "$program" --seed=1234567 < answers
cmp -s first second || fail "the same seed and answers give different bytes"
grep -q 'what was rolled' first || fail "the answers roll no dice"

bounded clock err env FROZEN_TIME=1234567 LD_PRELOAD="$frozen_clock" "$program" < answers
cmp -s first clock || fail "--seed 1234567 differs from the clock at second 1234567"

bounded other err "$program" --seed 1234568 < answers
cmp -s first other && fail "another seed plays the same duel"

# The computer at both seats plays a whole bout from the set-up answers alone, shows
# each of its answers after the prompt, and replays byte for byte from the same seed.
printf 'Ann Bob\nn\n9 9\n5 5 5 5 5 5 5 5 5 5 5 5\nn\nn\n' > set-up
bounded watched err "$program" --seed 77 --computer both < set-up
status=$?
[ $status -eq 0 ] || fail "--computer both exits $status"
[ -s err ] && fail "--computer both writes to standard error: $(head -c 200 err)"
grep -q '^\*\*\*\*\*\*\*\*\*\*$' watched || fail "--computer both ends no bout"
grep -q 'did Bob throw a red(1) or a white(0)?: [01]$' watched || fail "the computer's throw is not shown"
bounded again err "$program" --seed=77 --computer=both < set-up
cmp -s watched again || fail "--computer both with the same seed plays differently"
bounded random err "$program" --seed 77 --computer both --policy1 random --policy2 random < set-up
cmp -s watched random && fail "--policy1/--policy2 random play as the smart policy does"

[ $failures -eq 0 ]
