#!/usr/bin/env python3
"""Takes the screenshots of the README and the guides (docs/*.png) from today's game, so they
can be kept current:
the built game runs on a private X desktop (Xvfb, openbox, a session bus; the desktop tests'
DesktopSession) and is played with keys, as a child without a mouse does; ImageMagick's import
takes the pictures.

- main-screen.png: the main screen before a series, at factor 1, in its window;
- exercise.png: an exercise at the hardest level, answered right, at factor 1;
- main-screen-1920.png: the main screen maximised on 1920 x 1080 (factor 1.75);
- progress-screen.png and progress-screen-factor1.png: the progress screen of "Kind 08" on
  four months of history of 30 children (made by bench_progress, BigHistory) and one answer
  of today that rates her, at 1.75 and 1.
- teacher-table.png: the teacher's table of that history, opened from the progress screen;
- save-dialog.png: the save dialog of "Bewaren als CSV", in Dutch as the game shows it;

Needs the build's kwaffels and tests/bench/bench_progress, and Xvfb, openbox, xdotool, xprop,
dbus-daemon, ImageMagick and python3-pyatspi (make deps installs them).
Usage: tools/screenshots.py [build folder] [docs folder]      (build, docs)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "desktop"))

from desktopsession import DesktopSession, wait_until  # noqa: E402
from gamedriver import MAIN, GameDriver  # noqa: E402

CHILD = "Kind 08"  # one of BigHistory's children, so the progress screen has her figures
# A screen just large enough for the window at factor 1 (800 x 561) with openbox's frame.
SMALL = "804x584"
LARGE = "1920x1080"


def active_frame(s):
    """The window manager's frame around the active window: the window with its title bar."""
    window = s.run(["xdotool", "getactivewindow"]).strip()
    tree = s.run(["xwininfo", "-children", "-id", window])
    for line in tree.splitlines():
        if line.strip().startswith("Parent window id:"):
            parent = line.split()[3]
            root = s.run(["xwininfo", "-root"]).split("Window id:")[1].split()[0]
            return parent if parent != root else window
    return window


def shot(s, path, whole_screen=True):
    """The whole screen, or the active window in its frame."""
    time.sleep(0.8)  # let the last repaint and the window manager settle
    target = "root" if whole_screen else active_frame(s)
    s.run(["import", "-window", target, path])
    print("wrote", path)


def start(s, g, *arguments):
    try:
        s.start_game(*arguments)
    except RuntimeError:
        # On a busy machine the game can take longer than the desktop tests wait for it.
        s.app = wait_until(s._find_app, 60, 0.5)
        if not s.app:
            raise
    g.expect("the name prompt", "JE NAAM IS ...", "text", timeout=30)
    s.type(CHILD)
    s.key("Return")
    g.expect("the main screen with the keyboard on Starten", MAIN, "push button", "Starten")


def hardest_level(s, g):
    """The settings: "extra moeilijk", then closed."""
    g.press("Instellingen")
    g.expect("the settings panel", MAIN, "radio button")
    g.tab_to("extra moeilijk")
    s.key("space")
    g.tab_to("Sluiten")
    s.key("space")


def answered_exercise(s, g):
    """Starts a series and answers its first exercise right; the verdict box closed, the
    verdict shows on the main screen."""
    g.press("Starten")
    g.answer(right=True)
    g.judge_and_close_boxes()


def progress(s, g):
    s.key("F2")
    g.expect("the progress screen, maximised", "Voortgang", timeout=20)
    time.sleep(1.5)


def teacher_table(s, g, path):
    """The teacher's table, from the progress screen; closed again after its picture."""
    g.press("Tabel voor de leerkracht")
    g.expect("the teacher's table", "Voortgang van alle kinderen", timeout=20)
    time.sleep(1.5)
    shot(s, path, whole_screen=False)
    s.key("Escape")
    g.expect("back on the progress screen", "Voortgang", timeout=10)


def save_dialog(s, g, path):
    """The save dialog of "Bewaren als CSV", cancelled after its picture."""
    g.press("Bewaren als CSV")
    g.expect("the save dialog", "Bewaren als CSV", timeout=20)
    shot(s, path, whole_screen=False)
    s.key("Escape")
    g.expect("back on the progress screen", "Voortgang", timeout=10)


def make_history(build, folder):
    """BigHistory's four months of 30 children, ending today, as history.sqlite in folder."""
    env = dict(os.environ, KWAFFELS_BENCH_HISTORY=folder, QT_QPA_PLATFORM="offscreen")
    subprocess.run([os.path.join(build, "tests", "bench", "bench_progress"),
                    "--benchmark_filter=OpenProgressScreen/1", "--benchmark_min_time=0.01"],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def give_history(s, made):
    """The history made by make_history, as the game on this desktop finds it."""
    folder = os.path.join(s.env["XDG_DATA_HOME"], "Kwaffels")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(made):  # the database with its journal files, if any
        if name.startswith("history.sqlite"):
            shutil.copy2(os.path.join(made, name), folder)


SESSIONS = ("small", "large", "large-factor1")


def main():
    if len(sys.argv) == 5 and sys.argv[1] in SESSIONS:
        return session(*sys.argv[1:])
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    docs = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs"))
    made = tempfile.mkdtemp(prefix="kwaffels-screenshots-")
    try:
        make_history(build, made)
        # One desktop per process: the AT-SPI bindings stay with the bus they first met.
        failed = [name for name in SESSIONS if subprocess.run(
            [sys.executable, os.path.abspath(__file__), name, build, docs, made]).returncode]
    finally:
        shutil.rmtree(made, ignore_errors=True)
    if failed:
        print("not as planned: " + ", ".join(failed))
        return 1
    return 0


def session(name, build, docs, made):
    game = os.path.join(build, "kwaffels")
    with DesktopSession(game, "openbox", SMALL if name == "small" else LARGE) as s:
        g = GameDriver(s)
        if name == "small":
            start(s, g, "--scale", "1")
            shot(s, os.path.join(docs, "main-screen.png"), whole_screen=False)
            hardest_level(s, g)
            answered_exercise(s, g)
            shot(s, os.path.join(docs, "exercise.png"), whole_screen=False)
        elif name == "large":
            give_history(s, made)
            start(s, g)
            shot(s, os.path.join(docs, "main-screen-1920.png"))
            # One answer rates her, so the screen shows what she would have right now.
            answered_exercise(s, g)
            progress(s, g)
            shot(s, os.path.join(docs, "progress-screen.png"))
        elif name == "large-factor1":
            give_history(s, made)
            start(s, g, "--scale", "1")
            answered_exercise(s, g)
            progress(s, g)
            shot(s, os.path.join(docs, "progress-screen-factor1.png"))
            teacher_table(s, g, os.path.join(docs, "teacher-table.png"))
            save_dialog(s, g, os.path.join(docs, "save-dialog.png"))
        return 1 if g.failures else 0


if __name__ == "__main__":
    sys.exit(main())
