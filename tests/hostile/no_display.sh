#!/usr/bin/env bash
# Without a display to open, kelmora says so in one line on stderr and exits with status 1:
# no window, no abort, no core dump. Tried with DISPLAY unset, empty, and naming a display
# that no X server serves; and in a Wayland session without Qt's Wayland plugin, where the line
# names the package to install.
#
# Usage: no_display.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# A display number from 1000 up with neither a lock file, a socket nor an answering server.
unserved_display() {
    local n
    for n in $(seq 1000 1099); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        DISPLAY=":$n" timeout "$wait_limit" xdpyinfo >/dev/null 2>&1 && continue
        echo ":$n"
        return 0
    done
    return 1
}

step="looking for a display number nobody serves"
unserved=$(unserved_display) || fail "every display from :1000 to :1099 is in use"

# A copy of the program that sees only the platform plugins other than Wayland's: Qt looks for
# plugins where qt.conf beside the program says, and in no other place.
step="making a copy of kelmora without the Wayland plugin"
mkdir -p "$work/no-wayland/bin" "$work/no-wayland/plugins/platforms"
cp "$program" "$work/no-wayland/bin/kelmora"
printf '[Paths]\nPlugins=%s\n' "$work/no-wayland/plugins" >"$work/no-wayland/bin/qt.conf"
plugins=$(qtpaths6 --plugin-dir) || fail "qtpaths6 names no plugin directory"
for plugin in "$plugins"/platforms/*.so; do
    [[ $(basename "$plugin") == *wayland* ]] || ln -s "$plugin" "$work/no-wayland/plugins/platforms/"
done
[ -e "$work/no-wayland/plugins/platforms/libqxcb.so" ] || fail "no X11 plugin in $plugins/platforms"

# What env(1) gets to set DISPLAY, one case a row; a row may end in its own program (the copy
# without the Wayland plugin) and in what the line must say after "cannot start: ".
no_wayland="$work/no-wayland/bin/kelmora"
# Every plugin whose name begins with "wayland" comes in the package qt6-wayland.
missing_wayland() {
    echo "Qt's platform plugin \"$1\" is not installed; install the package qt6-wayland"
}
cases=(
    "-u DISPLAY"
    "DISPLAY="
    "DISPLAY=$unserved"
    "-u DISPLAY QT_QPA_PLATFORM=wayland|$no_wayland|$(missing_wayland wayland)"
    "-u DISPLAY XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0|$no_wayland|$(missing_wayland wayland)"
    "-u DISPLAY QT_QPA_PLATFORM=wayland-egl|$no_wayland|$(missing_wayland wayland-egl)"
    "-u DISPLAY QT_QPA_PLATFORM=wayland-xcomposite-glx|$no_wayland|$(missing_wayland wayland-xcomposite-glx)"
)

# Core files, where the system writes them as files, land in the working directory; allow
# them as far as the hard limit does, so that a crash would leave one to find.
ulimit -S -c "$(ulimit -H -c)"

for row in "${cases[@]}"; do
    IFS='|' read -r settings started wanted <<<"$row"
    read -ra setting <<<"$settings"
    started=${started:-$program}
    step="starting $started with $settings"
    run=$(mktemp -d "$work/run.XXXX")
    status=0
    (cd "$run" && exec timeout -k 5 "$wait_limit" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        -u XDG_SESSION_TYPE "${setting[@]}" "$started" >stdout 2>stderr) || status=$?
    ((status != 124)) || fail "kelmora still running after ${wait_limit} s"
    ((status < 128)) || fail "kelmora killed by signal $((status - 128))"
    expect_equal "exit status" 1 "$status"

    stderr=$(cat "$run/stderr" && printf x)
    stderr=${stderr%x}
    [[ $stderr == *$'\n' ]] || fail "stderr does not end in a line end: $(visible "$stderr")"
    line=${stderr%$'\n'}
    [[ $line != *$'\n'* ]] || fail "stderr has more than one line:"$'\n'"$stderr"
    [[ $line == "kelmora: cannot start: "?* ]] ||
        fail "stderr is not \"kelmora: cannot start: <reason>\": $(visible "$line")"
    [ -z "$wanted" ] || expect_equal "the reason" "$wanted" "${line#kelmora: cannot start: }"
    expect_equal "stdout" "" "$(cat "$run/stdout")"
    cores=$(find "$run" -name 'core*' -printf '%f ')
    expect_equal "core files" "" "$cores"
    echo "ok: $settings -> $line"
done

echo "PASS: ${#cases[@]} starts without a display or plugin, each one line on stderr and status 1"
