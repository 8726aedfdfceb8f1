#!/usr/bin/env bash
# tests/support/wine-run.sh, through which CTest runs every Windows test under Wine, passes on
# the program's exit status and its output: a Windows program that fails must fail its test. The
# programs are Windows' own command interpreter's, in a scratch Wine prefix.
# Usage: tests/commands/wine_exit_status.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -x /usr/lib/wine/wine64 ] && ! command -v wine >/dev/null; then
    echo "skipped: Wine is not installed (the windows stage's packages, scripts/packages.sh)"
    exit 77
fi

scratch=$(mktemp -d)
trap 'WINEPREFIX=$scratch/wine wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

# The command line, then the exit status and standard output it must give.
cases=(
    "exit 3|3|"
    "exit 0|0|"
    "echo kelmora& exit 1|1|kelmora"
)
for row in "${cases[@]}"; do
    IFS='|' read -r line expected_status expected_output <<<"$row"
    status=0
    output=$(tests/support/wine-run.sh "$scratch/wine" cmd /c "$line" |
        tr -d '\r') || status=$?
    if [ "$status" != "$expected_status" ] || [ "$output" != "$expected_output" ]; then
        echo "FAIL: cmd /c \"$line\" under wine-run.sh: status $status, output \"$output\";" \
            "expected status $expected_status, output \"$expected_output\"" >&2
        exit 1
    fi
    echo "ok: cmd /c \"$line\" -> status $status"
done
echo "PASS: wine-run.sh passes on ${#cases[@]} exit statuses and outputs"
