#!/usr/bin/env python3
"""A peak stream PipeWire stops feeding without a word: the links into
Sonvane's "Peak meter" are cut while a tone plays and the over-peak window
shows.  The stream stays ready on Sonvane's side; the over-peak count must
go on rising rather than stand still until a meter is pressed again.

    tests/e2e/run.sh meter_links.py path/to/sonvane pipewire
"""

import json
import os
import signal
import subprocess
import sys

from e2e import SoundServer, skip_without_server, Steps, report, report_when, run, shot

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = tone = None


def cut_peak_links():
    """Destroys every link into Sonvane's peak stream; how many there were."""
    objects = json.loads(run("pw-dump"))
    meters = {o["id"] for o in objects if o["type"].endswith(":Node")
              and o.get("info", {}).get("props", {}).get("media.name") == "Peak meter"}
    links = [o["id"] for o in objects if o["type"].endswith(":Link") and o["info"]["input-node-id"] in meters]
    for link in links:
        run("pw-cli", "destroy", str(link))
    return len(links)


def count():
    r = report(BIN)
    return r["overPeak"]["count"] if r else None


try:
    steps.check("the sound server answers", server.start())
    # A tone that climbs to -1 dBFS every 2 s: an over-peak on each side
    # every climb.
    tone = subprocess.Popen(
        "sox -q -n -t raw -r 44100 -c 2 -e floating-point -b 32 - synth 86400 sine 440 synth sawtooth amod 0.5 gain -1"
        " | exec pacat --raw --device=one --format=float32le --channels=2 --rate=44100 --client-name=Tone",
        shell=True, start_new_session=True)
    proc = subprocess.Popen([BIN, "--show", "play,vu"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    steps.check("the over-peak window counts the tone",
                report_when(BIN, lambda r: r["overPeak"]["visible"] and r["overPeak"]["count"] >= 2) is not None)
    steps.check("PipeWire stops feeding the peak stream", cut_peak_links() > 0)
    before = count()
    after = report_when(BIN, lambda r: r["overPeak"]["count"] >= before + 4)
    steps.check("the count goes on (from %s, now %s)" % (before, count()), after is not None)
    shot("meter_links")
finally:
    if proc:
        proc.kill()
    if tone:
        os.killpg(tone.pid, signal.SIGKILL)
    server.stop()
steps.finish("MeterLinksEndToEnd")
