#!/usr/bin/env bash
# SIGTERM or SIGINT while a box is open ends kelmora at once, killed by that signal, as the
# platform's default handling does: the open box's event loop must not hold it up.
#
# Usage: signals.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# The signal, and the status bash reports for a process it killed (128 + its number).
cases=(
    "TERM|143"
    "INT|130"
)

start_xvfb

for row in "${cases[@]}"; do
    IFS='|' read -r signal expected_status <<<"$row"
    step="starting kelmora for SIG$signal"
    # A script's background jobs start with SIGINT ignored; the program gets the default
    # handling back, as it has when started from a terminal.
    start_program --default-signal=INT,TERM LC_ALL=C.UTF-8 "$program"
    wait_for_main_window

    step="opening a box with Alt+Y"
    focus "$main"
    x xdotool key alt+y
    wait_for "box named \"kelmora\"" find_window kelmora

    step="sending SIG$signal while the box is open"
    kill -s "$signal" "$app_pid"
    wait_for "end of kelmora after SIG$signal" app_ended
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    expect_equal "exit status after SIG$signal" "$expected_status" "$status"
    echo "ok: SIG$signal -> status $status"
done

echo "PASS: SIGTERM and SIGINT each ended kelmora while its box was open"
