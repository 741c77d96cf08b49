"""A private Wayland desktop for one run of the game: weston's headless backend (drawn with
pixman, so screenshots hold pixels) with XWayland beside it, and the same D-Bus session and
accessibility bus as the X desktop. A headless weston has no seat, so no keys reach a Wayland
window: the tests press buttons through AT-SPI instead, as a screen reader can."""

import os
import re
import shutil
import subprocess
import time

from desktopsession import DesktopSession, need, wait_until

SOCKET = "wayland-kwaffels"


class WaylandSession(DesktopSession):
    def __init__(self, game, size="1280x800"):
        need("weston", "Xwayland")
        super().__init__(game, "weston", size)

    def _start(self):
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.env.update({
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "LANG": "C.UTF-8",
        })
        for gone in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            self.env.pop(gone, None)
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()

        width, height = self.size.split("x")
        self.weston_log = os.path.join(self.home, "weston.log")
        self._spawn(["weston", "--backend=headless-backend.so", "--socket=" + SOCKET,
                     "--width=" + width, "--height=" + height, "--use-pixman", "--xwayland",
                     "--debug", "--idle-time=0", "--log=" + self.weston_log])
        display = wait_until(self._xwayland_display, 15)
        if not display:
            raise RuntimeError("weston did not start: %s" % self._read(self.weston_log))
        self.env["WAYLAND_DISPLAY"] = SOCKET
        self.env["DISPLAY"] = display
        os.environ.update({k: self.env[k] for k in
                           ("DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR")})

    @staticmethod
    def _read(path):
        try:
            with open(path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def _xwayland_display(self):
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET)
        found = re.search(r"xserver listening on display (:\d+)", self._read(self.weston_log))
        return found.group(1) if found and os.path.exists(socket) else None

    def screenshot(self, path):
        """The whole output, through weston's screenshooter."""
        if not shutil.which("weston-screenshooter"):
            return
        try:
            subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.home,
                           capture_output=True, timeout=15)
        except subprocess.TimeoutExpired:
            return
        for name in os.listdir(self.home):
            if name.startswith("wayland-screenshot"):
                shutil.move(os.path.join(self.home, name), path)
        time.sleep(0.2)
