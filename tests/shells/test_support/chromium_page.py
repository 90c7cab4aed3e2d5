#!/usr/bin/env python3
"""Opens a page in headless Chromium over the DevTools protocol (a pipe, no
port) as a test's browser: waits until the page's title starts with one of
the given words or its #message says something, then writes what it saw to
standard output, a line each: "title: ...", "console: ..." for every console
line, "error: ..." for console errors and warnings, uncaught exceptions and
failed loads; and, when asked, a screenshot of the page's top-left corner.

A file of actions (JSON) drives the page as a person would before the
screenshot: {"prepare": script run in the page before its own scripts,
"steps": [...]}, each step one of {"until": expression} (waits until it is
true, 30 s at most; one that throws is not true yet), {"sleep": seconds}, {"key": KeyboardEvent.code, "down":
bool, "modifiers": Alt 1, Ctrl 2, Meta 4, Shift 8 added up (none unless given)},
{"mouse": "pressed" or "released", "x": x, "y": y}, {"shot": path}
and {"value": expression}, which writes "value: " and its JSON.

usage: chromium_page.py URL PROFILE WIDTH HEIGHT DONE_WORDS [SCREENSHOT.png|""] [ACTIONS.json]
"""
import base64
import json
import os
import subprocess
import sys
import time

url, profile, width, height, done_words = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
shot = sys.argv[6] if len(sys.argv) > 6 and sys.argv[6] else None
actions = json.load(open(sys.argv[7])) if len(sys.argv) > 7 else {}
done = done_words.split(",")

to_browser_read, to_browser_write = os.pipe()
from_browser_read, from_browser_write = os.pipe()


def descriptors():
    # Copied out of the way first: a pipe may already sit at 3 or 4. Every other
    # descriptor is closed, so none of the caller's reaches the browser.
    reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)
    os.dup2(reading, 3)
    os.dup2(writing, 4)


browser = subprocess.Popen(
    ["/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
     "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1",
     "--no-first-run", "--autoplay-policy=no-user-gesture-required"]
    + (["--enable-logging=stderr", "--v=0"] if os.environ.get("KELTO_CHROMIUM_LOG") else []) + ["about:blank"],
    preexec_fn=descriptors, close_fds=True, pass_fds=(3, 4), stdout=subprocess.DEVNULL, stderr=open(os.environ["KELTO_CHROMIUM_LOG"], "w") if os.environ.get("KELTO_CHROMIUM_LOG") else subprocess.DEVNULL)
os.close(to_browser_read)
os.close(from_browser_write)
pending = b""
next_id = 0
events = []


def receive():
    global pending
    while b"\0" not in pending:
        chunk = os.read(from_browser_read, 1 << 16)
        if not chunk:
            raise SystemExit("the browser closed its pipe")
        pending += chunk
    message, pending = pending.split(b"\0", 1)
    return json.loads(message)


