#!/usr/bin/env bash
# Shows that the fuzz targets alone catch real faults. Each file in tests/fuzz/planted_faults/
# plants one fault in the calculation core (its first line says which) and names the targets
# that must catch it. A fault is anchored on the exact lines it replaces, which must occur once:
# when an edit of the core changes them, this fails and names the fault to update
# (tests/fuzz/plant_fault.py), rather than testing a fault that is no longer there.
# The faults are planted in a scratch copy of the source in a temporary folder, never in this
# tree. There the fuzz targets are built once and replay their committed corpus unchanged (they
# must pass); then for each fault the core is rebuilt and its targets run in turn, first the
# committed corpus, then fuzzing up to SECONDS, until one catches it. Prints, per fault, which
# target caught it, while replaying the corpus or while fuzzing, and after how long. Fails
# unless every fault applies and is caught.
# Usage: tests/fuzz/planted_faults.sh [SECONDS]   (default 30; scripts/test gives 20)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
targets=(number_reading result_writing calculation extended)
faults=(tests/fuzz/planted_faults/*.fault)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/src"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$scratch/src"
src=$scratch/src
build=$scratch/build

# Every fault must still apply before anything is built: a stale one fails at once.
for fault in "${faults[@]}"; do
    cp -r "$src" "$scratch/check"
    tests/fuzz/plant_fault.py "$fault" "$scratch/check" >/dev/null
    rm -rf "$scratch/check"
done

echo "== Building the fuzz targets in $scratch"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMORA_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
build_targets() {
    cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null
}
build_targets

# fuzz TARGET LABEL SECONDS: runs TARGET on a fresh copy of its corpus, for SECONDS of fuzzing
# (0: the committed corpus only); prints one result line. Returns 1 when the target found a
# failure.
fuzz() {
    local target=$1 label=$2 limit=$3
    local corpus=$scratch/corpus-$label-$target log=$scratch/$label-$target.log
    rm -rf "$corpus"
    mkdir -p "$corpus"
    local runs=()
    [ "$limit" -eq 0 ] && runs=(-runs=0)
    local start status=0
    start=$(date +%s%N)
    "$build/tests/fuzz/${target}_fuzz" -max_total_time="$limit" "${runs[@]}" -timeout=10 \
        -max_len=8192 -rss_limit_mb=2048 -artifact_prefix="$scratch/$label-$target-" \
        "$corpus" "$src/tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    local tenths=$((($(date +%s%N) - start) / 100000000))
    local elapsed=$((tenths / 10)).$((tenths % 10))
    if [ "$status" -eq 0 ]; then
        printf '  %-16s %-15s no failure (%s s)\n' "$label" "$target" "$elapsed"
        return 0
    fi
    local phase="while fuzzing"
    grep -q 'INITED' "$log" || phase="replaying the corpus"
    printf '  %-16s %-15s CAUGHT %s, after %s s: %s\n' "$label" "$target" "$phase" "$elapsed" \
        "$(grep -m1 -E 'rules|wrongly|differs|ERROR' "$log")"
    grep -m2 -E '^  (expected|got):' "$log" | sed 's/^/                                     /'
    return 1
}

echo "== Unchanged source: every target replays its corpus"
for target in "${targets[@]}"; do
    if ! fuzz "$target" unchanged 0; then
        echo "FAIL: the unchanged source fails $target" >&2
        exit 1
    fi
done

echo "== Planted faults"
missed=0
for fault in "${faults[@]}"; do
    name=$(basename "$fault" .fault)
    read -ra catchers < <(sed -n 's/^# Caught by: *//p' "$fault")
    mapfile -t changed < <(tests/fuzz/plant_fault.py "$fault" "$src")
    build_targets
    caught=0
    for target in "${catchers[@]}"; do
        if ! fuzz "$target" "$name" "$seconds"; then
            caught=1
            break
        fi
    done
    for file in "${changed[@]}"; do
        cp "$file" "$src/$file"
    done
    if [ "$caught" -eq 0 ]; then
        echo "FAIL: $name was not caught by ${catchers[*]}" >&2
        missed=$((missed + 1))
    fi
done
[ "$missed" -eq 0 ] && echo "== Every planted fault was caught"
exit "$missed"
