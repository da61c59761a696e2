#!/usr/bin/env python3
"""Every application's stream gets a strip with a name to read, even one
that names no application: its program's name stands in, else what it
plays, else "Unknown application", numbered where two read alike.

    tests/e2e/run.sh stream_names.py path/to/sonvane pulseaudio|pipewire
"""

import subprocess
import sys

from e2e import report_when, run, skip_without_server, SoundServer, Steps, strip_names, until

BIN, KIND = sys.argv[1], sys.argv[2]
skip_without_server(KIND)

steps = Steps()
server = SoundServer(KIND)
proc = None


def streams():
    return run("pactl", "list", "short", "sink-inputs", check=False).count("\n")


def play(*properties):
    """Starts pacat with an empty application name and these stream
    properties; waits until the server lists its stream."""
    before = streams()
    zero = open("/dev/zero", "rb")
    server.players.append(subprocess.Popen(
        ["pacat", "--playback", "--raw", "--format=s16le", "--channels=2", "--rate=8000",
         "--property=application.name="] + ["--property=" + p for p in properties],
        stdin=zero, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    return until(lambda: streams() > before)


def names_become(names):
    return report_when(BIN, lambda r: not r["state"]["startingUp"] and strip_names(r, "playback") == names)


try:
    steps.check("the sound server answers", server.start())
    # Nothing to name it by at all.
    steps.check("an application without a name plays",
                play("application.process.binary=", "media.name="))
    proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    steps.check('it has a strip, "Unknown application"', names_become(["One", "Unknown application"]))

    # What the server keeps of them: the program's binary, what it plays.
    steps.check("another one plays, known by its program only", play("media.name="))
    steps.check('its strip reads its program, "pacat"', names_become(["One", "Unknown application", "pacat"]))
    steps.check("another one plays, known by what it plays only",
                play("application.process.binary=", "media.name=Radio"))
    steps.check('its strip reads "Radio"', names_become(["One", "Unknown application", "pacat", "Radio"]))

    steps.check("a second application without a name plays", play("application.process.binary=", "media.name="))
    steps.check("the two unknown ones are told apart by their number",
                names_become(["One", "Unknown application (1)", "pacat", "Radio", "Unknown application (2)"]))
finally:
    steps.end(proc, server)
sys.exit(steps.finish("stream names on " + KIND))
