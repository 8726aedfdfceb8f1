#!/usr/bin/env bash
# End-to-end walk of the real kelmora.exe under Wine on a private Xvfb, in Chinese (zh_CN):
# the four pairs revealed, values typed, currents computed, each box read from the Windows
# clipboard after Ctrl+C (with its CR LF line ends), an error box; the comma of the regional
# settings; the window's frame; every show state the start-up code maps, asked for as a launcher
# asks (start /max, and each wShowWindow); started as Explorer starts a program, with no console
# window; --version read from cmd; the title taken from a copy's file name; Alt+Z and exit
# status 0; a start that fails for want of a platform plugin.
#
# Keys reach a box reliably only inside a Wine virtual desktop when no window manager runs, so
# every program runs in one. With no window manager a window Windows calls maximised or
# minimised keeps its X size, so window_probe.exe asks Windows instead of X: the seams of
# x_session.sh (the clipboard, the boxes) are Windows' here.
#
# Usage: walk.sh PATH/TO/kelmora.exe PATH/TO/window_probe.exe
# KELMORA_EXPECTED_VERSION: the project's version, which --version must print.
set -euo pipefail

expected_version=${KELMORA_EXPECTED_VERSION:?the project version to expect}
# A Wine program takes seconds to start, more on a loaded machine.
wait_limit=60
probe=$(realpath "$2")
set -- "$1"
# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"
# shellcheck source=tests/support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The lasting wineserver ends with the test.
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT

# Runs window_probe.exe, bounded.
run_probe() {
    timeout "$wait_limit" env "${wine_env[@]}" "$wine" "$probe" "$@" 2>/dev/null
}
# Its output in $probed, the final line end dropped.
probe() { probed=$(run_probe "$@"); }
# windows_named TITLE COUNT: true when COUNT visible top-level windows are named TITLE.
windows_named() { probe count "$1" && [ "$probed" == "$2" ]; }

# Wine's desktop passes on the keys of its X window to the focused Windows window: the keys go
# out slower than to an X window, as Alt chords sent in one burst were seen to reveal nothing.
key_delay=100
type_delay=20

# The seams of x_session.sh, from the Windows side.
seam_empty_clipboard=windows_empty_clipboard
seam_read_clipboard=windows_read_clipboard
seam_find_box=windows_find_box
seam_box_gone=windows_box_gone
windows_empty_clipboard() { wait_for "emptied clipboard" probe clear-clipboard; }
# The "x" keeps command substitution from taking away the final line end.
windows_read_clipboard() {
    clipboard=$(run_probe clipboard && printf x) && clipboard=${clipboard%x} && [ -n "$clipboard" ]
}
# A box is told from the main window by the count of windows of its name: a program named
# Kelmora.Test.EXE captions its boxes "Kelmora", as its main window is.
windows_find_box() {
    box_title=$1
    others=0
    [ "$box_title" != Kelmora ] || others=1
    windows_named "$box_title" $((others + 1))
}
windows_box_gone() { windows_named "$box_title" "$others"; }

# Waits for the top-most window named TITLE; puts its state line in $window_state.
wait_for_windows_window() {
    wait_for "window named \"$1\"" probe window "$1"
    window_state=$probed
}

# main_state_has NAME=VALUE… : the main window's state, read again into $window_state, has
# every field given.
main_state_has() {
    probe window Kelmora || return 1
    window_state=$probed
    local field
    for field in "$@"; do
        [[ " $window_state " == *" $field "* ]] || return 1
    done
}

# expect_state WHAT NAME=VALUE… : waits until the main window's state has the given fields, as
# Qt settles some of them after the window is shown (it lends a window it maximises a maximise
# button for a moment); then names the first field still missing.
expect_state() {
    local what=$1 field deadline=$((SECONDS + wait_limit))
    shift
    until main_state_has "$@" || ((SECONDS >= deadline)); do
        sleep 0.1
    done
    for field in "$@"; do
        [[ " $window_state " == *" $field "* ]] ||
            fail "$what: expected $field in \"$window_state\""
    done
}

# start_kelmora COMMAND… : starts COMMAND (a Windows program and its arguments) under Wine in
# the background, its output in $work/kelmora.log, its process id in $app_pid.
start_kelmora() {
    start_program "${wine_env[@]}" "$wine" "$@"
}

# The X window of Wine's virtual desktop, in $desktop.
find_desktop() {
    desktop=$(xdotool search --onlyvisible --name 'Wine desktop' 2>/dev/null | head -n 1)
    [ -n "$desktop" ]
}

