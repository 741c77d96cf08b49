"""Reading a Standard MIDI File for the tune checks of check-data.py: its notes, meter and
length, which notes of the melody fall a semitone off the chord under them, and the notes the
tune closes on. The file is read by mido."""
import io

import mido


class Tune:
    """The parts of a Standard MIDI File the checks need; raises ValueError on a bad file.

    notes: (channel, start tick, end tick, key), in order of start; a note left sounding ends at
    None. meter: (numerator, denominator) of the first time signature (4/4 if none)."""

    def __init__(self, data):
        try:
            midi = mido.MidiFile(file=io.BytesIO(data))
        except (OSError, EOFError, KeyError, IndexError) as err:
            raise ValueError(f"not a readable MIDI file: {err}") from err
        if midi.type == 2:
            raise ValueError("a type 2 file has no common time")
        self.division = midi.ticks_per_beat
        if self.division <= 0 or self.division & 0x8000:
            raise ValueError("time division must be a positive tick count per quarter")
        self.end, tempos, self.meter, self.notes = 0, [(0, 500000)], None, []
        for track in midi.tracks:
            self._read_track(track, tempos)
        self.meter = self.meter or (4, 4)
        tempos.sort(key=lambda t: t[0])  # stable: the default stays before a tempo set at tick 0
        self.seconds, prev_tick, tempo = 0.0, 0, 500000
        for t, new in tempos + [(self.end, None)]:
            self.seconds += (t - prev_tick) * tempo / self.division / 1e6
            prev_tick, tempo = t, new if new is not None else tempo
        self.notes.sort(key=lambda n: (n[1], n[0], n[3]))

    def _read_track(self, track, tempos):
        tick, sounding = 0, {}
        for message in track:
            tick += message.time
            self.end = max(self.end, tick)
            if message.type == "set_tempo":
                tempos.append((tick, message.tempo))
            elif message.type == "time_signature" and self.meter is None:
                self.meter = (message.numerator, message.denominator)
            elif message.type == "note_on" and message.velocity > 0:
                sounding.setdefault((message.channel, message.note), []).append(tick)
            elif message.type in ("note_on", "note_off") and \
                    sounding.get((message.channel, message.note)):
                self.notes.append((message.channel, sounding[(message.channel, message.note)].pop(0),
                                   tick, message.note))
        for (channel, key), starts in sounding.items():
            self.notes.extend((channel, start, None, key) for start in starts)

    def beat(self):
        """Ticks per beat: a quarter in 4/4 and 3/4, a dotted quarter in 6/8, a bar in 3/8."""
        num, den = self.meter
        ticks = self.division * 4 // den
        return ticks * 3 if den == 8 and num % 3 == 0 else ticks

    def bar(self):
        """Ticks per bar."""
        num, den = self.meter
        return self.division * 4 * num // den

    def melody_and_accompaniment(self):
        """The melody is the lowest channel that plays notes; the accompaniment every other
        channel but percussion (channel 10)."""
        pitched = [n for n in self.notes if n[0] != 9]
        melody_channel = min((n[0] for n in pitched), default=0)
        return ([n for n in pitched if n[0] == melody_channel],
                [n for n in pitched if n[0] != melody_channel])


def sounding_with(accompaniment, start, length):
    """Pitch classes of the accompaniment that sound at some time in [start, start + length)."""
    return {key % 12 for _, on, off, key in accompaniment
            if on < start + length and (off is None or off > start)}


def chord_of_beat(accompaniment, start, beat, bar, slack):
    """Pitch classes of the chord under the beat at start. A beat that sounds fewer than three
    of them takes the rest from its neighbour in the same chord: the beat after it (a bass note
    on the beat, the chord after it: oom-pah), unless a new bass note, lower than all it sounds,
    starts the next beat and an earlier beat of the same bar is there; then the chord is the one
    spread over this beat and the one before (an arpeggio such as bass-note-note-note, whose
    chord may change with the next bass note)."""
    chord = sounding_with(accompaniment, start, beat)
    if len(chord) >= 3:
        return chord
    here = [key for _, on, off, key in accompaniment
            if on < start + beat and (off is None or off > start)]
    next_beat = start + beat
    struck_next = [key for _, on, _, key in accompaniment if abs(on - next_beat) <= slack]
    if start % bar >= beat and here and struck_next and min(struck_next) < min(here):
        return chord | sounding_with(accompaniment, start - beat, beat)
    return chord | sounding_with(accompaniment, next_beat, beat)


def beat_chords(tune):
    """For each melody note, in order of onset: the chord under it (chord_of_beat) when it
    falls on a beat, else None."""
    melody, accompaniment = tune.melody_and_accompaniment()
    beat, bar = tune.beat(), tune.bar()
    slack = tune.division // 32  # a converter may start its notes a tick or two late
    chords = []
    for _, onset, _, _ in melody:
        start = (onset + slack) // beat * beat
        on_beat = onset - start <= slack
        chords.append(chord_of_beat(accompaniment, start, beat, bar, slack) if on_beat else None)
    return chords


def clashes(key, chord):
    """Whether the key lies a semitone from a note of the chord without being in it."""
    pc = key % 12
    return pc not in chord and bool({(pc + 1) % 12, (pc - 1) % 12} & chord)


def semitone_clashes(tune):
    """(clashing, counted): melody notes on a beat, over a chord, that clash with it."""
    melody, _ = tune.melody_and_accompaniment()
    under = [(n[3], chord) for n, chord in zip(melody, beat_chords(tune)) if chord]
    return sum(clashes(key, chord) for key, chord in under), len(under)


def pitch_classes(names):
    """The pitch classes of a passage written as note names, "A F# E C# | D E"; the bar lines
    are for the reader."""
    return [PITCH_CLASSES[name] for name in names.split() if name != "|"]


def find_passage(tune, names):
    """Indices into the melody (in order of onset) where it plays the notes `names` in a row."""
    want = pitch_classes(names)
    played = [n[3] % 12 for n in tune.melody_and_accompaniment()[0]]
    return [i for i in range(len(played) - len(want) + 1) if played[i:i + len(want)] == want]


def phrase_order(tune, phrases):
    """The labels of `phrases` ({label: note names of its opening}) in the order the melody
    plays them."""
    found = sorted((i, label) for label, names in phrases.items() for i in find_passage(tune, names))
    return "".join(label for _, label in found)


def closing_notes(tune):
    """(melody, bass) pitch classes that close the tune: the longest melody note of the last bar
    (the first of equals, so a pick-up into the next time round may follow it) and the lowest
    accompaniment note sounding with it."""
    melody, accompaniment = tune.melody_and_accompaniment()
    bar = tune.bar()
    last_bar = (tune.end - 1) // bar * bar - tune.division // 32
    closing = [n for n in melody if n[1] >= last_bar]
    if not closing:
        return None, None
    _, start, off, key = max(closing, key=lambda n: ((n[2] or tune.end) - n[1], -n[1]))
    length = (off or tune.end) - start
    under = [n for n in accompaniment if n[1] < start + length and (n[2] is None or n[2] > start)]
    return key % 12, min(under, key=lambda n: n[3])[3] % 12 if under else None


NOTE_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
PITCH_CLASSES = {name: pc for pc, names in enumerate(
    [("C", "B#"), ("C#", "Db"), ("D",), ("D#", "Eb"), ("E", "Fb"), ("F", "E#"), ("F#", "Gb"), ("G",),
     ("G#", "Ab"), ("A",), ("A#", "Bb"), ("B", "Cb")]) for name in names}
