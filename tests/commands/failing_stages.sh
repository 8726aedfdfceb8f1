#!/usr/bin/env bash
# scripts/test guards itself: a stage that fails fails the whole run, in either of the two lanes
# of a machine of eight processors or more and in the one lane of a smaller machine; the run
# names the stage, and no later stage of its lane starts. A run where nothing fails runs every
# stage once. scripts/test runs in a scratch folder, beside stand-ins for what its stages run
# (the workflows, the habit checks, the Debian roots and packages), each of which notes its turn
# and fails when it is the one told to: the whole check takes seconds.
# Usage: tests/commands/failing_stages.sh
# shellcheck disable=SC2016 # the stand-ins' scripts expand their words as they run
set -euo pipefail
cd "$(dirname "$0")/../.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree bin=$scratch/bin
mkdir -p "$tree/scripts" "$tree/tests/fuzz" "$tree/packaging" "$bin"
cp scripts/test scripts/timing.sh scripts/preparations.sh "$tree/scripts/"

# This machine as the stages see it: Debian 12, so that the Debian 13 stage runs, with every
# package installed. The real file's shared helpers stay; these definitions come after them.
cp scripts/packages.sh "$tree/scripts/packages.sh"
cat >>"$tree/scripts/packages.sh" <<'STAND_IN'
debian_release() { echo 12; }
install_test_packages() { :; }
kelmora_cross_packages() { :; }
STAND_IN

# stand_in PATH SCRIPT: makes PATH an executable bash script of SCRIPT, after a function that
# notes the turn of a stage and fails when it is the failing one.
stand_in() {
    cat >"$1" <<SCRIPT
#!/usr/bin/env bash
turn() {
    echo "\$1" >>"\$STAGES_RUN"
    if [ "\$1" = "\$FAILING_STAGE" ]; then
        echo "\$1: failing as told"
        exit 3
    fi
}
$2
SCRIPT
    chmod +x "$1"
}
stand_in "$bin/cmake" 'turn "$3"' # cmake --workflow --preset STAGE
stand_in "$tree/scripts/check-habits" 'turn habits'
stand_in "$tree/tests/fuzz/planted_faults.sh" 'turn faults'
stand_in "$tree/packaging/clean-root.sh" 'turn package-prepare'
stand_in "$tree/packaging/check.sh" 'turn package'
stand_in "$tree/scripts/debian-root" 'turn roots-check'
stand_in "$tree/scripts/test-arch" '
case $1 in --prepare) turn arch-prepare ;; --calc) turn arch-calc ;; *) turn arch-program ;; esac'
stand_in "$tree/scripts/test-debian13" '[ "${1-}" = --prepare ] && turn debian13-prepare || turn debian13'
stand_in "$tree/scripts/test-windows" 'turn windows'
stand_in "$tree/scripts/windows-toolchain" '[ "${1-}" != --prefix ] || exit 1; turn windows-prepare'
stand_in "$tree/scripts/test-web" 'turn web'
stand_in "$tree/scripts/web-toolchain" '[ "${1-}" != --prefix ] || exit 1; turn web-prepare'
# The processors scripts/test finds (it asks python3) and pins its lanes to (with taskset).
stand_in "$bin/python3" 'seq 0 $((PROCESSORS - 1))'
stand_in "$bin/taskset" ':'

# The stages of each lane, in order, and what the run calls each.
# (The fuzz stage runs two workflows, fuzz and fuzz-words.)
display_lane=(normal sanitize portable fuzz fuzz-words faults arch-calc debian13)
builds_lane=(habits package arch-program windows web)
declare -A called=([habits]="Habits" [normal]="Workflow normal" [sanitize]="Workflow sanitize"
    [portable]="Workflow portable" [fuzz]="Workflow fuzz" [fuzz-words]="Workflow fuzz-words"
    [faults]="Planted faults"
    [package]="Debian package" [arch-calc]="Architectures armel" [arch-program]="Architectures arm64"
    [debian13]="Debian 13" [windows]="Windows" [web]="Web")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The stages after STAGE in its lane; in one lane (fewer than eight processors), the builds
# lane's stages follow the display lane's.
later_stages() {
    local stage=$1 processors=$2 lane
    if [ "$processors" -lt 8 ]; then
        lane=("${display_lane[@]}" "${builds_lane[@]}")
    elif [[ " ${builds_lane[*]} " == *" $stage "* ]]; then
        lane=("${builds_lane[@]}")
    else
        lane=("${display_lane[@]}")
    fi
    printf '%s\n' "${lane[@]}" | sed -n "/^$stage\$/,\$p" | tail -n +2
}

# check PROCESSORS FAILING_STAGE ("none": nothing fails)
check() {
    local processors=$1 failing=$2 log=$scratch/run.log status=0
    local what="$failing failing on $processors processors"
    rm -rf "$tree/build-"* "$scratch/stages"
    (cd "$tree" && PATH="$bin:$PATH" PROCESSORS=$processors FAILING_STAGE=$failing \
        STAGES_RUN=$scratch/stages timeout 60 scripts/test) >"$log" 2>&1 || status=$?
    touch "$scratch/stages"
    if [ "$failing" = none ]; then
        [ "$status" -eq 0 ] || fail "$what: scripts/test exited with $status"
        for stage in "${display_lane[@]}" "${builds_lane[@]}"; do
            [ "$(grep -cx "$stage" "$scratch/stages")" = 1 ] || fail "$what: $stage did not run once"
        done
    else
        [ "$status" -ne 0 ] || fail "$what: scripts/test exited with 0"
        grep -q "FAIL: did not finish: ${called[$failing]}" "$log" ||
            fail "$what: the run did not name the stage \"${called[$failing]}\""
        while read -r later; do
            ! grep -qx "$later" "$scratch/stages" || fail "$what: $later ran after it"
        done < <(later_stages "$failing" "$processors")
    fi
    if [ "$failures" -gt 0 ]; then
        sed 's/^/    /' "$log" >&2
        exit 1
    fi
    echo "ok: $what: exit status $status"
}

for processors in 8 2; do
    check "$processors" none
    for stage in "${display_lane[@]}" "${builds_lane[@]}"; do
        check "$processors" "$stage"
    done
done
echo "PASS: a failing stage fails scripts/test, named, in either lane and in one"
