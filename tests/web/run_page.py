#!/usr/bin/python3
"""Runs Qt for WebAssembly test pages (the html a test target's build writes beside its .js
and .wasm) in headless Chromium: prints each test's output as the page logs it, and fails when
a test fails.

Emscripten's runtime prints the program's stdout and stderr to the console, which the
DevTools protocol hands over (Runtime.consoleAPICalled). The exit status comes from Qt's
loader, whose onExit the page passes to qtLoad(): a script run before the page's own wraps
qtLoad so that it learns the exit too. A page that ends without telling its exit (a runtime
kept alive after main returned) is judged by the summary line Qt Test or GoogleTest prints; a
crash, an uncaught exception or no verdict at all fails.

Usage: run_page.py [--argument ARG]… PAGE.html…   (each page in a new browser, the ARGs given to
       its main(); $KELMORA_WEB_TEST_TIMEOUT bounds one, 600 s unless set)
"""

import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

import cdp  # noqa: E402
import web_server  # noqa: E402

# Set before the page's scripts run. qtloader.js defines qtLoad; the page's own script calls it,
# at once or on its load event. Between two scripts the parser inserts, the observer's callback
# runs, so qtLoad is wrapped before any later script can call it.
EXIT_MARK = "run_page exit: "
EXIT_HOOK = """
const MARK = '%s';
const PROGRAM = location.pathname.split('/').pop().replace(/[.]html$/, '');
const ARGUMENTS = %s;
const wrap = () => {
    const load = window.qtLoad;
    if (typeof load !== 'function' || load.toldExit)
        return;
    const told = config => {
        // The program's name, which emscripten's runtime otherwise calls "./this.program",
        // as Kelmora's own page gives it: the title of the boxes comes from it.
        config.thisProgram = config.thisProgram || PROGRAM;
        config.arguments = config.arguments || ARGUMENTS;
        config.qt = config.qt || {};
        const onExit = config.qt.onExit;
        config.qt.onExit = exit => {
            console.info(MARK + JSON.stringify({code: exit.code === undefined ? null : exit.code,
                                                crashed: !!exit.crashed, text: exit.text || ''}));
            if (onExit)
                onExit(exit);
        };
        return load(config);
    };
    told.toldExit = true;
    window.qtLoad = told;
};
new MutationObserver(wrap).observe(document, {childList: true, subtree: true});
window.addEventListener('load', wrap, true);
"""

TIMEOUT = float(os.environ.get("KELMORA_WEB_TEST_TIMEOUT", "600"))

# How long a page that printed its summary has to tell its exit.
SUMMARY_GRACE = 20

QT_TEST_TOTALS = re.compile(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped")
GTEST_PASSED = re.compile(r"^\[  PASSED  \] \d+ tests?")
# A failed test's own line, before any summary: a test that ends the program on the way leaves
# no summary.
FAILED = re.compile(r"^(\[  FAILED  \] |FAIL!  : )")


def verdict_of(lines):
    """True or False from the summary of Qt Test or GoogleTest in LINES; None without one."""
    verdict = None
    for line in lines:
        totals = QT_TEST_TOTALS.match(line)
        if totals:
            verdict = int(totals.group(2)) == 0 and verdict is not False
        elif FAILED.match(line):
            verdict = False
        elif GTEST_PASSED.match(line) and verdict is None:
            verdict = True
    return verdict


def run(page_path, arguments, timeout):
    folder, name = os.path.split(os.path.abspath(page_path))
    server = web_server.Server(folder).start()
    printed = 0
    summary_at = None
    with cdp.Browser() as browser:
        page = browser.new_page()
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source=EXIT_HOOK % (EXIT_MARK, json.dumps(arguments)))
        # The boxes' tests copy to the clipboard, which a headless page may use only when
        # allowed and focused.
        page.call("Browser.grantPermissions", origin=server.address.rstrip("/"),
                  permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        page.navigate(server.address + name)

        def ended():
            nonlocal printed, summary_at
            lines = page.console_texts()
            for line in lines[printed:]:
                if line.startswith(EXIT_MARK):
                    return json.loads(line[len(EXIT_MARK):])
                print(line, flush=True)
                printed += 1
            if page.events("Runtime.exceptionThrown"):
                return "exception"
            # After its summary a test has nothing left but its exit, which a runtime kept
            # alive never tells.
            if summary_at is None and verdict_of(lines) is not None:
                summary_at = time.monotonic()
            if summary_at is not None and time.monotonic() - summary_at > SUMMARY_GRACE:
                return "summary"
            return None

        try:
            outcome = page.wait_for("the test's exit", ended, timeout)
        except cdp.Failure as failure:
            page.screenshot(os.path.join(folder, name + ".failure.png"))
            print("run_page: %s" % failure)
            return 1
        verdict = verdict_of(page.console_texts())
        if outcome == "summary":
            print("run_page: the page told no exit; the summary says the test %s"
                  % ("passed" if verdict else "failed"))
            return 0 if verdict else 1
        if outcome == "exception":
            for params in page.events("Runtime.exceptionThrown"):
                details = params["exceptionDetails"]
                print("run_page: uncaught:",
                      details.get("exception", {}).get("description") or details.get("text"))
            return 1
        print("run_page: exit %s" % json.dumps(outcome, ensure_ascii=False))
        if verdict is None:
            print("run_page: the test ended before its summary")
        if outcome["crashed"] or outcome["code"] != 0 or not verdict:
            return 1
        return 0


def main(arguments):
    pages, page_arguments = [], []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--argument" and arguments:
            page_arguments.append(arguments.pop(0))
        else:
            pages.append(argument)
    if not pages:
        sys.exit("usage: run_page.py [--argument ARG]… PAGE.html…")
    failed = []
    for page in pages:
        print("run_page: %s" % page, flush=True)
        try:
            status = run(page, page_arguments, TIMEOUT)
        except cdp.Failure as failure:
            print("run_page: %s" % failure)
            status = 1
        if status:
            failed.append(os.path.basename(page))
    print("run_page: %d of %d pages passed%s" % (len(pages) - len(failed), len(pages),
                                                "; failed: " + " ".join(failed) if failed
                                                else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
