#!/usr/bin/env bash
# Kelmora with the real Orca beside it, driven by keyboard alone: each caption is heard with
# its whole value, each box's text once as the box opens, then its OK button, and the value
# whole again once the box has closed. The walk itself is orca_walk.py.
#
# Starts its own Xvfb and its own D-Bus session, in which the accessibility bus and its
# registry start on demand; Orca gets a home of its own. Orca allows one instance per user, so
# the test runs alone, and two runs of it on one machine (from two build directories, say) take
# turns through a lock of the user's.
#
# Usage: orca.sh PATH/TO/kelmora
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

# The system's Python, whatever else is first on PATH: Orca and pyatspi are Debian packages.
python=/usr/bin/python3
step="looking for Orca and speech"
for tool in orca speech-dispatcher espeak-ng; do
    command -v "$tool" >/dev/null ||
        fail "no $tool (packages orca, speech-dispatcher, speech-dispatcher-espeak-ng, espeak-ng)"
done

start_xvfb

# Taken after Xvfb has started, so that no server outlives the test holding it; the walk is
# run without it for the same reason (speech-dispatcher, which Orca starts, may linger).
step="waiting for another run's Orca to end"
lock_dir=${XDG_RUNTIME_DIR:-/tmp}
[ -d "$lock_dir" ] && [ -w "$lock_dir" ] || lock_dir=/tmp
exec {lock_fd}>>"$lock_dir/kelmora-orca-$(id -un).lock"
flock -w 600 "$lock_fd" || fail "another run held the lock for 600 s"

step="walking through kelmora with Orca"
status=0
timeout -k 5 480 env -u AT_SPI_BUS_ADDRESS \
    dbus-run-session -- "$python" -u "$(dirname "$0")/orca_walk.py" "$program" "$work" \
    2> >(grep -v -e '^dbus-daemon\[' >&2) {lock_fd}>&- || status=$?
((status != 124)) || fail "the walk still ran after 480 s"
((status == 0)) || exit "$status"
