#!/usr/bin/env python3
"""Check the data files the game ships with. The tunes are read with mido (Debian: python3-mido).

Usage: python3 tools/check-data.py [repository root]
Prints one line per problem and exits with 1 if there is any, 0 otherwise.

What is checked:
- every picture exists, has the right format and pixel size; the hand cursor
  has a transparent background and its finger tip at (13, 5); icon tiles are
  raised (light top-left edge, dark bottom-right edge); faces are 24-bit BMPs;
- goed.wav / fout.wav are 16-bit PCM of 0.3 to 1 s, peak between -12 and
  -1 dBFS, starting and ending near silence (no click);
- every tune is a valid Standard MIDI File of 45 to 120 s, uses at least two
  channels (melody and accompaniment), ends on a bar line and leaves no note
  sounding at its end;
  at most 15 % of its melody notes on a beat clash by a semitone with the chord
  the accompaniment sounds then, and it ends on its key note, in the melody and
  in the bass; the passages where a tune once strayed from its published melody
  are played as published, as often as they should be and in tune with their
  chords, and Fur Elise plays its phrases in the order of the score;
- scores1.dat holds exactly ten records "name",score,level with CR LF, in
  descending score order;
- Help.txt is plain ASCII (so it reads the same as UTF-8 and as Windows-1252),
  has CR LF line ends only, 40 to 100 lines, and every line fits the 557 pixels
  of the help roll in Liberation Sans Bold 16 px (Arial 12 pt at 96 dpi); it is
  byte for byte what its source tools/text/Help.txt makes (tools/build-data.sh
  text), so that rebuilding the data loses no line of it;
- the texts drawn on the pictures (in the sources tools/art/*.py) put no blank
  before ! ? or : as Dutch writes them ("Hallo!"), sums left as sums;
- the README and the guides in docs/ show only pictures that are there: every
  image they link (![...](file)) exists beside them, and every other link to a
  file of the repository leads to one.
"""
import importlib.util
import pathlib
import re
import struct
import sys
import wave
import zlib

from tune_checks import (NOTE_NAMES, Tune, beat_chords, clashes, closing_notes, find_passage,
                         phrase_order, pitch_classes, semitone_clashes)

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
problems = []


def fail(path, message):
    problems.append(f"{path}: {message}")


# ---------------------------------------------------------------- pictures
def jpeg_size(data):
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + length
    return None


def gif_size(data):
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        return None
    return struct.unpack("<HH", data[6:10])


