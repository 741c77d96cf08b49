#!/bin/sh
# Measures what the game costs at the scale factors 1 and 1.75 on a 1920 x 1080 screen and 3.5
# on a 3840 x 2160 screen, side by side in one run with a bare Qt window of the same size
# (tests/bench/barewindow), so that a busy machine moves both alike:
#  - launch to splash: from the launch until the first window is mapped by the window manager
#    and until something is first drawn into it (tests/bench/launchwatch, the X server's view),
#    game and bare window launched in turn, medians; with the processor time both had used by
#    then and the game's own start-up marks;
#  - resident memory with the main screen up and the music playing (the name prompt answered
#    with xdotool, 3 s later), against a bare maximised window;
#  - processor use over 20 s with the title scrolling and the music playing (/proc/PID/stat);
#  - the help roll's tick at 3000 lines and the judged answer with its top-10 write.
# The music goes to SDL's disk driver, which takes it at the pace of a sound card; the peak of
# what it wrote shows that the synthesiser really played.
# Starts its own Xvfb servers, each with openbox as window manager, and runs in a D-Bus session
# of its own as a desktop would (without one, every Qt program launches a bus of its own while
# it starts); needs xvfb, openbox, xdotool, x11-utils and dbus, and a build directory with the
# benchmarks built.
# Usage: tests/bench/measure_scale.sh [build-dir] [runs] [memory runs]
#   KWAFFELS_PROGRAM=<path> measures another build of the game (an older one, say) against the
#   same baseline; its Beeld, Geluid and Data folders must lie beside it.
set -eu
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$0" "$@"
fi
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-5}
MEMORY_RUNS=${3:-3}
GAME=$(cd "$(dirname "${KWAFFELS_PROGRAM:-$BUILD/kwaffels}")" && pwd)/$(basename "${KWAFFELS_PROGRAM:-kwaffels}")
BARE="$BUILD/tests/bench/barewindow"
WATCH="$BUILD/tests/bench/launchwatch"
WORK=$(mktemp -d /tmp/kwaffels-measure.XXXXXX)
# shellcheck source=tests/bench/displays.sh
. "$(dirname "$0")/displays.sh"

