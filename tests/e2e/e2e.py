"""What the end-to-end scripts share: driving the desktop with xdotool,
asking the running Sonvane for its report, and the parts of a session that
come and go (the system tray, the sound server, an application playing).

Every wait here waits for a condition, up to a deadline far beyond what an
idle machine needs: a loaded machine only makes it take longer.
"""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import time

DEADLINE = float(os.environ.get("SONVANE_E2E_DEADLINE", "30"))


class Steps:
    """Counts the failed steps of a script and says how it went."""

    def __init__(self):
        self.failures = []

    def check(self, what, ok):
        print(("ok:  " if ok else "FAIL:"), what, flush=True)
        if not ok:
            self.failures.append(what)
            shot("fail-%d" % len(self.failures))
            describe_last_report()
        return ok

    def end(self, proc, *parts):
        """Ends Sonvane and the session's parts; shows what Sonvane said
        when a step failed."""
        out = ""
        if proc:
            if proc.poll() is None:
                proc.kill()
            out = proc.communicate()[0]
        for part in parts:
            part.stop()
        if self.failures:
            print(out)

    def finish(self, name):
        print("FAIL: %d steps" % len(self.failures) if self.failures else "PASS: " + name, flush=True)
        return 1 if self.failures else 0


def run(*args, check=True, env=None):
    return subprocess.run([str(a) for a in args], check=check, capture_output=True, text=True, env=env).stdout


def xdo(*args):
    run("xdotool", *args)


def shot(name):
    shots = os.environ.get("SONVANE_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
        run("import", "-window", "root", os.path.join(shots, name + ".png"), check=False)


def until(test, timeout=None):
    """Polls test() until it holds; returns its last value."""
    deadline = time.time() + (timeout or DEADLINE)
    while True:
        try:
            value = test()
        except (RuntimeError, KeyError, IndexError, ValueError, TypeError, subprocess.CalledProcessError):
            value = None
        if value or time.time() > deadline:
            return value
        time.sleep(0.1)


_last_report = {}


def report(binary):
    out = subprocess.run([binary, "--report-running"], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError("no report: " + out.stderr)
    _last_report["value"] = json.loads(out.stdout)
    return _last_report["value"]


def describe_last_report():
    """What the last report said of the windows and the state, and where the
    X server has Sonvane's windows: enough to tell a failed step's cause
    from a log alone."""
    r = _last_report.get("value")
    if not r:
        return
    print("      state:", json.dumps(r.get("state", {}), sort_keys=True))
    for name in ("playback", "recording"):
        w = r.get(name, {})
        print("      %s: visible=%s at %s,%s, strips %s" % (name, w.get("visible"), w.get("x"), w.get("y"),
                                                     [s.get("name") for s in w.get("strips", []) if s.get("inUse") == 0]))
    for w in windows(cls="sonvane"):
        try:
            name = subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True).stdout.strip()
            print("      X window", w, repr(name), geometry(w), "managed" if managed(w) else "not managed")
        except (subprocess.CalledProcessError, KeyError, ValueError):
            pass
    print("      window manager:", "running" if window_manager_alive() else "gone")
    wm_log = os.path.join(os.path.dirname(os.environ.get("XDG_RUNTIME_DIR", "/nonexistent")), "openbox.log")
    if os.path.exists(wm_log):
        print("      openbox said:", open(wm_log).read()[-2000:])


def report_when(binary, test, timeout=None):
    """The first report of the running Sonvane for which test(report) holds,
    or None."""
    def probe():
        r = report(binary)
        return r if test(r) else None
    return until(probe, timeout)


def windows(name=None, cls=None):
    args = ["search", "--onlyvisible"]
    args += ["--class", cls] if cls else ["--name", name]
    out = subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout
    return out.split()


def window_name(w):
    return subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True).stdout.strip()


