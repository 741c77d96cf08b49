#!/usr/bin/env python3
"""Takes the README's screenshots (docs/*.png) from today's game, so they can be kept current:
the built game runs on a private X desktop (Xvfb, openbox, a session bus; the desktop tests'
DesktopSession) and is played with keys, as a child without a mouse does; ImageMagick's import
takes the pictures.

- main-screen.png: the main screen before a series, at factor 1, in its window;
- exercise.png: an exercise at the hardest level, answered right, at factor 1;
- main-screen-1920.png: the main screen maximised on 1920 x 1080 (factor 1.75);
- progress-screen.png and progress-screen-factor1.png: the progress screen of "Kind 08" on
  four months of history of 30 children (made by bench_progress, BigHistory), at 1.75 and 1.

Needs the build's kwaffels and tests/bench/bench_progress, and Xvfb, openbox, xdotool, xprop,
dbus-daemon, ImageMagick and python3-pyatspi (make deps installs them).
Usage: tools/screenshots.py [build folder] [docs folder]      (build, docs)
"""

import os
import subprocess
import sys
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
    s.start_game(*arguments)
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


def history(s, build):
    """BigHistory's four months of 30 children in the game's history, ending today."""
    folder = os.path.join(s.env["XDG_DATA_HOME"], "Kwaffels")
    env = dict(os.environ, KWAFFELS_BENCH_HISTORY=folder, QT_QPA_PLATFORM="offscreen")
    subprocess.run([os.path.join(build, "tests", "bench", "bench_progress"),
                    "--benchmark_filter=OpenProgressScreen/1", "--benchmark_min_time=0.01"],
                   env=env, check=True, stdout=subprocess.DEVNULL)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    docs = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs"))
    game = os.path.join(build, "kwaffels")
    failures = []

    with DesktopSession(game, "openbox", SMALL) as s:
        g = GameDriver(s)
        start(s, g, "--scale", "1")
        shot(s, os.path.join(docs, "main-screen.png"), whole_screen=False)
        hardest_level(s, g)
        answered_exercise(s, g)
        shot(s, os.path.join(docs, "exercise.png"), whole_screen=False)
        failures += g.failures

    with DesktopSession(game, "openbox", LARGE) as s:
        g = GameDriver(s)
        history(s, build)
        start(s, g)
        shot(s, os.path.join(docs, "main-screen-1920.png"))
        progress(s, g)
        shot(s, os.path.join(docs, "progress-screen.png"))
        failures += g.failures

    with DesktopSession(game, "openbox", LARGE) as s:
        g = GameDriver(s)
        history(s, build)
        start(s, g, "--scale", "1")
        progress(s, g)
        shot(s, os.path.join(docs, "progress-screen-factor1.png"))
        failures += g.failures

    if failures:
        print("not as planned:\n  " + "\n  ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
