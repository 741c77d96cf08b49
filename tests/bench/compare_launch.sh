#!/bin/sh
# Launch to splash of several builds of the game side by side with the bare Qt window: in each
# round the bare window and every build are launched in turn, so that a busy machine moves them
# all alike; medians over the rounds, at the factors 1 and 1.75 on a 1920 x 1080 screen and 3.5
# on a 3840 x 2160 one. Times as tests/bench/launchwatch sees them: until the first window is
# mapped, until something is first drawn into it, and the processor time used by then.
# Each build is given as its program; its Beeld, Geluid and Data folders lie beside it.
# Needs xvfb, openbox, x11-utils and dbus, and a build directory with the benchmarks built.
# Usage: tests/bench/compare_launch.sh <build-dir> <rounds> <program> [program ...]
set -eu
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$0" "$@"
fi
[ $# -ge 3 ] || { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
ROUNDS=$2
shift 2
WATCH="$BUILD/tests/bench/launchwatch"
BARE="$BUILD/tests/bench/barewindow"
WORK=$(mktemp -d /tmp/kwaffels-launches.XXXXXX)
# shellcheck source=tests/bench/displays.sh
. "$(dirname "$0")/displays.sh"

n=0
for program in "$@"; do
  n=$((n + 1))
  echo "$n $(cd "$(dirname "$program")" && pwd)/$(basename "$program")" >>"$WORK/programs"
done

median() { sort -n | awk '{v[NR] = $1} END {if (!NR) {print "-"; exit}
  printf "%.1f", (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

for screen in "1920x1080 1" "1920x1080 1.75" "3840x2160 3.5"; do
  # shellcheck disable=SC2086
  set -- $screen
  display=$(start_display "$1")
  factor=$2
  size=$(awk -v f="$factor" 'BEGIN {printf "%d %d", int(479 * f + 0.5), int(346 * f + 0.5)}')
  rm -f "$WORK"/times.*
  round=0
  while [ $round -lt "$ROUNDS" ]; do
    # shellcheck disable=SC2086
    DISPLAY=$display "$WATCH" -- "$BARE" $size >>"$WORK/times.0" 2>/dev/null || true
    while read -r k program; do
      (cd "$(dirname "$program")" && DISPLAY=$display KWAFFELS_SCALE=$factor SDL_AUDIODRIVER=dummy \
        "$WATCH" -- "$program" >>"$WORK/times.$k" 2>/dev/null) || true
    done <"$WORK/programs"
    round=$((round + 1))
  done
  bare_mapped=$(awk '{print $2}' "$WORK/times.0" | median)
  bare_drawn=$(awk '{print $5}' "$WORK/times.0" | median)
  printf "factor %s, %s rounds: bare Qt window mapped %s ms, drawn %s ms, processor %s ms\n" \
    "$factor" "$ROUNDS" "$bare_mapped" "$bare_drawn" "$(awk '{print $8}' "$WORK/times.0" | median)"
  while read -r k program; do
    mapped=$(awk '{print $2}' "$WORK/times.$k" | median)
    drawn=$(awk '{print $5}' "$WORK/times.$k" | median)
    printf "  %s: mapped %s ms (%s x bare), drawn %s ms (%s x bare), processor %s ms\n" "$program" \
      "$mapped" "$(awk -v a="$mapped" -v b="$bare_mapped" 'BEGIN {printf "%.2f", a / b}')" \
      "$drawn" "$(awk -v a="$drawn" -v b="$bare_drawn" 'BEGIN {printf "%.2f", a / b}')" \
      "$(awk '{print $8}' "$WORK/times.$k" | median)"
  done <"$WORK/programs"
done
