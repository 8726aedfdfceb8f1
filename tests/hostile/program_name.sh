#!/usr/bin/env bash
# The boxes take their caption from the program file's name: cut before its first ".", the
# first character as it is, the others lowered. Copies of kelmora under other names show it in
# the box's X window name and in the caption line of what Ctrl+C copies from the box.
#
# Usage: program_name.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# File name, the box's caption.
cases=(
    "Kälmora.V2.bin|Kälmora"
    "CALC.V2.EXE|Calc"
)

start_xvfb

for row in "${cases[@]}"; do
    IFS='|' read -r file_name title <<<"$row"
    step="starting a copy named $file_name"
    copy_dir=$(mktemp -d "$work/copy.XXXX")
    cp "$program" "$copy_dir/$file_name"
    # A UTF-8 locale: in the C locale Qt's X11 plugin stores a non-ASCII title in the legacy
    # WM_NAME property as UTF-8 bytes marked Latin-1 ("KÃ¤lmora"); _NET_WM_NAME stays right.
    start_program LC_ALL=C.UTF-8 "$copy_dir/$file_name"
    wait_for_main_window

    step="calculating in the copy named $file_name (Alt+Y)"
    focus "$main"
    x xdotool key alt+y
    expect_box "$title" "计算电流为：30.39（A）！"
    for property in WM_NAME _NET_WM_NAME; do
        expect_equal "$property of the box" "$property = \"$title\"" \
            "$(LC_ALL=C.UTF-8 xprop -id "$box" -notype "$property")"
    done
    close_box Return

    exit_with_alt_z
    expect_equal "exit code of the copy named $file_name" 0 "$exit_status"
    echo "ok: $file_name -> $title"
done

echo "PASS: ${#cases[@]} copies under other names captioned their boxes by their names"
