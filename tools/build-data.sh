#!/bin/sh
# Rebuild every data file the game ships with from the sources under tools/.
# Needs: python3 with mido, abc2midi (abcmidi), rsvg-convert, ImageMagick (convert, montage).
# Usage: tools/build-data.sh [text|effects|tunes|art|sheet]...   (no argument: all)
set -eu
cd "$(dirname "$0")/.."
PY=${PYTHON:-/usr/bin/python3}
steps=${*:-text effects tunes art sheet}
for step in $steps; do
    case $step in
    text) $PY tools/text/make_text.py ;;
    effects) $PY tools/effects/make_effects.py ;;
    tunes)
        mkdir -p data/Geluid
        for abc in tools/tunes/*.abc; do
            mid="data/Geluid/$(basename "$abc" .abc).mid"
            abc2midi "$abc" -o "$mid.tmp" -silent -NCOM >/dev/null
            $PY tools/tunes/end_on_bar.py "$mid.tmp"
            mv "$mid.tmp" "$mid"
        done ;;
    art) $PY tools/art/make_art.py ;;
    sheet) tools/art/contact-sheet.sh ;;
    *) echo "unknown step $step" >&2; exit 2 ;;
    esac
done
