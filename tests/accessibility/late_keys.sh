#!/usr/bin/env bash
# Keys that come late, as they do beside a screen reader: Qt's AT-SPI bridge holds each key
# until the reader's key listener answers, and here a listener (slow_key_listener.py) takes
# 50 ms for each. The Alt of Alt+T then reaches the window after the shortcut has acted.
#
# Ten fresh starts, each with the first keys after the window opens: Alt+T reveals the first
# pair and the menu bar never takes the focus, Tab goes on into the revealed entry, Alt alone
# from there still moves the focus to the menu bar, Esc gives it back, and Alt+Z ends the
# program with status 0.
#
# Usage: late_keys.sh PATH/TO/kelmora
set -euo pipefail

# Each key waits for the listener, and a start takes longer on a busy machine.
wait_limit=30
# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# The system's Python, whatever else is first on PATH: pyatspi is a Debian package.
python=/usr/bin/python3
step="looking for pyatspi"
"$python" -c 'import pyatspi' 2>/dev/null ||
    fail "$python cannot import pyatspi (packages python3-pyatspi and at-spi2-core)"

readonly runs=10
readonly kx_entry="text 需用系数  Kx"

session_pid=""
# Ends the listener, after which dbus-run-session ends its session's daemons and itself.
end_listener() {
    [ -n "$session_pid" ] || return 0
    local listener_pid
    listener_pid=$(sed -n 's/^pid //p' "$heard" 2>/dev/null)
    kill "${listener_pid:-$session_pid}" 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
}
trap 'end_listener; cleanup' EXIT

start_xvfb
heard="$work/heard"

# The listener runs in a private D-Bus session, in which the accessibility bus and its
# registry start on demand; the session ends with it.
step="starting the slow key listener"
env -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$python" -u "$(dirname "$0")/slow_key_listener.py" "$heard" \
    >"$work/listener.log" 2>&1 &
session_pid=$!
listener_ready() {
    grep -qx ready "$heard" 2>/dev/null && return 0
    kill -0 "$session_pid" 2>/dev/null ||
        fail "the listener ended; its output:"$'\n'"$(cat "$work/listener.log")"
    return 1
}
wait_for "listener ready" listener_ready
bus=$(sed -n 's/^bus //p' "$heard")

# What the listener heard since line $mark, from the next line on.
heard_since_mark() { tail -n "+$((mark + 1))" "$heard"; }
heard_line() { heard_since_mark | grep -qxF "$1"; }
# The menu bar having taken the focus since the mark.
menu_bar_focused() { heard_since_mark | grep -q '^focus menu bar'; }
set_mark() { mark=$(wc -l <"$heard"); }

# Qt 6.4's bridge never frees the copies of the keys it still holds when a key ends the
# program, as Alt+Z does here; in a sanitizer build that would be reported as our leak. The
# program's own leaks are looked for by the other end-to-end tests.
no_leak_check="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for ((run = 1; run <= runs; run++)); do
    step="run $run: starting kelmora"
    start_program -u AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS="$bus" "$no_leak_check" \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program"
    wait_for_main_window
    focus "$main"

    step="run $run: Alt+T, then Tab"
    set_mark
    x xdotool key alt+t Tab
    # Keys come back in the order they were typed: once Tab has moved the focus into the
    # revealed entry, the held Alt of Alt+T has been delivered before it.
    wait_for "focus on the entry Kx" heard_line "focus $kx_entry"
    heard_line "shows $kx_entry" || fail "the entry Kx was not heard to show"
    ! menu_bar_focused ||
        fail "the menu bar took the focus after Alt+T; heard:"$'\n'"$(heard_since_mark)"

    step="run $run: Alt alone from the entry, then Esc"
    set_mark
    x xdotool key alt
    wait_for "focus on the menu bar after Alt alone" menu_bar_focused
    set_mark
    x xdotool key Escape
    wait_for "focus back on the entry Kx after Esc" heard_line "focus $kx_entry"

    exit_with_alt_z
    expect_equal "exit status after Alt+Z" 0 "$exit_status"
    echo "ok: run $run: Alt+T revealed Kx, the menu bar kept out; Alt alone reached it"
done
echo "PASS: $runs fresh starts with a slow key listener; no late Alt reached the menu bar"
