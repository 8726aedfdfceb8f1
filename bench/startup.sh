#!/usr/bin/env bash
# Measures how fast kelmora starts (its window mapped, then first drawn), how much memory it
# holds and how fast it reveals its first field pair, beside two floors: a bare Qt window and a
# Qt window with the same widgets. On a private Xvfb without a window manager. Prints figures;
# it passes or fails nothing.
#
# Usage: bench/startup.sh [BUILD_DIR [RUNS]]   (defaults: build, 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}

cmake --build "$build" --target kelmora minimal_window widgets_window startup_bench >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do
    grep -qx '[0-9]\+' "$work/display" && break
    sleep 0.05
done
grep -qx '[0-9]\+' "$work/display" || {
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}

mkdir -m 700 "$work/runtime"
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    XDG_RUNTIME_DIR="$work/runtime" \
    "$build/bench/startup_bench" "$runs" "$build/app/kelmora" "$build/bench/minimal_window" \
    "$build/bench/widgets_window"
