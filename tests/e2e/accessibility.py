#!/usr/bin/env python3
"""What a screen reader finds in Sonvane, read on a real accessibility bus
(AT-SPI) as Orca reads it: a private session bus with the AT-SPI bus and
registry, Sonvane's three windows shown, and for a strip its switches as
checkable buttons named after its line, its volume as a slider, its meter as
a value; a switch pressed and a volume set through the bus reach the card;
strips not in use and hidden parts are not in the tree.  On a sound server,
the strips of playing applications, named after them, and one that ends
leaves the tree.

    tests/e2e/run.sh accessibility.py path/to/sonvane card.json
    tests/e2e/run.sh accessibility.py path/to/sonvane pulseaudio|pipewire
"""

import json
import os
import shutil
import signal
import subprocess
import sys

from e2e import Steps, SoundServer, report, report_when, run, skip_without_server, strip_names, until

BIN, WHERE = sys.argv[1], sys.argv[2]
SERVER = WHERE in ("pulseaudio", "pipewire")
CARD = None if SERVER else WHERE
if SERVER:
    skip_without_server(WHERE)
HERE = os.path.dirname(os.path.abspath(__file__))
# pyatspi comes with the system's Python, whatever python3 runs this script.
SYSTEM_PYTHON = "/usr/bin/python3"
READER = os.path.join(HERE, "atspi_reader.py")
PLAYBACK, RECORDING, OVER_PEAK = "Sonvane by Tarkel", "Capvane by Tarkel", "VU by Tarkel"


def libexec(name):
    for folder in ("/usr/libexec/at-spi2-core", "/usr/libexec", "/usr/lib/at-spi2-core"):
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return None


LAUNCHER, REGISTRY = libexec("at-spi-bus-launcher"), libexec("at-spi2-registryd")
if not (LAUNCHER and REGISTRY and shutil.which("dbus-daemon") and shutil.which("dbus-send")
        and subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode == 0):
    print("SKIP: the AT-SPI tools (at-spi2-core, dbus, python3-pyatspi) are not installed")
    sys.exit(77)


