"""Kelmora as a screen reader meets it: through the AT-SPI bus, with the reader's own calls.

Run by atspi.sh inside a private D-Bus session and on a private Xvfb display; starts the
program itself, twice: once in the C locale to go through the window, its commands and its
boxes, once under zh_CN to read an entry's context menu, which is Qt's own text.

Usage: reader.py PATH/TO/kelmora RUNTIME_DIRECTORY
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# Every wait polls and none lasts longer than this; a call into the program that takes longer
# fails instead of waiting for AT-SPI's own limit.
WAIT_SECONDS = 10
Atspi.set_timeout(WAIT_SECONDS * 1000, WAIT_SECONDS * 1000)

PROGRAM, RUNTIME = sys.argv[1], sys.argv[2]

MENU = ["需用系数(T)", "功率因数(U)", "三相电压(V)", "额定功率(W)", "帮助(X)", "计算电流(Y)", "退出(Z)"]
HELP, CALCULATE, EXIT = 4, 5, 6
# Caption text (as it stands, two spaces included) and default text of each entry.
FIELDS = [("需用系数  Kx", "0.9"), ("功率因数cosφ", "0.9"), ("三相电压  Va", "658.1793"),
          ("额定功率  Pe", "20000")]
# What Qt's context menu of an entry says in English; under zh_CN every item must differ.
ENGLISH_CONTEXT_MENU = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]

# The events a reader that keeps the names it has read goes by.
NAME_CHANGED = "object:property-change:accessible-name"
TOLD = (NAME_CHANGED, "object:state-changed:showing", "window:activate")

step = "starting"


def fail(message):
    print(f"FAIL while {step}: {message}", file=sys.stderr)
    sys.exit(1)


def expect_equal(what, expected, actual):
    if expected != actual:
        fail(f"{what}\n  expected: {expected!r}\n  actual:   {actual!r}")


class Program:
    """One run of kelmora, with the AT-SPI events it sends while it runs."""

    def __init__(self, **environment):
        self.events = []
        for kind in ("window:activate", "object:state-changed:showing", "focus:"):
            pyatspi.Registry.registerEventListener(self.events.append, kind)
        # Every renaming and showing, in the order the program sent them, for what a reader that
        # keeps the names it has read is told (Orca 48).
        self.told = []
        pyatspi.Registry.registerEventListener(self.note_told, *TOLD)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=RUNTIME,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env.update(environment)
        self.process = subprocess.Popen([PROGRAM], env=env)
        self.app = self.wait_for("kelmora on the AT-SPI bus", self.find_app)

    def find_app(self):
        """The program's application object, once its window is there too."""
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                return app if app.childCount > 0 else None
        return None

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        pyatspi.Registry.deregisterEventListener(self.events.append, "window:activate",
                                                 "object:state-changed:showing", "focus:")
        pyatspi.Registry.deregisterEventListener(self.note_told, *TOLD)

    def note_told(self, event):
        """Notes each event as it comes. Qt's bridge sends a renaming without the name, so a
        reader reads the name anew as it is told of it: so does this, then."""
        name = None
        if event.type == NAME_CHANGED:
            try:
                name = event.source.name
            except GLib.Error:
                pass  # about an object that has gone since
        self.told.append((event.type, event.source, event.detail1, name))

    def names_told_on_showing(self, shows):
        """For each object that shows(type, source, detail1) picks, in order: the name a reader
        that keeps names holds for it then, the one read at its last renaming before it, or
        None when it was never renamed."""
        names, told = {}, []
        for kind, source, detail1, name in self.told:
            if kind == NAME_CHANGED:
                names[source] = name
            else:
                try:
                    if shows(kind, source, detail1):
                        told.append(names.get(source))
                except GLib.Error:
                    pass  # about an object that has gone since, such as a closed box
        return told

    def wait_for(self, what, found):
        """Runs the event loop until found() gives something, and returns that."""
        deadline = time.monotonic() + WAIT_SECONDS
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            result = found()
            if result:
                return result
            if self.process.poll() is not None and what != "end of kelmora":
                fail(f"kelmora ended (status {self.process.returncode}) while waiting for {what}")
            if time.monotonic() >= deadline:
                fail(f"no {what} within {WAIT_SECONDS} s")
            time.sleep(0.02)

    def event(self, what, matches):
        """Waits for an event that matches, and returns it. Earlier events are dropped."""
        def first_match():
            while self.events:
                event = self.events.pop(0)
                try:
                    if matches(event):
                        return event
                except GLib.Error:
                    pass  # about an object that has gone since, such as a closed menu
            return None
        return self.wait_for(what, first_match)

    def press(self, item):
        """Presses a menu item or button through its action, as a reader does; the call must
        come back at once, also for a command that opens a box."""
        actions = item.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if "Press" not in names:
            fail(f"{item.name!r} has no Press action, only {names}")
        try:
            actions.doAction(names.index("Press"))
        except GLib.Error as error:
            fail(f"pressing {item.name!r} did not return: {error.message}")

    def activate_window(self):
        """Gives the main window the X input focus (there is no window manager to do it)."""
        windows = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), "--name",
             "^Kelmora$"], capture_output=True, text=True, timeout=WAIT_SECONDS).stdout.split()
        if len(windows) != 1:
            fail(f"expected one mapped window named Kelmora, found {windows}")
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=True,
                       timeout=WAIT_SECONDS)


