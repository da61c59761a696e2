#!/usr/bin/env python3
"""The tray and the sound server go away while Sonvane runs, and come back.
While the tray is gone the mixers show and carry the menu; while the
server is gone the strips say so and take no click; both come back as they
were.

    SONVANE_NO_TRAY=1 tests/e2e/run.sh restart.py path/to/sonvane
"""

import os
import subprocess
import sys
import time

from e2e import SoundServer, Steps, Tray, answer_start_message, on_screen, report_when, run, strip_names, tray_icons, \
    until, xdo

BIN = sys.argv[1]
steps = Steps()
server = SoundServer()
tray = Tray()
proc = None


def centre(r, window, role, strip=1):
    w = r[window]["strips"][strip - 1]["widgets"][role]
    return r[window]["x"] + w["windowX"] + w["width"] // 2, r[window]["y"] + w["windowY"] + w["height"] // 2


def sink_muted():
    return "Mute: yes" in run("pactl", "get-sink-mute", "one", check=False)


# SONVANE_LATE=SECONDS starts Sonvane first and the tray and the server that
# much later, as a slow login does.
late = float(os.environ.get("SONVANE_LATE", "0"))
try:
    if late:
        proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        answer_start_message()
        time.sleep(late)  # the login's slow part, on purpose
    steps.check("the tray is there", tray.start())
    steps.check("the sound server is there", server.start() and server.play("Alpha"))
    if not late:
        proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    steps.check("the four icons dock", until(lambda: len(tray_icons()) >= 4))
    r = report_when(BIN, lambda r: r["state"]["trayPresent"] and strip_names(r, "playback") == ["One", "Alpha"])
    steps.check("the server's strips show", r is not None)

    # The panel goes away: the mixers show and carry the menu.
    steps.check("the tray goes", tray.stop())
    r = report_when(BIN, lambda r: not r["state"]["trayPresent"] and r["playback"]["visible"]
                    and r["recording"]["visible"] and on_screen(r, "playback"))
    steps.check("without the tray both mixers show", r is not None)
    if r:
        xdo("mousemove", r["playback"]["x"] + 40, r["playback"]["y"] + 6)
        xdo("click", 3)
        steps.check("a right click on a mixer opens the menu", report_when(BIN, lambda r: r["state"]["menu"]))
        xdo("key", "Escape")
        report_when(BIN, lambda r: not r["state"]["menu"])

    # It comes back.
    steps.check("the tray comes back", tray.start())
    steps.check("the four icons dock again", until(lambda: len(tray_icons()) >= 4))
    steps.check("Sonvane knows", report_when(BIN, lambda r: r["state"]["trayPresent"]) is not None)

    # The server goes away: the strips say so and take no click.
    r = report_when(BIN, lambda r: r["playback"]["visible"] and on_screen(r, "playback"))
    title = r["playback"]["title"] if r else ""
    server.stop()
    r = report_when(BIN, lambda r: not r["playback"]["connected"] and not r["recording"]["connected"])
    steps.check("without the server the strips are not connected", r is not None)
    steps.check("the title says so", r is not None and r["playback"]["title"] == title + " (not connected)")
    if r:
        mute = r["playback"]["strips"][0]["widgets"]["mute"]["color"]
        x, y = centre(r, "playback", "mute")
        xdo("mousemove", x, y)
        xdo("click", 1)
        r = report_when(BIN, lambda r: r["state"]["busyState"] == 0)
        steps.check("a click on the master's mute changes nothing",
                    r is not None and r["playback"]["strips"][0]["widgets"]["mute"]["color"] == mute)

    # It comes back, and everything is as it was.
    steps.check("the server comes back", server.start() and server.play("Bravo"))
    r = report_when(BIN, lambda r: r["playback"]["connected"] and strip_names(r, "playback") == ["One", "Bravo"])
    steps.check("the strips come back with the server's streams", r is not None)
    steps.check("the title is as it was", r is not None and r["playback"]["title"] == title)
    steps.check("nothing was muted behind the user's back", not sink_muted())
    if r:
        x, y = centre(r, "playback", "mute")
        xdo("mousemove", x, y)
        xdo("click", 1)
        steps.check("the master's mute works again", until(sink_muted))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server, tray)
sys.exit(steps.finish("the tray and the server go away and come back"))
