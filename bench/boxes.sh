#!/usr/bin/env bash
# Measures what the user waits for between Alt+Y (计算电流) and its box on screen, mapped and
# then drawn, for the first box after start and for later ones, for the information box and the
# error box, beside a plain Qt window that shows the same texts in QMessageBox. On a private
# Xvfb without a window manager. Prints figures; it passes or fails nothing.
#
# Usage: bench/boxes.sh [BUILD_DIR [RUNS [LATER]]]   (defaults: build, 20, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-20}
later=${3:-5}

cmake --build "$build" --target kelmora widgets_window box_bench >/dev/null

# shellcheck source=tests/support/x_session.sh
source tests/support/x_session.sh "$build/app/kelmora"
start_xvfb
LC_ALL=C.UTF-8 on_xvfb "$build/bench/box_bench" "$runs" "$later" "$program" \
    "$build/bench/widgets_window"
