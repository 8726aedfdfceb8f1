#!/usr/bin/python3
"""What a visitor of Kelmora's web page waits for and downloads, in headless Chromium on
loopback, each run in a new browser with an empty profile (nothing cached):

- the window in the page and its first paint, in milliseconds after navigation began: a probe
  the page runs before its own scripts looks at every animation frame for Qt's window element
  and then for the window's pixels (its canvas no longer blank where the picture lies); the
  frame after which they first appear is the one the browser paints with them;
- the bytes downloaded: the sum of encodedDataLength over the page's finished requests
  (Network.loadingFinished), served with the serve command's compression and without it.

Runs alternate between the two servings, so that a machine's load falls on both alike. Prints
figures beside the aims; passes or fails nothing.

Usage: bench/web_page.py FOLDER_OR_PAGE [RUNS]   (default 10 runs of each serving)
"""

import os
import statistics
import sys

sys.path[:0] = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", where)
                for where in ("scripts", "tests/web")]

import cdp  # noqa: E402
import web_server  # noqa: E402

FIRST_PAINT_AIM_MS = 500
BROTLI_BYTES_AIM = 5 * 1000 * 1000

PROBE = """
(() => {
""" + cdp.DEEP_QUERY + """
    const times = window.kelmoraTimes = {};
    const look = () => {
        const windows = deep('.qt-window');
        if (windows.length && times.window === undefined)
            times.window = performance.now();
        const canvas = windows.length && deep('canvas', windows[0])[0];
        if (canvas && canvas.width && canvas.height) {
            const pixel = canvas.getContext('2d').getImageData(
                canvas.width >> 1, canvas.height >> 1, 1, 1).data;
            if (pixel[3] !== 0) {
                times.paint = performance.now();
                return;
            }
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
})();
"""


def urls_of(page, mark):
    """The page's requests since MARK, by id, but data URLs (Qt's title bar icons), which
    download nothing."""
    return {p["requestId"]: p["request"]["url"]
            for p in page.events("Network.requestWillBeSent", mark)
            if not p["request"]["url"].startswith("data:")}


def one_run(server):
    with cdp.Browser() as browser:
        page = browser.new_page()
        page.call("Network.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        mark = page.mark()
        page.navigate(server.address)
        times = page.wait_for("the window's first paint",
                              lambda: page.evaluate("window.kelmoraTimes.paint !== undefined"
                                                    " && window.kelmoraTimes"))
        # Every request the page made by its first paint has ended.
        started = lambda: set(urls_of(page, mark))
        ended = lambda: {p["requestId"]: p for p in page.events("Network.loadingFinished",
                                                                mark)}
        failed = lambda: {p["requestId"] for p in page.events("Network.loadingFailed", mark)}
        page.wait_for("the downloads to end", lambda: started() <= set(ended()) | failed())
        urls = urls_of(page, mark)
        files = {urls[key].rsplit("/", 1)[-1] or "/": p["encodedDataLength"]
                 for key, p in ended().items() if key in urls}
        return times["window"], times["paint"], files


def describe(values):
    return "median %.0f, min %.0f, max %.0f" % (statistics.median(values), min(values),
                                               max(values))


def main(arguments):
    if not 1 <= len(arguments) <= 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = os.path.abspath(arguments[0])
    if not os.path.isdir(folder):
        folder = os.path.dirname(folder)
    runs = int(arguments[1]) if len(arguments) > 1 else 10
    servings = {"compressed": web_server.Server(folder).start(),
                "uncompressed": web_server.Server(folder, compress=False).start()}
    figures = {name: [] for name in servings}
    for _ in range(runs):
        for name, server in servings.items():
            figures[name].append(one_run(server))
    print("Kelmora's web page, %d runs of each serving, loopback, headless Chromium" % runs)
    for name, results in figures.items():
        windows, paints, files = zip(*results)
        sizes = [sum(run.values()) for run in files]
        print("  %s:" % name)
        print("    window in the page  %s ms after navigation" % describe(windows))
        print("    first paint         %s ms (aim: at most %d ms)"
              % (describe(paints), FIRST_PAINT_AIM_MS))
        aim = "  (aim with brotli: at most %.1f MB)" % (BROTLI_BYTES_AIM / 1e6) \
            if name == "compressed" else ""
        print("    downloaded          %.2f MB in %d requests%s"
              % (statistics.median(sizes) / 1e6, len(files[-1]), aim))
        for name, size in sorted(files[-1].items(), key=lambda item: -item[1]):
            print("      %-20s %10d bytes" % (name, size))


if __name__ == "__main__":
    main(sys.argv[1:])
