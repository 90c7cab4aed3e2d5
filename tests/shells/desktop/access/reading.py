# What the screen reader scripts share: waiting with a deadline while the
# accessibility bus's events come in, walking an application's objects, and
# finding Kelto on the desktop.
import time

import pyatspi
from gi.repository import GLib


def poll(ready, seconds):
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        value = ready()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(0.02)


def find_all(node, test, out, depth=0):
    if node is None or depth > 40:
        return out
    # An object that goes away while it is read (a sheet closing) is passed over.
    try:
        if test(node):
            out.append(node)
        children = list(node)
    except (GLib.Error, ValueError):
        return out
    for child in children:
        find_all(child, test, out, depth + 1)
    return out


def kelto():
    # An application still starting may not answer yet: it is asked again.
    try:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Kelto" and app.childCount > 0:
                return app
    except GLib.Error:
        pass
    return None
