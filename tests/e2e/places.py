#!/usr/bin/env python3
"""Where Sonvane's windows go, on a desktop without a system tray (openbox,
no trayer), driven with xdotool: with the magnet on, a mixer dragged to an
edge of the screen keeps the other one whole on screen beside it (above or
under it where the screen is high enough for both, else to its side); the
over-peak window opens where it covers neither mixer.

    SONVANE_NO_TRAY=1 [SONVANE_SCREEN=1024x300] tests/e2e/run.sh places.py path/to/sonvane cards/classic-codec.json
"""

import subprocess
import sys
import time

import e2e

BIN, CARD = sys.argv[1], sys.argv[2]
steps = e2e.Steps()
SCREEN_W, SCREEN_H = (int(v) for v in e2e.run("xdotool", "getdisplaygeometry").split())
NAMES = {"playback": e2e.MIXER_NAMES["playback"], "recording": e2e.MIXER_NAMES["recording"],
         "overPeak": "^VU by Tarkel$"}


def x_rect(name):
    """The window's place and size as the X server has it."""
    found = e2e.windows(name=NAMES[name])
    return e2e.geometry(found[0]) if len(found) == 1 else None


def whole(r):
    x, y, w, h = r
    return x >= 0 and y >= 0 and x + w <= SCREEN_W and y + h <= SCREEN_H


def apart(a, b):
    return a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1]


def touching(a, b):
    """Docked: apart, edge to edge, one above the other or side by side."""
    over = a[0] < b[0] + b[2] and b[0] < a[0] + a[2]
    level = a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
    return apart(a, b) and ((over and (a[1] + a[3] == b[1] or b[1] + b[3] == a[1]))
                            or (level and (a[0] + a[2] == b[0] or b[0] + b[2] == a[0])))


def settled_pair():
    """Both mixers where the report puts them, whole on screen and docked
    without covering each other: their rectangles, or None."""
    r = e2e.report(BIN)
    rects = {}
    for name in ("playback", "recording"):
        got = x_rect(name)
        if not got or got[:2] != (r[name]["x"], r[name]["y"]) or not e2e.managed(e2e.windows(name=NAMES[name])[0]):
            return None
        rects[name] = got
    p, c = rects["playback"], rects["recording"]
    return rects if whole(p) and whole(c) and touching(p, c) else None


def drag(x, y, x2, y2, count=10):
    """A press, a move in small steps (as a hand does, paced so that the
    window follows each) and a release."""
    e2e.xdo("mousemove", x, y)
    e2e.xdo("mousedown", 1)
    for i in range(1, count + 1):
        time.sleep(0.05)
        e2e.xdo("mousemove", x + (x2 - x) * i // count, y + (y2 - y) * i // count)
    time.sleep(0.1)
    e2e.xdo("mouseup", 1)


def describe(rects):
    return ", ".join("%s at %s" % (k, v) for k, v in sorted(rects.items())) if rects else "not settled"


tall = None
proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
r = e2e.report_when(BIN, lambda r: r["playback"]["visible"] and r["recording"]["visible"]
                    and e2e.on_screen(r, "playback") and e2e.on_screen(r, "recording"))
if steps.check("both mixers show by themselves", r is not None):
    steps.check("the magnet is on", r["state"]["magnet"] and r["state"]["magnetWorks"])
    rects = e2e.until(settled_pair)
    steps.check("they open whole on the %dx%d screen, docked: %s" % (SCREEN_W, SCREEN_H, describe(rects)),
                rects is not None)
    tall = rects and SCREEN_H >= rects["playback"][3] + rects["recording"][3]

if tall is not None:
    # The playback mixer dragged by its title down against the bottom edge:
    # no room under it, so the recording mixer docks above it (beside it on
    # a screen too low for both).
    r = e2e.report(BIN)
    x, y = r["playback"]["x"] + 60, r["playback"]["y"] + 8
    drag(x, y, x - 30, y + SCREEN_H)
    rects = e2e.until(lambda: (lambda s: s if s and s["playback"][1] + s["playback"][3] == SCREEN_H else None)(
        settled_pair()))
    e2e.shot("playback-at-bottom")
    steps.check("the playback mixer against the bottom edge keeps the recording mixer whole on screen: "
                + describe(rects), rects is not None)
    if rects and tall:
        steps.check("the recording mixer docks above it",
                    rects["recording"][1] + rects["recording"][3] == rects["playback"][1])

    # The over-peak window's first opening, from the master's meter: it goes
    # where it covers neither mixer.
    r = e2e.report(BIN)
    meter = r["playback"]["strips"][0]["widgets"]["leftMeter"]
    e2e.xdo("mousemove", r["playback"]["x"] + meter["windowX"] + meter["width"] // 2,
            r["playback"]["y"] + meter["windowY"] + meter["height"] // 2)
    e2e.xdo("click", 1)
    r = e2e.report_when(BIN, lambda r: r["overPeak"]["visible"] and x_rect("overPeak")
                        and e2e.managed(e2e.windows(name=NAMES["overPeak"])[0])
                        and x_rect("overPeak")[:2] == (r["overPeak"]["x"], r["overPeak"]["y"]))
    if steps.check("pressing the meter opens the over-peak window", r is not None):
        e2e.shot("over-peak")
        peak = x_rect("overPeak")
        mixers = settled_pair() or {}
        # A screen too low for the mixers one above the other has no room
        # clear of them left: there it is only whole on screen.
        steps.check("it opens whole on screen%s: over-peak at %s, %s"
                    % (", clear of both mixers" if tall else "", peak, describe(mixers)),
                    whole(peak) and len(mixers) == 2 and (not tall or all(apart(peak, m) for m in mixers.values())))

    # The recording mixer dragged up against the top edge: it leads now, and
    # the playback mixer, with no room above it, docks under it (beside it
    # on a low screen).
    r = e2e.report(BIN)
    x, y = r["recording"]["x"] + 60, r["recording"]["y"] + 8
    drag(x, y, x + 40, y - SCREEN_H)
    rects = e2e.until(lambda: (lambda s: s if s and s["recording"][1] == 0 else None)(settled_pair()))
    e2e.shot("recording-at-top")
    steps.check("the recording mixer against the top edge keeps the playback mixer whole on screen: "
                + describe(rects), rects is not None)
    if rects and tall:
        steps.check("the playback mixer docks under it",
                    rects["playback"][1] == rects["recording"][1] + rects["recording"][3])

steps.end(proc)
sys.exit(steps.finish("places"))
