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
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

command="    brannoch --seed \([0-9]*\)${options:+ $options} <<'EOF'"
seed=$(sed -n "s/^$command\$/\1/p" "$readme")
[ -n "$seed" ] || { echo "FAIL: the README shows no duel replayed with '$options'"; exit 1; }
sed -n "/^    brannoch --seed $seed${options:+ $options} <<'EOF'\$/,/^    EOF\$/p" "$readme" |
    sed -e '1d' -e '$d' -e 's/^    //' > "$folder/answers"
awk -v ending="$ending" '
     !inside && length($0) >= length(ending) &&
         substr($0, length($0) - length(ending) + 1) == ending { inside = 1; next }
     inside && /^[^ ]/ { exit }
     inside { print }' "$readme" | sed 's/^    //' |
    awk 'NF || started { started = 1; lines[++n] = $0 }
         END { while (n > 0 && lines[n] == "") n--; for (i = 1; i <= n; i++) print lines[i] }' \
    > "$folder/excerpt"
[ -s "$folder/excerpt" ] || { echo "FAIL: the README shows no excerpt after '$ending'"; exit 1; }

cd "$folder" || exit 1
# shellcheck disable=SC2086
bounded output errors "$program" --seed "$seed" $options < answers ||
    { echo "FAIL: the duel exits $?"; exit 1; }
# The program's last prompt has no line end; the excerpt's last line has one.
printf '\n' >> "$folder/output"
# The excerpt is a run of whole lines of the output: its end, or a piece of the middle.
if ! awk 'NR == FNR { want[++n] = $0; next }
          { got[++m] = $0 }
          END {
              for (start = 1; start + n - 1 <= m; start++) {
                  for (i = 1; i <= n && got[start + i - 1] == want[i]; i++) {}
                  if (i > n) exit 0
              }
              exit 1
          }' "$folder/excerpt" "$folder/output"; then
    echo "FAIL: the README's excerpt is not what --seed $seed ${options} prints; it ends:"
    tail -n "$(wc -l < "$folder/excerpt")" "$folder/output" | diff "$folder/excerpt" - | head -40
    exit 1
fi
