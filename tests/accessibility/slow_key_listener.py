"""A slow screen reader: an AT-SPI key listener that takes 50 ms to answer each key.

While a listener is registered in synchronous mode, Qt's AT-SPI bridge holds every key event
until the listener answers and only then delivers it, so keys reach the program late, after
those the bridge does not hold (a shortcut acts on the press before the bridge sees it).

It also writes, one a line and as they come, what it hears from the program:
  "pid PID"                first, its own process id, to end it by;
  "bus ADDRESS"            the D-Bus session the program must join (run it under
                           dbus-run-session, which ends the session when the listener ends);
  "ready"                  once it listens;
  "key press|release NAME" each key it was asked about, once answered;
  "focus ROLE NAME"        each object that took the focus;
  "shows ROLE NAME"        each object that came into view.

Usage: slow_key_listener.py OUTPUT_FILE
"""

import os
import sys
import time

import pyatspi

ANSWER_SECONDS = 0.05

output = open(sys.argv[1], "w", buffering=1, encoding="utf-8")


def write(line):
    output.write(line + "\n")


def answer_late(event):
    time.sleep(ANSWER_SECONDS)
    kind = "press" if event.type == pyatspi.KEY_PRESSED_EVENT else "release"
    write(f"key {kind} {event.event_string}")
    return False  # not consumed: the program gets the key


def heard(event):
    try:
        if event.type.startswith("focus:"):
            write(f"focus {event.source.getRoleName()} {event.source.name}")
        elif event.detail1 == 1:
            write(f"shows {event.source.getRoleName()} {event.source.name}")
    except Exception as error:  # an object gone since: say so, the tests read on
        write(f"gone {error}")


write(f"pid {os.getpid()}")
write(f"bus {os.environ['DBUS_SESSION_BUS_ADDRESS']}")
# Every combination of modifiers, as a screen reader listens: keys held with Alt too.
pyatspi.Registry.registerKeystrokeListener(answer_late, mask=pyatspi.allModifiers(),
                                           synchronous=True, preemptive=True)
pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed:showing")
write("ready")
pyatspi.Registry.start()
