#!/usr/bin/env python3
"""Turn one of our tune files (a small subset of ABC notation) into a
Standard MIDI File with melody, bass and chords.

Usage: abc2mid.py tune.abc out.mid

Understood in the tune body: notes A-G a-g with ' and , for octaves,
accidentals ^ _ =, lengths (2, /2, 3/2, /), broken rhythm > <, rests z,
triplets (3, ties -, note groups [CEG], chord names in quotes ("Em", "D7",
"C/E"), bar lines | || |] and repeats |: :| :: with endings [1 [2.

Header fields: T: title, M: meter, L: unit length, Q: 1/4=120, K: key
(C, G, Em, Ador, Dmix, F ...), V: starts a voice (1 = melody, 2 = second
voice written out in full). Lines starting with %% set up the arrangement:
  %%melody program=73 velocity=92 pan=64 passes=73,40
  %%voice2 program=0 velocity=70
  %%bass program=32 velocity=80 style=root5|root|walk
  %%chords program=24 velocity=55 style=oompah|waltz|jig|arp|hold
  %%drums style=shaker|none
  %%repeat 2         (play the whole tune this many times; `passes` gives
                      the melody instrument of each pass)
The file ends exactly at the end of the last bar, so the game can loop it.
"""
import os
import re
import sys
from fractions import Fraction as F

import mido

TPQ = 480  # ticks per quarter note
NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SHARP_ORDER = "FCGDAEB"
MODE_SHIFT = {"": 0, "maj": 0, "m": -3, "min": -3, "dor": -2, "mix": -1, "aeo": -3}
MAJOR_SHARPS = {"Cb": -7, "Gb": -6, "Db": -5, "Ab": -4, "Eb": -3, "Bb": -2, "F": -1, "C": 0,
                "G": 1, "D": 2, "A": 3, "E": 4, "B": 5, "F#": 6, "C#": 7}
CHORD_KINDS = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
               "maj7": [0, 4, 7, 11], "6": [0, 4, 7, 9], "dim": [0, 3, 6], "sus4": [0, 5, 7],
               "aug": [0, 4, 8]}


def key_signature(key):
    """Map of note letter -> semitone shift (+1 sharp, -1 flat) for a K: field."""
    m = re.fullmatch(r"([A-G][#b]?)(m|min|maj|dor|mix|aeo)?", key.strip())
    if not m:
        raise ValueError(f"unknown key {key!r}")
    tonic, mode = m.group(1), (m.group(2) or "").lower()
    # find the major key whose scale this mode uses
    pc = (NOTE_BASE[tonic[0]] + (1 if tonic[1:] == "#" else -1 if tonic[1:] == "b" else 0)) % 12
    major_pc = (pc - MODE_SHIFT[mode]) % 12
    count = next(n for name, n in sorted(MAJOR_SHARPS.items(), key=lambda kv: abs(kv[1]))
                 if (NOTE_BASE[name[0]] + (1 if name[1:] == "#" else -1 if name[1:] == "b" else 0)) % 12 == major_pc)
    acc = {}
    if count > 0:
        for letter in SHARP_ORDER[:count]:
            acc[letter] = 1
    elif count < 0:
        for letter in reversed(SHARP_ORDER):
            if len(acc) == -count:
                break
            acc[letter] = -1
    return acc


def parse_chord(name):
    m = re.fullmatch(r"([A-G])([#b]?)(maj7|m7|m|7|6|dim|sus4|aug)?(?:/([A-G][#b]?))?", name)
    if not m:
        raise ValueError(f"unknown chord {name!r}")
    root = (NOTE_BASE[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]) % 12
    tones = [(root + i) % 12 for i in CHORD_KINDS[m.group(3) or ""]]
    bass = root
    if m.group(4):
        b = m.group(4)
        bass = (NOTE_BASE[b[0]] + {"#": 1, "b": -1, "": 0}[b[1:]]) % 12
    return root, tones, bass


TOKEN = re.compile(r"""
    (?P<chord>"[^"]*")
  | (?P<bar>:\|\]?|\|:|::|\|\]|\|\||\|)(?P<ending>\d)?
  | \[(?P<ending2>\d)
  | (?P<triplet>\(3)
  | (?P<group>\[[^\]\d][^\]]*\])(?P<glen>\d*/*\d*)
  | (?P<note>(?:\^\^|\^|__|_|=)?[A-Ga-g][',]*|z)(?P<len>\d*/*\d*)
  | (?P<broken>[<>])
  | (?P<tie>-)
  | (?P<space>\s+)
""", re.X)


