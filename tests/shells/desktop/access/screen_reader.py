# A screen reader's reading of the Kelto window through Debian's pyatspi:
# finds the application on the accessibility bus, walks its tree, reads the
# toolbar, the code editor and the files pane, runs the game through the
# Run button's action and waits for a focus event after a key moves the
# focus. Prints one JSON report; every wait is a poll with a deadline.
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from reading import find_all, kelto, poll

report = {"steps": []}


def note(step):
    report["steps"].append(step)






def role(node):
    return node.getRoleName()




def finish(code):
    print(json.dumps(report))
    sys.exit(code)


events = []
def heard(e):
    record = {"type": e.type, "role": role(e.source), "name": e.source.name, "detail1": e.detail1}
    if e.type.startswith("object:text-changed"):
        record["text"] = str(e.any_data)
    events.append(record)


pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed:focused",
                                       "object:property-change:accessible-name", "object:children-changed",
                                       "object:text-changed")

app = poll(kelto, 20)
if app is None:
    finish(1)
note("found")
frame = app[0]
report["frame"] = {"role": role(frame), "name": frame.name}
report["count"] = len(find_all(app, lambda n: True, []))

toolbars = find_all(app, lambda n: role(n) == "tool bar", [])
if not toolbars:
    finish(1)
toolbar = toolbars[0]
report["toolbar"] = [c.name for c in toolbar if c is not None and role(c) == "push button"]

texts = find_all(app, lambda n: "Text" in pyatspi.utils.listInterfaces(n) and n.get_accessible_id() == "code.text", [])
if texts:
    text = texts[0].queryText()
    report["code"] = {"text": text.getText(0, -1), "caret": text.caretOffset, "count": text.characterCount}
    # The caret moves where the screen reader puts it, and is read back there.
    text.setCaretOffset(6)
    poll(lambda: texts[0].queryText().caretOffset == 6, 10)
    report["code"]["movedCaret"] = texts[0].queryText().caretOffset
    report["code"]["line"] = texts[0].queryText().getTextAtOffset(6, pyatspi.TEXT_BOUNDARY_LINE_START)[0]

# The person gives the window the keyboard and types at the end of the script: the screen reader hears it.
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelto"], capture_output=True,
                        text=True).stdout.split()
if window:
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], capture_output=True)
active = poll(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE), 10)
note("active" if active else "not active")
if texts and window:
    texts[0].queryText().setCaretOffset(10)
    poll(lambda: texts[0].queryText().caretOffset == 10, 10)
    del events[:]
    subprocess.run(["xdotool", "key", "--window", window[0], "space"], capture_output=True)
    poll(lambda: [e for e in events if e["type"].startswith("object:text-changed:insert")], 10)
    report["typed"] = [e for e in events if e["type"].startswith("object:text-changed")]
    report["code"]["afterTyping"] = texts[0].queryText().getText(0, -1)

lists = find_all(app, lambda n: role(n) == "list" and n.name == "Scripts", [])
report["files"] = [c.name for c in lists[0] if c is not None and role(c) == "list item"] if lists else []

run = [c for c in toolbar if c is not None and c.name == "Run"]
if not run:
    finish(1)
action = run[0].queryAction()
report["runActions"] = [action.getName(i) for i in range(action.nActions)]
del events[:]
report["runDone"] = bool(action.doAction(0))
# The game runs: the toolbar's Run button now stops it.
stop = poll(lambda: [c.name for c in toolbar if c is not None and c.name == "Stop"], 15)
report["afterRun"] = [c.name for c in toolbar if c is not None and role(c) == "push button"]
# The screen reader heard the toolbar change and the preview's frame counter move on.
poll(lambda: [e for e in events if e["type"].startswith("object:children-changed") and e["name"] == "Project Window"], 10)
poll(lambda: [e for e in events if e["type"].startswith("object:property-change") and "fps" in e["name"]], 10)
report["runEvents"] = [e for e in events if not e["type"].endswith("focused") and e["type"] != "focus:"]
note("ran" if stop else "not ran")

# F6 moves the focus.
del events[:]
if window:
    subprocess.run(["xdotool", "key", "--window", window[0], "F6"], capture_output=True)
poll(lambda: [e for e in events if e["type"] == "focus:"], 10)
report["events"] = list(events)
focused = find_all(app, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED), [])
report["focused"] = [{"role": role(n), "name": n.name} for n in focused]

# The workspaces are a choice: the screen reader reads which one is chosen and chooses another.
def chosen(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_SELECTED)

groups = find_all(app, lambda n: n.name == "Workspaces" and "Selection" in pyatspi.utils.listInterfaces(n), [])
if groups:
    group = groups[0]
    selection = group.querySelection()
    report["workspaces"] = {"names": [c.name for c in group], "chosen": selection.nSelectedChildren,
                            "first": selection.getSelectedChild(0).name if selection.nSelectedChildren else ""}
    report["workspaces"]["selectDone"] = bool(selection.selectChild(1))
    poll(lambda: chosen(group[1]), 10)
    report["workspaces"]["after"] = [c.name for c in group if chosen(c)]
finish(0)
