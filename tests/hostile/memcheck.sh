#!/usr/bin/env bash
# kelmora under valgrind's memcheck, driven through start-up, revealing the pairs, a
# calculation with the default texts, a failure box and the exit. Any error memcheck reports
# that tests/sanitizer/valgrind.supp does not excuse (that file lists only what Qt, X and the
# system libraries do on their own) fails the test, and the report is shown.
#
# Usage: memcheck.sh PATH/TO/kelmora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
suppressions=$here/../sanitizer/valgrind.supp

# Under valgrind the program starts in 10 to 30 s and answers every key slowly.
wait_limit=60
# shellcheck source=tests/support/x_session.sh
source "$here/../support/x_session.sh"

# The status valgrind ends with when it has reported errors; kelmora itself never uses it.
readonly errors_status=97

start_xvfb

step="starting kelmora under valgrind"
# One log per process: a child that a library forks writes its own, apart from kelmora's.
start_program LC_ALL=C.UTF-8 valgrind --tool=memcheck --error-exitcode=$errors_status \
    --track-origins=no --leak-check=no --num-callers=30 --suppressions="$suppressions" \
    --log-file="$work/valgrind.%p.log" "$program"
log=$work/valgrind.$app_pid.log
wait_for_main_window

step="revealing the four field pairs (Alt+T, Alt+U, Alt+V, Alt+W)"
focus "$main"
x xdotool key alt+t alt+u alt+v alt+w
expect_entry 4 20000

step="calculating with the default texts"
focus "$main"
x xdotool key alt+y
expect_box kelmora "计算电流为：30.39（A）！"
close_box Return

step="calculating with Pe=abc"
focus "$main"
set_entry 4 abc
x xdotool key alt+y
expect_box kelmora "'abc' is not a valid floating point value."
close_box Escape

exit_with_alt_z
step="reading valgrind's report"
[ -s "$log" ] || fail "valgrind wrote no report to $log"
if ((exit_status == errors_status)); then
    fail "memcheck found errors; its report:"$'\n'"$(cat "$log")"
fi
expect_equal "exit code" 0 "$exit_status"
summary=$(grep -o 'ERROR SUMMARY: .*' "$log") || fail "no error summary in:"$'\n'"$(cat "$log")"
expect_equal "memcheck's summary" "ERROR SUMMARY: 0 errors from 0 contexts" "${summary% (*}"

echo "PASS: under memcheck kelmora computed, showed a failure box and exited without errors"