def length_of(text):
    if not text:
        return F(1)
    if "/" not in text:
        return F(int(text))
    num, _, den = text.partition("/")
    num = int(num) if num else 1
    slashes = text.count("/")
    den = int(den.replace("/", "")) if den.replace("/", "") else 2 ** slashes
    return F(num, den)


def tokenize(body):
    pos, out = 0, []
    while pos < len(body):
        m = TOKEN.match(body, pos)
        if not m:
            raise ValueError(f"cannot read tune near {body[pos:pos + 20]!r}")
        pos = m.end()
        if m.group("space"):
            continue
        if m.group("chord"):
            out.append(("chord", m.group("chord")[1:-1]))
        elif m.group("bar"):
            out.append(("bar", m.group("bar")))
            if m.group("ending"):
                out.append(("ending", int(m.group("ending"))))
        elif m.group("ending2"):
            out.append(("ending", int(m.group("ending2"))))
        elif m.group("triplet"):
            out.append(("triplet", 3))
        elif m.group("group"):
            notes = re.findall(r"(?:\^\^|\^|__|_|=)?[A-Ga-g][',]*", m.group("group"))
            out.append(("notes", notes, length_of(m.group("glen"))))
        elif m.group("note"):
            out.append(("notes", [m.group("note")], length_of(m.group("len"))))
        elif m.group("broken"):
            out.append(("broken", m.group("broken")))
        elif m.group("tie"):
            out.append(("tie",))
    return out


def expand_repeats(tokens):
    out, i, start, second = [], 0, 0, False
    while i < len(tokens):
        t = tokens[i]
        if t[0] == "bar" and t[1] in (":|", ":|]", "::"):
            out.append(("bar", "|"))
            if not second:
                second = True
                i = start
                continue
            second = False
            start = i + 1
            i += 1
            continue
        if t[0] == "bar" and t[1] == "|:":
            start = i + 1
        if t[0] == "ending" and t[1] == 1 and second:
            # skip the first ending on the repeat
            while i < len(tokens) and tokens[i] != ("ending", 2):
                i += 1
            continue
        if t[0] != "ending":
            out.append(t)
        i += 1
    return out


def pitch_of(note, keyacc, baracc):
    m = re.fullmatch(r"(\^\^|\^|__|_|=)?([A-Ga-g])([',]*)", note)
    acc, letter, octs = m.groups()
    up = letter.upper()
    octave = 5 if letter.islower() else 4
    octave += octs.count("'") - octs.count(",")
    key = (up, octave)
    if acc:
        shift = {"^^": 2, "^": 1, "__": -2, "_": -1, "=": 0}[acc]
        baracc[key] = shift
    else:
        shift = baracc.get(key, keyacc.get(up, 0))
    return 12 * (octave + 1) + NOTE_BASE[up] + shift


def events_of(body, unit, keyacc):
    """List of (start, length, [pitches]) in whole-note fractions, plus chord changes and total."""
    tokens = expand_repeats(tokenize(body))
    notes, chords, t, baracc = [], [], F(0), {}
    triplet_left, pending_broken, tie_next = 0, None, False
    for tok in tokens:
        kind = tok[0]
        if kind == "bar":
            baracc = {}
        elif kind == "chord":
            chords.append((t, tok[1]))
        elif kind == "triplet":
            triplet_left = 3
        elif kind == "broken":
            # lengthen the previous note by half, shorten the next (> ), or the reverse (<)
            prev = notes[-1]
            factor = F(3, 2) if tok[1] == ">" else F(1, 2)
            delta = prev[1] * factor - prev[1]
            notes[-1] = (prev[0], prev[1] + delta, prev[2])
            t += delta
            pending_broken = F(1, 2) if tok[1] == ">" else F(3, 2)
        elif kind == "tie":
            tie_next = True
        elif kind == "notes":
            length = unit * tok[2]
            if triplet_left:
                length = length * F(2, 3)
                triplet_left -= 1
            if pending_broken is not None:
                length *= pending_broken
                pending_broken = None
            if tok[1] == ["z"]:
                t += length
                tie_next = False
                continue
            pitches = [pitch_of(n, keyacc, baracc) for n in tok[1]]
            if tie_next and notes and notes[-1][2] == pitches:
                prev = notes[-1]
                notes[-1] = (prev[0], prev[1] + length, prev[2])
            else:
                notes.append((t, length, pitches))
            tie_next = False
            t += length
    return notes, chords, t


def parse_options(text):
    opts = {}
    for part in text.split():
        k, _, v = part.partition("=")
        opts[k] = v
    return opts


