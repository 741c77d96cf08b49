#!/bin/sh
# Measures what the scale factor costs: launch to splash and to the main screen, resident memory
# with music playing and processor use while the title scrolls and the music plays, at factor 1
# and 2 on the X servers given (default :96, a 1920 x 1080 screen), and the help roll's tick at
# factor 1 and 2. Needs Xvfb servers (e.g. `Xvfb :98 -screen 0 3840x2160x24`) with a window
# manager for maximising, and a build directory.
# Usage: tests/bench/measure_scale.sh [build-dir] [runs] [display ...]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-5}
[ $# -gt 2 ] && shift 2 || set -- :96
BENCH="$BUILD/tests/bench/bench_audiostart"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$BUILD"  # the tunes are found under the current directory

median() { sort -n | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2;
  printf "median %6.1f ms (min %.1f, max %.1f, %d runs)", m, v[1], v[NR], NR}'; }

for display in "$@"; do
  size=$(DISPLAY=$display xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}')
  echo "display $display ($size)"
  for factor in 1 2; do
    export DISPLAY=$display KWAFFELS_SCALE=$factor
    for what in splash main; do
      i=0
      while [ $i -lt "$RUNS" ]; do
        KWAFFELS_LAUNCH_NS=$(date +%s%N) timeout 30 "$BENCH" $what 2>/dev/null |
          sed -n 's/.*launch to .* \([0-9.]*\) ms$/\1/p'
        i=$((i+1))
      done | median | sed "s/^/  factor $factor launch to $what: /"
      echo
    done
    timeout 30 "$BENCH" rss 2>/dev/null | grep -v opening | sed 's/^/  /'
    timeout 30 "$BENCH" idle 2>/dev/null | grep -v opening | sed 's/^/  /'
  done
done
unset KWAFFELS_SCALE

echo "help roll tick, 3000 lines (offscreen):"
for factor in 1 2; do
  KWAFFELS_SCALE=$factor QT_QPA_PLATFORM=offscreen "$BUILD/tests/bench/bench_help" \
    --benchmark_filter='BM_Tick/3000' 2>/dev/null | awk -v f=$factor '/BM_Tick\// {print "  factor " f ": " $0}'
done
