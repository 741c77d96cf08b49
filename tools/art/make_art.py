#!/usr/bin/env python3
"""Render every picture of the game from the drawings in this folder.

Writes data/Beeld/*.jpg|gif and resources/images/*. Needs rsvg-convert,
ImageMagick's convert and the fonts Comic Neue and Liberation Sans.
Usage: make_art.py [name ...]   (names like kwaffels1, kwaffel3, logo, icons; default all)
"""
import pathlib
import subprocess
import sys
import tempfile

import exercises
import icons
import scenes
from kwaffel import svg

ROOT = pathlib.Path(__file__).resolve().parents[2]
BEELD = ROOT / "data" / "Beeld"
IMAGES = ROOT / "resources" / "images"
TMP = pathlib.Path(tempfile.mkdtemp(prefix="kwaffels-art-"))


def render(svg_text, name, width, height):
    src = TMP / f"{name}.svg"
    src.write_text(svg_text, encoding="utf-8")
    png = TMP / f"{name}.png"
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), str(src), "-o", str(png)], check=True)
    return png


def convert(*args):
    subprocess.run(["convert", *map(str, args)], check=True)


def jpg(png, out):
    convert(png, "-background", "#ffffff", "-flatten", "-strip", "-sampling-factor", "4:2:0", "-quality", "88", out)


def gif(png, out):
    convert(png, "-background", "#ffffff", "-flatten", "+dither", "-colors", "255", "-strip", out)


def build(wanted):
    BEELD.mkdir(parents=True, exist_ok=True)
    IMAGES.mkdir(parents=True, exist_ok=True)
    want = lambda n: not wanted or n in wanted
    for i, draw in enumerate(scenes.WELCOME, 1):
        if want(f"kwaffels{i}"):
            png = render(svg(scenes.W, scenes.H, draw()), f"kwaffels{i}", 2 * scenes.W, 2 * scenes.H)
            jpg(png, BEELD / f"kwaffels{i}.jpg")
    for i, draw in enumerate(exercises.EXERCISE, 1):
        if want(f"kwaffel{i}"):
            png = render(svg(exercises.EW, exercises.EH, draw()), f"kwaffel{i}", 2 * exercises.EW, 2 * exercises.EH)
            jpg(png, BEELD / f"kwaffel{i}.jpg")
    if want("kwaffel10"):
        gif(render(svg(scenes.FW, scenes.FH, scenes.farewell()), "kwaffel10", 2 * scenes.FW, 2 * scenes.FH), BEELD / "kwaffel10.gif")
    if want("logo"):
        gif(render(svg(360, 204, icons.logo()), "logo", 360, 204), IMAGES / "logo.gif")
        # Its large art at two and four times the largest size the game shows it (217 x 148),
        # stretched as the game stretches it: the splash decodes no more than it needs.
        for k in (2, 4):
            gif(render(svg(360, 204, icons.logo()), f"logo-x{k}", k * 217, k * 148), IMAGES / f"logo-x{k}.gif")
    if want("mascot"):
        (IMAGES / "mascot.svg").write_text(icons.mascot_svg() + "\n", encoding="utf-8")
        for size in (16, 32, 48, 64, 128, 256):
            src = icons.mascot_svg(small=size <= 32)
            png = render(src, f"mascot-{size}", size, size)
            convert(png, "-strip", f"PNG32:{IMAGES / f'mascot-{size}.png'}")
    # Beside each small picture its large art ("-x4", four times the size), from which the game
    # makes the picture when it is shown larger than the small one.
    if want("icons"):
        for name, draw in icons.TILES.items():
            for suffix, k in (("", 1), ("-x4", 4)):
                png = render(svg(42, 42, icons.tile(draw())), name + suffix, 42 * k, 42 * k)
                convert(png, "-background", "#c0c0c0", "-flatten", "-strip", f"PNG24:{IMAGES / f'{name}{suffix}.png'}")
    if want("faces"):
        for name, draw in (("goed", icons.face_good), ("fout", icons.face_bad)):
            for suffix, k in (("", 1), ("-x4", 4)):
                png = render(svg(32, 32, draw()), name + suffix, 32 * k, 32 * k)
                convert(png, "-background", "#1e5bd8", "-flatten", "-type", "TrueColor", f"BMP3:{IMAGES / f'{name}{suffix}.bmp'}")
    if want("hand"):
        for suffix, k in (("", 1), ("-x4", 4)):
            png = render(svg(32, 32, icons.pointing_hand()), "hand" + suffix, 32 * k, 32 * k)
            convert(png, "-strip", f"PNG32:{IMAGES / f'hand{suffix}.png'}")
    print(f"SVG sources of this run kept in {TMP}")


if __name__ == "__main__":
    build(set(sys.argv[1:]))
