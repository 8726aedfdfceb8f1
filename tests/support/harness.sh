# shellcheck shell=bash
# shellcheck disable=SC2034 # the variables set here are read by the scripts that source it
# What the scripts that run the real program share, tests and benchmarks alike, whatever shows
# its windows: a private work directory ($work) with a runtime directory ($work/runtime, 0700, as
# Wayland and D-Bus want it); the program ($program) and the servers started for it ended and
# $work removed at exit; bounded waits, and failures that say what was awaited.
# X's own helpers are in x_session.sh, which sources this file.
#
# Sourced with the program's path as the one argument: source tests/support/harness.sh PROGRAM
# A script that starts programs it finds itself (the Windows package check) gives none, and has
# no $program.

if [ $# -gt 1 ] || { [ $# -eq 1 ] && [ ! -x "$1" ]; }; then
    echo "usage: $0 PATH/TO/kelmora" >&2
    exit 2
fi
[ $# -eq 0 ] || program=$(realpath "$1")

# Every wait polls; none waits longer than this many seconds. A script whose program starts
# slowly (under valgrind, say) sets wait_limit before sourcing this file.
wait_limit=${wait_limit:-10}
readonly wait_limit

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
app_pid=""
step="starting"
# The servers started by serve: their process ids, each with its log.
declare -A servers=()

# end PID: ends the process PID, should it still run, and waits for it.
end() {
    if kill -0 "$1" 2>/dev/null; then
        kill "${@:2}" "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    [ -z "$app_pid" ] || end "$app_pid" -KILL
    local pid
    for pid in "${!servers[@]}"; do
        end "$pid"
    done
    rm -rf "$work"
}
trap cleanup EXIT

# serve LOG COMMAND…: starts the server COMMAND in the background, its output going to LOG; it
# ends at exit. Its process id is in $served.
serve() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    served=$!
    servers[$served]=$log
}

# Shows "\r" and "\n" so that line ends can be compared by eye.
visible() {
    local text=${1//$'\r'/\\r}
    printf '%s' "${text//$'\n'/\\n$'\n'    }"
}

fail() {
    echo "FAIL while $step: $1" >&2
    local pid
    for pid in "${!servers[@]}"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "--- $(basename "${servers[$pid]}" .log) has ended; its output:" >&2
            cat "${servers[$pid]}" >&2
        fi
    done
    if [ -s "$work/kelmora.log" ]; then
        echo "--- kelmora's output:" >&2
        cat "$work/kelmora.log" >&2
    fi
    exit 1
}

expect_equal() { # WHAT EXPECTED ACTUAL
    [ "$2" == "$3" ] && return 0
    fail "$(printf '%s\n  expected: %s\n  actual:   %s' "$1" "$(visible "$2")" "$(visible "$3")")"
}

app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# wait_for WHAT COMMAND… : runs COMMAND until it succeeds; fails after wait_limit, or as soon
# as the program has ended and COMMAND still fails.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + wait_limit))
    until "$@"; do
        if [ -n "$app_pid" ] && app_ended; then
            "$@" && return 0
            fail "kelmora ended while waiting for $what"
        fi
        if ((SECONDS >= deadline)); then
            fail "no $what within ${wait_limit} s"
        fi
        sleep 0.05
    done
}
