"""Checks that <hicolor>/<n>x<n>/apps/<icon>.png is an n x n PNG for every size given, and that
the scalable SVG is there. Usage: check-icons.py <hicolor folder> <icon name> <size>..."""
import struct
import sys
from pathlib import Path

hicolor, icon, sizes = Path(sys.argv[1]), sys.argv[2], [int(s) for s in sys.argv[3:]]
faults = []
for size in sizes:
    path = hicolor / f"{size}x{size}" / "apps" / f"{icon}.png"
    if not path.is_file():
        faults.append(f"missing {path}")
        continue
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        faults.append(f"{path} is no PNG")
        continue
    width, height = struct.unpack(">II", head[16:24])
    if (width, height) != (size, size):
        faults.append(f"{path} is {width}x{height}")
svg = hicolor / "scalable" / "apps" / f"{icon}.svg"
if not svg.is_file() or b"<svg" not in svg.read_bytes()[:2000]:
    faults.append(f"no scalable icon at {svg}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
