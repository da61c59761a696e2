#!/usr/bin/env python3
"""Sonvane on a desktop without a system tray (openbox, no trayer), driven
with xdotool: both mixers show by themselves, docked; a cursor drags; a
right click on a mixer opens the menu; closing both mixers asks to save
and ends Sonvane.

    SONVANE_NO_TRAY=1 tests/e2e/run.sh no_tray.py path/to/sonvane cards/classic-codec.json
"""

import json
import subprocess
import sys
import time

import e2e

BIN, CARD = sys.argv[1], sys.argv[2]
failures = []


def xdo(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def report():
    out = subprocess.run([BIN, "--report-running"], capture_output=True, text=True)
    return json.loads(out.stdout) if out.returncode == 0 else None


def wait_for(what, test, timeout=e2e.DEADLINE):
    deadline = time.time() + timeout
    r = None
    while time.time() < deadline:
        r = report()
        try:
            if r and test(r):
                print("ok:  ", what, flush=True)
                return r
        except (KeyError, IndexError):
            pass
        time.sleep(0.1)
    print("FAIL:", what, flush=True)
    failures.append(what)
    return r


def centre(r, window, role=None, strip=1):
    w = r[window]["strips"][strip - 1]["widgets"][role]
    return r[window]["x"] + w["windowX"] + w["width"] // 2, r[window]["y"] + w["windowY"] + w["height"] // 2


def menu_shown():
    """Whether a window of Sonvane's other than its mixers is up: the menu."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "sonvane"], capture_output=True, text=True)
    for w in out.stdout.split():
        name = subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True).stdout
        if not name.startswith(("Sonvane by Tarkel", "Capvane by Tarkel")):
            return True
    return False


proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
r = wait_for("both mixers show by themselves", lambda r: r["playback"]["visible"] and r["recording"]["visible"])
r = wait_for("docked, playback above recording",
             lambda r: r["recording"]["y"] == r["playback"]["y"] + r["playback"]["height"]
             and e2e.on_screen(r, "playback") and e2e.on_screen(r, "recording"))

x, y = centre(r, "playback", "leftCursor", 2)
xdo("mousemove", x, y)
xdo("mousedown", 1)
for dy in range(4, 28, 4):
    time.sleep(0.04)
    xdo("mousemove", x, y + dy)
xdo("mouseup", 1)
before = r["playback"]["strips"][1]["card"]["left"]
r = wait_for("a cursor drags", lambda r: r["playback"]["strips"][1]["card"]["left"] < before and r["state"]["busyState"] == 0)

r = wait_for("the playback mixer is on screen", lambda r: e2e.on_screen(r, "playback"))
xdo("mousemove", r["playback"]["x"] + 100, r["playback"]["y"] + 8)
xdo("click", 3)
wait_for("a right click on a mixer opens the menu", lambda r: r["state"]["menu"] and menu_shown())
xdo("key", "Escape")
wait_for("Escape closes it", lambda r: not r["state"]["menu"])

# A mixer closed with its X comes back from the menu of the other.
r = report()
xdo("mousemove", r["recording"]["x"] + r["recording"]["width"] - 7, r["recording"]["y"] + r["recording"]["height"] - 7)
xdo("click", 1)
r = wait_for("the recording mixer hides", lambda r: not r["recording"]["visible"] and r["playback"]["visible"])
xdo("mousemove", r["playback"]["x"] + 100, r["playback"]["y"] + 8)
xdo("click", 3)


def item(r, name):
    return next((i for i in r["menus"]["tray"] if i["name"] == name and "rect" in i), None)


r = wait_for("the menu offers the recording mixer back", lambda r: item(r, "showRec") and not item(r, "showRec")["checked"])
x, y, w, h = item(r, "showRec")["rect"]
xdo("mousemove", x + w // 2, y + h // 2)
xdo("click", 1)
wait_for("and brings it back", lambda r: r["recording"]["visible"] and r["playback"]["visible"])

r = report()
xdo("mousemove", r["playback"]["x"] + r["playback"]["width"] - 7, r["playback"]["y"] + 6)
xdo("click", 1)  # the playback mixer's "x"
wait_for("the playback mixer hides", lambda r: not r["playback"]["visible"])
xdo("mousemove", r["recording"]["x"] + r["recording"]["width"] - 7, r["recording"]["y"] + r["recording"]["height"] - 7)
xdo("click", 1)  # the recording mixer's "X": the last one
wait_for("it asks whether to save",
         lambda r: r["state"]["message"] == "Do you want to save your configuration before exit?")
xdo("key", "Escape")
r = wait_for("Escape cancels: Sonvane goes on, both mixers back on screen",
             lambda r: not r["state"]["message"] and r["recording"]["visible"] and r["playback"]["visible"])
if proc.poll() is not None:
    print("FAIL: Sonvane still runs after Cancel", flush=True)
    failures.append("cancel")
r = wait_for("the mixers are on screen again",
             lambda r: e2e.on_screen(r, "recording") and e2e.on_screen(r, "playback"))
xdo("mousemove", r["playback"]["x"] + r["playback"]["width"] - 7, r["playback"]["y"] + 6)
xdo("click", 1)
wait_for("the playback mixer hides again", lambda r: not r["playback"]["visible"])
xdo("mousemove", r["recording"]["x"] + r["recording"]["width"] - 7, r["recording"]["y"] + r["recording"]["height"] - 7)
xdo("click", 1)
wait_for("closing the last one asks again",
         lambda r: r["state"]["message"] == "Do you want to save your configuration before exit?")
xdo("key", "n")  # No.
try:
    proc.wait(timeout=e2e.DEADLINE)
    print("ok:   closing the last mixer ends Sonvane", flush=True)
except subprocess.TimeoutExpired:
    print("FAIL: closing the last mixer ends Sonvane", flush=True)
    failures.append("quit")
    proc.kill()

print("FAIL: %d steps" % len(failures) if failures else "PASS: without a tray")
sys.exit(1 if failures else 0)
