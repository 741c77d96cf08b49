"""Plays Kwaffels on a DesktopSession with keys alone, the way a child without a mouse does,
and checks what has the keyboard after every step."""

import re
import time
from decimal import Decimal

from desktopsession import wait_until

OPERATION_KEYS = {"+": "plus", "-": "minus", "x": "x", ":": "colon"}
FACTORS = ["1", "10", "100", "1000", "10000", "100000", "0,1", "0,01", "0,001"]
MAIN = "KWAFFELS"  # the main screen's scrolling title
SUM = re.compile(r"^(\S+) ([?+\-x:]) (\S+) = (\S+)$")


def number(text):
    return Decimal(text.replace(",", "."))


def solve(first, result):
    """The operation and factor that make first into result."""
    a, b = number(first), number(result)
    for factor in FACTORS:
        f = number(factor)
        for op, value in (("+", a + f), ("-", a - f), ("x", a * f), (":", a / f)):
            if value == b:
                return op, factor
    raise ValueError("no answer for %s ? ? = %s" % (first, result))


class GameDriver:
    def __init__(self, session):
        self.s = session
        self.failures = []

    # --- checks ------------------------------------------------------------------------------

    def check(self, what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
        if not ok:
            self.failures.append(what)
        return ok

    def expect(self, what, title, role=None, name=None, timeout=6.0):
        """The X server's active window is the game's window of that title, and the keyboard is
        on the control given by role and name (name may be a compiled pattern). The main
        screen's title scrolls: MAIN stands for any turn of it."""
        def matches():
            if not self.title_matches(title):
                return None
            _, r, n = self.s.focus()
            if role is not None and r != role:
                return None
            if name is not None:
                if hasattr(name, "search") and not (n and name.search(n)):
                    return None
                if not hasattr(name, "search") and n != name:
                    return None
            return True

        found = wait_until(matches, timeout, 0.2)
        if not self.check(what, bool(found), "focus %r, X active window %r of pid %s" % (
                self.s.focus(), self.s.x_active_window_name(), self.s.x_active_window_pid())):
            return False
        # What has the keyboard can be seen: it lies on the screen.
        box = self.s.focused_extents()
        width, height = self.s.screen_size()
        return self.check("  ... and %r lies on the screen" % (name if isinstance(name, str) else role),
                          box is not None and box[0] >= 0 and box[1] >= 0 and
                          box[0] + box[2] <= width and box[1] + box[3] <= height,
                          "at %s on a screen of %dx%d" % (box, width, height))

    def title_matches(self, title):
        if self.s.x_active_window_pid() != self.s.game_process.pid:
            return False
        shown = " ".join(self.s.x_active_window_name().split())
        if title == MAIN:
            letters = "".join(shown.split())
            return len(letters) == len(MAIN) and letters in MAIN + MAIN
        return shown == " ".join(title.split())

    def focus_name(self):
        return self.s.focus()[2]

    # --- moving around -----------------------------------------------------------------------

    def tab_to(self, name, limit=45):
        """Tab until the keyboard is on the control of that name."""
        for _ in range(limit):
            if self.focus_name() == name:
                return True
            self.s.key("Tab", pause=0.12)
        return self.check("Tab reaches %r" % name, False, "focus stays %r" % (self.s.focus(),))

    def press(self, name):
        if self.tab_to(name):
            self.s.key("space")

    # --- the series --------------------------------------------------------------------------

    def exercise(self):
        """The sum on the main screen as (first, operation, number, result), from its label,
        whichever window has the keyboard."""
        shown = [self.s.app.getChildAtIndex(i) for i in range(self.s.app.childCount)]
        window = next((w for w in shown if w is not None and w.name == "Kwaffels"), None)
        if window is None:
            return None

        def search(node, depth=0):
            if node is None or depth > 10:
                return None
            match = SUM.match(node.name or "")
            if match and node.getRoleName() == "label":
                return match.groups()
            for i in range(node.childCount):
                found = search(node.getChildAtIndex(i), depth + 1)
                if found:
                    return found
            return None

        return search(window)

    def answer(self, right=True):
        """Chooses the operation with its key and the number with Tab, as a child does, then
        leaves the keyboard where the game puts it. Returns the sum that was on show."""
        line = wait_until(self.exercise, 5)
        if not line:
            self.check("an exercise is on show", False, str(self.s.focus()))
            return None
        first, _, _, result = line
        op, factor = solve(first, result)
        if not right:
            op = "+" if op != "+" else "-"
        self.s.key(OPERATION_KEYS[op])
        self.tab_to(factor)
        self.s.key("space")
        return line

    def judge_and_close_boxes(self):
        """Enter on "Juist ?"; the verdict box (and at the end the end box) has the keyboard and
        closes with Escape. Returns the titles of the boxes."""
        self.s.key("Return", pause=0.5)
        titles = []
        for _ in range(2):
            box = wait_until(self.box, 3)
            if box is None:
                break
            titles.append(box)
            self.expect("the box %r has the keyboard on OK" % box, box, "push button", "OK")
            self.s.key("Escape", pause=0.2)
            wait_until(lambda: self.s.x_active_window_name().strip() != box, 3)
            time.sleep(0.3)
        return titles

    def box(self):
        w = self.s.active_window()
        if w is not None and w.getRoleName() in ("alert", "dialog"):
            return w.name
        return None
