#!/usr/bin/env python3
"""A keyboard user with 30 applications playing: Tab reaches every strip,
the row scrolling to the strip that takes the focus, and the Menu key on
an application's name opens its outputs and moves it.

    tests/e2e/run.sh keyboard_reach.py path/to/sonvane pulseaudio|pipewire
"""

import subprocess
import sys

from e2e import SoundServer, Steps, report_when, skip_without_server, until, xdo

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)
steps = Steps()
server = SoundServer(KIND)
proc = None
APPS = ["App%02d" % n for n in range(1, 31)]


def tab(focus):
    """Presses Tab; the report once the focus has moved off `focus`."""
    xdo("key", "Tab")
    return report_when(BIN, lambda r: r["state"]["focus"] != focus)


def focused_strip(r):
    """The playback strip holding the keyboard, and the role of the widget."""
    for s in r["playback"]["strips"]:
        for role, w in s["widgets"].items():
            if w["name"] == r["state"]["focus"] and s["inUse"] == 0:
                return s, role
    return None, None


try:
    steps.check("the sound server answers", server.start())
    server.add_output("two", "Two")
    steps.check("30 applications play", all(server.play(a) for a in APPS))
    proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"]
                    and len([s for s in r["playback"]["strips"] if s["inUse"] == 0]) == 31)
    steps.check("each gets a strip", r is not None)
    subprocess.run([BIN, "--show", "play"], check=True, timeout=60)
    r = report_when(BIN, lambda r: r["playback"]["visible"] and r["state"]["active"] == "Form1")
    steps.check("--show play gives the playback mixer the keyboard", r is not None)

    # Tab through the whole row, once round.
    mutes, hidden, names, visited = set(), [], {}, set()
    focus = r["state"]["focus"] if r else ""
    for _ in range(400):
        r = tab(focus)
        if r is None:
            break
        focus = r["state"]["focus"]
        visited.add(focus)
        s, role = focused_strip(r)
        if s is None:
            continue
        if not s["visible"]:
            hidden.append(s["name"])
        if role == "mute":
            if s["strip"] in mutes:
                break  # round the whole row
            mutes.add(s["strip"])
        if role == "namePanel":
            names[s["name"]] = focus
    steps.check("Tab reaches the mute of every strip (%d of 31)" % len(mutes), len(mutes) == 31)
    steps.check("each strip is scrolled into view as it takes the focus", not hidden)
    steps.check("the tone knobs, which the server has not, take no Tab stop",
                not visited & {"RotaryKnob1", "RotaryKnob2"})

    # The Menu key on an application's name: its outputs; the second moves it.
    target = "App25"
    steps.check("Tab reaches %s's name" % target, target in names)
    for _ in range(400):
        if r is None or focus == names.get(target):
            break
        r = tab(focus)
        focus = r["state"]["focus"] if r else focus
    steps.check("Tab comes round to it again", focus == names.get(target))
    xdo("key", "Menu")
    r = report_when(BIN, lambda r: "stream" in r["menus"])
    steps.check("the Menu key on its name opens its outputs", r is not None)

    def choose_two():
        # A key sent before the menu has taken the keyboard goes to the
        # mixer: the menu is opened again and the choice made again.
        if "stream" not in report_when(BIN, lambda r: True)["menus"]:
            xdo("key", "Menu")
            report_when(BIN, lambda r: "stream" in r["menus"], timeout=5)
        xdo("key", "Down")
        xdo("key", "Down")  # the second output: Two
        xdo("key", "Return")
        return until(lambda: server.stream_outputs().get(target) == "two", timeout=2)
    steps.check("choosing Two from the keyboard moves it there", until(choose_two))
    steps.check("and only it", server.stream_outputs().get("App24") == "one")
finally:
    steps.end(proc, server)
sys.exit(steps.finish("the keyboard reaches every strip"))
