#!/bin/sh
# Measures the balance of the game's sound as the speaker gets it: bench_mix plays each effect
# alone and each tune with the effects over it through the game's own players into SDL's disk
# driver; this prints the loudness (EBU R128 integrated, LUFS, by ffmpeg's ebur128 filter) of
# every effect and tune, the peak of every mix, and the clipped samples.
# Targets: each effect at least 6 LU above every tune, "fout" quieter than "goed", the tunes
# within +-1.5 LU of their mean, no clipped sample anywhere. The effects are short, so their
# figures move by about 0.5 LU from one run to the next.
# Needs ffmpeg and a build directory.
# Usage: tests/bench/measure_mix.sh [build-dir] [seconds of music per tune] [tune...]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_OF_MUSIC=${2:-100}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
command -v ffmpeg >/dev/null || { echo "needs ffmpeg (apt-get install ffmpeg)" >&2; exit 2; }
OUT=$(mktemp -d /tmp/kwaffels-mix.XXXXXX)
trap 'rm -rf "$OUT"' EXIT

# The disk driver renders as fast as it can; the effects are timed by the file's growth.
SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 \
  "$BUILD/tests/bench/bench_mix" "$ROOT/data/Geluid" "$OUT" "$SECONDS_OF_MUSIC" "$@" > "$OUT/marks" 2>/dev/null

python3 - "$OUT" <<'PY'
import array, os, re, subprocess, sys
out = sys.argv[1]
RATE, FRAME = 32000, 4  # the device's rate (SdlAudio::Frequency)
marks = {}
for line in open(os.path.join(out, "marks")):
    name, what, offset = line.split()
    marks.setdefault(name, []).append((what, int(offset) // FRAME * FRAME))

def samples(name, start, end):
    data = array.array("h")
    with open(os.path.join(out, name + ".raw"), "rb") as f:
        f.seek(start)
        data.frombytes(f.read((end - start) // 2 * 2))
    return data

def peak_db(data):
    top = max((abs(s) for s in data), default=0)
    return 20 * __import__("math").log10(top / 32768) if top else float("-inf")

def clipped(data):
    return sum(1 for s in data if s >= 32767 or s <= -32768)

def lufs(name, start, end):
    cmd = ["ffmpeg", "-hide_banner", "-nostats", "-f", "s16le", "-ar", str(RATE), "-ac", "2",
           "-ss", "%.3f" % (start / RATE / FRAME), "-t", "%.3f" % ((end - start) / RATE / FRAME),
           "-i", os.path.join(out, name + ".raw"), "-af", "ebur128=framelog=verbose", "-f", "null", "-"]
    text = subprocess.run(cmd, capture_output=True, text=True).stderr
    found = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", text)
    return float(found[-1]) if found else float("nan")

effects = {}
print("effects alone:")
for name in ("goed", "fout"):
    (_, start), (_, end) = marks[name][:2]
    end = min(end, os.path.getsize(os.path.join(out, name + ".raw")))
    data = samples(name, start, end)
    effects[name] = lufs(name, start, end)
    print("  %-5s %6.1f LUFS  peak %6.1f dBFS  clipped %d" % (name, effects[name], peak_db(data), clipped(data)))
print("  fout - goed: %+.1f dB (want below 0)" % (effects["fout"] - effects["goed"]))

print("tunes (music alone from 0.5 s on; then %s effects over it):" % "the")
levels, worst_clip = {}, 0
for name, ms in marks.items():
    if name in effects:
        continue
    music = dict(ms)
    start, stop = music["music"] + int(0.5 * RATE) * FRAME, music["effects"]
    levels[name] = lufs(name, start, stop)
    alone = samples(name, start, stop)
    hits = [(what, at, ms[i + 1][1]) for i, (what, at) in enumerate(ms) if what in effects]
    mix_peak, mix_clip = float("-inf"), 0
    for what, at, end in hits:
        data = samples(name, at, end + RATE * FRAME // 2)
        mix_peak, mix_clip = max(mix_peak, peak_db(data)), mix_clip + clipped(data)
    worst_clip += mix_clip + clipped(alone)
    print("  %-12s %6.1f LUFS  peak %6.1f dBFS  with effects: peak %6.1f dBFS, clipped %d"
          % (name, levels[name], peak_db(alone), mix_peak, mix_clip + clipped(alone)))
mean = sum(levels.values()) / len(levels)
spread = max(abs(v - mean) for v in levels.values())
loudest = max(levels.values())
print("music mean %.1f LUFS, loudest tune %.1f LUFS: goed %.1f and fout %.1f LU above that "
      "(want 6 or more); tunes within +-%.1f LU of the mean (want 1.5); clipped samples in all: %d"
      % (mean, loudest, effects["goed"] - loudest, effects["fout"] - loudest, spread, worst_clip))
PY
