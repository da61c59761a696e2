#!/usr/bin/env python3
"""Choosing where the sound goes, as a user does: the outputs and inputs in
the tray menu, and one application's output from its name panel; an output
plugged in while Sonvane runs appears in the menu, and goes when unplugged.

    tests/e2e/run.sh outputs.py path/to/sonvane pulseaudio|pipewire
"""

import os
import subprocess
import sys

from e2e import SoundServer, skip_without_server, Steps, on_screen, report, report_when, run, strip_names, tray_icons, until, xdo

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = None


def item(r, menu, name):
    for i in r["menus"].get(menu, []):
        if i["name"] == name:
            return i
    return None


def checked(r, menu, name):
    i = item(r, menu, name) if r else None
    return bool(i and i["checked"])


def listed(r, menu, name):
    return r is not None and item(r, menu, name) is not None


def choose(menu, name):
    """Clicks a menu item where the open menu shows it."""
    r = report_when(BIN, lambda r: item(r, menu, name) is not None and "rect" in item(r, menu, name))
    if r is None:
        return False
    x, y, w, h = item(r, menu, name)["rect"]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    # The menu holds the pointer until Sonvane has closed it: a click sent
    # before then would only close it, on a busy machine.
    return report_when(BIN, lambda r: not (r["state"]["menu"] if menu == "tray" else "stream" in r["menus"])) is not None


def open_tray_menu():
    # Icons just docked may still be taken in by the tray (and a slow,
    # sanitized build shows it): a click that opened nothing is made again.
    def opened():
        icons = until(lambda: len(tray_icons()) >= 4 and tray_icons())
        x, y, w, h = icons[0]
        xdo("mousemove", x + w // 2, y + h // 2)
        xdo("click", 3)
        return report_when(BIN, lambda r: r["state"]["menu"], timeout=5)
    return until(opened)


def strip_of(r, name):
    return next((s for s in r["playback"]["strips"] if s["inUse"] == 0 and s["name"] == name), None)


try:
    steps.check("the sound server answers", server.start())
    server.add_output("two", "Two")
    server.add_input("line", "Line")
    steps.check("two applications play", server.play("Alpha") and server.play("Bravo"))

    proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"]
                    and strip_names(r, "playback") == ["One", "Alpha", "Bravo"])
    steps.check("Sonvane shows the default output and its applications", r is not None)

    # The tray menu: outputs and inputs as check items, the defaults checked.
    r = open_tray_menu()
    steps.check("a right click on an icon opens the menu", r is not None)
    steps.check("the menu lists the outputs, the default checked",
                checked(r, "tray", "outputs:one") and listed(r, "tray", "outputs:two")
                and not checked(r, "tray", "outputs:two"))
    steps.check("and the inputs, without the outputs' monitors",
                checked(r, "tray", "inputs:mic") and listed(r, "tray", "inputs:line")
                and not any(i["name"].startswith("inputs:") and "monitor" in i["name"] for i in r["menus"]["tray"]))
    steps.check("choosing Two clicks its item", choose("tray", "outputs:two"))
    steps.check("Two becomes the server's default output",
                until(lambda: run("pactl", "get-default-sink", check=False).strip() == "two"))
    steps.check("the applications playing on One move with it",
                until(lambda: server.stream_outputs() == {"Alpha": "two", "Bravo": "two"}))
    r = report_when(BIN, lambda r: strip_names(r, "playback") == ["Two", "Alpha", "Bravo"])
    steps.check("the playback mixer now shows Two, with both applications", r is not None)

    steps.check("the menu opens again", open_tray_menu() is not None)
    steps.check("choosing the input Line", choose("tray", "inputs:line"))
    steps.check("makes it the default input",
                until(lambda: run("pactl", "get-default-source", check=False).strip() == "line"))

    # One application elsewhere, from its name panel.
    x, y, w, h = until(lambda: len(tray_icons()) >= 4 and tray_icons())[1]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    r = report_when(BIN, lambda r: r["playback"]["visible"] and on_screen(r, "playback"))
    steps.check("the playback mixer shows", r is not None)
    label = strip_of(r, "Alpha")["widgets"]["nameLabel"] if r else {"windowX": 0, "windowY": 0, "width": 0, "height": 0}
    xdo("mousemove", r["playback"]["x"] + label["windowX"] + label["width"] // 2,
        r["playback"]["y"] + label["windowY"] + label["height"] // 2)
    xdo("click", 3)
    r = report_when(BIN, lambda r: "stream" in r["menus"])
    steps.check("a right click on Alpha's name opens its outputs, Two checked",
                checked(r, "stream", "output:two"))
    module = server.add_output("four", "Four")
    steps.check("an output plugged in while it is open appears in it",
                report_when(BIN, lambda r: listed(r, "stream", "output:four")) is not None)
    run("pactl", "unload-module", module)
    steps.check("and goes once unplugged",
                report_when(BIN, lambda r: "stream" in r["menus"] and not listed(r, "stream", "output:four"))
                is not None)
    steps.check("choosing One", choose("stream", "output:one"))
    steps.check("moves Alpha alone to One",
                until(lambda: server.stream_outputs() == {"Alpha": "one", "Bravo": "two"}))
    r = report_when(BIN, lambda r: "Plays on One" in (strip_of(r, "Alpha") or {})["widgets"]["namePanel"].get("hint", ""))
    steps.check("Alpha keeps its strip, and its hint names One",
                r is not None and strip_names(r, "playback") == ["Two", "Alpha", "Bravo"])

    # An output plugged in while Sonvane runs, then unplugged.
    module = server.add_output("three", "Three")
    steps.check("the menu opens", open_tray_menu() is not None)
    steps.check("an output plugged in meanwhile is in it",
                report_when(BIN, lambda r: listed(r, "tray", "outputs:three")) is not None)
    run("pactl", "unload-module", module)
    steps.check("and goes from the open menu once unplugged",
                report_when(BIN, lambda r: not listed(r, "tray", "outputs:three")) is not None)
    xdo("key", "Escape")
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("choosing outputs and inputs on " + KIND))
