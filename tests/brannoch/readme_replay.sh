#!/bin/sh
# A duel the README replays: its seed, options and answers, given to the real program,
# must print exactly the excerpt the README shows, so a reader who replays it gets what
# the README promises.
#
#   readme_replay.sh PROGRAM README [OPTIONS ENDING]
#
# The duel is the command line "    brannoch --seed N OPTIONS <<'EOF'" with its answers up
# to "    EOF"; the excerpt is the indented block after the paragraph that ends with
# ENDING. Without OPTIONS and ENDING: the plain replayed duel, whose paragraph ends
# "do not wait):".
set -u
program=$1
readme=$2
options=${3:-}
ending=${4:-do not wait):}
. "$(dirname "$0")/../bounded_run.sh"
. "$(dirname "$0")/readme_excerpt.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

command="    brannoch --seed \([0-9]*\)${options:+ $options} <<'EOF'"
seed=$(sed -n "s/^$command\$/\1/p" "$readme")
[ -n "$seed" ] || { echo "FAIL: the README shows no duel replayed with '$options'"; exit 1; }
sed -n "/^    brannoch --seed $seed${options:+ $options} <<'EOF'\$/,/^    EOF\$/p" "$readme" |
    sed -e '1d' -e '$d' -e 's/^    //' > "$folder/answers"
readme_excerpt "$readme" "$ending" "$folder/excerpt"

cd "$folder" || exit 1
# shellcheck disable=SC2086
bounded output errors "$program" --seed "$seed" $options < answers ||
    { echo "FAIL: the duel exits $?"; exit 1; }
# The program's last prompt has no line end; the excerpt's last line has one.
printf '\n' >> "$folder/output"
# The excerpt is a run of whole lines of the output: its end, or a piece of the middle.
if ! is_run_of_lines "$folder/excerpt" "$folder/output"; then
    echo "FAIL: the README's excerpt is not what --seed $seed ${options} prints; it ends:"
    tail -n "$(wc -l < "$folder/excerpt")" "$folder/output" | diff "$folder/excerpt" - | head -40
    exit 1
fi
