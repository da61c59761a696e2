#!/usr/bin/env python3
"""A keyboard way to a running Sonvane: `sonvane --show play` (or rec, vu)
given to a second start shows that window of the running one and gives it
the keyboard, as a desktop shortcut would; a plain second start still says
Sonvane is loaded.

    tests/e2e/run.sh show_running.py path/to/sonvane card.json
"""

import subprocess
import sys

from e2e import Steps, report_when, run, until, xdo

BIN, CARD = sys.argv[1], sys.argv[2]
steps = Steps()


def active_name():
    return run("xdotool", "getactivewindow", "getwindowname", check=False).strip()


proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
try:
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and r["state"]["trayPresent"])
    steps.check("Sonvane runs in the tray, its mixers hidden",
                r is not None and not r["playback"]["visible"] and not r["recording"]["visible"])

    for window, key, title, active in [("play", "playback", "Sonvane by Tarkel", "Form1"),
                                       ("rec", "recording", "Capvane by Tarkel", "rec")]:
        second = subprocess.run([BIN, "--virtual-cards", CARD, "--show", window], capture_output=True, text=True,
                                timeout=60)
        steps.check("--show %s to a running Sonvane ends at once, without a message" % window,
                    second.returncode == 0 and "already loaded" not in second.stdout + second.stderr)
        r = report_when(BIN, lambda r: r[key]["visible"] and r["state"]["active"] == active)
        steps.check("the running Sonvane shows the %s mixer and activates it" % key, r is not None)
        steps.check("the window system gives it the keyboard",
                    until(lambda: active_name().startswith(title)))

    # The keyboard works in it at once: Tab reaches a strip's mute, Space
    # presses it, and Escape hides the mixer.
    xdo("key", "Tab")
    r = report_when(BIN, lambda r: r["state"]["focus"] != "")
    steps.check("Tab takes the focus into the mixer", r is not None)
    for _ in range(60):
        if r is None or r["state"]["focus"] == "mut3":
            break
        # Each Tab once the one before has moved the focus.
        was = r["state"]["focus"]
        xdo("key", "Tab")
        r = report_when(BIN, lambda r: r["state"]["focus"] not in ("", was))
    steps.check("Tab reaches the select button of the recording mixer's second source",
                r is not None and r["state"]["focus"] == "mut3")
    before = r["recording"]["strips"][2]["card"]["mute"] if r else None
    xdo("key", "space")
    steps.check("Space presses it: the card's selection changes",
                report_when(BIN, lambda r: r["recording"]["strips"][2]["card"]["mute"] != before) is not None)
    xdo("key", "Escape")
    steps.check("Escape then hides it", report_when(BIN, lambda r: not r["recording"]["visible"]) is not None)

    second = subprocess.run([BIN, "--virtual-cards", CARD, "--show", "vu"], capture_output=True, text=True, timeout=60)
    steps.check("--show vu shows the over-peak window",
                second.returncode == 0 and report_when(BIN, lambda r: r["overPeak"]["visible"]) is not None)

    # A plain second start keeps its message.
    plain = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
    steps.check("a plain second start still says Sonvane is loaded",
                until(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^Sonvane$", check=False)
                      and plain.poll() is None))
    xdo("key", "Return")
    steps.check("and ends once answered", until(lambda: plain.poll() is not None))
    steps.check("the first Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc)
sys.exit(steps.finish("showing a window of a running Sonvane"))
