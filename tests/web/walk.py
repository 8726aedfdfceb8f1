#!/usr/bin/python3
"""End-to-end walk of Kelmora's real web page in headless Chromium, by keyboard as a user
walks it: the window at its place and size in the page, the four pairs revealed (Alt+T…Alt+W),
values typed with Tab between the entries, currents computed (Alt+Y), each box's text read
from the browser's clipboard after Ctrl+C, an error box; a German browser, whose comma makes
the default texts no numbers; what a screen reader finds in the browser's accessibility tree;
Alt+Z, after which the page says the program ended and offers to start it again.

What the window shows is read from its own pixels (the canvas Qt's backing store paints): a
revealed caption is a lime rectangle over the picture, an entry a green one.

Usage: walk.py FOLDER_OR_PAGE   (a folder holding index.html, or the page's html file)
A failing step leaves a screenshot, walk-STEP.png, beside the page.
"""

import os
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

import cdp  # noqa: E402
import web_server  # noqa: E402

# The designed window (outer frame) and its field pairs, in the window's own pixels.
WINDOW_PLACE = (253, 135)
WINDOW_WIDTH = 407
CLIENT_SIZE = (399, 223)
CAPTIONS = ("需用系数  Kx", "功率因数cosφ", "三相电压  Va", "额定功率  Pe")
CAPTION_TOPS = (33, 72, 112, 152)
CAPTION_HEIGHT = 17
CAPTION_LEFT, CAPTION_WIDTH = 10, 85
ENTRY_LEFT, ENTRY_WIDTH = 105, 75
LIME = (0, 255, 0)
ENTRY_GREEN = (0, 128, 0)
TITLE = "kelmora"

# The faults noted on the way (Walk.fault).
FAULTS = []



