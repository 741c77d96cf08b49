#!/bin/sh
# Compares the screens of two builds pixel for pixel at the factors 1, 1.75 and 3.5: each
# build's grabscreens (tests/bench/grabscreens.cpp) draws them offscreen, ImageMagick's compare
# counts the pixels that differ. A change that should leave every screen as it was must give 0
# everywhere. To compare with an older version, build its grabscreens from that version's
# sources (the file can be copied into an older tree).
# Usage: tests/bench/compare_screens.sh <grabscreens A> <grabscreens B> [factor ...]
set -eu
A=$1 B=$2
shift 2
[ $# -gt 0 ] || set -- 1 1.75 3.5
command -v compare >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 2; }
WORK=$(mktemp -d /tmp/kwaffels-screens.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
differing=0
for factor in "$@"; do
  mkdir -p "$WORK/a$factor" "$WORK/b$factor"
  KWAFFELS_SCALE=$factor SDL_AUDIODRIVER=dummy "$A" "$WORK/a$factor" 2>/dev/null
  KWAFFELS_SCALE=$factor SDL_AUDIODRIVER=dummy "$B" "$WORK/b$factor" 2>/dev/null
  line="factor $factor:"
  for picture in "$WORK/a$factor"/*.png; do
    name=$(basename "$picture" .png)
    pixels=$(compare -metric AE "$picture" "$WORK/b$factor/$name.png" null: 2>&1 || true)
    line="$line $name $pixels"
    [ "$pixels" = 0 ] || differing=$((differing + 1))
  done
  echo "$line"
done
echo "screens with differing pixels: $differing"
[ "$differing" = 0 ]
