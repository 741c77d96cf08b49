#!/usr/bin/env python3
"""The tune checks of tools/check-data.py on small MIDI files made here: a tune in key passes,
one played a semitone against its chords fails (also over an arpeggiated chord), and so do a
wrong closing note, an end off the bar line, a note left sounding, a passage missing from the
published melody or off its chord, and phrases out of order. The help checks on small help
files and sources: a shipped file that is not what its source makes fails, and so does a line
too wide for the roll. Standard library only."""
import importlib.util
import pathlib
import struct
import sys
import tempfile
import unittest
from unittest import mock

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"
loader_spec = importlib.util.spec_from_file_location("check_data", TOOLS / "check-data.py")
check_data = importlib.util.module_from_spec(loader_spec)
sys.path.insert(0, str(TOOLS))
loader_spec.loader.exec_module(check_data)

Q = 480  # ticks per quarter
E, G, B, D, F_SHARP, A = 64, 67, 71, 62, 66, 69
E_MINOR, D_MAJOR = [52, 55, 59], [50, 54, 57]


def varlen(value):
    out = [value & 0x7F]
    while value > 0x7F:
        value >>= 7
        out.insert(0, 0x80 | (value & 0x7F))
    return bytes(out)


def track(events, end):
    """events: (tick, status byte, key, velocity); the track ends at `end`."""
    body, now = b"", 0
    for tick, status, key, velocity in sorted(events, key=lambda e: (e[0], e[1] & 0xF0 == 0x90)):
        body += varlen(tick - now) + bytes([status, key, velocity])
        now = tick
    body += varlen(end - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def notes(channel, items):
    """items: (start tick, length, key); length None leaves the note sounding."""
    out = []
    for start, length, key in items:
        out.append((start, 0x90 | channel, key, 90))
        if length is not None:
            out.append((start + length, 0x80 | channel, key, 0))
    return out


def midi_bytes(melody, chords, end=None):
    """A 4/4 tune of two bars: melody on channel 1, a chord held through each half bar on
    channel 2."""
    end = 8 * Q if end is None else end
    meta = b"\x00\xff\x58\x04\x04\x02\x18\x08\x00\xff\x51\x03\x07\xa1\x20"
    head = meta + varlen(end) + b"\xff\x2f\x00"
    accompaniment = [(k * 2 * Q, 2 * Q, key) for k, chord in enumerate(chords) for key in chord]
    data = b"MThd" + struct.pack(">IHHH", 6, 1, 3, Q)
    data += b"MTrk" + struct.pack(">I", len(head)) + head
    return data + track(notes(0, melody), end) + track(notes(1, accompaniment), end)


def tune(melody, chords, end=None):
    return check_data.Tune(midi_bytes(melody, chords, end))


def quarters(*keys):
    return [(k * Q, Q, key) for k, key in enumerate(keys)]


class TuneChecks(unittest.TestCase):
    def test_semitone_clashes(self):
        cases = {
            # name: (melody, chords, clashing, counted)
            "in key": (quarters(E, G, A, B, D, F_SHARP, E, E),
                       [E_MINOR, E_MINOR, D_MAJOR, E_MINOR], 0, 8),
            "a semitone low, as a dorian key read with six flats":
                (quarters(E - 1, G - 1, B - 1, B - 1, D, F_SHARP - 1, E - 1, E - 1),
                 [E_MINOR, E_MINOR, D_MAJOR, E_MINOR], 7, 8),
            "off-beat passing notes do not count":
                ([(0, Q, E), (Q + Q // 2, Q // 2, E - 1)], [E_MINOR], 0, 1),
            "a note a tick late still counts as on the beat": ([(1, Q, E - 1)], [E_MINOR], 1, 1),
        }
        for name, (melody, chords, clashing, counted) in cases.items():
            with self.subTest(name):
                self.assertEqual(check_data.semitone_clashes(tune(melody, chords)), (clashing, counted))

    def test_bass_alone_on_the_beat_takes_the_chord_of_the_next_beat(self):
        # C is a semitone from the B of the E minor chord, not from the bass E alone.
        data = tune(quarters(72), [])
        data.notes += [(1, 0, Q, 40), (1, Q, 2 * Q, 55), (1, Q, 2 * Q, 59)]
        self.assertEqual(check_data.semitone_clashes(data), (1, 1))

    def test_arpeggio_keeps_the_chord_of_its_own_bass(self):
        # Bass, then chord notes one by one (f g h i f i h g): the last beat of the bar sounds
        # only two of them, and the next bar may bring another chord with its bass.
        eighth = Q // 2
        a_major, d_major = [45, 57, 61, 64, 45, 64, 61, 57], [38, 50, 54, 57, 38, 57, 54, 50]
        cases = {
            # name: (the accompaniment of the two bars, clashing, counted)
            "D over the A chord, then the D chord in the next bar": ([a_major, d_major], 1, 8),
            "D over the D chord the half bar before": ([a_major[:4] + d_major[4:], d_major], 0, 8),
        }
        for name, (bars, clashing, counted) in cases.items():
            with self.subTest(name):
                data = tune(quarters(A, A, F_SHARP, D, D, D, F_SHARP, D), [])
                data.notes += [(1, (8 * k + i) * eighth, (8 * k + i + 1) * eighth, key)
                               for k, pattern in enumerate(bars)
                               for i, key in enumerate(pattern)]
                self.assertEqual(check_data.semitone_clashes(data), (clashing, counted))

    def test_melody_problems(self):
        run = quarters(E, G, A, B, D, F_SHARP, E, E)
        chords = [E_MINOR, E_MINOR, D_MAJOR, E_MINOR]
        cases = {
            # name: (melody, passages, phrases, fault)
            "as published": (run, [("the run", "A B | D F#", 1)], ({"x": "E G", "y": "D F#"}, "xy"), None),
            "a passage missing": (run, [("the turn", "B A G", 1)], None, "plays the turn 0 times, want 1"),
            "a passage played too often": (run, [("the E", "E", 1)], None, "plays the E 3 times, want 1"),
            "a passage off its chord": ([(t, n, k + 1 if k == A else k) for t, n, k in run],
                                        [("the run", "A# B", 1)], None,
                                        "the run: bar 1 plays Bb against the chord E-G-B"),
            "phrases out of order": (run, [], ({"x": "E G", "y": "D F#"}, "yx"),
                                     "plays its phrases in the order xy, want yx"),
        }
        for name, (melody, passages, phrases, fault) in cases.items():
            with self.subTest(name):
                problems = check_data.melody_problems(tune(melody, chords), passages, phrases)
                if fault is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(fault in p for p in problems), problems)

    def test_closing_notes(self):
        a_minor = [45, 52, 60]
        cases = {
            "long key note, then a pick-up": ([(4 * Q, 3 * Q, E), (7 * Q, Q, B)], [E_MINOR] * 4, (4, 4)),
            "ends on the fifth": ([(4 * Q, 4 * Q, B)], [E_MINOR] * 4, (11, 4)),
            "key note over the wrong bass": ([(4 * Q, 4 * Q, E)], [E_MINOR] * 2 + [a_minor] * 2, (4, 9)),
        }
        for name, (melody, chords, expected) in cases.items():
            with self.subTest(name):
                self.assertEqual(check_data.closing_notes(tune(melody, chords)), expected)

    def test_check_tunes_reports_each_fault(self):
        good = quarters(E, G, A, B, D, F_SHARP) + [(6 * Q, 2 * Q, E)]
        chords = [E_MINOR, E_MINOR, D_MAJOR, E_MINOR]
        cases = {
            "in key": (dict(melody=good, chords=chords), None),
            "out of key": (dict(melody=[(t, n, k - 1) for t, n, k in good], chords=chords),
                           "clash by a semitone"),
            "wrong closing note": (dict(melody=good[:-1] + [(6 * Q, 2 * Q, B)], chords=chords),
                                   "not on its key note E"),
            "end off the bar line": (dict(melody=good, chords=chords, end=8 * Q + 10),
                                     "does not end on a bar line"),
            "a note left sounding": (dict(melody=good[:-1] + [(7 * Q, None, E)], chords=chords),
                                     "still sounding"),
            "a passage of the published melody missing":
                (dict(melody=good[:4] + [(4 * Q, Q, E)] + good[5:], chords=chords),
                 "plays the run A B D 0 times, want 1"),
        }
        passages = {"cooleys": [("the run A B D", "A B D", 1)]}
        for name, (args, fault) in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as root, \
                    mock.patch.object(check_data, "PASSAGES", passages), \
                    mock.patch.object(check_data, "PHRASES", {}):
                folder = pathlib.Path(root) / "data" / "Geluid"
                folder.mkdir(parents=True)
                for tune_name in check_data.TUNES:
                    (folder / f"{tune_name}.mid").write_bytes(midi_bytes(**args))
                check_data.ROOT, check_data.problems = pathlib.Path(root), []
                check_data.check_tunes()
                # Two bars are far too short for the game; only the other findings matter here.
                found = [p for p in check_data.problems if "cooleys" in p and "lasts" not in p]
                if fault is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(fault in p for p in found), found)


# Forty short lines: as long as the shortest help file the check allows.
HELP_LINES = ["KWAFFELS"] + [f"Regel {n} van de uitleg." for n in range(2, 41)]


class HelpChecks(unittest.TestCase):
    def problems(self, source_lines, shipped):
        """check_help's findings for a source of `source_lines` (None: no source) and the
        shipped bytes `shipped` (None: made from the source by the text step)."""
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            (root / "data" / "Data").mkdir(parents=True)
            (root / "tools" / "text").mkdir(parents=True)
            source = root / "tools" / "text" / "Help.txt"
            if source_lines is not None:
                source.write_text("\n".join(source_lines) + "\n", encoding="utf-8")
            if shipped is None:
                shipped = check_data.made_help(source)
            (root / "data" / "Data" / "Help.txt").write_bytes(shipped)
            check_data.ROOT, check_data.problems = root, []
            check_data.check_help()
            return check_data.problems

    def test_shipped_help_is_what_its_source_makes(self):
        crlf = lambda lines: "".join(line + "\r\n" for line in lines).encode("ascii")
        without_a_section = HELP_LINES[:20] + HELP_LINES[25:]
        wide = HELP_LINES[:9] + [
            "Escape sluit de uitleg, de instellingen, de muziekkeuze, de voortgang of de top 10."
        ] + HELP_LINES[10:]
        cases = {
            # name: (source lines, shipped bytes or None for what the text step makes, fault)
            "made by the text step": (HELP_LINES, None, None),
            "the same lines, written by hand": (HELP_LINES, crlf(HELP_LINES), None),
            "a section missing from the source":
                (without_a_section, crlf(HELP_LINES),
                 "differs from its source tools/text/Help.txt from line 21 on"),
            "a line changed in the shipped file only":
                (HELP_LINES, crlf(HELP_LINES[:4] + ["Regel vijf."] + HELP_LINES[5:]),
                 "differs from its source tools/text/Help.txt from line 5 on"),
            "the shipped file with LF line ends":
                (HELP_LINES, "\n".join(HELP_LINES).encode() + b"\n", "line ends must all be CR LF"),
            "no source": (None, crlf(HELP_LINES), "tools/text/Help.txt: missing"),
            "a line too wide for the roll, in both":
                (wide, None, "line 10 is 624 px wide, the roll is 557"),
        }
        for name, (source_lines, shipped, fault) in cases.items():
            with self.subTest(name):
                found = self.problems(source_lines, shipped)
                if fault is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(fault in p for p in found), found)

    def test_the_text_step_writes_what_the_check_compares_with(self):
        with tempfile.TemporaryDirectory() as root:
            source = pathlib.Path(root) / "Help.txt"
            source.write_text("Welkom!\n\nEen regel.\n", encoding="utf-8")
            self.assertEqual(check_data.made_help(source), b"Welkom!\r\n\r\nEen regel.\r\n")


class PictureTextChecks(unittest.TestCase):
    def test_dutch_puts_no_blank_before_the_signs(self):
        cases = {
            # text drawn: whether it is refused
            "Hallo!": False,
            "Hallo !": True,
            "Kom je rekenen ?": True,
            "Elke trede : x 10!": True,
            "Elke trede: x 10 !": True,
            "0,5 : 10 = 0,05": False,
            "45,6 ? ?": False,
            "45,6 x 0,1 = ?": False,
        }
        for said, refused in cases.items():
            with self.subTest(said):
                source = 'p.append(outlined_text(188, 52, "%s", 32, RED))' % said
                self.assertEqual(check_data.picture_text_problems(source),
                                 [said] if refused else [])


class GuideChecks(unittest.TestCase):
    def problems(self, files):
        """check_guides' findings in a repository holding `files` (path: text)."""
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            check_data.ROOT, check_data.problems = root, []
            check_data.check_guides()
            return check_data.problems

    def test_a_guide_shows_only_pictures_that_are_there(self):
        there = {"docs/tabel.png": "", "docs/beheer.md": "# Beheer\n"}
        cases = {
            # name: (guide text, the fault or None)
            "picture there": ("![De tabel](tabel.png)", None),
            "picture with a title": ('![De tabel](tabel.png "De tabel")', None),
            "picture missing": ("Zie:\n\n![Het venster](venster.png)\n",
                                "docs/leerkracht.md: links a picture that is not there: venster.png"),
            "link to the other guide": ("[beheer](beheer.md#installeren)", None),
            "link to a missing guide": ("[beheer](beheerder.md)",
                                        "links a file that is not there: beheerder.md"),
            "web link": ("[Debian](https://www.debian.org/)", None),
            "code is no link": ("```\n![x](nergens.png)\n```\n`[y](nergens.md)`", None),
        }
        for name, (text, fault) in cases.items():
            with self.subTest(name):
                found = self.problems(dict(there, **{"docs/leerkracht.md": text}))
                if fault is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(fault, found[0])

    def test_the_readme_is_checked_from_the_root(self):
        found = self.problems({"README.md": "![Spel](docs/main-screen.png)", "docs/x.md": ""})
        self.assertEqual(found, ["README.md: links a picture that is not there: docs/main-screen.png"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
