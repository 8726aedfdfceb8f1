#!/usr/bin/env bash
# Checks the Windows zip and installer that packaging/windows/build.sh made in OUT-DIR, under
# Wine (tests/support/wine.sh) on a private Xvfb, with a private Wine prefix and home in
# OUT-DIR/check and under zh_CN.UTF-8 (a private glibc locale, LOCPATH, so that Wine opens paths
# holding Chinese characters); what it asserts is in assertions.sh:
#   - the silent per-user install: its files, Start-menu shortcut and uninstall entry where
#     Windows keeps them, and the installed program starting, from its shortcut too, with no
#     console window;
#   - the silent uninstall: no file, shortcut or registry key of Kelmora's left, and the files
#     a user put in the install folder kept, as are those of a folder chosen with /D=;
#   - installing twice in a row, over an older version in another folder, and after the user
#     deleted the install folder by hand: one copy;
#   - the zip unpacked into a folder whose path holds spaces and Chinese characters, run there;
#   - a folder the installer cannot write: a clear message, nothing written;
#   - packing the same exe again gives the same bytes, under another time zone, umask and
#     locale (en_US.UTF-8, whose collation folds case), and so do the files of a second build
#     (AGAIN-DIR, when given).
# The installer's pages, as a user sees them under zh_CN, are kept in OUT-DIR/check/pages. The
# caller's locale changes nothing of it.
#
# Usage: packaging/windows/check.sh BUILD-DIR OUT-DIR [AGAIN-DIR]
#        BUILD-DIR  the windows build OUT-DIR's kelmora.exe comes from: its icon
#                   (app/kelmora.ico), for packing again, and window_probe.exe, which reads
#                   what the windows show from the Windows side, built there if need be
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ] || [ ! -f "$1/CMakeCache.txt" ] || [ ! -f "$2/kelmora.exe" ]; then
    echo "usage: $0 BUILD-DIR OUT-DIR [AGAIN-DIR]   (OUT-DIR made by packaging/windows/build.sh)" >&2
    exit 2
fi
build=$(realpath "$1")
out=$(realpath "$2")
again=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")" && pwd)
icon=$build/app/kelmora.ico
probe=$build/window_probe.exe
# shellcheck source=scripts/packages.sh
source "$here/../../scripts/packages.sh"
ensure_packages "${KELMORA_WINDOWS_PACKAGES[@]}" "${KELMORA_WINDOWS_PACKAGING_PACKAGES[@]}" \
    "${KELMORA_WINDOWS_PACKAGING_CHECK_PACKAGES[@]}"

# Wine's first start in a new prefix is slow.
wait_limit=60
# The session starts programs it finds itself, and is given none.
set --
# shellcheck source=tests/support/x_session.sh
source "$here/../../tests/support/x_session.sh"
# shellcheck source=tests/support/wine.sh
source "$here/../../tests/support/wine.sh"
# shellcheck source=packaging/windows/assertions.sh
source "$here/assertions.sh"

checks=$out/check
# A locked folder of an earlier run that stopped half-way.
[ ! -d "$checks/prefix/drive_c/Locked" ] || chattr -i "$checks/prefix/drive_c/Locked" 2>/dev/null ||
    true
rm -rf "$checks"
mkdir -p "$checks/home"
# Before HOME is the check's: the build finds the toolchain in the caller's cache.
step="building window_probe.exe"
cmake --build "$build" --target window_probe >"$checks/build.log" 2>&1 ||
    fail "window_probe.exe did not build; the build's output is in $checks/build.log"
export HOME=$checks/home
step="making the zh_CN.UTF-8 and en_US.UTF-8 locales"
wine_chinese "$checks/locale"
private_locale "$checks/locale" en_US

