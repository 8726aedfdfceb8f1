#!/usr/bin/env bash
# End-to-end walk of the real kelmora.exe under Wine on a private Xvfb, in Chinese (zh_CN):
# the four pairs revealed, values typed, currents computed, each box read from the Windows
# clipboard after Ctrl+C (with its CR LF line ends), an error box; the comma of the regional
# settings; the window's frame; the show states asked for at start (start /max, and
# SW_SHOWMINNOACTIVE); the title taken from a copy's file name; Alt+Z and exit status 0; a start
# that fails for want of a platform plugin.
#
# Keys reach a box reliably only inside a Wine virtual desktop when no window manager runs, so
# every program runs in one. With no window manager a window Windows calls maximised or
# minimised keeps its X size, so window_probe.exe asks Windows instead of X.
#
# Usage: walk.sh PATH/TO/kelmora.exe PATH/TO/window_probe.exe
set -euo pipefail

# A Wine program takes seconds to start, more on a loaded machine.
wait_limit=60
probe=$(realpath "$2")
set -- "$1"
# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# wine COMMAND…: runs a Windows program in Chinese, as a user of zh_CN; the shell itself keeps
# its own locale, which this machine may not have.
wine() {
    LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$wine" "$@"
}
# The lasting wineserver ends with the test.
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT

# Runs window_probe.exe, bounded; its output in $probed, the final line end dropped.
probe() {
    probed=$(wine_bounded "$@")
}
probe_keeping_line_ends() {
    probed=$(wine_bounded "$@" && printf x)
}
wine_bounded() {
    LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 timeout "$wait_limit" "$wine" "$probe" "$@" 2>/dev/null
}

# Sends key chords to the focused window of Wine's desktop, a pause between them: Alt chords
# sent in one burst were seen to reveal nothing.
keys() {
    x xdotool key --delay 100 "$@"
}

# Waits for the top-most window named TITLE; puts its state line in $window_state.
wait_for_windows_window() {
    wait_for "window named \"$1\"" probe window "$1"
    window_state=$probed
}

# expect_state WHAT NAME=VALUE… : checks the given fields of $window_state.
expect_state() {
    local what=$1 field
    shift
    for field in "$@"; do
        [[ " $window_state " == *" $field "* ]] ||
            fail "$what: expected $field in \"$window_state\""
    done
}

# start_kelmora COMMAND… : starts COMMAND (a Windows program and its arguments) under Wine in
# the background, its output in $work/kelmora.log, its process id in $app_pid.
start_kelmora() {
    wine "$@" >"$work/kelmora.log" 2>&1 &
    app_pid=$!
}

# The X window of Wine's virtual desktop, in $desktop, and its place.
find_desktop() {
    desktop=$(xdotool search --onlyvisible --name 'Wine desktop' 2>/dev/null | head -n 1)
    [ -n "$desktop" ]
}

