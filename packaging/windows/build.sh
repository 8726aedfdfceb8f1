#!/usr/bin/env bash
# Packs a built kelmora.exe for Windows users, into OUT-DIR:
#   kelmora-VERSION-windows-x86_64.zip        kelmora.exe, LICENSE.txt and README.txt, to unpack
#                                             and run anywhere
#   kelmora-VERSION-windows-x86_64-setup.exe  the installer (kelmora.nsi)
# and a copy of the exe. VERSION and the one date every packed file carries come from the newest
# entry of debian/changelog, as for the Debian package, so that building twice from one tree
# gives the same bytes: the files are staged with that date and fixed permissions, zipped in a
# fixed order without the extra fields that hold owners and times, with the zip's local times in
# UTC. makensis writes no time of its own (its stubs carry the one of Debian's NSIS build); the
# exe's PE header has none either (the Windows link flags say --no-insert-timestamp).
#
# Usage: packaging/windows/build.sh KELMORA.EXE KELMORA.ICO OUT-DIR [VERSION]
#        KELMORA.ICO the program's icon file, as the build makes it for its resources (app/).
#        VERSION (default: the changelog's) only for the check that installs over an older one.
set -euo pipefail
if [ $# -lt 3 ] || [ $# -gt 4 ] || [ ! -f "$1" ] || [ ! -f "$2" ]; then
    echo "usage: $0 KELMORA.EXE KELMORA.ICO OUT-DIR [VERSION]" >&2
    exit 2
fi
exe=$(realpath "$1")
icon=$(realpath "$2")
out=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
changelog=$checkout/debian/changelog
# shellcheck source=scripts/packages.sh
source "$checkout/scripts/packages.sh"
ensure_packages "${KELMORA_WINDOWS_PACKAGING_PACKAGES[@]}"

# The upstream part of the version: no epoch, no Debian revision.
version=${4:-$(dpkg-parsechangelog -l "$changelog" -SVersion | sed 's/^[0-9]*://; s/-[^-]*$//')}
date=$(dpkg-parsechangelog -l "$changelog" -STimestamp)
base=kelmora-$version-windows-x86_64

stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage"
# Windows' own editors want CR LF; the read-me starts with a byte-order mark so that Notepad
# reads it as UTF-8 on every version of Windows 10.
crlf() { sed 's/$/\r/' "$@"; }
cp "$exe" "$stage/kelmora.exe"
crlf "$checkout/LICENSE" >"$stage/LICENSE.txt"
{
    printf '\xef\xbb\xbf'
    crlf "$here/README.txt" | sed "s/@VERSION@/$version/"
} >"$stage/README.txt"
# The installer's icon: the program's own.
cp "$icon" "$stage/kelmora.ico"
chmod 0644 "$stage"/*
touch -d "@$date" "$stage"/*

zip_file=$out/$base.zip
rm -f "$zip_file"
(cd "$stage" && printf '%s\n' kelmora.exe LICENSE.txt README.txt | LC_ALL=C sort |
    TZ=UTC0 zip -X -D -q -9 "$zip_file" -@)

setup=$out/$base-setup.exe
rm -f "$setup"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE="$stage" -DOUTFILE="$setup" \
    -DPUBLISHER="$(cmake -P "$checkout/cmake/publisher.cmake")" "$here/kelmora.nsi"

cp -p "$stage/kelmora.exe" "$out/kelmora.exe"
touch -d "@$date" "$zip_file" "$setup"
rm -r "$stage"
echo "Built in $out:"
(cd "$out" && ls -l kelmora.exe "$base.zip" "$base-setup.exe")
