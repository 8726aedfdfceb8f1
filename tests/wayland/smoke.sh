#!/usr/bin/env bash
# Wayland smoke test under weston's headless backend, with no display at all: kelmora starts on
# Qt's Wayland plugin, the compositor sees its window with the app id org.kelmora.Kelmora (which
# matches the desktop entry), and the program exits with status 0 on Alt+Z, and again on the
# compositor's close request. toplevel_probe.so, loaded into weston, reports the windows, types
# the keys and sends the close request.
#
# Usage: smoke.sh PATH/TO/kelmora PATH/TO/toplevel_probe.so
set -euo pipefail

if [ $# -ne 2 ] || [ ! -f "$2" ]; then
    echo "usage: $0 PATH/TO/kelmora PATH/TO/toplevel_probe.so" >&2
    exit 2
fi
probe=$(realpath "$2")
# Weston and the Wayland plugin start slower than Xvfb, more so beside other tests.
wait_limit=30
# wait_for, fail, expect_equal, $work and its removal.
# shellcheck source=tests/support/harness.sh
source "$(dirname "$0")/../support/harness.sh" "$1"

weston_pid=""
end_weston() {
    if [ -n "$weston_pid" ] && kill -0 "$weston_pid" 2>/dev/null; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
}
trap 'end_weston; cleanup' EXIT

# Root in CI has no session: the harness's private runtime directory.
runtime="$work/runtime"
export XDG_RUNTIME_DIR="$runtime"
export KELMORA_PROBE_OUTPUT="$work/probe"
socket=kelmora-test

probe_says() { grep -qxF "$1" "$KELMORA_PROBE_OUTPUT" 2>/dev/null; }
weston_up() {
    probe_says ready && [ -S "$runtime/$socket" ] && return 0
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended; its log:"$'\n'"$(cat "$work/weston.log")"
    return 1
}

# run ENDING SIGNAL: starts a fresh weston and kelmora in it, waits for the window, ends the
# program with what the probe does on SIGNAL (and writes as ENDING), and expects status 0.
run() {
    local ending=$1 signal=$2
    step="starting weston"
    rm -f "$KELMORA_PROBE_OUTPUT"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
        --modules="$probe" --log="$work/weston.log" >/dev/null 2>&1 &
    weston_pid=$!
    wait_for "weston with the probe" weston_up

    step="starting kelmora on Wayland"
    env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$program" \
        >"$work/kelmora.log" 2>&1 &
    app_pid=$!
    wait_for "toplevel window in weston" grep -q '^toplevel ' "$KELMORA_PROBE_OUTPUT"
    expect_equal "the windows weston maps" "toplevel org.kelmora.Kelmora" \
        "$(grep '^toplevel ' "$KELMORA_PROBE_OUTPUT")"

    step="ending kelmora with $ending"
    kill "-$signal" "$weston_pid"
    wait_for "end of kelmora after $ending" app_ended
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    expect_equal "what the probe did" "$ending org.kelmora.Kelmora" \
        "$(grep -v -e '^toplevel ' -e '^ready$' "$KELMORA_PROBE_OUTPUT")"
    expect_equal "exit status after $ending" 0 "$status"
    end_weston
    echo "ok: app id org.kelmora.Kelmora; $ending -> status 0"
}

run alt+z USR1
run close HUP
echo "PASS: kelmora on Wayland, ended by Alt+Z and by the compositor's close request"
