# A screen reader's reading of what the other reading leaves: the object
# that holds the focus in the code view, the Project Settings sheet as a
# dialog with its headings and prose, the home's cards with their
# descriptions and the arrow keys between them, and New Project's starters as
# a choice whose chosen row is checked. Prints one JSON report; every wait is
# a poll with a deadline.
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from reading import find_all, kelto, poll

report = {}








def states(node):
    return sorted(pyatspi.stateToString(s) for s in node.getState().getStates())


def finish(code):
    print(json.dumps(report))
    sys.exit(code)


focus_events = []
pyatspi.Registry.registerEventListener(lambda e: focus_events.append(e.source.name), "focus:")

app = poll(kelto, 20)
if app is None:
    finish(1)
report["application"] = states(app)


def find(test):
    return find_all(app, test, [])


def press(name):
    buttons = find(lambda n: n.getRoleName() == "push button" and n.name == name)
    return bool(buttons) and bool(buttons[0].queryAction().doAction(0))


# The code view holds the focus as the project opens: what is focused is its text, read as text.
focused = poll(lambda: find(lambda n: n.getState().contains(pyatspi.STATE_FOCUSED)), 10)
if focused:
    node = focused[-1]
    report["focused"] = {"role": node.getRoleName(), "id": node.get_accessible_id(), "states": states(node)}
    try:
        report["focused"]["text"] = node.queryText().getText(0, -1)
    except NotImplementedError:
        report["focused"]["text"] = None

# The Project Settings sheet is a dialog named by its title, with its headings and prose.
report["settingsPressed"] = press("Project Settings")
dialogs = poll(lambda: find(lambda n: n.getRoleName() == "dialog" and n.name == "Project Settings"), 10)
if dialogs:
    sheet = dialogs[0]
    report["sheet"] = {"states": states(sheet),
                       "headings": [n.name for n in find_all(sheet, lambda n: n.getRoleName() == "heading", [])],
                       "prose": [n.name for n in find_all(sheet, lambda n: n.getRoleName() == "label", [])]}
    press("Done")
    poll(lambda: not find(lambda n: n.getRoleName() == "dialog"), 10)

# The home: each card says what it is beside its title, and the arrow keys move between cards.
report["homePressed"] = press("Projects")
runner = poll(lambda: find(lambda n: n.get_accessible_id() == "home.starter.StarterRunner"), 10)
if not runner:
    finish(1)
report["cards"] = {n.name: n.description for n in find(lambda n: (n.get_accessible_id() or "").startswith(
    ("home.starter.", "home.snippets.")))}
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelto"], capture_output=True,
                        text=True).stdout.split()
if window:
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], capture_output=True)
runner[0].queryComponent().grabFocus()
poll(lambda: "Runner" in focus_events, 10)
moves = []
for key in ["Right", "Right", "Left", "Down"]:
    del focus_events[:]
    if window:
        subprocess.run(["xdotool", "key", "--window", window[0], key], capture_output=True)
    poll(lambda: focus_events, 10)
    moves.append(focus_events[-1] if focus_events else "")
report["moves"] = moves

# New Project: its starters are a choice, and the chosen one is checked.
report["newPressed"] = press("New Project")
rows = poll(lambda: find(lambda n: n.getRoleName() == "radio button" and
                         (n.get_accessible_id() or "").startswith("home.setup.starter.")), 10)
report["starters"] = {n.name: n.getState().contains(pyatspi.STATE_CHECKED) for n in rows or []}
finish(0)
