# shellcheck shell=bash
# The time each step takes, noted and printed at the end. Sourced by scripts/test and
# scripts/test-debian13.
kelmora_times=()
# The step running, until it has succeeded.
kelmora_step=""

# timed NAME COMMAND…: runs COMMAND as the step NAME and notes its time.
timed() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    kelmora_step=$name
    "$@"
    kelmora_step=""
    kelmora_times+=("$(printf '%-48s %5d s' "$name" $((SECONDS - start)))")
}

# print_times TITLE: the step that did not finish, should one have failed (its own last lines
# may not say which); then the times noted so far, under TITLE; a failed step has none.
print_times() {
    [ -z "$kelmora_step" ] || echo "FAIL: did not finish: $kelmora_step" >&2
    [ ${#kelmora_times[@]} -gt 0 ] || return 0
    echo "== $1"
    printf '  %s\n' "${kelmora_times[@]}"
}
