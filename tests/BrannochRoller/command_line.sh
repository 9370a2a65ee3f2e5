#!/bin/sh
# The roller's command line: --help and --version answer at once, even with no display,
# and an argument the program does not know is refused with status 2 and one line on
# standard error, before any window opens.
set -u
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export XDG_RUNTIME_DIR="$folder"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for option in --help -h; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $option > "$folder/out" 2> "$folder/err"
    status=$?
    [ $status -eq 0 ] || fail "$option exits $status"
    grep -q -- '--version' "$folder/out" || fail "$option prints no option list"
    [ -s "$folder/err" ] && fail "$option writes to standard error: $(cat "$folder/err")"
done

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version > "$folder/out" 2> "$folder/err"
status=$?
[ $status -eq 0 ] || fail "--version exits $status"
[ "$(cat "$folder/out")" = "Brannoch Roller: The Tallowmere Die-Roller 1.00" ] ||
    fail "--version prints: $(cat "$folder/out")"

for line in --bogus stray; do
    QT_QPA_PLATFORM=offscreen timeout 20 "$program" $line > "$folder/out" 2> "$folder/err"
    status=$?
    [ $status -eq 2 ] || fail "'$line' exits $status"
    [ "$(wc -l < "$folder/err")" -eq 1 ] || fail "'$line' writes: $(cat "$folder/err")"
    grep -q -- "--help" "$folder/err" || fail "'$line' gives no hint to --help"
done

[ $failures -eq 0 ]
