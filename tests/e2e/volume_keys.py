#!/usr/bin/env python3
"""The keyboard's volume keys on a desktop without its own volume handling:
raise, lower and mute change the sound server's output, and a small display
shows the value a moment.  The menu option lets the keys go; a key another
program holds is left to it, and Sonvane says so.

    tests/e2e/run.sh volume_keys.py path/to/sonvane
"""

import ctypes
import os
import shutil
import subprocess
import sys

from e2e import SoundServer, Steps, report_when, run, strip_names, tray_icons, until, xdo

BIN = sys.argv[1]
for tool in ("pulseaudio", "pactl"):
    if not shutil.which(tool):
        print("SKIP: %s is not installed" % tool)
        sys.exit(77)

steps = Steps()
server = SoundServer()
proc = None
log = os.path.join(os.path.dirname(os.environ["XDG_RUNTIME_DIR"]), "sonvane.log")


class OtherProgram:
    """Another X client that grabs a key on the root window, as a desktop's
    own volume handling does."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_int]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.errors = 0

        def on_error(display, event):
            self.errors += 1
            return 0
        self.handler = handler_type(on_error)
        self.x11.XSetErrorHandler(self.handler)
        self.display = self.x11.XOpenDisplay(None)

    def grab(self, name):
        """Whether the key could be grabbed (nobody else holds it)."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        before = self.errors
        self.x11.XGrabKey(self.display, code, 0, self.x11.XDefaultRootWindow(self.display), 1, 1, 1)
        self.x11.XSync(self.display, 0)
        return self.errors == before


def volume():
    out = run("pactl", "get-sink-volume", "one", check=False)
    return int(out.split("/")[1].strip().rstrip("%")) if "/" in out else None


def muted():
    return run("pactl", "get-sink-mute", "one", check=False).strip() == "Mute: yes"


def toggle_option():
    icons = until(lambda: len(tray_icons()) >= 4 and tray_icons())
    x, y, w, h = icons[0]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 3)

    def item(r):
        return next((i for i in r["menus"]["tray"] if i["name"] == "volumeKeys" and "rect" in i), None)
    r = report_when(BIN, lambda r: item(r) is not None)
    if r is None:
        return False
    x, y, w, h = item(r)["rect"]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    return True


try:
    steps.check("the sound server answers", server.start())
    with open(log, "w") as out:
        proc = subprocess.Popen([BIN], stdout=out, stderr=subprocess.STDOUT)
    r = report_when(BIN, lambda r: not r["state"]["startingUp"] and strip_names(r, "playback") == ["One"]
                    and r["state"]["volumeKeys"])
    steps.check("Sonvane takes up raise, lower and mute, and the microphone's mute for the input's",
                r is not None and r["state"]["volumeKeys"]
                == ["XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioMute", "XF86AudioMicMute"])
    start = volume()

    xdo("key", "XF86AudioLowerVolume")
    steps.check("the lower key lowers the output a step", until(lambda: volume() < start))
    r = report_when(BIN, lambda r: r["state"]["osd"].startswith("One: "))
    steps.check("a display shows the master's name and value", r is not None)
    steps.check("and goes again after a moment", report_when(BIN, lambda r: r["state"]["osd"] == "") is not None)
    xdo("key", "XF86AudioRaiseVolume")
    steps.check("the raise key raises it back", until(lambda: volume() == start))
    xdo("key", "XF86AudioMute")
    steps.check("the mute key mutes the output", until(muted))
    steps.check("the display says so", report_when(BIN, lambda r: r["state"]["osd"].endswith("muted")) is not None)
    xdo("key", "XF86AudioMute")
    steps.check("and again unmutes it", until(lambda: not muted()))
    xdo("key", "XF86AudioMicMute")
    steps.check("the microphone key mutes the input",
                until(lambda: run("pactl", "get-source-mute", "mic", check=False).strip() == "Mute: yes"))

    # The option lets the keys go: another program can take them then.
    other = OtherProgram()
    steps.check("another program cannot take a key Sonvane holds", not other.grab("XF86AudioMute"))
    steps.check("unchecking \"Volume keys\" in the menu", toggle_option())
    steps.check("lets the keys go",
                report_when(BIN, lambda r: r["state"]["volumeKeys"] == []) is not None and other.grab("XF86AudioMute"))
    steps.check("checking it again", toggle_option())
    r = report_when(BIN, lambda r: "XF86AudioRaiseVolume" in r["state"]["volumeKeys"])
    steps.check("takes the keys again, and leaves mute to the program that holds it",
                r is not None and "XF86AudioMute" not in r["state"]["volumeKeys"])
    steps.check("Sonvane says so on standard error",
                until(lambda: "another program answers XF86AudioMute" in open(log).read()))
    steps.check("Sonvane still runs", proc.poll() is None)
finally:
    steps.end(proc, server)
    if steps.failures:
        print(open(log).read())
sys.exit(steps.finish("the volume keys"))
