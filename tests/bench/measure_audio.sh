#!/bin/sh
# Measures what sound costs the game: launch to splash and the start-up step with and without
# the audio device and music, resident memory with music playing against a bare Qt window, and
# whether the speaker output (SDL's disk driver) sounds while the music plays and falls silent
# after the music icon. Needs an X server (DISPLAY, e.g. Xvfb :99) and a build directory.
# Usage: tests/bench/measure_audio.sh [build-dir] [runs]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-10}
BENCH="$BUILD/tests/bench/bench_audiostart"
export DISPLAY="${DISPLAY:-:99}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$BUILD"  # the tunes are found under the current directory

# Groups the lines "<what> <number> ms" by <what> and prints the median of each group.
medians() {
  awk '{for (i = 2; i <= NF; i++) if ($i == "ms") { key = $1; for (j = 2; j < i - 1; j++) key = key " " $j; print key "\t" $(i-1) }}' |
    sort -t "$(printf '\t')" -k1,1 -k2,2n |
    awk -F '\t' '{n[$1]++; v[$1, n[$1]] = $2}
      END {for (k in n) {c = n[k]; m = (c % 2) ? v[k, (c+1)/2] : (v[k, c/2] + v[k, c/2+1]) / 2;
           printf "  %-40s median %6.1f ms (min %.1f, max %.1f, %d runs)\n", k, m, v[k, 1], v[k, c], c}}' | sort
}

for what in splash startup; do
  for variant in "" --silent; do
    i=0
    while [ $i -lt "$RUNS" ]; do
      KWAFFELS_LAUNCH_NS=$(date +%s%N) "$BENCH" $what $variant 2>/dev/null
      i=$((i+1))
    done
  done
done | medians

echo "memory (after 3 s on the main screen):"
"$BENCH" rss 2>/dev/null
"$BENCH" rss --silent 2>/dev/null
"$BENCH" bare 2>/dev/null
/usr/bin/time -f "sound  whole run: max RSS %M kB, %e s" "$BENCH" rss >/dev/null 2>/tmp/kwaffels-time.txt || true
tail -1 /tmp/kwaffels-time.txt

echo "speaker output (SDL disk driver):"
RAW=$(mktemp /tmp/kwaffels-audio.XXXXXX)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$RAW" "$BENCH" disk 2>/dev/null > "$RAW.times"
python3 - "$RAW" "$RAW.times" <<'PY'
import struct, sys
raw, times = sys.argv[1], sys.argv[2]
marks = dict(line.split()[:2] for line in open(times))
data = open(raw, "rb").read()
rate = 32000 * 2 * 2  # bytes per second: the device's 32 kHz, stereo, 16 bit
def peak(start_ms, end_ms):
    a = int(start_ms / 1000 * rate) // 4 * 4
    b = min(len(data), int(end_ms / 1000 * rate) // 4 * 4)
    if b <= a: return None
    n = (b - a) // 2
    return max(abs(s) for s in struct.unpack("<%dh" % n, data[a:a + n * 2]))
start, click, end = int(marks["playing-from"]), int(marks["click"]), int(marks["end"])
# Margins of half a second around the marks absorb the device buffers and the driver's pace.
playing = peak(start + 500, click - 200)
after = peak(click + 500, end - 200)
print("  while playing: peak %s of 32767; after the music icon: peak %s (state after click %s)"
      % (playing, after, marks.get("state-after-click")))
print("  " + ("OK" if playing and playing > 1000 and after == 0 else "NOT AS EXPECTED"))
PY
rm -f "$RAW" "$RAW.times"
