#!/usr/bin/env python3
"""Move the end of every track of a MIDI file from abc2midi back onto the last bar line.

abc2midi closes each track a few ticks after the last note has ended; a player that loops the
tune would leave that short gap before every new time round. The notes themselves are kept: the
last of them ends on the bar line already.

Usage: end_on_bar.py tune.mid   (rewritten in place)
"""
import os
import sys

import mido


def bar_ticks(mid):
    for track in mid.tracks:
        for msg in track:
            if msg.type == "time_signature":
                return mid.ticks_per_beat * 4 * msg.numerator // msg.denominator
    return mid.ticks_per_beat * 4


def end_on_bar(path):
    mid = mido.MidiFile(path)
    bar = bar_ticks(mid)
    last_note, before_end = 0, []
    for track in mid.tracks:
        now = 0
        for msg in track:
            if msg.type == "end_of_track":
                break
            now += msg.time
            if msg.type in ("note_on", "note_off"):
                last_note = max(last_note, now)
        before_end.append(now)
    end = -(-last_note // bar) * bar  # the first bar line at or after the last note
    for track, now in zip(mid.tracks, before_end):
        if track and track[-1].type == "end_of_track":
            track[-1].time = max(0, end - now)
    mid.save(path + ".tmp")
    os.replace(path + ".tmp", path)
    return mid.length


if __name__ == "__main__":
    for name in sys.argv[1:]:
        print(f"{name}: {end_on_bar(name):.1f} s")