class AccessibilityBus:
    """A session bus of the test's own, the AT-SPI bus it launches and the
    registry that a reader asks."""

    def __init__(self):
        self.procs = []
        self.bus_pid = None

    def start(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True).stdout.split()
        os.environ["DBUS_SESSION_BUS_ADDRESS"], self.bus_pid = out[0], int(out[1])
        for tool in ([LAUNCHER, "--launch-immediately"], [REGISTRY]):
            self.procs.append(subprocess.Popen(tool, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               start_new_session=True))
            if tool[0] == LAUNCHER and not until(lambda: subprocess.run(
                    ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                     "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0):
                return False
        return True

    def stop(self):
        for p in reversed(self.procs):
            os.killpg(p.pid, signal.SIGTERM)
            p.wait()
        if self.bus_pid:
            os.kill(self.bus_pid, signal.SIGTERM)


def reader(*args):
    return subprocess.run([SYSTEM_PYTHON, READER, *[str(a) for a in args]], capture_output=True, text=True,
                          timeout=60)


def tree(title):
    """The nodes of a shown window, in order, or None while it is not on the
    bus."""
    out = reader("tree", title)
    return [json.loads(line) for line in out.stdout.splitlines()] if out.returncode == 0 else None


def node(nodes, name, role=None):
    return next((n for n in nodes or [] if n["name"] == name and role in (None, n["role"])), None)


def tree_when(title, test):
    """The first tree of the window for which test(nodes) holds, or None."""
    def probe():
        nodes = tree(title)
        return nodes if nodes and test(nodes) else None
    return until(probe)


def toggle(n):
    """Whether a node is a button that can be on or off."""
    return n is not None and n["role"] in ("push button", "toggle button") and (
        "Press" in n["actions"] or "Toggle" in n["actions"])


def on(n):
    return n is not None and "checked" in n["states"] and "pressed" in n["states"]


def off(n):
    return n is not None and "checked" not in n["states"] and "pressed" not in n["states"]


def value(n):
    return n["value"] if n and "value" in n else None


def strip(r, window, number):
    return r[window]["strips"][number - 1]


def card_visit(steps, env):
    proc = subprocess.Popen([BIN, "--virtual-cards", CARD], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    try:
        read_card(steps, env)
    finally:
        steps.end(proc)


def read_card(steps, env):
    """The virtual card's three windows, read and worked through the bus."""
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and r["state"]["trayPresent"])
    steps.check("Sonvane runs", r is not None)
    subprocess.run([BIN, "--virtual-cards", CARD, "--show", "play,rec,vu"], env=env, capture_output=True,
                   timeout=60)
    r = report_when(BIN, lambda r: r["playback"]["visible"] and r["recording"]["visible"]
                    and r["overPeak"]["visible"])
    steps.check("its three windows show", r is not None)

    # One strip of the playback mixer: the card's second line.
    two = strip(r, "playback", 2)
    name = two["name"].strip()
    nodes = tree_when(PLAYBACK, lambda nodes: node(nodes, name + " mute") is not None)
    steps.check("the playback mixer is on the bus with its strip '%s'" % name, nodes is not None)
    mute, solo, linked = (node(nodes, name + " " + part) for part in ("mute", "solo", "L+R"))
    volume, meter, group = node(nodes, name + " volume"), node(nodes, name + " meter"), node(nodes, name, "panel")
    print("      %s:" % name, json.dumps([mute, solo, linked, volume, meter]))
    steps.check("its mute, solo and L+R are buttons that press, named after the line",
                all(toggle(n) for n in (mute, solo, linked)))
    steps.check("the mute is on as the card's mute is, the solo off, L+R on (channels together)",
                (on(mute) if two["card"]["mute"] == 1 else off(mute)) and off(solo) and on(linked))
    steps.check("its volume is a slider from 0 to 99 at the value the strip shows",
                volume is not None and volume["role"] == "slider"
                and value(volume) == [int(two["widgets"]["mainEdit"]["text"]), 0, 99])
    steps.check("its meter is a read-only level", meter is not None and meter["role"] == "progress bar"
                and "read only" in meter["states"] and value(meter) is not None and value(meter)[1:] == [0, 10])
    steps.check("the strip is a group named after its line", group is not None and group["role"] == "panel")
    steps.check("the tone knobs are dials with their positions",
                all(value(node(nodes, k, "dial")) and value(node(nodes, k, "dial"))[0] == r["playback"]["tone"][obj]["position"]
                    for k, obj in (("Treble", "RotaryKnob1"), ("Bass", "RotaryKnob2"))))

    # Strips not in use, and whatever is hidden, are not read.
    in_use = [s["name"].strip() for s in r["playback"]["strips"] if s["inUse"] == 0 and s["visible"]]
    groups = [n["name"] for n in nodes if n["role"] == "panel" and n["depth"] == 1]
    steps.check("one group for each strip in use, none for the unused ones", groups == in_use)
    steps.check("nothing in the tree is hidden or named for no line",
                all("showing" in n["states"] and not n["name"].startswith(" ") for n in nodes))
    steps.check("the right volume of linked channels is not in the tree",
                node(nodes, name + " right volume") is None)

    # The mute pressed through the bus, as a reader's action does: the card
    # follows, and the reader hears the new state.
    was = two["card"]["mute"]
    steps.check("the mute's press action is taken", reader("act", PLAYBACK, name + " mute", "Press").returncode == 0)
    steps.check("the card's mute follows",
                report_when(BIN, lambda r: strip(r, "playback", 2)["card"]["mute"] == 1 - was) is not None)
    steps.check("and the reader reads it", tree_when(PLAYBACK, lambda nodes: (on if was == 0 else off)(
        node(nodes, name + " mute"))) is not None)
    steps.check("the toggle action turns it back", reader("act", PLAYBACK, name + " mute", "Toggle").returncode == 0
                and report_when(BIN, lambda r: strip(r, "playback", 2)["card"]["mute"] == was) is not None
                and tree_when(PLAYBACK, lambda nodes: (off if was == 0 else on)(node(nodes, name + " mute")))
                is not None)

    # A volume set through the bus is written as the typed value is.
    steps.check("the volume takes a value", reader("set", PLAYBACK, name + " volume", 33).returncode == 0)
    r = report_when(BIN, lambda r: strip(r, "playback", 2)["card"]["left"] == 33 * 655)
    steps.check("the card gets it on both channels, the strip shows it",
                r is not None and strip(r, "playback", 2)["card"]["right"] == 33 * 655
                and strip(r, "playback", 2)["widgets"]["mainEdit"]["text"] == "33")
    steps.check("the reader reads it back",
                tree_when(PLAYBACK, lambda nodes: value(node(nodes, name + " volume"))[0] == 33) is not None)

    # Channels apart: L+R off, and a right volume comes into the tree.
    steps.check("L+R pressed through the bus parts the channels",
                reader("act", PLAYBACK, name + " L+R", "Press").returncode == 0
                and tree_when(PLAYBACK, lambda nodes: off(node(nodes, name + " L+R"))
                              and node(nodes, name + " right volume") is not None
                              and node(nodes, name + " right volume")["role"] == "slider") is not None)
    reader("act", PLAYBACK, name + " L+R", "Press")

    # The recording mixer's sources: a select button for each, on for the
    # selected one; pressing another selects it on the card.
    r = report_when(BIN, lambda r: True)
    sources = [s for s in r["recording"]["strips"][1:] if s["inUse"] == 0]
    other = next((s for s in sources if s["card"]["mute"] == 0), None)
    nodes = tree_when(RECORDING, lambda nodes: other and node(nodes, other["name"].strip() + " select"))
    steps.check("the recording mixer's sources have select buttons, on as the card selects",
                nodes is not None and other is not None
                and all(toggle(n) and (on(n) if s["card"]["mute"] == 1 else off(n))
                        for s in sources for n in [node(nodes, s["name"].strip() + " select")]))
    if other:
        picked = other["name"].strip() + " select"
        steps.check("pressing one through the bus selects it on the card",
                    reader("act", RECORDING, picked, "Press").returncode == 0
                    and report_when(BIN, lambda r: r["recording"]["strips"][other["strip"] - 1]["card"]["mute"] == 1)
                    is not None and tree_when(RECORDING, lambda nodes: on(node(nodes, picked))) is not None)

    # The over-peak count is a value: the tree and the report are read apart,
    # so they are read again until they agree.
    def count_agrees(nodes):
        count = node(nodes, "Over-Peak", "progress bar")
        now = report(BIN)
        return (count is not None and "read only" in count["states"] and value(count) is not None
                and now is not None and value(count)[0] == now["overPeak"]["count"])
    nodes = tree_when(OVER_PEAK, count_agrees)
    steps.check("the over-peak count is a read-only value", nodes is not None)
    if nodes is None:
        last, now = tree(OVER_PEAK), report(BIN)
        print("      the count on the bus: %s; in the report: %s"
              % (last and node(last, "Over-Peak", "progress bar"), now and now["overPeak"]))


def mutes_and_volumes():
    """Each playing application: (muted, its left volume in percent)."""
    found, mute, volume = {}, None, None
    for line in run("pactl", "list", "sink-inputs", check=False).splitlines():
        line = line.strip()
        if line.startswith("Mute: "):
            mute = line == "Mute: yes"
        elif line.startswith("Volume: "):
            volume = int(line.split("/")[1].strip().rstrip("%"))
        elif line.startswith("application.name = "):
            found[line[len("application.name = "):].strip('"')] = (mute, volume)
    return found


def server_visit(steps, env):
    """Applications playing on a sound server: their strips read by their
    names, one muted and one's volume set through the bus, one that ends
    gone from the tree."""
    server = SoundServer(WHERE)
    proc = None
    try:
        steps.check("the sound server answers", server.start())
        steps.check("two applications play", server.play("Firefox") and server.play("Music"))
        proc = subprocess.Popen([BIN], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        steps.check("each gets a strip", report_when(BIN, lambda r: not r["state"]["startingUp"] and strip_names(
            r, "playback") == ["One", "Firefox", "Music"]) is not None)
        subprocess.run([BIN, "--show", "play"], env=env, capture_output=True, timeout=60)
        nodes = tree_when(PLAYBACK, lambda nodes: node(nodes, "Music mute") is not None)
        steps.check("the playback mixer has a group for the output and each application",
                    nodes is not None and [n["name"] for n in nodes if n["role"] == "panel" and n["depth"] == 1]
                    == ["One", "Firefox", "Music"])
        mute, volume = node(nodes, "Firefox mute"), node(nodes, "Firefox volume")
        steps.check("an application's mute and volume carry its name",
                    toggle(mute) and off(mute) and volume is not None and volume["role"] == "slider")
        steps.check("its mute pressed through the bus mutes its stream",
                    reader("act", PLAYBACK, "Firefox mute", "Press").returncode == 0
                    and until(lambda: mutes_and_volumes()["Firefox"][0] is True)
                    and tree_when(PLAYBACK, lambda nodes: on(node(nodes, "Firefox mute"))) is not None)
        steps.check("its volume set through the bus reaches its stream",
                    reader("set", PLAYBACK, "Firefox volume", 33).returncode == 0
                    and until(lambda: abs(mutes_and_volumes()["Firefox"][1] - 33) <= 1))
        steps.check("the other application is untouched", mutes_and_volumes()["Music"][0] is False)
        music = server.players.pop()
        music.kill()
        music.wait()
        steps.check("an application that ends leaves the tree, and its strip is not read unused",
                    tree_when(PLAYBACK, lambda nodes: node(nodes, "Music mute") is None
                              and [n["name"] for n in nodes if n["role"] == "panel" and n["depth"] == 1]
                              == ["One", "Firefox"] and node(nodes, "Firefox mute") is not None
                              and all("showing" in n["states"] and not n["name"].startswith(" ") for n in nodes))
                    is not None)
    finally:
        steps.end(proc, server)


steps = Steps()
bus = AccessibilityBus()
try:
    if steps.check("the accessibility bus starts", bus.start()):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        (server_visit if SERVER else card_visit)(steps, env)
finally:
    bus.stop()
sys.exit(steps.finish("what a screen reader finds"))
