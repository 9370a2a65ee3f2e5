#!/bin/sh
# The duel the README plays over the network: its host's and its guest's answers, given
# to two real programs over loopback with the README's seed, must print the two screens
# the README shows.
#
#   readme_network.sh PROGRAM README
#
# The host's answers are the block of "    brannoch --host --seed N <<'EOF'", the guest's
# that of "    brannoch --join HOST --seed N <<'EOF'" without its first line (the join
# code, which the test takes from the host's program). The excerpts are the indented
# blocks after the paragraphs that end "Ann's screen reads:" and "over the same stretch:".
set -u
program=$1
readme=$2
. "$(dirname "$0")/../bounded_run.sh"
. "$(dirname "$0")/readme_excerpt.sh"
folder=$(mktemp -d)
host=
trap '[ -n "$host" ] && kill "$host" 2>/dev/null; rm -rf "$folder"' EXIT

seed=$(sed -n "s/^    brannoch --host --seed \([0-9]*\) <<'EOF'\$/\1/p" "$readme")
[ -n "$seed" ] || { echo "FAIL: the README shows no duel hosted with a seed"; exit 1; }
block() { # the answers of the heredoc that starts with the line given
    awk -v start="$1" '$0 == start { inside = 1; next }
                       inside && $0 == "    EOF" { exit }
                       inside { sub(/^    /, ""); print }' "$readme"
}
block "    brannoch --host --seed $seed <<'EOF'" > "$folder/host-answers"
joining=$(grep -m 1 "^    brannoch --join [^ ]* --seed $seed <<'EOF'\$" "$readme")
[ -n "$joining" ] || { echo "FAIL: the README shows no guest joining with --seed $seed"; exit 1; }
block "$joining" | sed '1d' > "$folder/guest-answers"
readme_excerpt "$readme" "Ann's screen reads:" "$folder/host-excerpt"
readme_excerpt "$readme" "over the same stretch:" "$folder/guest-excerpt"

# The host waits for its guest on loopback, on a port of its choosing.
(
    ulimit -f $(((bounded_bytes + 511) / 512))
    exec timeout -k 5 "$bounded_seconds" "$program" --host 127.0.0.1:0 --seed "$seed" \
        < "$folder/host-answers"
) > "$folder/host-output" 2> "$folder/host-errors" &
host=$!
tries=0
until grep -q "join code" "$folder/host-errors" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { echo "FAIL: the host printed no join line"; exit 1; }
    sleep 0.1
done
port=$(sed -n 's/.*--join 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$folder/host-errors")
code=$(sed -n 's/.*join code \([0-9-]*\).*/\1/p' "$folder/host-errors")
{ echo "$code"; cat "$folder/guest-answers"; } > "$folder/guest-input"
bounded "$folder/guest-output" "$folder/guest-errors" \
    "$program" --join "127.0.0.1:$port" --seed "$seed" < "$folder/guest-input" ||
    { echo "FAIL: the guest exits $?:"; cat "$folder/guest-errors"; exit 1; }
wait "$host"
status=$?
host=
check_bounds $status "$folder/host-output" "$folder/host-errors"
[ $status -eq 0 ] || { echo "FAIL: the host exits $status:"; cat "$folder/host-errors"; exit 1; }

# Each excerpt is a run of whole lines of its screen.
for side in host guest; do
    if ! is_run_of_lines "$folder/$side-excerpt" "$folder/$side-output"; then
        echo "FAIL: the README's excerpt of the $side's screen is not what it prints:"
        cat "$folder/$side-output"
        exit 1
    fi
done
