#!/usr/bin/env bash
# kelmora on a system without any CJK font: fontconfig sees only the DejaVu faces. The
# captions cannot show their Chinese text, but the program still starts, reveals a pair,
# computes, shows the exact result text in its box (read back through the clipboard) and exits.
#
# Usage: no_cjk_font.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

readonly font_dir=/usr/share/fonts/truetype/dejavu

step="restricting fontconfig to $font_dir"
[ -d "$font_dir" ] || fail "$font_dir is missing (package fonts-dejavu-core)"
mkdir "$work/fontconfig"
cat >"$work/fontconfig/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
    <dir>$font_dir</dir>
    <cachedir>$work/fontconfig/cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fontconfig/fonts.conf
# The restriction must hold, or this test would pass on the system's CJK fonts.
families=$(fc-list : family)
[[ $families == *DejaVu* ]] || fail "fontconfig offers no DejaVu face; it offers: $families"
expect_equal "fonts that cover Chinese" "" "$(fc-list :lang=zh family)"

start_xvfb

step="starting kelmora"
start_program LC_ALL=C.UTF-8 "$program"
wait_for_main_window

step="revealing the Kx pair (Alt+T)"
focus "$main"
x xdotool key alt+t
# A hidden entry takes no click, so reading the entry proves the pair is shown.
expect_entry 1 0.9

step="calculating with the default texts (Alt+Y)"
focus "$main"
x xdotool key alt+y
expect_box kelmora "计算电流为：30.39（A）！"
close_box Return

exit_with_alt_z
expect_equal "exit code" 0 "$exit_status"

echo "PASS: without CJK fonts kelmora revealed a pair, computed 30.39 and exited"
