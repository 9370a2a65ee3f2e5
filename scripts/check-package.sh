#!/usr/bin/env bash
# Checks the Debian package that `make package` built, the way a distribution would:
# lintian with no error, the roller's desktop entry and AppStream metainfo valid, the manual
# pages free of warnings, the menu entry's command and icon in the package, and the
# run-time libraries worked out from the binaries.
# Usage: scripts/check-package.sh build-package/brannoch_VERSION_ARCH.deb
set -euo pipefail

if [[ $# -ne 1 || ! -f "$1" ]]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
package=$(realpath "$1")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$package" "$tree"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== lintian $(basename "$package")"
status=0
tags=$(lintian --fail-on error --display-info --pedantic "$package" 2>&1) || status=$?
# Root is what CI runs as; lintian only advises against it.
grep -v '^running with root privileges is not recommended!$' <<< "$tags" || echo "(no tags)"
[[ $status -eq 0 ]] || fail "lintian reports errors (status $status)"

echo "== Depends: $(dpkg-deb -f "$package" Depends)"
dpkg-deb -f "$package" Depends | grep -q 'libc6' ||
    fail "no libraries in Depends: dpkg-shlibdeps did not run"

for entry in "$tree"/usr/share/applications/*.desktop; do
    [[ -e "$entry" ]] || { fail "no desktop entry"; break; }
    name=$(basename "$entry" .desktop)
    echo "== desktop-file-validate $name.desktop"
    desktop-file-validate "$entry" || fail "$name.desktop does not validate"
    command=$(sed -n 's/^Exec=//p' "$entry")
    program=${command%% *}
    [[ "$program" == /* && -x "$tree$program" ]] ||
        fail "$name.desktop starts '$command', which the package does not install"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for size in 16 22 24 32 48 64 128 256; do
        [[ -f "$tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ]] ||
            fail "no ${size}x${size} icon named $icon"
    done
done

for metainfo in "$tree"/usr/share/metainfo/*.xml; do
    [[ -e "$metainfo" ]] || { fail "no metainfo"; break; }
    echo "== appstreamcli validate --no-net $(basename "$metainfo")"
    appstreamcli validate --no-net "$metainfo" || fail "$(basename "$metainfo") does not validate"
done

for page in "$tree"/usr/share/man/man6/*.6.gz; do
    [[ -e "$page" ]] || { fail "no manual page"; break; }
    echo "== man -l $(basename "$page")"
    MANWIDTH=80 man --warnings -l "$page" > /dev/null 2> "$tree/warnings" ||
        fail "man cannot show $(basename "$page")"
    zcat "$page" | groff -man -ww -z >> "$tree/warnings" 2>&1
    if [[ -s "$tree/warnings" ]]; then
        cat "$tree/warnings"
        fail "$(basename "$page") has warnings"
    else
        echo "no warnings"
    fi
done

if [[ $failures -ne 0 ]]; then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "The package passes lintian, desktop-file-validate, appstreamcli and man."