def geometry(w):
    out = run("xdotool", "getwindowgeometry", "--shell", w)
    g = dict(line.split("=", 1) for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


MIXER_NAMES = {"playback": "^Sonvane by Tarkel$", "recording": "^Capvane by Tarkel$"}


def managed(w):
    """Whether the window manager has taken the window in (a window manager
    that starts late takes in the windows already there)."""
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout
    frame = subprocess.run(["xprop", "-id", w, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    return "window id" in root and "=" in frame


def window_manager_alive():
    """Whether the window manager that said it runs still does: its check
    window goes with it."""
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout
    if "window id" not in root:
        return False
    check = root.split()[-1]
    return subprocess.run(["xprop", "-id", check, "_NET_WM_NAME"], capture_output=True).returncode == 0


def on_screen(r, window):
    """Whether the X server shows the mixer where the report puts it, managed
    by the window manager: a window Qt has just shown may not be mapped yet,
    and a click meant for it would reach what lies below."""
    for w in windows(name=MIXER_NAMES[window]):
        try:
            # Where the window manager has gone, nobody will take the window
            # in: shown where the report says is all there is to wait for.
            if geometry(w)[:2] == (r[window]["x"], r[window]["y"]) and (managed(w) or not window_manager_alive()):
                return True
        except subprocess.CalledProcessError:
            pass
    return False


def menu_shown():
    """Whether a window of Sonvane's other than its mixers, its splash and
    its message boxes is up: the menu."""
    for w in windows(cls="sonvane"):
        if not window_name(w).startswith(("Sonvane by Tarkel", "Capvane by Tarkel", "Sonvane")):
            return True
    return False


def answer_start_message():
    """Waits until Sonvane's start is over without a tray (its mixers show),
    answering the message a machine without sound gets on the way."""
    def settled():
        for w in windows(name="^Sonvane$"):
            if "241x127" not in run("xdotool", "getwindowgeometry", w):  # not the splash
                return w
        return "mixers" if windows(name="^Sonvane by Tarkel$") else None
    first = until(settled)
    if first and first != "mixers":
        # Without a window manager yet, focus it by hand.
        if subprocess.run(["xdotool", "windowactivate", "--sync", first], capture_output=True).returncode:
            run("xdotool", "windowfocus", "--sync", first, check=False)
        xdo("key", "Return")
    return first is not None


def tray_icons():
    """Sonvane's small windows docked in a tray, in the order they were
    made: (x, y, width, height) each."""
    icons = []
    for w in sorted(windows(cls="sonvane"), key=int):
        try:
            x, y, width, height = geometry(w)
        except (subprocess.CalledProcessError, KeyError, ValueError):
            continue  # gone while we looked (a tool tip, a menu)
        if width <= 32 and height <= 32:
            icons.append((x, y, width, height))
    return icons


def tray_owned(screen=0):
    """Whether a system tray owns the XEmbed tray selection of the screen."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return False
    try:
        atom = x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S%d" % screen, 0)
        return x11.XGetSelectionOwner(display, atom) != 0
    finally:
        x11.XCloseDisplay(display)


class Tray:
    """A trayer system tray that can be started, killed and started again."""

    def __init__(self):
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                      "--height", "24", "--SetDockType", "true", "--transparent", "false"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return until(tray_owned)

    def stop(self):
        if self.proc:
            self.proc.kill()
            self.proc.wait()
            self.proc = None
        return until(lambda: not tray_owned())


def skip_without_server(kind):
    """Ends the script as skipped (77) when the programs of a `kind` sound
    server ("pulseaudio" or "pipewire") are not installed."""
    needed = ["pactl", "pacat"] + (["pipewire", "pipewire-pulse", "wireplumber", "dbus-run-session"]
                                   if kind == "pipewire" else ["pulseaudio"])
    for tool in needed:
        if not shutil.which(tool):
            print("SKIP: %s is not installed" % tool)
            sys.exit(77)


class SoundServer:
    """A private sound server in the session's runtime directory, with a
    null output "One" and an input "Mic", and applications playing on it:
    PulseAudio, or PipeWire with its PulseAudio interface."""

    def __init__(self, kind="pulseaudio"):
        self.kind = kind
        self.proc = None
        self.players = []

    def start(self):
        if self.kind == "pipewire":
            # Its own bus and state, so that nothing of the user's leaks in.
            run_dir = os.environ["XDG_RUNTIME_DIR"]
            env = dict(os.environ, XDG_STATE_HOME=run_dir + "/state", XDG_CONFIG_HOME=run_dir + "/pw-config")
            self.proc = subprocess.Popen(
                ["dbus-run-session", "--", "sh", "-c",
                 'rm -f "$XDG_RUNTIME_DIR/pipewire-0"; pipewire & '
                 'while [ ! -S "$XDG_RUNTIME_DIR/pipewire-0" ]; do sleep 0.05; done; '
                 "wireplumber & pipewire-pulse & wait"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            if not until(lambda: subprocess.run(["pactl", "info"], capture_output=True).returncode == 0):
                return False
            self.add_output("one", "One")
            self.add_input("mic", "Mic")
            return until(lambda: subprocess.run(["pactl", "set-default-sink", "one"]).returncode == 0
                         and subprocess.run(["pactl", "set-default-source", "mic"]).returncode == 0
                         and run("pactl", "get-default-sink", check=False).strip() == "one"
                         and run("pactl", "get-default-source", check=False).strip() == "mic")
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
             "--load=module-native-protocol-unix",
             "--load=module-null-sink sink_name=one sink_properties=device.description=One",
             "--load=module-null-source source_name=mic description=Mic"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        return until(lambda: subprocess.run(["pactl", "info"], capture_output=True).returncode == 0)

    def add_output(self, name, description):
        """Loads a null output, as a headset plugged in; returns its module."""
        return run("pactl", "load-module", "module-null-sink", "sink_name=" + name,
                   "sink_properties=device.description=" + description).strip()

    def add_input(self, name, description):
        if self.kind == "pipewire":
            return run("pactl", "load-module", "module-null-sink", "sink_name=" + name,
                       "media.class=Audio/Source/Virtual", "sink_properties=device.description=" + description).strip()
        return run("pactl", "load-module", "module-null-source", "source_name=" + name,
                   "description=" + description).strip()

    def stream_outputs(self):
        """Each playing application's output: {application: output name}."""
        sinks = {}
        for line in run("pactl", "list", "short", "sinks", check=False).splitlines():
            fields = line.split("\t")
            if len(fields) > 1:
                sinks[fields[0]] = fields[1]
        outputs, sink = {}, None
        for line in run("pactl", "list", "sink-inputs", check=False).splitlines():
            line = line.strip()
            if line.startswith("Sink: "):
                sink = sinks.get(line[len("Sink: "):])
            elif line.startswith("application.name = "):
                outputs[line[len("application.name = "):].strip('"')] = sink
        return outputs

    def name(self):
        for line in run("pactl", "info", check=False).splitlines():
            if line.startswith("Server Name: "):
                return line[len("Server Name: "):]
        return None

    def play(self, application):
        zero = open("/dev/zero", "rb")
        p = subprocess.Popen(["pacat", "--playback", "--raw", "--format=s16le", "--channels=2", "--rate=8000",
                              "--client-name=" + application, "--stream-name=" + application],
                             stdin=zero, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.players.append(p)
        return until(lambda: application in run("pactl", "list", "sink-inputs", check=False))

    def stop(self):
        for p in self.players:
            p.kill()
            p.wait()
        self.players = []
        if self.proc:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            self.proc = None


def strip_names(r, window):
    return [s["name"] for s in r[window]["strips"] if s["inUse"] == 0]


def start_showing_playback(steps, binary, names):
    """Starts Sonvane on the session's sound server, waits until its
    playback strips are `names`, and opens the playback mixer with a click
    on its tray icon.  Returns Sonvane's process and the report of the
    mixer shown (None when a step failed)."""
    proc = subprocess.Popen([binary], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    r = report_when(binary, lambda r: not r["state"]["startingUp"] and strip_names(r, "playback") == names)
    if not steps.check("each application gets a strip, in the order they came", r is not None):
        return proc, None
    x, y, w, h = until(lambda: len(tray_icons()) >= 4 and tray_icons())[1]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    r = report_when(binary, lambda r: r["playback"]["visible"] and on_screen(r, "playback"))
    steps.check("the playback mixer shows", r is not None)
    return proc, r


class KeyGrabber:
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

    def release(self, name):
        """Lets the key go, as a program that quits does."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.x11.XUngrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong]
        self.x11.XUngrabKey(self.display, code, 0, self.x11.XDefaultRootWindow(self.display))
        self.x11.XSync(self.display, 0)


def choose_tray_item(binary, name, submenu=None):
    """Opens the tray menu from the first icon and clicks its item `name`
    where the menu shows it; with `submenu`, the item of that name opens
    first and `name` is one of its items."""
    x, y, w, h = until(lambda: len(tray_icons()) >= 4 and tray_icons())[0]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 3)

    def item(items, wanted):
        return next((i for i in items if i["name"] == wanted and "rect" in i), None)
    if submenu is not None:
        r = report_when(binary, lambda r: item(r["menus"]["tray"], submenu) is not None)
        if r is None:
            return False
        x, y, w, h = item(r["menus"]["tray"], submenu)["rect"]
        xdo("mousemove", x + w // 2, y + h // 2)
        xdo("click", 1)

    def shown(r):
        items = r["menus"]["tray"]
        if submenu is not None:
            items = next((i.get("items", []) for i in items if i["name"] == submenu), [])
        return item(items, name)
    r = report_when(binary, lambda r: shown(r) is not None)
    if r is None:
        return False
    x, y, w, h = shown(r)["rect"]
    xdo("mousemove", x + w // 2, y + h // 2)
    xdo("click", 1)
    return True


def sink_volume(sink):
    """The server's volume of an output, in percent, or None."""
    out = run("pactl", "get-sink-volume", sink, check=False)
    return int(out.split("/")[1].strip().rstrip("%")) if "/" in out else None
