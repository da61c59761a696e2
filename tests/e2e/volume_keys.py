#!/usr/bin/env python3
"""The keyboard's volume keys on a desktop without its own volume handling:
raise, lower and mute change the sound server's output by the step chosen
in the menu, and a small display shows the value a moment.  The menu option
lets the keys go; a key another program holds is left to it, and Sonvane
says so and takes it once that program lets it go.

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
    # A program holds the microphone key when Sonvane starts, and quits later.
    early = KeyGrabber()
    steps.check("another program holds the microphone key at the start", early.grab("XF86AudioMicMute"))
    with open(log, "w") as out:
        proc = subprocess.Popen([BIN], stdout=out, stderr=subprocess.STDOUT)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and strip_names(r, "playback") == ["One"]
                    and r["state"]["volumeKeys"])
    steps.check("Sonvane takes up raise, lower and mute, and the keys for the next output and input",
                r is not None and r["state"]["volumeKeys"]
                == ["XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioMute", "NextOutput", "NextInput"])
    start = sink_volume("one")
    steps.check("the output starts at full volume", start == 100)

    xdo("key", "XF86AudioLowerVolume")
    steps.check("the lower key lowers the output 5 %", until(lambda: sink_volume("one") == 95))
    r = report_when(BIN, lambda r: r["state"]["osd"].startswith("One: "))
    steps.check("a display shows the master's name and value, with the speaker",
                r is not None and r["state"]["osdPicture"] == "soundyesno")
    steps.check("and goes again after a moment", report_when(BIN, lambda r: r["state"]["osd"] == "") is not None)
    xdo("key", "XF86AudioLowerVolume")
    steps.check("again 5 %", until(lambda: sink_volume("one") == 90))
    xdo("key", "XF86AudioRaiseVolume")
    xdo("key", "XF86AudioRaiseVolume")
    steps.check("the raise key raises it back", until(lambda: sink_volume("one") == start))
    xdo("key", "XF86AudioMute")
    steps.check("the mute key mutes the output", until(muted))
    steps.check("the display says so", report_when(BIN, lambda r: r["state"]["osd"].endswith("muted")) is not None)
    xdo("key", "XF86AudioMute")
    steps.check("and again unmutes it", until(lambda: not muted()))

    # The step is a choice of the menu, and the configuration keeps it.
    steps.check("choosing a step of 10 in the menu", choose_tray_item(BIN, "keyStep10", submenu="keyStep"))
    steps.check("the menu shows it chosen",
                report_when(BIN, lambda r: any(i["name"] == "keyStep10" and i["checked"] for m in r["menus"]["tray"]
                                               for i in m.get("items", []))) is not None)
    xdo("key", "XF86AudioLowerVolume")
    steps.check("the lower key lowers the output 10 %", until(lambda: sink_volume("one") == 90))
    steps.check("saving the configuration", choose_tray_item(BIN, "save"))
    steps.check("Sonvane says it is saved",
                report_when(BIN, lambda r: r["state"]["message"] == "Your new configuration is saved...") is not None)
    xdo("key", "Return")
    conf = os.path.join(os.environ["XDG_CONFIG_HOME"], "Sonvane by Tarkel Brindlework", "Sonvane.ini")
    steps.check("the file keeps the step on its eighth line",
                until(lambda: os.path.exists(conf) and open(conf, "rb").read().split(b"\r\n")[7].split(b" ")[1]
                      == b"10"))

    # The program that held the microphone key quits: Sonvane takes the key.
    early.release("XF86AudioMicMute")
    steps.check("Sonvane takes the microphone key once the other program lets it go",
                report_when(BIN, lambda r: "XF86AudioMicMute" in r["state"]["volumeKeys"]) is not None)
    xdo("key", "XF86AudioMicMute")
    steps.check("the microphone key mutes the input",
                until(lambda: run("pactl", "get-source-mute", "mic", check=False).strip() == "Mute: yes"))
    r = report_when(BIN, lambda r: r["state"]["osd"].endswith("muted") and not r["state"]["osd"].startswith("One"))
    steps.check("the display shows the input muted, with the microphone",
                r is not None and r["state"]["osdPicture"] == "micno")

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