class Walk:
    def __init__(self, page_path, lang):
        self.folder, self.name = os.path.split(page_path)
        self.lang = lang
        self.server = web_server.Server(self.folder).start()
        self.browser = cdp.Browser(lang=lang, arguments=["--accept-lang=" + lang])
        self.page = self.browser.new_page()
        origin = self.server.address.rstrip("/")
        self.page.call("Browser.grantPermissions", origin=origin,
                       permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        # A headless page never has the system's focus; without it the clipboard refuses.
        self.page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        self.page.call("Emulation.setLocaleOverride", locale=lang)
        self.step = "start"
        self.menu_height = None

    def close(self):
        self.browser.close()
        self.server.shutdown()

    def described(self, message):
        shot = os.path.join(self.folder, "walk-%s.png" % self.step)
        try:
            self.page.screenshot(shot)
            message += " (screenshot: %s)" % shot
        except cdp.Failure:
            pass
        return "%s, %s: %s" % (self.lang, self.step, message)

    def fail(self, message):
        """A fault after which the walk cannot go on."""
        raise cdp.Failure(self.described(message))

    def fault(self, message):
        """A fault the walk notes and goes on after: the walk fails at its end."""
        FAULTS.append(self.described(message))
        print("FAIL %s" % FAULTS[-1], flush=True)

    def js(self, expression):
        return self.page.evaluate(
            "(() => {%s return (%s); })()" % (cdp.DEEP_QUERY, expression))

    def wait_for(self, what, condition):
        try:
            return self.page.wait_for(what, condition)
        except cdp.Failure as failure:
            self.fail(str(failure))

    # The page's Qt windows that are shown: the main window, and a box while one is open. The
    # program makes its boxes ahead, hidden.
    def windows(self):
        return self.js("""deep('.qt-window').filter(w => w.offsetParent !== null).map(w => {
            const r = w.getBoundingClientRect();
            const screen = (w.parentElement || w.getRootNode().host).getBoundingClientRect();
            const c = deep('canvas', w)[0];
            const cr = c ? c.getBoundingClientRect() : r;
            return {x: r.x - screen.x, y: r.y - screen.y, width: r.width, height: r.height,
                    canvas: [cr.x, cr.y, c ? c.width : 0, c ? c.height : 0],
                    text: w.innerText || ''};
        })""")

    def window_count(self):
        return len(self.windows())

    def open(self):
        self.step = "load"
        self.page.navigate(self.server.address + self.name)
        self.wait_for("the window in the page", lambda: self.window_count() == 1)
        self.main_window = self.windows()[0]

    def coloured_rows(self, left, width, colour):
        """The rows of the main window's canvas, as runs (first row, row count), in which at
        least a quarter of the pixels from LEFT to LEFT+WIDTH are COLOUR: black text inside
        a caption leaves the rest of its row lime."""
        counts = self.js("""(() => {
            const canvas = deep('.qt-window').find(w => w.offsetParent !== null)
                .querySelector('canvas');
            const data = canvas.getContext('2d').getImageData(%d, 0, %d, canvas.height).data;
            const counts = [];
            for (let row = 0; row < canvas.height; ++row) {
                let count = 0;
                for (let i = row * %d * 4; i < (row + 1) * %d * 4; i += 4)
                    count += data[i] === %d && data[i + 1] === %d && data[i + 2] === %d;
                counts.push(count);
            }
            return counts;
        })()""" % ((left, width, width, width) + colour))
        runs = []
        for row, count in enumerate(counts):
            if count * 4 < width:
                continue
            if runs and runs[-1][0] + runs[-1][1] == row:
                runs[-1][1] += 1
            else:
                runs.append([row, 1])
        return [tuple(run) for run in runs]

    def revealed_pairs(self):
        """The pairs whose lime caption and green entry are on the canvas, known by the
        caption's place below the menu bar, and what on the canvas is no pair's."""
        captions = self.coloured_rows(CAPTION_LEFT, CAPTION_WIDTH, LIME)
        entries = self.coloured_rows(ENTRY_LEFT, ENTRY_WIDTH, ENTRY_GREEN)
        if captions and self.menu_height is None:
            # The first pair revealed is the first pair: its caption shows where the client
            # area begins, below the menu bar, which Qt draws in the same canvas.
            self.menu_height = captions[0][0] - CAPTION_TOPS[0]
        shown, strays = [], []
        for top, height in captions:
            pair = next((pair for pair, caption_top in enumerate(CAPTION_TOPS, start=1)
                         if abs(top - self.menu_height - caption_top) <= 1), None)
            middle = top + height // 2
            entry = any(first <= middle < first + count for first, count in entries)
            if pair is None or not entry or abs(height - CAPTION_HEIGHT) > 2:
                strays.append("a caption %d pixels high at row %d, beside %s entry"
                              % (height, top - self.menu_height, "an" if entry else "no"))
            else:
                shown.append(pair)
        if len(entries) != len(captions):
            strays.append("%d entries beside %d captions" % (len(entries), len(captions)))
        return shown, strays

    def wait_for_pairs(self, pairs):
        """Waits until the pairs PAIRS, and nothing else, are shown."""
        seen = None

        def shown():
            nonlocal seen
            seen = self.revealed_pairs()
            return seen == (pairs, [])
        try:
            self.page.wait_for("pairs %s shown" % pairs, shown)
        except cdp.Failure as failure:
            self.fail("%s; shown: pairs %s%s" % (failure, seen[0],
                                                 "".join(", " + stray for stray in seen[1])))
        if pairs and self.main_window["canvas"][3] - self.menu_height != CLIENT_SIZE[1]:
            self.fail("the area below the menu bar is %d high, not %d"
                      % (self.main_window["canvas"][3] - self.menu_height, CLIENT_SIZE[1]))

    def key(self, chord):
        self.page.press(chord)

    def read_box(self, expected):
        """Waits for a box, copies it (Ctrl+C) and returns its message line, checked against
        EXPECTED; closes it with Enter and waits until it is gone."""
        self.wait_for("a box over the window", lambda: self.window_count() == 2)
        self.page.evaluate("navigator.clipboard.writeText('')")
        self.key("Control+C")
        copied = self.wait_for("the box's text on the clipboard",
                               lambda: self.page.evaluate("navigator.clipboard.readText()"))
        lines = copied.split("\r\n")
        # Hyphens, the title, hyphens, the message, hyphens, the buttons, hyphens.
        if len(lines) < 7 or lines[0] != "-" * 27:
            self.fail("the clipboard holds no box: %r" % copied)
        title, message = lines[1], lines[3]
        print("  box %-8s %s" % (title, message), flush=True)
        if title != TITLE or message != expected:
            self.fail("the box reads %r / %r, not %r / %r" % (title, message, TITLE, expected))
        self.key("Enter")
        self.wait_for("the box to close", lambda: self.window_count() == 1)
        return message

    def reveal_all(self):
        for count, letter in enumerate("TUVW", start=1):
            self.step = "reveal-" + letter
            self.key("Alt+" + letter)
            self.wait_for_pairs(list(range(1, count + 1)))

    def type_entries(self, texts):
        """From no entry focused: Tab into each entry in turn (Tab selects its text), types."""
        for text in texts:
            self.key("Tab")
            if text is not None:
                self.page.type_text(text)


def check_window(walk):
    walk.step = "window"
    window = walk.main_window
    place = (round(window["x"]), round(window["y"]))
    size = (round(window["width"]), round(window["height"]))
    print("  window at %s, %d x %d outside, its menu bar and picture %d x %d"
          % (place, size[0], size[1], window["canvas"][2], window["canvas"][3]))
    # Its height follows the menu bar's rows, which follow the faces' widths.
    if place != WINDOW_PLACE or size[0] != WINDOW_WIDTH:
        walk.fault("the window is at %s, %d wide; designed: %s, %d wide"
                  % (place, size[0], WINDOW_PLACE, WINDOW_WIDTH))
    if window["canvas"][2] != CLIENT_SIZE[0]:
        walk.fault("the client area is %d wide, not %d" % (window["canvas"][2], CLIENT_SIZE[0]))
    walk.wait_for_pairs([])


def walk_chinese(page_path):
    """A Chinese browser: defaults, the four pairs, typed values, an error box, exit."""
    walk = Walk(page_path, "zh-CN")
    try:
        walk.open()
        check_window(walk)
        walk.step = "defaults"
        walk.key("Alt+Y")
        walk.read_box("计算电流为：30.39（A）！")
        walk.reveal_all()
        walk.step = "typed"
        walk.type_entries(["1", "0.8"])
        walk.key("Alt+Y")
        walk.read_box("计算电流为：37.98（A）！")
        walk.step = "division-by-zero"
        # The focus came back to the second entry with the box closed.
        walk.type_entries(["0"])
        walk.key("Alt+Y")
        walk.read_box("Floating point division by zero.")
        walk.step = "exit"
        walk.key("Alt+Z")
        walk.wait_for("the window gone", lambda: walk.window_count() == 0)
        said = walk.wait_for("the page to say the program ended and offer a new start",
                             lambda: walk.js("""(() => {
                const again = deep('button, a').find(e => e.offsetParent !== null);
                return again ? [document.body.innerText, again.innerText] : null;
            })()"""))
        print("  after Alt+Z the page reads %r, its button %r"
              % (" ".join(said[0].split()), said[1]))
        walk.step = "start-again"
        # The button loads the page afresh, which may end the call that clicked it.
        mark = walk.page.mark()
        try:
            walk.js("deep('button, a').find(e => e.offsetParent !== null).click()")
        except cdp.Failure:
            pass
        walk.page.wait_event("Page.loadEventFired", since=mark)
        walk.wait_for("the window back", lambda: walk.window_count() == 1)
        walk.key("Alt+Y")
        walk.read_box("计算电流为：30.39（A）！")
    finally:
        walk.close()


def walk_german(page_path):
    """A German browser: the comma, so 0.9 is no number; commas typed; English again."""
    walk = Walk(page_path, "de-DE")
    try:
        walk.open()
        walk.step = "defaults"
        walk.key("Alt+Y")
        walk.read_box("'0.9' is not a valid floating point value.")
        walk.reveal_all()
        walk.step = "commas"
        walk.type_entries(["0,9", "0,9", "658,1793"])
        walk.key("Alt+Y")
        walk.read_box("计算电流为：30,39（A）！")
        walk.step = "language-change"
        # The user picks English: the browser's language changes, and it says so.
        walk.page.call("Emulation.setUserAgentOverride", acceptLanguage="en-US",
                       userAgent=walk.page.evaluate("navigator.userAgent"))
        walk.js("window.dispatchEvent(new Event('languagechange'))")
        walk.key("Alt+Y")
        walk.read_box("'0,9' is not a valid floating point value.")
    finally:
        walk.close()


def spaces_collapsed(text):
    # An accessible name is computed with runs of white space collapsed to one space.
    return " ".join(unicodedata.normalize("NFC", text).split())


def walk_reader(page_path):
    """What a screen reader is told: the entries by their captions, each box as it opens."""
    walk = Walk(page_path, "zh-CN")
    try:
        walk.page.call("Accessibility.enable")
        walk.open()
        walk.step = "reader-enable"
        # Qt's WebAssembly accessibility layer waits for a click on its button, which only a
        # screen reader's user finds.
        button = next((node for role, name, _, node in walk.page.ax_nodes()
                       if role == "button" and name == "Enable Screen Reader"), None)
        if button:
            element = walk.page.call("DOM.resolveNode",
                                     backendNodeId=button["backendDOMNodeId"])["object"]
            walk.page.call("Runtime.callFunctionOn", objectId=element["objectId"],
                           functionDeclaration="function() { this.click(); }")
        wanted = [spaces_collapsed(caption) for caption in CAPTIONS]

        def named_entries():
            names = {spaces_collapsed(name): value for role, name, value, _ in
                     walk.page.ax_nodes() if role == "textbox"}
            return {name: names[name] for name in wanted if name in names}

        walk.wait_for("the reader's tree", lambda: walk.page.ax_nodes())
        if named_entries():
            walk.fail("hidden entries reach the reader: %s" % named_entries())
        walk.reveal_all()
        walk.step = "reader-entries"
        try:
            walk.page.wait_for("the four entries named by their captions",
                               lambda: len(named_entries()) == 4)
        except cdp.Failure as failure:
            textboxes = [(name, value) for role, name, value, _ in walk.page.ax_nodes()
                         if role == "textbox"]
            walk.fault("%s; the tree's text boxes (name, value): %s" % (failure, textboxes))
        for name, value in named_entries().items():
            print("  entry %-14s %r" % (name, value))
        walk.step = "reader-box"
        for keys, text in (("Alt+Y", "计算电流为：30.39（A）！"),
                           ("Alt+X", None)):
            walk.key(keys)
            walk.wait_for("a box", lambda: walk.window_count() == 2)

            def spoken():
                # Qt's layer gives a box's text as a read-only text's value and its text.
                return [name or value for role, name, value, _ in walk.page.ax_nodes()
                        if (text or "年") in name + value]
            told = walk.wait_for("the box's text in the reader's tree", spoken)
            print("  reader is told %r" % told[0])
            walk.key("Enter")
            walk.wait_for("the box to close", lambda: walk.window_count() == 1)
    finally:
        walk.close()


def main(arguments):
    if len(arguments) != 1:
        sys.exit(__doc__.strip().splitlines()[-2])
    page_path = os.path.abspath(arguments[0])
    if os.path.isdir(page_path):
        page_path = os.path.join(page_path, "index.html")
    failed = False
    for walk in (walk_chinese, walk_german, walk_reader):
        print("%s:" % walk.__doc__.splitlines()[0], flush=True)
        try:
            walk(page_path)
        except cdp.Failure as failure:
            print("FAIL %s" % failure, flush=True)
            failed = True
    sys.exit(1 if failed or FAULTS else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
