#!/bin/sh
# Standard input that cannot be read at all (a folder here: every read fails) ends the
# duel as the end of the answers does, with a line break and status 0, instead of
# retrying the read for ever.
set -u
program=$1
. "$(dirname "$0")/../bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
bounded "$folder/output" "$folder/errors" "$program" --seed 1 < /
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: the program ended with status $status"
    exit 1
fi
printf "what is player 1's name?: \n" > "$folder/ending"
if ! tail -c "$(wc -c < "$folder/ending")" "$folder/output" | cmp -s - "$folder/ending"; then
    echo "FAIL: the dialogue ends with: $(tail -c 60 "$folder/output")"
    exit 1
fi
