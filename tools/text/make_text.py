#!/usr/bin/env python3
"""Write data/Data/Help.txt and data/Data/scores1.dat from the plain sources here.

Help.txt is kept as ordinary text with LF line ends and written with CR LF.
scores1.txt holds the starting top 10 as name,score,level lines; the game's
score file wants the name in double quotes and CR LF after every record.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE.parent.parent / "data" / "Data"


def help_bytes(source=HERE / "Help.txt"):
    """The shipped help file as its source makes it: the same lines, each ended by CR LF.
    tools/check-data.py compares the shipped file with this."""
    lines = pathlib.Path(source).read_text(encoding="utf-8").splitlines()
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "Help.txt").write_bytes(help_bytes())

    records = []
    for raw in (HERE / "scores1.txt").read_text(encoding="utf-8").splitlines():
        if not raw.strip():
            continue
        name, score, level = raw.rsplit(",", 2)
        if '"' in name or "," in name:
            sys.exit(f"scores1.txt: name may hold no quote or comma: {name!r}")
        records.append(f'"{name}",{int(score)},{int(level)}\r\n')
    if len(records) != 10:
        sys.exit(f"scores1.txt: need exactly 10 records, found {len(records)}")
    (OUT / "scores1.dat").write_bytes("".join(records).encode("cp1252"))


if __name__ == "__main__":
    main()
