#!/bin/sh
# docs/contact-sheet.png: every picture of the game on one page, with its file name.
set -eu
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
label() { # picture, box size
    convert "$1" -resize "$2>" -background '#e0e0e0' -gravity center -extent "$2" "$tmp/$(basename "$1").png"
}
for f in data/Beeld/kwaffels*.jpg; do label "$f" 400x281; done
for f in data/Beeld/kwaffel[1-8].jpg data/Beeld/kwaffel10.gif resources/images/logo.gif \
         resources/images/mascot-256.png; do label "$f" 188x216; done
# small pictures shown at four times their size, pixels kept sharp
for f in resources/images/icon-*.png resources/images/goed.bmp resources/images/fout.bmp \
         resources/images/hand.png resources/images/mascot-32.png resources/images/mascot-16.png; do
    convert "$f" -filter point -resize 400% -background '#e0e0e0' -gravity center -extent 188x216 \
        "$tmp/$(basename "$f").png"
done
cd "$tmp"
montage -label '%t' -font Liberation-Sans -pointsize 13 kwaffels*.jpg.png \
    -tile 3x -geometry +6+6 -background '#e0e0e0' welcome.png
montage -label '%t' -font Liberation-Sans -pointsize 13 kwaffel[1-8].jpg.png kwaffel10.gif.png logo.gif.png \
    mascot-256.png.png mascot-32.png.png mascot-16.png.png icon-*.png.png goed.bmp.png fout.bmp.png hand.png.png \
    -tile 6x -geometry +6+6 -background '#e0e0e0' small.png
cd - >/dev/null
mkdir -p docs
convert "$tmp/welcome.png" "$tmp/small.png" -background '#e0e0e0' -gravity center -append -strip -depth 8 -dither FloydSteinberg -colors 255 PNG8:docs/contact-sheet.png
