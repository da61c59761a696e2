#!/usr/bin/env python3
"""The peak streams Sonvane keeps on the sound server as the meter goes from
the input to the output and back, by presses on the masters' meters: one at
most for the metered line, none left behind, and none on the input once
every window is hidden (the tray's counting then listens to the output's
monitor alone).

    tests/e2e/run.sh meter_streams.py path/to/sonvane pulseaudio|pipewire
"""

import subprocess
import sys

from e2e import SoundServer, skip_without_server, Steps, on_screen, report_when, run, tray_icons, until, xdo

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = None


def peak_streams():
    """The source each of Sonvane's recording streams reads, by name, and
    the streams' properties: [(source, {property: value})]."""
    sources = {}
    for line in run("pactl", "list", "short", "sources", check=False).splitlines():
        fields = line.split("\t")
        if len(fields) > 1:
            sources[fields[0]] = fields[1]
    found = []
    for block in run("pactl", "list", "source-outputs", check=False).split("Source Output #")[1:]:
        source, props = None, {}
        for line in block.splitlines():
            line = line.strip()
            if line.startswith("Source: "):
                source = sources.get(line[len("Source: "):], line[len("Source: "):])
            elif " = " in line:
                key, value = line.split(" = ", 1)
                props[key] = value.strip('"')
        if props.get("application.name") == "Sonvane":
            found.append((source, props))
    return found


def on(source):
    return [p for s, p in peak_streams() if s == source]


def click_widget(r, window, role):
    """A click in the middle of the master strip's widget `role`."""
    w = r[window]["strips"][0]["widgets"][role]
    xdo("mousemove", r[window]["x"] + w["windowX"] + w["width"] // 2, r[window]["y"] + w["windowY"] + w["height"] // 2)
    xdo("click", 1)


def click_icon(number):
    x, y, w, h = until(lambda: len(tray_icons()) >= 4 and tray_icons())[number]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)


def metered(r, window):
    """Whether the master of the window is the metered line."""
    dest = r["state"]["playDest" if window == "playback" else "recDest"]
    return r["state"]["meterDest"] == dest and r["state"]["meterSel"] == -1


def streams_said():
    return "; ".join("%s: %s" % (s, p.get("media.name")) for s, p in peak_streams()) or "none"


try:
    steps.check("the sound server answers", server.start())
    steps.check("an application plays", server.play("Alpha"))
    proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    steps.check("Sonvane has started", report_when(BIN, lambda r: not r["state"]["startingUp"]) is not None)

    click_icon(0)
    r = report_when(BIN, lambda r: r["playback"]["visible"] and r["recording"]["visible"]
                    and on_screen(r, "playback") and on_screen(r, "recording"))
    steps.check("the mixers show", r is not None)

    for turn in range(1, 4):
        click_widget(r, "recording", "leftMeter")
        r = report_when(BIN, lambda r: metered(r, "recording"))
        steps.check("press %d on the recording master's meter meters the input" % turn, r is not None)
        steps.check("one peak stream reads the input, none the output's monitor (%s)" % streams_said(),
                    until(lambda: len(on("mic")) == 1 and not on("one.monitor")))
        click_widget(r, "playback", "leftMeter")
        r = report_when(BIN, lambda r: metered(r, "playback"))
        steps.check("press %d on the playback master's meter meters the output" % turn, r is not None)
        steps.check("one peak stream reads the output's monitor, none the input (%s)" % streams_said(),
                    until(lambda: len(on("one.monitor")) == 1 and not on("mic")))

    # The streams say what they are: a level meter, no recording.
    props = (on("one.monitor") or [{}])[0]
    shown = ("application.id", "media.role", "media.name", "node.passive", "stream.monitor")
    steps.check("the peak stream is marked as a meter (%s)" % {k: props.get(k) for k in shown},
                props.get("media.role") == "peak" and props.get("media.name") == "Peak meter")

    # The input metered once more, then every window hidden.
    click_widget(r, "recording", "leftMeter")
    r = report_when(BIN, lambda r: metered(r, "recording") and r["overPeak"]["visible"])
    steps.check("the input is metered again, the over-peak window up", r is not None
                and until(lambda: len(on("mic")) == 1))
    click_icon(3)
    click_icon(0)
    r = report_when(BIN, lambda r: not (r["playback"]["visible"] or r["recording"]["visible"]
                                        or r["overPeak"]["visible"]))
    steps.check("every window is hidden", r is not None)
    steps.check("the meter still follows the input", r is not None and metered(r, "recording"))
    steps.check("no peak stream is left on the input (%s)" % streams_said(), until(lambda: not on("mic")))
    steps.check("hidden, the over-peaks are counted on the output's monitor alone (%s)" % streams_said(),
                until(lambda: len(peak_streams()) == 1 and len(on("one.monitor")) == 1))

    # Shown again, the input is metered again.
    click_icon(0)
    r = report_when(BIN, lambda r: r["playback"]["visible"])
    steps.check("the mixers show again", r is not None)
    steps.check("and the input's meter reads it again (%s)" % streams_said(),
                until(lambda: len(peak_streams()) == 1 and len(on("mic")) == 1))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
sys.exit(steps.finish("peak streams as the meter moves, on " + KIND))
