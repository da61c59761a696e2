#!/usr/bin/env python3
"""A strip keeps its application for the whole of a drag: another
application that stops meanwhile moves nothing under the pointer, and its
strip leaves only once the button is up.

    tests/e2e/run.sh drag_streams.py path/to/sonvane pulseaudio|pipewire
"""

import sys

from e2e import report_when, run, skip_without_server, SoundServer, start_showing_playback, Steps, strip_names, until, xdo

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = None


def volumes():
    """Each playing application's volume, in percent of the left channel."""
    found, app, volume = {}, None, None
    for line in run("pactl", "list", "sink-inputs", check=False).splitlines():
        line = line.strip()
        if line.startswith("Volume: "):
            volume = int(line.split("/")[1].strip().rstrip("%"))
        elif line.startswith("application.name = "):
            app = line[len("application.name = "):].strip('"')
            found[app] = volume
    return found


try:
    steps.check("the sound server answers", server.start())
    steps.check("three applications play",
                server.play("Alpha") and server.play("Bravo") and server.play("Charlie"))
    proc, r = start_showing_playback(steps, BIN, ["One", "Alpha", "Bravo", "Charlie"])
    steps.check("all at full volume", volumes() == {"Alpha": 100, "Bravo": 100, "Charlie": 100})

    # Bravo's cursor: press, 10 px down.
    bravo = next(s for s in r["playback"]["strips"] if s["name"] == "Bravo")
    cursor = bravo["widgets"]["leftCursor"]
    x = r["playback"]["x"] + cursor["windowX"] + cursor["width"] // 2
    y = r["playback"]["y"] + cursor["windowY"] + cursor["height"] // 2
    xdo("mousemove", x, y)
    xdo("mousedown", 1)
    steps.check("the press starts a drag", report_when(BIN, lambda r: r["state"]["busyState"] == 2) is not None)
    xdo("mousemove", x, y + 10)
    steps.check("the first move lowers Bravo", until(lambda: volumes().get("Bravo", 100) < 100))

    # Alpha ends while the button is held.
    player = server.players.pop(0)
    player.kill()
    player.wait()
    steps.check("Alpha's stream ends", until(lambda: "Alpha" not in volumes()))
    r = report_when(BIN, lambda r: r["state"]["linesPending"])
    steps.check("Sonvane has seen it, and keeps the strips while the button is held",
                r is not None and strip_names(r, "playback") == ["One", "Alpha", "Bravo", "Charlie"])

    xdo("mousemove", x, y + 28)
    xdo("mouseup", 1)
    r = report_when(BIN, lambda r: r["state"]["busyState"] == 0
                    and strip_names(r, "playback") == ["One", "Bravo", "Charlie"])
    steps.check("once the button is up, Alpha's strip leaves and the gap closes", r is not None)
    after = until(lambda: volumes().get("Bravo") in range(40, 47) and volumes())
    steps.check("Bravo ends where the pointer put it (about 43 %%): %s" % volumes(), bool(after))
    steps.check("Charlie is untouched", volumes().get("Charlie") == 100)
    bravo = next((s for s in r["playback"]["strips"] if s["name"] == "Bravo"), None) if r else None
    steps.check("Bravo's strip shows its value",
                bravo is not None and bravo["widgets"]["mainEdit"]["text"] in ("43", "44", "45"))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("a drag while another application stops, on " + KIND))
