#!/usr/bin/env bash
# Clean roots of Debian 12 and 13 to build the package in as Debian's build daemons do, made and
# entered with mmdebstrap in unshare mode: the same as root and as a normal user with subordinate
# ids (/etc/subuid, package uidmap). The archive is mmdebstrap's default, with the release's
# updates and security archives.
#
# packaging/clean-root.sh RELEASE make ROOT.tar
#   makes ROOT.tar: mmdebstrap's buildd variant (the essential packages, apt, build-essential)
#   with the Build-Depends of debian/control installed, nothing more. lintian and autopkgtest,
#   which the checks after the build install, are only downloaded into the root's apt cache, and
#   the package lists stay: making the root does the waiting on the archive.
# packaging/clean-root.sh RELEASE build ROOT.tar SOURCE-DIR OUT-DIR [reproduce]
#   in a throw-away copy of ROOT.tar: apt-get build-dep of the .dsc in SOURCE-DIR (a no-op unless
#   debian/control changed since the root was made), dpkg-source -x and dpkg-buildpackage -b with
#   the tests, and a check that the compiler warned of nothing; with "reproduce", a second build
#   without the tests in another directory under another umask, time zone and locale; then
#   lintian --pedantic on the source and binary packages and the autopkgtest (debian/tests).
#   OUT-DIR receives the packages, the second build's in OUT-DIR/another, each step's log
#   (NAME.log) and OUT-DIR/results, a line "STEP STATUS" per step.
set -euo pipefail

# in_root [reproduce]: the build's steps, inside the root, in /build. Every step runs, whatever
# the others did, so that the results and logs reach OUT-DIR.
in_root() {
    local reproduce=${1-}
    cd /build
    mkdir out
    step build-dep apt-get build-dep -y --no-install-recommends ./*.dsc
    step build build_in /build
    if [ -n "$reproduce" ]; then
        mkdir -p /another/place
        cp ./*.dsc ./*.tar.* /another/place
        # shellcheck disable=SC2016 # expanded by that bash
        step reproduce env TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck \
            bash -c 'umask 0002 && bash "$0" --build-in "$1"' "$0" /another/place
        mkdir out/another
        cp /another/place/*.deb out/another || true
    fi
    cp ./*.deb out || true
    step install-checks apt-get install -y --no-install-recommends lintian autopkgtest
    step lintian kelmora/packaging/lintian.sh ./*.dsc ./*.changes
    step autopkgtest autopkgtest ./*.deb ./*.dsc -- null
}

# step NAME COMMAND…: runs COMMAND, its output shown and kept in out/NAME.log; its status goes
# to out/results.
step() {
    local name=$1 status=0
    shift
    echo "== $name: $*"
    "$@" 2>&1 | tee "/build/out/$name.log" || status=$?
    echo "$name $status" >>/build/out/results
}

# build_in DIR: unpacks the source package in DIR and builds the binary packages there. The
# package's build has no warnings-as-errors switch: its log must hold no compiler warning.
build_in() {
    cd "$1" && dpkg-source -x ./*.dsc kelmora && cd kelmora || return 1
    DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" \
        dpkg-buildpackage -us -uc -b 2>&1 |
        tee ../build.log || return 1
    if grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: ' ../build.log; then
        echo "FAIL: the compiler warned" >&2
        return 1
    fi
}

case ${1-} in
--in-root)
    in_root "${2-}"
    exit 0
    ;;
--build-in)
    build_in "$2"
    exit
    ;;
esac

usage() {
    echo "usage: $0 RELEASE make ROOT.tar | $0 RELEASE build ROOT.tar SOURCE-DIR OUT-DIR [reproduce]" >&2
    exit 2
}
[ $# -ge 3 ] || usage
case $1 in
12) suite=bookworm ;;
13) suite=trixie ;;
*)
    echo "$0: no root for Debian $1: 12 or 13" >&2
    exit 2
    ;;
esac
root=$(realpath -m "$3") # before the cd: relative paths are the caller's
case $2 in
make)
    [ $# -eq 3 ] || usage
    cd "$(dirname "$0")/.."
    mkdir -p "$(dirname "$root")"
    # shellcheck disable=SC2016 # a hook's $1 is the root, given by mmdebstrap
    # The unpacked root cannot hold device nodes when a normal user unpacks it: /dev is left out,
    # mmdebstrap makes it when the root is used.
    mmdebstrap --mode=unshare --variant=buildd --skip=cleanup/apt \
        --customize-hook='mkdir "$1/tmp/kelmora"' \
        --customize-hook='copy-in debian /tmp/kelmora' \
        --customize-hook='chroot "$1" apt-get build-dep -y --no-install-recommends /tmp/kelmora' \
        --customize-hook='chroot "$1" apt-get install -y --download-only --no-install-recommends lintian autopkgtest' \
        "$suite" "$root.partial.tar"
    mmtarfilter --path-exclude='/dev/*' <"$root.partial.tar" >"$root.partial"
    rm "$root.partial.tar"
    mv "$root.partial" "$root"
    ;;
build)
    if [ $# -lt 5 ] || [ $# -gt 6 ]; then
        usage
    fi
    mapfile -t sources < <(realpath "$4"/kelmora_*.dsc "$4"/kelmora_*.tar.*)
    out=$(realpath -m "$5")
    rm -rf "$out"
    mkdir -p "$out"
    environment="PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive"
    # shellcheck disable=SC2016 # a hook's $1 is the root, given by mmdebstrap
    mmdebstrap --mode=unshare --variant=custom --skip=update \
        --setup-hook="tar-in $root /" \
        --customize-hook='mkdir "$1/build"' \
        --customize-hook="copy-in ${sources[*]} /build" \
        --customize-hook="upload $(realpath "$0") /usr/local/bin/kelmora-clean-root" \
        --customize-hook="chroot \"\$1\" env -i $environment bash /usr/local/bin/kelmora-clean-root --in-root ${6-}" \
        --customize-hook="sync-out /build/out $out" \
        "$suite" /dev/null
    ;;
*) usage ;;
esac
