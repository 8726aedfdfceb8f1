# shellcheck shell=bash
# Runs a benchmark on a private Xvfb without a window manager, so that a program's own map
# request is what maps its window and the input focus stays where it is put.
#
# Sourced by bench/startup.sh and bench/boxes.sh. Sourcing it makes a private work directory
# ($work), starts Xvfb and sets a trap that ends Xvfb and removes $work on exit.

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do
    grep -qx '[0-9]\+' "$work/display" && break
    sleep 0.05
done
grep -qx '[0-9]\+' "$work/display" || {
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
mkdir -m 700 "$work/runtime"

# on_xvfb COMMAND… : runs COMMAND on the private display, as the programs it starts expect.
on_xvfb() {
    DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
        XDG_RUNTIME_DIR="$work/runtime" "$@"
}
