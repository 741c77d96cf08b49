"""Reads what SDL's disk driver wrote (16-bit stereo samples) and succeeds when something
sounded: the game's opening tune. Usage: check-speaker.py <raw file>"""
import array
import sys

THRESHOLD = 1000  # of 32767: well above rounding noise, far below any tune

try:
    samples = array.array("h")
    data = open(sys.argv[1], "rb").read()
    samples.frombytes(data[: len(data) // 2 * 2])
except OSError as error:
    print(f"no speaker output: {error}")
    sys.exit(1)
peak = max((abs(s) for s in samples), default=0)
print(f"speaker: {len(data)} bytes, peak {peak} of 32767")
sys.exit(0 if peak >= THRESHOLD else 1)
