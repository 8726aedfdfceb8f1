# shellcheck shell=bash
# shellcheck disable=SC2034 # the variables set here are read by check.sh, which sources this file
# shellcheck disable=SC2154 # $checks, $version, $user_programs, $start_menu and $probe are check.sh's
# What packaging/windows/check.sh asserts of the zip and the installer, after
# tests/support/x_session.sh and tests/support/wine.sh: Windows paths turned into this machine's,
# snapshots of what the prefix holds, an install's files, shortcut and uninstall entry, the
# installer's windows read and photographed, the installed program computing.

wineserver_wait() { timeout 120 wineserver -w || fail "Wine's programs still running after 120 s"; }

# wine_wait PROGRAM ARGUMENT…: runs a Windows program and waits for it and every program it
# started (an uninstaller runs from a copy of itself); returns its exit status.
wine_wait() {
    local status=0
    timeout 120 env "${wine_env[@]}" "$wine" "$@" >>"$checks/wine.log" 2>&1 || status=$?
    wineserver_wait
    return $status
}

# unix_path WINDOWS-PATH: the path of a file on drive C in the prefix.
unix_path() {
    local path=${1#[Cc]:}
    printf '%s' "$WINEPREFIX/drive_c${path//\\//}"
}

# files_in FOLDER: the names of FOLDER's files on one line, in the C locale's order whatever the
# caller's collation (en_US.UTF-8's folds case).
files_in() {
    (cd "$1" && LC_ALL=C && echo *)
}

# snapshot FILE: the prefix's files, for expect_nothing_left.
snapshot() {
    wineserver_wait
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort) >"$1"
}

