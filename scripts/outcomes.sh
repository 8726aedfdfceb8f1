# shellcheck shell=bash
# The seeded outcome table (tests/arch/calc_outcomes), which every build of the calculation core,
# for any processor or platform, must write byte for byte as this machine's build does. Sourced
# by scripts/test-arch and scripts/test-windows, in the checkout.

# host_outcomes DIR: this machine's table, built afresh in DIR, in DIR/outcomes.txt.
host_outcomes() {
    local dir=$1
    rm -f "$dir/outcomes.txt"
    mkdir -p "$dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMORA_WERROR=ON \
        -DKELMORA_CALC_ONLY=ON >"$dir/configure.log" || {
        cat "$dir/configure.log" >&2
        return 1
    }
    cmake --build "$dir" --parallel "$(nproc)" --target calc_outcomes
    "$dir/tests/arch/calc_outcomes" >"$dir/outcomes.txt"
}

# same_outcomes HOST-DIR TABLE NAME COMMAND…: the table COMMAND writes, kept in TABLE, is the one
# in HOST-DIR, byte for byte; NAME names the build.
same_outcomes() {
    local host=$1 table=$2 name=$3
    shift 3
    "$@" >"$table"
    if ! cmp "$host/outcomes.txt" "$table"; then
        diff "$host/outcomes.txt" "$table" | head -20 >&2 || true
        echo "FAIL: $name gives other outcomes than $(dpkg --print-architecture)" >&2
        return 1
    fi
    echo "ok: $name: $(wc -l <"$table") outcomes, byte-identical"
}
