#!/usr/bin/env bash
# Checks the Debian package as a user's machine meets it: its control fields, then its files
# extracted (dpkg-deb -x) into a temporary root and run from there (checkinstall.sh).
#     checkpackage.sh PACKAGE.deb
#     checkpackage.sh --build BUILD_FOLDER    makes the package of a built tree first (cpack),
#                                             into a temporary folder
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = --build ]; then
    (cd "$work" && cpack -G DEB --config "$2/CPackConfig.cmake" -B "$work" >/dev/null)
    package="$(ls "$work"/korvane-map_*.deb)"
else
    package="$1"
fi

field() { dpkg-deb -f "$package" "$1"; }
test "$(field Package)" = korvane-map
test "$(field Section)" = graphics
field Maintainer | grep -q '^Korvane Software <'
# The libraries the programs link, found by dpkg-shlibdeps: Qt and the C++ runtime.
field Depends | grep -q 'libqt6widgets6'
field Depends | grep -q 'libstdc++6'
# Only what an installed copy needs: nothing of a build tree's settings or work files.
if dpkg-deb -c "$package" | grep -E 'tavelin\.ini|Tempmap\.vrx|/program/'; then
    echo "checkpackage.sh: build tree files in the package" >&2
    exit 1
fi

dpkg-deb -x "$package" "$work/root"
"$here/checkinstall.sh" "$work/root"
echo "package: ok"
