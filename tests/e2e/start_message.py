#!/usr/bin/env python3
"""The usual login race: Sonvane starts before the sound server, says
"No mixer present in the system !", and nobody clicks.  Everything goes on
meanwhile: the running Sonvane answers, a second start's --show reaches
it, the server is taken up when it comes, the message goes by itself (from
the screen and from the desktop's notifications), and the tray icon's
wheel works.

    SONVANE_NO_TRAY=1 tests/e2e/run.sh start_message.py path/to/sonvane pulseaudio|pipewire fake_notifications
"""

import os
import shutil
import subprocess
import sys

from e2e import (DEADLINE, SoundServer, Steps, Tray, report_when, sink_volume, skip_without_server, strip_names,
                 tray_icons, until, xdo)

BIN, KIND, FAKE = sys.argv[1], sys.argv[2], sys.argv[3]
skip_without_server(KIND)
if not shutil.which("dbus-daemon"):
    print("SKIP: dbus-daemon is not installed")
    sys.exit(77)
NO_MIXER = "No mixer present in the system !"
steps = Steps()
tray = Tray()
server = SoundServer(KIND)
log = os.path.join(os.path.dirname(os.environ["XDG_RUNTIME_DIR"]), "notifications.log")


class Notifications:
    """A private session bus with a notification server on it."""

    def __init__(self):
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, text=True)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        self.fake = subprocess.Popen([FAKE], stdout=open(log, "w"))

    def said(self, line):
        return line in open(log).read().splitlines()

    def stop(self):
        for p in (self.fake, self.bus):
            p.kill()
            p.wait()


notifications = Notifications()
steps.check("a notification server is there", until(lambda: notifications.said("ready")))
steps.check("a tray is there", tray.start())
proc = subprocess.Popen([BIN], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
try:
    r = report_when(BIN, lambda r: r["state"]["message"] == NO_MIXER)
    steps.check("with the message up, the running Sonvane answers", r is not None)
    steps.check("the notification server has it too", until(lambda: notifications.said("notify 1 " + NO_MIXER)))
    try:
        shown = subprocess.run([BIN, "--show", "play"], capture_output=True, text=True, timeout=DEADLINE)
        steps.check("a second start's --show reaches it", shown.returncode == 0)
    except subprocess.TimeoutExpired:
        steps.check("a second start's --show reaches it (it waited for a click)", False)
    steps.check("and the playback mixer shows", report_when(BIN, lambda r: r["playback"]["visible"]) is not None)
    steps.check("the icons dock", bool(until(lambda: len(tray_icons()) >= 4)))

    # The server comes seconds after Sonvane, with an application playing.
    steps.check("the sound server comes", server.start())
    steps.check("an application plays", server.play("Alpha"))
    r = report_when(BIN, lambda r: strip_names(r, "playback") == ["One", "Alpha"], timeout=20)
    steps.check("within 20 s its strips are there, without a click", r is not None)
    r = report_when(BIN, lambda r: r["state"]["message"] == "")
    steps.check("and the message has gone by itself", r is not None)
    steps.check("from the notifications too", until(lambda: notifications.said("close 1")))

    before = sink_volume("one")
    x, y, w, h = until(lambda: len(tray_icons()) >= 4 and tray_icons())[1]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 5)
    steps.check("the wheel on the playback icon lowers the output",
                until(lambda: sink_volume("one") is not None and sink_volume("one") < before))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server, tray, notifications)
sys.exit(steps.finish("a login race with nobody to click"))
