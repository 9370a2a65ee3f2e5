#!/bin/sh
# The roller's command line: --help, --help-all and --version answer at once, even with no
# display, and an argument the program does not know is refused with status 2 and one line
# on standard error, before any window opens, whether or not there is a display. The
# toolkit's own options (-platform, -style, ...) go to the toolkit and are not refused.
#
#   command_line.sh PROGRAM VERSION
set -u
program=$1
version=$2
. "$(dirname "$0")/../bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export XDG_RUNTIME_DIR="$folder"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# The program with no display to reach.
undisplayed() {
    bounded "$folder/out" "$folder/err" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$program" "$@"
}

for option in --help -h; do
    undisplayed $option
    status=$?
    [ $status -eq 0 ] || fail "$option exits $status"
    grep -q -- '--version' "$folder/out" || fail "$option prints no option list"
    grep -q -- '-platform' "$folder/out" && fail "$option lists the toolkit's options"
    [ -s "$folder/err" ] && fail "$option writes to standard error: $(cat "$folder/err")"
done

undisplayed --help-all
status=$?
[ $status -eq 0 ] || fail "--help-all exits $status"
for option in --version --platform --style; do
    grep -q -- "$option" "$folder/out" || fail "--help-all does not list $option"
done

# The toolkit's options around the program's own: the program's are answered all the same.
for line in "--version" "-v" "-platform offscreen --version" "--style Fusion -v" \
    "-style=Fusion --version" "-reverse --version" "--version -display :99"; do
    # shellcheck disable=SC2086
    undisplayed $line
    status=$?
    [ $status -eq 0 ] || fail "'$line' exits $status: $(cat "$folder/err")"
    [ "$(cat "$folder/out")" = "BrannochRoller $version" ] || fail "'$line' prints: $(cat "$folder/out")"
    [ -s "$folder/err" ] && fail "'$line' writes to standard error: $(cat "$folder/err")"
done

# Refused the same way with a display (here the offscreen platform) and without one; a
# toolkit option that wants a value but has none is the program's to refuse, and so is an
# X11 option that the offscreen platform does not take.
for display in offscreen none; do
    for line in --bogus -bogus stray "-platform offscreen --bogus" "--bogus -style Fusion" \
        "-style" "-platform offscreen -nograb"; do
        if [ $display = none ]; then
            # shellcheck disable=SC2086
            undisplayed $line
        else
            # shellcheck disable=SC2086
            bounded "$folder/out" "$folder/err" env QT_QPA_PLATFORM=offscreen "$program" $line
        fi
        status=$?
        [ $status -eq 2 ] || fail "'$line' ($display) exits $status: $(cat "$folder/err")"
        [ "$(wc -l < "$folder/err")" -eq 1 ] && grep -q '^BrannochRoller: ' "$folder/err" ||
            fail "'$line' ($display) writes: $(cat "$folder/err")"
        grep -q -- "--help" "$folder/err" || fail "'$line' ($display) gives no hint to --help"
        [ -s "$folder/out" ] && fail "'$line' ($display) prints: $(cat "$folder/out")"
    done
done

# The toolkit's options start the program: it shows its chooser and runs until it is
# stopped, here after a few seconds (timeout then gives 124), all four at once.
started() {
    (
        ulimit -f $((bounded_bytes / 512))
        # shellcheck disable=SC2086
        timeout 4 "$program" $2 > "$folder/started$1.out" 2> "$folder/started$1.err"
        echo $? > "$folder/started$1.status"
    ) &
}
started 1 "-platform offscreen"
started 2 "--platform offscreen -style Fusion"
started 3 "-platform offscreen -style=Fusion -reverse"
started 4 "-platform offscreen -qwindowtitle Dice"
wait
for i in 1 2 3 4; do
    status=$(cat "$folder/started$i.status")
    [ "$status" -eq 124 ] || fail "run $i ended with status $status: $(head -c 300 "$folder/started$i.err")"
    grep -q '^BrannochRoller: ' "$folder/started$i.err" && fail "run $i was refused"
    check_bounds 0 "$folder/started$i.out" "$folder/started$i.err"
done

[ $failures -eq 0 ]
