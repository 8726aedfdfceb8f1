#!/usr/bin/env bash
# The Windows program's size beside two floors built with the same toolchain and options (static,
# stripped, the GUI subsystem): a Qt window with the same widgets, and a bare Qt window. What
# kelmora.exe weighs beyond the first is its own: its code, its icon, Qt's translations it
# carries. Prints figures; it passes or fails nothing.
#
# Usage: bench/program_size.sh [BUILD_DIR]   (default: build-windows, the windows preset's)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}

cmake --build "$build" --target kelmora widgets_window minimal_window >/dev/null

size() { stat -c %s "$1"; }
program=$(size "$build/kelmora.exe")
printf '%-20s %10s bytes\n' kelmora.exe "$program"
for floor in widgets_window minimal_window; do
    bytes=$(size "$build/$floor.exe")
    printf '%-20s %10s bytes   kelmora.exe is %s ×\n' "$floor.exe" "$bytes" \
        "$(awk -v a="$program" -v b="$bytes" 'BEGIN { printf "%.3f", a / b }')"
done
