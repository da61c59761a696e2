#!/usr/bin/env python3
"""A login as it really goes: Sonvane starts from its installed autostart
entry before any panel or sound server exists; the tray and the sound
server come seconds later, and Sonvane takes both up.

    SONVANE_NO_TRAY=1 tests/e2e/run.sh login.py path/to/build

The build is installed into a scratch root (DESTDIR), and the command of
its autostart entry runs with that root's bin first on the PATH.
"""

import os
import shlex
import subprocess
import sys

from e2e import SoundServer, Steps, Tray, answer_start_message, report_when, strip_names, tray_icons, until, xdo

BUILD = sys.argv[1]
work = os.path.dirname(os.environ["XDG_RUNTIME_DIR"])
steps = Steps()

root = os.path.join(work, "root")
env = dict(os.environ, DESTDIR=root)
subprocess.run(["cmake", "--install", BUILD], env=env, check=True, stdout=subprocess.DEVNULL)
entry = None
for dirpath, _, files in os.walk(root):
    if dirpath.endswith("autostart") and "sonvane.desktop" in files:
        entry = os.path.join(dirpath, "sonvane.desktop")
steps.check("the install has an autostart entry", entry is not None)
command = next(line[len("Exec="):] for line in open(entry) if line.startswith("Exec="))
binary = next(os.path.join(d, "sonvane") for d, _, f in os.walk(root) if "sonvane" in f and d.endswith("bin"))
os.environ["PATH"] = os.path.dirname(binary) + os.pathsep + os.environ["PATH"]
BIN = binary

# No tray and no sound server yet.
proc = subprocess.Popen(shlex.split(command), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
server = SoundServer()
tray = Tray()
try:
    # On a machine without sound cards the first set-up says so, once.
    answer_start_message()
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and not r["state"]["splash"])
    steps.check("the splash goes once the start is over", r is not None)
    r = report_when(BIN, lambda r: r["playback"]["visible"] and r["recording"]["visible"])
    steps.check("without a tray both mixers show", r is not None and not r["state"]["trayPresent"])

    # The panel comes.
    steps.check("the tray comes", tray.start())
    steps.check("the four icons dock in it", until(lambda: len(tray_icons()) >= 4))
    r = report_when(BIN, lambda r: r["state"]["trayPresent"])
    steps.check("Sonvane knows the tray is there", r is not None)
    r = report_when(BIN, lambda r: not r["playback"]["visible"] and not r["recording"]["visible"])
    steps.check("the mixers shown meanwhile, untouched, go to the tray", r is not None)
    # A tray that has just come may ask the icons to dock again: click
    # one only once all four are in place.
    icons = until(lambda: len(tray_icons()) >= 4 and tray_icons())
    steps.check("the icons are docked", bool(icons))
    x, y, w, h = icons[0]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 3)
    steps.check("a right click on an icon opens the menu", report_when(BIN, lambda r: r["state"]["menu"]))
    xdo("key", "Escape")
    steps.check("Escape closes it", report_when(BIN, lambda r: not r["state"]["menu"]))

    # The sound server comes, with an application playing.
    steps.check("the sound server comes", server.start())
    steps.check("an application plays", server.play("Alpha"))
    name = server.name()
    r = report_when(BIN, lambda r: strip_names(r, "playback") == ["One", "Alpha"])
    steps.check("the server's output and its application get strips", r is not None)
    steps.check("the server is card 1, chosen",
                r is not None and r["cards"][0]["caption"] == name and r["cards"][0]["checked"])
    steps.check("its strips are connected", r is not None and r["playback"]["connected"])
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server, tray)
sys.exit(steps.finish("a login where the tray and the sound come late"))
