#!/usr/bin/env python3
"""Sonvane on a Wayland session (mutter, headless, with Xwayland): it goes
through Xwayland by itself, so the windows are where Sonvane says they are,
a window dragged by its surface moves, and the magnet docks the mixers.

    tests/e2e/wayland.sh wayland.py path/to/sonvane cards/classic-codec.json
"""

import os
import subprocess
import sys

from e2e import Steps, geometry, report_when, until, windows, xdo

BIN, CARD = sys.argv[1], sys.argv[2]
steps = Steps()
steps.check("a Wayland session with Xwayland", bool(os.environ.get("WAYLAND_DISPLAY") and os.environ.get("DISPLAY")))

proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def shown_where_said(r):
    """Each mixer's X window is where the report puts it."""
    for window, name in (("playback", "^Sonvane by Tarkel$"), ("recording", "^Capvane by Tarkel$")):
        found = windows(name=name)
        if not found:
            return False
        x, y, w, h = geometry(found[0])
        if (x, y, w, h) != (r[window]["x"], r[window]["y"], r[window]["width"], r[window]["height"]):
            return False
    return True


def docked(r):
    p, q = r["playback"], r["recording"]
    return q["y"] == p["y"] + p["height"] and q["x"] == p["x"] + (p["width"] - q["width"]) // 2


try:
    # No tray here: both mixers show, docked.
    r = report_when(BIN, lambda r: r["playback"]["visible"] and r["recording"]["visible"] and docked(r))
    steps.check("both mixers show, docked", r is not None)
    steps.check("they are X11 windows, through Xwayland", until(lambda: windows(name="^Sonvane by Tarkel$")))
    steps.check("the magnet works here", r is not None and r["state"]["magnetWorks"])
    steps.check("the compositor shows them where Sonvane says",
                report_when(BIN, shown_where_said) is not None)

    # Drag the playback mixer by its title: it moves, and the recording
    # mixer follows.
    r = report_when(BIN, lambda r: True)
    p = r["playback"]
    x, y = p["x"] + 40, p["y"] + 6
    xdo("mousemove", x, y)
    xdo("mousedown", 1)
    for step in range(1, 11):
        xdo("mousemove", x - 8 * step, y + 10 * step)
    xdo("mouseup", 1)
    r = report_when(BIN, lambda r: r["playback"]["x"] != p["x"] and r["playback"]["y"] != p["y"] and docked(r))
    steps.check("a drag moves the playback mixer and the magnet brings the recording mixer", r is not None)
    steps.check("the compositor agrees", report_when(BIN, shown_where_said) is not None)
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc)
sys.exit(steps.finish("a Wayland session through Xwayland"))
