#!/usr/bin/env python3
"""Sonvane on sway, which places every window itself: through Xwayland (as
Sonvane starts by default) and natively (QT_QPA_PLATFORM=wayland), the
mixers float at their own size, docked one under the other; a drag by a
mixer's surface moves it; what --report-running says is where sway has the
windows; a saved position is where the mixer shows after a restart.

    tests/e2e/sway.sh sway.py path/to/sonvane cards/classic-codec.json
"""

import json
import os
import subprocess
import sys

from e2e import Steps, report, until
from wlpointer import VirtualPointer

BIN, CARD = sys.argv[1], sys.argv[2]
TITLES = {"playback": "Sonvane by Tarkel", "recording": "Capvane by Tarkel"}
NAMES = {"playback": "Form1", "recording": "rec"}
CONFIG = os.path.join(os.environ["XDG_CONFIG_HOME"], "Sonvane by Tarkel Brindlework", "Sonvane.ini")
steps = Steps()


def swaymsg(*args):
    out = subprocess.run(["swaymsg", "-r", *args], capture_output=True, text=True)
    return json.loads(out.stdout) if out.stdout.strip() else None


def shot(name):
    shots = os.environ.get("SONVANE_SHOTS")
    if shots:
        subprocess.run(["grim", os.path.join(shots, name + ".png")], capture_output=True)


def mixers(pid):
    """Sonvane's mixers in sway's tree: {window: container}."""
    found = {}

    def walk(node):
        for window, title in TITLES.items():
            if node.get("pid") == pid and (node.get("name") or "").startswith(title):
                found[window] = node
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)
    walk(swaymsg("-t", "get_tree"))
    return found


def rect(container):
    """Where the container shows its window: (x, y, width, height)."""
    r, w = container["rect"], container["window_rect"]
    return r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]


def reported(r, window):
    w = r[window]
    return w["x"], w["y"], w["width"], w["height"]


def docked(p, q):
    """The recording mixer right under the playback mixer, centred on it."""
    return q[1] == p[1] + p[3] and q[0] == p[0] + (p[2] - q[2]) // 2


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def agreed(proc, test=lambda shown: True, timeout=None):
    """Sway's and the report's places of both mixers once they agree, both
    float, and test(shown) holds: {window: (x, y, width, height)}, or None."""
    def probe():
        tree = mixers(proc.pid)
        if len(tree) < 2 or any(c["type"] != "floating_con" for c in tree.values()):
            return None
        r = report(BIN)
        shown = {w: rect(c) for w, c in tree.items()}
        if any(reported(r, w) != shown[w] or not r[w]["visible"] for w in TITLES):
            return None
        return shown if test(shown) else None
    return until(probe, timeout)


def start(platform):
    env = dict(os.environ)
    if platform:
        env["QT_QPA_PLATFORM"] = platform
    return subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, env=env)


def stop(proc):
    steps.end(proc)
    until(lambda: not mixers(proc.pid))


# A headless sway may start without an output.
if not swaymsg("-t", "get_outputs"):
    swaymsg("create_output")
outputs = until(lambda: swaymsg("-t", "get_outputs"))
steps.check("sway has an output", bool(outputs))
screen = outputs[0]["rect"]
pointer = VirtualPointer(screen["width"], screen["height"])
sizes = {}