def descendants(accessible, role):
    found = []
    for child in accessible:
        if child is None:
            continue
        if child.getRole() == role:
            found.append(child)
        found.extend(descendants(child, role))
    return found


def states(accessible):
    return accessible.getState()


def showing(accessible):
    """Whether it shows; an object that has gone since does not."""
    try:
        return states(accessible).contains(pyatspi.STATE_SHOWING)
    except GLib.Error:
        return False


def relation_targets(accessible, relation):
    return [r.getTarget(i) for r in accessible.getRelationSet()
            if r.getRelationType() == relation for i in range(r.getNTargets())]


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def main_window_and_menu(program):
    windows = list(program.app)
    expect_equal("roles and names of the program's windows", [("frame", "Kelmora")],
                 [(w.getRoleName(), w.name) for w in windows])
    bars = descendants(windows[0], pyatspi.ROLE_MENU_BAR)
    expect_equal("menu bars", 1, len(bars))
    items = descendants(bars[0], pyatspi.ROLE_MENU_ITEM)
    expect_equal("menu items", MENU, [item.name for item in items])
    return windows[0], items


def check_entries_named_by_captions(frame):
    entries = descendants(frame, pyatspi.ROLE_TEXT)
    expect_equal("entries", len(FIELDS), len(entries))
    for entry, (caption, default) in zip(entries, FIELDS):
        expect_equal("entry's name", caption, entry.name)
        expect_equal(f"text of the entry {caption!r}", default, text_of(entry))
        labels = relation_targets(entry, pyatspi.RELATION_LABELLED_BY)
        expect_equal(f"what labels the entry {caption!r}", [(pyatspi.ROLE_LABEL, caption)],
                     [(label.getRole(), label.name) for label in labels])
        expect_equal(f"what the caption {caption!r} labels", [entry],
                     relation_targets(labels[0], pyatspi.RELATION_LABEL_FOR))
        if showing(entry):
            fail(f"the entry {caption!r} shows before its pair is revealed")
        # A reader that reads text run by run (Orca 43) reads up to the end of the last run.
        text = entry.queryText()
        for offset in (0, len(default) - 1):
            expect_equal(f"attribute run at {offset} of the entry {caption!r}",
                         (0, len(default)), tuple(text.getAttributes(offset)[1:]))
    return entries


def check_box(program, item, text):
    """Presses item, checks the box it opens as the reader meets it, and closes it with OK."""
    program.events.clear()
    program.press(item)
    opened = program.event(
        f"box opened by {item.name!r}",
        lambda e: e.source.getRole() == pyatspi.ROLE_ALERT and (
            e.type == "window:activate" or e.detail1 == 1))
    box = opened.source
    if not states(box).contains(pyatspi.STATE_MODAL):
        fail("the box is not modal")
    # A reader speaks the alert's name as it opens, and passes over a label that repeats it; a
    # description would say the text again.
    labels = [label.name for label in descendants(box, pyatspi.ROLE_LABEL)]
    expect_equal("box's labels", 1, len(labels))
    message = labels[0]
    if text is not None:
        expect_equal("box's text", text, message)
    if not message:
        fail("the box's text is empty")
    expect_equal("box's name (its text)", message, box.name)
    # A box made ready before its text was known is told its name as it opens, before the
    # opening a reader speaks it on.
    expect_equal("name a reader that keeps names is told as the box opens", [message],
                 program.names_told_on_showing(
                     lambda kind, source, detail1: source == box and (
                         kind == TOLD[2] or kind.startswith(TOLD[1]) and detail1 == 1))[:1])
    expect_equal("box's description", "", box.description)
    # The error box's icon is not read, lest a name of it come before the message.
    expect_equal("box's images", [], descendants(box, pyatspi.ROLE_IMAGE))
    buttons = descendants(box, pyatspi.ROLE_PUSH_BUTTON)
    expect_equal("box's buttons", ["OK"], [button.name for button in buttons])
    program.press(buttons[0])
    program.wait_for("box to close", lambda: len(list(program.app)) == 1)
    print(f"ok: {item.name} opens an alert reading {message!r}")


def context_menu_items(program, entry):
    """Opens the entry's context menu with a right click, returns its items' names without
    their shortcuts, and closes it."""
    extents = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    program.events.clear()
    subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "3"], check=True,
                   timeout=WAIT_SECONDS)
    shown = program.event("context menu", lambda e: e.source.getRole() == pyatspi.ROLE_POPUP_MENU
                          and e.type.startswith("object:state-changed:showing") and e.detail1 == 1)
    names = [item.name.split("\t")[0] for item in shown.source
             if item is not None and item.getRole() == pyatspi.ROLE_MENU_ITEM]
    subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=WAIT_SECONDS)
    program.wait_for("context menu to close", lambda: not showing(shown.source))
    return names


