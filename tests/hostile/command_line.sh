#!/usr/bin/env bash
# The command line: --help and --version answer on standard output and exit 0 without a
# display, the first of them on the line wins; after "--", and for every other argument, the
# program starts as it would without one (so without a display it says it cannot start, and
# with one it opens its window). An answer that cannot be written gives status 1.
#
# Usage: command_line.sh PATH/TO/kelmora
# KELMORA_EXPECTED_VERSION: the project's version, which --version must print.
set -euo pipefail

# shellcheck source=tests/support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

expected_version=${KELMORA_EXPECTED_VERSION:?the project version to expect}
help_first_line="Usage: kelmora [--help | --version]"

# run ARGUMENT… : runs kelmora without a display; puts its status, output and errors in
# $status, $stdout and $stderr.
run() {
    status=0
    timeout -k 5 "$wait_limit" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        -u XDG_SESSION_TYPE "$program" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
    ((status != 124)) || fail "kelmora $* still running after ${wait_limit} s"
    stdout=$(cat "$work/stdout" && printf x)
    stdout=${stdout%x}
    stderr=$(cat "$work/stderr")
}

# The arguments, then what they must give: "help", "version" or "start" (no display: status 1).
cases=(
    "--help|help"
    "--version|version"
    "extra --version|version"
    "--version --help|version"
    "--help --version|help"
    "-h|start"
    "--HELP|start"
    "--helpful|start"
    "-- --help|start"
    "-version|start"
)

for row in "${cases[@]}"; do
    IFS='|' read -r line outcome <<<"$row"
    read -ra arguments <<<"$line"
    step="running kelmora $line without a display"
    run "${arguments[@]}"
    case $outcome in
    help)
        expect_equal "exit status" 0 "$status"
        expect_equal "first line of --help" "$help_first_line" "${stdout%%$'\n'*}"
        [[ $stdout == *"  --help "* && $stdout == *"  --version "* && $stdout == *$'\n' ]] ||
            fail "--help does not list both options in lines: $(visible "$stdout")"
        expect_equal "stderr" "" "$stderr"
        ;;
    version)
        expect_equal "exit status" 0 "$status"
        expect_equal "stdout" "kelmora $expected_version"$'\n' "$stdout"
        expect_equal "stderr" "" "$stderr"
        ;;
    start)
        expect_equal "exit status" 1 "$status"
        expect_equal "stdout" "" "$stdout"
        [[ $stderr == "kelmora: cannot start: "* ]] ||
            fail "the program did not try to start: $(visible "$stderr")"
        ;;
    esac
    echo "ok: kelmora $line -> $outcome"
done

for option in --help --version; do
    step="running kelmora $option with standard output full"
    status=0
    timeout -k 5 "$wait_limit" "$program" "$option" >/dev/full 2>"$work/stderr" || status=$?
    expect_equal "exit status" 1 "$status"
    expect_equal "stderr" "kelmora: cannot write to standard output" "$(cat "$work/stderr")"
    echo "ok: kelmora $option >/dev/full -> status 1"
done

start_xvfb
step="starting kelmora with arguments it ignores"
start_program LC_ALL=C.UTF-8 "$program" --unknown -x file.txt
wait_for_main_window
exit_with_alt_z
expect_equal "exit status" 0 "$exit_status"
echo "ok: kelmora --unknown -x file.txt opens its window and exits 0"

echo "PASS: --help, --version, ${#cases[@]} command lines and ignored arguments"