# Waits for the main window; the corner of the area below its menu bar (the picture's) on the X
# screen in $client_x, $client_y. Qt's menu bar lies inside Windows' client area, whose bottom
# the picture's 223 pixels fill.
wait_for_main() {
    step="waiting for the main window"
    wait_for_windows_window Kelmora
    wait_for "Wine's virtual desktop" find_desktop
    read_window_place "$desktop"
    local client=${window_state##*client=} left top height
    IFS=',x' read -r left top _ height <<<"$client"
    client_x=$((window_x + left))
    client_y=$((window_y + top + height - 223))
}

# Clicks the picture, right of the fields: Wine's desktop passes keys to the window only once
# it has been clicked, though Windows calls the window the foreground one from its start.
click_picture() {
    focus "$desktop"
    x xdotool mousemove $((client_x + 300)) $((client_y + 100)) click 1
}

# Clicks the middle of entry N (1 to 4).
click_entry() {
    local -a tops=(30 69 109 149)
    x xdotool mousemove $((client_x + 105 + 75 / 2)) $((client_y + tops[$1 - 1] + 28 / 2)) click 1
}

clipboard_emptied() { probe clear-clipboard; }
# The "x" keeps command substitution from taking away the final line end.
windows_clipboard_changed() {
    probe_keeping_line_ends clipboard && clipboard=${probed%x} && [ -n "$clipboard" ]
}

# Sends KEYS and puts what they copy onto the Windows clipboard in $clipboard.
copy_with() {
    wait_for "emptied clipboard" clipboard_emptied
    keys "$@"
    wait_for "new clipboard text after $*" windows_clipboard_changed
}

set_entry() { # N TEXT
    click_entry "$1"
    keys ctrl+a
    x xdotool type --delay 20 -- "$2"
    copy_with ctrl+a ctrl+c
    expect_equal "text of entry ${entry_names[$1 - 1]}" "$2" "$clipboard"
}

box_count() { probe count "$1" && [ "$probed" == "$2" ]; }

# expect_box TITLE MESSAGE [COUNT]: after the key that opens a box, waits until COUNT (1)
# windows are named TITLE, checks what Ctrl+C copies from the box and prints it.
expect_box() {
    wait_for "box named \"$1\"" box_count "$1" "${3:-1}"
    copy_with ctrl+c
    make_box_copy "$1" "$2"
    expect_equal "what Ctrl+C copied from the box" "$box_copy" "$clipboard"
    printf '  box: %s\n' "$(visible "$clipboard")"
}

close_box() { # KEY TITLE [COUNT]: COUNT windows named TITLE remain (0)
    keys "$1"
    wait_for "box to close on $1" box_count "$2" "${3:-0}"
}

# Ends the program with Alt+Z; checks it ends with status 0.
exit_with_alt_z() {
    step="exiting with Alt+Z"
    focus "$desktop"
    keys alt+z
    wait_for "end of kelmora after Alt+Z" app_ended
    expect_ended_well
}
expect_ended_well() {
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    expect_equal "exit status" 0 "$status"
}

# calculate KX COSPHI VA PE MESSAGE [TITLE] : types the four values, computes with Alt+Y and
# checks the box (one named TITLE, "kelmora" by default).
calculate() {
    step="calculating with Kx=$1 cosφ=$2 Va=$3 Pe=$4"
    focus "$desktop"
    local n values=("$1" "$2" "$3" "$4")
    for n in 1 2 3 4; do
        set_entry "$n" "${values[$n - 1]}"
    done
    keys alt+y
}

# --- The Wine prefix: every program in one virtual desktop ----------------------------------

start_xvfb
step="making the Wine prefix"
mkdir "$WINEPREFIX"
wineserver -p
LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 timeout 300 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed"
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
international='HKCU\Control Panel\International'
wine reg add "$international" /v sDecimal /d . /f >/dev/null 2>&1
# Wine's explorer reads which desktop to show as it starts: a new wineserver starts a new one.
wineserver -k
wineserver -w
wineserver -p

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
close_box Return kelmora
calculate 1 0.8 658.1793 20000
expect_box kelmora "计算电流为：37.98（A）！"
close_box Return kelmora
calculate 0.9 0.9 0 20000
expect_box kelmora "Floating point division by zero."
close_box Escape kelmora
calculate 0.9 0.9 658.1793 abc
expect_box kelmora "'abc' is not a valid floating point value."
close_box Return kelmora
exit_with_alt_z

# --- The comma of the regional settings -----------------------------------------------------

echo "sDecimal \",\":"
wine reg add "$international" /v sDecimal /d , /f >/dev/null 2>&1
step="starting kelmora.exe with a comma for the decimal separator"
start_kelmora "$program"
wait_for_main
click_picture
keys alt+t alt+u alt+v alt+w
calculate 0.9 0.9 658.1793 20000
expect_box kelmora "'0.9' is not a valid floating point value."
close_box Return kelmora
calculate 0,9 0,9 658,1793 20000
expect_box kelmora "计算电流为：30,39（A）！"
close_box Return kelmora
exit_with_alt_z
wine reg add "$international" /v sDecimal /d . /f >/dev/null 2>&1

# --- Show states asked for at start ---------------------------------------------------------

echo "start /max:"
step="starting kelmora.exe with start /max"
start_kelmora start /wait /max /unix "$program"
wait_for_main
click_picture
# Qt maximises a window without a maximise button by lending it one for the moment.
expect_state "the main window after start /max" zoomed=1 iconic=0 maximize_box=0
exit_with_alt_z

echo "SW_SHOWMINNOACTIVE:"
step="starting kelmora.exe minimised without activation"
start_kelmora "$probe" start 7 "$(winepath -w "$program")"
wait_for_main
expect_state "the main window after SW_SHOWMINNOACTIVE" zoomed=0 iconic=1 foreground=0
step="closing the minimised window"
probe close Kelmora || fail "no window to close"
wait_for "end of kelmora after WM_CLOSE" app_ended
expect_ended_well

# --- The title from a copy's file name ------------------------------------------------------

echo "a copy named Kelmora.Test.EXE:"
cp "$program" "$work/Kelmora.Test.EXE"
step="starting Kelmora.Test.EXE"
start_kelmora "$work/Kelmora.Test.EXE"
wait_for_main
click_picture
keys alt+y
# The box and the main window share the title.
expect_box Kelmora "计算电流为：30.39（A）！" 2
close_box Return Kelmora 1
exit_with_alt_z

# --- A failed start: a platform plugin the program lacks ------------------------------------

echo "-platform nosuch:"
step="starting kelmora.exe with a platform plugin it lacks"
start_kelmora "$program" -platform nosuch
# Qt tells of it in the system's message box, captioned with the program's name; once that is
# dismissed, the program says why on standard error and ends.
wait_for "Qt's message box" box_count kelmora 1
probe close kelmora || fail "no message box to close"
wait_for "end of kelmora after its message box" app_ended
status=0
wait "$app_pid" || status=$?
app_pid=""
expect_equal "exit status of a failed start" 1 "$status"
expect_equal "what a failed start writes" \
    'kelmora: cannot start: Could not find the Qt platform plugin "nosuch" in ""' \
    "$(tr -d '\r' <"$work/kelmora.log")"

echo "PASS: frame, four pairs, calculations and an error box, the comma setting, start /max," \
    "SW_SHOWMINNOACTIVE, the title of Kelmora.Test.EXE, Alt+Z and exit status 0, a failed start"
