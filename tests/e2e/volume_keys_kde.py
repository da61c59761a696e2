#!/usr/bin/env python3
"""The volume keys under KDE: Sonvane registers them with the session bus's
global shortcut service instead of grabbing them on X, answers the service's
presses, and withdraws them when the menu option is unchecked.  A stand-in
service on a private bus takes KDE's place.

    tests/e2e/run.sh volume_keys_kde.py path/to/sonvane path/to/fake_kglobalaccel
"""

import os
import shutil
import subprocess
import sys

from e2e import KeyGrabber, choose_tray_item, sink_volume, SoundServer, Steps, report_when, run, strip_names, until

BIN, FAKE = sys.argv[1], sys.argv[2]
for tool in ("pulseaudio", "pactl", "dbus-daemon", "dbus-send"):
    if not shutil.which(tool):
        print("SKIP: %s is not installed" % tool)
        sys.exit(77)

steps = Steps()
server = SoundServer()
proc = bus = fake = None
work = os.path.dirname(os.environ["XDG_RUNTIME_DIR"])
fake_log = os.path.join(work, "kglobalaccel.log")
KEYS = ["XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioMute", "XF86AudioMicMute", "NextOutput",
        "NextInput"]


def said(line):
    return line in open(fake_log).read().splitlines()


def press(action):
    run("dbus-send", "--session", "--type=method_call", "--dest=org.kde.kglobalaccel", "/component/sonvane",
        "org.kde.kglobalaccel.Component.invokeShortcut", "string:" + action)


try:
    steps.check("the sound server answers", server.start())
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    with open(fake_log, "w") as out:
        fake = subprocess.Popen([FAKE], stdout=out, stderr=subprocess.STDOUT)
    steps.check("KDE's shortcut service answers on the session bus", until(lambda: said("ready")))

    proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and strip_names(r, "playback") == ["One"]
                    and r["state"]["volumeKeys"])
    steps.check("Sonvane takes up the four keys and the next output's and input's",
                r is not None and r["state"]["volumeKeys"] == KEYS)
    steps.check("through KDE's service, each key its own action with the key as its shortcut",
                all(said("register sonvane/%s/Sonvane/%s" % (k, k)) for k in KEYS)
                and said("shortcut XF86AudioRaiseVolume %d 2" % 0x01000072)
                and said("shortcut NextOutput %d 2" % (0x10000000 | 0x0100003b))
                and said("shortcut NextInput %d 2" % (0x10000000 | 0x02000000 | 0x0100003b)))
    steps.check("and grabs none of them on X", KeyGrabber().grab("XF86AudioMute"))

    start = sink_volume("one")
    press("XF86AudioLowerVolume")
    steps.check("a press KDE reports lowers the output a step", until(lambda: sink_volume("one") < start))
    steps.check("and the display shows the value",
                report_when(BIN, lambda r: r["state"]["osd"].startswith("One: ")) is not None)
    press("XF86AudioRaiseVolume")
    steps.check("the raise key raises it back", until(lambda: sink_volume("one") == start))

    press("NextOutput")
    steps.check("the next output's shortcut KDE reports shows the output",
                report_when(BIN, lambda r: r["state"]["osd"] == "One") is not None)

    steps.check("unchecking \"Volume keys\" in the menu", choose_tray_item(BIN, "volumeKeys"))
    steps.check("withdraws the keys from KDE",
                until(lambda: all(said("inactive " + k) for k in KEYS))
                and report_when(BIN, lambda r: r["state"]["volumeKeys"] == []) is not None)
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
    for p in (fake, bus):
        if p:
            p.kill()
            p.wait()
    if steps.failures:
        print(open(fake_log).read())
sys.exit(steps.finish("the volume keys under KDE"))
