"""The game under a Wayland compositor (weston, headless): with Qt's Wayland platform and with
xcb through XWayland. Wayland places windows itself and ignores where a window asks to be; the
game must neither break nor hide anything there. Buttons are pressed through AT-SPI, since a
headless weston has no keyboard; screenshots go to the folder given.

Usage: test_wayland.py wayland|xcb KWAFFELS_EXECUTABLE [SCREENSHOT_FOLDER]
"""

import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktopsession import wait_until  # noqa: E402
from gamedriver import GameDriver, solve  # noqa: E402
from waylandsession import WaylandSession  # noqa: E402


def main():
    platform, game = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    with WaylandSession(game) as s:
        g = Presser(s, platform, shots)
        env = {"QT_QPA_PLATFORM": platform}
        if platform == "wayland":
            # Qt 6.4's Wayland input context crashes on a compositor without a seat when an
            # empty text field asks for its direction; a desktop always has a seat.
            env["QT_IM_MODULE"] = "none"
        s.start_game(extra_env=env)
        g.play()
        if g.failures:
            print("\n%d failures under %s:\n  %s" % (len(g.failures), platform,
                                                      "\n  ".join(g.failures)))
            print(s.game_log())
            return 1
        print("\nThe game played through under weston with %s." % platform)
        return 0


class Presser(GameDriver):
    def __init__(self, session, platform, shots):
        super().__init__(session)
        self.platform = platform
        self.shots = shots

    def shot(self, name):
        if self.shots:
            self.s.screenshot(os.path.join(self.shots, "weston-%s-%s.png" % (self.platform, name)))

    def find(self, name, role=None, node=None):
        if node is None:
            for i in range(self.s.app.childCount):
                found = self.find(name, role, self.s.app.getChildAtIndex(i))
                if found is not None:
                    return found
            return None
        if node.name == name and (role is None or node.getRoleName() == role):
            try:
                if node.getState().contains(__import__("pyatspi").STATE_SHOWING):
                    return node
            except Exception:
                return None
        for i in range(node.childCount):
            found = self.find(name, role, node.getChildAtIndex(i))
            if found is not None:
                return found
        return None

    def press(self, name, role="push button"):
        """Presses a shown button through its press action; a modal box it opens keeps the
        call waiting, so the call runs beside the test."""
        node = wait_until(lambda: self.find(name, role), 5)
        if not self.check("%r is there to press" % name, node is not None, str(self.s.windows())):
            return
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        index = names.index("Press") if "Press" in names else names.index("press")
        threading.Thread(target=action.doAction, args=(index,), daemon=True).start()
        time.sleep(0.6)

    def shows(self, what, name):
        found = wait_until(lambda: any(name in w[1] for w in self.s.windows()), 6)
        return self.check(what, found, str(self.s.windows()))

    def play(self):
        s = self.s
        if not self.shows("the name prompt comes up", "JE NAAM IS ..."):
            return
        field = wait_until(self.first_text, 5)
        if field is not None:
            field.queryEditableText().setTextContents("Noor")
        self.press("OK")
        self.shot("main")

        self.press("Uitleg")
        self.shows("the help comes up beside the main screen", "Uitleg bij Kwaffels")
        self.shot("help")

        self.press("Starten")
        line = wait_until(self.exercise, 5)
        if self.check("an exercise is on show", line, str(s.windows())):
            op, factor = solve(line[0], line[3])
            self.press(op)
            self.press(factor)
            self.press("Juist ?")
            self.shows("the verdict comes up, the help still open", "PRIMA !")
            self.shot("verdict")
            self.check("  ... with the help still there",
                       any("Uitleg" in w[1] for w in s.windows()), str(s.windows()))
            self.press("OK")

        self.press("Stoppen")
        self.shows("the exit question comes up", "EINDE van KWAFFELS.")
        self.shot("exit")
        self.press("Ja")
        self.shows("the top 10 comes up", "DE TOP 10.")
        self.shot("top10")
        self.press("Sluiten")
        self.shows("the farewell comes up", "KWAFFELS.")
        self.shot("farewell")
        ended = wait_until(lambda: s.game_process.poll() is not None, 20)
        self.check("the program ends well", ended and s.game_process.returncode == 0,
                   "exit status %s" % s.game_process.poll())

    def first_text(self):
        for i in range(self.s.app.childCount):
            window = self.s.app.getChildAtIndex(i)
            if window is not None and window.name.startswith("JE NAAM"):
                return self._first(window, "text")
        return None

    def _first(self, node, role):
        if node.getRoleName() == role:
            return node
        for i in range(node.childCount):
            found = self._first(node.getChildAtIndex(i), role)
            if found is not None:
                return found
        return None


if __name__ == "__main__":
    sys.exit(main())
