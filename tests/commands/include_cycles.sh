#!/usr/bin/env bash
# scripts/include_cycles.py, the check that no two rooms include each other, on two small trees
# made here: one with a loop that runs through a platform file (a room's NAME_windows.cpp
# including a room above it, which includes the room back), which it must report with the loop's
# rooms, and the same tree without that include, which it must pass. Every file starts with a
# comment, so that its includes are on the lines after the first.
# Usage: tests/commands/include_cycles.sh
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/include_cycles.py

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $1" >&2
    cat "$scratch/output" "$scratch/errors" 2>/dev/null | sed 's/^/    /' >&2
    exit 1
}

# tree FOLDER: the sound tree. kernel/keys is a room with two platform files; widgets/menu_bar.cpp
# has a header of its own, so it is no platform file of widgets/menu (were it one, the menu and
# the menu bar would include each other).
tree() {
    mkdir -p "$1/kernel" "$1/widgets"
    printf '%s\n' '// Keys.' '#pragma once' >"$1/kernel/keys.h"
    printf '%s\n' '// Keys.' '#include "kernel/keys.h"' >"$1/kernel/keys.cpp"
    printf '%s\n' '// Keys on Linux.' '#include "kernel/keys.h"' >"$1/kernel/keys_posix.cpp"
    printf '%s\n' '// Keys on Windows.' '#include "kernel/keys.h"' '' '#include <windows.h>' \
        >"$1/kernel/keys_windows.cpp"
    printf '%s\n' '// The menu.' '#pragma once' >"$1/widgets/menu.h"
    printf '%s\n' '// The menu.' '#include "widgets/menu.h"' '' '#include "kernel/keys.h"' \
        >"$1/widgets/menu.cpp"
    printf '%s\n' '// The menu bar.' '#pragma once' '#include "widgets/menu.h"' \
        >"$1/widgets/menu_bar.h"
    printf '%s\n' '// The menu bar.' '#include "widgets/menu_bar.h"' '#include "kernel/keys.h"' \
        >"$1/widgets/menu_bar.cpp"
}

# checked FOLDER: runs the check there on every file of the tree, what it reports (its standard
# output) in $scratch/output; returns its exit status. Its standard error stays apart: a shell's
# warning about the caller's locale, as a Python launcher script may give, is no report.
checked() {
    local files
    mapfile -t files < <(cd "$1" && find . -type f -printf '%P\n' | sort)
    (cd "$1" && python3 "$check" "${files[@]}") >"$scratch/output" 2>"$scratch/errors"
}

tree "$scratch/sound"
checked "$scratch/sound" || fail "the check fails on a tree without a loop"
[ ! -s "$scratch/output" ] || fail "the check says something on a tree without a loop"
echo "ok: a tree without a loop passes"

tree "$scratch/loop"
printf '%s\n' '// Keys on Windows.' '#include "kernel/keys.h"' '' '#include "widgets/menu.h"' \
    >"$scratch/loop/kernel/keys_windows.cpp"
status=0
checked "$scratch/loop" || status=$?
[ "$status" = 1 ] || fail "the check exits with $status, not 1, on a loop through keys_windows.cpp"
grep -qx 'rooms that include each other: kernel/keys -> widgets/menu -> kernel/keys' \
    "$scratch/output" || fail "the check does not name the loop kernel/keys -> widgets/menu"
[ "$(wc -l <"$scratch/output")" = 1 ] || fail "the check reports more than the one loop"
echo "ok: a loop through a platform file is reported: $(cat "$scratch/output")"
echo "PASS: include_cycles.py reports a loop through a platform file, and only that"
