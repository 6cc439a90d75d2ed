#!/usr/bin/env bash
# Checks an installed copy as a user meets it: ROOT is the root it was installed or a .deb was
# extracted into (ROOT/usr/bin/tavelin-cli). The desktop files pass their validators, both programs
# answer --version, the CLI from bin/ sets up a fresh user's folder and renders a sample map, the
# man page and the bash completion know the commands, and the maker's notice comes along.
#     checkinstall.sh ROOT
set -euo pipefail
usr="$1/usr"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

desktop-file-validate "$usr/share/applications/korvane-map.desktop"
grep -qx 'Exec=tavelin %f' "$usr/share/applications/korvane-map.desktop"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >/dev/null
test -f "$usr/share/mime/packages/korvane-map.xml"
test -f "$usr/share/icons/hicolor/48x48/apps/korvane-map.png"
"$usr/bin/tavelin" --version | grep -q '^tavelin (Korvane Map) Version'
"$usr/bin/tavelin-cli" --version | grep -q '^tavelin-cli (Korvane Map) Version'
grep -q 'made by Korvane Software' "$usr/share/doc/korvane-map/copyright"

user="$home/.local/share/korvane-map"
env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u TAVELIN_HOME HOME="$home" \
    "$usr/bin/tavelin-cli" render "$user/Maps/River Valley.vrx" -o "$home/map.png"
test -s "$home/map.png"
test -d "$user/Palettes/Intermediate"

MANWIDTH=120 man -l "$usr/share/man/man1/tavelin-cli.1" 2>/dev/null | grep -q 'palette dump NAME'
MANWIDTH=120 man -l "$usr/share/man/man1/tavelin.1" 2>/dev/null | grep -q 'TAVELIN_HOME'
completions="$(bash -c 'source "$1"; COMP_WORDS=("$2" r); COMP_CWORD=1; _tavelin_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    sh "$usr/share/bash-completion/completions/tavelin-cli" "$usr/bin/tavelin-cli")"
grep -qx render <<<"$completions"
grep -qx random <<<"$completions"
echo "installed copy: ok"
