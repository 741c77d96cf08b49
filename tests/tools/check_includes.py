#!/usr/bin/env python3
"""Checks that includes run one way: app -> ui -> audio -> core; a screen's folder of ui/ uses
only ui/common/ and the layers below, never another screen; inside core/ each folder includes only
the folders it builds on, and inside core/school/ the pupil's sync and the teacher's classroom
build on the server's link and never on each other. Prints every include that goes the wrong way and fails on any.

Usage: check_includes.py SOURCE_ROOT"""

import pathlib
import re
import sys

LAYERS = {"core": 0, "audio": 1, "ui": 2, "app": 3}

# Inside the core: the folders each folder may include besides its own.
CORE = {
    "base": set(),
    "files": {"base"},
    "practice": {"base"},
    "rating": {"base", "practice"},
    "history": {"base", "files", "practice", "rating/ratingstore.h"},
    "school": {"base", "files", "practice", "rating", "history"},
    "scores": {"base", "files", "practice"},
    "sound": {"base", "files", "practice"},
    "screentext": {"base", "files", "practice"},
}
GAME = "game"  # on top: it may include every folder of the core

# Inside core/school/: the rooms each room may include besides its own. The pupil's computer and
# the teacher's never know each other; the link knows neither.
SCHOOL = {
    "server": set(),
    "sync": {"server"},
    "classroom": {"server"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def wrong(source: pathlib.PurePosixPath, target: str) -> str | None:
    """Why `source` may not include `target`; None when it may."""
    src, dst = source.parts, pathlib.PurePosixPath(target).parts
    if not dst or dst[0] not in LAYERS:
        return None  # a library's or a generated header
    if LAYERS[dst[0]] > LAYERS[src[0]]:
        return f"{src[0]}/ includes the layer above it, {dst[0]}/"
    if src[0] == "ui" and dst[0] == "ui" and len(src) > 2 and len(dst) > 2:
        if src[1] != "common" and dst[1] not in ("common", src[1]):
            return f"the screen folder ui/{src[1]}/ includes another screen's, ui/{dst[1]}/"
        if src[1] == "common" and dst[1] != "common":
            return f"ui/common/ includes a screen's folder, ui/{dst[1]}/"
    if src[0] == "core" and dst[0] == "core" and len(src) > 2 and len(dst) > 2:
        own, other = src[1], dst[1]
        if own == other == "school":
            return school_room(src, dst)
        if own == other or own == GAME:
            return None
        if other == GAME:
            return f"core/{own}/ includes core/{GAME}/, which is above every folder of the core"
        allowed = CORE.get(own)
        if allowed is None:
            return f"core/{own}/ is not a folder the check knows"
        if other in allowed or f"{other}/{dst[2]}" in allowed:
            return None
        return f"core/{own}/ includes core/{other}/, which it does not build on"
    return None


def school_room(src: tuple, dst: tuple) -> str | None:
    """Why a file of core/school/ may not include `dst` of core/school/; None when it may."""
    if len(src) < 4 or len(dst) < 4:
        return None  # the folder's own top files see every room
    own, other = src[2], dst[2]
    if own == other:
        return None
    allowed = SCHOOL.get(own)
    if allowed is None:
        return f"core/school/{own}/ is not a room the check knows"
    if other in allowed:
        return None
    return f"core/school/{own}/ includes core/school/{other}/, which it does not build on"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            source = pathlib.PurePosixPath(path.relative_to(root).as_posix())
            for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                reason = wrong(source, target)
                if reason:
                    faults.append(f"{source}: #include \"{target}\": {reason}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) the wrong way")
        return 1
    print("includes run one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
