"""Kelmora as a blind user meets it: the real Orca beside it, driven by keyboard alone.

Run by orca.sh inside a private D-Bus session (whose accessibility bus starts on demand) and on
a private Xvfb display. Starts Orca with its own home, settings and speech-dispatcher (espeak-ng
into ALSA's null device), then kelmora, presses keys through XTEST and checks, step by step,
what Orca sends to speech: the lines "SPEECH OUTPUT: '…'" of its debug log, read as they are
written. Only the utterances that matter are checked; Orca's other lines vary with timing.

Usage: orca_walk.py PATH/TO/kelmora WORK_DIRECTORY
"""

import contextlib
import os
import re
import subprocess
import sys
import time

PROGRAM, WORK = sys.argv[1], sys.argv[2]
DEBUG_LOG = os.path.join(WORK, "orca-debug.log")

# Every wait polls and none lasts longer than this: Orca answers within a second or two on a
# quiet machine, and a loaded one may take many times that.
WAIT_SECONDS = 60
# Orca itself starts in 10 to 20 s on a quiet machine (speech-dispatcher and its voice most of
# that), several times longer on a loaded one.
START_SECONDS = 180

CAPTIONS = ["需用系数  Kx", "功率因数cosφ", "三相电压  Va", "额定功率  Pe"]
DEFAULTS = ["0.9", "0.9", "658.1793", "20000"]

step = "starting"
transcript = []  # (step, utterance) for the report and for a failure's message


def fail(message):
    print(f"FAIL while {step}: {message}", file=sys.stderr)
    print("--- what Orca said, step by step:", file=sys.stderr)
    for said_in, utterance in transcript:
        print(f"  [{said_in}] {utterance}", file=sys.stderr)
    print("--- the end of Orca's debug log:", file=sys.stderr)
    with contextlib.suppress(OSError), open(DEBUG_LOG, encoding="utf-8", errors="replace") as log:
        sys.stderr.writelines(log.readlines()[-150:])
    sys.exit(1)


class Speech:
    """What Orca says, from its debug log as it grows."""

    # What follows the utterance: the name of a voice other than the default, then the
    # voice's settings as a Python dict, which Orca 48 (and Orca 43 for a key's name) sets off
    # with a space.
    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?(?: ?\{.*\})?\s*$")

    def __init__(self, path):
        self.path = path
        self.file = None
        self.partial = ""
        self.heard = []  # every utterance so far
        self.mark = 0  # where the current step's utterances begin

    def read(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return
            self.file = open(self.path, encoding="utf-8", errors="replace")
        self.partial += self.file.read()
        *lines, self.partial = self.partial.split("\n")
        for line in lines:
            match = self.LINE.search(line)
            if match:
                self.heard.append(match.group(1))
                transcript.append((step, match.group(1)))

    def new_step(self):
        """Later checks look only at what is said from now on."""
        self.read()
        self.mark = len(self.heard)

    def since_mark(self):
        return self.heard[self.mark:]

    def wait_for(self, what, found, process=None, seconds=WAIT_SECONDS):
        """Reads until found(utterances since the mark) is true; fails after seconds."""
        deadline = time.monotonic() + seconds
        while True:
            self.read()
            if found(self.since_mark()):
                return
            if process is not None and process.poll() is not None:
                fail(f"{process.args[0]} ended (status {process.returncode}) "
                     f"while waiting for {what}")
            if time.monotonic() >= deadline:
                fail(f"Orca did not say {what} within {seconds} s; since the step began "
                     f"it said {self.since_mark()}")
            time.sleep(0.05)


def said(*texts):
    """Utterances that hold each of texts in turn (the next in the same utterance or a later
    one), each as a whole: not cut short, not part of a longer word or number."""
    patterns = [re.compile(r"(?<![\w.])" + re.escape(text) + r"(?!\w)") for text in texts]

    def found(utterances):
        index = 0
        for pattern in patterns:
            while index < len(utterances) and not pattern.search(utterances[index]):
                index += 1
            if index == len(utterances):
                return False
        return True
    return found


def private_home():
    """A home of Orca's own: settings, speech-dispatcher's configuration, runtime sockets."""
    home = os.path.join(WORK, "home")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache",
               XDG_RUNTIME_DIR=f"{WORK}/runtime", GTK_A11Y="atspi", NO_AT_BRIDGE="0")
    for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", "WAYLAND_DISPLAY",
                 "SPEECHD_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    env["LANG"] = "C.UTF-8"
    speechd = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(speechd)
    # Pulse, speech-dispatcher's usual output, is not there; with no sound to play into,
    # Orca waits on its first key.
    with open(os.path.join(speechd, "speechd.conf"), "w", encoding="utf-8") as conf:
        conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                   'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                   'DefaultModule espeak-ng\nLogLevel 1\n')
    prefs = os.path.join(env["XDG_DATA_HOME"], "orca")
    os.makedirs(prefs)
    # Loaded before Orca starts: its debug log, a block-buffered file, is written line by line
    # for the walk to read as it goes; its start-up, which gives up after 10 s, may take longer
    # on a loaded machine (the walk's own waits are bounded anyway).
    with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as custom:
        custom.write("from orca import debug, settings\n"
                     "if debug.debugFile:\n"
                     "    debug.debugFile.reconfigure(line_buffering=True)\n"
                     f"settings.timeoutTime = {START_SECONDS}\n")
    return env, prefs


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=WAIT_SECONDS)