def read_tune(path):
    head, voices, current = {}, {"1": []}, "1"
    setup = {}
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("%%"):
            word, _, rest = line[2:].partition(" ")
            setup[word] = parse_options(rest)
            continue
        if line.startswith("%") or not line.strip():
            continue
        m = re.match(r"([A-Za-z]):\s*(.*)", line)
        if m and m.group(1) in "TMLQKVRCX":
            if m.group(1) == "V":
                current = m.group(2).split()[0]
                voices.setdefault(current, [])
            else:
                head[m.group(1)] = m.group(2).strip()
            continue
        voices[current].append(line.split("%")[0])
    return head, {v: " ".join(ls) for v, ls in voices.items()}, setup


def build(path, outpath):
    head, voices, setup = read_tune(path)
    unit = F(head.get("L", "1/8"))
    num, den = (int(x) for x in head.get("M", "4/4").split("/"))
    bar_len = F(num, den)
    qm = re.fullmatch(r"(\d+)/(\d+)=(\d+)", head.get("Q", "1/4=120"))
    beat = F(int(qm.group(1)), int(qm.group(2)))
    per_minute = int(qm.group(3))
    keyacc = key_signature(head.get("K", "C"))

    melody, chords, total = events_of(voices["1"], unit, keyacc)
    second = []
    if voices.get("2"):
        second, _, total2 = events_of(voices["2"], unit, keyacc)
        if total2 != total:
            raise ValueError(f"{path}: voice 2 lasts {total2}, voice 1 {total}")
    if total % bar_len:
        raise ValueError(f"{path}: tune is {total} long, not a whole number of {bar_len} bars")

    repeats = int(next(iter(setup.get("repeat", {"1": ""}))))
    mel = setup.get("melody", {})
    passes = [int(p) for p in mel.get("passes", mel.get("program", "0")).split(",")]

    ticks = lambda x: round(x * 4 * TPQ)
    us_per_whole = 60_000_000 / per_minute / beat
    mid = mido.MidiFile(type=1, ticks_per_beat=TPQ)
    meta = mido.MidiTrack()
    mid.tracks.append(meta)
    meta.append(mido.MetaMessage("track_name", name=head.get("T", "Kwaffels")))
    meta.append(mido.MetaMessage("copyright", text="Kwaffels"))
    meta.append(mido.MetaMessage("time_signature", numerator=num, denominator=den))
    meta.append(mido.MetaMessage("set_tempo", tempo=round(us_per_whole / 4)))

    def track(name, channel, program, opts, events):
        """events: (start, length, pitch, velocity[, program change before it])"""
        tr = mido.MidiTrack()
        tr.append(mido.MetaMessage("track_name", name=name))
        tr.append(mido.Message("program_change", channel=channel, program=program))
        tr.append(mido.Message("control_change", channel=channel, control=7, value=int(opts.get("volume", 120))))
        tr.append(mido.Message("control_change", channel=channel, control=10, value=int(opts.get("pan", 64))))
        tr.append(mido.Message("control_change", channel=channel, control=91, value=int(opts.get("reverb", 40))))
        msgs = []
        for ev in events:
            start, length, pitch, vel = ev[:4]
            if len(ev) > 4 and ev[4] is not None:
                msgs.append((ticks(start), 0, mido.Message("program_change", channel=channel, program=ev[4])))
            msgs.append((ticks(start), 2, mido.Message("note_on", channel=channel, note=pitch, velocity=vel)))
            # nothing may sound past the loop point
            off = min(ticks(start) + max(1, ticks(length)), ticks(total * repeats))
            msgs.append((off, 1,
                         mido.Message("note_off", channel=channel, note=pitch, velocity=0)))
        msgs.sort(key=lambda m: (m[0], m[1]))
        now = 0
        for at, _, msg in msgs:
            tr.append(msg.copy(time=at - now))
            now = at
        tr.append(mido.MetaMessage("end_of_track", time=ticks(total * repeats) - now))
        mid.tracks.append(tr)

    def vel_for(start, base):
        return min(127, base + (8 if start % bar_len == 0 else 0))

    # melody, with its instrument changing from pass to pass
    vel = int(mel.get("velocity", 92))
    legato = F(mel.get("legato", "9/10"))
    ev = []
    for r in range(repeats):
        prog = passes[r % len(passes)]
        first = True
        for start, length, pitches in melody:
            for p in pitches:
                ev.append((start + r * total, length * legato, p + int(mel.get("transpose", 0)),
                           vel_for(start, vel), prog if first else None))
                first = False
    track("Melodie", 0, passes[0], mel, ev)

    if second:
        v2 = setup.get("voice2", {})
        vel2 = int(v2.get("velocity", 70))
        ev = [(s + r * total, l * F(v2.get("legato", "19/20")), p, vel_for(s, vel2))
              for r in range(repeats) for s, l, ps in second for p in ps]
        track("Tweede stem", 1, int(v2.get("program", 0)), v2, ev)

    # accompaniment from the chord names
    if chords:
        spans = []
        for i, (s, name) in enumerate(chords):
            e = chords[i + 1][0] if i + 1 < len(chords) else total
            spans.append((s, e, parse_chord(name)))
        bass_opts, chord_opts = setup.get("bass", {}), setup.get("chords", {})
        bev, cev = accompany(spans, bar_len, num, den, bass_opts, chord_opts)
        if bass_opts:
            track("Bas", 2, int(bass_opts.get("program", 32)), bass_opts,
                  [(s + r * total, l, p, v) for r in range(repeats) for s, l, p, v in bev])
        if chord_opts:
            track("Akkoorden", 3, int(chord_opts.get("program", 24)), chord_opts,
                  [(s + r * total, l, p, v) for r in range(repeats) for s, l, p, v in cev])

    drums = setup.get("drums", {})
    if drums.get("style", "none") != "none":
        dev = []
        step = F(1, 8)
        n = int(total * repeats / step)
        for k in range(n):
            s = k * step
            if drums["style"] == "shaker":
                dev.append((s, F(1, 16), 70, 50 if k % 2 else 70))  # maracas
                if (s % bar_len) in (0, bar_len / 2):
                    dev.append((s, F(1, 8), 35, 60))  # soft kick
        track("Slagwerk", 9, 0, drums, dev)

    # write beside the target first, so a failed run leaves no half-written tune
    mid.save(outpath + ".tmp")
    os.replace(outpath + ".tmp", outpath)
    return mid.length


