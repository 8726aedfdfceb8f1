#!/usr/bin/env bash
# What a Windows screen reader is told by the real kelmora.exe: uia_reader.exe, a UI Automation
# client (IUIAutomation), reads it under Wine on a private Xvfb, in Chinese (zh_CN), while keys
# drive the window as a user would. Needs Wine 10 (Debian 13's): Wine 8 has no IUIAutomation.
# Prints the transcript, what the reader received at each step, and checks it: the window and
# its menu bar of seven items with their access keys; each revealed entry named by its caption,
# and the reveal announced; each box's text reaching the reader as the focus enters it, on OK;
# the focus back on the entry after the box closes; the error box's icon not read as text.
#
# As tests/windows/walk.sh does, every program runs in a Wine virtual desktop, where keys reach
# a box reliably with no window manager.
#
# Usage: uia_reader.sh PATH/TO/kelmora.exe PATH/TO/uia_reader.exe
set -euo pipefail

# A Wine program takes seconds to start, more on a loaded machine.
wait_limit=60
reader=$(realpath "$2")
set -- "$1"
# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# shellcheck source=tests/support/wine.sh
source "$(dirname "$0")/../support/wine.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# run_windows PROGRAM ARGUMENT…: runs a Windows program as a user of zh_CN.
run_windows() {
    env "${wine_env[@]}" "$wine" "$@"
}
reader_pid=""
# The reader is told to end; the lasting wineserver ends with the test.
trap '[ -z "$reader_pid" ] || end "$reader_pid"; wineserver -k 2>/dev/null || true; cleanup' EXIT

# --- The Wine prefix: every program in one virtual desktop ----------------------------------

start_xvfb
step="making the Wine prefix"
wine_desktop "$work/wine" "$work/locale"

# --- The reader: commands through a pipe, what it receives in a file -------------------------

transcript=$work/transcript.txt
mkfifo "$work/commands"
start_reader() {
    step="starting the reader"
    run_windows "$reader" <"$work/commands" >"$transcript" 2>"$work/reader.log" &
    reader_pid=$!
    exec {commands}>"$work/commands"
}
# ask COMMAND: sends COMMAND to the reader.
ask() {
    printf '%s\n' "$1" >&"$commands"
}
# Lines of the transcript from line $seen on; $seen moves on with each step.
seen=1
received() {
    tail -n "+$seen" "$transcript"
}
has_line() { received | grep -qxF -- "$1"; }
# expect_line LINE: waits until the reader has received LINE since the step began.
expect_line() {
    wait_for "\"$1\" from the reader" has_line "$1"
}
# new_step WHAT: the transcript's lines so far are the last step's; prints the step's name.
new_step() {
    seen=$(($(wc -l <"$transcript") + 1))
    step=$1
    echo "== $1"
}
# Prints what the reader received in this step.
show_step() {
    received | sed 's/^/  /'
}

# read_tree TITLE: the tree of the window TITLE, its lines without "tree: ", in $tree.
read_tree() {
    local from
    from=$(($(wc -l <"$transcript") + 1))
    ask "tree $1"
    wait_for "the tree of \"$1\"" tree_ended "$from"
    tree=$(tail -n "+$from" "$transcript" | sed -n 's/^tree: //p')
}
tree_ended() { tail -n "+$1" "$transcript" | grep -qx 'end tree'; }
# A window whose element comes before Windows shows it is read again.
tree_shown() { read_tree "$1" && [[ $tree != "no window titled"* ]]; }
tree_lines_of_main() { tree_shown Kelmora && [[ $tree == *"menu bar"* ]]; }
# tree_has LINE: the tree holds LINE, at whatever depth.
tree_has() {
    local line
    while IFS= read -r line; do
        [ "${line#"${line%%[! ]*}"}" != "$1" ] || return 0
    done <<<"$tree"
    return 1
}
expect_in_tree() {
    tree_has "$1" || fail "expected \"$1\" in the tree:"$'\n'"$tree"
}

