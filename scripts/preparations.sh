# shellcheck shell=bash
# Preparations run in the background beside the stages, and the wait for one: sourced by
# scripts/test, which starts them, and by the stages that wait on one (scripts/test-windows).
# The process groups started are added to the caller's array `running`.

# in_background LOG COMMAND…: starts COMMAND in a process group of its own, its output going to
# LOG and its exit status, once it ends, to LOG.status.
in_background() {
    local log=$1
    shift
    mkdir -p "$(dirname "$log")"
    rm -f "$log.status"
    # shellcheck disable=SC2016 # expanded by that bash
    setsid bash -c '"${@:2}" >"$1" 2>&1; echo $? >"$1.status"' bash "$log" "$@" &
    running+=($!)
}
# prepared LOG: the preparation writing LOG succeeded, once it has ended; or LOG is shown and the
# run fails. Any stage may wait for it, in either lane, or a stage's own script.
prepared() {
    until [ -f "$1.status" ]; do
        sleep 2
    done
    if [ "$(cat "$1.status")" != 0 ]; then
        cat "$1" >&2
        echo "FAIL: a preparation failed: ${1%.log}" >&2
        exit 1
    fi
}
