#!/usr/bin/env bash
# The widget tests built for the browser, each test's page (the html its build writes beside its
# .js and .wasm) run in headless Chromium by run_page.py: every page under BUILD_DIR/tests.
#
# Usage: tests/web/widget_tests.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tests/web/widget_tests.sh BUILD_DIR" >&2; exit 2; }
mapfile -t pages < <(find "$1/tests" -name '*.html' | sort)
if [ ${#pages[@]} -eq 0 ]; then
    echo "widget_tests.sh: no test pages under $1/tests" >&2
    exit 1
fi
exec /usr/bin/python3 "$(dirname "$0")/run_page.py" "${pages[@]}"
