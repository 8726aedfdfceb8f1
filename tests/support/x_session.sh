# shellcheck shell=bash
# shellcheck disable=SC2034 # the variables set here are read by the scripts that source it
# The real program on a private Xvfb, driven as a user would: keys through XTEST, clicks into
# the entries, each box read back through the X clipboard after Ctrl+C. For the end-to-end and
# hostile-surroundings tests and the benchmarks that measure windows; the helpers that are not
# X's own come from harness.sh.
#
# Sourced with the program's path as the one argument, or none (as harness.sh takes it):
#   source tests/support/x_session.sh PROGRAM; start_xvfb; …
#
# There is no window manager, so nothing gives a window the focus on its own after a box
# closes: the tests set the X input focus themselves before they send keys. A program's own map
# request is what maps its window.

# shellcheck source=tests/support/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"

# What the clipboard holds before each copy, so that a stale copy cannot pass for a new one.
readonly nothing_copied="(nothing copied yet)"

# Runs an X tool, bounded too, so that a lost event cannot hang the test.
x() {
    local status=0
    timeout "$wait_limit" "$@" || status=$?
    ((status == 0)) || fail "\"$*\" failed with status $status (124: still running after ${wait_limit} s)"
}

xdpyinfo_quiet() { xdpyinfo >/dev/null 2>&1; }

# start_xvfb: starts the private Xvfb and sets DISPLAY to it.
start_xvfb() {
    step="starting Xvfb"
    local display_fd
    exec {display_fd}>"$work/display"
    # Without -noreset the server resets whenever its last client leaves, as the probe below
    # does, and drops a client that connects meanwhile.
    serve "$work/xvfb.log" Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp \
        -noreset
    exec {display_fd}>&-
    wait_for "display number from Xvfb" grep -qx '[0-9]\+' "$work/display"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    wait_for "answer from Xvfb on $DISPLAY" xdpyinfo_quiet
}

# What a program started on the Xvfb's display runs under: Qt's X11 plugin, the private runtime
# directory.
xvfb_env=(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime")
# on_xvfb COMMAND…: runs COMMAND on the Xvfb's display.
on_xvfb() {
    "${xvfb_env[@]}" "$@"
}

# start_program [ENV ARGUMENT…] PROGRAM : starts PROGRAM in the background on the Xvfb's
# display with a private runtime directory; the arguments go to env(1) as they are, so they can
# set (NAME=VALUE), unset (-u NAME) or reset signal handling (--default-signal=SIG). The
# program's output goes to $work/kelmora.log, its process id to $app_pid.
start_program() {
    "${xvfb_env[@]}" env "$@" >"$work/kelmora.log" 2>&1 &
    app_pid=$!
}

# The newest mapped top-level window named exactly NAME, in $found_window.
# xdotool matches names as case-insensitive patterns, so the names are compared again here.
find_window() {
    local name=$1 window
    found_window=""
    for window in $(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | sort -n); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" == "$name" ] && found_window=$window
    done
    [ -n "$found_window" ]
}

window_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Puts the place and size of WINDOW in $window_x, $window_y, $window_width, $window_height.
read_window_place() {
    local key value
    window_x="" window_y="" window_width="" window_height=0
    while IFS='=' read -r key value; do
        case $key in
        X) window_x=$value ;;
        Y) window_y=$value ;;
        WIDTH) window_width=$value ;;
        HEIGHT) window_height=$value ;;
        esac
    done < <(xdotool getwindowgeometry --shell "$1")
}

# The form's geometry, as window/tform1.cpp sets it: the entries' left edge, width, height and
# tops in the client area below the menu bar, whose bottom the picture fills.
readonly entry_left=105 entry_width=75 entry_height=28 picture_height=223
readonly -a entry_tops=(30 69 109 149)

# Waits for the main window; puts it in $main, its place in $window_x and the rest, and the
# corner of its client area below the menu bar (which lies at the window's bottom) in $client_x
# and $client_y.
wait_for_main_window() {
    step="waiting for the main window"
    wait_for "mapped window named \"Kelmora\"" find_window Kelmora
    main=$found_window
    read_window_place "$main"
    client_x=$window_x
    client_y=$((window_y + window_height - picture_height))
}

