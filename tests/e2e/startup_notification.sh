#!/usr/bin/env bash
# Start-up notification on X11. A launcher that honours the desktop entry's StartupNotify=true
# starts kelmora with DESKTOP_STARTUP_ID set and shows a busy cursor until the program says it
# has started: once its main window is shown, kelmora sends "remove: ID=<id>" to the root
# window. Qt's X11 plugin does this on its own; this test holds the program to it, then ends it
# with Alt+Z.
#
# Usage: startup_notification.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
listener="$(dirname "$0")/startup_listener.py"
listener_pid=""
trap '[ -z "$listener_pid" ] || kill "$listener_pid" 2>/dev/null || true; cleanup' EXIT

start_xvfb

step="starting the listener for start-up messages"
# Debian's own python3, the one that has python3-xlib.
/usr/bin/python3 "$listener" >"$work/messages" 2>"$work/listener.log" &
listener_pid=$!
listener_ready() {
    grep -qx ready "$work/messages" && return 0
    kill -0 "$listener_pid" 2>/dev/null || fail "the listener ended: $(cat "$work/listener.log")"
    return 1
}
wait_for "the listener" listener_ready

# Longer than the 20 bytes of one client message, so that the message comes in pieces.
id="kelmora-startup-test-$$_TIME$((SECONDS + 1))"
start_program DESKTOP_STARTUP_ID="$id" "$program"
wait_for_main_window

step="waiting for the start-up message"
wait_for "message \"remove: ID=$id\"" grep -qxF "remove: ID=$id" "$work/messages"
expect_equal "start-up messages (after the listener's ready)" "remove: ID=$id" \
    "$(sed 1d "$work/messages")"

exit_with_alt_z
expect_equal "exit status after Alt+Z" 0 "$exit_status"
echo "PASS: start-up notification \"remove: ID=$id\" once the window was shown"
