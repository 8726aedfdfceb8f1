#!/usr/bin/env bash
# Shows that the fuzz targets alone catch real faults. Each patch in tests/fuzz/planted_faults/
# plants one fault in the calculation core:
#   strtod-reading   numbers read with strtod instead of the extended accumulation and scaling
#   ties-to-even     the second decimal rounded half to even instead of half away from zero
#   double-current   the current computed in double instead of extended
#   bound-one        the bound of the demand coefficient written as 1.0
# The patches are applied to a scratch copy of the source in a temporary folder, never to this
# tree. There the fuzz targets are built once, run unchanged (they must pass), then for each
# fault rebuilt and run again: first the committed corpus, then fuzzing up to SECONDS each.
# Prints, per fault and target, whether the fault was caught, while replaying the corpus or
# while fuzzing, and after how long. Fails unless every fault is caught.
# Usage: tests/fuzz/planted_faults.sh [SECONDS]   (default 30; takes about 8 minutes on 2 cores)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
targets=(number_reading result_writing calculation extended)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/src"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$scratch/src"
src=$scratch/src
build=$scratch/build

echo "== Building the fuzz targets in $scratch"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMORA_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
build_targets() {
    cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null
}
build_targets

# fuzz TARGET LABEL SECONDS: runs TARGET on a fresh copy of its corpus; prints one result line.
# Returns 1 when the target found a failure.
fuzz() {
    local target=$1 label=$2 limit=$3
    local corpus=$scratch/corpus-$label-$target log=$scratch/$label-$target.log
    rm -rf "$corpus"
    mkdir -p "$corpus"
    local start status=0
    start=$(date +%s%N)
    "$build/tests/fuzz/${target}_fuzz" -max_total_time="$limit" -timeout=10 -max_len=8192 \
        -rss_limit_mb=2048 -artifact_prefix="$scratch/$label-$target-" \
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
        "$(grep -m1 -E 'rules|wrongly|ERROR' "$log")"
    grep -m2 -E '^  (expected|got):' "$log" | sed 's/^/                                     /'
    return 1
}

echo "== Unchanged source: every target passes"
for target in "${targets[@]}"; do
    if ! fuzz "$target" unchanged 10; then
        echo "FAIL: the unchanged source fails $target" >&2
        exit 1
    fi
done

echo "== Planted faults"
missed=0
for patch in tests/fuzz/planted_faults/*.patch; do
    fault=$(basename "$patch" .patch)
    patch -s -p1 -d "$src" <"$patch"
    build_targets
    caught=0
    for target in "${targets[@]}"; do
        fuzz "$target" "$fault" "$seconds" || caught=$((caught + 1))
    done
    patch -s -R -p1 -d "$src" <"$patch"
    if [ "$caught" -eq 0 ]; then
        echo "FAIL: $fault was not caught" >&2
        missed=$((missed + 1))
    fi
done
[ "$missed" -eq 0 ] && echo "== Every planted fault was caught"
exit "$missed"
