# SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: installs what is missing, builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages needed to build and run the lesson (libxcb1-dev: the
# toolkit asks the X window manager about frames over Qt's connection;
# libdbus-1-dev: the accessibility bus is asked before Qt starts; python3:
# the build draws the windows' pictures).
# Liberation 2, the design fonts, is fonts-liberation from Debian 13 on (where
# fonts-liberation2 is a transitional package) and fonts-liberation2 on Debian
# 12 (whose fonts-liberation is 1.07).
if grep -qs '^VERSION_ID="12"' /etc/os-release; then DESIGN_FONTS=fonts-liberation2; else DESIGN_FONTS=fonts-liberation; fi
BUILD_PACKAGES=(cmake g++ make pkgconf python3 qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libxcb1-dev libfontconfig-dev libdbus-1-dev "$DESIGN_FONTS")
# Debian packages that only the test suite needs: the validators of the
# desktop entry and the metainfo; an X server, D-Bus and AT-SPI for the
# screen-reader tests, and the Orca screen reader (it starts without a
# voice: what it would say goes to its debug file all the same); the window
# managers of the real-window test, its close command and the X property
# reader; reuse; dpkg-dev, debhelper and build-essential (which
# dpkg-buildpackage checks for) that build the package, lintian and
# devscripts' hardening-check that check it, and autopkgtest that runs its
# tests installed (their Depends are all in this list, since CI runs them
# without a network);
# weston with XWayland and Qt's Wayland platform for the Wayland test;
# croscore's fonts, the families of the design metrics that stand in for
# Liberation, and DejaVu, what fontconfig falls back to without either, for
# the tests of the lesson without Liberation; the sources of the Russian
# locales, from which the command line's test makes KOI8-R and CP1251 ones.
TEST_PACKAGES=(
    desktop-file-utils appstream reuse
    dpkg-dev debhelper build-essential lintian devscripts autopkgtest
    xvfb xauth dbus at-spi2-core python3-pyatspi xdotool orca
    weston xwayland qt6-wayland
    openbox xfwm4 mutter wmctrl x11-utils x11-xserver-utils
    fonts-croscore fonts-dejavu-core
    locales
)

missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            echo "$pkg"
        fi
    done
}

ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: $missing; install them as root (sudo is not available)." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: $missing"
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    # shellcheck disable=SC2086
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing
}

# Configures and builds one preset of CMakePresets.json, in build/PRESET;
# further arguments go to the configure step.
build() {
    local preset="$1"; shift
    (cd "$ROOT" && cmake --preset "$preset" "$@" >/dev/null)
    cmake --build "$ROOT/build/$preset" --parallel "$(nproc)"
}
