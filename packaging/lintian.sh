#!/usr/bin/env bash
# lintian on packages or a build's .changes, as a release wants it: no tag at all, down to the
# pedantic and informational ones (a hardening tag, informational to lintian, included: a package
# built without Debian's hardening flags is no release). Experimental tags are shown, not failed
# on. Every tag found is shown.
# Usage: packaging/lintian.sh FILE.dsc|FILE.deb|FILE.changes…
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 FILE.dsc|FILE.deb|FILE.changes…" >&2
    exit 2
fi
# lintian warns on standard error that it runs as root; that is no finding.
# Debian 12's lintian knows Standards-Version 4.6.2 at most; the package follows 4.7.2, Debian 13's.
if dpkg --compare-versions "$(lintian --version | sed 's/^Lintian v//')" lt 2.117; then
    options=(--suppress-tags newer-standards-version)
else
    options=()
fi
output=$(lintian --fail-on none --pedantic --display-info --display-experimental "${options[@]}" \
    "$@" 2>/dev/null) || {
    echo "lintian: it could not check $*" >&2
    exit 1
}
[ -z "$output" ] || echo "$output"
if [ -n "$output" ] && grep -qv '^X: ' <<<"$output"; then
    echo "lintian: tags in $*" >&2
    exit 1
fi
