"""Every window the game opens from the keyboard takes the keyboard, on a real X server with a
real window manager: its first control has the focus, Escape (or Enter) closes it, and the
keyboard goes back to the control that opened it. A whole series is played with keys alone.

Usage: test_windows.py WINDOW_MANAGER KWAFFELS_EXECUTABLE [SCREENSHOT_FOLDER]
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktopsession import DesktopSession, wait_until  # noqa: E402
from gamedriver import MAIN, GameDriver  # noqa: E402


def main():
    wm, game = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    with DesktopSession(game, wm) as s:
        g = GameDriver(s)
        s.start_game()
        walk(s, g, shots)
        if g.failures:
            print("\n%d failures under %s:\n  %s" % (len(g.failures), wm, "\n  ".join(g.failures)))
            print(s.game_log())
            return 1
        print("\nEvery window took the keyboard under %s." % wm)
        return 0


def shot(s, shots, name):
    if shots:
        s.screenshot(os.path.join(shots, "%s-%s.png" % (s.wm, name)))


def walk(s, g, shots):
    # The name prompt over the main screen; Enter presses OK.
    g.expect("the name prompt has the keyboard in its text field", "JE NAAM IS ...", "text",
             timeout=20)
    shot(s, shots, "prompt")
    s.type("Noor")
    s.key("Return")
    g.expect("after the prompt the main screen has the keyboard on Starten", MAIN, "push button",
             "Starten")

    # The help, beside the main screen: its text has the keyboard; Escape closes it.
    s.key("F1")
    g.expect("F1: the help has the keyboard on its text", "  UITLEG  bij  KWAFFELS.", "text",
             "Uitleg")
    shot(s, shots, "help")
    s.key("Escape")
    g.expect("Escape closes the help; the keyboard is back on Starten", MAIN, "push button",
             "Starten")
    g.press("Uitleg")
    g.expect("the help icon opens the help with the keyboard", "  UITLEG  bij  KWAFFELS.", "text",
             "Uitleg")
    # Back to the main screen with the window manager's Alt+Tab; Escape there closes the help.
    s.key("alt+Tab", pause=0.8)
    if g.expect("Alt+Tab gives the main screen the keyboard", MAIN, "push button", "Uitleg"):
        s.key("Escape")
        g.check("Escape on the main screen closes the help",
                wait_until(lambda: not any("Uitleg" in w[1] for w in s.windows()), 3) is not None,
                str(s.windows()))

    # The information screen takes the main screen's place; Escape agrees and goes back.
    g.press("Informatie over de maker")
    g.expect("the information screen has the keyboard on the mail link",
             "ZOPRAX - Uw partner in educatieve software", "link", re.compile("@"))
    shot(s, shots, "info")
    s.key("Escape")
    g.expect("Escape on the information screen: back on the information icon", MAIN,
             "push button", "Informatie over de maker")

    # The tune panel and the settings panel take the keyboard and give it back.
    g.press("Kies een deuntje")
    g.expect("the tune panel has the keyboard on a tune", MAIN, "radio button")
    shot(s, shots, "tunes")
    s.key("Escape")
    g.expect("Escape closes the tune panel: back on its icon", MAIN, "push button",
             "Kies een deuntje")
    g.press("Instellingen")
    g.expect("the settings panel has the keyboard on the level", MAIN, "radio button",
             "gemakkelijk")
    shot(s, shots, "settings")
    s.key("Escape")
    g.expect("Escape closes the settings: back on their icon", MAIN, "push button",
             "Instellingen")

    # A whole series of ten, every second answer wrong.
    g.press("Starten")
    titles = []
    for n in range(10):
        g.expect("exercise %d: the keyboard is on the first operation" % (n + 1), MAIN,
                 "push button", "+")
        g.answer(right=n % 2 == 0)
        g.expect("exercise %d: both parts chosen, the keyboard is on Juist ?" % (n + 1), MAIN,
                 "push button", "Juist ?")
        if n == 0:
            shot(s, shots, "answered")
        titles += g.judge_and_close_boxes()
        follow = "Volgende" if n < 9 else "Nog eens"
        g.expect("exercise %d: after the boxes the keyboard is on %s" % (n + 1, follow), MAIN,
                 "push button", follow)
        if n < 9:
            s.key("Return")
    g.check("every verdict box and the end box came up",
            titles.count("PRIMA !") == 5 and titles.count("OEPS ! FOUT !") == 5 and
            titles[-1] == "EINDE VAN DE OEFENING !", str(titles))

    # Leaving: the exit question, the top 10 and the farewell, each with the keyboard.
    g.press("Stoppen")
    g.expect("the exit question has the keyboard on Ja", "EINDE van KWAFFELS.", "push button",
             "Ja")
    s.key("Return")
    g.expect("the top 10 has the keyboard on its first row", "KWAFFELS  -  DE TOP 10.",
             "list item", re.compile(r"^1\. "))
    s.key("Down")
    g.expect("Down reads the second row", "KWAFFELS  -  DE TOP 10.", "list item",
             re.compile(r"^2\. "))
    shot(s, shots, "top10")
    s.key("Escape")
    # The name stands in a bidi isolate within the sentence.
    g.expect("Escape on the top 10 leads to the farewell, whose text has the keyboard",
             "KWAFFELS.", "label", re.compile("^Bedankt, \u2068?Noor"))
    shot(s, shots, "farewell")
    ended = wait_until(lambda: s.game_process.poll() is not None, 20)
    g.check("the farewell ends the program", ended and s.game_process.returncode == 0,
            "exit status %s" % s.game_process.poll())


if __name__ == "__main__":
    sys.exit(main())
