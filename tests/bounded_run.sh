# Bounds for the shell tests that run the real programs, sourced by them. A program that
# prints for ever or never ends must fail its test within seconds, with a line that says
# so, instead of filling the disk or hanging the test run.
#
#   bounded OUT ERR COMMAND [ARGUMENT...]
#
# runs COMMAND with standard output into the file OUT and standard error into the file ERR
# (standard input is the caller's) and returns its exit status. Each file it writes may grow
# to bounded_bytes and it may run for bounded_seconds; past either bound it is stopped and
# the test ends at once with status 1 and a line naming the bound.
#
#   check_bounds STATUS FILE...
#
# does the same checks for a program run some other way: STATUS is what `timeout
# $bounded_seconds` gave, and no FILE may have reached bounded_bytes.

# Far above what any test's run prints (the longest, a few bouts, prints about 110 KB);
# a run that prints for ever reaches it within milliseconds.
bounded_bytes=${bounded_bytes:-4194304}
# Far above what any run takes, even with the sanitizers on a busy machine.
bounded_seconds=${bounded_seconds:-30}

check_bounds() {
    _status=$1
    shift
    # timeout says 124 when it stopped the program, 137 when it had to kill it.
    if [ "$_status" -eq 124 ] || [ "$_status" -eq 137 ]; then
        echo "FAIL: the program did not end within $bounded_seconds s and was stopped"
        exit 1
    fi
    for _file in "$@"; do
        if [ -f "$_file" ] && [ "$(wc -c <"$_file")" -ge "$bounded_bytes" ]; then
            echo "FAIL: the program wrote $bounded_bytes bytes or more into $(basename "$_file")" \
                "and was stopped; it ended with status $_status and began with:"
            head -c 300 "$_file"
            echo
            exit 1
        fi
    done
}

bounded() {
    _out=$1
    _err=$2
    shift 2
    # The file size limit (in blocks of 512 bytes) holds for the program alone: a write
    # past it ends the program with SIGXFSZ, or fails if the program ignores that signal.
    (
        ulimit -f $(((bounded_bytes + 511) / 512))
        exec timeout -k 5 "$bounded_seconds" "$@"
    ) >"$_out" 2>"$_err"
    _ran=$?
    check_bounds $_ran "$_out" "$_err"
    return $_ran
}
