#!/bin/sh
# The README's two ways to make character files: the lines that write the nine numbers by
# hand, and the answers that let the game fight one bout and save both fighters. The game
# must save the same fighters with the same values, whoever wins, and records that agree.
#
#   readme_character_files.sh PROGRAM README
set -u
program=$1
readme=$2
. "$(dirname "$0")/../bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

sed -n "s/^    \(printf '[-0-9 ]*' > [A-Za-z]*\.brn\)\$/\1/p" "$readme" > "$folder/by-hand"
[ -s "$folder/by-hand" ] || { echo "FAIL: the README writes no character file by hand"; exit 1; }
sed -n "/^    brannoch --computer both <<'EOF'\$/,/^    EOF\$/p" "$readme" |
    sed -e '1d' -e '$d' -e 's/^    //' > "$folder/answers"
[ -s "$folder/answers" ] || { echo "FAIL: the README lets the game save no character file"; exit 1; }

mkdir "$folder/written" "$folder/saved"
(cd "$folder/written" && sh ../by-hand) || { echo "FAIL: the README's lines write no files"; exit 1; }
cd "$folder/saved" || exit 1
bounded output errors "$program" --computer both < ../answers || fail "the game exits $?"
[ -s errors ] && fail "the game writes on standard error: $(head -c 300 errors)"
grep -q '^successfully saved ' output || fail "the game saves nothing; it ends: $(tail -c 300 output)"

expected=$( (ls ../written && echo errors && echo output) | sort | tr '\n' ' ')
[ "$(ls | sort | tr '\n' ' ')" = "$expected" ] ||
    fail "the game left $(ls | tr '\n' ' ')where the README writes $(ls ../written | tr '\n' ' ')"
kills=0
deaths=0
for file in ../written/*.brn; do
    name=$(basename "$file")
    [ -f "$name" ] || continue
    # The values are the README's; the record is that of the one bout.
    [ "$(cut -d ' ' -f 1-7 "$name")" = "$(cut -d ' ' -f 1-7 "$file")" ] ||
        fail "the game saved $name as '$(cat "$name")', the README writes '$(cat "$file")'"
    read -r _ _ _ _ _ _ _ kill death _ < "$name"
    [ "$kill" -le 1 ] && [ "$death" -le 1 ] || fail "$name holds more than one bout: $(cat "$name")"
    kills=$((kills + kill))
    deaths=$((deaths + death))
done
[ $kills -eq $deaths ] || fail "the saved records do not agree: $kills kills, $deaths deaths"
[ $failures -eq 0 ]
