"""Headless Chromium driven through its DevTools protocol, for the tests and benchmarks of
Kelmora's web page.

Chromium is the one on PATH, or $KELMORA_CHROMIUM. It starts with a new empty profile and a
DevTools port of its own choosing (read from DevToolsActivePort); one WebSocket to the
browser carries every page's session (flat sessions). Every event is kept, so a test waits
for a condition on what has arrived, never for a fixed time.
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

# A loaded CI machine compiles a 10 MB WebAssembly module slowly: every wait is generous.
WAIT = float(os.environ.get("KELMORA_WEB_WAIT", "60"))


# A function `deep(selector, root)` for a page's scripts: querySelectorAll that looks through every
# shadow root too, as Qt's windows live in one.
DEEP_QUERY = """
const deep = (selector, root = document) => {
    const found = [...root.querySelectorAll(selector)];
    for (const element of root.querySelectorAll('*'))
        if (element.shadowRoot)
            found.push(...deep(selector, element.shadowRoot));
    return found;
};
"""


class Failure(Exception):
    pass


def chromium_path():
    path = os.environ.get("KELMORA_CHROMIUM") or shutil.which("chromium")
    if not path:
        raise Failure("no chromium on PATH (Debian's package chromium), nor $KELMORA_CHROMIUM")
    return path


class Browser:
    """A headless Chromium of its own, ended by close() (or by leaving a with block)."""

    def __init__(self, lang=None, arguments=()):
        self.profile = tempfile.mkdtemp(prefix="kelmora-chromium-")
        command = [
            chromium_path(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
        ]
        # Chromium's sandbox refuses to run as root.
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        if lang:
            command.append("--lang=" + lang)
        command += list(arguments) + ["about:blank"]
        self.log_path = os.path.join(self.profile, "chromium.log")
        with open(self.log_path, "wb") as log:
            env = dict(os.environ)
            if lang:
                # Chromium on Linux takes its user interface language from the environment.
                env["LANGUAGE"] = lang.replace("-", "_")
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log, env=env)
        self.sessions = {}
        self.next_id = 0
        self.events = []
        try:
            self.socket = websocket.create_connection(self._address(), timeout=WAIT,
                                                      suppress_origin=True)
        except BaseException:
            self.close()
            raise

    def _address(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure("chromium ended at start (status %d): %s"
                              % (self.process.returncode, self.log_tail()))
            try:
                with open(port_file) as stream:
                    lines = stream.read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    return "ws://127.0.0.1:%s%s" % (lines[0], lines[1])
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise Failure("chromium wrote no DevToolsActivePort within %d s" % WAIT)

    def log_tail(self):
        with open(self.log_path, errors="replace") as stream:
            return stream.read()[-2000:]

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        if getattr(self, "socket", None):
            try:
                self.call("Browser.close")
            except Exception:
                pass
            self.socket.close()
            self.socket = None
        if self.process.poll() is None:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol: one message at a time off the socket; events are kept in self.events as
    # (session id, method, params).
    def _receive(self, timeout):
        self.socket.settimeout(max(timeout, 0.01))
        try:
            message = json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if "method" in message:
            self.events.append((message.get("sessionId"), message["method"],
                                message.get("params", {})))
        return message

    def call(self, method, session=None, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        self.socket.send(json.dumps(request))
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            message = self._receive(deadline - time.monotonic())
            if message and message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
        raise Failure("%s: no answer within %d s" % (method, WAIT))

    def pump(self, timeout=0.05):
        """Takes in what the browser sent, waiting at most TIMEOUT seconds for the first."""
        message = self._receive(timeout)
        while message:
            message = self._receive(0.01)

    def new_page(self):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Page(self, session, target)


class Page:
    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def events(self, method, since=0):
        """The params of this page's events METHOD, from the SINCE-th event of the browser on."""
        return [params for session, name, params in self.browser.events[since:]
                if session == self.session and name == method]

    def mark(self):
        """A position in the stream of events, for events(…, since=mark)."""
        return len(self.browser.events)

    def wait_for(self, what, condition, timeout=WAIT):
        """Calls CONDITION until it gives a true value, which it returns, taking in events
        between the calls. Fails naming WHAT after TIMEOUT seconds."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("waited %d s for %s" % (timeout, what))
            self.browser.pump(0.05)

    def wait_event(self, method, predicate=lambda params: True, since=0, timeout=WAIT):
        def found():
            return next((p for p in self.events(method, since) if predicate(p)), None)
        return self.wait_for("event " + method, found, timeout)

    def navigate(self, url):
        mark = self.mark()
        result = self.call("Page.navigate", url=url)
        if result.get("errorText"):
            raise Failure("navigation to %s: %s" % (url, result["errorText"]))
        self.wait_event("Page.loadEventFired", since=mark)

    def evaluate(self, expression, wait_promise=True):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=wait_promise, userGesture=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise Failure("%s: %s" % (expression[:60], text))
        return result["result"].get("value")

    def console_texts(self, since=0):
        """The texts of console.log and its kin, each call's arguments joined by spaces."""
        texts = []
        for params in self.events("Runtime.consoleAPICalled", since):
            texts.append(" ".join(str(arg.get("value", arg.get("description", "")))
                                  for arg in params.get("args", [])))
        return texts

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as stream:
            stream.write(base64.b64decode(data))

    # Keys as the keyboard gives them: a key down, its text, a key up, with the modifiers held.
    MODIFIERS = {"Alt": (1, "AltLeft", 18), "Control": (2, "ControlLeft", 17),
                 "Shift": (8, "ShiftLeft", 16)}
    NAMED_KEYS = {"Enter": ("Enter", 13, "\r"), "Escape": ("Escape", 27, ""),
                  "Tab": ("Tab", 9, ""), "Backspace": ("Backspace", 8, ""),
                  "End": ("End", 35, ""), "Home": ("Home", 36, "")}

    def _key_event(self, kind, key, code, virtual, modifiers, text=""):
        params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=virtual,
                      nativeVirtualKeyCode=virtual, modifiers=modifiers)
        if text:
            params.update(text=text, unmodifiedText=text)
        self.call("Input.dispatchKeyEvent", **params)

    def press(self, chord):
        """Presses a chord such as "Alt+T", "Control+C", "Enter" or "a"."""
        *held, key = chord.split("+") if chord != "+" else ["+"]
        modifiers = 0
        for name in held:
            bit, code, virtual = self.MODIFIERS[name]
            modifiers |= bit
            self._key_event("rawKeyDown", name, code, virtual, modifiers)
        if key in self.NAMED_KEYS:
            name, virtual, text = self.NAMED_KEYS[key]
            code = name
        else:
            name, text = key, key
            upper = key.upper()
            if upper.isascii() and upper.isalpha():
                code, virtual = "Key" + upper, ord(upper)
                name = key.lower() if modifiers & 2 or modifiers & 1 else key
            elif key.isdigit():
                code, virtual = "Digit" + key, ord(key)
            else:
                code, virtual = {".": ("Period", 190), ",": ("Comma", 188),
                                 "-": ("Minus", 189), "+": ("Equal", 187),
                                 " ": ("Space", 32)}.get(key, ("", 0))
        # A chord with Control or Alt types no text.
        typed = text if not modifiers & 3 else ""
        self._key_event("keyDown" if typed else "rawKeyDown", name, code, virtual, modifiers,
                        typed)
        self._key_event("keyUp", name, code, virtual, modifiers)
        for name in reversed(held):
            bit, code, virtual = self.MODIFIERS[name]
            modifiers &= ~bit
            self._key_event("keyUp", name, code, virtual, modifiers)

    def type_text(self, text):
        for character in text:
            self.press(character)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def ax_nodes(self):
        """The accessibility tree as the browser gives it to a screen reader: its nodes that
        are not ignored, each as (role, name, value, the node itself)."""
        nodes = []
        for node in self.call("Accessibility.getFullAXTree")["nodes"]:
            if node.get("ignored"):
                continue
            nodes.append(tuple(str(node.get(field, {}).get("value", ""))
                               for field in ("role", "name", "value")) + (node,))
        return nodes
