#!/usr/bin/env python3
"""tools/soundfont/subset_soundfont.py on a small soundfont and MIDI files made here: the tunes'
presets are found (program changes, bank select, the drum channel, running status), only those
presets are kept with their instruments and samples, a stereo sample brings its partner, every
kept sample's data is copied byte for byte, and a preset the soundfont lacks is refused.
Standard library only."""
import importlib.util
import pathlib
import struct
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "soundfont" / "subset_soundfont.py"
module_spec = importlib.util.spec_from_file_location("subset_soundfont", TOOL)
subset_soundfont = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(subset_soundfont)

GEN_KEY_RANGE, GEN_INSTRUMENT, GEN_SAMPLE = 43, 41, 53
MONO, RIGHT, LEFT = 1, 2, 4


def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def name(text):
    return text.encode().ljust(20, b"\0")


def soundfont(presets, instruments, samples):
    """presets: (name, bank, program, [zone gens]); instruments: (name, [zone gens]);
    samples: (name, points, type, link). A zone is a list of (operator, amount)."""
    smpl, shdr = b"", b""
    for sample_name, points, kind, link in samples:
        start = len(smpl) // 2
        smpl += struct.pack(f"<{len(points)}h", *points) + b"\0" * 2 * 46
        end = start + len(points)
        shdr += name(sample_name) + struct.pack("<5IBbHH", start, end, start + 1, end - 1,
                                                44100, 60, 0, link, kind)
    shdr += name("EOS") + b"\0" * 26

    def level(headers, terminal, header):
        out_h, bags, gens, mods = b"", b"", b"", b""
        count_bags = count_gens = 0
        for entry in headers:
            out_h += header(entry, count_bags)
            for zone in entry[-1]:
                bags += struct.pack("<HH", count_gens, 0)
                count_bags += 1
                for operator, amount in zone:
                    gens += struct.pack("<HH", operator, amount)
                    count_gens += 1
        out_h += terminal(count_bags)
        bags += struct.pack("<HH", count_gens, 0)
        return out_h, bags, gens + b"\0" * 4, b"\0" * 10

    phdr, pbag, pgen, pmod = level(
        presets, lambda n: name("EOP") + struct.pack("<HHH3I", 0, 0, n, 0, 0, 0),
        lambda p, n: name(p[0]) + struct.pack("<HHH3I", p[2], p[1], n, 0, 0, 0))
    inst, ibag, igen, imod = level(
        instruments, lambda n: name("EOI") + struct.pack("<H", n),
        lambda i, n: name(i[0]) + struct.pack("<H", n))
    info = chunk(b"LIST", b"INFO" + chunk(b"ifil", struct.pack("<HH", 2, 1)) +
                 chunk(b"INAM", b"test\0\0"))
    sdta = chunk(b"LIST", b"sdta" + chunk(b"smpl", smpl))
    pdta = chunk(b"LIST", b"pdta" + b"".join(chunk(c, b) for c, b in (
        (b"phdr", phdr), (b"pbag", pbag), (b"pmod", pmod), (b"pgen", pgen), (b"inst", inst),
        (b"ibag", ibag), (b"imod", imod), (b"igen", igen), (b"shdr", shdr))))
    return chunk(b"RIFF", b"sfbk" + info + sdta + pdta)


def parse(data):
    """{(bank, program): [[sample name, points...] per sample reached through its zones]}."""
    lists, pos = {}, 12
    while pos < len(data):
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        lists[data[pos + 8:pos + 12]] = data[pos + 12:pos + 8 + size]
        pos += 8 + size + (size & 1)
    sub = {}
    for key in (b"sdta", b"pdta"):
        body, p = lists[key], 0
        while p < len(body):
            size = struct.unpack("<I", body[p + 4:p + 8])[0]
            sub[body[p:p + 4]] = body[p + 8:p + 8 + size]
            p += 8 + size + (size & 1)
    recs = {k: [sub[k][i:i + n] for i in range(0, len(sub[k]), n)] for k, n in (
        (b"phdr", 38), (b"pbag", 4), (b"pgen", 4), (b"inst", 22), (b"ibag", 4), (b"igen", 4),
        (b"shdr", 46))}

    def gens(headers, bags, gen_list, index, offset):
        first = struct.unpack("<H", headers[index][offset:offset + 2])[0]
        last = struct.unpack("<H", headers[index + 1][offset:offset + 2])[0]
        for bag in range(first, last):
            g0, g1 = (struct.unpack("<H", bags[b][:2])[0] for b in (bag, bag + 1))
            for g in range(g0, g1):
                yield struct.unpack("<HH", gen_list[g])

    result = {}
    for p in range(len(recs[b"phdr"]) - 1):
        program, bank = struct.unpack("<HH", recs[b"phdr"][p][20:24])
        reached = []
        for op, inst in gens(recs[b"phdr"], recs[b"pbag"], recs[b"pgen"], p, 24):
            if op != GEN_INSTRUMENT:
                continue
            for op2, sample in gens(recs[b"inst"], recs[b"ibag"], recs[b"igen"], inst, 20):
                if op2 != GEN_SAMPLE:
                    continue
                header = recs[b"shdr"][sample]
                start, end, loop_start, loop_end = struct.unpack("<4I", header[20:36])
                points = struct.unpack(f"<{end - start}h", sub[b"smpl"][2 * start:2 * end])
                self_check = (loop_start - start, end - loop_end)
                link, kind = struct.unpack("<HH", header[42:46])
                partner = recs[b"shdr"][link][:20].rstrip(b"\0").decode() if kind & 0x0E else None
                reached.append((header[:20].rstrip(b"\0").decode(), points, self_check, partner))
        result[(bank, program)] = reached
    return result


