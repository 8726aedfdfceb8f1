#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of a configured build directory:
#   1. desktop-file-validate, appstreamcli and man's own warnings on the entry, the metainfo and
#      the manual page; any error or warning fails (and any hint on the desktop entry);
#   2. builds the package with `cpack -G DEB`;
#   3. lintian on the package: errors fail, everything else is printed;
#   4. unpacks the package and checks its files, permissions, control fields and versions, then
#      runs the end-to-end test on the unpacked program.
# Usage: packaging/check.sh BUILD-DIR   (configured with CMake, e.g. by scripts/test)
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD-DIR" >&2
    exit 2
fi
build=$(realpath "$1") # before the cd: a relative BUILD-DIR is the caller's
cd "$(dirname "$0")/.."
id=org.kelmora.Kelmora
config="$build/CPackConfig.cmake"
[ -f "$config" ] || {
    echo "$build is not a configured Kelmora build directory (no CPackConfig.cmake)" >&2
    exit 2
}

passes=0
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
    passes=$((passes + 1))
}
# expect WHAT COMMAND…: WHAT holds when COMMAND succeeds.
expect() {
    local what=$1
    shift
    if "$@"; then
        pass "$what"
    else
        fail "$what"
    fi
}

# --- 1. Validators --------------------------------------------------------------------------
echo "== desktop-file-validate packaging/$id.desktop"
status=0
output=$(desktop-file-validate "packaging/$id.desktop" 2>&1) || status=$?
[ -z "$output" ] || echo "$output"
# Hints count too: the entry is clean, and a hint (such as a missing main category) means the
# program lands in the wrong menu.
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    fail "desktop-file-validate"
else
    pass "desktop-file-validate"
fi

metainfo="$build/packaging/$id.metainfo.xml"
echo "== appstreamcli validate --no-net $metainfo"
status=0
output=$(appstreamcli validate --no-net "$metainfo" 2>&1) || status=$?
echo "$output"
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' <<<"$output"; then
    fail "appstreamcli validate"
else
    pass "appstreamcli validate"
fi

echo "== manual page"
output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z packaging/kelmora.1 2>&1 >/dev/null) || true
if [ -n "$output" ]; then
    echo "$output"
    fail "man reports problems in packaging/kelmora.1"
elif ! lexgrog packaging/kelmora.1 | grep -q '"kelmora - '; then
    fail "lexgrog finds no NAME line for kelmora in packaging/kelmora.1"
else
    pass "manual page"
fi

# --- 2. The package -------------------------------------------------------------------------
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$config")
deb="$build/kelmora_${version}_$(dpkg --print-architecture).deb"
echo "== cpack -G DEB (version $version)"
rm -f "$build"/kelmora_*.deb
(cd "$build" && cpack -G DEB)
[ -f "$deb" ] || {
    echo "FAIL: cpack did not write $deb" >&2
    exit 1
}

# --- 3. lintian -----------------------------------------------------------------------------
echo "== lintian $deb"
status=0
lintian --display-info --fail-on error "$deb" || status=$?
if [ "$status" -ne 0 ]; then
    fail "lintian reports errors"
else
    pass "lintian: no errors"
fi

# --- 4. Contents ----------------------------------------------------------------------------
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

