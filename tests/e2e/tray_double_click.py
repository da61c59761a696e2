#!/usr/bin/env python3
"""A double click on the playback icon mutes the playback and does nothing
else: its first click does not show or hide the mixer.  A single click
still shows it.

    tests/e2e/run.sh tray_double_click.py path/to/sonvane card.json
"""

import subprocess
import sys

from e2e import Steps, report_when, tray_icons, until, xdo

BIN, CARD = sys.argv[1], sys.argv[2]
steps = Steps()


def master_muted(r):
    return r["playback"]["strips"][0]["card"]["mute"] == 1


proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
try:
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and r["state"]["trayPresent"])
    steps.check("Sonvane runs in the tray", r is not None and not master_muted(r))
    icons = until(lambda: len(tray_icons()) >= 4 and tray_icons())
    x, y, w, h = icons[1]  # the playback icon
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", "--repeat", "2", "--delay", "80", "1")
    r = report_when(BIN, lambda r: master_muted(r) and not r["state"]["trayClickPending"])
    steps.check("a double click mutes the playback", r is not None)
    steps.check("and leaves the mixer hidden", r is not None and not r["playback"]["visible"])
    xdo("click", "--repeat", "2", "--delay", "80", "1")
    r = report_when(BIN, lambda r: not master_muted(r) and not r["state"]["trayClickPending"])
    steps.check("a second double click unmutes it, the mixer still hidden",
                r is not None and not r["playback"]["visible"])
    xdo("click", "1")
    r = report_when(BIN, lambda r: r["playback"]["visible"])
    steps.check("a single click shows the mixer, the playback unmuted", r is not None and not master_muted(r))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc)
sys.exit(steps.finish("double clicks on the playback icon"))