# expect_nothing_left SNAPSHOT: the prefix's files as in SNAPSHOT, and no registry key or value
# that names Kelmora. The uninstaller runs from a copy of itself in the temporary folder, which
# Windows cannot delete while it runs: NSIS has Windows delete it at the next start
# (PendingFileRenameOperations), so such files count as gone when they are listed there.
expect_nothing_left() {
    snapshot "$checks/now"
    local path pending left=()
    # With its backslashes single: "\??\C:\users\…\Un.exe\0\0…".
    pending=$(grep -h '^"PendingFileRenameOperations"=' "$WINEPREFIX"/system.reg |
        sed 's/\\\\/\\/g') || true
    while IFS= read -r path; do
        # shellcheck disable=SC1003 # the backslashes are Windows'
        [[ $path == 'C:\users\'*'\Temp\'* ]] && [[ $pending == *"\\??\\$path\\0"* ]] && continue
        # A later uninstaller deletes the copy an earlier one left, not its folder, which
        # Windows' own cleaning of the temporary folder takes.
        # shellcheck disable=SC1003
        [[ $path == 'C:\users\'*'\Temp\~nsu'*'.tmp' ]] &&
            [ -z "$(ls -A "$(unix_path "$path")")" ] && continue
        left+=("$path")
    done < <(LC_ALL=C comm -13 "$1" "$checks/now" | sed 's|^\./|C:\\|; s|/|\\|g')
    [ ${#left[@]} -eq 0 ] || fail "$(printf 'files left:'; printf ' "%s"' "${left[@]}")"
    # Of the temporary folder's files, an uninstaller's copy goes as said.
    local gone
    gone=$(LC_ALL=C comm -23 "$1" "$checks/now" | grep -v '^\./users/[^/]*/Temp/' || true)
    [ -z "$gone" ] || fail "files gone: $gone"
    local registry
    registry=$(grep -i -n kelmora "$WINEPREFIX"/*.reg) && fail "left in the registry: $registry"
    return 0
}

# uninstall_entry ROOT: the values of Kelmora's uninstall entry under ROOT (HKCU, HKLM), one a
# line as NAME|TYPE|DATA; nothing when there is none.
uninstall_entry() {
    env "${wine_env[@]}" "$wine" reg query \
        "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelmora" 2>/dev/null |
        tr -d '\r' | sed -n 's/^    \([A-Za-z]*\)    \(REG_[A-Z]*\)    \(.*\)$/\1|\2|\3/p'
}

# expect_installed FOLDER EXE [VERSION]: one copy of Kelmora, of EXE, in the Windows folder
# FOLDER, for the current user: its files, the Start menu's shortcut, the uninstall entry.
expect_installed() {
    local folder=$1 exe=$2 entry_version=${3-$version}
    local unix_folder
    unix_folder=$(unix_path "$folder")
    expect_equal "files in $folder" "LICENSE.txt kelmora.exe uninstall.exe" \
        "$(files_in "$unix_folder")"
    cmp "$exe" "$unix_folder/kelmora.exe" || fail "kelmora.exe in $folder is not $exe"
    expect_equal "shortcuts naming Kelmora in the prefix" \
        "$(unix_path "$start_menu\\Kelmora.lnk")" \
        "$(find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o \
            -iname '*kelmora*.lnk' -print)"
    strings "$(unix_path "$start_menu\\Kelmora.lnk")" | grep -qxF "$folder\\kelmora.exe" ||
        fail "the shortcut does not lead to $folder\\kelmora.exe"
    local size
    size=$(uninstall_entry HKCU | sed -n 's/^EstimatedSize|REG_DWORD|0x//p')
    if [ -z "$size" ] || (("16#$size" < $(stat -c %s "$exe") / 1024)); then
        fail "the uninstall entry's EstimatedSize (0x$size KB) is not the program's size"
    fi
    expect_equal "the current user's uninstall entry" \
        "DisplayIcon|REG_SZ|$folder\\kelmora.exe,0
DisplayName|REG_SZ|Kelmora
DisplayVersion|REG_SZ|$entry_version
InstallLocation|REG_SZ|$folder
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
Publisher|REG_SZ|The Kelmora developers
QuietUninstallString|REG_SZ|\"$folder\\uninstall.exe\" /S
UninstallString|REG_SZ|\"$folder\\uninstall.exe\"" \
        "$(uninstall_entry HKCU | grep -v '^EstimatedSize|' | LC_ALL=C sort)"
}

# lock_folder FOLDER: a folder nothing can be written in, root included.
locked_folder=""
lock_folder() {
    mkdir -p "$1"
    locked_folder=$1
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$1" || fail "chattr +i $1 failed: this file system keeps no immutable flag"
    else
        chmod a-w "$1"
    fi
}
unlock_folder() {
    [ -n "$locked_folder" ] || return 0
    chattr -i "$locked_folder" 2>/dev/null || true
    chmod u+w "$locked_folder"
    locked_folder=""
}

# screenshot FILE.png [WINDOW]: the window (the whole screen by default) as PNG.
screenshot() {
    local which=(-root)
    [ -z "${2-}" ] || which=(-id "$2")
    xwd -silent "${which[@]}" | xwdtopnm 2>/dev/null | pnmtopng >"$1" ||
        fail "no screenshot $1"
}

# installer_page FILE.png BUTTON: waits for the installer's window to show a page with the button
# BUTTON (its text as Windows holds it, "下一步(&N) >"), other than the one last photographed
# and steady, then photographs it into FILE.png and focuses the window.
installer_window=""
last_page=""
installer_page() {
    if [ -z "$installer_window" ] || window_gone "$installer_window"; then
        wait_for "installer window" find_installer
        installer_window=$found_window
    fi
    wait_for "page with the button \"$2\"" shows_text "$2"
    wait_for "next page of the installer" steady_new_page
    cp "$checks/page.png" "$1"
    focus "$installer_window"
}
find_installer() {
    local window
    found_window=""
    for window in $(xdotool search --onlyvisible --name '^Kelmora' 2>/dev/null | sort -n); do
        [ -n "$found_window" ] || found_window=$window
    done
    [ -n "$found_window" ]
}
# Three photographs half a second apart, none of the last page: steady when one is the same as
# one before it. A page whose entry has the focus shows a caret that blinks every half second,
# so that photographs in step with it can each differ from the one just before (seen on the
# folder page of a loaded machine), never from the one before that.
steady_new_page() {
    local shots=() shot i
    for i in 1 2 3; do
        ((i == 1)) || sleep 0.5
        screenshot "$checks/page.png" "$installer_window"
        shot=$(md5sum <"$checks/page.png" | cut -d" " -f1)
        [[ " $last_page " != *" $shot "* ]] || return 1
        shots+=("$shot")
    done
    [ "${shots[1]}" == "${shots[0]}" ] || [ "${shots[2]}" == "${shots[1]}" ] ||
        [ "${shots[2]}" == "${shots[0]}" ] || return 1
    last_page="${shots[*]}"
}

# find_box_over WINDOW NAME-PATTERN: a window whose name matches NAME-PATTERN other than WINDOW,
# in $found_window: a box over a window of the same name.
find_box_over() {
    local window
    found_window=""
    for window in $(xdotool search --onlyvisible --name "$2" 2>/dev/null); do
        [ "$window" == "$1" ] || found_window=$window
    done
    [ -n "$found_window" ]
}
# find_box: a window of the installer other than its own, in $found_window.
find_box() { find_box_over "$installer_window" '^Kelmora'; }

# Puts the texts of the windows on the screen and their controls, read from the Windows side,
# in $window_texts, one a line.
read_window_texts() {
    window_texts=$(env "${wine_env[@]}" "$wine" "$probe" texts | tr -d '\r') ||
        fail "window_probe.exe texts failed"
}
# shows_text TEXT: a window or control on the screen shows TEXT, lines and all.
shows_text() {
    read_window_texts
    [[ $'\n'$window_texts$'\n' == *$'\n'"${1//$'\r'/}"$'\n'* ]]
}

# expect_box_text TEXT: the open message box says TEXT.
expect_box_text() {
    shows_text "$1" ||
        fail "$(printf 'no window says\n%s\nThe texts shown:\n%s' "$1" "$window_texts")"
}

# cancel_installer: cancels the installer on its page and confirms.
cancel_installer() {
    focus "$installer_window"
    x xdotool key Escape
    wait_for "box asking to cancel" find_box
    box=$found_window
    focus "$box"
    close_box Return
    wait_for "end of the installer" app_ended
    wineserver_wait
    app_pid=""
}

# expect_program_computes EXE TITLE: the Windows program EXE starts and shows its main window;
# Alt+Y computes the current of its default values into a box captioned TITLE (the application
# title, from the program file's name), read back as the box copies it on Ctrl+C; Alt+Z ends it
# with exit status 0.
expect_program_computes() {
    start_program "${wine_env[@]}" "$wine" "$1"
    wait_for_main_window
    focus "$main"
    keys alt+y
    wait_for "box named \"$2\"" "$seam_find_box" "$2"
    copy_with ctrl+c
    # Wine's clipboard bridge gives X clients LF where Windows holds CR LF.
    make_box_copy "$2" "计算电流为：30.39（A）！"
    expect_equal "what Ctrl+C copied from the box" "${box_copy//$'\r'/}" "$clipboard"
    close_box Return
    exit_with_alt_z
    expect_equal "exit status of kelmora" 0 "$exit_status"
    wineserver_wait
}

# expect_shortcut_starts LINK: the shortcut LINK (a Windows path) starts Kelmora as a click on it
# in Explorer does (ShellExecute from a program with no console to inherit), with no console
# window beside it (Wine's are of the class WineConsoleClass, Windows' ConsoleWindowClass);
# Alt+Z ends it. The launcher ends as soon as the program has started.
expect_shortcut_starts() {
    env "${wine_env[@]}" "$wine" rundll32.exe shell32.dll,ShellExec_RunDLL "$1" \
        >>"$checks/wine.log" 2>&1 || fail "rundll32.exe could not open $1"
    wait_for_main_window
    step="looking for a console window"
    local consoles
    consoles=$(env "${wine_env[@]}" "$wine" "$probe" windows-of-class WineConsoleClass) ||
        fail "window_probe.exe windows-of-class failed"
    expect_equal "console windows beside Kelmora started from $1" "" "$consoles"
    focus "$main"
    keys alt+z
    wait_for "end of Kelmora after Alt+Z" window_gone "$main"
    wineserver_wait
}
