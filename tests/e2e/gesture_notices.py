#!/usr/bin/env python3
"""Another program's change made while a press is held shows once the
press ends: Alpha's cursor dragged, or Alpha's step button held, while
Bravo is set to 30 % with pactl; on release Bravo's strip reads 30.

    tests/e2e/run.sh gesture_notices.py path/to/sonvane pulseaudio|pipewire
"""

import sys

from e2e import report_when, run, skip_without_server, SoundServer, start_showing_playback, Steps, until, xdo

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = None


def streams():
    """Each playing application: (its sink input's index, its volume in
    percent of the left channel)."""
    found, index, volume = {}, None, None
    for line in run("pactl", "list", "sink-inputs", check=False).splitlines():
        line = line.strip()
        if line.startswith("Sink Input #"):
            index = line[len("Sink Input #"):]
        elif line.startswith("Volume: "):
            volume = int(line.split("/")[1].strip().rstrip("%"))
        elif line.startswith("application.name = "):
            found[line[len("application.name = "):].strip('"')] = (index, volume)
    return found


def set_volume(app, percent):
    run("pactl", "set-sink-input-volume", streams()[app][0], "%d%%" % percent)


def strip(r, name):
    return next((s for s in r["playback"]["strips"] if s["name"] == name), None)


def centre(r, widget):
    return (r["playback"]["x"] + widget["windowX"] + widget["width"] // 2,
            r["playback"]["y"] + widget["windowY"] + widget["height"] // 2)


# Each gesture: what is pressed on Alpha's strip, and how far the pointer
# moves while the button is down.
GESTURES = [
    ("a cursor drag", "leftCursor", 10),
    ("a held step button", "minus", 0),
]

try:
    steps.check("the sound server answers", server.start())
    steps.check("two applications play", server.play("Alpha") and server.play("Bravo"))
    proc, r = start_showing_playback(steps, BIN, ["One", "Alpha", "Bravo"])

    for gesture, widget, moves in GESTURES:
        set_volume("Bravo", 100)
        r = report_when(BIN, lambda r: r["state"]["busyState"] == 0
                        and strip(r, "Bravo")["widgets"]["mainEdit"]["text"] == "99")
        steps.check("%s: Bravo's strip reads 99 before" % gesture, r is not None)

        x, y = centre(r, strip(r, "Alpha")["widgets"][widget])
        xdo("mousemove", x, y)
        xdo("mousedown", 1)
        steps.check("%s: the press is held" % gesture,
                    report_when(BIN, lambda r: r["state"]["busyState"] != 0) is not None)
        if moves:
            xdo("mousemove", x, y + moves)
            steps.check("%s: Alpha follows" % gesture, until(lambda: streams()["Alpha"][1] < 100))

        set_volume("Bravo", 30)
        steps.check("%s: the server holds Bravo at 30 %%" % gesture, until(lambda: streams()["Bravo"][1] == 30))
        # Sonvane has had the server's notice once its card holds the value.
        r = report_when(BIN, lambda r: strip(r, "Bravo")["card"]["left"] in range(19000, 20300))
        steps.check("%s: Sonvane has heard of it while the press is held" % gesture,
                    r is not None and r["state"]["busyState"] != 0)

        xdo("mouseup", 1)
        r = report_when(BIN, lambda r: r["state"]["busyState"] == 0
                        and strip(r, "Bravo")["widgets"]["mainEdit"]["text"] == "30")
        steps.check("%s: once the button is up, Bravo's strip reads 30" % gesture, r is not None)
        steps.check("%s: and the server still holds 30 %%" % gesture, streams()["Bravo"][1] == 30)
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("a change made elsewhere during a gesture, on " + KIND))
