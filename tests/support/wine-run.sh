#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (tests/support/wine.sh) and exits with its exit
# status: the emulator cmake/mingw-w64.cmake gives CTest and the test discovery.
#   tests/support/wine-run.sh WINEPREFIX PROGRAM ARGUMENT…
# Each build folder has a Wine prefix of its own, made on first use; a wineserver stays a minute
# after the last program, sparing the next ones its start.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 WINEPREFIX PROGRAM [ARGUMENT…]" >&2
    exit 2
fi
# shellcheck source=tests/support/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_prefix "$1"
shift
# Wine keeps the QT_* variables from Windows programs, lest a Linux Qt's settings reach them, but
# passes WINEQT_* on as QT_*: the ones a test is given are meant for the program it runs.
while IFS= read -r variable; do
    export "WINE$variable=${!variable}"
done < <(compgen -e | grep '^QT_' || true)

# Warms up a wineserver just started.
if wine_serve 60; then
    quietly "$wine" cmd /c exit 0 || true
fi
# The program's output goes through files: Wine's desktop process (explorer.exe), started by the
# program's first window, outlives it by up to half a minute, holding what it was given.
output=$(mktemp)
errors=$(mktemp)
trap 'cat "$output"; cat "$errors" >&2; rm -f "$output" "$errors"' EXIT
status=0
"$wine" "$@" >"$output" 2>"$errors" || status=$?
exit "$status"
