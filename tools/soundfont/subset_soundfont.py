#!/usr/bin/env python3
"""Writes the part of a General MIDI soundfont (SF2) that the game's tunes play.

The synthesiser loads a soundfont whole, every instrument's samples included, and keeps it in
memory for the run; the tunes use about a dozen of its instruments. This copies the presets the
tunes select (bank and program at each note, the drum kit on channel 10), their instruments and
the samples those use, byte for byte, into a smaller soundfont: the notes that sound are made
from the same data with the same settings, so the music sounds the same.

Usage: subset_soundfont.py <soundfont.sf2> <output.sf2> <tune.mid>...
"""
import struct
import sys

import mido

DRUM_CHANNEL = 9
DRUM_BANK = 128
GEN_INSTRUMENT = 41
GEN_SAMPLE_ID = 53
SAMPLE_PADDING = 46  # zero points after every sample, as the SF2 format asks


def presets_played(path):
    """The (bank, program) pairs sounding at a note in a MIDI file, read by mido."""
    try:
        midi = mido.MidiFile(path)
    except (OSError, EOFError, KeyError, IndexError) as err:
        raise ValueError(f"{path}: not a MIDI file ({err})") from err
    played = set()
    for track in midi.tracks:
        program, bank = [0] * 16, [0] * 16
        for message in track:
            if message.type == "program_change":
                program[message.channel] = message.program
            elif message.type == "control_change" and message.control == 0:
                bank[message.channel] = message.value
            elif message.type == "note_on" and message.velocity > 0:
                drums = message.channel == DRUM_CHANNEL
                played.add((DRUM_BANK if drums else bank[message.channel],
                            program[message.channel]))
    return played


def chunks(data, start, end):
    """The sub-chunks of a RIFF list body: {id: bytes}."""
    found = {}
    while start + 8 <= end:
        cid, size = data[start:start + 4], struct.unpack("<I", data[start + 4:start + 8])[0]
        found[cid] = (start, data[start + 8:start + 8 + size])
        start += 8 + size + (size & 1)
    return found


def records(body, size):
    return [body[k:k + size] for k in range(0, len(body), size)]


def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def riff_list(kind, body):
    return chunk(b"LIST", kind + body)


