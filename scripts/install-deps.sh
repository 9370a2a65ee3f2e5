#!/usr/bin/env bash
# Installs the Debian packages the project needs to build and test, and only those
# not installed yet. Without root it prints the command to run instead.
set -euo pipefail

packages=(
    build-essential
    cmake
    nlohmann-json3-dev # brannoch's JSON report: headers only, nothing at run time
    git
    libgtest-dev
    googletest
    libsodium-dev # the keys, sealing and hashes of a network duel
    pkgconf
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
packages+=(
    dpkg-dev
    lintian
    desktop-file-utils
    appstream
    man-db
    groff-base
    x11-utils
)

# libFuzzer and its sanitizers come with clang (make fuzz).
packages+=(
    clang
    libclang-rt-14-dev
)

# make bench: the window probe watches the roller's first drawing through the X
# DAMAGE extension, found with pkg-config.
packages+=(libxcb-damage0-dev)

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