def exit_with_menu(program, exit_item):
    program.press(exit_item)
    program.wait_for("end of kelmora", lambda: program.process.poll() is not None)
    expect_equal("exit status", 0, program.process.returncode)


def go_through_the_window():
    global step
    step = "starting kelmora in the C locale"
    program = Program(LC_ALL="C.UTF-8")
    try:
        step = "reading the main window"
        frame, items = main_window_and_menu(program)
        entries = check_entries_named_by_captions(frame)
        print("ok: a frame named Kelmora; entries named by and labelled by their captions")

        step = "revealing the field pairs through the menu items' actions"
        for item, entry, (caption, default) in zip(items, entries, FIELDS):
            program.events.clear()
            program.press(item)
            program.wait_for(f"{entry.name!r} to show", lambda: showing(entry))
            # The focus stays where it is; a reader learns of the pair from a notification.
            program.event(f"notification of the pair {caption!r}",
                          lambda e: e.type == "object:state-changed:showing" and e.detail1 == 1
                          and e.source.getRole() == pyatspi.ROLE_NOTIFICATION
                          and e.source.name == f"{caption} {default}")
        # A reader that keeps the names it has read speaks each notification by the name it was
        # last told: the notification must be renamed to the new pair before it shows.
        expect_equal("what each reveal's notification is told to say, in order",
                     [f"{caption} {default}" for caption, default in FIELDS],
                     program.names_told_on_showing(
                         lambda kind, source, detail1: kind.startswith(TOLD[1]) and detail1 == 1
                         and source.getRole() == pyatspi.ROLE_NOTIFICATION))
        # The window has one notification, renamed for each pair, not one for each pair.
        notifications = {(kind == NAME_CHANGED, source) for kind, source, detail1, _ in program.told
                         if (kind == NAME_CHANGED or kind.startswith(TOLD[1]) and detail1 == 1)
                         and source.getRole() == pyatspi.ROLE_NOTIFICATION}
        shown = {source for renamed, source in notifications if not renamed}
        expect_equal("notification objects the four reveals showed", 1, len(shown))
        expect_equal("notification objects renamed (the one shown)", shown,
                     {source for renamed, source in notifications if renamed})
        print("ok: each reveal shows a notification of its pair, with the value, renamed first;"
              " the window's one notification")

        step = "moving the focus from entry to entry"
        program.activate_window()
        for entry, (caption, default) in reversed(list(zip(entries, FIELDS))):
            entry.queryComponent().grabFocus()
            focused = program.event(f"focus on {caption!r}",
                                    lambda e, entry=entry: e.type.startswith("focus:")
                                    and e.source == entry).source
            # What a reader says on focus: the entry's name, then its text.
            said = f"{focused.name}, {text_of(focused)}"
            expect_equal("what focus reads", f"{caption}, {default}", said)
            print(f"ok: focus reads {said!r}")

        step = "reading the entries' context menu"
        expect_equal("context menu in the C locale", ENGLISH_CONTEXT_MENU,
                     context_menu_items(program, entries[0]))
        print(f"ok: in the C locale the context menu reads {ENGLISH_CONTEXT_MENU}")

        step = "opening the boxes through the menu items' actions"
        check_box(program, items[HELP], None)
        check_box(program, items[CALCULATE], "计算电流为：30.39（A）！")
        entries[3].queryEditableText().setTextContents("abc")
        check_box(program, items[CALCULATE], "'abc' is not a valid floating point value.")

        step = "exiting through 退出"
        exit_with_menu(program, items[EXIT])
    finally:
        program.end()


def read_the_context_menu_in_chinese():
    global step
    step = "starting kelmora under LANG=zh_CN.UTF-8"
    program = Program(LANG="zh_CN.UTF-8")
    try:
        frame, items = main_window_and_menu(program)
        entry = descendants(frame, pyatspi.ROLE_TEXT)[0]
        program.press(items[0])
        program.wait_for("first entry to show", lambda: showing(entry))
        program.activate_window()

        step = "reading the entries' context menu under zh_CN"
        names = context_menu_items(program, entry)
        expect_equal("items of the context menu", len(ENGLISH_CONTEXT_MENU), len(names))
        untranslated = [name for name in names
                        if not any("\u4e00" <= character <= "\u9fff" for character in name)]
        if untranslated:
            fail(f"context menu items not in Chinese: {untranslated} (all: {names}); "
                 "are Qt's translations (qt6-translations-l10n) installed?")
        print(f"ok: the context menu reads {names}")

        step = "exiting through 退出 under zh_CN"
        exit_with_menu(program, items[EXIT])
    finally:
        program.end()


go_through_the_window()
read_the_context_menu_in_chinese()
print("PASS: window, entries, focus, menu actions, boxes and Qt's texts through AT-SPI")
