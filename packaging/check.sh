#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of a configured build directory:
#   1. desktop-file-validate, appstreamcli and man's own warnings on the entry, the metainfo and
#      the manual page; any error or warning fails (and any hint on the desktop entry);
#   2. builds the package twice with packaging/build-deb.sh, the second time from a fresh copy of
#      the sources in another directory, some minutes later: the two .deb files must be the same
#      bytes;
#   3. lintian on the package: errors fail, and so do the tags of a build without Debian's
#      hardening flags or stripping; everything else is printed;
#   4. unpacks the package and checks its files, permissions, dates, control fields and versions,
#      then runs the end-to-end test on the unpacked program.
# Usage: packaging/check.sh BUILD-DIR   (configured with CMake, e.g. by scripts/test; the package
#        builds go to BUILD-DIR/package and a temporary directory)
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

# --- 2. The package, built twice ------------------------------------------------------------
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$config")
deb_name="kelmora_${version}_$(dpkg --print-architecture).deb"
deb="$build/package/$deb_name"
# Both builds are dated by the last commit (as the README's command is), taken once here.
commit_date=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
echo "== packaging/build-deb.sh $build/package"
SOURCE_DATE_EPOCH=$commit_date packaging/build-deb.sh "$build/package"
[ -f "$deb" ] || {
    echo "FAIL: packaging/build-deb.sh did not write $deb" >&2
    exit 1
}

# The second: the same sources (with what is not committed yet) copied elsewhere, every file
# dated now, built in a directory of another name and depth.
copy=$(mktemp -d)
unpacked=$(mktemp -d)
trap 'rm -rf "$copy" "$unpacked"' EXIT
mkdir "$copy/sources"
git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null |
    tar -xf - --touch -C "$copy/sources"
echo "== packaging/build-deb.sh again, in $copy"
(cd "$copy/sources" && SOURCE_DATE_EPOCH=$commit_date packaging/build-deb.sh "$copy/b")
if cmp -s "$deb" "$copy/b/$deb_name"; then
    pass "two builds in different directories at different times give the same bytes"
else
    fail "two builds of the same sources differ; the members that differ:"
    for member in debian-binary control.tar.gz data.tar.gz; do
        cmp -s <(ar p "$deb" "$member") <(ar p "$copy/b/$deb_name" "$member") ||
            echo "  $member" >&2
    done
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$copy/b/$deb_name") >&2 || true
fi

# --- 3. lintian -----------------------------------------------------------------------------
echo "== lintian $deb"
status=0
lintian_output=$(lintian --display-info --fail-on error "$deb" 2>&1) || status=$?
[ -z "$lintian_output" ] || echo "$lintian_output"
if [ "$status" -ne 0 ]; then
    fail "lintian reports errors"
else
    pass "lintian: no errors"
fi
for tag in hardening-no-fortify-functions hardening-no-bindnow binary-has-unneeded-section; do
    if grep -q ": $tag" <<<"$lintian_output"; then
        fail "lintian: $tag"
    else
        pass "lintian: no $tag"
    fi
done

# --- 4. Contents ----------------------------------------------------------------------------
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

# Every file and directory dated SOURCE_DATE_EPOCH, the last commit's time.
package_date=$(date -u -d "@$commit_date" '+%Y-%m-%d %H:%M')
other_dates=$(dpkg-deb -c "$deb" | awk -v date="$package_date" '$4 " " $5 != date')
if [ -z "$other_dates" ]; then
    pass "every file of the package dated $package_date"
else
    fail "files not dated $package_date:"
    echo "$other_dates" >&2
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
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-wayland qt6-translations-l10n; do
    expect "Recommends names $wanted ($recommends)" grep -qE "(^|, )$wanted( |,|$)" <<<"$recommends"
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
