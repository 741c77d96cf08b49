"""What a blind child hears: the real Orca screen reader runs beside the game on a private
desktop, and its debug log shows every utterance. The game is played with keys alone, a whole
series long, and after every step the test checks what Orca said.

Usage: test_orca.py KWAFFELS_EXECUTABLE
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktopsession import DesktopSession, wait_until  # noqa: E402
from gamedriver import OPERATION_KEYS, GameDriver, solve  # noqa: E402

WORDS = {"+": "plus", "-": "min", "x": "keer", ":": "gedeeld door", "?": "vraagteken"}
SERIES = 10


def spoken_sum(first, op, factor, result):
    """The sum as the game says it: "21 keer vraagteken is 2100"."""
    return "%s %s %s is %s" % (first, WORDS[op], "vraagteken" if factor == "?" else factor,
                               result)


SILENT_MARKS = dict.fromkeys(range(0x2066, 0x206A))


class Ear:
    """Listens to Orca from a mark on."""

    def __init__(self, session, driver):
        self.s = session
        self.g = driver
        self.start = 0

    def mark(self):
        time.sleep(0.3)
        self.start = len(self.s.speech())

    def since(self):
        # A name stands in a bidi isolate (U+2066 to U+2069); the synthesiser speaks those marks
        # as nothing, so they are left out of what is heard.
        return [said.translate(SILENT_MARKS) for said in self.s.speech()[self.start:]]

    def hears(self, what, pattern, timeout=6.0):
        """Some utterance since the mark holds pattern (a text or a compiled pattern)."""
        def found():
            for said in self.since():
                if (pattern.search(said) if hasattr(pattern, "search") else pattern in said):
                    return said
            return None

        said = wait_until(found, timeout, 0.2)
        self.g.check(what, said is not None, "Orca said %r" % self.since())
        return said

    def not_hears(self, what, pattern, wait=1.5):
        time.sleep(wait)
        heard = [said for said in self.since() if pattern in said]
        self.g.check(what, not heard, "Orca said %r" % self.since())


def main():
    game = sys.argv[1]
    with DesktopSession(game, "openbox") as s:
        g = GameDriver(s)
        ear = Ear(s, g)
        s.start_orca()
        s.start_game()
        try:
            listen(s, g, ear)
        finally:
            print("\nWhat Orca said:\n  " + "\n  ".join(s.speech()))
        if g.failures:
            print("\n%d failures:\n  %s" % (len(g.failures), "\n  ".join(g.failures)))
            return 1
        print("\nOrca read everything a child needs.")
        return 0


def help_lines(game):
    with open(os.path.join(os.path.dirname(game), "Data", "Help.txt"), encoding="utf-8",
              errors="replace") as f:
        # As the screen reader gets them: the blank lines are left out.
        return [line.rstrip("\r\n") for line in f if line.strip()]


def listen(s, g, ear):
    ear.hears("the name prompt is read", "Vul even je naam in", timeout=25)
    s.type("Noor")
    ear.mark()
    s.key("Return")
    ear.hears("after the prompt the main screen says where the keyboard is", "Starten")

    # The help: line by line with the arrows, whole with Orca's Say All.
    lines = help_lines(s.game)
    ear.mark()
    s.key("F1")
    ear.hears("F1 reads the help's first line", lines[0].rstrip("!"))
    ear.mark()
    s.key("Down")
    s.key("Down")
    ear.hears("Down reads the help line by line", lines[2].split(",")[0].rstrip("."))
    ear.mark()
    s.key("KP_Add")
    last = lines[-1].rstrip("!")
    said = wait_until(lambda: any(last in part for part in s.said_all()), 60, 0.5)
    g.check("Say All reads the help to its end", said, "read %r" % s.said_all()[-3:])
    ear.mark()
    s.key("Escape")
    ear.hears("Escape closes the help", "Starten")

    # The information screen: its links are links, its agreement has a name.
    g.tab_to("Informatie over de maker")
    ear.mark()
    s.key("space")
    ear.hears("the mail address is read as a link", re.compile(r"@\S+ link"))
    s.key("Tab")
    s.key("Tab")
    ear.hears("the agreement is read by its name", "Gebruiksovereenkomst")
    s.key("Escape")

    # The music icon says whether the music is on; the tune panel which tune plays.
    g.tab_to("Muziek aan of uit")
    ear.mark()
    s.key("space")
    ear.hears("the music icon says it is off now", re.compile(r"not (pressed|checked)"))
    ear.mark()
    s.key("space")
    ear.hears("the music icon says it is on again", re.compile(r"(?<!not )(pressed|checked)"))
    g.tab_to("Kies een deuntje")
    ear.mark()
    s.key("space")
    ear.hears("the tune panel reads the playing tune as selected",
              re.compile(r"radio button\.? (selected|checked)|(?<!not )selected radio button"))
    s.key("Escape")

    play_series(s, g, ear)

    # Leaving: the question, the top 10 row by row, and the farewell before the end.
    g.tab_to("Stoppen")
    ear.mark()
    s.key("space")
    ear.hears("the exit question is read", "Wil je de 10 hoogste scores zien ?")
    ear.mark()
    s.key("Return")
    ear.hears("the top 10 reads its first row", re.compile(r"^1\. .*punt"))
    ear.mark()
    s.key("Down")
    ear.hears("Down reads the second row", re.compile(r"^2\. "))
    ear.mark()
    s.key("Escape")
    ear.hears("the farewell is read", "Bedankt, Noor. Vond je het de moeite waard")
    ended = wait_until(lambda: s.game_process.poll() is not None, 20)
    g.check("the program ends after the farewell", ended, "still running")


def play_series(s, g, ear):
    score = 0
    g.tab_to("Starten")
    for n in range(1, SERIES + 1):
        ear.mark()
        s.key("space" if n == 1 else "Return")
        line = wait_until(g.exercise, 5)
        if not g.check("exercise %d is on show" % n, line, str(s.focus())):
            return
        first, _, _, result = line
        ear.hears("exercise %d is read as a sentence" % n,
                  "Oefening %d van %d: %s" % (n, SERIES, spoken_sum(first, "?", "?", result)))
        op, factor = solve(first, result)
        right = n % 3 != 2
        if not right:
            factor = "1" if factor != "1" else "10"

        # Half an answer: Enter judges nothing, the operation chosen is read with the sum.
        ear.mark()
        s.key(OPERATION_KEYS[op])
        ear.hears("exercise %d: the chosen operation is read with the sum" % n,
                  spoken_sum(first, op, "?", result))
        ear.mark()
        s.key("Return")
        ear.not_hears("exercise %d: Enter judges no half answer" % n, "FOUT")

        ear.mark()
        g.tab_to(factor)
        s.key("space")
        ear.hears("exercise %d: the chosen number is read with the sum" % n,
                  spoken_sum(first, op, factor, result))
        ear.mark()
        s.key("Return")
        if right:
            score += 1
        ear.hears("exercise %d: the verdict is read" % n, "PRIMA !" if right else "OEPS ! FOUT !")
        if not right:
            correct_op, correct_factor = solve(first, result)
            ear.hears("exercise %d: the verdict gives the right sum" % n,
                      "%s %s %s = %s" % (first, correct_op, correct_factor, result))
            ear.hears("exercise %d: the verdict explains the sum on the place-value chart" % n,
                      re.compile(r"schuift|blijft op zijn plaats|wordt 1 (groter|kleiner)"))
        ear.hears("exercise %d: the verdict gives the score" % n, "Je punten: %d" % score)
        ear.mark()
        s.key("Escape")
        if n < SERIES:
            ear.hears("exercise %d: then the keyboard is on Volgende" % n, "Volgende")
    ear.hears("the end of the series is read", "Je hebt %d oefeningen gemaakt" % SERIES)
    ear.hears("the end box gives the points", "Je punten: %d" % score)
    ear.mark()
    s.key("Escape")
    ear.hears("then the keyboard is on Nog eens", "Nog eens")


if __name__ == "__main__":
    sys.exit(main())