echo "== contents"
expected=(
    usr/bin/kelmora
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/kelmora.1.gz
    usr/share/doc/kelmora/copyright
    usr/share/doc/kelmora/changelog.gz
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
actual=$(cd "$unpacked" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" = "$wanted" ]; then
    pass "the package holds exactly the ${#expected[@]} expected files"
else
    fail "the package's files differ from the expected ones (< missing, > unexpected):"
    diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' >&2 || true
fi

# Owners root, directories and the program 0755, every other file 0644.
bad_modes=$(dpkg-deb -c "$deb" | awk '
    $2 != "root/root" { print; next }
    $1 ~ /^d/ && $1 != "drwxr-xr-x" { print; next }
    $1 ~ /^-/ && $6 == "./usr/bin/kelmora" { if ($1 != "-rwxr-xr-x") print; next }
    $1 ~ /^-/ && $1 != "-rw-r--r--" { print }')
if [ -z "$bad_modes" ]; then
    pass "owners and permissions"
else
    fail "wrong owner or permissions:"
    echo "$bad_modes" >&2
fi

binary="$unpacked/usr/bin/kelmora"
description=$(file -b "$binary")
if [[ "$description" == ELF*", stripped" ]]; then
    pass "the program is a stripped ELF binary"
else
    fail "the program is not a stripped ELF binary: $description"
fi
missing_libraries=$(ldd "$binary" | grep 'not found' || true)
expect "every library the program needs is found${missing_libraries:+ (not: $missing_libraries)}" \
    test -z "$missing_libraries"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-arphic-uming libqt6gui6 libqt6widgets6 libc6; do
    if grep -qE "(^|, )$needed( |,|$)" <<<"$depends"; then
        pass "Depends names $needed"
    else
        fail "Depends lacks $needed: $depends"
    fi
done
for field in Section:math Priority:optional Package:kelmora Version:"$version"; do
    value=$(dpkg-deb -f "$deb" "${field%%:*}")
    expect "${field%%:*} is '${field#*:}' (found '$value')" test "$value" = "${field#*:}"
done

# The icons: the scalable one is the project's artwork itself, each PNG has its folder's size.
expect "the scalable icon is resources/kelmora.svg" \
    cmp -s resources/kelmora.svg "$unpacked/usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in "${sizes[@]}"; do
    png="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || continue
    if file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
        pass "${size}x${size} icon"
    else
        fail "the ${size}x${size} icon is $(file -b "$png")"
    fi
done

# Installed files are the checked ones.
expect "the installed desktop entry is packaging/$id.desktop" \
    cmp -s "packaging/$id.desktop" "$unpacked/usr/share/applications/$id.desktop"
expect "the installed metainfo is the validated one" \
    cmp -s "$metainfo" "$unpacked/usr/share/metainfo/$id.metainfo.xml"

# Compressed without name or time stamp (gzip -n): flags byte 0, time stamp 0.
for gz in usr/share/man/man1/kelmora.1.gz usr/share/doc/kelmora/changelog.gz; do
    header=$(od -An -tx1 -j3 -N5 "$unpacked/$gz" | tr -d ' \n')
    if gzip -t "$unpacked/$gz" && [ "$header" = "0000000000" ]; then
        pass "$gz is gzip without name or time stamp"
    else
        fail "$gz: not gzip -n (header flags and time stamp: $header)"
    fi
done
expect "the installed manual page is packaging/kelmora.1" \
    cmp -s <(zcat "$unpacked/usr/share/man/man1/kelmora.1.gz") packaging/kelmora.1

# One version everywhere: the package, its changelog and the metainfo's newest release.
changelog_version=$(zcat "$unpacked/usr/share/doc/kelmora/changelog.gz" |
    sed -n '1s/^kelmora (\([^)]*\)).*/\1/p')
expect "changelog version '$changelog_version' is the package's $version" \
    test "$changelog_version" = "$version"
release_version=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
expect "newest metainfo release '$release_version' is the package's $version" \
    test "$release_version" = "$version"

copyright="$unpacked/usr/share/doc/kelmora/copyright"
if head -n 1 "$copyright" | grep -q '^Format: .*copyright-format/1.0/' &&
    grep -q '^ Permission is hereby granted' "$copyright"; then
    pass "machine-readable copyright file with the licence text"
else
    fail "the copyright file is not machine-readable or lacks the licence text"
fi

# --- The unpacked program, end to end -------------------------------------------------------
# The end-to-end test drives the unpacked binary under its own Xvfb: it starts with the package's
# libraries and no build tree, and computes as it should.
e2e=tests/e2e/calculate.sh
echo "== bash $e2e $binary"
expect "end-to-end test of the unpacked program" bash "$e2e" "$binary"

echo "package: $deb"
# The closing line in the plain form test runners use.
echo "packaging: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
