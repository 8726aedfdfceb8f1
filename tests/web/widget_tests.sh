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
# Left out in the browser: the exit test ends the page's program, and with it the tests after
# it; the icon test reads the icon's PNGs from the source tree, which a page cannot; the face
# test looks for the desktop's UMing, where the page carries WenQuanYi Micro Hei of its own; the
# picture's tests read the screen back (QScreen::grabWindow), which Qt's wasm screen does not
# give (it returns an empty image; walk.py reads the page's canvas instead); and three menu bar
# tests lay the bar out in UMing's widths (five items, then two, with room after the last),
# where the page's wider WenQuanYi gives three, then four. The test of a box opened before the
# ready ones waits, inside that box's own exec(), for the browser to draw the window: a wait
# that gives the browser its turn from there unwinds the stack twice over with asyncify, which
# fails ("memory access out of bounds"); it runs on Linux and under Wine.
left_out=(
    Boxes.ABoxOpenedBeforeTheReadyOnesLeavesOneOfEachKindReady
    Form.ExitEndsTheEventLoopWithCodeZero Form.CarriesTheProgramIconInEverySize
    Form.SongFaceStandsInForSimSunWithPhi
    PictureControl.StaysBelowAControlCreatedBeforeIt 'Cases/DamagedPicture.*'
    'Sizes/StretchedPicture.*' Form.MenuBarRowsAtStartUp
    MenuBarTest.OnlyAReleaseOverThePressedItemChoosesIt
    MenuBarTest.HighlightGoesOutOverTheBarsEmptySpaceUnlessTheKeyboardSetIt
)
exec /usr/bin/python3 "$(dirname "$0")/run_page.py" --argument "--gtest_filter=-$(IFS=:; echo "${left_out[*]}")" \
    "${pages[@]}"
