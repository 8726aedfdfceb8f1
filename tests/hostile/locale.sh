#!/usr/bin/env bash
# The decimal separator follows the user's locale through Qt's own locale data, whether or
# not the system has that locale: with LC_ALL=C the default texts give 30.39 A; with
# LC_ALL=de_DE.UTF-8 the separator is "," and the default "0.9" is refused. The C library is
# pointed at an empty locale directory, so no system locale data can take part.
#
# Usage: locale.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# LC_ALL, and the message of the box Alt+Y opens with the default texts.
cases=(
    "C|计算电流为：30.39（A）！"
    "de_DE.UTF-8|'0.9' is not a valid floating point value."
)

mkdir "$work/no-locales"
# Every locale setting but LC_ALL is unset; LOCPATH hides the system's locale data.
locale_env=(-u LANG -u LANGUAGE -u LC_NUMERIC -u LC_CTYPE -u LC_MESSAGES
    LOCPATH="$work/no-locales")

step="checking that the C library cannot load de_DE.UTF-8"
expect_equal "character set of de_DE.UTF-8 without locale data" "ANSI_X3.4-1968" \
    "$(env "${locale_env[@]}" LC_ALL=de_DE.UTF-8 locale charmap 2>/dev/null)"

start_xvfb

for row in "${cases[@]}"; do
    IFS='|' read -r lc_all message <<<"$row"
    step="starting kelmora with LC_ALL=$lc_all"
    start_program "${locale_env[@]}" LC_ALL="$lc_all" "$program"
    wait_for_main_window

    step="calculating with the default texts and LC_ALL=$lc_all"
    focus "$main"
    x xdotool key alt+y
    expect_box kelmora "$message"
    close_box Return

    exit_with_alt_z
    expect_equal "exit code with LC_ALL=$lc_all" 0 "$exit_status"
    echo "ok: LC_ALL=$lc_all -> $message"
done

echo "PASS: the default texts compute with LC_ALL=C and are refused with LC_ALL=de_DE.UTF-8"
