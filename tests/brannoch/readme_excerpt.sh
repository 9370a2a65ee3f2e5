# What the tests that hold the README to the programs share, sourced by them.
#
#   readme_excerpt README ENDING OUT
#
# writes into the file OUT the indented block that follows the paragraph of README
# ending with ENDING, without its indent and without blank lines around it, and fails
# the test when there is none.
#
#   is_run_of_lines EXCERPT OUTPUT
#
# succeeds when the lines of the file EXCERPT stand, whole and in a row, in the file
# OUTPUT: at its end or anywhere in its middle.

readme_excerpt() {
    awk -v ending="$2" '
         !inside && length($0) >= length(ending) &&
             substr($0, length($0) - length(ending) + 1) == ending { inside = 1; next }
         inside && /^[^ ]/ { exit }
         inside { print }' "$1" | sed 's/^    //' |
        awk 'NF || started { started = 1; lines[++n] = $0 }
             END { while (n > 0 && lines[n] == "") n--; for (i = 1; i <= n; i++) print lines[i] }' \
        > "$3"
    [ -s "$3" ] || { echo "FAIL: the README shows no excerpt after '$2'"; exit 1; }
}

is_run_of_lines() {
    awk 'NR == FNR { want[++n] = $0; next }
         { got[++m] = $0 }
         END {
             for (start = 1; start + n - 1 <= m; start++) {
                 for (i = 1; i <= n && got[start + i - 1] == want[i]; i++) {}
                 if (i > n) exit 0
             }
             exit 1
         }' "$1" "$2"
}