# Waits for the main window; what takes the keys meant for it (Wine's desktop) in $main, and the
# corner of the area below its menu bar on the X screen in $client_x, $client_y. Qt's menu bar
# lies inside Windows' client area, whose bottom the picture fills.
wait_for_main() {
    step="waiting for the main window"
    wait_for_windows_window Kelmora
    wait_for "Wine's virtual desktop" find_desktop
    main=$desktop
    read_window_place "$desktop"
    local client=${window_state##*client=} left top height
    IFS=',x' read -r left top _ height <<<"$client"
    client_x=$((window_x + left))
    client_y=$((window_y + top + height - picture_height))
}

# Clicks the picture, right of the fields: Wine's desktop passes keys to the window only once
# it has been clicked, though Windows calls the window the foreground one from its start.
click_picture() {
    focus "$desktop"
    x xdotool mousemove $((client_x + 300)) $((client_y + 100)) click 1
}

# expect_exit WHAT STATUS: waits for the program to end, and checks its exit status.
expect_exit() {
    wait_for_exit "end of kelmora $1"
    expect_equal "exit status $1" "$2" "$exit_status"
}

# Closes the main window as its close button does; checks the program ends with status 0.
close_main_window() {
    step="closing the main window"
    probe close Kelmora || fail "no window to close"
    expect_exit "after WM_CLOSE" 0
}

# calculate KX COSPHI VA PE : types the four values and computes with Alt+Y.
calculate() {
    step="calculating with Kx=$1 cosφ=$2 Va=$3 Pe=$4"
    focus "$desktop"
    local n values=("$1" "$2" "$3" "$4")
    for n in 1 2 3 4; do
        set_entry "$n" "${values[$n - 1]}"
    done
    keys alt+y
}

# expect_no_console WHAT: no console window is open (Wine's console windows are of the class
# WineConsoleClass, Windows' ConsoleWindowClass).
expect_no_console() {
    probe windows-of-class WineConsoleClass || fail "window_probe.exe windows-of-class failed"
    expect_equal "console windows $1" "" "$probed"
}

# --- The Wine prefix: every program in one virtual desktop ----------------------------------

start_xvfb
step="making the Wine prefix"
wine_desktop "$work/wine" "$work/locale"
international='HKCU\Control Panel\International'

# --- A plain start: frame, pairs, calculations, error box, exit -----------------------------

echo "plain start, zh_CN:"
step="starting kelmora.exe"
start_kelmora "$program"
wait_for_main
click_picture
# A sizing border and a system menu are what make Windows offer the system menu's size command.
expect_state "the main window" zoomed=0 iconic=0 sizing_border=1 maximize_box=0 minimize_box=0 \
    system_menu=1

step="revealing the four field pairs (Alt+T, Alt+U, Alt+V, Alt+W)"
keys alt+t alt+u alt+v alt+w

calculate 0.9 0.9 658.1793 20000
expect_box kelmora "计算电流为：30.39（A）！"
close_box Return
calculate 1 0.8 658.1793 20000
expect_box kelmora "计算电流为：37.98（A）！"
close_box Return
calculate 0.9 0.9 0 20000
expect_box kelmora "Floating point division by zero."
close_box Escape
calculate 0.9 0.9 658.1793 abc
expect_box kelmora "'abc' is not a valid floating point value."
close_box Return
exit_with_alt_z
expect_equal "exit status after Alt+Z" 0 "$exit_status"

# --- The comma of the regional settings -----------------------------------------------------

echo "sDecimal \",\":"
windows_setting "$international" sDecimal ,
step="starting kelmora.exe with a comma for the decimal separator"
start_kelmora "$program"
wait_for_main
click_picture
keys alt+t alt+u alt+v alt+w
calculate 0.9 0.9 658.1793 20000
expect_box kelmora "'0.9' is not a valid floating point value."
close_box Return
calculate 0,9 0,9 658,1793 20000
expect_box kelmora "计算电流为：30,39（A）！"
close_box Return
exit_with_alt_z
expect_equal "exit status after Alt+Z" 0 "$exit_status"
windows_setting "$international" sDecimal .

# --- Show states asked for at start ---------------------------------------------------------

echo "start /max:"
step="starting kelmora.exe with start /max"
start_kelmora start /wait /max /unix "$program"
wait_for_main
click_picture
# Qt maximises a window without a maximise button by lending it one for the moment.
expect_state "the main window after start /max" zoomed=1 iconic=0 maximize_box=0
exit_with_alt_z
expect_equal "exit status after Alt+Z" 0 "$exit_status"

# Each show state app/show_state_windows.cpp maps, and some it leaves to Qt, as a launcher (a
# shortcut, Explorer) hands it over in the start-up information's wShowWindow: the state Windows
# then gives the main window. Qt shows a minimised window without activating it, whichever of
# the minimising states asked for it.
show_states=(
    "SW_SHOWNORMAL|1|zoomed=0 iconic=0"
    "SW_SHOWMINIMIZED|2|zoomed=0 iconic=1 foreground=0"
    "SW_SHOWMAXIMIZED|3|zoomed=1 iconic=0"
    "SW_SHOWNOACTIVATE|4|zoomed=0 iconic=0"
    "SW_SHOW|5|zoomed=0 iconic=0"
    "SW_MINIMIZE|6|zoomed=0 iconic=1 foreground=0"
    "SW_SHOWMINNOACTIVE|7|zoomed=0 iconic=1 foreground=0"
    "SW_SHOWDEFAULT|10|zoomed=0 iconic=0"
    "SW_FORCEMINIMIZE|11|zoomed=0 iconic=1 foreground=0"
)
windows_program=$("$wine" winepath -w "$program" 2>/dev/null)
for row in "${show_states[@]}"; do
    IFS='|' read -r name value fields <<<"$row"
    echo "$name ($value):"
    step="starting kelmora.exe with wShowWindow $name"
    start_kelmora "$probe" start "$value" "$windows_program"
    wait_for_main
    step="reading the state after $name"
    read -ra expected <<<"$fields"
    expect_state "the main window after $name" "${expected[@]}"
    close_main_window
done

# --- As Explorer starts it, and from cmd ----------------------------------------------------

echo "as Explorer starts it:"
step="starting kelmora.exe as Explorer does"
# A parent with no console to inherit, as Explorer is: the launcher ends once the program runs.
env "${wine_env[@]}" "$wine" rundll32.exe shell32.dll,ShellExec_RunDLL "$windows_program" \
    >"$work/kelmora.log" 2>&1 || fail "rundll32.exe could not start kelmora.exe"
wait_for_main
step="looking for a console window"
expect_no_console "beside kelmora.exe started as Explorer starts it"
probe close Kelmora || fail "no window to close"
wait_for "end of kelmora after WM_CLOSE" windows_named Kelmora 0

echo "kelmora.exe --version in cmd:"
step="running kelmora.exe --version in cmd"
status=0
version_line=$(env "${wine_env[@]}" timeout "$wait_limit" "$wine" cmd /c \
    "$windows_program --version" 2>"$work/kelmora.log") || status=$?
expect_equal "exit status of kelmora.exe --version in cmd" 0 "$status"
expect_equal "what kelmora.exe --version prints in cmd" "kelmora $expected_version"$'\r' \
    "$version_line"

# --- The title from a copy's file name ------------------------------------------------------

echo "a copy named Kelmora.Test.EXE:"
cp "$program" "$work/Kelmora.Test.EXE"
step="starting Kelmora.Test.EXE"
start_kelmora "$work/Kelmora.Test.EXE"
wait_for_main
click_picture
keys alt+y
expect_box Kelmora "计算电流为：30.39（A）！"
close_box Return
exit_with_alt_z
expect_equal "exit status after Alt+Z" 0 "$exit_status"

# --- A failed start: a platform plugin the program lacks ------------------------------------

echo "-platform nosuch:"
step="starting kelmora.exe with a platform plugin it lacks"
start_kelmora "$program" -platform nosuch
# Qt tells of it in the system's message box, captioned with the program's name; once that is
# dismissed, the program says why on standard error and ends.
wait_for "Qt's message box" windows_named kelmora 1
probe close kelmora || fail "no message box to close"
expect_exit "of a failed start" 1
expect_equal "what a failed start writes" \
    'kelmora: cannot start: Could not find the Qt platform plugin "nosuch" in ""' \
    "$(tr -d '\r' <"$work/kelmora.log")"

echo "PASS: frame, four pairs, calculations and an error box, the comma setting, start /max," \
    "${#show_states[@]} show states, no console when started as Explorer does, --version in" \
    "cmd, the title of Kelmora.Test.EXE, Alt+Z and exit status 0, a failed start"
