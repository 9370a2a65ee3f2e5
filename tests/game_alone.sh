#!/bin/sh
# `make run` on a machine that holds only what it installs: the build folder it configures
# must need no package of the roller, the tests or the benchmarks, and hold the game
# alone. Those packages are installed here, so CMake is told to act as if they were not.
#
#   game_alone.sh SOURCE
set -u
source=$1
. "$(dirname "$0")/bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

missing=""
for package in GTest Qt6 JPEG benchmark PkgConfig; do
    missing="$missing -DCMAKE_DISABLE_FIND_PACKAGE_$package=ON"
done
# A make of its own, not a sub-make of whatever runs the tests.
bounded_seconds=120 bounded "$folder/log" "$folder/errors" \
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
    make -s -C "$source" configure-game BUILD="$folder/build" CMAKE_FLAGS="$missing"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: make run's configuration exits $status with only the game's packages:"
    head -c 3000 "$folder/errors"
    exit 1
fi

cmake --build "$folder/build" --target help > "$folder/targets" ||
    { echo "FAIL: the configured folder lists no targets"; exit 1; }
grep -qx '\.\.\. brannoch' "$folder/targets" || fail "the game is not a target"
# One target of each part that make run does not need.
for target in BrannochRoller core_tests simulate_program_test garbage_soak \
    console_number_replay policy_match; do
    grep -qx "\.\.\. $target" "$folder/targets" && fail "make run's folder builds $target"
done
[ $failures -eq 0 ]
