#!/usr/bin/env bash
# lintian on a package or a build's .changes, as a release wants it: no error, no warning and no
# hardening tag (hardening tags are informational to lintian, but a package built without
# Debian's hardening flags is no release). Every tag found is shown, the informational ones too.
# Usage: packaging/lintian.sh FILE.deb|FILE.changes…
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 FILE.deb|FILE.changes…" >&2
    exit 2
fi
status=0
# lintian warns on standard error that it runs as root; that is no finding.
output=$(lintian --display-info --fail-on error,warning "$@" 2>/dev/null) || status=$?
[ -z "$output" ] || echo "$output"
if [ "$status" -ne 0 ]; then
    echo "lintian: errors or warnings in $*" >&2
    exit 1
fi
if grep -q ': hardening-' <<<"$output"; then
    echo "lintian: hardening tags in $*" >&2
    exit 1
fi