def png_decode(data):
    """(width, height, colour type, rows of pixel tuples) for 8-bit PNGs."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, head, palette, trns = 8, b"", None, [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"PLTE":
            palette = [tuple(body[k:k + 3]) for k in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        pos += 12 + length
    w, h, depth, ctype, _, _, interlace = head
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(ctype)
    if depth != 8 or channels is None or interlace:
        return w, h, ctype, None
    raw, stride, rows, prev = zlib.decompress(idat), w * channels, [], bytearray(w * channels)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + channels]) for x in range(0, stride, channels)])
        prev = line
    if ctype == 3:  # palette: expand to RGBA
        alpha = lambda k: trns[k] if k < len(trns) else 255
        rows = [[palette[k] + (alpha(k),) for (k,) in row] for row in rows]
        ctype = 6
    return w, h, ctype, rows


def check_picture(rel, kind, size):
    path = ROOT / rel
    if not path.is_file():
        fail(rel, "missing")
        return None
    data = path.read_bytes()
    if kind == "jpg":
        got = jpeg_size(data)
    elif kind == "gif":
        got = gif_size(data)
    elif kind == "bmp":
        got = None
        if data[:2] == b"BM":
            w, h, planes, bpp = struct.unpack("<iiHH", data[18:30])
            compression = struct.unpack("<I", data[30:34])[0]
            got = (w, abs(h))
            if bpp != 24 or compression != 0:
                fail(rel, f"not an uncompressed 24-bit BMP ({bpp} bits, compression {compression})")
    elif kind == "png":
        decoded = png_decode(data)
        got = decoded[:2] if decoded else None
        if got == size:
            if decoded[3] is None:
                fail(rel, "not an 8-bit, non-interlaced PNG")
            return decoded
    if got is None:
        fail(rel, f"not a {kind.upper()} file")
    elif tuple(got) != size:
        fail(rel, f"is {got[0]} x {got[1]}, want {size[0]} x {size[1]}")
    return None


def luminance(px):
    return sum(px[:3]) / 3


def check_pictures():
    for n in range(1, 7):
        check_picture(f"data/Beeld/kwaffels{n}.jpg", "jpg", (1602, 1122))
    for n in range(1, 9):
        check_picture(f"data/Beeld/kwaffel{n}.jpg", "jpg", (754, 866))
    check_picture("data/Beeld/kwaffel10.gif", "gif", (834, 786))
    img = "resources/images"
    check_picture(f"{img}/logo.gif", "gif", (360, 204))
    for n in (16, 32, 48, 64, 128, 256):
        check_picture(f"{img}/mascot-{n}.png", "png", (n, n))
    svg = ROOT / img / "mascot.svg"
    if not svg.is_file() or b"<svg" not in svg.read_bytes()[:400]:
        fail(f"{img}/mascot.svg", "missing or not SVG")
    for name in ("icon-info", "icon-muziek", "icon-help", "icon-instellen", "icon-voortgang", "icon-sluiten"):
        decoded = check_picture(f"{img}/{name}.png", "png", (42, 42))
        if decoded and decoded[3]:
            rows = decoded[3]
            light = luminance(rows[1][1]), luminance(rows[0][20]), luminance(rows[20][0])
            dark = luminance(rows[41][41]), luminance(rows[41][20]), luminance(rows[20][41])
            if min(light) <= max(dark) + 60:
                fail(f"{img}/{name}.png", "tile edges do not look raised (light top-left, dark bottom-right)")
    for name in ("goed", "fout"):
        check_picture(f"{img}/{name}.bmp", "bmp", (32, 32))
    # The large art that the game draws from when it shows a picture larger than its design.
    # The logo's at two and four times the largest size it is shown at (217 x 148).
    check_picture(f"{img}/logo-x2.gif", "gif", (434, 296))
    check_picture(f"{img}/logo-x4.gif", "gif", (868, 592))
    for name in ("icon-info", "icon-muziek", "icon-help", "icon-instellen", "icon-voortgang", "icon-sluiten"):
        check_picture(f"{img}/{name}-x4.png", "png", (168, 168))
    for name in ("goed", "fout"):
        check_picture(f"{img}/{name}-x4.bmp", "bmp", (128, 128))
    check_picture(f"{img}/hand-x4.png", "png", (128, 128))
    decoded = check_picture(f"{img}/hand.png", "png", (32, 32))
    if decoded:
        _, _, ctype, rows = decoded
        if ctype not in (4, 6) or rows is None:
            fail(f"{img}/hand.png", "needs a PNG with an alpha channel (transparent background)")
        else:
            alpha = lambda x, y: rows[y][x][-1]
            if any(alpha(x, y) for x, y in ((0, 0), (31, 0), (0, 31), (31, 31))):
                fail(f"{img}/hand.png", "corners are not transparent")
            if alpha(13, 5) < 128 or any(alpha(13, y) for y in range(5)):
                fail(f"{img}/hand.png", "finger tip (top opaque pixel of column 13) is not at (13, 5)")


# ---------------------------------------------------------------- sounds
def check_wav(rel):
    path = ROOT / rel
    if not path.is_file():
        fail(rel, "missing")
        return
    data = path.read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE" or struct.unpack("<H", data[20:22])[0] != 1:
        fail(rel, "not a PCM RIFF WAVE file")
        return
    with wave.open(str(path)) as w:
        width, rate, n, ch = w.getsampwidth(), w.getframerate(), w.getnframes(), w.getnchannels()
        frames = w.readframes(n)
    if width != 2:
        fail(rel, f"{8 * width}-bit samples, want 16-bit")
        return
    seconds = n / rate
    if not 0.3 <= seconds <= 1.0:
        fail(rel, f"lasts {seconds:.2f} s, want 0.3 to 1 s")
    samples = struct.unpack(f"<{n * ch}h", frames)
    peak = max(abs(s) for s in samples) / 32768
    if not 10 ** (-12 / 20) <= peak <= 10 ** (-1 / 20):
        fail(rel, f"peak {peak:.3f} of full scale, want between -12 and -1 dBFS")
    edge = max(abs(s) for s in samples[:ch * 2] + samples[-ch * 2:]) / 32768
    if edge > 0.01:
        fail(rel, f"starts or ends at {edge:.3f} of full scale: it would click")


# Each tune with the key note it is in: it must come home there at its end.
TUNES = {"cooleys": "E", "wilucome": "D", "highreel": "E", "pipeswed": "E", "furelise2": "A",
         "duits": "G", "ballet": "D", "singingrain": "F"}
MAX_CLASH_SHARE = 0.15

# Passages each tune must play as published, how many times, where once it went wrong; every
# note of them on a beat keeps to the chord under it. Note names, the bar lines for the reader.
PASSAGES = {
    "cooleys": [("the close of every part, afec dBAF | DEFD E",
                 "A F# E C# D B A F# | D E F# D E", 8)],
    "highreel": [("the answer of the B part, defg afge | afge fdec | BABc",
                  "D E F# G A F# G E | A F# G E F# D E C# | B A B C#", 3)],
    "furelise2": [("B entered from the second ending of A, Bcd | e3 Gfe", "B C D | E G F E", 4)],
    "ballet": [("e e f d of bar 9", "E E F# D", 2)],
}
# Tunes of more than one phrase: the opening notes of each, and the order of the phrases from
# the first bar to the last. Fur Elise goes A (into B), B, A (back into B), B, A, as in the score;
# round the loop A then sounds twice running, never three times.
PHRASES = {
    "furelise2": ({"A": "E D# E B D C | A C E A | B E G# B", "B": "E G F E | D F E D | C E D C"},
                  "ABABA" * 2),
}


def check_tunes():
    for name, tonic in TUNES.items():
        rel = f"data/Geluid/{name}.mid"
        path = ROOT / rel
        if not path.is_file():
            fail(rel, "missing")
            continue
        try:
            tune = Tune(path.read_bytes())
        except (ValueError, IndexError, struct.error) as err:
            fail(rel, f"not a valid Standard MIDI File ({err})")
            continue
        if not 45 <= tune.seconds <= 120:
            fail(rel, f"lasts {tune.seconds:.1f} s, want 45 to 120 s")
        if len({n[0] for n in tune.notes}) < 2:
            fail(rel, "plays on one channel only: melody without accompaniment")
        if tune.end % tune.bar():
            fail(rel, "does not end on a bar line: the loop would stumble")
        left = sum(n[2] is None for n in tune.notes)
        if left:
            fail(rel, f"{left} notes still sounding at the end: the loop would not be clean")
        clashing, counted = semitone_clashes(tune)
        if counted and clashing > MAX_CLASH_SHARE * counted:
            share = 100 * clashing / counted
            fail(rel, f"{clashing} of {counted} melody notes on a beat ({share:.0f} %) "
                      f"clash by a semitone with the chord under them: out of tune")
        melody_end, bass_end = closing_notes(tune)
        tonic_pc = NOTE_NAMES.index(tonic)
        if melody_end != tonic_pc or bass_end != tonic_pc:
            shown = lambda pc: NOTE_NAMES[pc] if pc is not None else "nothing"
            fail(rel, f"ends on {shown(melody_end)} over {shown(bass_end)}, not on its key note {tonic}")
        for problem in melody_problems(tune, PASSAGES.get(name, []), PHRASES.get(name)):
            fail(rel, problem)


def melody_problems(tune, passages, phrases=None):
    """What the tune gets wrong of its published melody: a passage of `passages` (what, note
    names, times) played too often or too seldom, or out of tune with its chord, and the order
    of the phrases (opening notes by label, order wanted)."""
    problems = []
    melody, _ = tune.melody_and_accompaniment()
    under = list(zip(melody, beat_chords(tune)))
    for what, names, times in passages:
        found, length = find_passage(tune, names), len(pitch_classes(names))
        if len(found) != times:
            problems.append(f"plays {what} {len(found)} times, want {times}")
        for first in found:
            for note, chord in under[first:first + length]:
                if chord and clashes(note[3], chord):
                    bar = note[1] // tune.bar() + 1
                    shown = "-".join(NOTE_NAMES[c] for c in sorted(chord))
                    problems.append(f"{what}: bar {bar} plays {NOTE_NAMES[note[3] % 12]} against "
                                    f"the chord {shown}, a semitone off")
    if phrases:
        openings, wanted = phrases
        got = phrase_order(tune, openings)
        if got != wanted:
            problems.append(f"plays its phrases in the order {got}, want {wanted}")
    return problems


# ---------------------------------------------------------------- texts
# Advance widths of Liberation Sans Bold (2048 units per em) for the characters
# 32 to 126; the font has Arial's metrics, which the help roll uses.
BOLD_WIDTHS = [
    569, 682, 971, 1139, 1139, 1821, 1479, 487, 682, 682, 797, 1196, 569, 682, 569, 569, 1139, 1139, 1139, 1139,
    1139, 1139, 1139, 1139, 1139, 1139, 682, 682, 1196, 1196, 1196, 1251, 1997, 1479, 1479, 1479, 1479, 1366, 1251,
    1593, 1479, 569, 1139, 1479, 1251, 1706, 1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366,
    1251, 682, 569, 682, 1196, 1139, 682, 1139, 1251, 1139, 1251, 1139, 682, 1251, 1251, 569, 569, 1139, 569, 1821,
    1251, 1251, 1251, 1251, 797, 1139, 682, 1251, 1139, 1593, 1139, 1139, 1024, 797, 573, 797, 1196]


def text_width(line, px=16):
    return sum(BOLD_WIDTHS[ord(c) - 32] for c in line) * px / 2048


def made_help(source):
    """The help file that tools/text/make_text.py makes of `source`."""
    loader = importlib.util.spec_from_file_location(
        "make_text", pathlib.Path(__file__).resolve().parent / "text" / "make_text.py")
    make_text = importlib.util.module_from_spec(loader)
    loader.loader.exec_module(make_text)
    return make_text.help_bytes(source)


def check_help_source(data):
    """The shipped help file `data` against the file its source makes."""
    rel, source = "data/Data/Help.txt", ROOT / "tools/text/Help.txt"
    if not source.is_file():
        fail("tools/text/Help.txt", "missing: the help file has no source to be made from")
        return
    made = made_help(source)
    if data == made:
        return
    shipped_lines, made_lines = data.split(b"\r\n"), made.split(b"\r\n")
    first = next((n for n, (a, b) in enumerate(zip(shipped_lines, made_lines), 1) if a != b),
                 min(len(shipped_lines), len(made_lines)))
    fail(rel, f"differs from its source tools/text/Help.txt from line {first} on: edit the "
              f"source and run tools/build-data.sh text")


def check_help():
    rel = "data/Data/Help.txt"
    path = ROOT / rel
    if not path.is_file():
        fail(rel, "missing")
        return
    data = path.read_bytes()
    check_help_source(data)
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError:
        fail(rel, "holds non-ASCII bytes: it must read the same as UTF-8 and as Windows-1252")
        return
    if re.search(r"\r(?!\n)|(?<!\r)\n", text) or not text.endswith("\r\n"):
        fail(rel, "line ends must all be CR LF, the last line included")
    lines = text.split("\r\n")[:-1]
    if not 40 <= len(lines) <= 100:
        fail(rel, f"{len(lines)} lines, want 40 to 100")
    for number, line in enumerate(lines, 1):
        if any(not 32 <= ord(c) <= 126 for c in line):
            fail(rel, f"line {number} holds a control character")
        elif text_width(line) > 557:
            fail(rel, f"line {number} is {text_width(line):.0f} px wide, the roll is 557: {line!r}")
        # Dutch puts no blank before ! ? : (a caption in quotes such as "Juist ?" keeps its
        # own, and so do the signs of a sum such as 45,6 : 10); a decimal comma never runs
        # into a list comma ("0,1, 0,01" reads as three numbers).
        prose = re.sub(r'"[^"]*"', '""', line)
        if re.search(r" [!?:](?=$| +[A-Za-z])", prose):
            fail(rel, f"line {number} has a blank before ! ? or : {line!r}")
        if re.search(r"\d,\d+,", prose):
            fail(rel, f"line {number} runs a decimal comma into a list comma: {line!r}")


def check_scores():
    rel = "data/Data/scores1.dat"
    path = ROOT / rel
    if not path.is_file():
        fail(rel, "missing")
        return
    data = path.read_bytes()
    records = re.findall(rb'"([^",\r\n]*)",(\d+),([123])\r\n', data)
    if b"".join(b'"%s",%s,%s\r\n' % r for r in records) != data:
        fail(rel, 'every record must be "name",score,level with CR LF and nothing else')
    if len(records) != 10:
        fail(rel, f"{len(records)} records, want exactly 10")
    scores = [int(s) for _, s, _ in records]
    if scores != sorted(scores, reverse=True):
        fail(rel, "scores are not in descending order")
    if any(not name.strip() for name, _, _ in records):
        fail(rel, "an example record has an empty name")


def picture_text_problems(source):
    """The texts drawn by text(...) and outlined_text(...) in a picture's source that put a
    blank before ! ? or :. A sum ("45,6 : 10 = 4,56", "45,6 ? ?") keeps its signs."""
    found = []
    for said in re.findall(r'text\([^"\n]*"([^"\n]*)"', source):
        if " = " in said or "? ?" in said:
            continue
        if re.search(r"[A-Za-z0-9] [!?:](?=$| [A-Za-z])", said):
            found.append(said)
    return found


def check_picture_texts():
    for source in sorted((ROOT / "tools" / "art").glob("*.py")):
        for said in picture_text_problems(source.read_text(encoding="utf-8")):
            fail(source.relative_to(ROOT), f"draws {said!r} with a blank before ! ? or :")


# ---------------------------------------------------------------- guides

LINK = re.compile(r"(!?)\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")


def guides():
    """The README and the guides in docs/, as paths relative to the root."""
    found = [ROOT / "README.md"] if (ROOT / "README.md").is_file() else []
    return found + sorted((ROOT / "docs").glob("*.md"))


def check_guides():
    """Every picture and file a guide links is there; links to the web and to a place on the
    same page are left alone."""
    for guide in guides():
        rel = guide.relative_to(ROOT)
        text = guide.read_text(encoding="utf-8")
        # Code blocks and inline code hold commands, not links.
        text = re.sub(r"```.*?```", "", text, flags=re.S)
        text = re.sub(r"`[^`\n]*`", "", text)
        for picture, target in LINK.findall(text):
            if re.match(r"[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
                continue
            path = (guide.parent / target.split("#")[0]).resolve()
            if not path.exists():
                kind = "a picture" if picture else "a file"
                fail(rel, f"links {kind} that is not there: {target}")


if __name__ == "__main__":
    check_pictures()
    check_wav("data/Geluid/goed.wav")
    check_wav("data/Geluid/fout.wav")
    check_tunes()
    check_help()
    check_scores()
    check_picture_texts()
    check_guides()
    for p in problems:
        print(p)
    print(f"check-data: {len(problems)} problem(s)" if problems else "check-data: all data files OK")
    sys.exit(1 if problems else 0)
