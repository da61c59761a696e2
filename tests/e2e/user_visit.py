#!/usr/bin/env python3
"""A user's whole visit to Sonvane on a real X desktop (Xvfb, openbox,
trayer), driven with xdotool, with every effect checked where the card
holds it: the running program's own report (sonvane --report-running).

    tests/e2e/run.sh user_visit.py path/to/sonvane cards/classic-codec.json

Screenshots of the steps go to $SONVANE_SHOTS when it is set.
"""

import json
import os
import subprocess
import sys
import time

import e2e

BIN, CARD = sys.argv[1], sys.argv[2]
SHOTS = os.environ.get("SONVANE_SHOTS")
failures = []


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout


def xdo(*args):
    run("xdotool", *[str(a) for a in args])


def shot(name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        run("import", "-window", "root", os.path.join(SHOTS, name + ".png"), check=False)


def report():
    out = subprocess.run([BIN, "--report-running"], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError("no report: " + out.stderr)
    return json.loads(out.stdout)


def wait_for(what, test, timeout=e2e.DEADLINE):
    """Polls the report until test(report) holds; records a failure if not."""
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        try:
            last = report()
            if test(last):
                return last
        except (RuntimeError, KeyError, IndexError, ValueError):
            pass
        time.sleep(0.1)
    failures.append(what)
    print("FAIL:", what, flush=True)
    shot("fail-%d" % len(failures))
    return last


def check(what, ok):
    print(("ok:   " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)
        shot("fail-%d" % len(failures))


def strip(r, window, number):
    return r[window]["strips"][number - 1]


def widget(r, window, number, role):
    return strip(r, window, number)["widgets"][role]


def point(r, window, number, role, dx=None, dy=None):
    """The screen point inside a strip's widget (its middle by default)."""
    w = widget(r, window, number, role)
    x = r[window]["x"] + w["windowX"] + (w["width"] // 2 if dx is None else dx)
    y = r[window]["y"] + w["windowY"] + (w["height"] // 2 if dy is None else dy)
    return x, y


def tone_point(r, name):
    w = r["playback"]["tone"][name]
    return r["playback"]["x"] + w["windowX"] + w["width"] // 2, r["playback"]["y"] + w["windowY"] + w["height"] // 2


def click(x, y, button=1):
    xdo("mousemove", x, y)
    time.sleep(0.05)
    xdo("click", button)
    time.sleep(0.15)


def drag(x, y, x2, y2, steps=8, hold=0.0):
    xdo("mousemove", x, y)
    time.sleep(0.05)
    xdo("mousedown", 1)
    time.sleep(0.1 + hold)
    for i in range(1, steps + 1):
        xdo("mousemove", x + (x2 - x) * i // steps, y + (y2 - y) * i // steps)
        time.sleep(0.04)
    time.sleep(0.1)
    xdo("mouseup", 1)
    time.sleep(0.2)


def tray_icons():
    icons = []
    for w in run("xdotool", "search", "--onlyvisible", "--class", "sonvane", check=False).split():
        geo = dict(l.split("=") for l in run("xdotool", "getwindowgeometry", "--shell", w).split())
        if int(geo["WIDTH"]) <= 32 and int(geo["HEIGHT"]) <= 32:
            icons.append((int(w), int(geo["X"]) + int(geo["WIDTH"]) // 2, int(geo["Y"]) + int(geo["HEIGHT"]) // 2))
    return [(x, y) for _, x, y in sorted(icons)]


def start():
    proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    icons = e2e.until(lambda: len(tray_icons()) >= 4 and tray_icons()) or []
    if len(icons) < 4:
        print("FAIL: expected 4 tray icons, found", len(icons))
        proc.kill()
        print(proc.stdout.read().decode())
        sys.exit(1)
    return proc, icons


def menu_item(icon, name):
    """Opens the tray menu on an icon and clicks its item `name` where the
    menu shows it."""
    click(*icon, button=3)

    def item(r):
        return next((i for i in r["menus"]["tray"] if i["name"] == name and "rect" in i), None)
    r = wait_for("the menu opens with %s" % name, lambda r: r["state"]["menu"] and item(r))
    shot("menu-" + name)
    x, y, w, h = item(r)["rect"]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    wait_for("the menu closes", lambda r: not r["state"]["menu"])


def answer(text, key):
    """Waits for the message box that says `text` and answers it with `key`."""
    wait_for('"%s" shows' % text, lambda r: r["state"]["message"] == text)
    xdo("key", key)


def docked(r):
    p, c = r["playback"], r["recording"]
    return c["y"] == p["y"] + p["height"] and c["x"] == p["x"] + (p["width"] - c["width"]) // 2


# ---------------------------------------------------------------- the visit

proc, icons = start()
both, play_icon, rec_icon, vu_icon = icons[0], icons[1], icons[2], icons[3]

click(*both)
r = wait_for("the two-window icon shows both mixers",
             lambda r: r["playback"]["visible"] and r["recording"]["visible"])
time.sleep(0.5)
r = report()
shot("01-shown")

# Drag the Wave strip's cursor down, then up to the top: the card follows live.
x, y = point(r, "playback", 2, "leftCursor")
before = strip(r, "playback", 2)["card"]["left"]
drag(x, y, x, y + 20)
r = wait_for("dragging the cursor down lowers the card's volume",
             lambda r: strip(r, "playback", 2)["card"]["left"] < before and r["state"]["busyState"] == 0)
check("the cursor rests where it was dropped",
      widget(r, "playback", 2, "leftCursor")["visible"] and not widget(r, "playback", 2, "leftGhost")["visible"])
x, y = point(r, "playback", 2, "leftCursor")
drag(x, y, x, y - 80)
r = wait_for("dragging it above the top gives the card 65535 on both channels",
             lambda r: strip(r, "playback", 2)["card"]["left"] == 65535
             and strip(r, "playback", 2)["card"]["right"] == 65535)
check("the edit shows 99", widget(r, "playback", 2, "mainEdit")["text"] == "99")

# Hold -1 for a while: it repeats, and stops when let go.
x, y = point(r, "playback", 2, "minus")
xdo("mousemove", x, y)
xdo("mousedown", 1)
time.sleep(1.0)
xdo("mouseup", 1)
r = wait_for("holding -1 steps the volume down several times",
             lambda r: int(widget(r, "playback", 2, "mainEdit")["text"]) <= 92 and r["state"]["busyState"] == 0)
held = strip(r, "playback", 2)["card"]["left"]
time.sleep(0.3)
check("the steps stop when the button is let go", strip(report(), "playback", 2)["card"]["left"] == held)

# Mute and unmute.
click(*point(r, "playback", 2, "mute"))
r = wait_for("mute mutes the line on the card", lambda r: strip(r, "playback", 2)["card"]["mute"] == 1)
click(*point(r, "playback", 2, "mute"))
r = wait_for("a second press unmutes it", lambda r: strip(r, "playback", 2)["card"]["mute"] == 0)

# Solo on strip 3 mutes the other sources; again restores them.
click(*point(r, "playback", 3, "solo"))
r = wait_for("solo mutes the other sources", lambda r: strip(r, "playback", 4)["card"]["mute"] == 1
             and strip(r, "playback", 3)["card"]["mute"] == 0)
click(*point(r, "playback", 3, "solo"))
r = wait_for("solo again unmutes them", lambda r: strip(r, "playback", 4)["card"]["mute"] == 0)

# An extra switch (the first strip that has one).
extra = next(s["strip"] for s in r["playback"]["strips"] if "extra1" in s.get("card", {}))
was = strip(r, "playback", extra)["card"]["extra1"]
click(*point(r, "playback", extra, "extra1"))
r = wait_for("an extra switch flips on the card", lambda r: strip(r, "playback", extra)["card"]["extra1"] == 1 - was)

# Separate channels: the right cursor moves only the right channel.
click(*point(r, "playback", 2, "linked"))
r = wait_for("L+R makes the strip separate", lambda r: widget(r, "playback", 2, "rightCursor")["visible"])
left = strip(r, "playback", 2)["card"]["left"]
x, y = point(r, "playback", 2, "rightCursor")
drag(x, y, x, y + 30)
r = wait_for("the right cursor moves only the right channel",
             lambda r: strip(r, "playback", 2)["card"]["right"] < left
             and strip(r, "playback", 2)["card"]["left"] == left)
click(*point(r, "playback", 2, "linked"))
r = wait_for("linked again: both channels take the main value",
             lambda r: strip(r, "playback", 2)["card"]["right"] == strip(r, "playback", 2)["card"]["left"])

# A recording source: select the second source.
sel = next(s["strip"] for s in r["recording"]["strips"][1:]
           if s["inUse"] == 0 and s["widgets"]["mute"]["visible"] and s["card"]["mute"] == 0)
click(*point(r, "recording", sel, "mute"))
r = wait_for("select makes the line the card's recording source",
             lambda r: strip(r, "recording", sel)["card"]["mute"] == 1
             and sum(1 for s in r["recording"]["strips"][1:] if s.get("card", {}).get("mute") == 1) == 1)

# Turn the treble knob up.
treble = r["playback"]["tone"]["RotaryKnob1"]["position"]
x, y = tone_point(r, "RotaryKnob1")
drag(x, y, x, y - 30)
r = wait_for("turning the treble knob up raises the treble",
             lambda r: r["playback"]["tone"]["RotaryKnob1"]["position"] > treble)

# Press the master's meter: the over-peak window comes and counts.
click(*point(r, "playback", 1, "leftMeter"))
r = wait_for("pressing a meter shows the over-peak window", lambda r: r["overPeak"]["visible"])
shot("02-overpeak")
r = wait_for("the over-peak window counts peaks", lambda r: r["overPeak"]["count"] > 0, timeout=10)

# Drag each mixer by its title with the magnet on: the other one docks.
title = r["playback"]["x"] + 60, r["playback"]["y"] + 8
drag(title[0], title[1], title[0] + 50, title[1] - 60)
r = wait_for("dragging the playback mixer brings the recording mixer along", docked)
check("the playback mixer moved", r["playback"]["y"] < title[1] - 8 - 40)
title = r["recording"]["x"] + 60, r["recording"]["y"] + 8
drag(title[0], title[1], title[0] - 40, title[1] + 50)
r = wait_for("dragging the recording mixer brings the playback mixer along", docked)
shot("03-docked")
placed = (r["playback"]["x"], r["playback"]["y"], r["recording"]["x"], r["recording"]["y"])

# Hide and show the playback mixer from its tray icon.
click(*play_icon)
r = wait_for("the playback icon hides the playback mixer", lambda r: not r["playback"]["visible"])
time.sleep(1.0)  # a second click at once would be a double click (mute all)
click(*play_icon)
r = wait_for("and shows it again", lambda r: r["playback"]["visible"])
time.sleep(0.6)

# Save from the tray menu.
menu_item(rec_icon, "save")
shot("04-saved")
answer("Your new configuration is saved...", "Return")
wait_for("the message goes", lambda r: r["state"]["message"] == "")
conf = os.path.join(os.environ["XDG_CONFIG_HOME"], "Sonvane by Tarkel Brindlework", "Sonvane.ini")
check("the configuration file is written", os.path.exists(conf))

# Quit from the menu without saving again, start again, and find the
# mixers where they were.
menu_item(rec_icon, "Quit1")
answer("Do you want to save your configuration before exit?", "n")
try:
    proc.wait(timeout=e2e.DEADLINE)
    check("quit ends Sonvane", True)
except subprocess.TimeoutExpired:
    check("quit ends Sonvane", False)
    proc.kill()

proc, icons = start()
click(*icons[0])
r = wait_for("after a restart the mixers open where they were saved",
             lambda r: r["playback"]["visible"] and r["recording"]["visible"]
             and (r["playback"]["x"], r["playback"]["y"], r["recording"]["x"], r["recording"]["y"]) == placed)
time.sleep(0.6)
shot("05-restarted")
proc.kill()
proc.wait()

# Positions saved on a monitor that is gone open on this one; the file keeps
# them until the next save.
with open(conf, "rb") as f:
    lines = f.read().split(b"\r\n")
lines[3:7] = [b"5000", b"-3000", b"-900", b"99999"]
saved = b"\r\n".join(lines)
with open(conf, "wb") as f:
    f.write(saved)
proc, icons = start()
click(*icons[0])
screen = [int(v) for v in run("xdotool", "getdisplaygeometry").split()]


def on_screen(w):
    return w["visible"] and 0 <= w["x"] and 0 <= w["y"] and w["x"] + w["width"] <= screen[0] \
        and w["y"] + w["height"] <= screen[1]


r = wait_for("positions off every screen open whole on the screen",
             lambda r: on_screen(r["playback"]) and on_screen(r["recording"]))
with open(conf, "rb") as f:
    check("the file keeps the saved positions", f.read() == saved)
shot("06-off-screen-positions")
proc.kill()

print("FAIL: %d steps of the visit" % len(failures) if failures else "PASS: the whole visit")
sys.exit(1 if failures else 0)
