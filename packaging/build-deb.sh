#!/usr/bin/env bash
# Builds the Debian packages with dpkg-buildpackage, in a copy of the sources (the committed files
# and the new ones not ignored) in OUT-DIR/kelmora, so that the packages land in OUT-DIR and the
# checkout stays as it is. Every copied file is dated now: only debian/changelog dates the build.
# Usage: packaging/build-deb.sh OUT-DIR [DPKG-BUILDPACKAGE-OPTION…]   (default: -us -uc -b)
#        e.g. packaging/build-deb.sh build-deb -a arm64 -us -uc -b
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 OUT-DIR [DPKG-BUILDPACKAGE-OPTION…]" >&2
    exit 2
fi
out=$(realpath -m "$1") # before the cd: a relative OUT-DIR is the caller's
shift
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- -us -uc -b
rm -rf "$out"
mkdir -p "$out/kelmora"
git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null |
    tar -xf - --touch -C "$out/kelmora"
cd "$out/kelmora"
dpkg-buildpackage "$@"
