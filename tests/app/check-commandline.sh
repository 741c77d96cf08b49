#!/bin/sh
# Runs the real executable with --version, --help and a wrong argument, without any display:
# these must be answered before a window is thought of.
# Usage: check-commandline.sh <kwaffels executable> <expected version>
set -u
program=$1
expected_version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out/stdout" 2>"$out/stderr"; }

run --version; code=$?
[ "$code" = 0 ] || fail "--version exits with $code"
[ "$(cat "$out/stdout")" = "Kwaffels $expected_version" ] || fail "--version prints '$(cat "$out/stdout")'"
[ -s "$out/stderr" ] && fail "--version writes to stderr: $(cat "$out/stderr")"

run --help; code=$?
[ "$code" = 0 ] || fail "--help exits with $code"
grep -q '^Gebruik: kwaffels' "$out/stdout" || fail "--help prints no Dutch usage"
grep -q -- '--scale <factor>' "$out/stdout" || fail "--help does not mention --scale"
[ -s "$out/stderr" ] && fail "--help writes to stderr: $(cat "$out/stderr")"

run --fullscreen; code=$?
[ "$code" = 2 ] || fail "a wrong argument exits with $code, not 2"
[ -s "$out/stdout" ] && fail "a wrong argument writes to stdout"
grep -q -- '--fullscreen' "$out/stderr" || fail "the refusal does not name the argument"
grep -q '^Gebruik: kwaffels' "$out/stderr" || fail "a wrong argument prints no usage on stderr"

for factor in 0.5 4.5; do
  run --scale "$factor"; code=$?
  [ "$code" = 2 ] || fail "--scale $factor exits with $code, not 2"
  grep -q '^Gebruik: kwaffels' "$out/stderr" || fail "--scale $factor prints no usage on stderr"
done

[ "$failures" = 0 ] && echo "command line answered as expected"
exit "$failures"
