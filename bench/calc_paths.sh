#!/usr/bin/env bash
# One whole calculation's time with the arithmetic's 128-bit steps done two ways, side by side:
# on the compiler's 128-bit integer, as on 64-bit processors, and on 64-bit words
# (KELMORA_PORTABLE_WIDE), as on processors without one. Builds calc_bench both ways (in
# build-bench/), runs the two in turns RUNS times and prints the best processor time of each and
# their ratio. Prints figures; it passes or fails nothing.
# Usage: bench/calc_paths.sh [RUNS]   (default: 6)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-6}

paths=(integer words)
for path in "${paths[@]}"; do
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMORA_BUILD_BENCHMARKS=ON)
    [ "$path" = integer ] || options+=(-DKELMORA_PORTABLE_WIDE=ON)
    cmake -S . -B "build-bench/$path" "${options[@]}" >/dev/null
    cmake --build "build-bench/$path" --parallel "$(nproc)" --target calc_bench >/dev/null
done

# nanoseconds PATH: one run's processor time per calculation, in ns.
nanoseconds() {
    "build-bench/$1/bench/calc_bench" --benchmark_filter='^wholeCalculation$' \
        --benchmark_format=csv 2>/dev/null | awk -F, '$1 == "\"wholeCalculation\"" { print $4 }'
}
# The two builds in turns, so that both meet the same moods of the machine.
declare -A times
for ((run = 0; run < runs; run++)); do
    for path in "${paths[@]}"; do
        times[$path]+="$(nanoseconds "$path") "
    done
done
# best PATH: the least of PATH's times.
best() {
    tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -g | head -n1
}
awk -v integer="$(best integer)" -v words="$(best words)" -v runs="$runs" 'BEGIN {
    printf "one whole calculation, best of %d runs each, processor time:\n", runs
    printf "  128-bit integer  %.3f µs\n", integer / 1000
    printf "  64-bit words     %.3f µs  (%.2f× the 128-bit integer)\n", words / 1000, words / integer
}'