def midi(*tracks):
    body = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), 480)
    for events in tracks:
        data = b"".join(bytes([0]) + bytes(e) for e in events) + b"\x00\xff\x2f\x00"
        body += b"MTrk" + struct.pack(">I", len(data)) + data
    return body


SAMPLES = [("piano", [1, 2, 3, 4], MONO, 0), ("flute", [5, 6, 7], MONO, 0),
           ("strings L", [8, 9, 10, 11, 12], LEFT, 3), ("strings R", [13, 14, 15, 16, 17], RIGHT, 2),
           ("kick", [18, 19], MONO, 0), ("organ", [20, 21, 22], MONO, 0)]
INSTRUMENTS = [("piano", [[(GEN_KEY_RANGE, 0x7F00)], [(GEN_SAMPLE, 0)]]),  # a global zone first
               ("flute", [[(GEN_SAMPLE, 1)]]),
               ("strings", [[(GEN_SAMPLE, 2)]]),  # the left half only: the right comes along
               ("kick", [[(GEN_SAMPLE, 4)]]),
               ("organ", [[(GEN_SAMPLE, 5)]])]
PRESETS = [("Organ", 0, 19, [[(GEN_INSTRUMENT, 4)]]),
           ("Piano", 0, 0, [[(GEN_INSTRUMENT, 0)]]),
           ("Flute", 0, 73, [[(GEN_INSTRUMENT, 1)]]),
           ("Strings", 0, 48, [[(GEN_INSTRUMENT, 2)], [(GEN_INSTRUMENT, 1)]]),
           ("Strings 2", 8, 48, [[(GEN_INSTRUMENT, 2)]]),
           ("Drums", 128, 0, [[(GEN_INSTRUMENT, 3)]])]


class SubsetSoundfontTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.source = pathlib.Path(self.dir.name) / "full.sf2"
        self.source.write_bytes(soundfont(PRESETS, INSTRUMENTS, SAMPLES))

    def tune(self, filename, *tracks):
        path = pathlib.Path(self.dir.name) / filename
        path.write_bytes(midi(*tracks))
        return str(path)

    def test_presets_played(self):
        tune = self.tune("t.mid",
                         [(0xC0, 73), (0x90, 60, 100), (0x80, 60, 0),  # flute on channel 1
                          (0xB1, 0, 8), (0xC1, 48), (0x91, 60, 100), (60, 0),  # bank 8, running
                          (0xC2, 19), (0x92, 60, 0),  # organ chosen, only a note-off sounds
                          (0x99, 36, 90)])  # the drum channel, no program change
        self.assertEqual(subset_soundfont.presets_played(tune), {(0, 73), (8, 48), (128, 0)})

    def test_keeps_what_is_played_byte_for_byte(self):
        original = parse(self.source.read_bytes())
        out = pathlib.Path(self.dir.name) / "part.sf2"
        tune = self.tune("t.mid", [(0xC0, 48), (0x90, 60, 100)])
        subset_soundfont.main(["subset", str(self.source), str(out), tune])
        kept = parse(out.read_bytes())
        # The tune's preset and what every channel holds at the start; the organ is left out.
        self.assertEqual(set(kept), {(0, 0), (0, 48), (128, 0)})
        for preset in kept:
            self.assertEqual(kept[preset], original[preset])
        names = [s[0] for s in kept[(0, 48)]]
        self.assertEqual(names, ["strings L", "flute"])
        self.assertEqual(kept[(0, 48)][0][3], "strings R")  # the partner came along
        self.assertLess(out.stat().st_size, self.source.stat().st_size)

    def test_refuses_a_preset_the_soundfont_lacks(self):
        out = pathlib.Path(self.dir.name) / "part.sf2"
        tune = self.tune("t.mid", [(0xC0, 100), (0x90, 60, 100)])
        with self.assertRaises(ValueError):
            subset_soundfont.main(["subset", str(self.source), str(out), tune])

    def test_refuses_what_is_not_midi(self):
        path = pathlib.Path(self.dir.name) / "t.mid"
        path.write_bytes(b"RIFF....")
        with self.assertRaises(ValueError):
            subset_soundfont.presets_played(str(path))


if __name__ == "__main__":
    unittest.main()
