#!/usr/bin/env python3
"""The tray goes away while only the playback mixer is open: both mixers
show, since nothing else could bring the recording mixer back.  The start
has a damaged configuration to tell of, and nobody answers that message.

    SONVANE_NO_TRAY=1 tests/e2e/run.sh tray_gone.py path/to/sonvane cards/classic-codec.json
"""

import os
import subprocess
import sys

from e2e import Steps, Tray, on_screen, report_when, tray_icons, until, xdo

BIN, CARD = sys.argv[1], sys.argv[2]
steps = Steps()
tray = Tray()
steps.check("a tray is there", tray.start())
folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "Sonvane by Tarkel Brindlework")
os.makedirs(folder)
with open(os.path.join(folder, "Sonvane.ini"), "wb") as f:
    f.write(b"Sonvane\n\x00\x01\x02\n")
proc = subprocess.Popen([BIN, "--virtual-cards", CARD], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
try:
    r = report_when(BIN, lambda r: r["state"]["message"].startswith("The configuration file"))
    steps.check("with the damaged configuration's warning up, Sonvane answers", r is not None)
    icons = until(lambda: len(tray_icons()) >= 4 and tray_icons())
    steps.check("the icons dock", bool(icons))
    x, y, w, h = icons[1]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    r = report_when(BIN, lambda r: r["playback"]["visible"] and on_screen(r, "playback"))
    steps.check("the playback icon opens the playback mixer alone", r is not None and not r["recording"]["visible"])
    steps.check("the tray goes", tray.stop())
    r = report_when(BIN, lambda r: not r["state"]["trayPresent"] and r["playback"]["visible"]
                    and r["recording"]["visible"] and on_screen(r, "recording"))
    steps.check("both mixers show", r is not None)
    steps.check("the playback mixer stays where it was",
                r is not None and on_screen(r, "playback"))
finally:
    steps.end(proc, tray)
sys.exit(steps.finish("the tray gone with one mixer open"))
