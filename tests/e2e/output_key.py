#!/usr/bin/env python3
"""The key to the next output: Super+F12 makes the next output the sound
server offers the default, with the applications playing, and shows its
name; with Shift it does the same for the inputs.  The menu chooses
another key.

    tests/e2e/run.sh output_key.py path/to/sonvane
"""

import subprocess
import sys

from e2e import choose_tray_item, SoundServer, Steps, report_when, run, skip_without_server, strip_names, until, xdo

BIN = sys.argv[1]
skip_without_server("pulseaudio")

steps = Steps()
server = SoundServer()
proc = None


def default(kind):
    return run("pactl", "get-default-" + kind, check=False).strip()


def press_and_see(keys, kind, device, caption, picture):
    xdo("key", keys)
    steps.check("%s makes %s the default %s" % (keys, device, kind), until(lambda: default(kind) == device))
    if kind == "sink":
        steps.check("the player goes with it", until(lambda: server.stream_outputs().get("Player") == device))
    r = report_when(BIN, lambda r: r["state"]["osd"] == caption)
    steps.check("the display shows %s" % caption, r is not None and r["state"]["osdPicture"] == picture)


try:
    steps.check("the sound server answers", server.start())
    server.add_output("two", "Two")
    server.add_output("three", "Three")
    server.add_input("mic2", "Headset")
    steps.check("an application plays on One", server.play("Player")
                and until(lambda: server.stream_outputs().get("Player") == "one"))
    proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and "NextInput" in r["state"]["volumeKeys"]
                    and strip_names(r, "playback")[:1] == ["One"])
    steps.check("Sonvane takes up the keys to the next output and input", r is not None)

    press_and_see("super+F12", "sink", "two", "Two", "soundyesno")
    press_and_see("super+F12", "sink", "three", "Three", "soundyesno")
    press_and_see("super+F12", "sink", "one", "One", "soundyesno")
    press_and_see("shift+super+F12", "source", "mic2", "Headset", "micyes")
    steps.check("the output stays as it was", default("sink") == "one")

    steps.check("choosing Super+F11 in the menu",
                choose_tray_item(BIN, "outputKey:Super+F11", submenu="outputKey"))
    steps.check("the menu shows it chosen",
                report_when(BIN, lambda r: any(i["name"] == "outputKey:Super+F11" and i["checked"]
                                               for m in r["menus"]["tray"] for i in m.get("items", []))) is not None)
    press_and_see("super+F11", "sink", "two", "Two", "soundyesno")
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("the key to the next output"))
