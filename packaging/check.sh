#!/usr/bin/env bash
# Checks what a release of the Debian package needs, on packages built by dpkg-buildpackage from
# copies of the sources (packaging/build-deb.sh):
#   1. the build: source and binary packages, with the unit and widget tests;
#   2. desktop-file-validate, appstreamcli and man's own warnings on the desktop entry, the
#      metainfo and the manual page as the package installs them;
#   3. lintian on the source, the package and the build: no error, no warning, no hardening tag;
#   4. the package holds exactly the expected files;
#   5. a second build, without the tests, from a copy of the sources in another directory,
#      minutes later, under another umask, time zone and locale, gives the same bytes;
#   6. autopkgtest (debian/tests) on the package, on this machine: it installs the package and
#      its test dependencies, runs the end-to-end test against /usr/bin/kelmora, and the package
#      is purged again unless it was installed before. Needs root.
# Usage: packaging/check.sh OUT-DIR   (the packages and the files of their build are put there,
#        the sources they were built from in OUT-DIR/kelmora)
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT-DIR" >&2
    exit 2
fi
out=$(realpath -m "$1") # before the cd: a relative OUT-DIR is the caller's
cd "$(dirname "$0")/.."
id=org.kelmora.Kelmora
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb="kelmora_${version}_$arch.deb"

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
# check WHAT COMMAND…: runs COMMAND, showing its output; WHAT holds when it succeeds and prints
# nothing (a warning or a hint counts as a failure).
check() {
    local what=$1 status=0 output
    shift
    output=$("$@" 2>&1) || status=$?
    [ -z "$output" ] || echo "$output"
    if [ "$status" -eq 0 ] && [ -z "$output" ]; then
        pass "$what"
    else
        fail "$what"
    fi
}

work=$(mktemp -d)
installed_before=$(dpkg-query -W -f='${Status}' kelmora 2>/dev/null | grep -c 'install ok installed' || true)
cleanup() {
    rm -rf "$work"
    if [ "$installed_before" -eq 0 ] && dpkg-query -W kelmora >/dev/null 2>&1; then
        dpkg --purge kelmora >/dev/null
    fi
}
trap cleanup EXIT

# --- 1. The build -----------------------------------------------------------------------------
echo "== packaging/build-deb.sh $out -us -uc"
packaging/build-deb.sh "$out" -us -uc -j"$(nproc)"
pass "dpkg-buildpackage: $(cd "$out" && echo ./*.deb)"

# --- 2. Validators ----------------------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$out/$deb" "$root"
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$id.desktop"

metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
status=0
output=$(appstreamcli validate --no-net "$metainfo" 2>&1) || status=$?
echo "$output"
if [ "$status" -eq 0 ] && ! grep -qE '^[EW]: ' <<<"$output"; then
    pass "appstreamcli validate"
else
    fail "appstreamcli validate"
fi

manual="$root/usr/share/man/man1/kelmora.1.gz"
# man's and groff's warnings alone, without the formatted page.
man_warnings() {
    { LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null; } 2>&1
}
check "man finds nothing to warn of in the manual page" man_warnings "$manual"
if lexgrog "$manual" | grep -q '"kelmora - '; then
    pass "lexgrog finds the manual page's NAME line"
else
    fail "lexgrog finds no NAME line for kelmora in the manual page"
fi

# --- 3. lintian -------------------------------------------------------------------------------
changes="$out/kelmora_${version}_$arch.changes"
echo "== packaging/lintian.sh $changes"
if packaging/lintian.sh "$changes"; then
    pass "lintian: no error, warning or hardening tag"
else
    fail "lintian"
fi

# --- 4. Contents ------------------------------------------------------------------------------
expected=(
    usr/bin/kelmora
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/kelmora.1.gz
    usr/share/doc/kelmora/copyright
    usr/share/doc/kelmora/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" = "$wanted" ]; then
    pass "the package holds exactly the ${#expected[@]} expected files"
else
    fail "the package's files differ from the expected ones (< missing, > unexpected):"
    diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' >&2 || true
fi

# --- 5. Reproducibility -----------------------------------------------------------------------
# The tests do not touch what is packaged: this build leaves them out.
second="$work/another/place"
echo "== packaging/build-deb.sh $second -us -uc -b, nocheck"
(
    umask 0002
    TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck \
        packaging/build-deb.sh "$second" -us -uc -b -j"$(nproc)"
)
for package in "$out"/*.deb; do
    name=${package##*/}
    if cmp -s "$package" "$second/$name"; then
        pass "$name: two builds in different directories at different times are the same bytes"
    else
        fail "$name: two builds of the same sources differ"
        diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$second/$name") >&2 || true
    fi
done

# --- 6. autopkgtest ---------------------------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
    fail "autopkgtest needs root: it installs the package"
else
    echo "== autopkgtest $deb kelmora_$version.dsc -- null"
    status=0
    autopkgtest "$out/$deb" "$out/kelmora_$version.dsc" -- null || status=$?
    if [ "$status" -eq 0 ]; then
        pass "autopkgtest"
    else
        fail "autopkgtest ended with status $status"
    fi
fi

echo "packages: $out"
# The closing line in the plain form test runners use.
echo "packaging: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