# The reveal of a pair, as the program asked UI Automation to announce it: what the reader
# received, or, when UI Automation delivers no notification to a client (Wine 10), what Wine's
# UI Automation core was given, from its trace of the call in the program's output.
notifications_delivered() { ! grep -q '^notifications: not delivered' "$transcript"; }
announced() {
    if notifications_delivered; then
        has_line "notification: \"$1\" (kind 0, processing 2)"
    else
        # Raised on a provider: its address is not 0.
        grep -q "UiaRaiseNotificationEvent (0*[1-9A-F][0-9A-F]*, 0, 2, L\"$(wine_quoted "$1")\"" \
            "$work/kelmora.log"
    fi
}
# Text as Wine's traces quote it, for grep: characters past ASCII as \HHHH.
wine_quoted() {
    local text=$1 quoted="" code i LC_ALL=C.UTF-8
    for ((i = 0; i < ${#text}; i++)); do
        printf -v code '%d' "'${text:i:1}"
        if ((code < 128)); then
            quoted+=${text:i:1}
        else
            printf -v code '\\\\%04x' "$code"
            quoted+=$code
        fi
    done
    printf '%s' "$quoted"
}

# Wine's desktop passes on the keys of its X window slower than an X window takes them.
key_delay=100

start_reader
expect_line listening

new_step "kelmora.exe starts: the window, its menu bar and access keys"
# Wine's trace of UI Automation's calls, among them the notification it cannot deliver.
WINEDEBUG=-all,fixme+uiautomation run_windows "$program" >"$work/kelmora.log" 2>&1 &
app_pid=$!
wait_for "the window's tree" tree_lines_of_main
# What the reader received once the window was there.
seen=$(grep -n '^tree: window "Kelmora"' "$transcript" | tail -n1 | cut -d: -f1)
show_step
expect_equal "the window" 'window "Kelmora"' "$(head -n1 <<<"$tree" | sed 's/ focused$//')"
menu=$(grep -A7 '^  menu bar' <<<"$tree")
expect_equal "the menu bar" '  menu bar ""
    menu item "需用系数(T)" key Alt+T
    menu item "功率因数(U)" key Alt+U
    menu item "三相电压(V)" key Alt+V
    menu item "额定功率(W)" key Alt+W
    menu item "帮助(X)" key Alt+X
    menu item "计算电流(Y)" key Alt+Y
    menu item "退出(Z)" key Alt+Z' "$menu"

# Wine's desktop passes keys to the window only once it has been clicked: a click on the
# picture, at the right of the window, which moves no focus.
ask "place Kelmora"
expect_line_prefix() { received | grep -q "^$1"; }
wait_for "the window's place" expect_line_prefix "place: [0-9]"
read -r _ _ _ right bottom < <(received | grep '^place: ' | tail -n1)
desktop=$(xdotool search --onlyvisible --name '^Wine ' | head -n1)
read_window_place "$desktop"
x xdotool mousemove $((window_x + right - 60)) $((window_y + bottom - 60)) click 1

captions=("需用系数  Kx" "功率因数cosφ" "三相电压  Va" "额定功率  Pe")
values=(0.9 0.9 658.1793 20000)
reveal_keys=(alt+t alt+u alt+v alt+w)
for n in 0 1 2 3; do
    new_step "${reveal_keys[n]}: the pair ${captions[n]} revealed"
    keys "${reveal_keys[n]}"
    wait_for "announcement of \"${captions[n]} ${values[n]}\"" announced \
        "${captions[n]} ${values[n]}"
    read_tree Kelmora
    show_step
    notifications_delivered ||
        echo "  (Wine's UI Automation core was asked to announce \"${captions[n]} ${values[n]}\")"
    expect_in_tree "edit \"${captions[n]}\""
    # The keyboard focus stays where it was.
    ! received | grep -q '^focus: ' || fail "the reveal moved the focus: $(received | grep '^focus: ')"
done

# focused_on TYPE NAME WINDOW: the last focus event was on TYPE "NAME" in WINDOW.
focused_on() {
    [ "$(received | grep '^focus: ' | tail -n1)" == "focus: $1 \"$2\" in window \"$3\"" ]
}
# Tabs until the entry CAPTION has the focus.
tab_to() {
    local tabs=0
    while ((tabs++ < 6)); do
        ! focused_on edit "$1" Kelmora || return 0
        keys Tab
        sleep 1
    done
    focused_on edit "$1" Kelmora || fail "no focus on \"$1\" after Tab: $(received)"
}

# expect_box KEY MESSAGE CAPTION: KEY opens the box of MESSAGE; the focus goes to its OK, in a
# window named by MESSAGE; the box tells a reader of MESSAGE and OK alone, no icon. Return
# closes it, the focus back on the entry CAPTION it left.
expect_box() {
    local message=$2 caption=$3
    new_step "$1: the box \"$message\""
    keys "$1"
    expect_line "focus: button \"OK\" in window \"$message\""
    wait_for "the box's tree" tree_shown kelmora
    show_step
    expect_equal "the box's window" "window \"$message\"" \
        "$(head -n1 <<<"$tree" | sed 's/ focused$//')"
    expect_in_tree "text \"$message\""
    # Enter's name is Qt's, in the user's language.
    grep -qx ' *button "OK" key .* focused' <<<"$tree" ||
        fail "no focused OK in the tree:"$'\n'"$tree"
    if grep -vF "\"$message\"" <<<"$tree" | grep -vF '"OK"' | grep -q '"[^"]'; then
        fail "the box tells a reader more than its message and OK:"$'\n'"$tree"
    fi
    new_step "Return: the box closes"
    keys Return
    expect_line "focus: edit \"$caption\" in window \"Kelmora\""
    show_step
}

new_step "Tab to the entry ${captions[3]}"
tab_to "${captions[3]}"
show_step
expect_box alt+y "计算电流为：30.39（A）！" "${captions[3]}"

new_step "abc typed into ${captions[3]}"
keys ctrl+a
x xdotool type --delay 50 abc
show_step
expect_box alt+y "'abc' is not a valid floating point value." "${captions[3]}"

step="exiting with Alt+Z"
keys alt+z
wait_for "end of kelmora after Alt+Z" app_ended
ask quit
echo "PASS: what a UI Automation client is told: the window, its menu bar and access keys, the" \
    "reveals announced and the entries named by their captions, the boxes' text as the focus" \
    "enters them on OK, and the focus back on the entry"
