#!/usr/bin/env bash
# Installs the Debian package with apt-get as a player would, starts both programs from
# their installed paths (the roller with its menu entry's command, under Xvfb) and reads both
# manual pages; then removes it and checks that nothing of it is left in /usr, and does the
# same once more with a purge. Needs root; without it the round trip is skipped with a
# message. Usage: scripts/package-round-trip.sh build-package/brannoch_VERSION_ARCH.deb
set -euo pipefail

if [[ $# -ne 1 || ! -f "$1" ]]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIPPED: the install and remove round trip of the package needs root"
    exit 0
fi
name=$(dpkg-deb -f "$1" Package)
installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null)" == installed ]]
}
if installed; then
    echo "FAIL: $name is installed already; this check removes what it installed and nothing else"
    exit 1
fi

folder=$(mktemp -d)
chmod 755 "$folder"
# apt's own sandbox user reads the file, so it goes where every user may read it.
package="$folder/$(basename "$1")"
cp "$1" "$package"
chmod 644 "$package"
export DEBIAN_FRONTEND=noninteractive
# Other work on the machine may hold apt's lock for a while; wait for it instead of failing.
apt_get() {
    apt-get -o DPkg::Lock::Timeout=600 -q -y "$@"
}
cleanup() {
    if installed; then
        apt_get purge "$name" > /dev/null || true
    fi
    rm -rf "$folder"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

snapshot() {
    find /usr -xdev | sort > "$folder/$1.files"
    dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' |
        sed -n 's/^installed //p' | sort > "$folder/$1.packages"
}

install_package() {
    echo "== apt-get install ./$(basename "$package")"
    if ! apt_get install "$package" > "$folder/install.log" 2>&1; then
        cat "$folder/install.log"
        fail "apt-get install failed"
        return 1
    fi
    grep -E '^(The following|  |Setting up|Processing)' "$folder/install.log" || true
}

# Whatever is new in /usr must belong to some package (a dependency apt brought in, or work
# of others on the machine); a path of no package is a leftover. The caches that the desktop
# triggers rebuild are apt's own doing. Nothing that was there before may be gone.
compare_with_before() {
    snapshot after
    comm -13 "$folder/before.files" "$folder/after.files" > "$folder/new"
    local leftovers=() path
    while IFS= read -r path; do
        case "$path" in
        */icon-theme.cache | /usr/share/applications/mimeinfo.cache) continue ;;
        esac
        dpkg-query -S "$path" > /dev/null 2>&1 || leftovers+=("$path")
    done < "$folder/new"
    [[ ${#leftovers[@]} -eq 0 ]] || fail "left behind in /usr: ${leftovers[*]}"
    comm -23 "$folder/before.files" "$folder/after.files" > "$folder/gone"
    [[ ! -s "$folder/gone" ]] || fail "gone from /usr: $(tr '\n' ' ' < "$folder/gone")"
    installed && fail "$name is still installed"
    dpkg-query -W "$name" > /dev/null 2>&1 &&
        fail "dpkg still knows $name: $(dpkg-query -W -f='${db:Status-Abbrev}' "$name")"
    echo "/usr: $(wc -l < "$folder/before.files") paths before, $(wc -l < "$folder/after.files")" \
        "after, $(wc -l < "$folder/new") new, ${#leftovers[@]} of them of no package"
}

snapshot before
install_package || exit 1

# A program that prints for ever or hangs must fail this check, not fill the disk or hang:
# what it prints is read up to a bound, or written under a file size limit (4 MB), and it
# may run for 30 s.
echo "== /usr/games/brannoch --version"
version=$(timeout 30 /usr/games/brannoch --version | head -c 1000) || fail "brannoch --version exits $?"
echo "$version"
expected="$name $(dpkg-deb -f "$package" Version)"
[[ "$version" == "${expected%-*}" ]] || fail "brannoch --version prints '$version'"
echo "== /usr/games/BrannochRoller --version (no display needed)"
roller_version=$(timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY /usr/games/BrannochRoller --version |
    head -c 1000) || fail "BrannochRoller --version exits $?"
echo "$roller_version"
[[ "$roller_version" == "BrannochRoller ${version#brannoch }" ]] ||
    fail "BrannochRoller --version prints '$roller_version'"
printf 'Ann Bob\nn\n12 12\n5 5 5 5 5 5 5 5 5 5 5 5\n2 2\n1 0\n2\n12\n10\n5\n2\nn\nn\n' |
    (cd "$folder" && ulimit -f 4096 && timeout 30 /usr/games/brannoch --seed 42 > duel.txt) ||
    fail "a scripted duel exits $?"
grep -q 'face off again' "$folder/duel.txt" || fail "a scripted duel did not reach its end"

for page in brannoch BrannochRoller; do
    echo "== man $page"
    MANWIDTH=80 man "$page" > "$folder/$page.txt" 2>&1 || fail "man $page exits $?"
    head -n 4 "$folder/$page.txt"
done

# The roller from the menu: the entry's command line, without the field codes a launcher
# would fill in, in a display of its own. The chooser must open and the program stay up.
entry=$(dpkg -L "$name" | grep '^/usr/share/applications/.*\.desktop$' || true)
if [[ -z "$entry" ]]; then
    fail "the package installs no desktop entry"
else
    command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[A-Za-z]//g')
    echo "== $command (the Exec line of $(basename "$entry")) under Xvfb"
    if XDG_RUNTIME_DIR="$folder" xvfb-run -a sh -c '
            ulimit -f 8192
            eval "$1" > "$2/roller.log" 2>&1 &
            roller=$!
            tries=0
            until xwininfo -root -tree | grep -q "\"Brannoch Roller: The Tallowmere Die Roller\""; do
                tries=$((tries + 1))
                if [ $tries -gt 100 ] || ! kill -0 $roller 2> /dev/null; then
                    kill $roller 2> /dev/null
                    exit 1
                fi
                sleep 0.1
            done
            sleep 2
            kill -0 $roller || exit 1
            kill $roller
            wait $roller 2> /dev/null
            exit 0' sh "$command" "$folder"; then
        echo "the chooser opened, and the roller ran until it was stopped"
    else
        fail "the roller did not open its chooser: $(cat "$folder/roller.log")"
    fi
fi

echo "== apt-get remove $name"
apt_get remove "$name" > "$folder/remove.log" 2>&1 || { cat "$folder/remove.log"; fail "apt-get remove failed"; }
grep -E '^(Removing|Processing)' "$folder/remove.log" || true
compare_with_before

install_package || exit 1
echo "== apt-get purge $name"
apt_get purge "$name" > "$folder/purge.log" 2>&1 || { cat "$folder/purge.log"; fail "apt-get purge failed"; }
grep -E '^(Removing|Purging|Processing)' "$folder/purge.log" || true
compare_with_before

brought=$(comm -13 "$folder/before.packages" "$folder/after.packages" | tr '\n' ' ')
if [[ -n "$brought" ]]; then
    echo "Installed as dependencies and kept, as apt does (apt-get autoremove removes them): $brought"
fi
if [[ $failures -ne 0 ]]; then
    echo "$failures round-trip check(s) failed"
    exit 1
fi
echo "The package installs, both programs start from their installed paths, and it removes cleanly."