def voicing(tones, low=55):
    """Close-position chord with every tone in [low, low+12)."""
    return sorted(low + (t - low) % 12 for t in tones)


def bass_pitch(pc, low=40):
    return low + (pc - low) % 12


def accompany(spans, bar_len, num, den, bass_opts, chord_opts):
    style = chord_opts.get("style", "oompah")
    bvel, cvel = int(bass_opts.get("velocity", 80)), int(chord_opts.get("velocity", 55))
    bass_low = int(bass_opts.get("low", 40))
    chord_low = int(chord_opts.get("low", 55))
    bev, cev = [], []
    beat = F(1, den) if den == 4 or num % 3 else F(3, den)  # compound meters count dotted beats
    if den == 2:
        beat = F(1, 4)
    for s, e, (root, tones, bass) in spans:
        t = s
        while t < e:
            pos = t % bar_len
            step = min(beat, e - t)
            b = bass_pitch(bass, bass_low)
            fifth = bass_pitch((root + 7) % 12, bass_low)
            chord = voicing(tones, chord_low)
            if style == "waltz":
                if pos == 0:
                    bev.append((t, beat * F(9, 10), b if int(t / bar_len) % 2 == 0 else fifth, bvel))
                else:
                    for p in chord:
                        cev.append((t, beat * F(1, 2), p, cvel))
            elif style == "jig":
                half = bar_len / 2
                if pos % half == 0:
                    bev.append((t, F(1, 4) * F(9, 10), b if pos == 0 else fifth, bvel))
                    for p in chord:
                        cev.append((t + F(1, 4), F(1, 8) * F(3, 4), p, cvel))
                step = min(half - pos % half, e - t)
            elif style == "arp":
                # bass on the half bars, a harp-like broken chord going up and down in eighths
                if pos % (2 * beat) == 0 or t == s:
                    bev.append((t, min(2 * beat - pos % (2 * beat), e - t) * F(19, 20),
                                b if int(pos / (2 * beat)) % 2 == 0 else fifth, bvel))
                seq = chord + [chord[0] + 12] + chord[1:][::-1]
                u = t
                while u < min(t + beat, e):
                    k = int((u - s) / F(1, 8))
                    cev.append((u, F(1, 4), seq[k % len(seq)], cvel))
                    u += F(1, 8)
            elif style == "hold":
                if t == s or pos == 0:
                    length = min(e, t - pos + bar_len) - t
                    bev.append((t, length * F(19, 20), b, bvel))
                    for p in chord:
                        cev.append((t, length * F(19, 20), p, cvel))
                    step = length
            else:  # oompah: bass on the strong beats, chords on the off beats
                index = int(pos / beat)
                if index % 2 == 0:
                    bev.append((t, beat * F(9, 10), b if index % 4 == 0 or num < 4 else fifth, bvel))
                else:
                    for p in chord:
                        cev.append((t, beat * F(1, 2), p, cvel))
            t += step
    return bev, cev


if __name__ == "__main__":
    seconds = build(sys.argv[1], sys.argv[2])
    print(f"{sys.argv[2]}: {seconds:.1f} s")
