#!/usr/bin/env bash
# The end-to-end walk of Kelmora's web page in headless Chromium (walk.py), on the page the web
# build made in BUILD_DIR/page. Debian's Python runs it: it has python3-websocket.
#
# Usage: tests/web/walk.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tests/web/walk.sh BUILD_DIR" >&2; exit 2; }
exec /usr/bin/python3 "$(dirname "$0")/walk.py" "$1/page"
