"""Runs Orca with its debug file written line by line, so a test can read what it speaks while
it runs (Orca itself never flushes that file), and without Orca's refusal to start beside an
Orca of the same user: this one lives in a private desktop of its own.

Usage: orca-line-buffered.py DEBUG_FILE [orca options]
"""

import builtins
import sys

ORCA = "/usr/bin/orca"

debug_file = sys.argv[1]
real_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8", errors="replace")
    return real_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = [ORCA, "--debug-file", debug_file] + sys.argv[2:]
with real_open(ORCA) as source:
    code = compile(source.read(), ORCA, "exec")
script = {"__name__": "orca_launcher", "__file__": ORCA}
exec(code, script)
script["otherOrcas"] = lambda: []
sys.exit(script["main"]())
