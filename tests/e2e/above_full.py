#!/usr/bin/env python3
"""Volumes above 100 %: left alone unless the user allows them.  By default
the tray icon's wheel stops the output at 100 %, and an application another
program set to 130 % keeps it when Sonvane reads it and when its strip
mutes and unmutes it.  With "Allow volume above 100 %" checked in the menu
the wheel and the volume keys go on up to 150 %, the strip shows "++" with
the percent as its hint, the cursor's track reaches 150 % at its top, and
the on-screen display shows the percent.

    tests/e2e/run.sh above_full.py path/to/sonvane pulseaudio|pipewire
"""

import sys

from e2e import (choose_tray_item, report_when, run, sink_volume, skip_without_server, SoundServer,
                 start_showing_playback, Steps, tray_icons, until, xdo)

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = None


def stream(application):
    """(index, volume in percent, muted) of an application's stream."""
    index = volume = muted = None
    for line in run("pactl", "list", "sink-inputs", check=False).splitlines():
        line = line.strip()
        if line.startswith("Sink Input #"):
            current = line[len("Sink Input #"):]
        elif line.startswith("Volume: "):
            level = int(line.split("/")[1].strip().rstrip("%"))
        elif line.startswith("Mute: "):
            mute = line == "Mute: yes"
        elif line == 'application.name = "%s"' % application:
            index, volume, muted = current, level, mute
    return index, volume, muted


def strip(r, name):
    return next(s for s in r["playback"]["strips"] if s["inUse"] == 0 and s["name"] == name)


def shows(r, name, text):
    return strip(r, name)["widgets"]["mainEdit"]["text"] == text


def click(r, name, role):
    w = strip(r, name)["widgets"][role]
    xdo("mousemove", r["playback"]["x"] + w["windowX"] + w["width"] // 2,
        r["playback"]["y"] + w["windowY"] + w["height"] // 2)
    xdo("click", 1)


def wheel_up(notches):
    """Wheel notches up over the playback tray icon."""
    x, y, w, h = until(lambda: len(tray_icons()) >= 4 and tray_icons())[1]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", "--repeat", str(notches), "--delay", "20", "4")


def settled(r):
    return r["state"]["busyState"] == 0 and not r["state"]["linesPending"]


try:
    steps.check("the sound server answers", server.start())
    steps.check("Alpha plays", server.play("Alpha"))
    run("pactl", "set-sink-input-volume", stream("Alpha")[0], "130%")
    run("pactl", "set-sink-volume", "one", "90%")
    steps.check("another program set Alpha to 130 %", until(lambda: stream("Alpha")[1] == 130))
    proc, r = start_showing_playback(steps, BIN, ["One", "Alpha"])

    # The option off: as before, 130 % reads as the top of the scale and is
    # never lowered by a read or a mute.
    r = report_when(BIN, lambda r: shows(r, "Alpha", "99") and shows(r, "One", "90"))
    steps.check("Alpha's strip shows 99, the output 90", r is not None)
    steps.check("reading it leaves Alpha at 130 %", stream("Alpha")[1] == 130)
    click(r, "Alpha", "mute")
    steps.check("a click on Alpha's mute mutes it", until(lambda: stream("Alpha")[2] is True))
    click(r, "Alpha", "mute")
    steps.check("another unmutes it", until(lambda: stream("Alpha")[2] is False))
    steps.check("Alpha is still at 130 %", stream("Alpha")[1] == 130)

    wheel_up(20)
    r = report_when(BIN, lambda r: shows(r, "One", "99") and settled(r))
    steps.check("twenty notches up take the master to 99", r is not None)
    steps.check("and the output to 100 %, no further", until(lambda: sink_volume("one") == 100))
    wheel_up(3)
    r = report_when(BIN, lambda r: r["state"]["osd"].startswith("One: ") and settled(r))
    steps.check("more notches leave it at 100 %", r is not None and sink_volume("one") == 100)

    # The option on.
    steps.check("checking \"Allow volume above 100 %\" in the menu", choose_tray_item(BIN, "aboveFull"))
    r = report_when(BIN, lambda r: any(i["name"] == "aboveFull" and i["checked"] for i in r["menus"]["tray"])
                    and shows(r, "Alpha", "++"))
    steps.check("Alpha's strip shows ++", r is not None)
    steps.check("with the percent as its hint",
                r is not None and strip(r, "Alpha")["widgets"]["mainEdit"].get("hint", "").startswith("130 %"))
    steps.check("Alpha is still at 130 %", stream("Alpha")[1] == 130)
    wheel_up(30)
    steps.check("thirty notches up take the output to 130 %", until(lambda: sink_volume("one") == 130))
    r = report_when(BIN, lambda r: r["state"]["osd"] == "One: 130 %")
    steps.check("the display shows the percent", r is not None)
    wheel_up(30)
    steps.check("thirty more stop it at 150 %", until(lambda: sink_volume("one") == 150))
    r = report_when(BIN, lambda r: shows(r, "One", "++") and settled(r)
                    and strip(r, "One")["widgets"]["mainEdit"].get("hint", "").startswith("150 %"))
    steps.check("the master shows ++ with 150 % as its hint", r is not None)
    steps.check("and stays there", sink_volume("one") == 150)
    xdo("key", "XF86AudioLowerVolume")
    steps.check("the lower key steps it down 5 % to 145 %", until(lambda: sink_volume("one") == 145))
    xdo("key", "XF86AudioRaiseVolume")
    xdo("key", "XF86AudioRaiseVolume")
    r = report_when(BIN, lambda r: r["state"]["osd"] == "One: 150 %" and settled(r))
    steps.check("two raise keys take it back to 150 %, no further",
                r is not None and until(lambda: sink_volume("one") == 150))

    # Alpha's cursor, at 130 % a little below the top of its track now,
    # dragged up past the top.
    cursor = strip(r, "Alpha")["widgets"]["leftCursor"]
    x = r["playback"]["x"] + cursor["windowX"] + cursor["width"] // 2
    y = r["playback"]["y"] + cursor["windowY"] + cursor["height"] // 2
    steps.check("Alpha's cursor sits below the top of its track at 130 %", 0 < cursor["y"] < 17)
    xdo("mousemove", x, y)
    xdo("mousedown", 1)
    steps.check("a press on it starts a drag", report_when(BIN, lambda r: r["state"]["busyState"] == 2) is not None)
    xdo("mousemove", x, y - 30)
    xdo("mouseup", 1)
    steps.check("dragged to the top it takes Alpha to 150 %", until(lambda: stream("Alpha")[1] == 150))

    # The option off again: the strips show 99, the levels stay.
    steps.check("unchecking the option", choose_tray_item(BIN, "aboveFull"))
    r = report_when(BIN, lambda r: shows(r, "Alpha", "99") and shows(r, "One", "99") and settled(r))
    steps.check("the strips show 99 again", r is not None)
    steps.check("and the levels stay at 150 %", stream("Alpha")[1] == 150 and sink_volume("one") == 150)
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("volumes above 100 %"))
