#!/bin/sh
# Saves under faults: the real program plays a bout with two character files in the
# folder and is told to save both, while one fault stands in the way. Each save that
# cannot be made must print its failure line and say on standard error why (and nothing
# else goes there), the program must still end with status 0, the old file must be left
# byte for byte, and no temporary file may be left behind.
#
#   save_faults.sh PROGRAM FAULT
#
# FAULT is one of: none (the control: both saves succeed), full (a full file system),
# readonly (a read-only file system), unwritable (a folder the user may not write),
# directory (a folder where the first file should be), sizelimit (ulimit -f 0), and
# sizelimit-ignored (the same with SIGXFSZ ignored by the caller). A fault that cannot
# be set up here is skipped with exit status 77 and a message saying why.
set -u
program=$1
fault=$2
. "$(dirname "$0")/../bounded_run.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}

# A small file system needs a mount namespace of its own, so that nothing stays
# mounted if the test dies: as root, or else as root of a new user namespace.
case $fault in
full | readonly)
    if [ -z "${BRANNOCH_FAULT_NAMESPACE:-}" ]; then
        export BRANNOCH_FAULT_NAMESPACE=1
        if unshare --mount --propagation private true 2>/dev/null; then
            exec unshare --mount --propagation private sh "$0" "$@"
        elif unshare --user --map-root-user --mount true 2>/dev/null; then
            exec unshare --user --map-root-user --mount sh "$0" "$@"
        fi
        skip "no mount namespace can be made here, so no small file system can be mounted"
    fi
    ;;
esac

top=$(mktemp -d)
cleanup() {
    # The read-only case may have two mounts stacked on the folder.
    while [ -n "${mounted:-}" ] && umount "$top/fs" 2>/dev/null; do :; done
    chmod -R u+w "$top" 2>/dev/null
    rm -rf "$top"
}
trap cleanup EXIT
# Another user must be able to reach the program and the folder.
chmod 755 "$top"
cp "$program" "$top/brannoch"
chmod 755 "$top/brannoch"

# What follows the ninth number is ignored by a load and dropped by a save, so a
# save that went through always changes the file.
old_ann='12 5 4 6 5 4 5 3 1 written long ago'
old_bob='9 4 4 4 4 4 4 0 2 written long ago'
# Both files load; the numbers that follow answer every prompt of a bout sooner or
# later and end it, the rematch is declined and the save accepted.
{
    printf 'Ann Bob\ny\n'
    i=0
    while [ $i -lt 400 ]; do
        printf '0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n'
        i=$((i + 1))
    done
    printf 'n\ny\n'
} >"$top/answers"

folder=$top/fs/game
mkdir "$top/fs"
lay_out() {
    mkdir -p "$folder"
    chmod 755 "$folder"
    printf '%s' "$old_ann" >"$folder/Ann.brn"
    printf '%s' "$old_bob" >"$folder/Bob.brn"
    chmod 644 "$folder/Ann.brn" "$folder/Bob.brn"
}

mount_small() {
    mount -t tmpfs -o size=64k,mode=0755 tmpfs "$top/fs" || skip "tmpfs cannot be mounted here"
    mounted=1
}

run_as=
size_limit=
case $fault in
none) lay_out ;;
full)
    mount_small
    lay_out
    # Fill every block that is left, so the first byte of a new file cannot be written.
    dd if=/dev/zero of="$top/fs/filler" bs=4096 2>/dev/null
    (printf 'x' >"$top/fs/probe") 2>/dev/null && skip "the small file system does not fill up"
    rm -f "$top/fs/probe"
    ;;
readonly)
    mount_small
    lay_out
    # A user namespace may not remount the file system itself read-only, but it
    # may a bind mount of it.
    mount -o remount,ro "$top/fs" 2>/dev/null ||
        { mount --bind "$top/fs" "$top/fs" && mount -o remount,bind,ro "$top/fs"; } ||
        skip "the small file system cannot be made read-only"
    (printf 'x' >"$folder/probe") 2>/dev/null && skip "the file system is still writable"
    ;;
