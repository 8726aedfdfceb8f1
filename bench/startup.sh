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

# shellcheck source=tests/support/x_session.sh
source tests/support/x_session.sh "$build/app/kelmora"
start_xvfb
LC_ALL=C.UTF-8 on_xvfb "$build/bench/startup_bench" "$runs" "$program" \
    "$build/bench/minimal_window" "$build/bench/widgets_window"