def main_window(process):
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                                "--name", "^Kelmora$"], capture_output=True, text=True,
                               timeout=WAIT_SECONDS).stdout.split()
        if len(found) == 1:
            return found[0]
        if process.poll() is not None or time.monotonic() >= deadline:
            fail(f"no mapped window named Kelmora; found {found}")
        time.sleep(0.1)


def walk(speech, orca, program):
    global step

    def key(keys, what, found, name=None):
        """Presses keys (xdotool chords) and waits until Orca has said what was expected."""
        global step
        step = name or keys
        speech.new_step()
        xdotool("key", "--delay", "100", *keys.split())
        speech.wait_for(what, found, orca)
        print(f"ok: {step}: heard {what}")

    step = "focusing the window"
    speech.new_step()
    window = main_window(program)
    xdotool("windowfocus", "--sync", window)
    speech.wait_for("the window's name", said("Kelmora"), orca)
    print("ok: focusing the window: heard its name")

    # A reveal leaves the focus where it is, and is heard as a notification of the pair.
    pairs = list(zip(["alt+t", "alt+u", "alt+v", "alt+w"], CAPTIONS, DEFAULTS))
    for index, (reveal, caption, value) in enumerate(pairs):
        key(reveal, f"the revealed pair {caption!r} {value!r}", said(f"{caption} {value}"))
        if index == 0:
            key("Tab", f"{caption!r}, then its whole value {value!r}", said(caption, value))
    for _, caption, value in pairs[1:]:
        key("Tab", f"{caption!r}, then its whole value {value!r}", said(caption, value))

    # The focus is on Pe: a current from a new rated power, then from a text that is no number.
    for value, message in (("30000", "计算电流为：45.58（A）！"),
                           ("x", "'x' is not a valid floating point value.")):
        # Typed keys reach the program in order, before the Alt+Y that follows them.
        step = f"typing {value!r}"
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "100", value)
        key("alt+y", f"the box's text {message!r}, then its OK button", said(message, "OK"))
        opened = speech.mark
        key("Return", f"the entry, then its whole value {value!r} again",
            said(CAPTIONS[3], value))
        times = sum(u.count(message) for u in speech.heard[opened:])
        if times != 1:
            fail(f"the box's text {message!r} was said {times} times, not once")
        print("ok: the box's text was said once")

    step = "alt+z"
    speech.new_step()
    xdotool("key", "alt+z")
    try:
        program.wait(WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        fail(f"kelmora still ran {WAIT_SECONDS} s after Alt+Z")
    if program.returncode != 0:
        fail(f"kelmora ended with status {program.returncode}")
    print("ok: alt+z ends kelmora")


def end(process):
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    global step
    env, prefs = private_home()
    speech = Speech(DEBUG_LOG)
    orca = program = None
    try:
        step = "starting Orca"
        with open(os.path.join(WORK, "orca.out"), "w", encoding="utf-8") as out:
            orca = subprocess.Popen(["orca", "--debug", "--debug-file", DEBUG_LOG, "-u", prefs],
                                    env=env, stdout=out, stderr=subprocess.STDOUT)
        speech.wait_for("that it is on", lambda heard: bool(heard), orca, START_SECONDS)
        print(f"ok: Orca is on ({speech.heard[0]!r})")

        step = "starting kelmora"
        # Qt 6.4's bridge never frees the keys it still holds when Alt+Z ends the program; in a
        # sanitizer build that would count as our leak. The other end-to-end tests look for ours.
        leak_check = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        program_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           ASAN_OPTIONS=leak_check)
        with open(os.path.join(WORK, "kelmora.log"), "w", encoding="utf-8") as out:
            program = subprocess.Popen([PROGRAM], env=program_env, stdout=out,
                                       stderr=subprocess.STDOUT)
        walk(speech, orca, program)
    finally:
        end(program)
        end(orca)
    print("--- what Orca said, step by step:")
    for said_in, utterance in transcript:
        print(f"  [{said_in}] {utterance}")
    print("PASS: Orca reads the window, the entries' values and the boxes")


main()
