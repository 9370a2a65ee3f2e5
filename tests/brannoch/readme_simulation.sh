#!/bin/sh
# The README's balance runs: each "    brannoch --simulate ..." line, run with the two
# character files the README describes, must print exactly the block shown under it,
# so the figures a reader finds there are what the program prints. Capped: 64 MB of
# output at most, 120 seconds per run.
set -u
program=$1
readme=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf '12 5 4 6 5 4 5 3 1 ' > "$folder/Ann.brn"
printf '10 6 5 5 5 5 6 0 0 ' > "$folder/Bob.brn"
# The blocks show the bars and the plus-minus sign of a UTF-8 terminal.
export LC_ALL=C.UTF-8
commands=$(sed -n 's/^    brannoch \(--simulate .*\)$/\1/p' "$readme")
[ -n "$commands" ] || { echo "FAIL: the README shows no balance run"; exit 1; }
while read -r arguments; do
    # The block after the command line: indented lines up to the next command or text.
    awk -v command="    brannoch $arguments" '
        $0 == command { inside = 1; next }
        inside && (/^[^ ]/ || /^    brannoch /) { exit }
        inside { print }' "$readme" | sed 's/^    //' |
        awk 'NF || started { started = 1; lines[++n] = $0 }
             END { while (n > 0 && lines[n] == "") n--; for (i = 1; i <= n; i++) print lines[i] }' \
        > "$folder/shown"
    # shellcheck disable=SC2086
    (cd "$folder" && ulimit -f 131072 && timeout 120 "$program" $arguments > printed 2> errors)
    status=$?
    if [ $status -ne 0 ] || [ -s "$folder/errors" ]; then
        echo "FAIL: 'brannoch $arguments' exits $status: $(head -c 500 "$folder/errors")"
        exit 1
    fi
    if grep -q '+/-' "$folder/printed"; then
        echo "SKIP: no UTF-8 locale here, so the output cannot match the README's"
        exit 77
    fi
    if ! cmp -s "$folder/shown" "$folder/printed"; then
        echo "FAIL: the README shows other figures than 'brannoch $arguments' prints:"
        diff "$folder/shown" "$folder/printed" | head -40
        exit 1
    fi
done <<LINES
$commands
LINES
