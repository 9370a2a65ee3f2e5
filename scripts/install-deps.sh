#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those not installed yet.
# Without root it prints the command to run instead.
#
#   install-deps.sh        everything: both programs, the tests, the package, fuzzing and
#                          the benchmarks (make test, make build and the others)
#   install-deps.sh game   only what building the console game needs (make run)
set -euo pipefail

# The console game needs a C++ compiler, CMake, the JSON library of its reports and
# libsodium for the duel on two machines.
game=(
    build-essential
    cmake
    nlohmann-json3-dev # brannoch's JSON report: headers only, nothing at run time
    libsodium-dev      # the keys, sealing and hashes of a network duel
)

# The roller, the tests and the developer's tools.
rest=(
    git
    libgtest-dev
    googletest
    libbenchmark-dev
    qt6-base-dev
    libjpeg-dev # the roller decodes its pictures with libjpeg
    libgl-dev
    fonts-liberation # the roller's plain face, whose widths fit its windows
    xvfb
    xauth
    clang-format
)

# The Debian package (make package) and its checks in CI: dpkg-shlibdeps, lintian,
# desktop-file-validate, appstreamcli, man and groff, and xwininfo to see the installed
# roller's window.
rest+=(
    dpkg-dev
    lintian
    desktop-file-utils
    appstream
    man-db
    groff-base
    x11-utils
)

# libFuzzer and its sanitizers come with clang (make fuzz).
rest+=(
    clang
    libclang-rt-14-dev
)

# make bench: the window probe watches the roller's first drawing through the X
# DAMAGE extension, found with pkg-config.
rest+=(libxcb-damage0-dev pkgconf)

case $# in
0) packages=("${game[@]}" "${rest[@]}") ;;
1) [[ "$1" == game ]] && packages=("${game[@]}") ;;
esac
if [[ -z "${packages+set}" ]]; then
    echo "usage: $0 [game]" >&2
    exit 2
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "These packages are missing; install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