def call(method, params=None, session=None):
    global next_id
    next_id += 1
    message = {"id": next_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(to_browser_write, json.dumps(message).encode() + b"\0")
    while True:
        reply = receive()
        if reply.get("id") == next_id:
            if "error" in reply:
                raise SystemExit("%s: %s" % (method, reply["error"]))
            return reply.get("result", {})
        events.append(reply)


def text_of(arguments):
    return " ".join(str(a.get("value", a.get("description", ""))) for a in arguments)


target = call("Target.createTarget", {"url": "about:blank"})["targetId"]
session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
    call(domain, session=session)
call("Emulation.setDeviceMetricsOverride",
     {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session)
if actions.get("prepare"):
    call("Page.addScriptToEvaluateOnNewDocument", {"source": actions["prepare"]}, session)
call("Page.navigate", {"url": url}, session)

title = ""
deadline = time.time() + 90
while time.time() < deadline:
    state = call("Runtime.evaluate", {"expression":
                 "JSON.stringify([document.title, (document.getElementById('message') || {}).textContent || ''])",
                 "returnByValue": True}, session)
    title, message = json.loads(state["result"].get("value", '["", ""]'))
    if message or any(title.startswith(word) for word in done):
        break
    time.sleep(0.1)



def evaluate(expression):
    reply = call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
    if "exceptionDetails" in reply:
        raise SystemExit("%s: %s" % (expression, reply["exceptionDetails"].get("text", "")))
    return reply["result"].get("value")


def screenshot(path):
    picture = call("Page.captureScreenshot", {"format": "png", "clip":
                   {"x": 0, "y": 0, "width": width, "height": height, "scale": 1}}, session)
    with open(path, "wb") as f:
        f.write(base64.b64decode(picture["data"]))


# Key codes Chromium needs beside the code for the page to see a key, and the
# key's name where it is not the code's own.
virtual_keys = {"ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40, "Space": 32, "Enter": 13,
                "Tab": 9, "ShiftLeft": 16, "ControlLeft": 17, "AltLeft": 18, "MetaLeft": 91, "Equal": 187,
                "Minus": 189, "Escape": 27}
virtual_keys.update({"F%d" % n: 111 + n for n in range(1, 13)})
key_names = {"Space": " ", "Equal": "=", "Minus": "-", "ShiftLeft": "Shift", "ControlLeft": "Control",
             "AltLeft": "Alt", "MetaLeft": "Meta"}


def key_name(code):
    if code.startswith("Key"):
        return code[3:].lower()
    if code.startswith("Digit"):
        return code[5:]
    return key_names.get(code, code)
values = []
for step in actions.get("steps", []):
    if "until" in step:
        waited = time.time() + 30
        # A name the page's scripts have not defined yet reads as not true yet.
        while not evaluate("(() => { try { return !!(%s); } catch (e) { return false; } })()" % step["until"]):
            if time.time() > waited:
                raise SystemExit("still not true after 30 s: " + step["until"])
            time.sleep(0.05)
    elif "sleep" in step:
        time.sleep(step["sleep"])
    elif "key" in step:
        code = step["key"]
        name = key_name(code)
        call("Input.dispatchKeyEvent", {"type": "keyDown" if step["down"] else "keyUp", "code": code, "key": name,
             "modifiers": step.get("modifiers", 0),
             "windowsVirtualKeyCode": virtual_keys.get(code, ord(name.upper()[0]))}, session)
    elif "mouse" in step:
        pressed = step["mouse"] == "pressed"
        call("Input.dispatchMouseEvent", {"type": "mouse" + step["mouse"].capitalize(), "x": step["x"], "y": step["y"],
             "button": "left", "buttons": 1 if pressed else 0, "clickCount": 1}, session)
    elif "shot" in step:
        screenshot(step["shot"])
    elif "value" in step:
        values.append(json.dumps(evaluate(step["value"])))

if shot:
    screenshot(shot)

print("title: " + title)
for value in values:
    print("value: " + value)
print("address: " + call("Runtime.evaluate", {"expression": "location.href", "returnByValue": True}, session)["result"].get("value", ""))
for event in events:
    method, params = event.get("method"), event.get("params", {})
    if method == "Runtime.consoleAPICalled":
        line = text_of(params.get("args", []))
        print("console: " + line)
        if params.get("type") in ("error", "warning", "assert"):
            print("error: " + line)
    elif method == "Runtime.exceptionThrown":
        details = params.get("exceptionDetails", {})
        print("error: " + details.get("exception", {}).get("description", details.get("text", "")).replace("\n", " "))
    elif method == "Log.entryAdded" and params.get("entry", {}).get("level") in ("error", "warning"):
        print("error: " + params["entry"].get("text", "") + " " + params["entry"].get("url", ""))
sys.stdout.flush()
try:
    call("Browser.close")
except SystemExit:
    pass
browser.wait(timeout=30)
