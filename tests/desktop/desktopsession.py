"""A private desktop for one run of the real game: Xvfb, a window manager, a D-Bus session with
the accessibility bus, and the game started from a copy of the build, so its top 10 is its own.

The tests drive it with real key presses (xdotool, through XTest) and read what a screen reader
would: the active window and the focused control over AT-SPI.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def skip(reason):
    # CI installs every tool first (make deps); a tool missing there is a fault, not a skip.
    if os.environ.get("KWAFFELS_REQUIRE_DESKTOP"):
        print("FAILED: " + reason + " (make deps should have installed it)")
        sys.exit(1)
    print("SKIPPED: " + reason + " (make deps installs what the desktop tests need)")
    sys.exit(SKIP)


def need(*programs):
    for program in programs:
        if not shutil.which(program):
            skip("%s not found" % program)


def wait_until(what, timeout=10.0, step=0.1):
    """Polls what() until it gives something true; returns that, or None after timeout."""
    end = time.monotonic() + timeout
    while True:
        value = what()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


def need_atspi():
    # Only looked for: loading pyatspi binds it to the session bus of the moment.
    import importlib.util
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError) as e:
        skip("the AT-SPI bindings for Python are missing: %s" % e)
    if importlib.util.find_spec("pyatspi") is None:
        skip("python3-pyatspi is missing")


class DesktopSession:
    def __init__(self, game, wm="openbox", size="1280x800"):
        need("Xvfb", "xdotool", "xprop", "dbus-daemon", wm)
        need_atspi()
        if not os.path.isfile(game):
            raise RuntimeError("no game at %s" % game)
        self.game = os.path.abspath(game)
        self.wm = wm
        self.size = size
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="kwaffels-desktop-")
        self.env = dict(os.environ)
        self.game_process = None
        self.app = None

    # --- the desktop ------------------------------------------------------------------------

    def __enter__(self):
        # A test run out of time is ended with SIGTERM: the desktop still goes with it.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.env.update({
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
            "GTK_A11Y": "atspi",
        })
        for gone in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            self.env.pop(gone, None)

        # The X server picks a free display and tells it through a pipe.
        read_end, write_end = os.pipe()
        xvfb = self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                            self.size + "x24", "-nolisten", "tcp", "-noreset"],
                           pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start: %s" % xvfb.poll())
        self.env["DISPLAY"] = ":" + number

        # A private session bus; the accessibility bus is started from it on demand.
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()

        if self.wm == "openbox":
            self._spawn(["openbox", "--sm-disable"])
        elif self.wm == "xfwm4":
            self._spawn(["xfwm4", "--compositor=off", "--sm-client-disable"])
        else:
            self._spawn([self.wm])
        if not wait_until(self._wm_running, 15):
            raise RuntimeError("%s did not take the screen" % self.wm)
        # pyatspi reads the session bus and the display from the environment when loaded.
        os.environ.update({k: self.env[k] for k in
                           ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR")})

    def _spawn(self, command, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _wm_running(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError("%s: %s" % (" ".join(command), result.stderr.strip()))
        return result.stdout

    def close(self):
        if self.game_process and self.game_process.poll() is None:
            self.game_process.kill()
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self.processes:
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
        shutil.rmtree(self.home, ignore_errors=True)

    # --- the screen reader -------------------------------------------------------------------

    def start_orca(self):
        """Starts Orca on this desktop; returns the path of its debug log, where every line it
        speaks stands as SPEECH OUTPUT: '...'."""
        need("orca", "speech-dispatcher")
        # speech-dispatcher must open an audio output: ALSA, whose default device throws the
        # sound away.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        speechd = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(speechd, exist_ok=True)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n'
                    'DefaultLanguage "nl"\n'
                    'LogLevel 3\n')
        self.orca_log = os.path.join(self.home, "orca.log")
        wrapper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca-line-buffered.py")
        self._spawn(["/usr/bin/python3", wrapper, self.orca_log])
        if not wait_until(lambda: self.speech(), 30, 0.25):
            raise RuntimeError("Orca said nothing within 30 s")
        return self.orca_log

    def speech(self):
        """Everything Orca has spoken so far, one utterance a line."""
        import re
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        # An utterance may run over several lines; Orca writes the voice after it.
        found = re.findall(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?\{", text, re.S)
        return [" ".join(said.split()) for said in found]

    def said_all(self):
        """What Orca's Say All has read so far, piece by piece (it logs those apart)."""
        import re
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        found = re.findall(r"SAY ALL: \[[^]]*\] '(.*?)' \(\d+-\d+", text, re.S)
        return [" ".join(said.split()) for said in found]

    # --- the game ----------------------------------------------------------------------------

    def start_game(self, *arguments, extra_env=None):
        """Starts a copy of the built game beside the build's data folders, with a top 10 of
        its own, and waits until it is on the accessibility bus."""
        built = os.path.dirname(self.game)
        folder = os.path.join(self.home, "game")
        os.mkdir(folder)
        shutil.copy2(self.game, os.path.join(folder, "kwaffels"))
        # Copies, not symlinks: the game reads no tune through a symlink, and without its tunes
        # the music could never be switched on.
        for name in ("Beeld", "Geluid", "Data"):
            shutil.copytree(os.path.join(built, name), os.path.join(folder, name))
        # The sound module beside the program: without it the run is silent.
        module = os.path.join(built, "kwaffels-sdlaudio.so")
        if os.path.isfile(module):
            shutil.copy2(module, folder)
        env = dict(self.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "SDL_AUDIODRIVER": "dummy",
        })
        env.update(extra_env or {})
        self.log_path = os.path.join(self.home, "game.log")
        self.game_process = subprocess.Popen(
            [os.path.join(folder, "kwaffels")] + list(arguments), cwd=folder, env=env,
            stdout=open(self.log_path, "w"), stderr=subprocess.STDOUT)
        self.app = wait_until(self._find_app, 20, 0.25)
        if not self.app:
            raise RuntimeError("the game did not appear on the accessibility bus")
        return self.game_process

    def game_log(self):
        with open(self.log_path) as log:
            return log.read()

    def _find_app(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == "kwaffels":
                # States and names change under our feet: ask the game every time.
                from gi.repository import Atspi
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    # --- what a screen reader sees -----------------------------------------------------------

    def windows(self):
        """The game's top-level windows that are on show: (role, name, active)."""
        import pyatspi
        shown = []
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is None:
                continue
            state = w.getState()
            if state.contains(pyatspi.STATE_SHOWING) or state.contains(pyatspi.STATE_VISIBLE):
                shown.append((w.getRoleName(), w.name, state.contains(pyatspi.STATE_ACTIVE)))
        return shown

    def active_window(self):
        import pyatspi
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None and w.getState().contains(pyatspi.STATE_ACTIVE):
                return w
        return None

    def focused(self):
        """The focused control of the game's active window, or None."""
        import pyatspi
        window = self.active_window()
        if window is None:
            return None

        def search(node, depth=0):
            # The deepest focused object: a list is focused together with its current row.
            if node is None or depth > 12:
                return None
            try:
                for i in range(node.childCount):
                    found = search(node.getChildAtIndex(i), depth + 1)
                    if found is not None:
                        return found
                if node.getState().contains(pyatspi.STATE_FOCUSED):
                    return node
            except Exception:
                return None
            return None

        return search(window)

    def focused_extents(self):
        """(x, y, width, height) of the focused control on the screen, or None."""
        import pyatspi
        node = self.focused()
        if node is None:
            return None
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def screen_size(self):
        return tuple(int(n) for n in self.size.split("x"))

    def focus(self):
        """(active window name, focused control's role, name), for messages and checks."""
        window = self.active_window()
        node = self.focused()
        return (window.name if window is not None else None,
                node.getRoleName() if node is not None else None,
                node.name if node is not None else None)

    def dump(self, node=None, depth=0):
        """The tree under a window as lines of role, name and states, for messages."""
        import pyatspi
        node = node if node is not None else self.active_window()
        if node is None or depth > 12:
            return []
        states = [pyatspi.stateToString(s) for s in node.getState().getStates()]
        lines = ["%s%s %r %s" % ("  " * depth, node.getRoleName(), node.name, " ".join(states))]
        for i in range(node.childCount):
            lines += self.dump(node.getChildAtIndex(i), depth + 1)
        return lines

    def x_active_window_name(self):
        return self.run(["xdotool", "getactivewindow", "getwindowname"], check=False).strip("\n")

    def x_active_window_pid(self):
        pid = self.run(["xdotool", "getactivewindow", "getwindowpid"], check=False).strip()
        return int(pid) if pid.isdigit() else None

    # --- keys and pictures -------------------------------------------------------------------

    def key(self, *keys, pause=0.35):
        for k in keys:
            self.run(["xdotool", "key", "--clearmodifiers", k])
            time.sleep(pause)

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "60", text])
        time.sleep(0.3)

    def screenshot(self, path):
        if shutil.which("import"):
            self.run(["import", "-window", "root", path], check=False)