# The seams: how the clipboard is read and emptied and how a box is found, X's own here. A
# script whose windows X cannot read names its own functions after sourcing this file (the
# Windows walk, tests/windows/walk.sh, asks Windows), and places $main, $client_x and $client_y
# itself:
#   seam_empty_clipboard   empties the clipboard; returns once it is empty
#   seam_read_clipboard    puts the clipboard's text in $clipboard; fails while it holds none
#   seam_find_box TITLE    true once a box named TITLE is open beside the main window
#   seam_box_gone          true once that box has closed
seam_empty_clipboard=x_empty_clipboard
seam_read_clipboard=x_read_clipboard
seam_find_box=x_find_box
seam_box_gone=x_box_gone

x_read_clipboard() {
    local text
    # The "x" keeps command substitution from taking away the final line end.
    text=$(xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null && printf x) || return 1
    clipboard=${text%x}
}
x_clipboard_cleared() { x_read_clipboard && [ "$clipboard" == "$nothing_copied" ]; }
x_empty_clipboard() {
    # xclip stays in the background to serve the text until the program takes the clipboard.
    printf '%s' "$nothing_copied" | xclip -i -selection clipboard >/dev/null 2>&1
    wait_for "cleared clipboard" x_clipboard_cleared
}
clipboard_changed() { "$seam_read_clipboard" && [ "$clipboard" != "$nothing_copied" ]; }

# The newest mapped window named exactly TITLE other than WINDOW, in $found_window.
find_window_besides() { # WINDOW TITLE
    local window
    found_window=""
    for window in $(xdotool search --onlyvisible --name "^${2}\$" 2>/dev/null | sort -n); do
        [ "$window" == "$1" ] || [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$2" ] ||
            found_window=$window
    done
    [ -n "$found_window" ]
}
# The box, in $box, is focused.
x_find_box() { find_window_besides "$main" "$1" && box=$found_window && focus "$box"; }
x_box_gone() { window_gone "$box"; }

# Milliseconds between the keys sent, and between the characters typed.
key_delay=12
type_delay=10
# keys CHORD…: sends xdotool key chords to the focused window.
keys() {
    x xdotool key --delay "$key_delay" "$@"
}

# Sends KEYS (xdotool key chords) to the focused window and puts what they copy in $clipboard.
copy_with() {
    "$seam_empty_clipboard"
    keys "$@"
    wait_for "new clipboard text after $*" clipboard_changed
}

focus() {
    x xdotool windowfocus --sync "$1"
}

# Clicks the middle of entry N (1 to 4).
click_entry() {
    x xdotool mousemove $((client_x + entry_left + entry_width / 2)) \
        $((client_y + entry_tops[$1 - 1] + entry_height / 2)) click 1
}

entry_names=(Kx cosφ Va Pe)

# Checks that the focused entry N holds TEXT.
expect_focused_entry() { # N TEXT
    copy_with ctrl+a ctrl+c
    expect_equal "text of entry ${entry_names[$1 - 1]}" "$2" "$clipboard"
}

expect_entry() { # N TEXT
    click_entry "$1"
    expect_focused_entry "$@"
}

set_entry() { # N TEXT
    click_entry "$1"
    keys ctrl+a
    x xdotool type --delay "$type_delay" -- "$2"
    expect_focused_entry "$@"
}

# What Ctrl+C in a box with CAPTION and MESSAGE copies, in $box_copy.
make_box_copy() {
    local line="---------------------------"$'\r\n'
    printf -v box_copy '%s%s\r\n%s%s\r\n%sOK   \r\n%s' "$line" "$1" "$line" "$2" "$line" "$line"
}

# expect_box TITLE MESSAGE : after the key that opens a box, waits for the box named TITLE,
# checks what Ctrl+C copies from it and leaves it open.
expect_box() {
    wait_for "box named \"$1\"" "$seam_find_box" "$1"
    copy_with ctrl+c
    make_box_copy "$1" "$2"
    expect_equal "what Ctrl+C copied from the box" "$box_copy" "$clipboard"
}

# Closes the open box with KEY.
close_box() {
    keys "$1"
    wait_for "box to close on $1" "$seam_box_gone"
}

# wait_for_exit WHAT: waits for the program to end; puts its exit status in $exit_status.
wait_for_exit() {
    wait_for "$1" app_ended
    exit_status=0
    wait "$app_pid" || exit_status=$?
    app_pid=""
}

# Ends the program with Alt+Z in its main window; puts its exit status in $exit_status.
exit_with_alt_z() {
    step="exiting with Alt+Z"
    focus "$main"
    keys alt+z
    wait_for_exit "end of kelmora after Alt+Z"
}
