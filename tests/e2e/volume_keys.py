#!/usr/bin/env python3
"""The keyboard's volume keys on a desktop without its own volume handling:
raise, lower and mute change the sound server's output, and a small display
shows the value a moment.  The menu option lets the keys go; a key another
program holds is left to it, and Sonvane says so.

    tests/e2e/run.sh volume_keys.py path/to/sonvane
"""

import os
import shutil
import subprocess
import sys

from e2e import KeyGrabber, choose_tray_item, sink_volume, SoundServer, Steps, report_when, run, strip_names, until, xdo

BIN = sys.argv[1]
for tool in ("pulseaudio", "pactl"):
    if not shutil.which(tool):
        print("SKIP: %s is not installed" % tool)
        sys.exit(77)

steps = Steps()
server = SoundServer()
proc = None
log = os.path.join(os.path.dirname(os.environ["XDG_RUNTIME_DIR"]), "sonvane.log")


def muted():
    return run("pactl", "get-sink-mute", "one", check=False).strip() == "Mute: yes"


try:
    steps.check("the sound server answers", server.start())
    with open(log, "w") as out:
        proc = subprocess.Popen([BIN], stdout=out, stderr=subprocess.STDOUT)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and strip_names(r, "playback") == ["One"]
                    and r["state"]["volumeKeys"])
    steps.check("Sonvane takes up raise, lower and mute, and the microphone's mute for the input's",
                r is not None and r["state"]["volumeKeys"]
                == ["XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioMute", "XF86AudioMicMute"])
    start = sink_volume("one")

    xdo("key", "XF86AudioLowerVolume")
    steps.check("the lower key lowers the output a step", until(lambda: sink_volume("one") < start))
    r = report_when(BIN, lambda r: r["state"]["osd"].startswith("One: "))
    steps.check("a display shows the master's name and value", r is not None)
    steps.check("and goes again after a moment", report_when(BIN, lambda r: r["state"]["osd"] == "") is not None)
    xdo("key", "XF86AudioRaiseVolume")
    steps.check("the raise key raises it back", until(lambda: sink_volume("one") == start))
    xdo("key", "XF86AudioMute")
    steps.check("the mute key mutes the output", until(muted))
    steps.check("the display says so", report_when(BIN, lambda r: r["state"]["osd"].endswith("muted")) is not None)
    xdo("key", "XF86AudioMute")
    steps.check("and again unmutes it", until(lambda: not muted()))
    xdo("key", "XF86AudioMicMute")
    steps.check("the microphone key mutes the input",
                until(lambda: run("pactl", "get-source-mute", "mic", check=False).strip() == "Mute: yes"))

    # The option lets the keys go: another program can take them then.
    other = KeyGrabber()
    steps.check("another program cannot take a key Sonvane holds", not other.grab("XF86AudioMute"))
    steps.check("unchecking \"Volume keys\" in the menu", choose_tray_item(BIN, "volumeKeys"))
    steps.check("lets the keys go",
                report_when(BIN, lambda r: r["state"]["volumeKeys"] == []) is not None and other.grab("XF86AudioMute"))
    steps.check("checking it again", choose_tray_item(BIN, "volumeKeys"))
    r = report_when(BIN, lambda r: "XF86AudioRaiseVolume" in r["state"]["volumeKeys"])
    steps.check("takes the keys again, and leaves mute to the program that holds it",
                r is not None and "XF86AudioMute" not in r["state"]["volumeKeys"])
    steps.check("Sonvane says so on standard error",
                until(lambda: "another program answers XF86AudioMute" in open(log).read()))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
    if steps.failures:
        print(open(log).read())
sys.exit(steps.finish("the volume keys"))