for platform in ("", "wayland"):
    how = "natively" if platform else "through Xwayland"
    if os.path.exists(CONFIG):
        os.remove(CONFIG)
    proc = start(platform)
    try:
        shown = agreed(proc, lambda s: docked(s["playback"], s["recording"]))
        shot("sway-%s-first" % (platform or "xwayland"))
        steps.check(how + ": both mixers float where the report says, the recording mixer docked under the "
                    "playback mixer", shown is not None)
        # What sway shows, to go on with the other steps where that failed.
        shown = shown or until(lambda: len(mixers(proc.pid)) == 2 and {w: rect(c) for w, c in mixers(proc.pid).items()})
        if not shown:
            continue
        p, q = shown["playback"], shown["recording"]
        steps.check(how + ": they do not overlap", not overlap(p, q))
        if not platform:
            sizes = {w: shown[w][2:] for w in TITLES}
        else:
            steps.check(how + ": each at its own size, as through Xwayland",
                        {w: shown[w][2:] for w in TITLES} == sizes)
        steps.check(how + ": the magnet works", report(BIN)["state"]["magnetWorks"])

        # A drag by a mixer's title moves it, and the magnet brings the other
        # one along; first the mixer sway has focused, then (natively only)
        # the other.  Through Xwayland in this headless sway a press on
        # another X window after the focus went to it does not reach the
        # client, however the windows were placed (Sonvane before the IPC
        # loses it just the same).
        focused = next((w for w, c in mixers(proc.pid).items() if c.get("focused")), "playback")
        order = [focused, "recording" if focused == "playback" else "playback"]
        where = shown
        for window, (dx, dy) in zip(order if platform else order[:1], ((-100, -120), (60, 30))):
            w = where[window]
            if window == focused:  # the other one is activated by the press
                until(lambda: report(BIN)["state"]["active"] == NAMES[window])
            pointer.drag(w[0] + 40, w[1] + 6, dx, dy)
            moved = agreed(proc, lambda s: s[window][:2] == (w[0] + dx, w[1] + dy)
                           and docked(s["playback"], s["recording"]), timeout=10)
            for _ in range(3):
                if moved or platform or not agreed(proc, lambda s: s[window] == w, timeout=1):
                    break
                # Nothing moved: Xwayland lost the press (see above), which a
                # loaded machine makes more likely; again, a few times.
                print("      nothing moved: the press again", flush=True)
                pointer.drag(w[0] + 40, w[1] + 6, dx, dy)
                moved = agreed(proc, lambda s: s[window][:2] == (w[0] + dx, w[1] + dy)
                               and docked(s["playback"], s["recording"]), timeout=10)
            shot("sway-%s-dragged-%s" % (platform or "xwayland", window))
            steps.check(how + ": a drag moves the %s mixer as far as the pointer went, the report agrees with sway, "
                        "and the other mixer follows" % window, moved is not None)
            where = moved or where

        # Saved places (the magnet off, apart) are where the mixers show
        # after a restart.
        stop(proc)
        saved = {"playback": (60, 40), "recording": (700, 450)}
        os.makedirs(os.path.dirname(CONFIG), exist_ok=True)
        with open(CONFIG, "w", newline="") as f:
            f.write("Sonvane\r\n\r\n0111\r\n%d\r\n%d\r\n%d\r\n%d\r\n11\r\n"
                    % (saved["playback"] + saved["recording"]))
        proc = start(platform)
        back = agreed(proc, lambda s: {w: s[w][:2] for w in TITLES} == saved)
        shot("sway-%s-restarted" % (platform or "xwayland"))
        steps.check(how + ": after a restart each mixer shows where it was saved", back is not None)
        steps.check(how + ": Sonvane still runs", proc.poll() is None)
    finally:
        stop(proc)

# Without the socket sway places the mixers alone: Sonvane says so once, the
# magnet is off, and the report still gives where sway has the windows.
if os.path.exists(CONFIG):
    os.remove(CONFIG)
env = dict(os.environ)
del env["SWAYSOCK"]
proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                        env=env)
try:
    shown = agreed(proc)
    steps.check("without the socket: the report gives where sway has the mixers", shown is not None)
    steps.check("without the socket: the magnet is off", not report(BIN)["state"]["magnetWorks"])
finally:
    proc.kill()
    out = proc.communicate()[0]
said = [line for line in out.splitlines() if "$SWAYSOCK" in line]
steps.check("without the socket: Sonvane says so in one line", len(said) == 1)
until(lambda: not mixers(proc.pid))

pointer.close()
sys.exit(steps.finish("Sonvane on sway, through Xwayland and natively"))
