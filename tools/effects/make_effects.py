#!/usr/bin/env python3
"""Synthesise the two answer sounds, goed.wav and fout.wav.

Mono, 22050 Hz, 16-bit PCM. Every note is a soft bell (a few sine partials
with their own decays); the whole sound gets a short fade in and out so it
never clicks, and is scaled to its own peak level. Both stand at least 6 LU above
the loudest tune (EBU R128 loudness as the game plays them, tests/bench/measure_mix.sh),
so a child hears them over the music; the right-answer sound is the one that must
stand out, the wrong-answer sound is gentler, 2 to 3 LU quieter. The peaks leave
room for the music under them: an effect over the loudest moment of a tune still
does not clip.
"""
import math
import pathlib
import struct
import wave

RATE = 22050
GOED_PEAK_DBFS = -4.0
FOUT_PEAK_DBFS = -6.0
OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "Geluid"


def bell(buf, start, freq, length, partials, gain=1.0, bend=0.0):
    """Add one note to buf. partials: (frequency ratio, amplitude, decay per second).
    bend glides the pitch by that many semitones over the note (0 = steady)."""
    first = int(start * RATE)
    n = int(length * RATE)
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * 2 ** (bend * t / length / 12)
        # 6 ms attack and 25 ms release, so a note never starts or stops with a click
        attack = min(1.0, t / 0.006, (n - i) / (0.025 * RATE))
        s = 0.0
        for k, (ratio, amp, decay) in enumerate(partials):
            phase[k] += 2 * math.pi * f * ratio / RATE
            s += amp * math.exp(-decay * t) * math.sin(phase[k])
        j = first + i
        if j < len(buf):
            buf[j] += gain * attack * s


def finish(buf, peak_dbfs, fade_in=0.004, fade_out=0.05):
    n = len(buf)
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(a):
        buf[i] *= i / a
    for i in range(b):
        buf[n - 1 - i] *= i / b
    peak = max(abs(x) for x in buf)
    scale = 10 ** (peak_dbfs / 20) / peak
    return [x * scale for x in buf]


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", round(x * 32767)) for x in samples))


def goed():
    # A bright rising arpeggio C6 E6 G6 C7, the last note left to ring: the slow decay of the
    # lower partials keeps it loud over the music without a higher peak.
    glock = [(1.0, 1.0, 3.0), (2.0, 0.35, 6.0), (3.0, 0.12, 14.0), (4.2, 0.06, 20.0)]
    buf = [0.0] * int(0.75 * RATE)
    for k, midi in enumerate([84, 88, 91, 96]):
        freq = 440 * 2 ** ((midi - 69) / 12)
        bell(buf, 0.075 * k, freq, 0.75 - 0.075 * k, glock, gain=0.8 if k < 3 else 1.0)
    return finish(buf, GOED_PEAK_DBFS, fade_out=0.12)


def fout():
    # A soft "oh-oh": two mellow, slightly sagging notes a minor third apart, dying away quickly.
    soft = [(1.0, 1.0, 8.0), (2.0, 0.25, 14.0), (3.0, 0.08, 20.0)]
    buf = [0.0] * int(0.6 * RATE)
    bell(buf, 0.0, 440 * 2 ** ((67 - 69) / 12), 0.24, soft, bend=-0.4)
    bell(buf, 0.22, 440 * 2 ** ((64 - 69) / 12), 0.38, soft, bend=-0.8)
    return finish(buf, FOUT_PEAK_DBFS, fade_out=0.15)


if __name__ == "__main__":
    write("goed.wav", goed())
    write("fout.wav", fout())
