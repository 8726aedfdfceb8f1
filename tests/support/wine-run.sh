#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (wine64): the emulator cmake/mingw-w64.cmake gives
# CTest and the test discovery.
#   tests/support/wine-run.sh WINEPREFIX PROGRAM ARGUMENT…
# Each build folder has a Wine prefix of its own, made on first use. Wine's .NET and HTML
# helpers are never offered. Each Wine process costs about 2.4 s to start when wineserver comes
# and goes with it; one that stays a minute after its last program spares the next ones that.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 WINEPREFIX PROGRAM [ARGUMENT…]" >&2
    exit 2
fi
export WINEPREFIX
WINEPREFIX=$(realpath -m "$1")
export WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG--all}
shift
# Wine keeps the QT_* variables from Windows programs, lest a Linux Qt's settings reach them, but
# passes WINEQT_* on as QT_*: the ones a test is given are meant for the program it runs.
while IFS= read -r variable; do
    export "WINE$variable=${!variable}"
done < <(compgen -e | grep '^QT_' || true)

# What Wine leaves running (wineserver, its services) gets none of this script's files: a caller
# reading the output to its end must not wait for them too.
quietly() {
    "$@" </dev/null >/dev/null 2>&1 9>&-
}
# The first program to need the prefix makes it; those started beside it wait for that.
if [ ! -f "$WINEPREFIX/made" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/made" ]; then
        rm -rf "$WINEPREFIX"
        mkdir "$WINEPREFIX"
        quietly wineserver -p60
        wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1 9>&- || {
            cat "$WINEPREFIX.log" >&2
            exit 1
        }
        touch "$WINEPREFIX/made"
    fi
    exec 9>&-
fi
# Starts the lasting wineserver unless one runs (then this one ends at once), and warms it up.
if quietly wineserver -p60; then
    quietly wine cmd /c exit 0 || true
fi
# The program's output goes through files: Wine's desktop process (explorer.exe), started by the
# program's first window, outlives it by up to half a minute, holding what it was given.
output=$(mktemp)
errors=$(mktemp)
trap 'cat "$output"; cat "$errors" >&2; rm -f "$output" "$errors"' EXIT
status=0
# Debian's wine runs the 64-bit loader (wine64) for a 64-bit program.
wine "$@" >"$output" 2>"$errors" || status=$?
exit "$status"
