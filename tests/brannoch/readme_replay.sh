#!/bin/sh
# The README's replayed duel: its seed and answers, given to the real program, must print
# exactly the excerpt the README shows as the duel's end, so a reader who replays it gets
# what the README promises.
set -u
program=$1
readme=$2
. "$(dirname "$0")/../bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# The command line "    brannoch --seed N <<'EOF'", the answers up to "    EOF", and the
# indented block after the paragraph that ends "...do not wait):".
seed=$(sed -n "s/^    brannoch --seed \([0-9]*\) <<'EOF'\$/\1/p" "$readme")
[ -n "$seed" ] || { echo "FAIL: the README shows no replayed duel"; exit 1; }
sed -n "/^    brannoch --seed $seed <<'EOF'\$/,/^    EOF\$/p" "$readme" |
    sed -e '1d' -e '$d' -e 's/^    //' > "$folder/answers"
awk '/do not wait\):$/ { inside = 1; next }
     inside && /^[^ ]/ { exit }
     inside { print }' "$readme" | sed 's/^    //' |
    awk 'NF || started { started = 1; lines[++n] = $0 }
         END { while (n > 0 && lines[n] == "") n--; for (i = 1; i <= n; i++) print lines[i] }' \
    > "$folder/excerpt"
[ -s "$folder/excerpt" ] || { echo "FAIL: the README shows no end of the duel"; exit 1; }

cd "$folder" || exit 1
bounded output errors "$program" --seed "$seed" < answers || { echo "FAIL: the duel exits $?"; exit 1; }
# The program's last prompt has no line end; the excerpt's last line has one.
printf '\n' >> "$folder/output"
tail -n "$(wc -l < "$folder/excerpt")" "$folder/output" > "$folder/end"
if ! cmp -s "$folder/excerpt" "$folder/end"; then
    echo "FAIL: the README's excerpt differs from what --seed $seed prints:"
    diff "$folder/excerpt" "$folder/end"
    exit 1
fi