# Median, least and largest of the numbers on standard input.
median() { sort -n | awk '{v[NR] = $1} END {if (!NR) {print "-"; exit}
  m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.1f (%.1f-%.1f)", m, v[1], v[NR]}'; }
median_only() { sort -n | awk '{v[NR] = $1} END {if (NR) print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# The splash's size at a factor, as the game rounds it: 479 x 346 design pixels.
splash_size() { awk -v f="$1" 'BEGIN {printf "%d %d", int(479 * f + 0.5), int(346 * f + 0.5)}'; }

launch_figures() {  # display factor
  display=$1 factor=$2
  out="$WORK/launch-$factor"
  : >"$out.game"; : >"$out.bare"; : >"$out.marks"
  i=0
  while [ $i -lt "$RUNS" ]; do
    # The order alternates, so neither side always comes first after a pause.
    for who in $( [ $((i % 2)) -eq 0 ] && echo "bare game" || echo "game bare"); do
      if [ "$who" = game ]; then
        (cd "$(dirname "$GAME")" && DISPLAY=$display KWAFFELS_SCALE=$factor KWAFFELS_MARKS=1 \
          SDL_AUDIODRIVER=dummy "$WATCH" -- "$GAME" 2>>"$out.marks" >>"$out.game") || true
      else
        # shellcheck disable=SC2046
        DISPLAY=$display "$WATCH" -- "$BARE" $(splash_size "$factor") >>"$out.bare" 2>/dev/null || true
      fi
    done
    i=$((i + 1))
  done
  gm=$(awk '{print $2}' "$out.game" | median_only); bm=$(awk '{print $2}' "$out.bare" | median_only)
  gd=$(awk '{print $5}' "$out.game" | median_only); bd=$(awk '{print $5}' "$out.bare" | median_only)
  printf "  factor %-4s mapped: game %s ms, bare %s ms, ratio %s\n" "$factor" \
    "$(awk '{print $2}' "$out.game" | median)" "$(awk '{print $2}' "$out.bare" | median)" \
    "$(awk -v g="$gm" -v b="$bm" 'BEGIN {printf "%.2f", g / b}')"
  printf "  factor %-4s drawn:  game %s ms, bare %s ms, ratio %s\n" "$factor" \
    "$(awk '{print $5}' "$out.game" | median)" "$(awk '{print $5}' "$out.bare" | median)" \
    "$(awk -v g="$gd" -v b="$bd" 'BEGIN {printf "%.2f", g / b}')"
  gc=$(awk '{print $8}' "$out.game" | median_only); bc=$(awk '{print $8}' "$out.bare" | median_only)
  printf "  factor %-4s processor time until drawn: game %s ms, bare %s ms, ratio %s\n" "$factor" \
    "$(awk '{print $8}' "$out.game" | median)" "$(awk '{print $8}' "$out.bare" | median)" \
    "$(awk -v g="$gc" -v b="$bc" 'BEGIN {printf "%.2f", g / b}')"
  if [ -s "$out.marks" ]; then
    echo "    the game's own marks, median ms after the launch:"
    awk '$1 == "mark" {name = $3; for (i = 4; i <= NF; i++) name = name " " $i;
           if (!(name in seen)) {seen[name] = ++n; names[n] = name} print seen[name] "\t" $2 "\t" name}' "$out.marks" |
      sort -t "$(printf '\t')" -k1,1n -k2,2n |
      awk -F '\t' '{c[$1]++; v[$1, c[$1]] = $2; name[$1] = $3}
        END {for (k = 1; k in c; k++) {m = (c[k] % 2) ? v[k, (c[k]+1)/2] : (v[k, c[k]/2] + v[k, c[k]/2+1]) / 2;
             printf "    %7.1f  %s\n", m, name[k]}}'
  fi
}

# Resident memory 3 s after the name is given and processor use over the 20 s that follow.
memory_figures() {  # display factor
  display=$1 factor=$2
  out="$WORK/memory-$factor"
  : >"$out"
  i=0
  while [ $i -lt "$MEMORY_RUNS" ]; do
    raw="$WORK/music.raw"
    (cd "$(dirname "$GAME")" && DISPLAY=$display KWAFFELS_SCALE=$factor SDL_AUDIODRIVER=disk \
      SDL_DISKAUDIOFILE="$raw" exec "$GAME" >/dev/null 2>&1) &
    pid=$!
    prompt=$(DISPLAY=$display timeout 30 xdotool search --sync --name 'JE NAAM IS' | head -1)
    sleep 0.3
    DISPLAY=$display xdotool windowactivate --sync "$prompt" type --delay 10 Meetkind
    DISPLAY=$display xdotool key Return
    sleep 3
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 20
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    peak=$(python3 -c "import array,sys; a=array.array('h'); a.frombytes(open(sys.argv[1],'rb').read()[-4*32000*10:]); print(max(map(abs,a)) if a else 0)" "$raw")
    echo "$rss $((after - before)) $peak" >>"$out"
    rm -f "$raw"
    i=$((i + 1))
  done
  ticks=$(getconf CLK_TCK)
  DISPLAY=$display "$BARE" --maximised >/dev/null 2>&1 &
  bare=$!
  sleep 3
  bare_rss=$(awk '/^VmRSS/ {print $2}' "/proc/$bare/status")
  kill "$bare"; wait "$bare" 2>/dev/null || true
  printf "  factor %-4s memory with music: %s MiB (bare maximised window %.1f MiB); idle: %s %% of a core; music peak %s of 32767\n" \
    "$factor" "$(awk '{print $1 / 1024}' "$out" | median)" "$(awk -v k="$bare_rss" 'BEGIN {print k / 1024}')" \
    "$(awk -v t="$ticks" '{print $2 / t / 20 * 100}' "$out" | median)" "$(awk '{print $3}' "$out" | median_only)"
}

echo "program: $GAME"
FULL_HD=$(start_display 1920x1080)
UHD=$(start_display 3840x2160)
echo "launch to splash, $RUNS runs each, game and bare window in turn:"
launch_figures "$FULL_HD" 1
launch_figures "$FULL_HD" 1.75
launch_figures "$UHD" 3.5
echo "memory and idle, $MEMORY_RUNS runs each:"
memory_figures "$FULL_HD" 1
memory_figures "$FULL_HD" 1.75
memory_figures "$UHD" 3.5

echo "help roll tick, 3000 lines (offscreen, 10 ticks a second):"
for factor in 1 1.75 3.5; do
  KWAFFELS_SCALE=$factor QT_QPA_PLATFORM=offscreen "$BUILD/tests/bench/bench_help" \
    --benchmark_filter='BM_Tick/3000' 2>/dev/null |
    awk -v f=$factor '/BM_Tick\// {printf "  factor %-4s %s %s per tick, %.2f %% of a core\n", f, $2, $3, $2 * 10 / 1e4}'
done
echo "judged answer with the top-10 write (offscreen):"
QT_QPA_PLATFORM=offscreen "$BUILD/tests/bench/bench_series" --benchmark_filter='JudgedAnswer' 2>/dev/null |
  awk '/JudgedAnswer/ {printf "  %s %s\n", $2, $3}'
