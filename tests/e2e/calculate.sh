#!/usr/bin/env bash
# End-to-end test of the real program under its own Xvfb, driven as a user would: keys through
# XTEST, clicks into the entries, each box read back through the X clipboard after Ctrl+C.
#
# There is no window manager, so nothing gives a window the focus on its own after a box
# closes: the script sets the X input focus itself before it sends keys.
#
# Usage: calculate.sh PATH/TO/kelmora
set -euo pipefail

# The helpers live in tests/support/x_session.sh, shared with the other tests and the benchmarks.
# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# --- Start-up -------------------------------------------------------------------------------

start_xvfb

step="starting kelmora"
# A fixed locale: the decimal separator the program reads follows it.
start_program LC_ALL=C.UTF-8 "$program"

wait_for_main_window
for property in WM_NAME _NET_WM_NAME; do
    expect_equal "$property of the main window" "$property = \"Kelmora\"" \
        "$(xprop -id "$main" -notype "$property")"
done

step="checking the main window's place"
expect_equal "window position" "253,135" "$window_x,$window_y"
expect_equal "window width" "399" "$window_width"
((window_height > 223)) ||
    fail "window height $window_height leaves no room for a menu bar above the 223 px client area"

step="revealing the four field pairs (Alt+T, Alt+U, Alt+V, Alt+W)"
focus "$main"
x xdotool key alt+t alt+u alt+v alt+w

# Reading the entries also proves the pairs are shown: a hidden entry takes no click.
step="reading the entries' default texts"
defaults=(0.9 0.9 658.1793 20000)
for n in 1 2 3 4; do
    expect_entry "$n" "${defaults[$n - 1]}"
done

# --- Calculations: the entries' texts ("-" leaves one as it is), the key that closes the box,
# and the box's message. ----------------------------------------------------------------------

cases=(
    "-|-|-|-|Return|计算电流为：30.39（A）！"
    "1|0.8|-|-|Return|计算电流为：37.98（A）！"
    "0.9|0.9|0|20000|Escape|Floating point division by zero."
    "2|0.9|658.1793|20000|Return|数据有问题！"
    "0.9|0.9|658.1793|abc|Return|'abc' is not a valid floating point value."
)

for row in "${cases[@]}"; do
    IFS='|' read -r kx cos_phi va pe close_key message <<<"$row"
    values=("$kx" "$cos_phi" "$va" "$pe")
    changes=""
    for n in 1 2 3 4; do
        [ "${values[$n - 1]}" == "-" ] || changes+=" ${entry_names[$n - 1]}=${values[$n - 1]}"
    done
    step="calculating with${changes:- the texts as they were}"
    focus "$main"
    for n in 1 2 3 4; do
        [ "${values[$n - 1]}" == "-" ] || set_entry "$n" "${values[$n - 1]}"
    done
    x xdotool key alt+y

    expect_box kelmora "$message"
    close_box "$close_key"
done

# --- Exit -----------------------------------------------------------------------------------

exit_with_alt_z
expect_equal "exit code" 0 "$exit_status"

echo "PASS: window, four field pairs, ${#cases[@]} calculations and exit"
