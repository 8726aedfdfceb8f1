#!/usr/bin/python3
"""Prints each start-up notification message sent to the root window of $DISPLAY, one a line.

A message travels as X client messages of 20 bytes each: the first of type
_NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, up to a NUL byte. "ready" is printed once
the listener is selected for them, so that a test can start the program after it.
"""
from Xlib import X, display

connection = display.Display()
root = connection.screen().root
# Launchees send the messages to the root window with the property-change mask.
root.change_attributes(event_mask=X.PropertyChangeMask)
begin = connection.intern_atom("_NET_STARTUP_INFO_BEGIN")
more = connection.intern_atom("_NET_STARTUP_INFO")
connection.sync()
print("ready", flush=True)

message = None
while True:
    event = connection.next_event()
    if event.type != X.ClientMessage or event.client_type not in (begin, more):
        continue
    if event.client_type == begin:
        message = b""
    elif message is None:
        continue  # the rest of a message whose start came before us
    _, data = event.data
    message += bytes(data)
    if b"\0" in message:
        print(message.split(b"\0", 1)[0].decode("utf-8", "replace"), flush=True)
        message = None
