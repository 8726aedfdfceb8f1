#!/usr/bin/env bash
# Kelmora through the AT-SPI bus, as a screen reader meets it: the window is a frame named
# Kelmora, each entry is named and labelled by its caption and its text is one attribute run,
# focus reads the caption and the text, a reveal shows a notification of the pair with its
# value, every menu item's action returns at once (also those that open a box), each box is a
# modal alert whose one label is its message (no description to say it twice), and Qt's own
# texts follow the desktop's language. A reader that keeps the names it has read (Orca 48) is
# told each notification's and each box's new name before they show; the window has one
# notification, renamed for each pair.
#
# Starts its own Xvfb and its own D-Bus session, in which the accessibility bus and its
# registry start on demand; the reader itself is reader.py, a pyatspi client.
#
# Usage: atspi.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# The system's Python, whatever else is first on PATH: pyatspi is a Debian package.
python=/usr/bin/python3
step="looking for pyatspi"
"$python" -c 'import pyatspi' 2>/dev/null ||
    fail "$python cannot import pyatspi (packages python3-pyatspi and at-spi2-core)"

start_xvfb

step="reading kelmora through AT-SPI"
status=0
# The session's daemons (the bus, the accessibility bus, its registry) end with the session,
# and keep their sockets in the private runtime directory.
timeout -k 5 120 env -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" \
    dbus-run-session -- "$python" -u "$(dirname "$0")/reader.py" "$program" "$work/runtime" \
    2> >(grep -v -e '^dbus-daemon\[' >&2) || status=$?
((status != 124)) || fail "the reader still ran after 120 s"
((status == 0)) || exit "$status"
