#!/usr/bin/env bash
# Checks what a release of the Debian package needs:
#   1. the source package (packaging/source-package.sh: the upstream tarball from git, 3.0 (quilt));
#   2. the binary packages built from it in clean roots of Debian 12 and Debian 13 holding
#      build-essential and the Build-Depends alone (packaging/clean-root.sh), with the unit and
#      widget tests and no compiler warning; in each root, lintian --pedantic on the source and
#      binary packages finds nothing, and the autopkgtest (debian/tests) passes;
#   3. desktop-file-validate, appstreamcli and man's own warnings on the desktop entry, the
#      metainfo and the manual page as the package installs them;
#   4. the package holds exactly the expected files;
#   5. in the Debian 12 root, a second build without the tests, in another directory minutes
#      later, under another umask, time zone and locale, gives the same bytes as the first.
# The roots are OUT-DIR/debian12.tar and OUT-DIR/debian13.tar, made when missing (scripts/test
# makes them in the background beforehand); remove them to have them made anew.
# Usage: packaging/check.sh OUT-DIR   (the source package goes to OUT-DIR/source, each root's
#        packages, logs and results to OUT-DIR/debian12 and OUT-DIR/debian13)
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
trap 'rm -rf "$work"' EXIT

# --- 1. The source package --------------------------------------------------------------------
echo "== packaging/source-package.sh $out/source"
if packaging/source-package.sh "$out/source"; then
    pass "the source package: $(cd "$out/source" && echo ./*.dsc)"
else
    fail "the source package"
    exit 1
fi

# --- 2. The builds in clean roots --------------------------------------------------------------
# The two releases build side by side, each with a log of its own, shown when both have ended.
declare -A builds
for release in 12 13; do
    tarball="$out/debian$release.tar"
    reproduce=
    [ "$release" != 12 ] || reproduce=reproduce
    (
        if [ ! -f "$tarball" ]; then
            echo "== packaging/clean-root.sh $release make $tarball"
            packaging/clean-root.sh "$release" make "$tarball"
        fi
        echo "== packaging/clean-root.sh $release build $tarball $out/source $out/debian$release $reproduce"
        packaging/clean-root.sh "$release" build "$tarball" "$out/source" "$out/debian$release" $reproduce
    ) >"$work/debian$release.log" 2>&1 &
    builds[$release]=$!
done
for release in 12 13; do
    status=0
    wait "${builds[$release]}" || status=$?
    cat "$work/debian$release.log"
    [ "$status" -eq 0 ] || fail "Debian $release: the clean root could not be used"
    results="$out/debian$release/results"
    [ -f "$results" ] || continue
    while read -r step status; do
        if [ "$status" -eq 0 ]; then
            pass "Debian $release, clean root: $step"
        else
            fail "Debian $release, clean root: $step (log: $out/debian$release/$step.log)"
        fi
    done <"$results"
    echo "== Debian $release, clean root: the build log's last lines"
    tail -n 8 "$out/debian$release/build.log"
done
packages="$out/debian12"
if [ ! -f "$packages/$deb" ]; then
    fail "no $deb from the Debian 12 root"
    echo "packaging: $passes passed, $failures failed"
    exit 1
fi

# --- 3. Validators ----------------------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$packages/$deb" "$root"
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

# --- 4. Contents ------------------------------------------------------------------------------
expected=(
    usr/bin/kelmora
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/kelmora.1.gz
    usr/share/doc/kelmora/copyright
    usr/share/doc/kelmora/changelog.Debian.gz
    usr/share/lintian/overrides/kelmora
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

# --- 5. Reproducibility ----------------------------------------------------------------------
for package in "$packages"/*.deb; do
    name=${package##*/}
    if cmp -s "$package" "$packages/another/$name"; then
        pass "$name: two builds in different directories at different times are the same bytes"
    else
        fail "$name: two builds of the same sources differ"
        diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$packages/another/$name") >&2 || true
    fi
done

echo "packages: $out"
# The closing line in the plain form test runners use.
echo "packaging: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
