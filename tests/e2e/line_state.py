#!/usr/bin/env python3
"""What the user sets on an application's strip stays with the application
while others come and go: separate channels when another starts, a solo
when another ends, and the mute a solo's end gives back.

    tests/e2e/run.sh line_state.py path/to/sonvane pulseaudio|pipewire
"""

import sys

from e2e import report_when, run, skip_without_server, SoundServer, start_showing_playback, Steps, strip_names, until, xdo

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

LIME = 0x00FF00
steps = Steps()
server = SoundServer(KIND)
proc = None


def mutes():
    """Each playing application's mute state."""
    found, mute = {}, None
    for line in run("pactl", "list", "sink-inputs", check=False).splitlines():
        line = line.strip()
        if line.startswith("Mute: "):
            mute = line == "Mute: yes"
        elif line.startswith("application.name = "):
            found[line[len("application.name = "):].strip('"')] = mute
    return found


def strip(r, name):
    return next(s for s in r["playback"]["strips"] if s["inUse"] == 0 and s["name"] == name)


def click(r, name, role):
    """A click, through the X server, on a widget of an application's strip."""
    w = strip(r, name)["widgets"][role]
    xdo("mousemove", r["playback"]["x"] + w["windowX"] + w["width"] // 2,
        r["playback"]["y"] + w["windowY"] + w["height"] // 2)
    xdo("click", 1)


def separate(r, name):
    s = strip(r, name)["widgets"]
    return s["linked"]["bevel"] == "lowered" and s["rightEdit"]["visible"]


def solo(r, name):
    return strip(r, name)["widgets"]["solo"]["color"] == LIME


try:
    steps.check("the sound server answers", server.start())
    steps.check("two applications play", server.play("Alpha") and server.play("Bravo"))
    proc, r = start_showing_playback(steps, BIN, ["One", "Alpha", "Bravo"])

    # Separate channels, then another application starts.
    click(r, "Bravo", "linked")
    r = report_when(BIN, lambda r: separate(r, "Bravo"))
    steps.check("a click on Bravo's L+R separates its channels", r is not None)
    steps.check("Charlie starts", server.play("Charlie"))
    r = report_when(BIN, lambda r: strip_names(r, "playback") == ["One", "Alpha", "Bravo", "Charlie"]
                    and r["state"]["busyState"] == 0 and not r["state"]["linesPending"])
    steps.check("Charlie gets a strip", r is not None)
    steps.check("Bravo's channels stay separate, the others linked",
                r is not None and separate(r, "Bravo") and not separate(r, "Alpha")
                and not separate(r, "Charlie"))

    # Solo, then an application before it ends.
    click(r, "Bravo", "solo")
    steps.check("Bravo's solo mutes Alpha and Charlie",
                until(lambda: mutes() == {"Alpha": True, "Bravo": False, "Charlie": True}))
    player = server.players.pop(0)
    player.kill()
    player.wait()
    r = report_when(BIN, lambda r: strip_names(r, "playback") == ["One", "Bravo", "Charlie"]
                    and r["state"]["busyState"] == 0 and not r["state"]["linesPending"])
    steps.check("Alpha's strip leaves", r is not None)
    steps.check("the solo stays on Bravo's strip, not on the one now where it was",
                r is not None and solo(r, "Bravo") and not solo(r, "Charlie"))
    steps.check("Charlie's strip shows it muted",
                r is not None and strip(r, "Charlie")["widgets"]["mute"]["color"] != 0xC0C0C0)
    steps.check("Bravo's channels are still separate", r is not None and separate(r, "Bravo"))

    # The solo's end gives each its own mute back.
    click(r, "Bravo", "solo")
    steps.check("a second click on Bravo's solo ends it: both play",
                until(lambda: mutes() == {"Bravo": False, "Charlie": False}))
    r = report_when(BIN, lambda r: not solo(r, "Bravo") and not solo(r, "Charlie"))
    steps.check("no strip shows a solo", r is not None)
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("a line's own state while applications come and go, on " + KIND))