unwritable)
    lay_out
    chmod 555 "$folder"
    if [ "$(id -u)" -eq 0 ]; then
        # Root may write anywhere: run the program as nobody.
        command -v setpriv >/dev/null || skip "setpriv is missing, so root cannot become another user"
        run_as="setpriv --reuid=65534 --regid=65534 --clear-groups"
        $run_as test -x "$top/brannoch" 2>/dev/null ||
            skip "user 65534 cannot be switched to or cannot run the program here"
    fi
    ($run_as sh -c "printf x > '$folder/probe'") 2>/dev/null &&
        skip "the folder is still writable for the user who runs the program"
    ;;
directory)
    lay_out
    rm "$folder/Ann.brn"
    mkdir "$folder/Ann.brn"
    printf 'keep' >"$folder/Ann.brn/inside"
    ;;
sizelimit | sizelimit-ignored)
    lay_out
    size_limit=0
    ;;
*)
    echo "unknown fault: $fault"
    exit 2
    ;;
esac

# Standard output and standard error go through pipes, which no file size limit
# touches; the limit and the ignored signal hold for the program alone. Each pipe is
# read up to the bound on what a test's run may print, and the program's time is bounded.
(
    cd "$folder" || exit 1
    {
        (
            [ -n "$size_limit" ] && ulimit -f "$size_limit"
            [ "$fault" = sizelimit-ignored ] && trap '' XFSZ
            exec timeout -k 5 "$bounded_seconds" $run_as "$top/brannoch" --seed 1 <"$top/answers"
        ) 2>&1 >&3 3>&-
        echo $? >"$top/status"
    } | head -c "$bounded_bytes" >"$top/err"
) 3>&1 | head -c "$bounded_bytes" >"$top/out"

failures=0
fail() {
    echo "FAIL ($fault): $*"
    failures=$((failures + 1))
}
expect_line() {
    grep -q -F -x -e "$1" "$top/out" || fail "no line '$1'"
}
status=$(cat "$top/status")
check_bounds "$status" "$top/out" "$top/err"
[ "$status" = 0 ] || fail "the program ended with status $status"

# Standard error: one line for each save that failed, with the system's reason.
case $fault in
none) reason= ;;
full) reason="No space left on device" ;;
readonly) reason="Read-only file system" ;;
unwritable) reason="Permission denied" ;;
directory) reason="Is a directory" ;;
sizelimit | sizelimit-ignored) reason="File too large" ;;
esac
: >"$top/expected-err"
if [ -n "$reason" ]; then
    printf 'brannoch: cannot save Ann.brn: %s\n' "$reason" >>"$top/expected-err"
    [ "$fault" = directory ] || printf 'brannoch: cannot save Bob.brn: %s\n' "$reason" >>"$top/expected-err"
fi
cmp -s "$top/expected-err" "$top/err" ||
    fail "standard error holds '$(head -c 300 "$top/err")', not '$(cat "$top/expected-err")'"
grep -q 'face off again' "$top/out" || fail "the answers did not finish a bout"

case $fault in
none)
    expect_line "successfully saved Ann.brn"
    expect_line "successfully saved Bob.brn"
    for name in Ann Bob; do
        grep -q -x -E '(-?[0-9]+ ){9}' "$folder/$name.brn" || fail "$name.brn holds: $(cat "$folder/$name.brn")"
    done
    ;;
directory)
    expect_line "could not save Ann.brn"
    expect_line "successfully saved Bob.brn"
    grep -q -x -E '(-?[0-9]+ ){9}' "$folder/Bob.brn" || fail "Bob.brn holds: $(cat "$folder/Bob.brn")"
    [ -d "$folder/Ann.brn" ] && [ "$(cat "$folder/Ann.brn/inside")" = keep ] ||
        fail "the folder Ann.brn was not left as it was"
    ;;
*)
    expect_line "could not save Ann.brn"
    expect_line "could not save Bob.brn"
    [ "$(cat "$folder/Ann.brn")" = "$old_ann" ] || fail "Ann.brn changed: $(cat "$folder/Ann.brn")"
    [ "$(cat "$folder/Bob.brn")" = "$old_bob" ] || fail "Bob.brn changed: $(cat "$folder/Bob.brn")"
    ;;
esac
left=$(ls -A "$folder" | tr '\n' ' ')
[ "$left" = "Ann.brn Bob.brn " ] || fail "the folder holds: $left"

if [ $failures -ne 0 ]; then
    echo "--- last lines printed:"
    tail -c 400 "$top/out"
    exit 1
fi
echo "save with fault '$fault': the failure lines and their reasons, status 0, the old files kept, no temporary file"
