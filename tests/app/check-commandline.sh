#!/bin/sh
# Runs the real executable with --version, --help, a wrong argument and --export, without any
# display: these must be answered before a window is thought of.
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

# The history as CSV, from a user data folder of its own.
XDG_DATA_HOME="$out/data" run --export "$out/alles.csv"; code=$?
[ "$code" = 0 ] || fail "--export exits with $code: $(cat "$out/stderr")"
printf '\357\273\277kind;reeks;' >"$out/start"
head -c 14 "$out/alles.csv" | cmp -s - "$out/start" || fail "--export writes no CSV header"
[ -f "$out/data/Kwaffels/history.sqlite" ] || fail "--export does not use the user's data folder"

XDG_DATA_HOME="$out/data" run --export "$out/no/such/folder/alles.csv"; code=$?
[ "$code" = 1 ] || fail "an unwritable export exits with $code, not 1"
grep -q 'kan niet geschreven worden' "$out/stderr" || fail "an unwritable export says nothing"

# A damaged history: --export and --report say so and write nothing, and leave the file where
# it is for the game to save what it can.
mkdir -p "$out/damaged/Kwaffels"
printf 'SQLite format 3\000' >"$out/damaged/Kwaffels/history.sqlite"
head -c 8192 /dev/zero | tr '\0' 'k' >>"$out/damaged/Kwaffels/history.sqlite"
cp "$out/damaged/Kwaffels/history.sqlite" "$out/damaged.copy"
for action in "--export $out/kapot.csv" "--report $out/kapot.pdf --child Pim"; do
  # shellcheck disable=SC2086
  XDG_DATA_HOME="$out/damaged" run $action; code=$?
  [ "$code" = 1 ] || fail "$action on a damaged history exits with $code, not 1"
  grep -q 'is beschadigd' "$out/stderr" || fail "$action on a damaged history does not say so"
  cmp -s "$out/damaged/Kwaffels/history.sqlite" "$out/damaged.copy" ||
    fail "$action on a damaged history changed or moved it"
  ls "$out/damaged/Kwaffels" | grep -q damaged && fail "$action set a damaged history aside"
  [ -e "$out/kapot.csv" ] || [ -e "$out/kapot.pdf" ] && fail "$action wrote a file"
done

[ "$failures" = 0 ] && echo "command line answered as expected"
exit "$failures"