setups=("$out"/kelmora-*-windows-x86_64-setup.exe)
zips=("$out"/kelmora-*-windows-x86_64.zip)
step="finding the zip and the installer in $out"
if [ ${#setups[@]} -ne 1 ] || [ ! -f "${setups[0]}" ] ||
    [ ${#zips[@]} -ne 1 ] || [ ! -f "${zips[0]}" ]; then
    fail "not one zip and one installer"
fi
setup=${setups[0]}
zip_file=${zips[0]}
version=${setup##*/kelmora-}
version=${version%-windows-x86_64-setup.exe}

# --- Same bytes --------------------------------------------------------------------------------

# Under another time zone, umask and locale than the first packing: C.UTF-8, and en_US.UTF-8,
# whose collation sorts "kelmora.exe" before "LICENSE.txt".
for locale in C.UTF-8 en_US.UTF-8; do
    step="packing the same exe again under $locale"
    locale_path=()
    [ "$locale" == C.UTF-8 ] || locale_path=(LOCPATH="$checks/locale")
    env TZ=Pacific/Kiritimati LC_ALL=$locale "${locale_path[@]}" bash -c 'umask 077 && "$@"' - \
        "$here/build.sh" "$out/kelmora.exe" "$icon" "$checks/repacked-$locale" >/dev/null
    for file in "$zip_file" "$setup"; do
        cmp "$file" "$checks/repacked-$locale/${file##*/}" ||
            fail "${file##*/} differs when packed again under $locale"
    done
done
if [ -n "$again" ]; then
    step="comparing with the second build in $again"
    for file in "$out/kelmora.exe" "$zip_file" "$setup"; do
        cmp "$file" "$again/${file##*/}" || fail "${file##*/} differs in the second build"
    done
fi

# --- Install, run, uninstall -------------------------------------------------------------------

start_xvfb
step="making the Wine prefix"
wine_prefix "$checks/prefix"
wineserver_wait
trap 'unlock_folder; timeout 20 wineserver -k 2>/dev/null || true; cleanup' EXIT
folder=$(env "${wine_env[@]}" "$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
user_programs=$folder\\Programs
start_menu="${folder%\\Local}\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
[ -d "$(unix_path "$folder")" ] || fail "no local application data folder ($folder)"
# Windows' folder for programs installed per user (FOLDERID_UserProgramFiles), which a new
# prefix lacks: made once by whichever program installs first, and kept.
mkdir -p "$(unix_path "$user_programs")"
snapshot "$checks/before"

step="installing silently for the current user"
wine_wait "$setup" /S
expect_installed "$user_programs\\Kelmora" "$out/kelmora.exe"
expect_equal "the all-users uninstall entry" "" "$(uninstall_entry HKLM)"
step="starting the installed program"
expect_program_computes "$(unix_path "$user_programs\\Kelmora\\kelmora.exe")" kelmora

step="starting the installed program from its Start-menu shortcut"
expect_shortcut_starts "$start_menu\\Kelmora.lnk"

step="installing again over the same version"
wine_wait "$setup" /S
expect_installed "$user_programs\\Kelmora" "$out/kelmora.exe"

step="uninstalling silently, a file of the user's in the install folder"
user_file=$(unix_path "$user_programs\\Kelmora\\我的笔记.txt")
printf 'Kx 0.9\r\n' >"$user_file"
wine_wait "$(unix_path "$user_programs\\Kelmora\\uninstall.exe")" /S
expect_equal "what the uninstaller left in $user_programs\\Kelmora" 我的笔记.txt \
    "$(files_in "$(unix_path "$user_programs\\Kelmora")")"
rm "$user_file"
rmdir "$(unix_path "$user_programs\\Kelmora")"
expect_nothing_left "$checks/before"

step="installing again after the user deleted the install folder by hand"
wine_wait "$setup" /S
rm -r "$(unix_path "$user_programs\\Kelmora")"
wine_wait "$setup" /S || fail "the installer exited with status $?"
expect_installed "$user_programs\\Kelmora" "$out/kelmora.exe"
wine_wait "$(unix_path "$user_programs\\Kelmora\\uninstall.exe")" /S
expect_nothing_left "$checks/before"

step="installing with /D= into a folder that holds the user's files"
shared='C:\工具'
mkdir -p "$(unix_path "$shared\\数据")"
printf 'mine\r\n' >"$(unix_path "$shared\\readme.txt")"
printf 'deeper\r\n' >"$(unix_path "$shared\\数据\\kelmora.txt")"
snapshot "$checks/shared"
wine_wait "$setup" /S "/D=$shared" || fail "the installer exited with status $?"
expect_equal "files in $shared" "LICENSE.txt kelmora.exe readme.txt uninstall.exe 数据" \
    "$(files_in "$(unix_path "$shared")")"
cmp "$out/kelmora.exe" "$(unix_path "$shared\\kelmora.exe")" || fail "kelmora.exe in $shared"
step="uninstalling from the folder that holds the user's files"
wine_wait "$(unix_path "$shared\\uninstall.exe")" /S
expect_nothing_left "$checks/shared"
rm -r "$(unix_path "$shared")"
expect_nothing_left "$checks/before"

step="making an older version"
# The same program with a byte more, so that its copy tells which installer wrote it.
mkdir -p "$checks/older"
{ cat "$out/kelmora.exe" && printf 'older'; } >"$checks/older/kelmora.exe"
"$here/build.sh" "$checks/older/kelmora.exe" "$icon" "$checks/older" 0.9.0 >/dev/null
older_folder='C:\Kelmora 0.9'
step="installing the older version in $older_folder"
# /D= takes the rest of the command line as it is, spaces and all, unquoted: Wine joins its
# arguments with spaces and quotes those that hold one, so the folder goes in words.
# shellcheck disable=SC2086
wine_wait "$checks/older/kelmora-0.9.0-windows-x86_64-setup.exe" /S /D=$older_folder
expect_installed "$older_folder" "$checks/older/kelmora.exe" 0.9.0
step="installing this version over the older one"
wine_wait "$setup" /S
expect_installed "$user_programs\\Kelmora" "$out/kelmora.exe"
[ ! -e "$(unix_path "$older_folder")" ] || fail "the older version's folder is still there"
wine_wait "$(unix_path "$user_programs\\Kelmora\\uninstall.exe")" /S
expect_nothing_left "$checks/before"

step="installing silently for all users"
wine_wait "$setup" /S /AllUsers
all_users_folder='C:\Program Files\Kelmora'
expect_equal "files in $all_users_folder" "LICENSE.txt kelmora.exe uninstall.exe" \
    "$(files_in "$(unix_path "$all_users_folder")")"
[ -f "$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kelmora.lnk')" ] ||
    fail "no shortcut in the common Start menu"
expect_equal "the all-users entry's folder" "InstallLocation|REG_SZ|$all_users_folder" \
    "$(uninstall_entry HKLM | grep '^InstallLocation|')"
expect_equal "the current user's uninstall entry" "" "$(uninstall_entry HKCU)"
wine_wait "$(unix_path "$all_users_folder\\uninstall.exe")" /S
expect_nothing_left "$checks/before"

# --- A folder that cannot be written -----------------------------------------------------------

locked='C:\Locked'
lock_folder "$(unix_path "$locked")"
snapshot "$checks/locked"
step="installing silently into $locked\\Kelmora"
status=0
wine_wait "$setup" /S "/D=$locked\\Kelmora" || status=$?
expect_equal "exit status of the silent install into a locked folder" 2 "$status"
expect_nothing_left "$checks/locked"

step="the installer's pages, and the locked folder chosen on its folder page"
pages=$checks/pages
mkdir -p "$pages"
start_program "${wine_env[@]}" "$wine" "$setup" "/D=$locked\\Kelmora"
installer_page "$pages/1-welcome.png" "下一步(&N) >"
x xdotool key Return
installer_page "$pages/2-folder.png" "安装(&I)"
x xdotool key Return
wait_for "box on the locked folder" find_box
box=$found_window
sleep 1 # painted
# The box alone: a photograph of the screen shows Wine's boxes black.
screenshot "$pages/3-locked-folder.png" "$box"
expect_box_text "无法将 Kelmora 安装到"$'\r\n'"$locked\\Kelmora"$'\r\n'\
"因为该文件夹无法写入。请选择其他文件夹。"
focus "$box"
close_box Return
cancel_installer
expect_nothing_left "$checks/locked"
unlock_folder
rmdir "$(unix_path "$locked")"

step="installing through the pages"
start_program "${wine_env[@]}" "$wine" "$setup"
installer_page "$pages/4-welcome.png" "下一步(&N) >"
x xdotool key Return
installer_page "$pages/5-folder.png" "安装(&I)"
x xdotool key Return
installer_page "$pages/6-finish.png" "完成(&F)"
# Leave "Run Kelmora" unticked on the way out.
x xdotool key space Return
wait_for "end of the installer" app_ended
wineserver_wait
expect_installed "$user_programs\\Kelmora" "$out/kelmora.exe"
start_program "${wine_env[@]}" "$wine" "$(unix_path "$user_programs\\Kelmora\\uninstall.exe")"
# The uninstaller goes on in a copy of itself, and the one started ends.
app_pid=""
installer_page "$pages/7-uninstall.png" "卸载(&U)"
x xdotool key Return
installer_page "$pages/8-uninstalled.png" "关闭(&L)"
x xdotool key Return
wineserver_wait
expect_nothing_left "$checks/before"

step="the installer on an English system"
start_program LC_ALL=C.UTF-8 "$wine" "$setup"
wait_for "window named \"Kelmora Setup\"" find_window "Kelmora Setup"
installer_page "$pages/9-welcome-english.png" "&Next >"
cancel_installer
expect_nothing_left "$checks/before"

# --- The zip -----------------------------------------------------------------------------------

step="unpacking the zip into a folder with spaces and Chinese characters"
portable='C:\便携 工具\Kelmora 计算器'
mkdir -p "$(unix_path "$portable")"
unzip -q "$zip_file" -d "$(unix_path "$portable")"
expect_equal "the zip's files" "LICENSE.txt README.txt kelmora.exe" \
    "$(files_in "$(unix_path "$portable")")"
cmp "$out/kelmora.exe" "$(unix_path "$portable\\kelmora.exe")" || fail "the zip's kelmora.exe"
step="starting the unpacked program"
expect_program_computes "$(unix_path "$portable\\kelmora.exe")" kelmora
step="starting a copy of it named Kelmora.Test.EXE"
cp "$(unix_path "$portable\\kelmora.exe")" "$(unix_path "$portable\\Kelmora.Test.EXE")"
expect_program_computes "$(unix_path "$portable\\Kelmora.Test.EXE")" Kelmora

echo "PASS: the Windows zip and installer of Kelmora $version under Wine"