def subset(source, wanted):
    with open(source, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"sfbk":
        raise ValueError(f"{source}: not a soundfont")
    lists = {}
    pos = 12
    while pos + 8 <= len(data):
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if data[pos:pos + 4] == b"LIST":
            lists[data[pos + 8:pos + 12]] = data[pos + 12:pos + 8 + size]
        pos += 8 + size + (size & 1)
    sdta = {cid: body for cid, (_, body) in chunks(lists[b"sdta"], 0, len(lists[b"sdta"])).items()}
    pdta = {cid: body for cid, (_, body) in chunks(lists[b"pdta"], 0, len(lists[b"pdta"])).items()}
    if b"sm24" in sdta:
        raise ValueError("24-bit soundfonts are not handled")
    smpl = sdta[b"smpl"]
    phdr, pbag, pmod, pgen = (records(pdta[k], n) for k, n in
                              ((b"phdr", 38), (b"pbag", 4), (b"pmod", 10), (b"pgen", 4)))
    inst, ibag, imod, igen, shdr = (records(pdta[k], n) for k, n in
                                    ((b"inst", 22), (b"ibag", 4), (b"imod", 10), (b"igen", 4),
                                     (b"shdr", 46)))

    def bag_ranges(bags, index):
        gen0, mod0 = struct.unpack("<HH", bags[index])
        gen1, mod1 = struct.unpack("<HH", bags[index + 1])
        return (gen0, gen1), (mod0, mod1)

    def zones(headers, bags, index, offset):
        first = struct.unpack("<H", headers[index][offset:offset + 2])[0]
        last = struct.unpack("<H", headers[index + 1][offset:offset + 2])[0]
        return range(first, last)

    def gen_amount(gen):
        return struct.unpack("<HH", gen)

    kept_presets = [p for p in range(len(phdr) - 1)
                    if struct.unpack("<HH", phdr[p][20:24])[::-1] in wanted]
    found = {struct.unpack("<HH", phdr[p][20:24])[::-1] for p in kept_presets}
    if found != wanted:
        raise ValueError(f"presets missing from the soundfont: {sorted(wanted - found)}")

    def referenced(headers, bags, gens, offset, kept, operator):
        refs = set()
        for h in kept:
            for z in zones(headers, bags, h, offset):
                (g0, g1), _ = bag_ranges(bags, z)
                refs.update(gen_amount(gens[g])[1] for g in range(g0, g1)
                            if gen_amount(gens[g])[0] == operator)
        return sorted(refs)

    kept_insts = referenced(phdr, pbag, pgen, 24, kept_presets, GEN_INSTRUMENT)
    kept_samples = set(referenced(inst, ibag, igen, 20, kept_insts, GEN_SAMPLE_ID))
    # A stereo sample brings its partner along.
    for s in list(kept_samples):
        link, kind = struct.unpack("<HH", shdr[s][42:46])
        if kind & 0x0E and link < len(shdr) - 1:
            kept_samples.add(link)
    kept_samples = sorted(kept_samples)
    inst_map = {old: new for new, old in enumerate(kept_insts)}
    sample_map = {old: new for new, old in enumerate(kept_samples)}

    def copy_level(headers, bags, mods, gens, kept, offset, operator, remap, terminal):
        out_headers, out_bags, out_mods, out_gens = [], [], [], []
        for h in kept + [None]:
            header = headers[h] if h is not None else terminal
            out_headers.append(header[:offset] + struct.pack("<H", len(out_bags)) +
                               header[offset + 2:])
            if h is None:
                break
            for z in zones(headers, bags, h, offset):
                (g0, g1), (m0, m1) = bag_ranges(bags, z)
                out_bags.append(struct.pack("<HH", len(out_gens), len(out_mods)))
                out_mods.extend(mods[m0:m1])
                for g in range(g0, g1):
                    op, amount = gen_amount(gens[g])
                    if op == operator:
                        amount = remap[amount]
                    out_gens.append(struct.pack("<HH", op, amount))
        out_bags.append(struct.pack("<HH", len(out_gens), len(out_mods)))
        out_mods.append(b"\0" * 10)
        out_gens.append(b"\0" * 4)
        return out_headers, out_bags, out_mods, out_gens

    new_phdr, new_pbag, new_pmod, new_pgen = copy_level(
        phdr, pbag, pmod, pgen, kept_presets, 24, GEN_INSTRUMENT, inst_map, phdr[-1])
    new_inst, new_ibag, new_imod, new_igen = copy_level(
        inst, ibag, imod, igen, kept_insts, 20, GEN_SAMPLE_ID, sample_map, inst[-1])

    new_smpl = bytearray()
    new_shdr = []
    points = len(smpl) // 2
    for s in kept_samples:
        name = shdr[s][:20]
        start, end, loop_start, loop_end, rate = struct.unpack("<5I", shdr[s][20:40])
        pitch, correction, link, kind = struct.unpack("<BbHH", shdr[s][40:46])
        stop = min(points, end + SAMPLE_PADDING)
        shift = len(new_smpl) // 2 - start
        new_smpl += smpl[2 * start:2 * stop]
        new_smpl += b"\0" * 2 * max(0, end + SAMPLE_PADDING - stop)
        new_link = sample_map.get(link, 0) if kind & 0x0E else link
        new_shdr.append(name + struct.pack("<5IBbHH", start + shift, end + shift,
                                           loop_start + shift, loop_end + shift, rate,
                                           pitch, correction, new_link, kind))
    new_shdr.append(shdr[-1])

    body = b"sfbk"
    body += riff_list(b"INFO", lists[b"INFO"])
    body += riff_list(b"sdta", chunk(b"smpl", bytes(new_smpl)))
    body += riff_list(b"pdta", b"".join(chunk(cid, b"".join(recs)) for cid, recs in (
        (b"phdr", new_phdr), (b"pbag", new_pbag), (b"pmod", new_pmod), (b"pgen", new_pgen),
        (b"inst", new_inst), (b"ibag", new_ibag), (b"imod", new_imod), (b"igen", new_igen),
        (b"shdr", new_shdr))))
    return chunk(b"RIFF", body)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    wanted = {(0, 0), (DRUM_BANK, 0)}  # what every channel holds before a tune chooses
    for tune in argv[3:]:
        wanted |= presets_played(tune)
    result = subset(argv[1], wanted)
    with open(argv[2], "wb") as out:
        out.write(result)


if __name__ == "__main__":
    main(sys.argv)
